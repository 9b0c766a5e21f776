/*
 * Builds the editor view for one algorithm slot and resolves faders to its parameters. Attach
 * creates the tab column, the five pages and the meter sections, then binds the crossover links;
 * the strip updates work on the meters it adds. Parameters are read through Value, which asks the
 * device on each call, so this class keeps no copy that could go stale. The held configuration
 * mode drives both the channel labels and the filtering of fader addresses, which keeps the two in
 * step. Faders are looked up in constant tables, and ValidateFaderParam then judges an address by
 * mode and limiter link.
 */
#include "algorithms/loudness/AlgoMalachiteBall.h"

#include "algorithms/loudness/ParamGroupMalachite.h"
#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandColumn.h"
#include "device/multiband/MultibandEqView.h"
#include "device/multiband/MultibandFaderRules.h"
#include "device/multiband/MultibandGainStrip.h"
#include "device/multiband/MultibandLabels.h"
#include "device/multiband/MultibandPanel.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

constexpr int32_t PAGE_LEFT = MultibandColumn::PAGE_LEFT;
constexpr int32_t PAGE_WIDTH = MultibandColumn::PAGE_WIDTH;
constexpr int32_t METER_COLUMN = MultibandColumn::METER_COLUMN;
constexpr int32_t CORRECTION_HEIGHT = 90;
// Meter ids of the level module: the down-mix inputs L, R, C, LFE, SL, SR are 0..5 whatever the
// editor's input base; the processed levels lie 16 further on.
constexpr uint8_t IN_LEFT = 0, IN_RIGHT = 1, IN_CENTRE = 2, IN_LEFT_SURROUND = 4, IN_RIGHT_SURROUND = 5;
constexpr int32_t SECOND_LEVEL_OFFSET = 16;

