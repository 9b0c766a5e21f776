/*
 * Builds the Kestrel's "Frame" page and two pages inside it, the "System" container and the
 * preferences. The frame's CreatePage makes "System" and the phones page at once, while its Notify
 * adds routing and the speaker sets when the page first becomes active, and MakeIOPage waits until
 * the board is known. Both containers turn a tab press into ShowSubPage by comparing the sender
 * with the tab of each page that exists. The studio set-up parameter joins the parts: m_studioLink
 * reports its change to the frame, and UpdateSpeakerSetTabs then adjusts the set tabs and the
 * microphone field inside "System".
 */
#include "units/kestrel/frame/KestrelSystemPage.h"

#include "device/avocet/AvocetUnitBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelParamGroupSysGlobal.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr uint8_t IN_TYPE = 3, OUT_TYPE = 4, IO_GROUP = 0;
constexpr int32_t P_REMOTE = 10027;
constexpr int32_t P_BYPASS = 191;
constexpr int32_t P_CLOCK_MASTER = 193;
constexpr int32_t PREFS_WIDTH = 115;
constexpr int32_t PREFS_PANEL_HEIGHT = 115;
constexpr int32_t RIGHT_PANEL_WIDTH = 200;
constexpr int32_t LEFT_PANEL_LESS = 213;   // the left panels leave room for the right ones
enum : int32_t { ID_MIC_CAL = 101 };

// Each place names its own group, because BuildPanel is handed the system group for all five
// panels. The fields step by 125, which is the width of 115 plus a gap of 10.
constexpr PagePlace kUnits[] = {
    Field({10, 35, PREFS_WIDTH}, 688).Group(OUT_TYPE, IO_GROUP),   // "Dimension Unit"
    Field({135, 35, PREFS_WIDTH}, 689).Group(OUT_TYPE, IO_GROUP),  // "Loudness Unit"
    Field({260, 35, PREFS_WIDTH}, 690).Group(OUT_TYPE, IO_GROUP),  // "Frame Rate"
    Field({385, 35, PREFS_WIDTH}, 550).Group(IN_TYPE, IO_GROUP),   // "Delay Unit"
};
static_assert(CheckPagePlaces(kUnits));

constexpr PagePlace kDose[] = {
    Field({10, 35, PREFS_WIDTH}, 692).Group(OUT_TYPE, IO_GROUP),   // "Time Period"
    Field({135, 35, PREFS_WIDTH}, 693).Group(OUT_TYPE, IO_GROUP),  // "Criterion Level"
};
static_assert(CheckPagePlaces(kDose));

constexpr PagePlace kMasterFader[] = {
    Field({10, 35, PREFS_WIDTH}, 691).Group(OUT_TYPE, IO_GROUP),
};
static_assert(CheckPagePlaces(kMasterFader));

// The field names no group, so it belongs to the system group that CreatePage passes. Its id is
// what lets CreatePage find it again for m_micCal.
constexpr PagePlace kMicrophone[] = {
    Field({10, 35, PREFS_WIDTH}, KestrelSystemPage::P_MIC_CAL).Id(ID_MIC_CAL),
    Text({145, 40, 220, 14}, "Model Halvern Pipit").Font(UiTheme::FONT_BOLD_11),
    Text({145, 55, 220, 14}, "Calibrated @ 94 dB SPL").Font(UiTheme::FONT_BOLD_11),
};
static_assert(CheckPagePlaces(kMicrophone));

constexpr PagePlace kStudioSetup[] = {
    Toggle({15, 35}, KestrelSystemPage::P_STUDIO_SETUP).Skin(SKIN_NORMAL),
};
static_assert(CheckPagePlaces(kStudioSetup));

// Without a device the value reads as 0, so the studio set-up counts as off.
int32_t SystemValue(DeviceBaseBall* device, int32_t id)
{
    return device ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id) : 0;
}

Param* SystemParam(DeviceBaseBall* device, int32_t id)
{
    ParamGroupBase* group = device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

}  // namespace

const AvocetClockStatusPage::Words KestrelSystemPage::kStatusWords = {
    .family = "Kestrel",
    .third = P_REMOTE,
    .thirdRule = AvocetClockStatusPage::RULE_STATE,
    .bypass = P_BYPASS,
    .followed = {P_BYPASS, AvocetClockStatusPage::NONE},
    .aesOnly = P_CLOCK_MASTER,
    .clockReady = KestrelSystemPage::IsBoardKnown,
};

// Three cases answer false: no device, a system group of another class (the cast gives null) and a
// group whose I/O mode is still unset. MakeIOPage tests this before it builds a page that depends
// on the board, and kStatusWords hands the same test to the status page.
bool KestrelSystemPage::IsBoardKnown(DeviceBaseBall* device)
{
    const auto* system = device ? dynamic_cast<KestrelParamGroupSysGlobal*>(device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP))
                                : nullptr;
    return system && system->GetIOMode() != KestrelParamGroupSysGlobal::IO_UNSET;
}

