/*
 * Builds the Cobalt parameter table at compile time and binds it to one engine's block of ids. The
 * rows come from local arrays and from limiter and input rows that Kyanite also uses, joined into
 * one table. The constructor picks the engine's type and id base, and the two range methods look
 * limits up in the rows.
 */
#include "units/plover/PloverParamGroupCobalt.h"

#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetProcessingNames.h"
#include "device/avocet/AvocetRowLimit.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"
#include "units/plover/PloverProcessingRows.h"

#include <array>
#include <iterator>

namespace {

using C = PloverParamGroupCobalt;
using namespace AvocetProcessingNames;
using namespace PloverProcessingRows;

constexpr ParamRef kReadsUnit[] = {{OWN_GROUP, C::DELAY_UNIT}};
constexpr ParamRef kReadsLoudnessUnit[] = {{OWN_GROUP, C::LOUDNESS_UNIT}};
// The reverse of kReadsUnit: both delays are formatted in the unit, so a change of unit touches
// both. A new row that reads DELAY_UNIT belongs here too.
constexpr ParamRef kOnDelays[] = {{OWN_GROUP, C::AUDIO_DELAY}, {OWN_GROUP, C::MAX_LOOK_AHEAD}};
constexpr ParamRef kOnTargetLevel[] = {{OWN_GROUP, C::TARGET_LEVEL}};

constexpr ParamRow kHead[] = {
    Row(C::BYPASS, "Bypass", 0, 1),
    Row(C::FADER, "Fader", 0, 720, FORMAT_OUTPUT_LEVEL).Short("Fader"),
    Row(C::AUDIO_DELAY, "Audio Delay", 0, 10000, FORMAT_DELAY_IN_UNIT).Reads(kReadsUnit),
    Row(C::DELAY_UNIT, "Delay Unit", 0, 5).Names(kDelayUnits).Dependants(kOnDelays),
    Row(C::TARGET_LEVEL, "Target Level", -90, -20, FORMAT_HALF_LOUDNESS).Reads(kReadsLoudnessUnit),
    Row(C::MAX_REDUCTION, "Max Reduction", -100, 0, FORMAT_FIFTH_DB),
    Row(C::MAX_BOOST, "Max Boost", 0, 100, FORMAT_FIFTH_DB),
    Row(C::AVG_RATE, "Avg. Rate", 2, 36, FORMAT_AVERAGING_RATE),
    Row(C::CORRECTION, "Correction", 0, 16, FORMAT_CORRECTION_PERCENT),
    Row(C::SLOW_WINDOW, "Slow Window", 0, 40, FORMAT_HALF_DB),
    Row(C::FREEZE_LEVEL, "Freeze Level", -100, -20, FORMAT_BELOW_TARGET),
    Row(C::FREEZE_HOLD, "Freeze Hold", 0, 50, FORMAT_TENTH_S),
    Row(C::PRE_PROCESS, "Pre Process", 0, 2).Names(kPreProcess),
    Row(C::STRIDENCY, "Stridency Reduct.", 0, 4).Names(kStridency),
};
constexpr ParamRow kLoudness[] = {
    Row(C::LOUDNESS_UNIT, "Loudness Unit", 0, 1).Names(kLoudnessUnits).Dependants(kOnTargetLevel),
    Row(C::MAX_LOOK_AHEAD, "Max Look-ahead", 0, 10000, FORMAT_DELAY_IN_UNIT).Reads(kReadsUnit),
};
// LimiterRows and InputRows take only their first offset, 48 and 55 here, which lets Kyanite place
// the same rows elsewhere.
constexpr auto kRows = JoinRowArrays(std::to_array(kHead), LimiterRows(C::GAIN_TRIM), std::to_array(kLoudness),
                                     InputRows(C::IN_GAIN_L));
static_assert(CheckParamTable(kRows, C::GROUP));
// Offsets 34..60 need 27 rows; 14 and 2 are written here, so the joined limiter and input rows
// must bring 11. A forgotten row stops the build.
static_assert(std::size(kRows) == C::LAST_OFFSET - C::FIRST_OFFSET + 1);

}  // namespace

// Type and base use the same test, so they agree: engine 1 gets ids from 456, and any other value
// gets 318.
PloverParamGroupCobalt::PloverParamGroupCobalt(int engine)
    : ParamTableGroup(AvocetParamGroupEngGeneral::TypeOf(engine == 1 ? 1 : 0), GROUP, kRows, ParamSuffixRule{},
                      AvocetParamGroupEngGeneral::BaseOf(engine == 1 ? 1 : 0))
{
}

// The false flag asks for the row's lower limit; the text names the caller in the warning line.
int32_t PloverParamGroupCobalt::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, false, "PloverParamGroupCobalt::GetParamMin()");
}

// The true flag asks for the upper limit, for example 40 for SLOW_WINDOW.
int32_t PloverParamGroupCobalt::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, true, "PloverParamGroupCobalt::GetParamMax()");
}
