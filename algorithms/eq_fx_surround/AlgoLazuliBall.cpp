/*
 * Defines the Lazuli chorus editor entirely through tables: fields grouped into panels, panels
 * into two pages, and two fader rows, all gathered in kRecord. The constructor passes the record
 * to the table-driven base and adds no behaviour of its own, so a change to the layout is a change
 * to these tables.
 */
#include "algorithms/eq_fx_surround/AlgoLazuliBall.h"

#include "algorithms/eq_fx_surround/ParamGroupLazuli.h"
#include "algorithms/eq_fx_surround/StereoFxMeters.h"

namespace {

using L = ParamGroupLazuli;

constexpr PagePlace kChorus[] = {
    Field({10, 35, 90}, L::SPEED), Field({110, 35, 90}, L::DEPTH), Field({210, 35, 90}, L::LFO_PHASE),
    Field({10, 95, 90}, L::GOLDEN_RATIO), Field({110, 95, 90}, L::PHASE_INVERT),
};
constexpr PagePlace kLevels[] = {
    Field({10, 35, 90}, L::MIX), Field({110, 35, 90}, L::IN_LEVEL), Field({210, 35, 90}, L::OUT_LEVEL),
};
constexpr PagePlace kFeedback[] = {
    Field({10, 35, 90}, L::FEEDBACK), Field({110, 35, 90}, L::FB_LO_CUT), Field({210, 35, 90}, L::FB_HI_CUT),
};
constexpr PagePlace kDelay[] = {
    Field({10, 35, 90}, L::DELAY), Field({110, 35, 90}, L::HI_CUT_FREQ), Field({210, 35, 90}, L::HI_CUT_ATT),
};
static_assert(CheckPagePlaces(kChorus) && CheckPagePlaces(kLevels) && CheckPagePlaces(kFeedback));
static_assert(CheckPagePlaces(kDelay));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 180}, "Chorus", kChorus},
    {{10, 250, 0, 0}, "Levels", kLevels},
};
constexpr AlgoPanel kSecondPanels[] = {
    {{10, 10, 0, 140}, "Feedback", kFeedback},
    {{10, 150, 0, 140}, "Delay", kDelay},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"FB", "Delay", false, kSecondPanels},
};

// The rows are arranged apart from the pages: the first joins chorus, feedback and delay settings.
// GOLDEN_RATIO and PHASE_INVERT are on neither row, so they can be set on the Main page only.
constexpr FaderRow kFaderPages[] = {
    {L::SPEED, L::DEPTH, L::FEEDBACK, L::DELAY, L::HI_CUT_FREQ, L::HI_CUT_ATT},
    {L::FB_LO_CUT, L::FB_HI_CUT, L::LFO_PHASE, L::MIX, L::IN_LEVEL, L::OUT_LEVEL},
};
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
// Checks the fader rows at compile time, so a row that breaks the map's rules does not build.
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoLazuliBall::AlgoLazuliBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}
