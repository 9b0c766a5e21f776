/*
 * Builds the remote-control page and its sub pages from tables of places, whose parameter ids and
 * positions come partly from the family's Rules. CreatePage makes the tabbed page first, then each
 * sub page in tab order, and shows the first. The Master and GPI pages bind links to the words
 * their controls depend on, and each change or page activation runs UpdateControls, which reads
 * those words again. The Cal page keeps a cover that it attaches while a GPI is calibrated and
 * detaches on OK. The sub pages share the remote page's Rules by reference.
 */
#include "device/avocet/AvocetRemotePage.h"

#include "device/avocet/AvocetSystemPlaces.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"

#include <cstdio>
#include <vector>

namespace {

using Remote = AvocetRemotePage;
using avocet_places::SYSTEM_TYPE;
using avocet_places::SYSTEM_GROUP;
using avocet_places::P_BOARD;
using Cal = Remote::CalPage;

constexpr int32_t P_GPI1_FUNCTION = 12, P_GPI2_FUNCTION = 13, P_GPI3_FUNCTION = 14;
constexpr int32_t P_GPI1_ENABLE = 32, P_PROCESSING_ENABLE = 33;
// GPI 1's words; those of GPI 2 to 4 follow in order, so the low thresholds are 16 to 19 and the
// high ones 20 to 23.
constexpr int32_t P_LO_THRESHOLD = 16, P_HI_THRESHOLD = 20;
constexpr int32_t DUAL_FUNCTIONS = 6;   // GPI 1 functions from here on take GPI 2 as well
constexpr int32_t BOARD_SDI = 0, BOARD_AES = 1;

// The Master page is fitted to the six-strip window, whose pages are about 315 pixels high.
constexpr int32_t MASTER_ROW = 74;
constexpr PagePlace kScene[] = {
    Toggle({10, 24}, P_GPI1_ENABLE).Values(0, 1).Id(Remote::ID_SCENE_ENABLE),
    Display({-200, 14, 190}, 2042),
};
// Made at run time because the SDI switch's parameter differs between families.
std::array<PagePlace, 3> ProcessingPlaces(const Remote::Rules& rules)
{
    return {
        Toggle({10, 24}, P_PROCESSING_ENABLE).Values(0, 1).Id(Remote::ID_PROCESSING_ENABLE),
        Toggle({70, 24}, rules.sdiEnable).Values(0, 1).Id(Remote::ID_SDI_ENABLE),
        Display({-200, 14, 190}, 2043).Id(Remote::ID_PROCESSING),
    };
}
// Only an SDI board has the metadata's words.
constexpr PagePlace SdiProcessingPlace(const Remote::Rules& rules)
{
    // It has the same rectangle as the ID_PROCESSING display, so the two must not be visible
    // together; MainPage::UpdateControls picks one.
    return Display({-200, 14, 190}, rules.sdi.processing).Id(Remote::ID_SDI_PROCESSING);
}
// The display must stay last: without a reset switch MainPage::CreatePage takes just the last
// place of this table.
constexpr PagePlace kResetting[] = {
    Toggle({10, 24}, 34).Values(0, 1).Id(Remote::ID_RESET_ENABLE),
    Display({-200, 14, 190}, 2044),
};
constexpr PagePlace kLogging[] = {Display({-200, 14, 190}, 2045)};
static_assert(CheckPagePlaces(kScene) && CheckPagePlaces(kResetting) && CheckPagePlaces(kLogging));

std::array<PagePlace, 4> Gpi1Places(const Remote::Rules& rules)
{
    // GPI 2 and 3 have their lower row fixed at 92, so GPI 1 lines up with them only while the
    // family's lowerRow is 92, as it is in FourEngineRules.
    const int32_t lower = rules.geometry.lowerRow;
    return {
        Field({10, 35, 125}, P_GPI1_FUNCTION).Id(Remote::ID_GPI1_FUNCTION),
        Field({10, lower, 125}, 27).Id(Remote::ID_SCENE_BANK),
        Toggle({150, 35}, P_GPI1_ENABLE).Values(0, 1).Caption("Enable"),
        Display({140, lower, 70}, rules.gpi1Status),
    };
}
// The function, engine and enable places carry ids because GPIPage::UpdateControls locks them
// while GPI 1 takes GPI 2 as well.
constexpr PagePlace kGpi2[] = {
    Field({10, 35, 125}, P_GPI2_FUNCTION).Id(Remote::ID_GPI2_FUNCTION),
    Field({10, 92, 125}, 30).Id(Remote::ID_GPI2_ENGINE),
    Toggle({150, 35}, P_PROCESSING_ENABLE).Values(0, 1).Caption("Enable").Id(Remote::ID_PROCESSING_ENABLE),
    Display({140, 92, 70}, 2056),
};
constexpr PagePlace kGpi3[] = {
    Field({10, 35, 125}, P_GPI3_FUNCTION).Id(Remote::ID_GPI3_FUNCTION),
    Field({10, 92, 125}, 31).Id(Remote::ID_GPI3_ENGINE),
    Toggle({150, 35}, 34).Values(0, 1).Caption("Enable"),
    Display({140, 92, 70}, 2057),
};
// Without a reset switch GPI 3's function is only shown.
constexpr PagePlace kGpi3Shown[] = {Display({10, 35, 125}, P_GPI3_FUNCTION).Id(Remote::ID_GPI3_FUNCTION)};
constexpr PagePlace kGpi4[] = {Display({10, 35, 125}, 15)};
static_assert(CheckPagePlaces(kGpi2) && CheckPagePlaces(kGpi3) && CheckPagePlaces(kGpi3Shown) &&
              CheckPagePlaces(kGpi4));

constexpr PagePlace kGpo[] = {
    Field({10, 35, 105}, 24), Field({125, 35, 105}, 25),
    Field({10, 95, 105}, 28), Field({125, 95, 105}, 29),
};
static_assert(CheckPagePlaces(kGpo));
std::array<PagePlace, 8> SdiPlaces(const Remote::Rules& rules)
{
    const Remote::SdiWords& w = rules.sdi;
    // The enable switch here is bound to the same parameter as the SDI switch on the Master page.
    // A field whose word the group lacks still takes its place, through BuildPanelWithEmptyFields.
    return {
        Field({10, 35, 125}, w.detecting),
        Toggle({175, 35}, rules.sdiEnable).Values(0, 1).Caption("Enable").Skin(SKIN_NORMAL),
        Display({265, 35, 165}, w.inputStatus),
        Field({10, 95, 125}, w.control),
        Field({145, 95, 110}, w.engines),
        Display({265, 95, 165}, w.processing),
        Field({10, 155, 125}, w.identifier),
        Field({145, 155, 110}, w.line),
    };
}

std::array<PagePlace, 4> CurrentPlaces(int32_t voltage)
{
    // The four voltages are consecutive parameters: from 2034 the columns show 2034, 2035, 2036
    // and 2037.
    return {
        Display({10, 35, 95}, voltage), Display({115, 35, 95}, voltage + 1),
        Display({220, 35, 95}, voltage + 2), Display({325, 35, 95}, voltage + 3),
    };
}
// Each GPI's column: its high and low thresholds over its "Calibrate" button.
std::array<PagePlace, 12> LimitPlaces(const Remote::Geometry& geometry)
{
    // Slots 0 to 3 hold the high thresholds, 4 to 7 the low ones and 8 to 11 the buttons. For gpi
    // 2, x is 220, the parameters are 22 and 18, and the button's id is 1002.
    std::array<PagePlace, 12> places;
    for (int32_t gpi = 0; gpi < Cal::GPIS; ++gpi) {
        // The same column step as in CurrentPlaces, so each limit stands under its own voltage.
        const int32_t x = 10 + 105 * gpi;
        const auto n = static_cast<size_t>(gpi);
        places[n] = Display({x, 35, 95}, P_HI_THRESHOLD + gpi);
        places[4 + n] = Display({x, geometry.lowerRow, 95}, P_LO_THRESHOLD + gpi);
        // The id carries the GPI's index, which CalPage::Notify gets back by subtracting
        // ID_CALIBRATE.
        places[8 + n] = Button({x + 13, geometry.calibrateY}, Cal::ID_CALIBRATE + gpi, "Calibrate", SKIN_TAB);
    }
    return places;
}

// The calibration cover; every GPI has its own voltage and threshold fields, shown for the GPI
// being calibrated only.
constexpr PagePlace CoverField(int32_t y, int32_t param, int32_t id)
{
    return Display({10, y, 105}, param).Id(id);
}
std::array<PagePlace, 4> CoverVoltages(int32_t voltage)
{
    // All four share one rectangle; CalPage::Calibrate leaves just the chosen GPI's field visible.
    return {
        CoverField(58, voltage, Cal::ID_COVER_VOLTAGE), CoverField(58, voltage + 1, Cal::ID_COVER_VOLTAGE + 1),
        CoverField(58, voltage + 2, Cal::ID_COVER_VOLTAGE + 2), CoverField(58, voltage + 3, Cal::ID_COVER_VOLTAGE + 3),
    };
}
// The note with the unit's name is not in this table, since its text depends on the family;
// CalPage::CreatePage adds it. The threshold fields of the four GPIs lie on top of each other like
// the voltages.
constexpr PagePlace kCover[] = {
    Text({10, 10, 400, 20}, "GPI Calibration").Font(UiTheme::FONT_BOLD_16),
    Text({10, 115, 400, 15}, "To calibrate :").Font(UiTheme::FONT_PLAIN_11),
    Text({10, 132, 420, 15}, "Set GPI controller to maximum position and press 'Set Hi Threshold'")
        .Font(UiTheme::FONT_PLAIN_11),
    Text({10, 147, 420, 15}, "Set GPI controller to minimum position and press 'Set Lo Threshold'")
        .Font(UiTheme::FONT_PLAIN_11),
    CoverField(168, P_HI_THRESHOLD, Cal::ID_COVER_HI), CoverField(168, P_HI_THRESHOLD + 1, Cal::ID_COVER_HI + 1),
    CoverField(168, P_HI_THRESHOLD + 2, Cal::ID_COVER_HI + 2), CoverField(168, P_HI_THRESHOLD + 3, Cal::ID_COVER_HI + 3),
    CoverField(228, P_LO_THRESHOLD, Cal::ID_COVER_LO), CoverField(228, P_LO_THRESHOLD + 1, Cal::ID_COVER_LO + 1),
    CoverField(228, P_LO_THRESHOLD + 2, Cal::ID_COVER_LO + 2), CoverField(228, P_LO_THRESHOLD + 3, Cal::ID_COVER_LO + 3),
    Button({160, 175}, Cal::ID_SET_HI, "Set Hi\nThreshold", SKIN_TAB),
    Button({160, 235}, Cal::ID_SET_LO, "Set Lo\nThreshold", SKIN_TAB),
    Button({-120, -90}, Cal::ID_OK, "OK", SKIN_HUGE).Font(UiTheme::FONT_BOLD_16),
};
static_assert(CheckPagePlaces(kCover));

// Null when no device is found for the page, so callers must cope with a missing group.
ParamGroupBase* SystemGroup(UiBall* page)
{
    DeviceBaseBall* device = FindDeviceBall(page);
    return device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
}

// The panel with its places; a field whose word the family's group lacks is made unbound, and
// shows nothing, in place of being left out.
bool BuildPanelWithEmptyFields(UiBall* page, ParamGroupBase* group, const PagePanel& panel)
{
    // The places are split into two lists, each in table order: BuildPanel makes the bound ones
    // first and the empty ones are added to its box afterwards.
    std::vector<PagePlace> bound, empty;
    for (const PagePlace& place : panel.places) {
        // Only the two field kinds can end up empty. Switches and other places go to BuildPanel
        // even when their word is missing, and so does everything when there is no group.
        const bool field = place.kind == PLACE_FIELD || place.kind == PLACE_FIELD_DISPLAY;
        (field && group && !group->GetParam(place.param) ? empty : bound).push_back(place);
    }
    PanelBall* box = nullptr;
    bool ok = BuildPanel(page, group, {panel.rect, panel.title, bound}, &box);
    // The box stays null if BuildPanel didn't hand one back, and then there is nothing to put the
    // empty fields in.
    for (const PagePlace& place : empty) {
        if (!box)
            break;
        auto field = std::make_unique<ParamField>();
        const PlaceRect& r = place.rect;
        // The creation stands before "&& ok", so it runs even after an earlier failure, and that
        // failure is still kept in the result.
        ok = (place.kind == PLACE_FIELD_DISPLAY ? field->CreateDisabled(nullptr, r.x, r.y, r.width, box)
                                                : field->Create(nullptr, r.x, r.y, r.width, box)) && ok;
        field->SetId(place.id);
        // The field is handed over only once it really is a child of the box. Otherwise the
        // unique_ptr keeps it and deletes it at the end of the turn.
        if (field->GetParent() == box) {
            field->SetOwned(true);
            field.release();
        }
    }
    return ok;
}

// Gives 0 without a device. For the board word 0 equals BOARD_SDI, so such a page is laid out as
// for an SDI board.
int32_t Word(UiBall* page, int32_t id)
{
    DeviceBaseBall* device = FindDeviceBall(page);
    return device ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id) : 0;
}

