#include "units/heron/HeronSystemPage.h"

#include "device/avocet/AvocetUnitTask.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronRoutingPage.h"
#include "units/heron/HeronSyncTask.h"

#include <algorithm>

namespace {

constexpr uint8_t ERROR_LEVEL_KIND = 12;
constexpr uint8_t WARNING_LEVEL_KIND = 11;
constexpr UiColor WARNING_LAMP = 0x00B8E0;
constexpr int32_t LEVEL_FULL_SCALE = 2000;
constexpr int32_t TAB_LAMP_SIZE = 10;

}  // namespace

// ---- the unit page ------------------------------------------------------------------------------

HeronSystemPage::HeronSystemPage() = default;

HeronSystemPage::~HeronSystemPage()
{
    m_routing.reset();
}

bool HeronSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                 UiBall* parent)
{
    m_device = dynamic_cast<HeronBall*>(FindDeviceBall(parent));
    bool ok = CreateTabbed(id, "Frame", tabX, tabY, tabStyle, COLOR_BACKGROUND, COLOR_FACE, rect, parent);
    ok = m_system.CreatePage(ID_SYSTEM, TAB_X, TabY(1), SubPageRect(), this) && ok;
    m_system.SetActive(true);
    // The unit's error and warning levels as two lamps on the page's own tab.
    ButtonBall& tab = Tab();
    const int32_t right = tab.Width() - 6;
    ok = m_tabLamps[0].Create(m_device, MeterStrip::TYPE_LAMP, ERROR_LEVEL_KIND, 13, nullptr, right - 2 * TAB_LAMP_SIZE - 2,
                              5, TAB_LAMP_SIZE, TAB_LAMP_SIZE, &tab) && ok;
    ok = m_tabLamps[1].Create(m_device, MeterStrip::TYPE_LAMP, WARNING_LEVEL_KIND, 12, nullptr, right - TAB_LAMP_SIZE, 5,
                              TAB_LAMP_SIZE, TAB_LAMP_SIZE, &tab) && ok;
    m_tabLamps[0].SetBrightness(LEVEL_FULL_SCALE, MeterStrip::DEFAULT_MINIMUM_OPACITY);
    m_tabLamps[1].SetBrightness(LEVEL_FULL_SCALE, MeterStrip::DEFAULT_MINIMUM_OPACITY);
    m_tabLamps[1].SetLamp(WARNING_LAMP, MeterStrip::NO_LAMP_INDEX);
    if (!ok)
        SysLog::Write("ERROR: HeronSystemPage::CreatePage(): the page could not be made");
    return ok;
}

bool HeronSystemPage::MakeRoutingPage()
{
    const bool shown = m_routing && m_routing->IsVisible();
    m_routing.reset();
    m_routing = std::make_unique<HeronRoutingPage>();
    const bool ok = m_routing->Create(ID_ROUTING, TAB_X, TabY(0), LEAF_TAB_STYLE, SubPageRect(), this);
    if (shown)
        m_routing->SetActive(true);
    return ok;
}

void HeronSystemPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {m_routing.get(), &m_system};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool HeronSystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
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
        if (sender == &m_system.Tab()) {
            ShowSubPage(&m_system);
            return true;
        }
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

bool HeronSystemPage::Tick(uint32_t count, uint32_t now)
{
    HeronSyncTask* task = m_device ? m_device->GetHeronTask() : nullptr;
    if (task && task->IsRequestDone() && task->GetConfigChangeCount() != m_configCount) {
        m_configCount = task->GetConfigChangeCount();
        ApplyConfiguration();
    }
    return AvocetTabbedPage::Tick(count, now);
}

