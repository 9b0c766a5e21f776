/*
 * Builds the unit's status page in two steps and keeps its lamps coloured. CreatePage lays out the
 * status and temperature panels, and FirstShow adds the clock panel, the optional frame place and
 * the parameter links when the page is first made active. UpdateIndicators gathers the unit's
 * words, lets AvocetStatusLamps turn them into colours and paints the lamps and the tab. Notify
 * drives both: an activation builds once and then repaints, and a parameter change from the page
 * or one of its lamps repaints.
 */
#include "device/avocet/AvocetUnitStatusPage.h"

#include "device/avocet/AvocetStatusLamps.h"
#include "device/avocet/AvocetIoControls.h"
#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamWarn2Indicators.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace P = avocet_places;

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr int32_t P_BYPASS = 59;
constexpr int32_t P_CLOCK_MASTER = 61;
constexpr int32_t P_BOARD = 2012;
constexpr int32_t P_FEATURES = 2023;

}  // namespace

AvocetUnitStatusPage::AvocetUnitStatusPage(int32_t frameIdAbove, const avocet_places::IoNumbering& io)
    : m_frameIdAbove(frameIdAbove), m_io(io)
{
    m_bypassLink.SetOwner(this);
    m_clockLink.SetOwner(this);
}

AvocetUnitStatusPage::~AvocetUnitStatusPage()
{
    m_bypassLink.Unbind();
    m_clockLink.Unbind();
}

bool AvocetUnitStatusPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                                      int32_t tabStyle)
{
    // Stays null when no AvocetUnitBall is found above the parent; the later steps test for it and
    // build with a null group.
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = AddPage(id, "Status", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ParamGroupBase* system = m_device ? m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    ok = BuildPanel(this, system, P::kStatusPanel, &m_statusPanel) && ok;
    ok = BuildPanel(this, system, P::kTemperaturePanel) && ok;
    m_power = dynamic_cast<ParamWarn2Indicators*>(FindPlace(this, P::ID_POWER_LAMPS));
    // Slot 0, the lock lamp, stays null until FirstShow looks it up after building the clock
    // panel.
    m_lamps[1] = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, P::ID_SYNC_LAMP));
    m_lamps[2] = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, P::ID_ALERT_LAMP));
    m_lamps[3] = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, P::ID_SIGNAL_LAMP));
    return ok;
}

void AvocetUnitStatusPage::FirstShow()
{
    // Set before the building, so later activations skip this method and the panels are not added
    // twice.
    m_shown = true;
    ParamGroupBase* system = m_device ? m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    const std::vector<PagePlace> clock = P::Numbered(P::kClockPanel.places, m_io);
    BuildPanel(this, system, {P::kClockPanel.rect, P::kClockPanel.title, clock});
    // The comparison is strict: with m_frameIdAbove at 3, a word of 4 adds the frame place and a
    // word of 3 does not.
    if (m_device && m_statusPanel && m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_FEATURES) > m_frameIdAbove)
        BuildPlaces(m_statusPanel, system, std::span<const PagePlace>(&P::kFrameIdPlace, 1));
    m_lamps[0] = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, P::ID_LOCK_LAMP));
    m_board = m_device ? m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_BOARD) : 0;
    if (system) {
        m_bypassLink.Bind(system->GetParam(m_io.Of(P_BYPASS)));
        // On other boards the clock link stays unbound, while the bypass link is bound for all of
        // them.
        if (m_board == AvocetIoControls::BOARD_AES)
            m_clockLink.Bind(system->GetParam(m_io.Of(P_CLOCK_MASTER)));
    }
}

void AvocetUnitStatusPage::UpdateIndicators()
{
    UiTheme* theme = UiTheme::Current();
    const UiColor idle = theme ? theme->Color(COLOR_INSET) : 0;
    AvocetStatusLamps::Words words;
    if (m_device) {
        const auto value = [this](int32_t id) { return m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id); };
        const AvocetUnitTask* task = dynamic_cast<AvocetUnitTask*>(m_device->GetSyncTask());
        // A missing or different sync task counts as blocked, just like a task that blocks all
        // traffic.
        words.blocked = !task || task->BlocksAllTraffic();
        words.power = value(P::P_POWER);
        words.powerWarning = value(P::P_POWER_WARNING);
        words.lock = value(m_io.Of(P::P_LOCK));
        words.sync = value(P::P_SYNC);
        words.alert = value(P::P_ALERT);
        words.signal = value(P::P_SIGNAL);
        words.bypass = value(m_io.Of(P_BYPASS));
        words.aesBoard = m_board == AvocetIoControls::BOARD_AES;
        words.clockMaster = value(m_io.Of(P_CLOCK_MASTER));
    } else {
        words.blocked = true;
    }
    const AvocetStatusLamps::Lamps lamps = AvocetStatusLamps::Evaluate(words, idle);
    if (m_power) {
        m_power->SetIndicatorColors(lamps.supply[0], lamps.supply[1]);
        m_power->Invalidate();
    }
    // The order must match m_lamps: lock, sync, alert, signal.
    const UiColor colors[] = {lamps.lock, lamps.sync, lamps.alert, lamps.signal};
    AvocetStatusLamps::Show(*this, m_lamps, colors, lamps.tab, m_lastTone);
}

bool AvocetUnitStatusPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        if (!m_shown)
            FirstShow();
        UpdateIndicators();
    } else if (code == NOTIFY_PARAM_CHANGED && sender) {
        // Lamps that were not found are null in m_lamps, but `sender` is not null here, so they
        // cannot match.
        const bool lamp = sender == m_power
                          || std::find(m_lamps.begin(), m_lamps.end(), sender) != m_lamps.end();
        if (sender == this || lamp) {
            UpdateIndicators();
            Invalidate();
            return true;
        }
    }
    // An activation is passed on to the base as well; just the parameter changes handled above
    // stop here.
    return FlipPageBall::Notify(code, sender, argument);
}
