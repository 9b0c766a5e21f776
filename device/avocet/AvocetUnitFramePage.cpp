/*
 * Builds a unit's frame page and keeps its sub-pages in step with the device. Creation makes only
 * the tab and its two lamps; the routing page follows at the first activation, in Notify, which
 * also answers clicks on the sub-page tabs. Tick watches the sync task and runs ApplyConfiguration
 * when a reading completes or the configuration word moves, and that replaces a routing page built
 * for another channel count before OnConfiguration passes the count on.
 */
#include "device/avocet/AvocetUnitFramePage.h"

#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetSystemContainer.h"
#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitRoutingPage.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeColors.h"
#include "ui/UiNotify.h"

namespace {

constexpr UiColor WARNING_LAMP = THEME_AMBER;
constexpr int32_t LEVEL_FULL_SCALE = 2000;
constexpr int32_t TAB_LAMP_SIZE = 10;

}  // namespace

AvocetUnitFramePage::AvocetUnitFramePage() = default;

AvocetUnitFramePage::~AvocetUnitFramePage()
{
    // Ends the routing page while the tab lamps still exist; by member order the lamps would go
    // first.
    m_routing.reset();
}

bool AvocetUnitFramePage::CreateFrame(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                      UiBall* parent, const TabLampWords& lamps)
{
    // Stays null when the ball found is no AvocetUnitBall, so the calls on it below are guarded.
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = CreateTabbed(id, "Frame", tabX, tabY, tabStyle, COLOR_FACE, COLOR_BACKGROUND, COLOR_FACE, rect, parent);
    // The unit's error and warning levels as two lamps on the page's own tab.
    ok = CreateTabLamps(m_tabLamps, m_device, Tab(), lamps) && ok;
    if (!ok)
        SysLog::Write("ERROR: AvocetUnitFramePage::CreateFrame(): the page could not be made");
    return ok;
}

bool AvocetUnitFramePage::CreateTabLamps(std::array<MeterStrip, 2>& lamps, DeviceBaseBall* device, ButtonBall& tab,
                                         const TabLampWords& words)
{
    // Both lamps are placed from the tab's right edge: with a width of 80, right is 74, the error
    // lamp covers 52..62 and the warning lamp 64..74.
    const int32_t right = tab.Width() - 6;
    bool ok = lamps[0].Create(device, MeterStrip::TYPE_LAMP, words.errorModule, words.errorIndex, nullptr,
                              right - 2 * TAB_LAMP_SIZE - 2, 5, TAB_LAMP_SIZE, TAB_LAMP_SIZE, &tab);
    ok = lamps[1].Create(device, MeterStrip::TYPE_LAMP, words.warningModule, words.warningIndex, nullptr,
                         right - TAB_LAMP_SIZE, 5, TAB_LAMP_SIZE, TAB_LAMP_SIZE, &tab) && ok;
    lamps[0].SetBrightness(LEVEL_FULL_SCALE, MeterStrip::DEFAULT_MINIMUM_OPACITY);
    lamps[1].SetBrightness(LEVEL_FULL_SCALE, MeterStrip::DEFAULT_MINIMUM_OPACITY);
    lamps[1].SetLamp(WARNING_LAMP, MeterStrip::NO_LAMP_INDEX);
    return ok;
}

bool AvocetUnitFramePage::MakeRoutingPage()
{
    const bool shown = m_routing && m_routing->IsVisible();
    // The old page goes before the new one is made, since both use ID_ROUTING under this parent.
    // Its visibility is read above because the reset loses it.
    m_routing.reset();
    m_routing = MakeRouting();
    if (!m_routing)
        return false;
    const bool ok = m_routing->Create(ID_ROUTING, TAB_X, TabY(0), LEAF_TAB_STYLE, SubPageRect(), this);
    if (shown)
        m_routing->SetActive(true);
    return ok;
}

void AvocetUnitFramePage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {m_routing.get(), &SystemContainer()};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool AvocetUnitFramePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Channels are set up before the page is made, the same order as in ApplyConfiguration. The
    // base class still gets this notification.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && !m_routing) {
        if (m_device)
            m_device->InitChannels();
        MakeRoutingPage();
        ShowSubPage(m_routing.get());
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        if (m_routing && sender == &m_routing->Tab()) {
            ShowSubPage(m_routing.get());
            return true;
        }
        if (sender == &SystemContainer().Tab()) {
            ShowSubPage(&SystemContainer());
            return true;
        }
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

bool AvocetUnitFramePage::Tick(uint32_t count, uint32_t now)
{
    AvocetSyncTask* task = m_device ? m_device->GetAvocetTask() : nullptr;
    const bool done = task && task->IsRequestDone();
    const uint32_t word = ConfigurationWord();
    // Fires on the tick a reading completes, or while it stays done and the word moves. With done
    // going no, yes, yes, yes and the word 0, 0, 0, 7, the second and fourth ticks apply.
    if (done && (!m_readingDone || word != m_configWord)) {
        m_configWord = word;
        ApplyConfiguration();
    }
    m_readingDone = done;
    return AvocetTabbedPage::Tick(count, now);
}

void AvocetUnitFramePage::OnConfiguration(int32_t channels)
{
    if (m_device)
        SystemContainer().ApplyConfiguration(
            channels, m_device->GetParamValue(avocet_places::SYSTEM_TYPE, avocet_places::SYSTEM_GROUP,
                                              avocet_places::P_BOARD));
}

void AvocetUnitFramePage::ApplyConfiguration()
{
    if (!m_device)
        return;
    m_device->InitChannels();
    const int32_t channels = m_device->GetChannelCount();
    // A page not made yet is left to the first activation, which sets up the channels itself.
    if (m_routing && m_routing->GetBuiltChannels() != channels)
        MakeRoutingPage();
    OnConfiguration(channels);
}
