#pragma once
#include "ui/FontCache.h"

class UiHost;

// The toolkit's one global record: the shared fonts and the current host (null before a host
// exists and after it is gone). UI thread only.
struct UiToolkit {
    FontCache fonts;
    UiHost* host = nullptr;

    static UiToolkit& Get();
};
