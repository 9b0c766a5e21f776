/*
 * Lays out a five-page mixer editor in tables and adds by hand what the tables do not hold:
 * channel labels, button looks, two meter sections, the gain-reduction row and three links to the
 * sample rate. Attach first lets the table base build its part, then adds these and opens the Mix
 * page. Later, tab presses go through ShowOpalPage, which keeps the gain-reduction row in step
 * with the page, and a change of the sample rate comes back through Notify to redraw the fader
 * fields.
 */
#include "algorithms/eq_fx_surround/AlgoOpalBall.h"

#include "algorithms/eq_fx_surround/ParamGroupOpal.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/ParamButtonLook.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/BitTransIndicator.h"
#include "device/widgets/FaderField.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <vector>

namespace {

using O = ParamGroupOpal;
using Lamp = BitTransIndicator::Variant;
using Side = BitTransIndicator::Side;

constexpr int32_t PAGE_WIDTH = 380;
constexpr int32_t METER_WIDTH = 130;
constexpr UiColor LIT = THEME_AMBER;
constexpr UiColor CHANNEL_ON = THEME_GREEN;
// The distance in ids from a channel's fader down to its balance or pan. One value serves all five
// strips because both ranges run in the same channel order, so renumbering one range alone would
// point the lamps at wrong parameters.
constexpr int32_t BALANCE_BELOW_FADER = O::FADER_1 - O::BALANCE_1;

// ---- Setup --------------------------------------------------------------------------------------
constexpr PagePlace kDissolve[] = {Field({10, 30, 100}, O::ON_DURATION), Field({125, 30, 100}, O::MUTE_DURATION)};
constexpr PagePlace kUnits[] = {Field({10, 30, 100}, O::DELAY_UNITS)};
constexpr PagePlace kLimiter[] = {
    Field({10, 30, 100}, O::THRESHOLD),
    Field({125, 30, 100}, O::PROFILE),
    Toggle({PAGE_WIDTH - 110, 30}, O::LINK).Skin(SKIN_TAB),
};
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 70, PAGE_WIDTH - 140, 110}, "Dissolve Timing", kDissolve},
    {{260, 70, 120, 110}, "Units", kUnits},
    {{10, 180, 0, 110}, "Limiter", kLimiter},
};

// ---- Input: per channel the phase switches, the delay and the balance or pan ------------------
constexpr PagePlace ChannelTitle(int32_t x, const char* title)
{
    return Text({x, 5, 60, 20}, title).Font(UiTheme::FONT_BOLD_16);
}
// The plain ids run on from panel to panel: 6 to 13 are the phase switches, 14 to 18 the delays
// and 19 to 23 the balances and pans. Channels 1 to 3 take two switches each, so channel 2 has 8,
// 9, 15 and 20.
constexpr PagePlace kInput1[] = {
    ChannelTitle(45, "Ch 1"), Toggle({10, 30}, 6).Skin(SKIN_NORMAL), Toggle({65, 30}, 7).Skin(SKIN_NORMAL),
    Field({12, 90, 100}, 14), Field({12, 150, 100}, 19),
};
constexpr PagePlace kInput2[] = {
    ChannelTitle(45, "Ch 2"), Toggle({10, 30}, 8).Skin(SKIN_NORMAL), Toggle({65, 30}, 9).Skin(SKIN_NORMAL),
    Field({12, 90, 100}, 15), Field({12, 150, 100}, 20),
};
constexpr PagePlace kInput3[] = {
    ChannelTitle(45, "Ch 3"), Toggle({10, 30}, 10).Skin(SKIN_NORMAL), Toggle({65, 30}, 11).Skin(SKIN_NORMAL),
    Field({12, 90, 100}, 16), Field({12, 150, 100}, 21),
};
// Channels 4 and 5 are mono: the single phase switch stands to the right of the delay, and the two
// fields move up.
constexpr PagePlace kInput4[] = {
    ChannelTitle(12, "Ch 4"), Toggle({125, 35}, 12).Skin(SKIN_NORMAL), Field({12, 35, 100}, 17),
    Field({12, 95, 100}, 22),
};
constexpr PagePlace kInput5[] = {
    ChannelTitle(12, "Ch 5"), Toggle({125, 35}, 13).Skin(SKIN_NORMAL), Field({12, 35, 100}, 18),
    Field({12, 95, 100}, 23),
};
// The upper row reaches 10 pixels into the lower one.
constexpr AlgoPanel kInputPanels[] = {
    {{10, 10, 125, 220}, nullptr, kInput1}, {{130, 10, 125, 220}, nullptr, kInput2},
    {{250, 10, 130, 220}, nullptr, kInput3}, {{10, 220, 185, 160}, nullptr, kInput4},
    {{195, 220, 185, 160}, nullptr, kInput5},
};

