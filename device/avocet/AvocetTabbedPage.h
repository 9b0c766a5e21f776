#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>
#include <span>

// A unit system page that holds sub pages: a 60-pixel column at its left with their tabs, the sub
// pages right of it. Leaf pages colour their own tab plain, amber or red and send NOTIFY_TAB_COLOR
// up; each container derives its own tab from its children's. UI thread only.
class AvocetTabbedPage : public FlipPageBall {
public:
    static constexpr int32_t COLUMN_WIDTH = 60;
    static constexpr int32_t TAB_X = 4;
    static constexpr int32_t TAB_Y = 8;
    static constexpr int32_t TAB_STEP = 56;
    // The tabs of a unit's system pages and their containers take the normal button skin; a family
    // whose containers take another gives it to them (the Heron's small keys).
    static constexpr int32_t TAB_STYLE = SKIN_NORMAL;
    static constexpr int32_t LEAF_TAB_STYLE = SKIN_NORMAL;
    static constexpr int32_t EXPLICIT_COLOR = 999;   // a button draws the colour given with it

    // A tab's colour (TabTone's), in the order a worse one wins.
    enum Tone : int32_t { TONE_PLAIN = 0, TONE_AMBER = 1, TONE_RED = 2 };

    // The page under its tab (tinted with colour index `tabColor`) with the column of its sub pages'
    // tabs.
    bool CreateTabbed(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                      int32_t tabColor, int32_t background, int32_t columnColor, const UiRect& page, UiBall* parent);
    // Where the sub pages lie: right of the column, full height.
    UiRect SubPageRect() const;
    // The y of the k-th tab in the column.
    static constexpr int32_t TabY(int32_t k) { return TAB_Y + TAB_STEP * k; }

    // Hides the other pages and shows `page`; nothing when it is null or already shown.
    static void ShowSubPage(FlipPageBall* page, std::span<FlipPageBall* const> pages);
    // Colours the page's tab; SetTone also sends NOTIFY_TAB_COLOR up from the page.
    static void ShowTone(FlipPageBall& page, Tone tone);
    static void SetTone(FlipPageBall& page, Tone tone);
    // The tone the page's tab shows; plain for a missing page.
    static Tone ToneOf(FlipPageBall* page);
    // A unit's "System" tab: red when the status or setup page is red; amber when any of the
    // three is amber; else plain.
    static Tone SystemTone(Tone status, Tone io, Tone setup);

    PanelBall& Column() { return m_column; }

private:
    PanelBall m_column;
};
