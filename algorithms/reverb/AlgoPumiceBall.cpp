/*
 * Describes the whole reverb editor as constant tables, so the constructor only has to hand a
 * finished record to the base class. Places, most of them a rect with a parameter id, are gathered
 * into panels, panels into pages, and pages, meters and fader rows into one record. The static
 * assertions check the place tables and the fader map at compile time, so a table they refuse
 * stops the build.
 */
#include "algorithms/reverb/AlgoPumiceBall.h"

#include "algorithms/reverb/ParamGroupPumice.h"
#include "algorithms/reverb/ScapeFrame.h"

namespace {

using P = ParamGroupPumice;

constexpr ScapeSpeakerBall::Layout kLayouts[] = {kScapeMusicLayout, kScapeCinemaLayout};
// Must stay a constant expression, because kOutput passes it to MakeSpeakerView as a template
// argument.
constexpr ScapeSpeakerSetup kSpeakers{kLayouts, P::OUTPUT_FORMAT, P::CENTER_CHANNEL};

constexpr PagePlace kMasterReverb[] = {Field({10, 35, 80}, P::MASTER_DECAY), Field({100, 35, 80}, P::REVERB_SIZE)};
constexpr PagePlace kMasterEarly[] = {Field({10, 35, 80}, P::PRE_DELAY), Field({100, 35, 80}, P::EARLY_START)};
constexpr PagePlace kWetLevels[] = {
    Field({10, 35, 80}, P::EARLY_LEVEL), Field({100, 35, 80}, P::REVERB_LEVEL), Field({10, 95, 80}, P::FRONT_LEVEL),
    Field({100, 95, 80}, P::CENTER_LEVEL), Field({190, 95, 80}, P::SURR_LEVEL),
};
constexpr PagePlace kMaster[] = {Field({10, 35, 80}, P::HI_COLOR), Field({10, 95, 80}, P::LO_COLOR)};
constexpr PagePlace kLocation[] = {
    Field({10, 35, 180}, P::LOCATION_TYPE), Field({200, 35, 85}, P::VARIATION), Field({295, 35, 85}, P::EARLY_SIZE),
};
constexpr PagePlace kOutput[] = {
    Field({10, 35, 110}, P::OUTPUT_FORMAT), Field({10, 95, 110}, P::CENTER_CHANNEL),
    Custom({130, 5, 260, 140}, &MakeSpeakerView<kSpeakers>),
};
constexpr PagePlace kLevels[] = {
    Field({10, 35, 90}, P::IN_LEVEL), Field({110, 35, 90}, P::OUT_LEVEL), Field({230, 35, 90}, P::DRY_LEVEL),
};
constexpr PagePlace kFrontColors[] = {
    Field({10, 35, 100}, P::FR_ER_LO), Field({120, 35, 100}, P::FR_ER_HI), Field({10, 95, 100}, P::FR_REV_LO),
    Field({120, 95, 100}, P::FR_REV_MID), Field({230, 95, 100}, P::FR_REV_HI),
};
constexpr PagePlace kSurroundColors[] = {
    Field({10, 35, 100}, P::SR_ER_LO), Field({120, 35, 100}, P::SR_ER_HI), Field({10, 95, 100}, P::SR_REV_LO),
    Field({120, 95, 100}, P::SR_REV_MID), Field({230, 95, 100}, P::SR_REV_HI),
};
// The same parameter as the first field of Master Reverb on the Main page, so one value has a
// field on two pages.
constexpr PagePlace kMasterDecay[] = {Field({10, 35, 100}, P::MASTER_DECAY)};
// The fields stand roughly like the loudspeakers: C in the middle at y 50, L and R beside it at
// 70, SL and SR behind them at 160.
constexpr PagePlace kChannelDecay[] = {
    Field({10, 70, 100}, P::L_DECAY), Field({120, 50, 100}, P::C_DECAY), Field({230, 70, 100}, P::R_DECAY),
    Field({30, 160, 100}, P::SL_DECAY), Field({210, 160, 100}, P::SR_DECAY),
};
constexpr PagePlace kModulation[] = {
    Field({10, 35, 150}, P::MOD_TYPE), Field({10, 95, 100}, P::MOD_RATE), Field({120, 95, 100}, P::MOD_DEPTH),
};
// The list is kept by hand: a new place table is checked only once it is added here.
static_assert(CheckPagePlaces(kMasterReverb) && CheckPagePlaces(kMasterEarly) && CheckPagePlaces(kWetLevels)
              && CheckPagePlaces(kMaster) && CheckPagePlaces(kLocation) && CheckPagePlaces(kOutput)
              && CheckPagePlaces(kLevels) && CheckPagePlaces(kFrontColors) && CheckPagePlaces(kSurroundColors)
              && CheckPagePlaces(kMasterDecay) && CheckPagePlaces(kChannelDecay) && CheckPagePlaces(kModulation));

// The rects have to fit together by hand: the upper row starts at 70 and is 120 high, so the lower
// one starts at 190; Wet Levels ends at 10 + 280 = 290, which leaves a gap of 10 before Master at
// 300.
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 190, 120}, "Master Reverb", kMasterReverb},
    {{210, 70, 190, 120}, "Master Early", kMasterEarly},
    {{10, 190, 280, 0}, "Wet Levels", kWetLevels},
    {{300, 190, 100, 0}, "Master", kMaster},
};
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, 0, 105}, "Location", kLocation},
    {{10, 115, 0, 160}, "Output Format", kOutput},
    {{10, 275, 0, 0}, "Levels", kLevels},
};
constexpr AlgoPanel kColorPanels[] = {
    {{10, 10, 0, PANEL_HALF}, "Front Colors", kFrontColors},
    {{10, PANEL_BELOW, 0, 0}, "Surround Colors", kSurroundColors},
};
constexpr AlgoPanel kDecayPanels[] = {
    {{10, 10, 0, 120}, "Master Decay", kMasterDecay},
    {{10, 130, 0, 0}, "Channel Decay", kChannelDecay},
};
constexpr AlgoPanel kModPanels[] = {{{10, 10, 0, 180}, "Reverb Modulation", kModulation}};
// Main is the one page with the header flag set, and its panels start at y 70 to leave room for
// it; those of the other pages start at 10.
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels}, {"Setup", nullptr, false, kSetupPanels},
    {"Color", nullptr, false, kColorPanels}, {"Decay", nullptr, false, kDecayPanels},
    {"Mod.", nullptr, false, kModPanels},
};

