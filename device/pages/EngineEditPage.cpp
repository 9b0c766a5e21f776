/*
 * Adds the edit page through AddPage with a fixed tab text and colour.
 */
#include "device/pages/EngineEditPage.h"

#include "ui/ThemeWords.h"

bool EngineEditPage::AddEditPage(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent)
{
    return AddPage(id, TAB_TEXT, x, y, style, COLOR_FACE, rect, parent);
}
