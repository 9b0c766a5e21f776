/*
 * Supplies the expander and compressor pages and the gain-reduction meters of a surround dynamics
 * editor, and leaves the rest of the frame to SurroundDynamicsBall, which is set up by kRecord.
 * One page class serves both processors, with a flag choosing ids and words. The fader sub-page
 * table is written in expander ids, and MoveSubPageId shifts them while the compressor page is
 * visible. The visibility of the fader-group sub-page decides whether these pages show the
 * reduction panel, so the panel has to be updated after a sub-page change, not before it.
 */
#include "algorithms/dynamics/AlgoLarimarBall.h"

#include "algorithms/dynamics/ParamGroupLarimar.h"
#include "device/DeviceBaseBall.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

using L = ParamGroupLarimar;

constexpr int32_t FIELD_WIDTH = 100;

constexpr FaderRow kFaderPages[] = {
    {0, 1, 2, 3, 5, FADER_NONE},          // crossovers, crest, delay, reference level
    {96, 97, 98, 99, 100, FADER_NONE},    // expander All set
    {101, 102, 103, 104, 105, FADER_NONE},// compressor All set
    {71, 72, 73, 75, 76, 77},             // full-range and LFE limiter threshold, release, ceiling
    {85, 86, 87, 88, 89, 90},             // trims
    {91, 92, 93, FADER_NONE, FADER_NONE, FADER_NONE},   // bypasses
};
// The expander's ids: Lo, Mid, Hi, All, LFE.
constexpr FaderRow kFaderSubPages[] = {
    {31, 32, 33, 96, 30, FADER_NONE},   // thresholds
    {35, 36, 37, 97, 34, FADER_NONE},   // ranges
    {39, 40, 41, 98, 38, FADER_NONE},   // ratios
    {43, 44, 45, 99, 42, FADER_NONE},   // attacks
    {47, 48, 49, 100, 46, FADER_NONE},  // releases
};
// A row that breaks the map's rules stops the build instead of misdirecting a fader at run time.
static_assert(CheckFaderMap({kFaderPages, kFaderSubPages}));

constexpr PagePlace kXovers[] = {Field({10, 35, FIELD_WIDTH}, L::XOVER_LO), Field({120, 35, FIELD_WIDTH}, L::XOVER_HI)};
constexpr PagePlace kPerformance[] = {
    Field({10, 35, FIELD_WIDTH}, L::CREST), Field({120, 35, FIELD_WIDTH}, L::DELAY),
    Field({10, 95, FIELD_WIDTH}, L::AUTO_GAIN), Field({120, 95, FIELD_WIDTH}, L::REFERENCE),
};
static_assert(CheckPagePlaces(kXovers) && CheckPagePlaces(kPerformance));
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 120}, "Band Xover Frequencies", kXovers},
    {{10, 200, 0, 0}, "Performance Settings", kPerformance},
};

// Designated initialisers must keep the order in which SurroundDynamicsRecord declares its
// members. The feed ids begin six after the assign ids, in the same run that starts at
// SIDE_CHAIN_FIRST.
constexpr SurroundDynamicsRecord kRecord = {
    .faders = {kFaderPages, kFaderSubPages},
    .mainPanels = kMainPanels,
    .assignFirst = L::SIDE_CHAIN_FIRST,
    .feedFirst = L::SIDE_CHAIN_FIRST + 6,
    .limitTitle = "Limit.",
    .fullTab = "Full",
    .limitTabLine2 = "Limit.",
    .softClip = {L::FULL_SOFT_CLIP, L::LFE_SOFT_CLIP},
    .fullLimiter = {L::FULL_THRESH, L::FULL_RELEASE, L::FULL_CEILING},
    .lfeLimiter = {L::LFE_THRESH, L::LFE_RELEASE, L::LFE_CEILING},
    .limitBypass = L::BYPASS_LIM,
    .bypassLine1 = "Bypass",
    .limitBypassLine2 = "Lim.",
    .switchFirst = L::OUTPUT_SWITCH,
    .trimFirst = L::TRIM,
    .outputFader = L::OUTPUT_FADER,
    .compare = L::COMPARE,
    .compareLevel = L::COMPARE_LEVEL,
    .limitTab = AlgoLarimarBall::TAB_LIMIT,
    .outputTab = AlgoLarimarBall::TAB_OUTPUT,
    .limitLampsUp = 230,
    .clipLampsUp = 190,
    .outputType = 0,
    .outputUp = 175,
    .outputHeight = 170,
};

constexpr const char* kExpWords[] = {"Thresh.", "Range", "Ratio", "Attack", "Release"};
constexpr const char* kCompWords[] = {"Thresh.", "Gain", "Ratio", "Attack", "Release"};
constexpr int32_t kGroupButtonX[] = {10, 66, 122, 178, 234};
constexpr int32_t kRowY[] = {10, 65, 120, 175, 230};