// Each row gives the parameter ids for faders 0 to 5 of one page, and FADER_NONE marks a place
// without a parameter.
constexpr FaderRow kFaderPages[] = {
    {0, 1, 114, 115, FADER_NONE, FADER_NONE},
    {110, 111, 108, 109, FADER_NONE, FADER_NONE},
    {64, 13, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
// Sub-tables 0..4 name the first channel's EQ; the editor moves them to the channel the EQ page
// selects.
constexpr FaderRow kFaderSubTables[] = {
    {66, 74, 78, FADER_NONE, FADER_NONE, FADER_NONE},
    {67, 75, 79, FADER_NONE, FADER_NONE, FADER_NONE},
    {65, 73, 77, FADER_NONE, FADER_NONE, FADER_NONE},
    {66, 67, 65, FADER_NONE, FADER_NONE, FADER_NONE},
    {74, 75, 73, 78, 79, 77},
    {14, 19, 24, 29, 34, 131},
    {15, 20, 25, 30, 35, 132},
    {16, 21, 26, 31, 36, 133},
    {17, 22, 27, 32, 37, 134},
    {18, 23, 28, 33, 38, 135},
    {39, 44, 49, 54, 59, 136},
    {40, 45, 50, 55, 60, 137},
    {41, 46, 51, 56, 61, 138},
    {42, 47, 52, 57, 62, 139},
    {43, 48, 53, 58, 63, 140},
    {5, 6, 7, 8, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubTables};
// A malformed table stops the build here instead of misdirecting a fader at run time.
static_assert(CheckFaderMap(kFaders));

// Upper id of the EQ block that GetFaderParam hands to LookUpFader, with EQ_BYPASS as the lower
// one.
constexpr int32_t EQ_LAST_A = 80;

using Drop = MultibandFaderDrop;
// Each rule holds a first id, a last id and the condition that applies to that inclusive range.
// Ranges follow the sub-tables: 39 to 63 covers the first five places of rows 10 to 14, and 136 to
// 140 covers their sixth. A parameter added to one of those rows needs a matching range here.
constexpr MultibandFaderRule kDrops[] = {
    {1, 1, Drop::MODE_4_5},     {10, 10, Drop::MODE_NOT_1}, {39, 63, Drop::MODE_0_4_5},  {82, 84, Drop::MODE_0_4_5},
    {90, 92, Drop::MODE_0_4_5}, {94, 96, Drop::MODE_0_4_5}, {106, 106, Drop::MODE_0_4_5}, {136, 140, Drop::MODE_0_4_5},
    {109, 109, Drop::LINKED},   {111, 111, Drop::LINKED},   {115, 115, Drop::MODE_0_2},
};

}  // namespace

AlgoMalachiteBall::AlgoMalachiteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : MultibandEditorBase(engine, presetType, algorithm)
{
    // Channel set 0 labels the inputs and set 1 the outputs; UpdateChannelMode later overwrites
    // the first two names of both.
    SetChannels51(0);
    SetChannelsStereo(1);
    // One more than the three rows of kFaderPages.
    m_FaderPageCount = 4;
    for (ParamLink& link : m_crossovers)
        link.SetOwner(this);
}

AlgoMalachiteBall::~AlgoMalachiteBall() = default;

int32_t AlgoMalachiteBall::MalachiteFilterClass(int32_t filter)
{
    return MultibandEqView::ClassOf(filter);
}

int32_t AlgoMalachiteBall::MalachiteFilterIndex(int32_t filter)
{
    return MultibandEqView::IndexInClass(filter);
}

// Gives 0 when no device is present, so callers then behave as if the parameter were 0.
int32_t AlgoMalachiteBall::Value(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(m_PresetType, m_ParamGroup, id) : 0;
}

// An unknown tab id falls back to the Main page, so the returned reference is valid for whatever
// id comes in.
FlipPageBall& AlgoMalachiteBall::Page(int32_t tab)
{
    switch (tab) {
    case TAB_LOUDNESS: return m_loudness;
    case TAB_EQ: return m_eq;
    case TAB_FIVE_BAND: return m_fiveBand;
    case TAB_LIMIT: return m_limit;
    default: return m_main;
    }
}

bool AlgoMalachiteBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    DeviceBaseBall* device = GetDevice();
    // Device and group may both be null here; the pages still get created, with a null group, and
    // the crossover links are bound to null below.
    ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
    const char* name = device ? device->GetAlgorithmName(m_ParamGroup) : nullptr;
    // In the chain that follows, the creating call stands to the left of "&& ok". That way a
    // failure does not skip the remaining widgets, yet the final result is false if one of them
    // failed. Swapping the operands would leave later members uncreated while the code below still
    // configures them.
    bool ok = MultibandColumn::CreateTabs(*this, m_tabColumn, parent);
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    m_main.SetSidePanel("Mix Down", 124, 125);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this, name, group) && ok;
    ok = m_loudness.CreatePage(TAB_LOUDNESS, 14, 64, pages, this, group) && ok;
    ok = m_eq.CreatePage(TAB_EQ, 14, 120, pages, this, group) && ok;
    // The base id has to be in place before CreatePage sets up the page with its parameters.
    m_fiveBand.SetAllBase(ParamGroupMalachite::ALL_A);
    ok = m_fiveBand.CreatePage(TAB_FIVE_BAND, 14, 176, pages, this, group) && ok;
    ok = m_limit.CreatePage(TAB_LIMIT, 14, 232, pages, this, group) && ok;

    UiTheme* theme = UiTheme::Current();
    Font* small = theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
    const uint8_t dyn = static_cast<uint8_t>(m_DynMeterModule);
    const uint8_t level = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_bandGainCaption.CreateText(w - METER_COLUMN, 5, METER_COLUMN, 10, MultibandGainStrip::Title(0), small,
                                      DT_CENTER, COLOR_TEXT, this) && ok;
    ok = m_bandGains.CreateWide(9, dyn, nullptr, w - METER_COLUMN, 15, METER_COLUMN, 133, this) && ok;
    m_bandGains.SetScaleShown(false);
    ok = m_limiter.Create(12, dyn, nullptr, w - METER_COLUMN, h - 230, METER_COLUMN, 60, this) && ok;
    m_limiter.SetScaleShown(false);
    m_limiter.SetScaleLabel("Limit");
    ok = m_reduction.Create(3, dyn, nullptr, w - 82, h - 178, 80, 15, this) && ok;
    m_reduction.SetScaleShown(false);
    m_reduction.SetSideTexts("L", "R");
    m_reduction.SetStripBarColor(MultibandPanel::LIT_COLOR);
    ok = m_input.CreateAlt(1, level, "Input", w - 118, h - 190, 80, 185, this) && ok;
    ok = m_output.CreateFlush(1, level, "Output", w - 53, h - 190, 50, 185, this) && ok;
    ok = m_correctionBox.Create(1, PAGE_LEFT, h - CORRECTION_HEIGHT, PAGE_WIDTH, CORRECTION_HEIGHT, 0, false, this)
        && ok;
    m_correctionBox.SetOwned(false);
    // The meter is a child of m_correctionBox, not of the editor, so TabShown can hide box and
    // meter with one call.
    ok = m_correction.Create(10, dyn, nullptr, 0, 10, PAGE_WIDTH, CORRECTION_HEIGHT - 10, &m_correctionBox) && ok;

    // No label row, as Iolite's: the caption above is the editor's own text.
    m_bandGains.SetHeader(false);
    for (uint8_t n = 1; n <= MultibandGainStrip::STRIP_COUNT; ++n)
        m_bandGains.AddMeter(nullptr, n, 5, 30, 2);
    // Runs after the loop because ShowOffsets works on the strips that were just added.
    UpdateBandGainStrip();
    m_bandGains.CenterMetersAroundScale();
    m_bandGains.SetInverted(true);
    // Untitled and unlabelled: its strips sit at the top, so their numbers end above the titles of
    // the level meters below.
    m_limiter.SetHeader(false);
    m_limiter.AddShortMeter(nullptr, 13, 35);
    m_limiter.AddShortMeter(nullptr, 14, 35);
    m_limiter.CenterMeters();
    m_reduction.AddMeter("L", 11, 10, 30, 5);
    m_reduction.AddMeter("R", 12, 10, 30, 5);
    m_reduction.CenterMeters();
    // Added in display order, left, centre, right and then the surrounds, which is not id order:
    // the ids run 0, 2, 1, 4, 5. Id 3, the LFE input, gets no meter.
    m_input.AddMeter("<", IN_LEFT, 5, 30, 2);
    m_input.AddMeter("C", IN_CENTRE, 5, 30, 2);
    m_input.AddMeter(">", IN_RIGHT, 5, 30, 2);
    m_input.AddMeter("<", IN_LEFT_SURROUND, 5, 30, 2);
    m_input.AddMeter(">", IN_RIGHT_SURROUND, 5, 30, 2);
    m_input.CenterMetersAroundScaleAlt();
    // Pairs each strip with the meter 16 ids higher, so the centre strip with id 2 takes id 18 as
    // its second level.
    m_input.SetSecondaryMeter(true, SECOND_LEVEL_OFFSET);
    m_output.AddMeter(nullptr, static_cast<uint8_t>(m_OutMeterBase), 10, 30, 5);
    m_output.AddMeter(nullptr, static_cast<uint8_t>(m_OutMeterBase + 1), 10, 30, 5);
    m_output.CenterMetersAroundScaleAlt();
    m_output.SetSecondaryMeter(true, SECOND_LEVEL_OFFSET);
    m_correction.AddShortMeter("Gain Correction L", 15, 160);
    m_correction.AddSpace(20);
    m_correction.AddShortMeter("Gain Correction R", 16, 160);
    m_correction.CenterMeters();

    // Relies on four consecutive crossover ids starting at XOVER_LO. The constructor has already
    // made the editor the owner of these links.
    for (int k = 0; k < 4; ++k)
        m_crossovers[static_cast<size_t>(k)].Bind(group ? group->GetParam(ParamGroupMalachite::XOVER_LO + k) : nullptr);
    // Fills the bars once from the current values, since no change has been reported yet.
    UpdateBandStripBars();
    m_main.SetActive(true);
    return ok;
}