// ---- Mix: a strip per channel with its on switch, lamps and fader, and the master strip --------
constexpr PagePlace StripNumber(const char* number)
{
    return Text({90, 25, 12, 20}, number).Font(UiTheme::FONT_BOLD_16);
}
// C counts channels from 1, hence the "- 1 + C": for C = 2 the switch is ON_1 + 1 and the fader
// FADER_1 + 1. Two lamps share that fader id, one for each side of the stereo pair.
template <int32_t C>
constexpr PagePlace kStereoStrip[] = {
    StripNumber(C == 1 ? "1" : C == 2 ? "2" : "3"),
    Toggle({2, 5}, O::ON_1 - 1 + C).Skin(SKIN_NORMAL),
    BitTransPlace<Lamp::BALANCE, Side::LEFT, BALANCE_BELOW_FADER>(67, 50, O::FADER_1 - 1 + C),
    BitTransPlace<Lamp::BALANCE, Side::RIGHT, BALANCE_BELOW_FADER>(87, 50, O::FADER_1 - 1 + C),
    Field({2, 65, 100}, O::FADER_1 - 1 + C),
};
// Meant for C = 4 and C = 5 only, as any value but 4 gets the number "5". A mono channel needs one
// centred lamp instead of a left and a right one.
template <int32_t C>
constexpr PagePlace kMonoStrip[] = {
    StripNumber(C == 4 ? "4" : "5"),
    Toggle({2, 5}, O::ON_1 - 1 + C).Skin(SKIN_NORMAL),
    BitTransPlace<Lamp::BALANCE, Side::CENTRE, BALANCE_BELOW_FADER>(87, 50, O::FADER_1 - 1 + C),
    Field({2, 65, 100}, O::FADER_1 - 1 + C),
};
constexpr PagePlace kMasterStrip[] = {
    Toggle({2, 5}, O::SOLO).Skin(SKIN_TAB),
    BitTransPlace<Lamp::MATRIX>(87, 50, O::MASTER_FADER),
    Field({2, 65, 100}, O::MASTER_FADER),
};
// One instance of each template is checked; the others differ only in the number and the parameter
// ids.
static_assert(CheckPagePlaces(kStereoStrip<1>) && CheckPagePlaces(kMonoStrip<4>) && CheckPagePlaces(kMasterStrip));
// The strips lie over the Main Mix panel, at (10, 35) and on in steps of 122 and 130 inside it.
constexpr AlgoPanel kMixPanels[] = {
    {{10, 10, 0, -50}, "Main Mix", {}},
    {{20, 45, 102, 140}, nullptr, kStereoStrip<1>},
    {{142, 45, 102, 140}, nullptr, kStereoStrip<2>},
    {{264, 45, 102, 140}, nullptr, kStereoStrip<3>},
    {{20, 175, 102, 140}, nullptr, kMonoStrip<4>},
    {{142, 175, 102, 140}, nullptr, kMonoStrip<5>},
    {{264, 175, 102, 140}, nullptr, kMasterStrip},
};

// ---- Aux ------------------------------------------------------------------------------------------
constexpr PagePlace kAux1[] = {
    Field({10, 35, 95}, 36), Field({10, 95, 95}, 38), Field({10, 155, 95}, 40), Field({10, 215, 95}, 42),
    Field({10, 275, 95}, 44),
};
// The two buses alternate in the id order, even ids for Aux 1 and odd ones for Aux 2, so channel 3
// has 40 there and 41 here.
constexpr PagePlace kAux2[] = {
    Field({10, 35, 95}, 37), Field({10, 95, 95}, 39), Field({10, 155, 95}, 41), Field({10, 215, 95}, 43),
    Field({10, 275, 95}, 45),
};
constexpr PagePlace kAuxMaster[] = {
    Toggle({10, 35}, O::PRE_AUX1).Skin(SKIN_TAB), Toggle({10, 95}, O::PRE_AUX1 + 1).Skin(SKIN_TAB),
    Field({10, 215, 100}, O::MASTER_AUX1), Field({10, 275, 100}, O::MASTER_AUX2),
};
constexpr AlgoPanel kAuxPanels[] = {
    {{10, 10, 115, 0}, "Aux 1", kAux1},
    {{135, 10, 115, 0}, "Aux 2", kAux2},
    {{260, 10, 120, 0}, "Aux Master", kAuxMaster},
};

