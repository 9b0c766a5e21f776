/*
 * Builds an engine's page from a side column and an inner edit page, and switches between that
 * edit page and an optional second one. Tab activations arrive in Notify, which hides one page,
 * shows the other and then tells the parent. The layout depends on the AvocetDevice found up the
 * parent chain, whose edit area height should be set before Create.
 */
#include "device/avocet/AvocetEditPage.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetDevice.h"
#include "ui/ThemeWords.h"

namespace {

constexpr int32_t PAGE_TAB_STYLE = 3;
constexpr int32_t EDIT_TAB_STYLE = 4;
constexpr int32_t SIDE_COLOR = 3;
constexpr int32_t FADER_BUTTON_SKIN = 4;
constexpr int32_t FADER_BUTTON_COLOR = 1;

AvocetDevice* FindDevice(UiBall* ball)
{
    // The search starts with the ball itself, so passing the device directly works too.
    for (; ball; ball = ball->GetParent())
        if (auto* device = dynamic_cast<AvocetDevice*>(ball))
            return device;
    return nullptr;
}

}  // namespace

AvocetEditPage::~AvocetEditPage() = default;

int32_t AvocetEditPage::SideHeight(int32_t deviceType, int32_t pageHeight, int32_t editAreaHeight)
{
    // With a page of 600 and an edit area of 478 the side is 478 high, but 600 on a Kestrel or
    // when the edit area is still 0.
    return deviceType == DEVICE_KESTREL || editAreaHeight <= 0 ? pageHeight : editAreaHeight;
}

int32_t AvocetEditPage::FaderButtonTop(int32_t deviceType, int32_t pageHeight, int32_t sideHeight)
{
    // Continuing those numbers, the button's top is 530 on a Kestrel and 402 elsewhere.
    return deviceType == DEVICE_KESTREL ? pageHeight - 70 : sideHeight - 76;
}

bool AvocetEditPage::Create(int32_t id, const char* text, int32_t tabX, int32_t tabY, int32_t tabStyle,
                            const UiRect& page, UiBall* parent)
{
    (void)tabStyle;
    if (!AddPage(id, text, tabX, tabY, PAGE_TAB_STYLE, COLOR_BACKGROUND, page, parent))
        return false;
    AvocetDevice* device = FindDevice(parent);
    // Without a device the edit area counts as 0, so the side panel takes the full page height.
    const int32_t type = device ? device->GetDeviceType() : 0;
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    const int32_t sideH = SideHeight(type, h, device ? device->GetEditAreaHeight() : 0);
    bool ok = m_side.Create(0, 0, SIDE_WIDTH, sideH, SIDE_COLOR, PanelBall::BORDER_BOTTOM, this);
    ok = m_edit.AddPage(ID_EDIT, "Edit", 4, 8, EDIT_TAB_STYLE, COLOR_BACKGROUND, UiRect(SIDE_WIDTH + 2, 0, w, h),
                        this) &&
         ok;
    ok = m_faderButton.Create(ID_FADER_ASSIGN, "Fader", 4, FaderButtonTop(type, h, sideH), FADER_BUTTON_SKIN,
                              FADER_BUTTON_COLOR, &m_side) &&
         ok;
    m_faderButton.SetTexts("Fader", "Asgn", nullptr);
    m_edit.SetActive(true);
    return ok;
}

bool AvocetEditPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_edit.Tab()) {
        if (m_second)
            m_second->SetActive(false);
        m_edit.SetActive(true);
        TellSwitched();
        return true;
    }
    if (code == NOTIFY_ACTIVATED && m_second && sender == &m_second->Tab()) {
        m_edit.SetActive(false);
        m_second->SetActive(true);
        TellSwitched();
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

void AvocetEditPage::TellSwitched()
{
    // The argument is read from the second page's visibility, so this must be called after both
    // SetActive calls. Without a second page nothing is sent.
    if (m_second && GetParent())
        GetParent()->Notify(NOTIFY_SUBPAGE_CHANGED, this, m_second->IsVisible() ? 1 : 0);
}

void AvocetEditPage::ShowEditPage()
{
    // Returning here also spares the parent a notification when nothing changes.
    if (!m_second || !m_second->IsVisible())
        return;
    m_second->SetActive(false);
    m_edit.SetActive(true);
    TellSwitched();
}