// An id that was not built is skipped, which lets UpdateControls name places that a given board or
// family doesn't have.
void Show(UiBall* page, int32_t id, bool shown)
{
    if (UiBall* ball = FindPlace(page, id))
        ball->SetVisible(shown);
}

void Enable(UiBall* page, int32_t id, bool enabled)
{
    if (UiBall* ball = FindPlace(page, id))
        ball->SetEnabled(enabled);
}

// An inactive switch is drawn dimmed and ignores presses.
void Activate(UiBall* page, int32_t id, bool active)
{
    // The cast also covers a place that is missing or is no button: both are left alone.
    if (auto* button = dynamic_cast<ButtonBall*>(FindPlace(page, id)))
        button->SetInactive(!active);
}

// The page's links tell it of the words its controls follow.
template <size_t N>
void BindLinks(std::array<ParamLink, N>& links, const int32_t (&ids)[N], FlipPageBall* page)
{
    // Without a group the links get their owner but stay unbound, so the page then refreshes only
    // when it becomes active. N ties the number of ids to the number of links.
    ParamGroupBase* group = SystemGroup(page);
    for (size_t i = 0; i < N; ++i) {
        links[i].SetOwner(page);
        if (group)
            links[i].Bind(group->GetParam(ids[i]));
    }
}

