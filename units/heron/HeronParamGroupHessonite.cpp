/*
 * Describes the parameters of the Hessonite algorithm as one constant table checked at compile
 * time, and owns the id bases that the Hematite group uses as well. The constructor joins the
 * table to an engine's type and base, after which an id is the base plus a row's offset. Several
 * texts depend on other parameters, so rows carry links in both directions, and Total Delay is
 * formed from three others. Range questions pass through the shared row limit helper.
 */
#include "units/heron/HeronParamGroupHessonite.h"

#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetProcessingNames.h"
#include "device/avocet/AvocetRowLimit.h"
#include "device/params/ParamTableCheck.h"

namespace {

using H = HeronParamGroupHessonite;
using namespace AvocetProcessingNames;

// The contour styles read 0 as "Off", though their range starts at 1.
constexpr ParamValueLabel kStyleOff[] = {{0, "Off"}, {0, nullptr}};
// Used by both contour style rows; the Hematite table has the same two rows without a label for 0.
constexpr ParamTextCase kStyleTexts[] = {{{}, kStyleOff}};

constexpr ParamRef kReadsUnit[] = {{OWN_GROUP, H::DELAY_UNIT}};
// Total Delay has the range 0 to 0, so its text has to come from these three: the unit, the audio
// delay and the look-ahead.
constexpr ParamRef kReadsTotal[] = {{OWN_GROUP, H::DELAY_UNIT}, {OWN_GROUP, H::AUDIO_DELAY}, {OWN_GROUP, H::LOOK_AHEAD}};
constexpr ParamRef kReadsLoudnessUnit[] = {{OWN_GROUP, H::LOUDNESS_UNIT}};
// Used by Audio Delay and Look-ahead Delay, two of the three parameters that Total Delay reads.
constexpr ParamRef kOnTotal[] = {{OWN_GROUP, H::TOTAL_DELAY}};
// The unit is the third one. It lists Audio Delay as well, whose own text is shown in that unit.
constexpr ParamRef kOnDelays[] = {{OWN_GROUP, H::AUDIO_DELAY}, {OWN_GROUP, H::TOTAL_DELAY}};
// Both rows that read the loudness unit; keep this list in step with the uses of
// kReadsLoudnessUnit.
constexpr ParamRef kOnLoudness[] = {{OWN_GROUP, H::LOUDNESS_TARGET}, {OWN_GROUP, H::NORMALIZED_LEVEL}};

// The offsets differ from the Hematite table's even for parameters of the same name, so rows can't
// be copied across by number. Plain numbers must match the enum: mute/solo flag 53, solos 54 to
// 59, mutes 60 to 65, levels 66 to 71, weights 83 to 88 and downmix weights 89 to 94. The rows
// ending in B share the value names and ranges of their first versions, so a changed list of
// genres, history lengths or input contents needs both ranges adjusted.
constexpr ParamRow kRows[] = {
    Row(H::BYPASS, "Bypass", 0, 1),
    Row(H::IN_GAIN, "In Gain", -180, 180, FORMAT_TENTH_DB),
    Row(H::FADER, "Fader", 0, 720, FORMAT_OUTPUT_LEVEL),
    Row(H::AUDIO_DELAY, "Audio Delay", 0, 10000, FORMAT_DELAY_IN_UNIT).Reads(kReadsUnit).Dependants(kOnTotal),
    Row(H::DELAY_UNIT, "Delay Unit", 0, 5).Names(kDelayUnits).Dependants(kOnDelays),
    Row(H::LOUDN_CORRECT, "Loudn. Correct", 0, 3).Names(kLoudnCorrect),
    Row(H::LOUDNESS_UNIT, "Loudness Unit", 0, 1).Names(kLoudnessUnits).Dependants(kOnLoudness),
    Row(H::FORMAT_CONV, "Format Conv.", 0, 2).Names(kFormatConv),
    Row(H::INPUT_SELECT, "Input Select", 0, 2).Names(kInputSelect),
    Row(H::CENTER_TRIM, "Center Trim", -180, 180, FORMAT_TENTH_DB),
    Row(H::LATERAL_TRIM, "Lateral Trim", -180, 180, FORMAT_TENTH_DB),
    Row(H::LFE_TRIM, "LFE Trim", -180, 180, FORMAT_TENTH_DB),
    Row(H::THRESHOLD, "Threshold", -120, 0, FORMAT_TENTH_DBFS),
    Row(H::LINK, "Link", 0, 2).Names(kLink),
    Row(H::PROFILE, "Profile", 0, 4).Names(kProfiles),
    Row(H::GAIN_CENTER, "Gain Center", -180, 60, FORMAT_TENTH_DB).Short("Mixdown Gain C"),
    Row(H::GAIN_SURROUND, "Gain Surround", -180, 60, FORMAT_TENTH_DB).Short("Mixdown Gain Sr"),
    Row(H::DETECT, "Detect", 0, 4).Names(kDetect),
    Row(H::DISSOLVE, "Dissolve", 0, 59, FORMAT_DISSOLVE),
    Flag(53), Flag(54), Flag(55), Flag(56), Flag(57), Flag(58), Flag(59),
    Flag(60), Flag(61), Flag(62), Flag(63), Flag(64), Flag(65),
    Level(66, 0), Level(67, 1), Level(68, 2), Level(69, 3), Level(70, 4), Level(71, 5),
    Row(H::REFERENCE_LEVEL, "Reference Level", -50, 0, FORMAT_HALF_DB),
    Row(H::C_CONTOUR_STYLE, "C Contour Style", 1, 4).Discrete().Texts(kStyleTexts),
    // The unit's percent: "50 %".
    Row(H::LR_PROCESS, "L/R Process", 0, 100).Unit("%"),
    Row(H::LFE_HI_CUT, "LFE Proc. Hi Cut", 24, 104, FORMAT_FREQ_LADDER),
    Row(H::LFE_SLOPE, "LFE Slope", 0, 2).Names(kLfeSlope),
    Row(H::SURROUND_DELAY, "Surround Delay", 0, 1000, FORMAT_TENTH_MS),
    Row(H::SR_CONTOUR_STYLE, "Sr Contour Style", 1, 4).Discrete().Texts(kStyleTexts),
    Row(H::SR_SPECTRUM, "Sr Spectrum", 0, 9).Names(kSrSpectrum),
    Row(H::DECORRELATE, "Decorrelate", 0, 6).Names(kDecorrelate),
    Row(H::DECORRELATE_TONE, "Decorrelate Tone", -40, 40),
    Row(H::FOCUS, "Focus", -50, 50),
    Weight(83, 0), Weight(84, 1), Weight(85, 2), Weight(86, 3), Weight(87, 4), Weight(88, 5),
    Weight(89, 0), Weight(90, 1), Weight(91, 2), Weight(92, 3), Weight(93, 4), Weight(94, 5),
    Row(H::TARGET, "Target", 0, 1).Names(kTargets),
    Row(H::LFE_PROCESS, "LFE Process", 0, 1).Names(kLfeProcess),
    Row(H::LOUDNESS_TARGET, "Loudness Target", -64, -24, FORMAT_HALF_LOUDNESS).Reads(kReadsLoudnessUnit),
    Row(H::LRA_TARGET_MAX, "LRA Target Max", 0, 6).Names(kLraMax).Continuous(),
    Row(H::PROGRAM_GENRE, "Program Genre", 0, 5).Names(kGenres),
    Row(H::PROCESSING_RATE, "Processing Rate", 0, 2).Names(kRates),
    Row(H::LOUDNESS_LIMIT, "Loudness Limit", 10, 30, FORMAT_HALF_LU).Unit("LU"),
    Row(H::MAX_REDUCTION, "Max Reduction", -100, 0, FORMAT_FIFTH_DB).Unit("dB"),
    Row(H::MAX_BOOST, "Max Boost", 0, 100, FORMAT_FIFTH_DB).Unit("dB"),
    Row(H::DELAY, "Delay", 0, 50).Unit("ms"),
    Row(H::STEREO_OFFSET, "Stereo Offset", -12, 12, FORMAT_STEREO_OFFSET_LU).Short("Stereo Offset"),
    Row(H::PLOT_SOURCE, "Plot Source", 0, 3).Names(kPlotSources),
    Row(H::RESET, "Reset", 0, 1),
    Row(H::LOOK_AHEAD, "Look-ahead Delay", 0, 1).Names(kLookAhead).Dependants(kOnTotal),
    Row(H::HISTORY_LENGTH, "History Length", 0, 8).Names(kHistory),
    Row(H::PROFILE_AB, "Profile A/B", 0, 1).Names(kProfileAB),
    Row(H::PROGRAM_GENRE_B, "Program Genre B", 0, 5).Names(kGenres),
    Row(H::HISTORY_LENGTH_B, "History Length B", 0, 8).Names(kHistory),
    Row(H::INPUT_CONTENT, "Input Content", 0, 1).Names(kInputContent),
    Row(H::INPUT_CONTENT_B, "Input Content B", 0, 1).Names(kInputContent),
    Row(H::SCALE, "Scale", 0, 1).Names(kScales),
    Row(H::RESOLUTION, "Resolution", 0, 3).Names(kResolutions),
    Row(H::NORMALIZED_LEVEL, "Normalized Level", -320, -120, FORMAT_TENTH_LOUDNESS).Reads(kReadsLoudnessUnit),
    Row(H::TOTAL_DELAY, "Total Delay", 0, 0, FORMAT_TOTAL_DELAY).Reads(kReadsTotal),
};
static_assert(CheckParamTable(kRows, H::GROUP));
// Offsets 34 to 118 make 85 rows; a missing or extra one stops the build.
static_assert(std::size(kRows) == H::LAST_OFFSET - H::FIRST_OFFSET + 1);

// The bases lie 138 ids apart. Engine 0's rows cover 352 to 436 and engine 1's 490 to 574, so the
// two never overlap. The preset pages' text bases for engines 1 and 2 hold the same two numbers
// and must change with them.
constexpr int32_t kBases[] = {318, 456};

}  // namespace

// Any engine but 1 gives 318, so an unexpected number can't index past the table.
int32_t HeronParamGroupHessonite::BaseOf(int engine)
{
    return kBases[engine == 1 ? 1 : 0];
}

// The type is chosen by the same test as BaseOf, which keeps an engine's type and ids together.
HeronParamGroupHessonite::HeronParamGroupHessonite(int engine)
    : ParamTableGroup(AvocetParamGroupEngGeneral::TypeOf(engine == 1 ? 1 : 0), GROUP, kRows, ParamSuffixRule{},
                      BaseOf(engine))
{
}

// The false asks the helper for the row's lower limit; GetParamMax passes true for the upper one.
int32_t HeronParamGroupHessonite::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, false, "HeronParamGroupHessonite::GetParamMin()");
}

int32_t HeronParamGroupHessonite::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, true, "HeronParamGroupHessonite::GetParamMax()");
}
