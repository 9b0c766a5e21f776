/*
 * Builds the DXP page and the reduction meters on top of SurroundDynamicsBall, which takes its
 * layout and parameter ids from kRecord. The side chain whose tab was last chosen is kept in
 * DXPPage::m_sideChain; MoveSubPageId reads it to shift a fader's id from side chain 1 to the
 * chosen one. kStrips ties each gain-reduction strip to its section and parameters, and both the
 * meter creation and the zero-point update walk it in the same order. The links get their owner in
 * the constructor but are bound in CreateReductionMeters, and a change they report ends in
 * UpdateReductionZero.
 */
#include "algorithms/dynamics/AlgoNephriteBall.h"

#include "algorithms/dynamics/ParamGroupNephrite.h"
#include "device/DeviceBaseBall.h"
#include "device/multiband/IoliteFiveBandGain.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace {

using N = ParamGroupNephrite;

constexpr int32_t FIELD_WIDTH = 100;

constexpr FaderRow kFaderPages[] = {
    {0, 1, 2, 3, 6, 7},
    {66, 67, 68, 70, 71, 72},
    {80, 81, 82, 83, 84, 85},
    {86, 87, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
// Side chain 1's ids: Lo, Mid, Hi, All.
constexpr FaderRow kFaderSubPages[] = {
    {27, 28, 29, 91, FADER_NONE, FADER_NONE},    // thresholds
    {30, 31, 32, 92, FADER_NONE, FADER_NONE},    // gains
    {33, 34, 35, 93, FADER_NONE, FADER_NONE},    // steers
    {54, 55, 56, 100, FADER_NONE, FADER_NONE},   // attacks, shared by the side chains
    {57, 58, 59, 101, FADER_NONE, FADER_NONE},   // releases
};
static_assert(CheckFaderMap({kFaderPages, kFaderSubPages}));

constexpr PagePlace kNormalizer[] = {Field({10, 35, FIELD_WIDTH}, N::NORM_MAIN), Field({120, 35, FIELD_WIDTH}, N::NORM_LFE)};
constexpr PagePlace kSetup[] = {
    Field({10, 35, FIELD_WIDTH}, N::REFERENCE), Field({10, 95, FIELD_WIDTH}, N::DEFEAT),
    Field({120, 35, FIELD_WIDTH}, N::CREST),    Field({120, 95, FIELD_WIDTH}, N::DELAY),
    Field({230, 35, FIELD_WIDTH}, N::XOVER_HI), Field({230, 95, FIELD_WIDTH}, N::XOVER_LO),
};
static_assert(CheckPagePlaces(kNormalizer) && CheckPagePlaces(kSetup));
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 120}, "Input Gain Normalizer", kNormalizer},
    {{10, 200, 0, 0}, "Setup", kSetup},
};

constexpr SurroundDynamicsRecord kRecord = {
    .faders = {kFaderPages, kFaderSubPages},
    .mainPanels = kMainPanels,
    .assignFirst = N::SIDE_CHAIN_FIRST,
    .feedFirst = N::SIDE_CHAIN_FIRST + 6,
    .limitTitle = "Limit",
    .fullTab = "Main",
    .limitTabLine2 = "Limit",
    .softClip = {N::FULL_SOFT_CLIP, N::LIMIT_LFE_SOFT_CLIP},
    .fullLimiter = {N::FULL_THRESH, N::FULL_RELEASE, N::FULL_CEILING},
    .lfeLimiter = {N::LIMIT_LFE_THRESH, N::LIMIT_LFE_RELEASE, N::LIMIT_LFE_CEILING},
    .limitBypass = N::BYPASS_LIM,
    .bypassLine1 = "Byp.",
    .limitBypassLine2 = "Limit",
    .switchFirst = N::OUTPUT_SWITCH,
    .trimFirst = N::TRIM,
    .outputFader = N::OUTPUT_FADER,
    .compare = N::COMPARE,
    .compareLevel = N::COMPARE_LEVEL,
    .limitTab = AlgoNephriteBall::TAB_LIMIT,
    .outputTab = AlgoNephriteBall::TAB_OUTPUT,
    .limitLampsUp = 240,
    .clipLampsUp = 200,
    .outputType = 1,
    .outputUp = 185,
    .outputHeight = 180,
};