bool GpiOneTakesTwo(UiBall* page)
{
    // Both conditions are needed: function 7 with the enable word 1 gives true, but function 7
    // with the enable word 0, or function 5 when enabled, leaves GPI 2 free.
    return Word(page, P_GPI1_ENABLE) != 0 && Word(page, P_GPI1_FUNCTION) >= DUAL_FUNCTIONS;
}

}  // namespace

// ---- the remote page ---------------------------------------------------------------------------

Remote::Rules Remote::FourEngineRules(const char* family)
{
    // Fitted to the six-strip window, whose pages are about 315 pixels high.
    return {family, true, true, {10, 8, 10, 150, 148, 92, 150, 100}, P_BOARD, 2034, 2055, {72, 73, 74, 75, 76, 2089, 2090},
            37, 34};
}

Remote::AvocetRemotePage(const char* family) : AvocetRemotePage(FourEngineRules(family)) {}

// m_rules is declared before the sub pages and so is filled first. The pages keep references to
// this copy, not to the caller's argument; moving the member below them would break that.
Remote::AvocetRemotePage(const Rules& rules)
    : m_rules(rules), m_master(std::make_unique<MainPage>(m_rules)), m_gpi(std::make_unique<GPIPage>(m_rules)),
      m_cal(std::make_unique<CalPage>(m_rules)), m_gpo(std::make_unique<FlipPageBall>()),
      m_sdi(std::make_unique<FlipPageBall>())
{
    // The Master page object is made in either case, but it joins the list only for a family that
    // has one. The order here must match the order of tabs in CreatePage.
    if (m_rules.master)
        m_pages[m_pageCount++] = m_master.get();
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(m_gpi.get()), static_cast<FlipPageBall*>(m_cal.get()),
                               m_gpo.get(), m_sdi.get()})
        m_pages[m_pageCount++] = page;
}

