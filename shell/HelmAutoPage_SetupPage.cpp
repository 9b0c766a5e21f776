/*
 * Edits the schedule and folder for automatic log fetching and reports on the fetch under way.
 * OnPress changes settings through m_root and then calls Refresh, which reads them back and
 * enables the day and hour steppers only if the interval uses them. A folder takes another path:
 * OnPress opens the keypad and Notify stores the result. Tick keeps the next time, countdown and
 * current source up to date from the auto log task, without a press.
 */
#include "shell/HelmAutoPage.h"

#include "device/DeviceBaseBall.h"
#include "shell/CompactPathForDisplay.h"
#include "shell/HelmAutoLogTask.h"
#include "shell/HelmAutoPageParts.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <cstdio>

namespace {

using namespace HelmAutoPageParts;

}  // namespace

// --- SetupPage -------------------------------------------------------------------------------

HelmAutoPage::SetupPage::~SetupPage() = default;

bool HelmAutoPage::SetupPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "Log", "Setup", tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    ok = m_panel.Create(10, 10, Width() - 20, Height() - 20, COLOR_ACCENT, 0, this) && ok;
    ok = m_title.CreateText(10, 4, m_panel.Width() - 20, 24, "Gauge Log File", theme.GetFont(UiTheme::FONT_BOLD_16),
                            TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_folder.Create(ID_FOLDER, "Log File Folder", 250, 10, 35, m_panel.Width() - 30, COLOR_FACE, &m_panel) && ok;
    const char* labels[] = {"Interval", "Day", "Hour", "Minute"};
    for (int i = 0; i < 4; ++i) {
        const int32_t x = 10 + 110 * i;
        ok = m_fields[i].Create(1, labels[i], 20, x, 100, 100, COLOR_INSET, &m_panel) && ok;
        // The ids are computed in pairs, so their values must keep interval, day, hour and minute
        // in this order, two apart; otherwise the cases in OnPress would answer the wrong stepper.
        ok = m_steps[i].Create(ID_INTERVAL_DOWN + 2 * i, ID_INTERVAL_UP + 2 * i, nullptr, x, 155, SPLIT_WIDE_STYLE,
                               COLOR_FACE, &m_panel) && ok;
        m_steps[i].SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    }
    ok = m_next.Create(1, "Next Auto Log Retrieval", 40, 10, 220, 210, COLOR_INSET, &m_panel) && ok;
    ok = m_countdown.Create(1, "Countdown", 40, 230, 220, 210, COLOR_INSET, &m_panel) && ok;
    ok = m_auto.Create(ID_AUTO, "Auto", 10, m_panel.Height() - 100, SKIN_LARGE, COLOR_FACE, &m_panel) && ok;
    m_auto.SetTexts("Auto", "Log", nullptr);
    ok = m_retrieving.Create(1, "Retrieving Log From", 60, 120, m_panel.Height() - 100, 320, COLOR_INSET, &m_panel) && ok;
    m_retrieving.SetVisible(false);
    return ok;
}

void HelmAutoPage::SetupPage::ShowFolder()
{
    // Only the display is shortened here. The full path stays in m_root, so the field's text
    // mustn't be stored while it is in this form.
    m_folder.SetText(CompactPathForDisplay(m_root.GetNetworkGaugeLogPath(), 400,
                                           m_root.Theme().GetFont(UiTheme::FONT_BOLD_16)).c_str());
}

void HelmAutoPage::SetupPage::Refresh()
{
    ShowFolder();
    const bool on = m_root.IsAutoLogEnabled();
    m_auto.SetSelected(on);
    const std::string interval = m_root.GetAutoLogTimeInterval();
    const int row = HelmAutoLogTask::IntervalIndex(interval);
    const HelmAutoLogTask::IntervalRow& r = HelmAutoLogTask::INTERVALS[row];
    m_fields[0].SetText(r.text);
    const std::string start = m_root.GetAutoLogTimeStart();
    // An interval counted in days needs a start day, hour and minute, one in hours needs hour and
    // minute, and a shorter one only the minute. That is why weekly also turns hourly on.
    const bool weekly = r.days != 0;
    const bool hourly = weekly || r.hours != 0;
    const int day = HelmAutoLogTask::DayIndex(start);
    m_fields[1].SetText(weekly ? HelmAutoLogTask::DAY_NAMES[day % 7] : "");
    m_steps[1].SetEnabled(weekly);
    // The start text is cut by position: from one laid out like "Mon 13:45", two characters at 4
    // give 13 and the rest from 7 gives 45. The length tests keep substr from throwing on a short
    // text and leave the field empty.
    m_fields[2].SetText(hourly && start.size() >= 6 ? start.substr(4, 2).c_str() : "");
    m_steps[2].SetEnabled(hourly);
    m_fields[3].SetText(start.size() > 7 ? start.substr(7).c_str() : "");
    m_next.SetVisible(on);
    m_countdown.SetVisible(on);
    m_retrieving.SetVisible(m_root.GetAutoLogTask().IsRunInProgress());
    Invalidate();
}