// The threshold, gain and steer ids of a side chain lie 9 above those of the one before: the L
// threshold is 27, 36, then 45. Within a section the order here is the order of its meters, so a
// row moved here moves both the strip and its zero point.
constexpr AlgoNephriteBall::StripRecord kStrips[AlgoNephriteBall::STRIP_COUNT] = {
    {0, "L", 1, 27, 30, 33}, {0, "M", 2, 28, 31, 34}, {0, "H", 3, 29, 32, 35},
    {1, "L", 4, 36, 39, 42}, {1, "M", 5, 37, 40, 43}, {1, "H", 6, 38, 41, 44},
    {2, "L", 7, 45, 48, 51}, {2, "M", 8, 46, 49, 52}, {2, "H", 9, 47, 50, 53},
    {3, "", 10, N::LFE_THRESH, N::LFE_GAIN, N::LFE_STEER},
};

constexpr const char* kGroupWords[] = {"Thresh.", "Gain", "Steer", "Attack", "Release"};

// The All sub-page: the three side chains' All sets and the LFE's set in columns, the shared
// attack and release of the All sets and the LFE's below them.
constexpr PagePlace kAllFields[] = {
    Field({5, 10, 80}, 91),    Field({5, 65, 80}, 92),    Field({5, 120, 80}, 93),
    Field({90, 10, 80}, 94),   Field({90, 65, 80}, 95),   Field({90, 120, 80}, 96),
    Field({175, 10, 80}, 97),  Field({175, 65, 80}, 98),  Field({175, 120, 80}, 99),
    Field({260, 10, 75}, 60),  Field({260, 65, 75}, 61),  Field({260, 120, 75}, 62),
    Field({5, 180, FIELD_WIDTH}, 100), Field({5, 235, FIELD_WIDTH}, 101),
    Field({235, 180, FIELD_WIDTH}, 63), Field({235, 235, FIELD_WIDTH}, 64),
};
static_assert(CheckPagePlaces(kAllFields));
constexpr AlgoPanel kAllPanels[] = {{{0, 0, 0, 0}, nullptr, kAllFields}};

AlgoNephriteBall* NephriteEditor(UiBall* ball)
{
    return dynamic_cast<AlgoNephriteBall*>(FindAlgoBall(ball));
}

}  // namespace

std::span<const AlgoNephriteBall::StripRecord> AlgoNephriteBall::StripRecords()
{
    return kStrips;
}

// A strip's zero is its band's static gain plus one normaliser: the LFE strip takes NORM_LFE, the
// other nine take NORM_MAIN. A normaliser word of 180 adds nothing, and 165 adds -15 * 8 / 10 =
// -12, or -1.5 dB.
std::array<int32_t, AlgoNephriteBall::STRIP_COUNT> AlgoNephriteBall::ReductionZeros(const ValueReader& read)
{
    // Eighths of a dB, rounded toward zero; wide enough for any word a recall leaves.
    const int64_t main = (static_cast<int64_t>(read(N::NORM_MAIN)) - 180) * 8 / 10;
    // Multiplying before dividing keeps the fraction: a word of 185 gives 40 / 10 = 4, where 5 /
    // 10 first would give 0.
    const int64_t lfe = (static_cast<int64_t>(read(N::NORM_LFE)) - 180) * 8 / 10;
    std::array<int32_t, STRIP_COUNT> zeros{};
    for (size_t k = 0; k < zeros.size(); ++k) {
        const StripRecord& s = kStrips[k];
        // Gain word 181 maps to 0.0 and 191 to 1.0; threshold word 40 maps to 0.0 and rises by 0.5
        // a step.
        const float a = static_cast<float>((read(s.gain) - 181.0) / 10.0);
        const float b = static_cast<float>((read(s.threshold) - 40.0) * 0.5);
        const int32_t e = read(s.steer);
        // The steer value stands for the ratio row; the gain function gives 0 for a row outside its table.
        const auto gain = static_cast<int32_t>(IoliteFiveBandGain(a, b, e, 1));
        // The sum is taken in 64 bits, because lfe and main are int64_t, and clamped before the
        // cast, so an extreme word saturates instead of wrapping.
        zeros[k] = static_cast<int32_t>(std::clamp<int64_t>(gain + (s.threshold == N::LFE_THRESH ? lfe : main),
                                                             INT32_MIN, INT32_MAX));
    }
    return zeros;
}