Remote::~AvocetRemotePage() = default;

std::span<FlipPageBall* const> Remote::SubPages()
{
    // Covers the filled entries only: without a Master page the fifth is null and must not be
    // reached.
    return {m_pages.data(), m_pageCount};
}

bool Remote::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent, int32_t tabStyle)
{
    // The tabbed page must exist before the sub pages, which become its children. Each later step
    // runs even if an earlier one failed, and ok remembers the failure.
    bool ok = CreateTabbed(id, "Remote", tabX, tabY, tabStyle, COLOR_FACE, COLOR_INSET, COLOR_INSET, rect, parent);
    const UiRect sub = SubPageRect();
    // The sub pages' ids and tabs follow their places in the column.
    int32_t k = m_rules.master ? 1 : 0;
    if (m_rules.master)
        ok = m_master->CreatePage(FIRST_SUB_PAGE_ID, TAB_X, TabY(0), sub, this) && ok;
    // With a Master page k starts at 1, giving GPI the id 1001 and SDI 1004; without it GPI has
    // 1000 and SDI 1003.
    ok = m_gpi->CreatePage(FIRST_SUB_PAGE_ID + k, TAB_X, TabY(k), sub, this) && ok;
    ++k;
    ok = m_cal->CreatePage(FIRST_SUB_PAGE_ID + k, TAB_X, TabY(k), sub, this) && ok;
    ++k;
    ok = m_gpo->AddPage(FIRST_SUB_PAGE_ID + k, "GPO", TAB_X, TabY(k), LEAF_TAB_STYLE, COLOR_BACKGROUND, sub, this) && ok;
    ++k;
    const int32_t margin = m_rules.geometry.margin;
    const PagePanel gpo = {{margin, margin, 0, 180}, "Setup", kGpo};
    ok = BuildPanel(m_gpo.get(), SystemGroup(this), gpo) && ok;
    ok = m_sdi->AddPage(FIRST_SUB_PAGE_ID + k, "SDI", TAB_X, TabY(k), LEAF_TAB_STYLE, COLOR_BACKGROUND, sub, this) && ok;
    // Only an SDI board has the metadata's words.
    m_board = Word(this, m_rules.board);
    // The board is read once, at building. The SDI panel and its tab follow that reading, while
    // the Master page follows the word as it changes.
    if (m_board == BOARD_SDI) {
        const auto places = SdiPlaces(m_rules);
        const PagePanel sdi = {{margin, margin, 0, 240}, "SDI Metadata - SMPTE2020", places};
        ok = BuildPanelWithEmptyFields(m_sdi.get(), SystemGroup(this), sdi) && ok;
    }
    // The page itself is made and stays in the list on any board, so Sdi() can be used; only its
    // tab is hidden.
    m_sdi->Tab().SetVisible(m_board == BOARD_SDI);
    // The first entry is Master, or GPI on a family without it.
    ShowSubPage(m_pages[0]);
    // A failure is logged and returned, but what has been built stays in place.
    if (!ok)
        SysLog::Write("ERROR: AvocetRemotePage::CreatePage(): the page could not be made");
    return ok;
}