// ---- the preferences ----

bool KestrelSystemPage::PrefsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                              UiBall* parent)
{
    DeviceBaseBall* device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Prefs", tabX, tabY, TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* system = device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    // The left panels start at 7 and are 213 narrower than the page: on a page 500 wide they are
    // 287 wide and end at 294.
    const int32_t left = Width() - LEFT_PANEL_LESS;
    const int32_t right = -RIGHT_PANEL_WIDTH;
    const PagePanel panels[] = {
        {{7, 7, 0, PREFS_PANEL_HEIGHT}, "Units", kUnits},
        {{7, 122, left, PREFS_PANEL_HEIGHT}, "Exposure & Dose Estimation", kDose},
        {{right, 122, RIGHT_PANEL_WIDTH, PREFS_PANEL_HEIGHT}, "Master Fader", kMasterFader},
        {{7, 237, left, PREFS_PANEL_HEIGHT}, "Calibration Microphone", kMicrophone},
        {{right, 237, RIGHT_PANEL_WIDTH, PREFS_PANEL_HEIGHT}, "Studio Setup", kStudioSetup},
    };
    // BuildPanel stands to the left of &&, so one failed panel does not keep the later ones from
    // being built. The creation calls further down use the same order.
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, system, panel) && ok;
    // The lookup has to follow the panels. A missing field leaves null here, which
    // EnableMicCalField accepts.
    m_micCal = dynamic_cast<ParamField*>(FindPlace(this, ID_MIC_CAL));
    if (!ok)
        SysLog::Write("ERROR: KestrelSystemPage::PrefsPage::CreatePage(): the page could not be made");
    return ok;
}

void KestrelSystemPage::PrefsPage::EnableMicCalField(bool enabled)
{
    if (m_micCal)
        m_micCal->SetDisabled(!enabled);
}

// ---- "System" ----

KestrelSystemPage::SystemPage::SystemPage() : m_status(kStatusWords) {}

// The reset destroys the I/O page before the other sub-pages; by member order alone m_prefs and
// m_setup would go first.
KestrelSystemPage::SystemPage::~SystemPage()
{
    m_io.reset();
}

