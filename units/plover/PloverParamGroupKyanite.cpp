/*
 * Builds the Kyanite parameter table at compile time and binds it to one engine's block of ids. It
 * follows the same pattern as Cobalt, sharing the limiter and input rows but placing them at other
 * offsets. Its links between rows go further, because the total delay is derived from three other
 * parameters. The constructor chooses type and id base, and the range methods read limits from the
 * rows.
 */
#include "units/plover/PloverParamGroupKyanite.h"

#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetProcessingNames.h"
#include "device/avocet/AvocetRowLimit.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"
#include "units/plover/PloverProcessingRows.h"

#include <array>
#include <iterator>

namespace {

using K = PloverParamGroupKyanite;
using namespace AvocetProcessingNames;
using namespace PloverProcessingRows;

constexpr ParamRef kReadsUnit[] = {{OWN_GROUP, K::DELAY_UNIT}};
// Each of these three must in turn name TOTAL_DELAY among its dependants, through kOnTotal or
// kOnDelays; otherwise a change to it would not be linked to the total.
constexpr ParamRef kReadsTotal[] = {{OWN_GROUP, K::DELAY_UNIT}, {OWN_GROUP, K::AUDIO_DELAY}, {OWN_GROUP, K::LOOK_AHEAD}};
constexpr ParamRef kReadsLoudnessUnit[] = {{OWN_GROUP, K::LOUDNESS_UNIT}};
constexpr ParamRef kOnTotal[] = {{OWN_GROUP, K::TOTAL_DELAY}};
// Names the total as well as the audio delay, since both are formatted in the chosen unit.
constexpr ParamRef kOnDelays[] = {{OWN_GROUP, K::AUDIO_DELAY}, {OWN_GROUP, K::TOTAL_DELAY}};
// Both rows read LOUDNESS_UNIT for their text, so a change of unit concerns both.
constexpr ParamRef kOnLoudness[] = {{OWN_GROUP, K::NORMALIZED_LEVEL}, {OWN_GROUP, K::LOUDNESS_TARGET}};

constexpr ParamRow kHead[] = {
    Row(K::BYPASS, "Bypass", 0, 1),
    Row(K::FADER, "Fader", 0, 720, FORMAT_OUTPUT_LEVEL).Short("Fader"),
    Row(K::AUDIO_DELAY, "Audio Delay", 0, 10000, FORMAT_DELAY_IN_UNIT).Reads(kReadsUnit).Dependants(kOnTotal),
    Row(K::DELAY_UNIT, "Delay Unit", 0, 5).Names(kDelayUnits).Dependants(kOnDelays),
};
// An array of its own because offset 43 falls between the limiter rows, from 38, and the input
// rows, from 44.
constexpr ParamRow kLoudnessUnit[] = {
    Row(K::LOUDNESS_UNIT, "Loudness Unit", 0, 1).Names(kLoudnessUnits).Dependants(kOnLoudness),
};
// Position does not follow offset here: PROFILE_AB is at index 18 of the joined table, after 16
// earlier rows and two of these, while its offset less 34 is 29. Find a row by its id, not by
// counting.
constexpr ParamRow kNormaliser[] = {
    Row(K::LOUDNESS_TARGET, "Loudness Target", -64, -24, FORMAT_HALF_LOUDNESS_ABOVE_0).Reads(kReadsLoudnessUnit),
    Row(K::LRA_TARGET_MAX, "LRA Target Max", 0, 6).Names(kLraMax).Continuous(),
    Row(K::PROFILE_AB, "Profile A/B", 0, 1).Names(kProfileAB),
    Row(K::PROGRAM_GENRE, "Program Genre", 0, 5).Names(kGenres),
    Row(K::PROGRAM_GENRE_B, "Program Genre B", 0, 5).Names(kGenres),
    Row(K::PROCESSING_RATE, "Processing Rate", 0, 2).Names(kRates),
    Row(K::LOUDNESS_LIMIT, "Loudness Limit", 10, 30).Unit("LU"),
    Row(K::MAX_REDUCTION, "Max Reduction", -100, 0, FORMAT_FIFTH_DB).Unit("dB"),
    Row(K::MAX_BOOST, "Max Boost", 0, 100, FORMAT_FIFTH_DB).Unit("dB"),
    Row(K::DELAY, "Delay", 0, 50).Unit("ms"),
    Row(K::STEREO_OFFSET, "Stereo Offset", -12, 12).Short("Stereo Offset"),
    Row(K::PLOT_SOURCE, "Plot Source", 0, 3).Names(kPlotSources),
    Row(K::RESET, "Reset", 0, 1),
    Row(K::LOOK_AHEAD, "Look-ahead Delay", 0, 1).Names(kLookAhead).Dependants(kOnTotal),
    Row(K::HISTORY_LENGTH, "History Length", 0, 8).Names(kHistory),
    Row(K::HISTORY_LENGTH_B, "History Length B", 0, 8).Names(kHistory),
    Row(K::INPUT_CONTENT, "Input Content", 0, 1).Names(kInputContent),
    Row(K::INPUT_CONTENT_B, "Input Content B", 0, 1).Names(kInputContent),
    Row(K::SCALE, "Scale", 0, 1).Names(kScales),
    Row(K::RESOLUTION, "Resolution", 0, 3).Names(kResolutions),
    Row(K::NORMALIZED_LEVEL, "Normalized Level", -320, -120, FORMAT_TENTH_LOUDNESS_ABOVE_0).Reads(kReadsLoudnessUnit),
    // Shown, never set: the larger of Audio Delay and the look-ahead time.
    Row(K::TOTAL_DELAY, "Total Delay", 0, 0, FORMAT_TOTAL_DELAY).Reads(kReadsTotal),
};
// In the unit's own order: the profile switch and the second profile's genre stand among the first's.
constexpr auto kRows = JoinRowArrays(std::to_array(kHead), LimiterRows(K::GAIN_TRIM), std::to_array(kLoudnessUnit),
                                     InputRows(K::IN_GAIN_L), std::to_array(kNormaliser));
// Checks the joined table against group 7 during the build, so a rejected row never reaches a
// running program.
static_assert(CheckParamTable(kRows, K::GROUP));
// Offsets 34..71 need 38 rows: 4, 1 and 22 are written here and 11 come from the limiter and input
// rows. A new offset at the end needs both its row and a new LAST_OFFSET.
static_assert(std::size(kRows) == K::LAST_OFFSET - K::FIRST_OFFSET + 1);

}  // namespace

// Only engine 1 gets the block from 456; 0 and any other value get the one from 318, so
// LOUDNESS_TARGET is id 368 or 506.
PloverParamGroupKyanite::PloverParamGroupKyanite(int engine)
    : ParamTableGroup(AvocetParamGroupEngGeneral::TypeOf(engine == 1 ? 1 : 0), GROUP, kRows, ParamSuffixRule{},
                      AvocetParamGroupEngGeneral::BaseOf(engine == 1 ? 1 : 0))
{
}

// Lower limit, chosen by the false flag; for LOUDNESS_TARGET that is -64.
int32_t PloverParamGroupKyanite::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, false, "PloverParamGroupKyanite::GetParamMin()");
}

// Upper limit, chosen by the true flag. TOTAL_DELAY has 0 for both limits, so its range says
// nothing about the value shown.
int32_t PloverParamGroupKyanite::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, true, "PloverParamGroupKyanite::GetParamMax()");
}
