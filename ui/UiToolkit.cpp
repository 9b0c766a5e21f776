/*
 * Builds the shared toolkit record on first use and returns it thereafter.
 */
#include "ui/UiToolkit.h"

UiToolkit& UiToolkit::Get()
{
    static UiToolkit toolkit;
    return toolkit;
}
