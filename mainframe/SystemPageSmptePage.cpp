/*
 * Builds a page with the time-code reader's settings above a large running time display.
 * CreatePage() makes both panels, puts the display in the lower one and connects it to the clock
 * of the frame's SyncTask; Notify() refreshes the display when the page is shown.
 */
#include "mainframe/SystemPageSmptePage.h"

#include "device/pages/PageBuilder.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/widgets/PanelBall.h"

namespace {

constexpr uint8_t SYSTEM = 6;
constexpr uint8_t GENERAL = 0;
constexpr int32_t READER_ENABLED = 38, FRAME_RATE = 39;
constexpr int32_t DISPLAY_X = 10, DISPLAY_Y = 20, DISPLAY_MARGIN = 20, DISPLAY_HEIGHT = 100;

// Both fields name their group because BuildPanel() is given no default group here.
constexpr PagePlace kSettings[] = {
    Field({10, 35, 120}, READER_ENABLED).Group(SYSTEM, GENERAL),
    Field({140, 35, 120}, FRAME_RATE).Group(SYSTEM, GENERAL),
};
static_assert(CheckPagePlaces(kSettings));
constexpr PagePanel kSettingsPanel = {{10, 10, 0, 130}, "SMPTE Settings", kSettings};
constexpr PagePanel kDisplayPanel = {{10, 140, 0, 0}, nullptr, {}};

}  // namespace

SystemPage::MainPage::SmptePage::SmptePage() = default;
SystemPage::MainPage::SmptePage::~SmptePage() = default;

bool SystemPage::MainPage::SmptePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                                 const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "SMPTE", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    // BuildPanel() stands before && ok so that it also runs after an earlier failure.
    ok = BuildPanel(this, nullptr, kSettingsPanel) && ok;
    PanelBall* panel = nullptr;
    ok = BuildPanel(this, nullptr, kDisplayPanel, &panel) && ok;
    if (panel)
        ok = m_display.Create(DISPLAY_X, DISPLAY_Y, panel->Width() - DISPLAY_MARGIN, DISPLAY_HEIGHT, panel) && ok;
    auto* frame = dynamic_cast<CondorBall*>(FindDeviceBall(this));
    SyncTask* task = frame ? frame->GetFrameTask() : nullptr;
    // The clock stays the task's: its address is passed, or null when the device is no CondorBall
    // or has no task.
    m_display.SetSource(task ? &task->GetTimecodeClock() : nullptr);
    if (!ok)
        SysLog::Write("ERROR: SmptePage::CreatePage(): the page could not be made");
    return ok;
}

bool SystemPage::MainPage::SmptePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument)
        m_display.Refresh();
    return FlipPageBall::Notify(code, sender, argument);
}