void Remote::ShowSubPage(FlipPageBall* page)
{
    AvocetTabbedPage::ShowSubPage(page, SubPages());
}

bool Remote::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        // Tabs are recognised by address, not by id. A press on anything else goes on to the base
        // class.
        for (FlipPageBall* page : SubPages())
            if (sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

// ---- Master ------------------------------------------------------------------------------------

Remote::MainPage::~MainPage()
{
    // The links name this page as their owner, so they are unbound while it is still a whole
    // MainPage.
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool Remote::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Master", tabX, tabY, LEAF_TAB_STYLE, COLOR_BACKGROUND, rect, parent);
    ParamGroupBase* group = SystemGroup(this);
    PanelBall* processing = nullptr;
    // Kept in a local because the panel below refers to it by span, and its address later tells
    // the Processing panel from the others.
    const auto processingPlaces = ProcessingPlaces(m_rules);
    // Without a reset switch the panel only shows the resetting state.
    const bool reset = m_rules.resetEnable >= 0;
    // The rows start at y 8, 82, 156 and 230 and are 72 high, so the last ends at 302, inside the
    // 315 or so pixels of the page.
    const PagePanel panels[] = {
        {{10, 8, 0, MASTER_ROW - 2}, "Scene Recall", kScene},
        {{10, 8 + MASTER_ROW, 0, MASTER_ROW - 2}, "Processing", processingPlaces},
        {{10, 8 + 2 * MASTER_ROW, 0, MASTER_ROW - 2}, "Resetting",
         reset ? std::span<const PagePlace>(kResetting) : std::span<const PagePlace>(kResetting).last(1)},
        {{10, 8 + 3 * MASTER_ROW, 0, MASTER_ROW - 2}, "Logging", kLogging},
    };
    // Only the Processing panel's box is wanted, as the SDI state has to be added to it
    // afterwards.
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, group, panel, panel.places.data() == processingPlaces.data() ? &processing : nullptr) && ok;
    // Skipped if the box wasn't made. On an AES board the SDI display doesn't exist at all, and
    // UpdateControls finds nothing to hide.
    if (processing && Word(this, m_rules.board) != BOARD_AES) {
        const PagePlace sdi = SdiProcessingPlace(m_rules);
        ok = BuildPlaces(processing, group, std::span<const PagePlace>(&sdi, 1)) && ok;
    }
    // These are the words UpdateControls reads. A word it reads but that is missing here would
    // change without the page being redrawn.
    const int32_t links[] = {P_GPI1_FUNCTION, P_GPI1_ENABLE, m_rules.sdiEnable, m_rules.board};
    BindLinks(m_links, links, this);
    return ok;
}