void HeronSystemPage::ApplyConfiguration()
{
    if (!m_device)
        return;
    m_device->InitChannels();
    const int32_t channels = m_device->GetChannelCount();
    if (m_routing && m_routing->GetBuiltChannels() != channels)
        MakeRoutingPage();
    // A board change rebuilds the I/O page as well: its board pages and their rows are the board's.
    IOPage* io = m_system.IO();
    const int32_t board = m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_BOARD);
    if (io && (io->GetBuiltChannels() != channels || io->GetBuiltBoard() != board))
        m_system.RebuildIOPage();
    m_system.RebuildRemotePage(board);
}

// ---- the system page ---------------------------------------------------------------------------

HeronSystemPage::SystemPage::SystemPage()
    : m_status(std::make_unique<StatusPage>()), m_setup(std::make_unique<SetupPage>())
{
}

HeronSystemPage::SystemPage::~SystemPage()
{
    m_setup.reset();
    m_remote.reset();
    m_io.reset();
}

bool HeronSystemPage::SystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = CreateTabbed(id, "System", tabX, tabY, CONTAINER_TAB_STYLE, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    ok = m_status->CreatePage(ID_STATUS, TAB_X, TabY(0), SubPageRect(), this) && ok;
    ok = m_setup->CreatePage(ID_SETUP, TAB_X, TabY(3), SubPageRect(), this) && ok;
    ShowSubPage(m_status.get());
    return ok;
}

bool HeronSystemPage::SystemPage::MakeIOPage()
{
    const bool shown = m_io && m_io->IsVisible();
    m_io.reset();
    m_io = std::make_unique<IOPage>();
    const bool ok = m_io->CreatePage(ID_IO, TAB_X, TabY(1), SubPageRect(), this);
    if (shown)
        m_io->SetActive(true);
    ShowTone(*this, ToneOf(AvocetTabbedPage::ToneOf(m_status.get()), AvocetTabbedPage::ToneOf(m_io.get()),
                           AvocetTabbedPage::ToneOf(m_setup.get())));
    return ok;
}

bool HeronSystemPage::SystemPage::MakeRemotePage()
{
    const bool shown = m_remote && m_remote->IsVisible();
    m_remote.reset();
    m_remote = std::make_unique<RemotePage>();
    const bool ok = m_remote->CreatePage(ID_REMOTE, TAB_X, TabY(2), SubPageRect(), this);
    if (shown)
        m_remote->SetActive(true);
    return ok;
}

bool HeronSystemPage::SystemPage::RebuildRemotePage(int32_t board)
{
    return m_remote && m_remote->GetBuiltBoard() != board ? MakeRemotePage() : true;
}

bool HeronSystemPage::SystemPage::RebuildIOPage()
{
    return m_io ? MakeIOPage() : true;
}

void HeronSystemPage::SystemPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {m_status.get(), m_io.get(), m_remote.get(), m_setup.get()};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

AvocetTabbedPage::Tone HeronSystemPage::SystemPage::ToneOf(Tone status, Tone io, Tone setup)
{
    if (status == TONE_RED || setup == TONE_RED)
        return TONE_RED;
    return status == TONE_AMBER || io == TONE_AMBER || setup == TONE_AMBER ? TONE_AMBER : TONE_PLAIN;
}

bool HeronSystemPage::SystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && !m_io)
        MakeIOPage();
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && !m_remote)
        MakeRemotePage();
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_status->Tab()) {
            ShowSubPage(m_status.get());
            return true;
        }
        if (m_io && sender == &m_io->Tab()) {
            ShowSubPage(m_io.get());
            return true;
        }
        if (m_remote && sender == &m_remote->Tab()) {
            ShowSubPage(m_remote.get());
            return true;
        }
        if (sender == &m_setup->Tab()) {
            ShowSubPage(m_setup.get());
            return true;
        }
    }
    if (code == NOTIFY_TAB_COLOR) {
        ShowTone(*this, ToneOf(AvocetTabbedPage::ToneOf(m_status.get()), AvocetTabbedPage::ToneOf(m_io.get()),
                           AvocetTabbedPage::ToneOf(m_setup.get())));
        return true;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
