/*
 * Builds the tree of "System" pages, switches between them and carries tab colours upward. Each
 * container creates its tab column and sub pages in Create, under ids that PageOf maps back to
 * pages; Notify uses that map to answer an activated tab with SelectPage, which leaves one page
 * active. When a leaf calls SetTabState, MainPage and IOPage recolour their own tab and hand the
 * code on to the base class, while SystemPage recolours its tab and ends the handling. StopWork
 * has to be called before the frame's task goes.
 */
#include "mainframe/SystemPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "device/pages/TabTone.h"
#include "mainframe/SystemPageClockPage.h"
#include "mainframe/SystemPageGPIPage.h"
#include "mainframe/SystemPageCardPage.h"
#include "mainframe/SystemPageLabelsPage.h"
#include "mainframe/SystemPageMIDIPage.h"
#include "mainframe/SystemPageNetPage.h"
#include "mainframe/SystemPageServicePage.h"
#include "mainframe/SystemPageSmptePage.h"
#include "mainframe/SystemPageSetupPage.h"
#include "mainframe/SystemPageSlotPage.h"
#include "mainframe/SystemPageSWUpdatePage.h"
#include "mainframe/SystemPageVersionPage.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

// These two continue the tab column: they equal TabY(3) = 8 + 56 * 3 = 176 and TabY(4) = 8 + 56 *
// 4 = 232. A change of TAB_Y or TAB_STEP has to be carried over here by hand.
constexpr int32_t kUpdateTabY = 176;
constexpr int32_t kServiceTabY = 232;
constexpr int32_t kFirstGenerationController = 1;

UiRect SubPageRect(const UiBall& container)
{
    // The sub pages start at 70 + 2 = 72, just right of the column. The container's size is read
    // here, so the Create methods call this only after AddPage.
    return UiRect(SystemPage::COLUMN_WIDTH + 2, 0, container.Width(), container.Height());
}

bool CreateColumn(PanelBall& column, UiBall& container)
{
    return column.Create(0, 0, SystemPage::COLUMN_WIDTH, container.Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM,
                         &container);
}

int32_t TabY(int k)
{
    return SystemPage::TAB_Y + SystemPage::TAB_STEP * k;
}

// The activate-one rule of the containers: nothing when `page` is already the active one.
template <size_t N>
void Select(FlipPageBall* page, const std::array<FlipPageBall*, N>& pages)
{
    if (!page || page->IsVisible())
        return;
    // Every page is switched off before the chosen one is switched on, so two are not active
    // together. Null entries are pages that were not made, such as "Update" on some frames.
    for (FlipPageBall* p : pages)
        if (p)
            p->SetActive(false);
    page->SetActive(true);
}

}  // namespace

// ---- tab states ----------------------------------------------------------------------------------

static_assert(int32_t{SystemPage::TAB_WARNING} == int32_t{TabTone::WARNING}
              && int32_t{SystemPage::TAB_ERROR} == int32_t{TabTone::ERROR}
              && SystemPage::WARNING_COLOR == TabTone::AMBER && SystemPage::ERROR_COLOR == TabTone::RED
              && SystemPage::COLOR_EXPLICIT == TabTone::EXPLICIT_COLOR);

// Colours the tab without a notification. The containers use it inside Notify, where SetTabState
// would send the same code again. The cast relies on the static_assert above, which ties the
// warning and error values of the two enums together.
void SystemPage::ShowTabState(FlipPageBall& page, TabState state)
{
    TabTone::Show(page, static_cast<TabTone::Tone>(state));
}

void SystemPage::SetTabState(FlipPageBall& page, TabState state)
{
    // The colour is set before the notification goes out, because the containers work out their
    // own state by reading it back from the tabs.
    ShowTabState(page, state);
    page.SendNotify(NOTIFY_TAB_COLOR, 0);
}

SystemPage::TabState SystemPage::GetTabState(FlipPageBall& page)
{
    // The state is kept nowhere else: the tab's tone is the record, so recolouring a tab by other
    // means also changes what this returns.
    return static_cast<TabState>(TabTone::Of(&page));
}

SystemPage::TabState SystemPage::WorstOf(std::initializer_list<FlipPageBall*> pages)
{
    // The comparison relies on the numbers of TabState rising with severity. A warning, a null and
    // an error give TAB_ERROR; an empty list or only null pages give TAB_NORMAL.
    TabState worst = TAB_NORMAL;
    for (FlipPageBall* page : pages)
        if (page && GetTabState(*page) > worst)
            worst = GetTabState(*page);
    return worst;
}

// ---- SystemPage ----------------------------------------------------------------------------------

SystemPage::SystemPage() : m_version(std::make_unique<VersionPage>()) {}
// Defined here because the header only declares the page classes held by unique_ptr, and deleting
// them needs their full definitions. The same holds for MainPage and IOPage.
SystemPage::~SystemPage() = default;