// The first ids of an expander or compressor page: threshold, range or gain, ratio, attack, release
// of the LFE (the Lo band is one on), and the All set's.
struct DynIds {
    // Row order is shared with kExpWords, kCompWords and kRowY, so a parameter moved here has to
    // move there too.
    int32_t first[5];
    // First of five consecutive ids in that same row order; for the expander they are 96 to 100.
    int32_t all;
};
constexpr DynIds kExpIds = {{L::EXP_THRESH, L::EXP_RANGE, L::EXP_RATIO, L::EXP_ATTACK, L::EXP_RELEASE}, L::EXP_ALL};
constexpr DynIds kCompIds = {{L::COMP_THRESH, L::COMP_GAIN, L::COMP_RATIO, L::COMP_ATTACK, L::COMP_RELEASE},
                             L::COMP_ALL};

AlgoLarimarBall* LarimarEditor(UiBall* ball)
{
    // Gives null when the ball found is not a Larimar editor, because a dynamic_cast on a pointer
    // yields null on a mismatch or a null input; callers test for it.
    return dynamic_cast<AlgoLarimarBall*>(FindAlgoBall(ball));
}

}  // namespace

// ---- Exp. and Comp. pages ------------------------------------------------------------------------

bool AlgoLarimarBall::ExpandPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                             AlgoLarimarBall* editor, bool expander)
{
    const char* word = expander ? "Exp." : "Comp.";
    bool ok = AddPage(id, word, tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t pw = rect.Width(), ph = rect.Height();
    // The three sub-pages take FIRST_SUB_ID and the next two ids, in the order of the pages array
    // in Notify. That method turns a tab's id into an array index, so ids and array must change
    // together.
    ok = m_groups.CreatePage(FIRST_SUB_ID, word, 20, 10, UiRect(10, 70, pw, LIMIT_HEIGHT), this,
                             expander ? "Expander Fader Groups" : "Compressor Fader Groups",
                             expander ? kExpWords : kCompWords, kGroupButtonX) && ok;

    const DynIds& ids = expander ? kExpIds : kCompIds;
    std::array<PagePlace, 10> allLfe{};
    std::array<PagePlace, 15> bands{};
    // Fills both field tables row by row. For the expander's row 2, the ratio, allLfe[4] gets the
    // All id 98 and allLfe[5] the LFE id 38, while bands[6] to bands[8] get 39, 40 and 41 at x 10,
    // 120 and 230.
    for (size_t row = 0; row < 5; ++row) {
        allLfe[2 * row] = Field({10, kRowY[row], FIELD_WIDTH}, ids.all + static_cast<int32_t>(row));
        allLfe[2 * row + 1] = Field({120, kRowY[row], FIELD_WIDTH}, ids.first[row]);
        for (int32_t band = 0; band < 3; ++band)
            bands[3 * row + static_cast<size_t>(band)] = Field({10 + 110 * band, kRowY[row], FIELD_WIDTH},
                                                               ids.first[row] + 1 + band);
    }
    // The panels and the arrays they refer to are locals, so they serve the CreatePage calls below
    // and must not be kept beyond this method.
    const AlgoPanel allLfePanel[] = {{{0, 0, 0, 0}, nullptr, allLfe}};
    const AlgoPanel bandPanel[] = {{{0, 0, 0, 0}, nullptr, bands}};
    const UiRect fields(10, 70, pw, ph);
    ok = m_allLfe.CreatePage(FIRST_SUB_ID + 1, 76, 10, fields, AlgoPage{"All", "LFE", false, allLfePanel}, editor, this)
         && ok;
    m_allLfe.Tab().SetTabColor(COLOR_INSET, 0);
    ok = m_bands.CreatePage(FIRST_SUB_ID + 2, 132, 10, fields, AlgoPage{"L M H", nullptr, false, bandPanel}, editor, this)
         && ok;
    m_bands.Tab().SetTabColor(COLOR_INSET, 0);
    ok = editor->CreateBypass(m_bypass, expander ? L::BYPASS_EXP : L::BYPASS_COMP, pw - 60, "Bypass", word, this) && ok;
    // The fader groups are the sub-page shown first.
    m_groups.SetActive(true);
    return ok;
}

void AlgoLarimarBall::ExpandPage::UpdateMeterPanel()
{
    // Reads the sub-page's actual visibility, so it has to run after the switch has taken effect.
    // Outside a Larimar editor nothing happens.
    if (AlgoLarimarBall* editor = LarimarEditor(this))
        editor->ReductionPanel().SetVisible(m_groups.IsVisible());
}

bool AlgoLarimarBall::ExpandPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Acts only when the page becomes active, and still passes the notice on to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        UpdateMeterPanel();
    } else if (code == NOTIFY_ACTIVATED && AlgoSubPageSet::IsTabOf(sender, this)) {
        FlipPageBall* pages[] = {&m_groups, &m_allLfe, &m_bands};
        const int32_t k = sender->GetId() - FIRST_SUB_ID;
        // A tab whose id lies outside the three sub-pages falls through to the base class.
        if (k >= 0 && k < 3) {
            // Switch first, then update: the panel follows the new visibility of the fader groups.
            AlgoSubPageSet::ShowOnly(pages, k);
            UpdateMeterPanel();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the editor ------------------------------------------------------------------------------------

AlgoLarimarBall::AlgoLarimarBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : SurroundDynamicsBall(engine, presetType, algorithm, kRecord)
{
}

AlgoLarimarBall::~AlgoLarimarBall() = default;

bool AlgoLarimarBall::CreateMiddlePages(const UiRect& rect)
{
    // Places 2 and 3 of the tab column, counted from 0, match the positions of TAB_EXP and
    // TAB_COMP in the Tab enum.
    bool ok = m_expand.CreatePage(TAB_EXP, TAB_X, TAB_Y + 2 * TAB_STEP, rect, this, true);
    AddTabPage(m_expand, true);
    ok = m_comp.CreatePage(TAB_COMP, TAB_X, TAB_Y + 3 * TAB_STEP, rect, this, false) && ok;
    AddTabPage(m_comp, true);
    return ok;
}

bool AlgoLarimarBall::CreateReductionMeters()
{
    UiBall* panel = &m_ReductionPanel;
    const int32_t p = panel->Height();
    const auto aux = static_cast<uint8_t>(m_DynMeterModule);
    Font* bold10 = ThemeFont(UiTheme::FONT_BOLD_10);
    bool ok = m_expCaption.CreateLabel(20, 50, "Exp.", bold10, COLOR_TEXT, panel);
    ok = m_compCaption.CreateLabel(20, 95, "Comp.", bold10, COLOR_TEXT, panel) && ok;
    const struct {
        const char* title;
        // The last section, for the LFE, has no title; its single meter carries the label instead.
        int32_t x, width;
    } sections[] = {{"SC1", 60, 70}, {"SC2", 145, 70}, {"SC3", 230, 70}, {nullptr, 310, 40}};
    for (size_t k = 0; k < m_reduction.size(); ++k)
        ok = m_reduction[k].Create(8, aux, sections[k].title, sections[k].x, 5, sections[k].width, p - 10, panel) && ok;
    ok = m_zoom.Create(ZOOM_BUTTON, nullptr, 10, p - 70, SKIN_NORMAL, COLOR_FACE, panel) && ok;
    m_zoom.SetTexts("Meter", "Zoom", nullptr);
    // Meter numbers run on across the side chains: 3 * k + 1 + b gives 1 to 3 for SC1, 4 to 6 for
    // SC2 and 7 to 9 for SC3, which leaves 10 for the LFE. The M meter of SC2, for example, is 3 +
    // 1 + 1 = 5.
    for (int32_t k = 0; k < 3; ++k) {
        MeterSection& section = m_reduction[static_cast<size_t>(k)];
        const char* labels[] = {"L", "M", "H"};
        for (int32_t b = 0; b < 3; ++b)
            section.AddMeter(labels[b], static_cast<uint8_t>(3 * k + 1 + b), 10, 30, 5);
        section.CenterMeters();
    }
    m_reduction[3].AddMeter("LFE", 10, 10, 30, 5);
    m_reduction[3].CenterMeters();
    return ok;
}

int32_t AlgoLarimarBall::MoveSubPageId(int32_t id)
{
    if (!m_comp.IsVisible())
        return id;
    // The All ids lie above the band and LFE ids, so one comparison picks the shift. The
    // expander's All ratio 98 becomes 103, five on; its Lo ratio 39 becomes 59, twenty on.
    return id >= L::EXP_ALL ? id + (L::COMP_ALL - L::EXP_ALL) : id + L::COMP_SHIFT;
}

bool AlgoLarimarBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_zoom) {
        // The button's selected state is itself the record of the zoom, so it is flipped first and
        // then read for all four sections, which keeps them at the same shift.
        m_zoom.SetSelected(!m_zoom.IsSelected());
        for (MeterSection& section : m_reduction)
            section.SetRangeShift(m_zoom.IsSelected() ? 1 : 0);
        return true;
    }
    return SurroundDynamicsBall::Notify(code, sender, argument);
}
