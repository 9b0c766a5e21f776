/*
 * Lets the user choose the auto sync slot and whether the start-of-day offset applies. AddPage
 * builds two fields with split buttons, OnPress turns a button id into a setter call on m_root,
 * and Refresh reads m_root back into the fields. The page keeps no copy of either setting, so
 * OnPress ends in Refresh to bring the display into line.
 */
#include "shell/HelmAutoPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "shell/HelmAutoPageParts.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "ui/UiTheme.h"

namespace {

using namespace HelmAutoPageParts;

// The range test depends on the numeric order of the device types: one inserted between
// DEVICE_CONDOR and DEVICE_MERLIN_GEN2 counts as a mainframe at once. The two ALT types are named
// separately.
bool IsMainframe(int32_t type)
{
    return (type >= DEVICE_CONDOR && type <= DEVICE_MERLIN_GEN2) || type == DEVICE_CONDOR_ALT ||
           type == DEVICE_CONDOR_ALT_GEN2;
}

}  // namespace

// --- OptionsPage -----------------------------------------------------------------------------

HelmAutoPage::SMPTEPage::OptionsPage::~OptionsPage() = default;

bool HelmAutoPage::SMPTEPage::OptionsPage::AddPage(int32_t id, int32_t tabY, const UiRect& page,
                                                   UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "Options", nullptr, tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    ok = m_panel.Create(0, 0, Width(), Height(), COLOR_ACCENT, 0, this) && ok;
    ok = m_title.CreateText(20, 4, Width() - 40, 24, "Automation Timecode Options", theme.GetFont(UiTheme::FONT_BOLD_16),
                            TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_masterButton.Create(ID_MASTER_DOWN, ID_MASTER_UP, nullptr, 20, 35, SPLIT_WIDE_STYLE, COLOR_FACE, &m_panel)
         && ok;
    ok = m_startButton.Create(ID_OFFSET_OFF, ID_OFFSET_ON, nullptr, 20, 95, SPLIT_WIDE_STYLE, COLOR_FACE, &m_panel)
         && ok;
    for (SplitButtonBall* button : {&m_masterButton, &m_startButton})
        button->SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    ok = m_masterField.Create(1, "Master Sync Device", 40, 140, 35, 300, COLOR_FACE, &m_panel) && ok;
    ok = m_startField.Create(1, "Start Of Day Time", 40, 140, 95, 300, COLOR_FACE, &m_panel) && ok;
    return ok;
}

void HelmAutoPage::SMPTEPage::OptionsPage::Refresh()
{
    const int32_t slot = m_root.GetAutoSyncDeviceNo();
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(slot);
    // Slots count from 0 but show from 1, so slot 2 reads "3 - " plus the name. An empty slot or
    // another kind of device shows the none text, though the stored number stays.
    if (device && IsMainframe(device->GetDeviceType()))
        m_masterField.SetText((Text("%d - ", slot + 1) + device->GetDeviceName()).c_str());
    else
        m_masterField.SetText(Text("%d - <None Selected>", slot + 1).c_str());
    m_startField.SetText((m_root.IsAutoStartOffset() ? HelmAutoTask::OFFSET_DAY_START : Timecode(0)).Format().c_str());
}

void HelmAutoPage::SMPTEPage::OptionsPage::OnPress(UiBall* sender)
{
    const int32_t id = sender ? sender->GetId() : 0;
    const int32_t slot = m_root.GetAutoSyncDeviceNo();
    // Stepping stops at 0 and at SLOT_COUNT - 1 instead of wrapping round.
    if (id == ID_MASTER_DOWN && slot > 0)
        m_root.SetAutoSyncDeviceNo(slot - 1);
    else if (id == ID_MASTER_UP && slot < SLOT_COUNT - 1)
        m_root.SetAutoSyncDeviceNo(slot + 1);
    else if (id == ID_OFFSET_OFF || id == ID_OFFSET_ON)
        m_root.SetAutoStartOffset(id == ID_OFFSET_ON);
    Refresh();
}