bool SystemPage::Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent)
{
    // The results are gathered with &=, which does not short-circuit: after a failure the
    // remaining pages are still created, and the return value tells whether all of them succeeded.
    bool ok = AddPage(id, "System", x, y, style, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    ok &= CreateColumn(m_column, *this);
    const UiRect sub = SubPageRect(*this);
    const DeviceBaseBall* device = FindDeviceBall(parent);
    ok &= m_main.Create(ID_MAIN, TAB_X, TabY(0), TAB_STYLE, sub, this);
    ok &= m_io.Create(ID_IO, TAB_X, TabY(1), TAB_STYLE, sub, this);
    ok &= m_version->CreatePage(ID_VERSION, TAB_X, TabY(2), sub, this);

    DeviceHost* host = DeviceHost::Get();
    const int32_t hardware = host ? host->GetHardwareMode() : 0;
    const int32_t utility = host ? host->GetUtilityMode() : 0;
    // Without a host the mode counts as 0, which is not the first-generation value, so the device
    // alone decides about "Update"; without a device the page is left out. "Service" is made only
    // inside this branch and so does not appear without "Update".
    if (hardware != kFirstGenerationController && device && device->IsGen2Frame()) {
        m_update = std::make_unique<SWUpdatePage>();
        ok &= m_update->CreatePage(ID_UPDATE, TAB_X, kUpdateTabY, sub, this);
        if (utility == DeviceHost::UTILITY_SERVICE || utility == DeviceHost::UTILITY_DEVELOP) {
            m_service = std::make_unique<ServicePage>();
            ok &= m_service->CreatePage(ID_SERVICE, TAB_X, kServiceTabY, sub, this);
        }
    }
    m_main.SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: SystemPage::Create(): a page could not be made");
    return ok;
}

FlipPageBall& SystemPage::Version()
{
    // The conversion to the base class needs the full definition of VersionPage, which the header
    // lacks. The other accessors that return FlipPageBall& are defined here for the same reason.
    return *m_version;
}

void SystemPage::StopWork()
{
    m_version->StopWork();
    m_main.NetEditor().StopWork();
    m_main.SmpteEditor().Display().SetSource(nullptr);   // the task's clock goes with the task
    // The version page and the pages inside m_main exist from construction on, but these two may
    // not have been made by Create.
    if (m_update)
        m_update->StopWork();
    if (m_service)
        m_service->StopWork();
}

FlipPageBall* SystemPage::PageOf(int32_t id)
{
    // The result is null for an unknown id and also for "Update" or "Service" when they were not
    // made. Notify checks for that before it uses the page.
    switch (id) {
    case ID_MAIN:
        return &m_main;
    case ID_IO:
        return &m_io;
    case ID_VERSION:
        return m_version.get();
    case ID_UPDATE:
        return m_update.get();
    case ID_SERVICE:
        return m_service.get();
    default:
        return nullptr;
    }
}

void SystemPage::SelectPage(FlipPageBall* page)
{
    Select(page, std::array<FlipPageBall*, 5>{&m_main, &m_io, m_version.get(), m_update.get(), m_service.get()});
}

bool SystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The id alone does not identify a tab, because MainPage and IOPage number their children from
    // 1000 as well. The sender therefore has to be a direct child and the very tab of the page its
    // id names.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        if (FlipPageBall* page = PageOf(sender->GetId()); page && sender == &page->Tab()) {
            SelectPage(page);
            return true;
        }
    }
    // Only "Main" and "I/O" count towards the "System" tab; the states of "Version", "Update" and
    // "Service" do not reach it. Returning true ends the handling here.
    if (code == NOTIFY_TAB_COLOR) {
        ShowTabState(*this, WorstOf({&m_main, &m_io}));
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- MainPage ------------------------------------------------------------------------------------

SystemPage::MainPage::MainPage()
    : m_clock(std::make_unique<ClockPage>()), m_gpi(std::make_unique<GPIPage>()),
      m_smpte(std::make_unique<SmptePage>()), m_midi(std::make_unique<MIDIPage>()), m_net(std::make_unique<NetPage>()),
      m_card(std::make_unique<CardPage>())
{
}

SystemPage::MainPage::~MainPage() = default;

FlipPageBall& SystemPage::MainPage::Clock()
{
    return *m_clock;
}

FlipPageBall& SystemPage::MainPage::Gpi()
{
    return *m_gpi;
}

FlipPageBall& SystemPage::MainPage::Smpte()
{
    return *m_smpte;
}

FlipPageBall& SystemPage::MainPage::Net()
{
    return *m_net;
}

FlipPageBall& SystemPage::MainPage::Card()
{
    return *m_card;
}

bool SystemPage::MainPage::Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Main", x, y, style, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    ok &= CreateColumn(m_column, *this);
    const UiRect sub = SubPageRect(*this);
    ok &= m_clock->CreatePage(ID_CLOCK, TAB_X, TabY(0), TAB_STYLE, sub, this);
    ok &= m_gpi->CreatePage(ID_GPI, TAB_X, TabY(1), TAB_STYLE, sub, this);
    ok &= m_smpte->CreatePage(ID_SMPTE, TAB_X, TabY(2), TAB_STYLE, sub, this);
    ok &= m_midi->Create(ID_MIDI, TAB_X, TabY(3), TAB_STYLE, sub, this);
    ok &= m_net->CreatePage(ID_NET, TAB_X, TabY(4), TAB_STYLE, sub, this);
    ok &= m_card->CreatePage(ID_CARD, TAB_X, TabY(5), TAB_STYLE, sub, this);
    // The first tab's page is made active here, so the container opens with a page on show.
    m_clock->SetActive(true);
    return ok;
}