void Remote::MainPage::UpdateControls()
{
    // An AES board shows the GPI-driven state alone. On other boards the SDI switch is visible and
    // its word chooses the display: 1 shows the SDI state, 0 the other one.
    if (Word(this, m_rules.board) == BOARD_AES) {
        Show(this, ID_SDI_ENABLE, false);
        Show(this, ID_SDI_PROCESSING, false);
        Show(this, ID_PROCESSING, true);
    } else {
        Show(this, ID_SDI_ENABLE, true);
        const bool sdi = Word(this, m_rules.sdiEnable) != 0;
        Show(this, ID_SDI_PROCESSING, sdi);
        Show(this, ID_PROCESSING, !sdi);
    }
    // While GPI 1 takes GPI 2 as well, the processing switch can't be pressed; the GPI page does
    // the same with its own copy.
    Activate(this, ID_PROCESSING_ENABLE, !GpiOneTakesTwo(this));
    Invalidate();
}

bool Remote::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const bool handled = FlipPageBall::Notify(code, sender, argument);
    // A page that becomes active is refreshed too, which also sets the controls for the first
    // time. A zero argument means it is being left, and nothing is done.
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || code == NOTIFY_PARAM_CHANGED)
        UpdateControls();
    return handled || code == NOTIFY_PARAM_CHANGED;
}

