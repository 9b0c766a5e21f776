/*
 * Routes notifications for a tabbed container: an activated tab brings up its page, a tab colour
 * change is reduced to one tone and passed to the parent, and the rest goes to the base class.
 */
#include "device/avocet/AvocetSetupPage.h"

#include "ui/UiNotify.h"

bool AvocetSetupPage::CreateContainer(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                                      int32_t tabStyle)
{
    return CreateTabbed(id, "Setup", tabX, tabY, tabStyle, COLOR_FACE, COLOR_INSET, COLOR_INSET, rect, parent);
}

bool AvocetSetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        for (FlipPageBall* page : m_pages)
            if (sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    if (code == NOTIFY_TAB_COLOR && sender != this) {
        // The first page alone decides: amber on a later page leaves this tab plain.
        const Tone tone = m_pages.empty() ? TONE_PLAIN : ToneOf(m_pages.front());
        ShowTone(*this, tone == TONE_AMBER || tone == TONE_RED ? tone : TONE_PLAIN);
        if (UiBall* parent = GetParent())
            return parent->Notify(code, this, argument);
        return false;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