FlipPageBall* SystemPage::MainPage::PageOf(int32_t id)
{
    // The array has to keep the order of the ids, which run without gaps from ID_CLOCK to ID_CARD:
    // ID_MIDI is 1003, and 1003 - 1000 = 3 picks m_midi.
    FlipPageBall* pages[] = {m_clock.get(), m_gpi.get(), m_smpte.get(), m_midi.get(), m_net.get(), m_card.get()};
    return id >= ID_CLOCK && id <= ID_CARD ? pages[id - ID_CLOCK] : nullptr;
}

void SystemPage::MainPage::SelectPage(FlipPageBall* page)
{
    Select(page, std::array<FlipPageBall*, 6>{m_clock.get(), m_gpi.get(), m_smpte.get(), m_midi.get(), m_net.get(),
                                              m_card.get()});
}

bool SystemPage::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        if (FlipPageBall* page = PageOf(sender->GetId()); page && sender == &page->Tab()) {
            SelectPage(page);
            return true;
        }
    }
    // Only the clock page decides the colour of the "Main" tab. There is no return here: the tab
    // is coloured first and the code then goes to the base class, because SystemPage reads this
    // tab when it works out its own.
    if (code == NOTIFY_TAB_COLOR)
        ShowTabState(*this, GetTabState(*m_clock));
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- IOPage --------------------------------------------------------------------------------------

SystemPage::IOPage::IOPage() : m_setup(std::make_unique<SetupPage>()), m_labels(std::make_unique<LabelsPage>())
{
    // The slot pages exist from construction on, so SlotEditor can hand out references before
    // Create has run.
    for (auto& slot : m_slots)
        slot = std::make_unique<SlotPage>();
}
SystemPage::IOPage::~IOPage() = default;

FlipPageBall& SystemPage::IOPage::Setup()
{
    return *m_setup;
}

FlipPageBall& SystemPage::IOPage::Slot(int32_t slot)
{
    // An index outside 0 to 3 yields slot 0, as SlotEditor defines it, so callers get a valid page
    // but not an error.
    return SlotEditor(slot);
}

FlipPageBall& SystemPage::IOPage::Labels()
{
    return *m_labels;
}

bool SystemPage::IOPage::Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "I/O", x, y, style, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    ok &= CreateColumn(m_column, *this);
    const UiRect sub = SubPageRect(*this);
    ok &= m_setup->CreatePage(ID_SETUP, TAB_X, TabY(0), TAB_STYLE, sub, this);
    // Slot s takes id ID_SLOT_0 + s and the tab position after "Setup": slot 3 has id 1004 and y =
    // 8 + 56 * 4 = 232. "Labels" follows at position 5.
    for (int32_t s = 0; s < SLOTS; ++s)
        ok &= m_slots[static_cast<size_t>(s)]->CreatePage(s, ID_SLOT_0 + s, TAB_X, TabY(1 + s), TAB_STYLE, sub, this);
    ok &= m_labels->CreatePage(ID_LABELS, TAB_X, TabY(5), TAB_STYLE, sub, this);
    m_setup->SetActive(true);
    return ok;
}

FlipPageBall* SystemPage::IOPage::PageOf(int32_t id)
{
    if (id == ID_SETUP)
        return m_setup.get();
    // ID_LABELS is 1005, directly after the last slot id 1004. A larger SLOTS would run into it,
    // so the ids, the position of the "Labels" tab and the lists in SelectPage and Notify would
    // have to change along with it.
    if (id >= ID_SLOT_0 && id < ID_SLOT_0 + SLOTS)
        return m_slots[static_cast<size_t>(id - ID_SLOT_0)].get();
    return id == ID_LABELS ? m_labels.get() : nullptr;
}

void SystemPage::IOPage::SelectPage(FlipPageBall* page)
{
    // The size 6 stands for "Setup", four slots and "Labels". A page missing from this list would
    // stay active when another is chosen.
    Select(page, std::array<FlipPageBall*, 6>{m_setup.get(), m_slots[0].get(), m_slots[1].get(), m_slots[2].get(),
                                              m_slots[3].get(), m_labels.get()});
}

bool SystemPage::IOPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        if (FlipPageBall* page = PageOf(sender->GetId()); page && sender == &page->Tab()) {
            SelectPage(page);
            return true;
        }
    }
    // The worst of the four slots colours the "I/O" tab; "Setup" and "Labels" have no part in it.
    // As in MainPage, the code then goes on to the base class.
    if (code == NOTIFY_TAB_COLOR)
        ShowTabState(*this, WorstOf({m_slots[0].get(), m_slots[1].get(), m_slots[2].get(), m_slots[3].get()}));
    return FlipPageBall::Notify(code, sender, argument);
}
