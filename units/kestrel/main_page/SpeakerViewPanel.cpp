#include "units/kestrel/main_page/SpeakerViewPanel.h"

#include "ui/UiNotify.h"
#include "units/kestrel/main_page/DeviceMainPage.h"

bool SpeakerViewPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                              UiBall* parent, DeviceMainPage* page)
{
    m_page = page;
    bool ok = PanelBall::Create(x, y, width, height, colorIndex, flags, parent);
    ok = m_speakers.Create(0, 0, width, height, this) && ok;
    ok = m_dose.Create(0, 0, width, height, this) && ok;
    m_dose.SetVisible(false);
    return ok;
}

bool SpeakerViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == &m_speakers
        && sender->GetId() == SpeakerView::PAGE_BUTTON_ID) {
        m_speakers.SetVisible(false);
        m_dose.SetVisible(true);
        if (m_page)
            m_page->SetViewPage(1, 1);
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == &m_dose && sender->GetId() == DoseView::PAGE_BUTTON_ID) {
        m_dose.SetVisible(false);
        m_speakers.SetVisible(true);
        if (m_page)
            m_page->SetViewPage(1, 0);
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}