// ---- GPI ---------------------------------------------------------------------------------------

Remote::GPIPage::~GPIPage()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool Remote::GPIPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "GPI", tabX, tabY, LEAF_TAB_STYLE, COLOR_BACKGROUND, rect, parent);
    // Read after AddPage, which gives the page its size.
    const int32_t half = Width() / 2;
    const Geometry& geometry = m_rules.geometry;
    const int32_t x = geometry.margin, y = geometry.top, row = geometry.gpiRow, h = geometry.gpiHeight;
    // The left column ends 5 before the middle and the right one starts 5 after it. In a page 440
    // wide with the four-engine geometry, the left is 205 wide from 10 and the right 210 wide from
    // 225.
    const int32_t left = half - 5 - x, right = half - geometry.gpiRightLess;
    const auto gpi1 = Gpi1Places(m_rules);
    const bool all = m_rules.allGpiPanels;
    // An empty span still makes the panel with its title. With the four-engine geometry the second
    // row starts at 158 and ends at 306.
    const PagePanel panels[] = {
        {{x, y, left, h}, "GPI 1 - Scene Recall", gpi1},
        {{half + 5, y, right, h}, "GPI 2 - Processing Control", all ? kGpi2 : std::span<const PagePlace>{}},
        {{x, y + row, left, h}, "GPI 3 - Resetting",
         !all                       ? std::span<const PagePlace>{}
         : m_rules.resetEnable >= 0 ? std::span<const PagePlace>(kGpi3)
                                    : std::span<const PagePlace>(kGpi3Shown)},
        {{half + 5, y + row, right, h}, "GPI 4 - Logging", all ? kGpi4 : std::span<const PagePlace>{}},
    };
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, SystemGroup(this), panel) && ok;
    // As on the Master page, the list must hold each word that UpdateControls reads.
    BindLinks(m_links, {P_GPI1_FUNCTION, P_GPI2_FUNCTION, P_GPI3_FUNCTION, P_GPI1_ENABLE}, this);
    return ok;
}

void Remote::GPIPage::UpdateControls()
{
    // Function 0 leaves the scene bank without a use, so its field is disabled.
    Enable(this, ID_SCENE_BANK, Word(this, P_GPI1_FUNCTION) != 0);
    const bool taken = GpiOneTakesTwo(this);
    Enable(this, ID_GPI2_FUNCTION, !taken);
    // GPI 2's engine needs both: GPI 1 must not have taken the input, and GPI 2 must have a
    // function other than 0.
    Enable(this, ID_GPI2_ENGINE, !taken && Word(this, P_GPI2_FUNCTION) != 0);
    Activate(this, ID_PROCESSING_ENABLE, !taken);
    // GPI 3 doesn't depend on GPI 1. Where its panel only shows the function, there is no engine
    // field and the call does nothing.
    Enable(this, ID_GPI3_ENGINE, Word(this, P_GPI3_FUNCTION) != 0);
    Invalidate();
}

bool Remote::GPIPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const bool handled = FlipPageBall::Notify(code, sender, argument);
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || code == NOTIFY_PARAM_CHANGED)
        UpdateControls();
    return handled || code == NOTIFY_PARAM_CHANGED;
}

// ---- Cal ---------------------------------------------------------------------------------------

Remote::CalPage::~CalPage()
{
    // The cover is a member, not owned by the page's list of children, so it has to leave that
    // list before it is destroyed.
    m_cover.Detach();
}

