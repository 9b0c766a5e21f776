#pragma once
#include "ui/UiRect.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>

// The edit sub-page of an engine page, the parent of the engine's algorithm editor: a page with
// the tab "Edit" in the engine page's left column and no behaviour of its own. Shared by the
// frame's and the units' engine pages. UI thread only.
class EngineEditPage : public FlipPageBall {
public:
    static constexpr const char* TAB_TEXT = "Edit";

    // Adds the page under `parent` in `rect`, its tab at (x, y) in skin `style`.
    bool AddEditPage(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent);
};
