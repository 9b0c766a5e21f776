/*
 * Shows a unit's clock and running state on a status page with three panels, five lamps and a
 * toned tab. UpdateIndicators reads the lamps' words, Evaluate turns them into codes and colours,
 * and AvocetStatusLamps shows the result. The words that differ between families come in with
 * Words. When that has a clockReady test, the clock fields and the links on the followed words
 * wait until Tick or the page's activation finds the test true; otherwise CreatePage makes them at
 * once.
 */
#include "device/avocet/AvocetClockStatusPage.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetStatusLamps.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/PanelBall.h"

#include <algorithm>

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr int32_t P_RUNNING = 10025;
constexpr int32_t P_NET = 10026;
constexpr int32_t P_SYNC = 10028;
constexpr int32_t P_LOCK = 10087;
constexpr int32_t P_BOARD = 10012;
constexpr int32_t STATE_LOCKED = 2;
constexpr int32_t LOCK_NONE = 1, LOCK_FREEWHEEL = 3;
constexpr int32_t STATUS_WIDTH = 115;

enum : int32_t { ID_RUNNING = 101, ID_NET, ID_THIRD, ID_SYNC, ID_LOCK };

constexpr PagePlace kClock[] = {
    Display({10, 35, STATUS_WIDTH}, 10084),
    Lamp({135, 35, STATUS_WIDTH}, P_LOCK).Id(ID_LOCK),
    Display({260, 35, STATUS_WIDTH}, 10085),
};
static_assert(CheckPagePlaces(kClock));

// The third lamp's place; its word is the family's.
constexpr PagePlace kThird = Lamp({260, 35, STATUS_WIDTH}, 0).Id(ID_THIRD);

// The gap at x 260 is where CreatePage puts the family's own third lamp.
constexpr PagePlace kStatus[] = {
    Lamp({10, 35, STATUS_WIDTH}, P_RUNNING).Id(ID_RUNNING),
    Lamp({135, 35, STATUS_WIDTH}, P_NET).Id(ID_NET),
    Lamp({385, 35, STATUS_WIDTH}, P_SYNC).Id(ID_SYNC),
    Field({135, 95, STATUS_WIDTH}, 10054),
};
static_assert(CheckPagePlaces(kStatus));

constexpr PagePlace kTemperature[] = {
    Display({10, 10, STATUS_WIDTH}, 10053),
};
static_assert(CheckPagePlaces(kTemperature));

// This order is shared by m_lamps, the values in UpdateIndicators and the rules in Evaluate;
// changing one means changing all of them.
constexpr int32_t kLampIds[] = {ID_RUNNING, ID_NET, ID_THIRD, ID_SYNC, ID_LOCK};

int32_t CodeOf(AvocetClockStatusPage::Rule rule, int32_t value)
{
    switch (rule) {
    case AvocetClockStatusPage::RULE_STATE:
        // State values 1 to 3 are lamp codes already and pass straight through; 0 or 4, for
        // example, gives CODE_NONE.
        return value >= 1 && value <= 3 ? value : AvocetStatusLamps::CODE_NONE;
    case AvocetClockStatusPage::RULE_LOCK:
        // Lock values 1 and 3 both give the error code, so freewheeling shows the same as no lock;
        // only 2 is good.
        return value == LOCK_NONE || value == LOCK_FREEWHEEL ? AvocetStatusLamps::CODE_ERROR
               : value == STATE_LOCKED                       ? AvocetStatusLamps::CODE_GOOD
                                                             : AvocetStatusLamps::CODE_NONE;
    case AvocetClockStatusPage::RULE_FLAG:
        return value == 1 ? AvocetStatusLamps::CODE_WARNING : AvocetStatusLamps::CODE_NONE;
    }
    return AvocetStatusLamps::CODE_NONE;
}

}  // namespace

bool AvocetClockStatusPage::IsLinkBlocked(DeviceBaseBall* device)
{
    const auto* task = device ? dynamic_cast<AvocetUnitTask*>(device->GetSyncTask()) : nullptr;
    // A missing device or task counts as blocked, which turns all five lamps to CODE_NONE.
    return !task || task->IsBlocked();
}

AvocetClockStatusPage::AvocetClockStatusPage(const Words& words) : m_words(words)
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

AvocetClockStatusPage::~AvocetClockStatusPage()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool AvocetClockStatusPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Status", tabX, tabY, AvocetTabbedPage::TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* system = m_device ? m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    const int32_t w = Width() - 7;
    const PagePlace status[] = {kStatus[0], kStatus[1], kThird.Parameter(m_words.third), kStatus[2], kStatus[3]};
    // A page that waits gets an empty clock panel now, and m_clockPanel keeps it for BuildClock to
    // fill later.
    const std::span<const PagePlace> clock = m_words.clockReady ? std::span<const PagePlace>{} : kClock;
    ok = BuildPanel(this, system, PagePanel{{7, 7, w, 110}, "Clock", clock}, &m_clockPanel) && ok;
    ok = BuildPanel(this, system, PagePanel{{7, 117, w, 170}, "Status", status}) && ok;
    // The panel's height is held at 1 or more on a page too short for it.
    ok = BuildPanel(this, system, PagePanel{{7, 287, w, std::max(1, Height() - 290)}, nullptr, kTemperature}) && ok;
    if (!m_words.clockReady)
        ok = BuildClock() && ok;
    FindLamps();
    m_lastTone = -1;
    if (!ok)
        SysLog::Write("ERROR: %sSystemPage::StatusPage::CreatePage(): the page could not be made", m_words.family);
    return ok;
}