void AlgoMalachiteBall::TabShown(int32_t tab)
{
    // The box is a child of the editor, not of the Loudness page, so switching pages does not hide
    // it by itself.
    m_correctionBox.SetVisible(tab == TAB_LOUDNESS);
}

// Passes the new configuration to the pages first, then renames the channels of both meter sets
// and the strip caption.
void AlgoMalachiteBall::UpdateChannelMode()
{
    m_main.UpdateChannelLabels();
    m_loudness.UpdateChannelMode();
    m_eq.UpdateChannelLabels();
    m_fiveBand.UpdateChannelLabels();
    m_limit.UpdateChannelMode();
    UpdateBandGainStrip();
    // Every field's name may carry a new channel suffix.
    Invalidate();
    // HeldMode turns the raw value into the mode used for labels; ValidateFaderParam applies the
    // same conversion.
    const int32_t m = MultibandLabels::HeldMode(Value(ParamGroupMalachite::CONFIGURATION));
    // A null title means there is no caption for this mode, and then the previous channel names
    // and caption stay as they are.
    const char* caption = MultibandGainStrip::Title(m);
    if (!caption)
        return;
    // Stereo Wide keeps "L" and "R" on the meters although its paths are M and S.
    const bool letters = m != 0 && m != 2;
    const char* first = letters ? "A" : "L";
    const char* second = letters ? "B" : "R";
    m_ChannelLabels[0][0] = first;
    m_ChannelLabels[0][1] = second;
    m_ChannelLabels[1][0] = first;
    m_ChannelLabels[1][1] = second;
    // Incremented only after both label sets are complete.
    ++m_ChannelSetCount;
    m_bandGainCaption.SetText(caption, true);
}

void AlgoMalachiteBall::UpdateBandGainStrip()
{
    // The lambda lets the shared strip code read this editor's parameters by id without knowing
    // its preset type or group.
    MultibandGainStrip::ShowOffsets(m_bandGains, [this](int32_t id) { return Value(id); });
}

void AlgoMalachiteBall::UpdateBandStripBars()
{
    MultibandGainStrip::ShowBars(m_bandGains, [this](int32_t id) { return Value(id); });
}

// The address may be none although the result is true: in sub-table 0, faders 3 to 5 are
// FADER_NONE, and the open sub-table still claims them. On a page, an empty place such as the
// third one in the row starting 64, 13 gives false.
bool AlgoMalachiteBall::GetFaderParam(int fader, ParamAddress& address)
{
    LookUpFader(kFaders, fader, ParamGroupMalachite::EQ_BYPASS, EQ_LAST_A, m_eq.SelectedChannel(),
                [this](int32_t id) { return Value(id); }, address);
    // A sub-table always owns its faders, a page only where it names one.
    return m_FaderSubPage >= 0 || !address.IsNone();
}

bool AlgoMalachiteBall::ValidateFaderParam(ParamAddress& address)
{
    // An address of another preset type or group is refused before its id is compared, because the
    // same id means something else there.
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    return MultibandFaderRules::Drop(kDrops, MultibandLabels::HeldMode(Value(ParamGroupMalachite::CONFIGURATION)),
                                     Value(ParamGroupMalachite::LIMIT_LINK) != 0, address);
}