bool KestrelSystemPage::SystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                               UiBall* parent)
{
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = CreateTabbed(id, "System", tabX, tabY, TAB_STYLE, COLOR_FACE, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    // Tab slots 0, 2 and 3 are taken here. Slot 1 stays free for the I/O page, so its later
    // arrival moves no other tab.
    ok = m_status.CreatePage(ID_STATUS, TAB_X, TabY(0), SubPageRect(), this) && ok;
    ok = m_setup.CreatePage(ID_SETUP, TAB_X, TabY(2), SubPageRect(), this) && ok;
    ok = m_prefs.CreatePage(ID_PREFS, TAB_X, TabY(3), SubPageRect(), this) && ok;
    ShowSubPage(&m_status);
    return ok;
}

// False means that the board is not known yet and the caller may try again. A page whose
// CreatePage fails is still kept in m_io, so the error is logged once and not again at each tick.
bool KestrelSystemPage::SystemPage::MakeIOPage()
{
    if (m_io)
        return true;
    // The board the unit reports decides between the AES and the SDI page for the page's life.
    if (!IsBoardKnown(m_device))
        return false;
    m_io = std::make_unique<IOPage>();
    if (!m_io->CreatePage(ID_IO, TAB_X, TabY(1), SubPageRect(), this))
        SysLog::Write("ERROR: KestrelSystemPage::SystemPage::MakeIOPage(): the I/O page could not be made");
    return true;
}

// The list is put together at each call because the I/O entry is null until MakeIOPage has run.
void KestrelSystemPage::SystemPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {&m_status, m_io.get(), &m_setup, &m_prefs};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

// Covers a unit whose board becomes known while "System" is already on screen, when no new
// activation would come to trigger MakeIOPage. A hidden page waits for its next activation or
// visible tick.
bool KestrelSystemPage::SystemPage::Tick(uint32_t count, uint32_t now)
{
    if (!m_io && IsVisible())
        MakeIOPage();
    return AvocetTabbedPage::Tick(count, now);
}

bool KestrelSystemPage::SystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        MakeIOPage();
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[] = {&m_status, m_io.get(), &m_setup, &m_prefs};
        for (FlipPageBall* page : pages)
            if (page && sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    if (code == NOTIFY_TAB_COLOR) {
        // The tab's tone is combined from status, I/O and setup; the preferences have no part in
        // it. Until the I/O page exists, null is passed in its place.
        ShowTone(*this, SystemTone(ToneOf(&m_status), ToneOf(m_io.get()), ToneOf(&m_setup)));
        return true;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

// ---- the frame ----

KestrelSystemPage::KestrelSystemPage()
{
    // With the frame as owner, a change of the linked parameter arrives in Notify with the frame
    // itself as sender.
    m_studioLink.SetOwner(this);
}

// The pages made on demand go first, while the system page, the phones page and the lamps still
// exist. The link is unbound before the members are destroyed.
KestrelSystemPage::~KestrelSystemPage()
{
    for (auto& set : m_sets)
        set.reset();
    m_routing.reset();
    m_studioLink.Unbind();
}

bool KestrelSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                   UiBall* parent)
{
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = CreateTabbed(id, "Frame", tabX, tabY, tabStyle, COLOR_FACE, COLOR_BACKGROUND, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_FACE, UiTheme::NO_COLOR);
    // Slot 0 is left for routing and slots 3 to 5 for the speaker sets, which Notify makes later.
    ok = m_system.CreatePage(ID_SYSTEM, TAB_X, TabY(1), SubPageRect(), this) && ok;
    ok = m_phones.Create(ID_PHONES, TAB_X, TabY(2), SubPageRect(), this) && ok;
    ok = AvocetUnitFramePage::CreateTabLamps(m_lamps, m_device, Tab(), LAMPS) && ok;
    m_studio = SystemValue(m_device, P_STUDIO_SETUP) != 0;
    m_studioLink.Bind(SystemParam(m_device, P_STUDIO_SETUP));
    if (!ok)
        SysLog::Write("ERROR: KestrelSystemPage::CreatePage(): the page could not be made");
    return ok;
}

// A null page or one already visible changes nothing, m_shown included. Otherwise m_shown records
// the page, so that UpdateSpeakerSetTabs can tell whether a speaker set is in front.
void KestrelSystemPage::ShowSubPage(FlipPageBall* page)
{
    if (!page || page->IsVisible())
        return;
    FlipPageBall* pages[] = {m_routing.get(), &m_system, &m_phones, m_sets[0].get(), m_sets[1].get(), m_sets[2].get()};
    AvocetTabbedPage::ShowSubPage(page, pages);
    m_shown = page;
}

// Applies the current studio set-up value. If set 2 is shown and the value turns 0, all set tabs
// are hidden, setShown becomes true and routing is brought forward. The sets may still be null,
// because the link is bound in CreatePage, before the first activation.
void KestrelSystemPage::UpdateSpeakerSetTabs()
{
    const bool enabled = SystemValue(m_device, P_STUDIO_SETUP) != 0;
    bool setShown = false;
    for (const auto& set : m_sets) {
        if (!set)
            continue;
        set->ShowTab(enabled);
        setShown = setShown || m_shown == set.get();
    }
    if (!enabled && setShown && m_routing)
        ShowSubPage(m_routing.get());
    m_studio = enabled;
    m_system.Prefs().EnableMicCalField(enabled);
}

bool KestrelSystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        if (!m_routing) {
            if (m_device)
                m_device->InitChannels();
            m_routing = std::make_unique<KestrelRoutingPage>();
            if (!m_routing->CreatePage(ID_ROUTING, TAB_X, TabY(0), SubPageRect(), this))
                SysLog::Write("ERROR: KestrelSystemPage::Notify(): the routing page could not be made");
            ShowSubPage(m_routing.get());
        }
        // The first entry stands for all three, since one loop allocates them together.
        if (!m_sets[0]) {
            for (size_t s = 0; s < m_sets.size(); ++s)
                m_sets[s] = std::make_unique<SpeakerSetPage>();
            for (size_t s = 0; s < m_sets.size(); ++s) {
                const auto place = static_cast<int32_t>(s);
                // Index 2, for example, gets id 1004 and tab slot 5; the id after it, 1005,
                // belongs to the phones page.
                if (!m_sets[s]->CreatePage(ID_SET_FIRST + place, place, TAB_X, TabY(3 + place), SubPageRect(), this))
                    SysLog::Write("ERROR: KestrelSystemPage::Notify(): speaker set %d could not be made", place + 1);
            }
        }
        // Runs at each activation, not just the first, so the tabs match the parameter whenever
        // the page comes up.
        UpdateSpeakerSetTabs();
    }
    // The argument carries the changed parameter's address. The null test keeps an unbound link
    // from matching an argument of 0.
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_studioLink.GetParam()
        && argument == reinterpret_cast<intptr_t>(m_studioLink.GetParam())) {
        UpdateSpeakerSetTabs();
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[] = {m_routing.get(), &m_system, &m_phones, m_sets[0].get(), m_sets[1].get(), m_sets[2].get()};
        for (FlipPageBall* page : pages)
            if (page && sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