// ---- Output ---------------------------------------------------------------------------------------
constexpr PagePlace kAuxOutputs[] = {Field({10, 35, 95}, 54), Field({125, 35, 95}, O::AUX2_DELAY)};
// The master fader stands in the Main A column.
constexpr PagePlace kMainOutputs[] = {
    Field({10, 35, 95}, O::MAIN_A_DELAY), Field({125, 35, 95}, 53), Field({10, 95, 95}, O::MASTER_FADER),
    Field({125, 95, 95}, O::MAIN_B_FADER),
};
constexpr AlgoPanel kOutputPanels[] = {
    {{10, 10, 0, 120}, "Aux Outputs", kAuxOutputs},
    {{10, 130, 0, 175}, "Main Outputs", kMainOutputs},
};

// The name label is set on a finished AlgoPage, which takes a function. For that reason kPages and
// kRecord are const and not constexpr, and the fader map is a constant of its own so that
// static_assert can still check it.
AlgoPage SetupPage()
{
    AlgoPage page{"Setup", nullptr, true, kSetupPanels};
    page.nameLabel = "Setup";
    return page;
}
// The order must match PageIndex and the tab ids: Notify subtracts TAB_SETUP from a tab's id and
// uses the result as the page index.
const AlgoPage kPages[] = {
    SetupPage(),
    {"Input", nullptr, false, kInputPanels},
    {"Mix", nullptr, false, kMixPanels},
    {"Aux", nullptr, false, kAuxPanels},
    {"Output", nullptr, false, kOutputPanels},
};

// The second and third rows repeat the ids of kAux1 and kAux2 in the same order, with one more id
// at the end of each.
constexpr FaderRow kFaderPages[] = {
    {30, 31, 32, 33, 34, 35},
    {36, 38, 40, 42, 44, 48},
    {37, 39, 41, 43, 45, 49},
};
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

// The meter entry stays empty because Attach builds both meter sections itself.
const AlgoEditorRecord kRecord{kPages, {}, kFaders, &AlgoBall::SetChannels8Numbered, &AlgoBall::SetChannels8Numbered,
                               PAGE_WIDTH, METER_WIDTH};

constexpr const char* kInputLabels[] = {"1L", "1R", "2L", "2R", "3L", "3R", "4", "5"};
constexpr const char* kOutputLabels[] = {"Main A L", "Main A R", "Main B L", "Main B R",
                                         "Aux 1 L",  "Aux 1 R",  "Aux 2 L",  "Aux 2 R"};
// The input meters' labels: the three stereo pairs stand apart.
constexpr const char* kInputMeterLabels[] = {" - 1", "-", " - 2", "-", " - 3", "-", "4", "5"};

}  // namespace

// The labels are written after the base constructor has run, so these are the ones that stand. The
// first index is 0 for inputs and 1 for outputs.
AlgoOpalBall::AlgoOpalBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
    for (int c = 0; c < CHANNELS; ++c) {
        m_ChannelLabels[0][c] = kInputLabels[c];
        m_ChannelLabels[1][c] = kOutputLabels[c];
    }
}

// The links refer to a parameter taken from the device and to owners that are this editor and two
// of its pages, so they are released while the editor is still whole.
AlgoOpalBall::~AlgoOpalBall()
{
    for (ParamLink& link : m_rate)
        link.Unbind();
}

