#pragma once
#include "device/avocet/AvocetTabbedPage.h"

#include <cstdint>
#include <vector>

// A unit's "Setup" container: its sub pages each at a place of the tab column (page id 1000 +
// place), a tab press shows that page, and the container's tab takes the warning or error colour
// of its first page (the version page). UI thread only.
class AvocetSetupPage : public AvocetTabbedPage {
public:
    static constexpr int32_t FIRST_ID = 1000;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(FlipPageBall* page) { AvocetTabbedPage::ShowSubPage(page, m_pages); }

protected:
    bool CreateContainer(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                         int32_t tabStyle = TAB_STYLE);
    // Creates `page` at place `place` of the column; the first page added is the version page.
    template <class Page>
    bool AddSubPage(Page& page, int32_t place)
    {
        m_pages.push_back(&page);
        return page.CreatePage(FIRST_ID + place, TAB_X, TabY(place), SubPageRect(), this);
    }

private:
    std::vector<FlipPageBall*> m_pages;   // in the order added; owned by the family's page
};
