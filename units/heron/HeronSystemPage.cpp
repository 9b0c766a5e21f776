#include "units/heron/HeronSystemPage.h"

#include "device/avocet/AvocetUnitTask.h"
#include "ui/UiNotify.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronRoutingPage.h"
#include "units/heron/HeronSyncTask.h"

#include <algorithm>

namespace {

constexpr int32_t FRAME_ID_FEATURES = 3;   // the frame identification exists above this

}  // namespace

// ---- the unit page ------------------------------------------------------------------------------

HeronSystemPage::HeronSystemPage() = default;

HeronSystemPage::~HeronSystemPage() = default;

bool HeronSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                 UiBall* parent)
{
    m_device = dynamic_cast<HeronBall*>(FindDeviceBall(parent));
    bool ok = CreateFrame(id, tabX, tabY, tabStyle, rect, parent);
    ok = m_system.CreatePage(ID_SYSTEM, TAB_X, TabY(1), SubPageRect(), this) && ok;
    m_system.SetActive(true);
    return ok;
}

std::unique_ptr<AvocetUnitRoutingPage> HeronSystemPage::MakeRouting()
{
    return std::make_unique<HeronRoutingPage>();
}

uint32_t HeronSystemPage::ConfigurationWord()
{
    HeronSyncTask* task = m_device ? m_device->GetHeronTask() : nullptr;
    return task ? task->GetConfigChangeCount() : 0;
}

void HeronSystemPage::OnConfiguration(int32_t channels)
{
    if (!m_device)
        return;
    // A board change rebuilds the I/O page as well: its board pages and their rows are the board's.
    IOPage* io = m_system.IO();
    const int32_t board = m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_BOARD);
    if (io && (io->GetBuiltChannels() != channels || io->GetBuiltBoard() != board))
        m_system.RebuildIOPage();
    m_system.RebuildRemotePage(board);
}

// ---- the system page ---------------------------------------------------------------------------

HeronSystemPage::SystemPage::SystemPage()
    : m_status(std::make_unique<StatusPage>(FRAME_ID_FEATURES)), m_setup(std::make_unique<SetupPage>())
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
    return SystemTone(status, io, setup);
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
