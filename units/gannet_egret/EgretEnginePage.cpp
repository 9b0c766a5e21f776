/*
 * Extends the twins' engine page with a log page, a Pause button and a count that tells the sync
 * task when the loudness meters are needed. CreatePage builds the base page first and hangs the
 * extras on it. Notify then handles the tab clicks that swap the edit and log pages, and the
 * activations that raise or lower the count. m_meterUser remembers whether this page is counted,
 * so repeated notifications do not count it twice.
 */
#include "units/gannet_egret/EgretEnginePage.h"

#include "algorithms/loudness/ParamGroupEgret.h"
#include "device/DeviceHost.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/sysex_common/SysExUnitBall.h"

namespace {

constexpr int32_t BYPASS_X = 4, BYPASS_Y = 176;
constexpr int32_t PAUSE_X = 4, PAUSE_Y = 232;
constexpr int32_t LOG_TAB_X = 4, LOG_TAB_Y = 64;
constexpr int32_t COLUMN_STYLE = SKIN_NORMAL;
constexpr UiColor PAUSE_COLOR = THEME_AMBER;
constexpr int ENGINE_PAGE_USER = 1;

}  // namespace

EgretEnginePage::~EgretEnginePage()
{
    // A page destroyed while counted would otherwise leave its count in the task.
    CountMeterUser(false);
}

bool EgretEnginePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t style, const UiRect& rect,
                                 SysExUnitBall* device)
{
    if (!SysExTwinEnginePage::CreatePage(id, tabX, tabY, style, rect, device))
        return false;
    m_device = device;
    bool ok = true;
    // The loudness log only in the ordinary PC setting.
    DeviceHost* host = DeviceHost::Get();
    // Without a host the page is treated as on a PC and gets the log. In other hardware modes
    // m_log stays null, so its users must test it.
    if (!host || host->GetHardwareMode() == 0) {
        m_log = std::make_unique<AlgoEgretLogPage>(device);
        ok = m_log->CreatePage(ID_LOG, LOG_TAB_X, LOG_TAB_Y, GetEditPage().GetRect(), this);
        m_log->SetActive(false);
        GetEditPage().SetActive(true);
    }
    GetBypassButton().SetId(ID_BYPASS);
    GetBypassButton().Move(BYPASS_X, BYPASS_Y);
    ParamGroupBase* engine = device->GetParamGroup(ParamGroupEgret::TYPE, ParamGroupEgret::GROUP);
    // The &= evaluates Create even when ok is already false, so a failed log page does not cost
    // the button.
    ok &= m_pause.Create(engine ? engine->GetParam(ParamGroupEgret::PAUSE) : nullptr, PAUSE_X, PAUSE_Y,
                             COLUMN_STYLE, this);
    m_pause.SetId(ID_PAUSE);
    m_pause.SetOffOnValues(0, 1);
    m_pause.SetDefaultColor(COLOR_FACE);
    m_pause.SetColors(UiTheme::NO_COLOR, PAUSE_COLOR);
    m_pause.SetText("Pause", false);
    m_meterUser = false;
    if (!ok)
        SysLog::Write("ERROR: EgretEnginePage::CreatePage(): the Log page or the Pause button could not be made");
    return ok;
}

void EgretEnginePage::CountMeterUser(bool on)
{
    if (on == m_meterUser || !m_device)
        return;
    // m_meterUser changes only once the task has taken the count, so without an EgretSyncTask a
    // later call tries again.
    if (auto* task = dynamic_cast<EgretSyncTask*>(m_device->GetSyncTask())) {
        task->AddMeterUser(ENGINE_PAGE_USER, on);
        m_meterUser = on;
    }
}

bool EgretEnginePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Its own activation, or the device ball's shown or hidden with this page on top.
    if (code == NOTIFY_PAGE_ACTIVE)
        CountMeterUser(argument != 0 && IsVisible());
    if (code == NOTIFY_ACTIVATED && sender == &m_pause)
        return true;   // the button switched and sent the value itself
    if (code == NOTIFY_ACTIVATED && m_log && (sender == &m_log->Tab() || sender == &GetEditPage().Tab())) {
        FlipPageBall* shown = sender == &m_log->Tab() ? static_cast<FlipPageBall*>(m_log.get()) : &GetEditPage();
        FlipPageBall* hidden = shown == m_log.get() ? static_cast<FlipPageBall*>(&GetEditPage()) : m_log.get();
        // A click on the tab already shown changes nothing. Otherwise the old page is hidden
        // first, as both use the same rectangle.
        if (!shown->IsVisible()) {
            hidden->SetActive(false);
            shown->SetActive(true);
        }
        return true;
    }
    return SysExTwinEnginePage::Notify(code, sender, argument);
}