bool Remote::CalPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Cal", tabX, tabY, LEAF_TAB_STYLE, COLOR_BACKGROUND, rect, parent);
    ParamGroupBase* group = SystemGroup(this);
    const Geometry& geometry = m_rules.geometry;
    const auto current = CurrentPlaces(m_rules.voltage);
    const auto limits = LimitPlaces(geometry);
    // The upper panel's height leaves a gap of 4 above the limits: with top 8 and limitsY 100 it
    // is 88 high and ends at 96.
    const PagePanel panels[] = {
        {{geometry.margin, geometry.top, 0, geometry.limitsY - geometry.top - 4}, "GPI Current", current},
        {{geometry.margin, geometry.limitsY, 0, 0}, "GPI Limits", limits},
    };
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, group, panel) && ok;
    // Built while a child of the page, so that its fields find the device's group.
    ok = m_cover.Create(0, 0, Width(), Height(), COLOR_INSET, this) && ok;
    m_cover.SetOpacity(240);
    ok = BuildPlaces(&m_cover, group, kCover) && ok;
    ok = BuildPlaces(&m_cover, group, CoverVoltages(m_rules.voltage)) && ok;
    char note[96];
    // The fixed words take 61 characters, so a family name longer than 34 is cut off, never
    // written past the buffer.
    std::snprintf(note, sizeof note, "This is the current voltage detected on the GPI input of the %s", m_rules.family);
    UiTheme* theme = UiTheme::Current();
    auto text = std::make_unique<StaticBall>();
    ok = text->CreateText(10, 40, 420, 15, note, theme ? theme->GetFont(UiTheme::FONT_PLAIN_11) : nullptr,
                          TEXT_LEFT_LINE, COLOR_TEXT, &m_cover) && ok;
    text->SetId(ID_COVER_NOTE);
    text->SetOwned(true);
    text.release();
    // The cover starts with its twelve GPI fields hidden, as no GPI has been chosen yet.
    for (int32_t gpi = 0; gpi < GPIS; ++gpi)
        for (int32_t first : {ID_COVER_VOLTAGE, ID_COVER_HI, ID_COVER_LO})
            Show(&m_cover, first + gpi, false);
    // Detached, the cover keeps its widgets, and the page opens uncovered until Calibrate adds it
    // again.
    m_cover.Detach();
    return ok;
}

void Remote::CalPage::Calibrate(int32_t gpi)
{
    // Kept for the two "Set" buttons, whose ids don't say which GPI they are for.
    m_gpi = gpi;
    // Shows three fields and hides the other nine: gpi 2 shows ids 202, 212 and 222.
    for (int32_t n = 0; n < GPIS; ++n)
        for (int32_t first : {ID_COVER_VOLTAGE, ID_COVER_HI, ID_COVER_LO})
            Show(&m_cover, first + n, n == gpi);
    // Choosing a GPI while the cover is already up must not add it to the page twice.
    if (!IsCovered())
        AddChild(&m_cover);
    m_cover.SetVisible(true);
    Invalidate();
}

bool Remote::CalPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // Ids 1000 to 1003 stand for GPI 1 to 4; the range ends just below ID_SET_LO.
        if (id >= ID_CALIBRATE && id < ID_CALIBRATE + GPIS) {
            Calibrate(id - ID_CALIBRATE);
        } else if (id == ID_SET_HI || id == ID_SET_LO) {
            // The voltage goes into the threshold as it is: the unit takes any value it reports.
            if (DeviceBaseBall* device = FindDeviceBall(this)) {
                // With voltages from 2034 and m_gpi 2, the value of 2036 is copied to 22 by "Set
                // Hi" and to 18 by "Set Lo".
                const int32_t voltage = Word(this, m_rules.voltage + m_gpi);
                device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP,
                                         (id == ID_SET_HI ? P_HI_THRESHOLD : P_LO_THRESHOLD) + m_gpi, voltage);
            }
        } else if (id == ID_OK) {
            // The thresholds were already sent when the "Set" buttons were pressed, so OK just
            // takes the cover away.
            m_cover.Detach();
            Invalidate();
        }
        // An activation that has a sender ends here, even with an id none of the branches knows.
        return true;
    }
    // Releases are reported as handled and don't reach the base class.
    if (code == NOTIFY_RELEASED)
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}