// Only a failure of the base ends the work early. After that, each failed Create is noted in the
// result and the remaining parts are still built.
bool AlgoOpalBall::Attach(UiBall* parent)
{
    if (!AlgoTableBall::Attach(parent))
        return false;
    const int32_t w = Width();
    std::vector<ParamButtonLook> looks = {
        {O::LINK, nullptr, nullptr, LIT},
        {O::SOLO, "Solo", "On", LIT},
        {O::PRE_AUX1, "Aux 1", "Pre", LIT},
        {O::PRE_AUX1 + 1, "Aux 2", "Pre", LIT},
    };
    // Input labels and phase switches share one order, so k = 6 gives the switch of channel 4 the
    // label "4".
    for (int32_t k = 0; k < 8; ++k)
        looks.push_back({O::PHASE_1L + k, kInputLabels[k], "Inv", LIT});
    for (int32_t c = 0; c < 5; ++c)
        looks.push_back({O::ON_1 + c, nullptr, nullptr, CHANNEL_ON});
    ParamButtonLook::Apply(this, looks);

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    bool ok = m_input.Create(1, module, "Input", w - METER_WIDTH, 10, METER_WIDTH, 160, this);
    for (int k = 0; k < CHANNELS; ++k) {
        m_input.AddMeter(kInputMeterLabels[k], static_cast<uint8_t>(m_InMeterBase + k), 7, 30, 3);
        // A gap follows each stereo pair, after k = 1, 3 and 5; the two mono meters stay together.
        if (k == 1 || k == 3 || k == 5)
            m_input.AddSpace(3);
    }
    m_input.CenterMeters();
    m_input.SetSecondaryMeter(true, SECONDARY_OFFSET);
    // Create stands before "&& ok" so that it runs even when an earlier part has failed.
    ok = m_output.Create(1, module, "A Main B  1 Aux 2 ", w - METER_WIDTH, 185, METER_WIDTH, 180, this) && ok;
    for (int k = 0; k < CHANNELS; ++k) {
        m_output.AddMeter(k % 2 == 0 ? "L" : "R", static_cast<uint8_t>(m_OutMeterBase + k), 7, 30, 3);
        // The last pair gets no gap after it, which would otherwise count as width when the meters
        // are centred.
        if (k % 2 == 1 && k < CHANNELS - 1)
            m_output.AddSpace(3);
    }
    m_output.CenterMeters();
    m_output.SetSecondaryMeter(true, SECONDARY_OFFSET);
    ok = m_reduction.Create(this, LIMITER_REDUCTION_ROW) && ok;

    // Without a device or its group, rate stays null and the links are bound to null.
    DeviceBaseBall* device = GetDevice();
    ParamGroupBase* system = device ? device->GetParamGroup(O::RATE_TYPE, O::RATE_GROUP) : nullptr;
    Param* rate = system ? system->GetParam(O::RATE_ID) : nullptr;
    // The owner decides where a rate change is reported. The editor's own link arrives in Notify
    // with the editor as sender; the two pages are the ones that show delay fields. The list must
    // have as many entries as m_rate.
    UiBall* const owners[] = {this, Page(INPUT), Page(OUTPUT)};
    for (size_t k = 0; k < m_rate.size(); ++k) {
        m_rate[k].SetOwner(owners[k]);
        m_rate[k].Bind(rate);
    }
    ShowPage(MIX);
    return ok;
}

void AlgoOpalBall::ShowOpalPage(int k)
{
    TablePage* page = Page(k);
    // An index without a page is ignored, and a page already on screen is not shown again.
    if (!page || page->IsVisible())
        return;
    ShowPage(k);
    m_reduction.SetVisible(k == SETUP || k == MIX || k == OUTPUT);
}

bool AlgoOpalBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (!AlgoTableBall::GetFaderParam(fader, address))
        GetDefaultFaderParam(fader, address);
    return true;
}

bool AlgoOpalBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        // For example, TAB_MIX is 1002 and gives index 2. The pointer comparison is needed as
        // well, since another widget could carry an id in the same range.
        const int k = sender->GetId() - TAB_SETUP;
        if (k >= SETUP && k <= OUTPUT && Page(k) && sender == &Page(k)->Tab()) {
            ShowOpalPage(k);
            return true;
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The fader fields may show delays, whose texts follow the rate.
        if (DeviceBaseBall* device = GetDevice())
            for (int fader = 0; fader < DeviceBaseBall::FADER_COUNT; ++fader)
                if (UiBall* field = device->GetFaderField(fader))
                    field->Invalidate();
        return true;
    }
    return AlgoTableBall::Notify(code, sender, argument);
}