constexpr AlgoMeters kMeters[] = {
    {"Input", 0, 10, 140, kScapeStrips50},
    {"Output", 1, -210, 200, kScapeStrips50},
};

// A row has six slots, and FADER_NONE fills the unused ones. MASTER_DECAY stands in the first and
// the third row, so it can be reached beside the size and beside the channel decays.
constexpr FaderRow kFaderPages[] = {
    {P::LO_COLOR, P::HI_COLOR, P::MASTER_DECAY, P::REVERB_SIZE, P::PRE_DELAY, P::EARLY_START},
    {P::EARLY_LEVEL, P::REVERB_LEVEL, P::DRY_LEVEL, P::IN_LEVEL, P::OUT_LEVEL, FADER_NONE},
    {P::MASTER_DECAY, P::L_DECAY, P::C_DECAY, P::R_DECAY, P::SL_DECAY, P::SR_DECAY},
    {P::FR_ER_LO, P::FR_ER_HI, P::FR_REV_LO, P::FR_REV_MID, P::FR_REV_HI, FADER_NONE},
    {P::SR_ER_LO, P::SR_ER_HI, P::SR_REV_LO, P::SR_REV_MID, P::SR_REV_HI, FADER_NONE},
    {P::MOD_TYPE, P::MOD_RATE, P::MOD_DEPTH, FADER_NONE, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord = ScapeRecord(kPages, kMeters, kFaderPages, &AlgoBall::SetChannels51);
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoPumiceBall::AlgoPumiceBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