// The followed words always; the clock fields only for a page that waits for them.
bool AvocetClockStatusPage::BuildClock()
{
    // Set before anything can fail, so a failed build is logged once and not tried again on later
    // ticks.
    m_clockBuilt = true;
    ParamGroupBase* system = m_device ? m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    // Read once: the board found at this moment decides whether the aesOnly word is followed at
    // all. On a waiting page that is after clockReady has said yes.
    m_board = m_device ? m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_BOARD) : 0;
    const auto param = [system](int32_t id) { return system && id != NONE ? system->GetParam(id) : nullptr; };
    m_links[0].Bind(param(m_words.followed[0]));
    m_links[1].Bind(param(m_words.followed[1]));
    if (m_board != 0)
        m_links[2].Bind(param(m_words.aesOnly));
    bool ok = true;
    // A page without clockReady already got these places from CreatePage, and adding them again
    // would double them.
    if (m_words.clockReady && m_clockPanel)
        ok = BuildPlaces(m_clockPanel, system, kClock);
    return ok;
}

bool AvocetClockStatusPage::TryBuildClock()
{
    if (m_clockBuilt || !m_words.clockReady || !m_words.clockReady(m_device))
        return false;
    if (!BuildClock())
        SysLog::Write("ERROR: %sSystemPage::StatusPage::Notify(): the clock fields could not be made", m_words.family);
    // The lock lamp is one of the clock fields, so a waiting page can find it only now.
    FindLamps();
    return true;
}

bool AvocetClockStatusPage::Tick(uint32_t count, uint32_t now)
{
    // A hidden page is not tried here; its activation in Notify makes the attempt.
    if (!m_clockBuilt && IsVisible() && TryBuildClock()) {
        UpdateIndicators();
        Invalidate();
    }
    return FlipPageBall::Tick(count, now);
}

void AvocetClockStatusPage::FindLamps()
{
    for (size_t i = 0; i < m_lamps.size(); ++i)
        m_lamps[i] = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, kLampIds[i]));
}

AvocetClockStatusPage::Lamps AvocetClockStatusPage::Evaluate(const Words& words,
                                                             std::span<const int32_t, LAMP_COUNT> values, bool blocked,
                                                             bool bypassed, UiColor idle)
{
    const Rule rules[LAMP_COUNT] = {RULE_STATE, RULE_STATE, words.thirdRule, RULE_STATE, RULE_LOCK};
    std::array<int32_t, LAMP_COUNT> codes{};
    for (size_t i = 0; i < codes.size(); ++i) {
        // A blocked link outweighs the bypass, and the bypass outweighs the values: a lock word of
        // 2 is good on its own, becomes a warning under bypass and gives no code at all when the
        // link is blocked.
        if (blocked)
            codes[i] = AvocetStatusLamps::CODE_NONE;
        else if (bypassed && words.bypass != NONE)
            codes[i] = AvocetStatusLamps::CODE_WARNING;
        else
            codes[i] = CodeOf(rules[i], values[i]);
    }
    Lamps lamps;
    for (size_t i = 0; i < codes.size(); ++i)
        lamps.colors[i] = AvocetStatusLamps::GetIndicatorColor(codes[i], lamps.tab, idle);
    return lamps;
}

void AvocetClockStatusPage::UpdateIndicators()
{
    std::array<int32_t, LAMP_COUNT> values{};
    bool bypassed = false;
    if (m_device) {
        const auto value = [this](int32_t id) { return m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id); };
        values = {value(P_RUNNING), value(P_NET), value(m_words.third), value(P_SYNC), value(P_LOCK)};
        // A family without a bypass word has NONE here, which must not be read as an id.
        bypassed = m_words.bypass != NONE && value(m_words.bypass) != 0;
    }
    UiTheme* theme = UiTheme::Current();
    const Lamps lamps = Evaluate(m_words, values, IsLinkBlocked(m_device), bypassed, theme ? theme->Color(COLOR_INSET) : 0);
    AvocetStatusLamps::Show(*this, m_lamps, lamps.colors, lamps.tab, m_lastTone);
}

bool AvocetClockStatusPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        // The clock fields come first, so that a lock lamp made just now is coloured by the update
        // that follows.
        TryBuildClock();
        UpdateIndicators();
    } else if (code == NOTIFY_PARAM_CHANGED && sender) {
        // Reports carry this page as sender when they come from its links, or else one of the
        // lamps. A lamp not yet built is null in m_lamps and cannot match, as sender was tested
        // above.
        if (sender == this || std::find(m_lamps.begin(), m_lamps.end(), sender) != m_lamps.end()) {
            UpdateIndicators();
            Invalidate();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