// ---- DXP page ----------------------------------------------------------------------------------------

bool AlgoNephriteBall::DXPPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                           AlgoNephriteBall* editor)
{
    bool ok = AddPage(id, "DXP", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t pw = rect.Width(), ph = rect.Height();
    const UiRect groups(10, 70, pw, LIMIT_HEIGHT);
    const int32_t panelWidth = groups.Width();
    // The last two buttons are placed from the right edge; their entries are read for side chain 1
    // alone, since the others pass a span of three.
    const int32_t xs[] = {10, 66, 122, panelWidth - 116, panelWidth - 60};
    for (int32_t c = 0; c < 3; ++c) {
        char tab[8];
        char title[32];
        std::snprintf(tab, sizeof(tab), "SC%d", static_cast<int>(c + 1));
        std::snprintf(title, sizeof(title), "Sidechain %d Fader Groups", static_cast<int>(c + 1));
        // Attack and release are shared by the side chains: only the first carries their buttons.
        const size_t count = c == 0 ? 5 : 3;
        // CreatePage stands left of "&& ok" so that it runs even after an earlier failure; the
        // result still records that failure.
        ok = m_sideChains[static_cast<size_t>(c)].CreatePage(FIRST_SUB_ID + c, tab, 20 + 56 * c, 10, groups, this,
                                                             title, std::span(kGroupWords, count),
                                                             std::span(xs, count)) && ok;
    }
    // The tab at 188 continues the row of the others, 20 + 56 * 3. Notify treats this page as
    // index 3, so ALL_TAB has to equal FIRST_SUB_ID + 3.
    ok = m_all.CreatePage(ALL_TAB, 188, 10, UiRect(10, 70, pw, ph), AlgoPage{"All", nullptr, false, kAllPanels}, editor,
                          this) && ok;
    m_all.Tab().SetTabColor(COLOR_INSET, 0);
    ok = editor->CreateBypass(m_bypass, N::BYPASS_COMP, pw - 60, "Byp.", "DXP", this) && ok;
    // The active sub-page and m_sideChain have to agree from the start, because MoveSubPageId
    // reads the number and not the page.
    m_sideChains[0].SetActive(true);
    m_sideChain = 0;
    return ok;
}

void AlgoNephriteBall::DXPPage::UpdateMeterPanel()
{
    AlgoNephriteBall* editor = NephriteEditor(this);
    if (!editor)
        return;
    // Visibility is tested rather than m_sideChain, which keeps its value while All is shown and
    // so can't tell the two cases apart.
    bool shown = false;
    for (SCSubPage& page : m_sideChains)
        shown = shown || page.IsVisible();
    editor->ReductionPanel().SetVisible(shown);
}

bool AlgoNephriteBall::DXPPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        UpdateMeterPanel();
    } else if (code == NOTIFY_ACTIVATED && AlgoSubPageSet::IsTabOf(sender, this)) {
        FlipPageBall* pages[] = {&m_sideChains[0], &m_sideChains[1], &m_sideChains[2], &m_all};
        const int32_t k = sender->GetId() - FIRST_SUB_ID;
        if (k >= 0 && k <= 3) {
            // ShowOnly and m_sideChain come before the fader and panel updates, since
            // MoveSubPageId reads the side chain and UpdateMeterPanel reads which page is visible.
            AlgoSubPageSet::ShowOnly(pages, k);
            // The All sub-page keeps the side chain chosen last.
            if (k < 3)
                m_sideChain = k;
            AlgoNephriteBall* editor = NephriteEditor(this);
            if (DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr)
                device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            UpdateMeterPanel();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the editor ------------------------------------------------------------------------------------

AlgoNephriteBall::AlgoNephriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : SurroundDynamicsBall(engine, presetType, algorithm, kRecord)
{
    for (ParamLink* link : {&m_normLinks[0], &m_normLinks[1]}) {
        link->SetOwner(this);
        link->SetNotify(false);
    }
    for (ParamLink& link : m_stripLinks) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

AlgoNephriteBall::~AlgoNephriteBall() = default;

bool AlgoNephriteBall::CreateMiddlePages(const UiRect& rect)
{
    const bool ok = m_dxp.CreatePage(TAB_DXP, TAB_X, TAB_Y + 2 * TAB_STEP, rect, this);
    AddTabPage(m_dxp, true);
    return ok;
}

bool AlgoNephriteBall::CreateReductionMeters()
{
    UiBall* panel = &m_ReductionPanel;
    const int32_t p = panel->Height();
    const auto aux = static_cast<uint8_t>(m_DynMeterModule);
    const struct {
        const char* title;
        int32_t x, width;
    } sections[] = {{"SC1", 20, 70}, {"SC2", 110, 70}, {"SC3", 200, 70}, {"LFE", 290, 40}};
    bool ok = true;
    for (size_t k = 0; k < m_reduction.size(); ++k)
        ok = m_reduction[k].Create(9, aux, sections[k].title, sections[k].x, p - 162, sections[k].width, 157, panel) && ok;
    m_normLinks[0].Bind(OwnParam(N::NORM_MAIN));
    m_normLinks[1].Bind(OwnParam(N::NORM_LFE));
    for (size_t k = 0; k < std::size(kStrips); ++k) {
        const StripRecord& s = kStrips[k];
        m_reduction[static_cast<size_t>(s.section)].AddMeter(s.label, static_cast<uint8_t>(s.meterId), 10, 30, 5);
        // Three consecutive links per strip: strip 9, the LFE, takes 27, 28 and 29, the last of
        // the 30.
        m_stripLinks[3 * k].Bind(OwnParam(s.threshold));
        m_stripLinks[3 * k + 1].Bind(OwnParam(s.gain));
        m_stripLinks[3 * k + 2].Bind(OwnParam(s.steer));
    }
    for (MeterSection& section : m_reduction) {
        section.CenterMeters();
        section.SetInverted(true);
    }
    UpdateReductionZero();
    return ok;
}

void AlgoNephriteBall::UpdateReductionZero()
{
    const std::array<int32_t, STRIP_COUNT> zeros = ReductionZeros([this](int32_t id) { return OwnValue(id); });
    // A section's strips in the order of their records.
    std::array<int32_t, 4> index{};
    for (size_t k = 0; k < std::size(kStrips); ++k) {
        const auto section = static_cast<size_t>(kStrips[k].section);
        // Strip k's index within its section is the count of earlier strips there: k 5 is index 2
        // of section 1, k 9 is index 0 of section 3.
        m_reduction[section].SetMeterOffset(index[section]++, zeros[k]);
    }
}

// The fader table names side chain 1's ids, and this shifts them by the chosen one (0..2): with
// the third chosen, 28 becomes 28 + 2 * 9 = 46, the M threshold in kStrips. Ids outside both
// ranges, such as the shared attacks, pass through unchanged.
int32_t AlgoNephriteBall::MoveSubPageId(int32_t id)
{
    if (!m_dxp.IsVisible())
        return id;
    const int32_t c = m_dxp.SelectedSideChain();
    if (id >= N::SC_THRESH && id < N::SC_THRESH + N::SC_STRIDE)
        return id + N::SC_STRIDE * c;
    if (id >= N::ALL_THRESH && id < N::ALL_THRESH + N::ALL_STRIDE)
        return id + N::ALL_STRIDE * c;
    return id;
}

bool AlgoNephriteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The sender is the editor itself for its own links. All ten zeros are recomputed whichever
    // parameter changed, since one normaliser feeds nine strips.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateReductionZero();
        return true;
    }
    return SurroundDynamicsBall::Notify(code, sender, argument);
}
