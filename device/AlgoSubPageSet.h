#pragma once
#include "device/AlgoTableBall.h"
#include "ui/UiNotify.h"

#include <array>
#include <cstdint>
#include <span>

// A row of sub-pages inside one page of a table editor: each built from an AlgoPage's panels, its
// tab above the sub-pages' rectangle, one shown at a time. UI thread only.
class AlgoSubPageSet {
public:
    static constexpr int MAX_SUB_PAGES = 5;

    struct Layout {
        int32_t firstId;   // the tabs' ids count up from it
        int32_t tabX;      // the first tab; the next ones follow `tabStep` to the right
        int32_t tabStep;
        int32_t tabY;
        UiRect rect;       // in the page
        int32_t tabStepY = 0;   // a column of tabs: each next one this far down
    };

    // Builds the sub-pages of `pages` in `page` and shows the first.
    bool Create(std::span<const AlgoPage> pages, const Layout& layout, UiBall* page, AlgoBall* editor);
    // A press of one of its tabs shows that sub-page; false for anything else.
    bool Handle(UiNotify code, UiBall* sender);
    // Nothing when it is shown already.
    void Show(int k);

    // Whether `sender` is the tab of a page or sub-page made under `parent`.
    static bool IsTabOf(UiBall* sender, UiBall* parent);
    // Shows page k of `pages` and hides the others; nothing for k outside them.
    static void ShowOnly(std::span<FlipPageBall* const> pages, int k);

    int Count() const { return m_count; }
    int Shown() const;
    // Null past the sub-pages.
    AlgoTableBall::TablePage* SubPage(int k);

private:
    std::array<AlgoTableBall::TablePage, MAX_SUB_PAGES> m_pages;
    int m_count = 0;
};
