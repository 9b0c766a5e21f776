/*
 * Assembles the tabbed editor of a multiband dynamics algorithm from constant layouts and keeps
 * its gain strip and fader assignments in step with the parameters. The tables tie ids to pages,
 * faders and strip; Attach hands the layouts to the pages, then creates the meters and binds the
 * crossover links. Strip, fader lookup and drop rules read parameters through Value, so they work
 * from the same numbers the fields show. A fader's address comes from GetFaderParam, and
 * ValidateFaderParam applies the rules of the current configuration to an address.
 */
#include "algorithms/dynamics/AlgoJetBall.h"

#include "algorithms/dynamics/ParamGroupJet.h"
#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandColumn.h"
#include "device/multiband/MultibandFaderRules.h"
#include "device/multiband/MultibandGainStrip.h"
#include "device/multiband/MultibandLabels.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"

namespace {

using Jet = ParamGroupJet;

constexpr uint32_t LAMP_COLOR = THEME_AMBER;
// Four bands of four ids make 72 to 87 the first channel's EQ; the second channel's bands start at
// 88, 16 higher.
constexpr int32_t EQ_LAST_A = 87;

constexpr FaderRow kFaderPages[] = {
    {0, 1, 113, 114, FADER_NONE, FADER_NONE},
    {109, 110, 107, 108, FADER_NONE, FADER_NONE},
    {71, 19, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
// Sub-pages 0..4 name channel A's EQ; the editor moves them to the channel the EQ page selects.
constexpr FaderRow kFaderSubPages[] = {
    {73, 77, 81, 85, FADER_NONE, FADER_NONE},
    {74, 78, 82, 86, FADER_NONE, FADER_NONE},
    {72, 76, 80, 84, FADER_NONE, FADER_NONE},
    {73, 74, 72, 77, 78, 76},
    {81, 82, 80, 85, 86, 84},
    {21, 26, 31, 36, 41, 115},
    {22, 27, 32, 37, 42, 116},
    {23, 28, 33, 38, 43, 117},
    {24, 29, 34, 39, 44, 118},
    {25, 30, 35, 40, 45, 119},
    {46, 51, 56, 61, 66, 120},
    {47, 52, 57, 62, 67, 121},
    {48, 53, 58, 63, 68, 122},
    {49, 54, 59, 64, 69, 123},
    {50, 55, 60, 65, 70, 124},
    {5, 6, 7, 8, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubPages};
static_assert(CheckFaderMap(kFaders));

using Drop = MultibandFaderDrop;
// Each row holds a first id, a last id and a condition. Together 46 to 70 and 120 to 124 cover
// exactly the ids of sub-pages 10 to 14, so a change to those sub-pages needs a matching change
// here.
constexpr MultibandFaderRule kDrops[] = {
    {1, 1, Drop::MODE_4_5},       {10, 10, Drop::MODE_NOT_1},    {114, 114, Drop::MODE_0_2},
    {46, 70, Drop::MODE_0_4_5},   {88, 103, Drop::MODE_0_4_5},   {120, 124, Drop::MODE_0_4_5},
    {108, 108, Drop::LINKED},     {110, 110, Drop::LINKED},
};

constexpr MultibandMainPage::Layout kMain{
    {13, 14}, 11, "Normalize", {{104, 10, 30, 90}, {105, 110, 30, 90}, {-1, 0, 0, 0}}, 105, {104, 105}};
constexpr MultibandEqView::CombinedBand kEqBands[] = {{72, true}, {76, false}, {80, false}, {84, false}};
constexpr MultibandEqPage::Layout kEq{Jet::EQ_BYPASS, {72, 76, 80, 84, 88, 92, 96, 100}, 33, kEqBands, true};
constexpr MultibandCompPage::Layout kComp{Jet::BANDS_A, Jet::ALL_A, {15, 16}, Jet::COMP_MODE, -1,
                                          Jet::COMP_MODE_DXP, Jet::COMP_BYPASS, true};
// Counted from bit 0, 0b1010 has bits 1 and 3 set, the positions of 110 and 108 in the id list.
// These are the same two ids that kDrops lists under LINKED, so keep the two in step.
constexpr MultibandLimitPage::Layout kLimit{{109, 110, 107, 108}, 0b1010, Jet::LIMIT_LINK, 95, Jet::PROFILE,
                                            {Jet::FADER_A, Jet::FADER_B}, {-1, -1}};
constexpr MultibandGainStrip::Layout kStrip{Jet::BANDS_A, {Jet::TRIM_A, Jet::TRIM_B}, Jet::COMP_MODE,
                                            Jet::COMP_MODE_DXP, 181};

}  // namespace

AlgoJetBall::AlgoJetBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : MultibandEditorBase(engine, presetType, algorithm)
{
    // Four inputs and outputs: the stereo pair and two that pass through.
    for (int set = 0; set < CHANNEL_SETS; ++set) {
        SetChannelsStereo(set);
        // 15 is binary 1111, one bit for each of the four channels.
        m_ChannelMask[set] = 15;
        m_ChannelLabels[set][2] = "Thru";
        m_ChannelLabels[set][3] = "Thru";
    }
    m_FaderPageCount = 4;
    for (ParamLink& link : m_crossovers)
        link.SetOwner(this);
}

AlgoJetBall::~AlgoJetBall() = default;

const MultibandGainStrip::Layout& AlgoJetBall::StripLayout()
{
    return kStrip;
}

std::span<const MultibandEqView::CombinedBand> AlgoJetBall::EqBands()
{
    return kEqBands;
}

int32_t AlgoJetBall::Value(int32_t id)
{
    // As the fields show it, held to the range.
    return ParamGroupBase::ShownValue(GetDevice(), m_PresetType, m_ParamGroup, id);
}

FlipPageBall& AlgoJetBall::Page(int32_t tab)
{
    // An id outside the five tabs gives the Main page, since the returned reference has to name
    // some page.
    switch (tab) {
    case TAB_SETUP: return m_setup;
    case TAB_EQ: return m_eq;
    case TAB_FIVE_BAND: return m_fiveBand;
    case TAB_LIMIT: return m_limit;
    default: return m_main;
    }
}

bool AlgoJetBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    DeviceBaseBall* device = GetDevice();
    // Without a device both group and name are null, and the pages and crossover links are then
    // given null.
    ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
    const char* name = device ? device->GetAlgorithmName(m_ParamGroup) : nullptr;
    bool ok = MultibandColumn::CreateTabs(*this, m_tabColumn, parent);
    const UiRect pages(MultibandColumn::PAGE_LEFT, 0, MultibandColumn::PAGE_LEFT + MultibandColumn::PAGE_WIDTH, h);
    m_main.SetSidePanel("Filter", 3, -1);
    m_main.SetLayout(kMain);
    m_eq.SetLayout(kEq);
    m_fiveBand.SetLayout(kComp);
    m_limit.SetLayout(kLimit);
    // The call stands before "&& ok", so each page is still created after an earlier one has
    // failed, and the failure shows only in the result.
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this, name, group) && ok;
    ok = m_setup.CreatePage(TAB_SETUP, 14, 64, pages, this, group) && ok;
    ok = m_eq.CreatePage(TAB_EQ, 14, 120, pages, this, group) && ok;
    ok = m_fiveBand.CreatePage(TAB_FIVE_BAND, 14, 176, pages, this, group) && ok;
    ok = m_limit.CreatePage(TAB_LIMIT, 14, 232, pages, this, group) && ok;

    ok = MultibandColumn::CreateStripAndLimiter(*this, m_stripTitle, m_strip, m_limiter) && ok;
    // Fills in the offsets once the strip exists; the creation call alone does not read the
    // parameters.
    UpdateBandGainStrip();
    ok = m_softClip.Create(3, static_cast<uint8_t>(m_DynMeterModule), nullptr, w - 88, h - 178, 80, 15, this) && ok;
    m_softClip.SetHeader(false);
    m_softClip.SetLeftLabel("L");
    m_softClip.SetRightLabel("R");
    m_softClip.SetStripLamp(LAMP_COLOR, 0);
    m_softClip.AddMeter("L", 11, 10, 30, 5);
    m_softClip.AddMeter("R", 12, 10, 30, 5);
    m_softClip.CenterMeters();
    ok = MultibandColumn::CreateInOut(*this, m_inOut) && ok;

    // Five bands meet at four crossovers, whose ids follow one another from XOVER_LO. With no
    // group the links are bound to null.
    for (int k = 0; k < 4; ++k)
        m_crossovers[static_cast<size_t>(k)].Bind(group ? group->GetParam(MultibandDynamicsGroup::XOVER_LO + k) : nullptr);
    UpdateBandStripBars();
    m_main.SetActive(true);
    return ok;
}

void AlgoJetBall::UpdateChannelMode()
{
    m_main.UpdateChannelLabels();
    m_eq.UpdateChannelLabels();
    m_fiveBand.UpdateChannelLabels();
    m_limit.UpdateChannelMode();
    UpdateBandGainStrip();
    // Every field's name may carry a new channel suffix.
    Invalidate();
    // The title is looked up by the held mode, not by the raw configuration value. A null title
    // leaves the text already shown in place.
    const int32_t m = MultibandLabels::HeldMode(Value(Jet::CONFIGURATION));
    if (const char* title = MultibandGainStrip::Title(m, true))
        m_stripTitle.SetText(title, true);
}

void AlgoJetBall::UpdateBandGainStrip()
{
    MultibandGainStrip::ShowOffsets(m_strip, [this](int32_t id) { return Value(id); }, kStrip);
}

void AlgoJetBall::UpdateBandStripBars()
{
    MultibandGainStrip::ShowBars(m_strip, [this](int32_t id) { return Value(id); });
}

bool AlgoJetBall::GetFaderParam(int fader, ParamAddress& address)
{
    LookUpFader(kFaders, fader, Jet::EQ_BYPASS, EQ_LAST_A, m_eq.SelectedChannel(),
                [this](int32_t id) { return Value(id); }, address);
    // The result is true for every fader number, so what was found has to be read from the
    // address.
    return true;
}

bool AlgoJetBall::ValidateFaderParam(ParamAddress& address)
{
    // The ids in kDrops mean something only within this group, so an address of another preset
    // type or group is refused before the rules are consulted.
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    // The limiter link goes in as a yes or no: any nonzero value counts as linked.
    return MultibandFaderRules::Drop(kDrops, MultibandLabels::HeldMode(Value(Jet::CONFIGURATION)),
                                     Value(Jet::LIMIT_LINK) != 0, address);
}