void HelmAutoPage::SetupPage::OnPress(UiBall* sender)
{
    const int32_t id = sender ? sender->GetId() : 0;
    const std::string start = m_root.GetAutoLogTimeStart();
    const int row = HelmAutoLogTask::IntervalIndex(m_root.GetAutoLogTimeInterval());
    const HelmAutoLogTask::IntervalRow& r = HelmAutoLogTask::INTERVALS[row];
    switch (id) {
    case ID_AUTO:
        m_root.SetAutoLogEnabled(!m_auto.IsSelected());
        break;
    case ID_FOLDER:
        // The keypad has to edit the full path, not the shortened one. The return below skips
        // Refresh, which would put the short form back at once.
        m_folder.SetText(m_root.GetNetworkGaugeLogPath().c_str());
        m_folder.OpenQwerty(0, m_root.Height(), -1, -1);
        m_folder.SetKeypadOwner(this);
        return;
    case ID_INTERVAL_DOWN:
    case ID_INTERVAL_UP: {
        const int next = id == ID_INTERVAL_DOWN ? row - 1 : row + 1;
        if (next >= 0 && next < HelmAutoLogTask::INTERVAL_COUNT)
            m_root.SetAutoLogTimeInterval(HelmAutoLogTask::INTERVALS[next].text);
        break;
    }
    case ID_DAY_DOWN:
    case ID_DAY_UP:
        // The interval is checked here as well, by the same rule Refresh uses to enable the
        // stepper, so the start day can't move while the interval has no days.
        if (r.days != 0)
            m_root.SetAutoLogTimeStart(HelmAutoLogTask::StepStartDay(start, id == ID_DAY_DOWN ? -1 : 1).c_str());
        break;
    case ID_HOUR_DOWN:
    case ID_HOUR_UP:
        if (r.days != 0 || r.hours != 0)
            m_root.SetAutoLogTimeStart(HelmAutoLogTask::StepStartHour(start, id == ID_HOUR_DOWN ? -1 : 1).c_str());
        break;
    case ID_MINUTE_DOWN:
    case ID_MINUTE_UP:
        m_root.SetAutoLogTimeStart(HelmAutoLogTask::StepStartMinute(start, id == ID_MINUTE_DOWN ? -1 : 1).c_str());
        break;
    default:
        return;
    }
    Refresh();
}

bool HelmAutoPage::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender == &m_folder) {
        m_root.SetNetworkGaugeLogPath(m_folder.Text().c_str());
        ShowFolder();
        return true;
    }
    // This also covers a keypad closed without a finished edit: the field goes back to the stored
    // path, shortened.
    if (code == NOTIFY_KEYPAD_CLOSED) {
        ShowFolder();
        return true;
    }
    return ControllerPage::Notify(code, sender, argument);
}

bool HelmAutoPage::SetupPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (IsEnabled()) {
        HelmAutoLogTask& task = m_root.GetAutoLogTask();
        bool fetching = false;
        int slot = 0;
        int engine = 0;
        task.GetProgress(fetching, slot, engine);
        DeviceBaseBall* device = fetching ? m_host.GetSlotDeviceBall(slot) : nullptr;
        if (device) {
            const bool meters = IsUnitWithMeters(device->GetDeviceType());
            char text[160];
            // Metered units number their logs from engine 2 and others from 0, so engine 2 prints
            // as M1 and engine 0 as E1, like the button labels on the select page. A long device
            // name is cut to fit the buffer.
            std::snprintf(text, sizeof text, meters ? "%d: %s - M%d" : "%d: %s - E%d", slot + 1,
                          device->GetDeviceName().c_str(), meters ? engine - 1 : engine + 1);
            if (m_retrieving.Text() != text)
                m_retrieving.SetText(text);
        }
        m_retrieving.SetVisible(device != nullptr);
        if (m_root.IsAutoLogEnabled()) {
            const std::string next = task.GetNextTimeText();
            const std::string countdown = task.GetCountdownText();
            // Comparing first means an unchanged text isn't set again on each tick.
            if (m_next.Text() != next)
                m_next.SetText(next.c_str());
            if (m_countdown.Text() != countdown)
                m_countdown.SetText(countdown.c_str());
        }
    }
    return ControllerPage::Tick(count, now);
}
