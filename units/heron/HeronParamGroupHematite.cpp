/*
 * Describes the parameters of the Hematite algorithm as one constant table, checked at compile
 * time, and serves both processing engines from it. A row is stored by offset, and the engine's id
 * base turns it into an id: Target Level, offset 52, is 370 on engine 0 and 508 on engine 1. The
 * links between rows tell which parameters a text is formed from and which ones a change affects.
 * Range questions go to the shared row limit helper.
 */
#include "units/heron/HeronParamGroupHematite.h"

#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetProcessingNames.h"
#include "device/avocet/AvocetRowLimit.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "units/heron/HeronParamGroupHessonite.h"

namespace {

using H = HeronParamGroupHematite;
using namespace AvocetProcessingNames;

// The delays are shown in the chosen unit, so their text depends on this second parameter.
constexpr ParamRef kReadsUnit[] = {{OWN_GROUP, H::DELAY_UNIT}};
constexpr ParamRef kReadsLoudnessUnit[] = {{OWN_GROUP, H::LOUDNESS_UNIT}};
// The reverse of kReadsUnit: both rows that read the delay unit are listed here. A new row that
// reads the unit belongs in this list too.
constexpr ParamRef kOnDelays[] = {{OWN_GROUP, H::AUDIO_DELAY}, {OWN_GROUP, H::MAX_LOOK_AHEAD}};
// The reverse of kReadsLoudnessUnit, for the one row that reads it.
constexpr ParamRef kOnTargetLevel[] = {{OWN_GROUP, H::TARGET_LEVEL}};

// One row for each offset. Weight, Flag and Level rows give plain offsets, which must match the
// enum: weights 38 to 43 and downmix weights 44 to 49, then the mute/solo flag 78, solos 79 to 84,
// mutes 85 to 90 and levels 91 to 96. The second argument of Weight and Level runs from 0 to 5
// within each block of six.
constexpr ParamRow kRows[] = {
    Row(H::BYPASS, "Bypass", 0, 1),
    Row(H::FADER, "Fader", 0, 720, FORMAT_OUTPUT_LEVEL).Short("Fader"),
    Row(H::AUDIO_DELAY, "Audio Delay", 0, 10000, FORMAT_DELAY_IN_UNIT).Reads(kReadsUnit),
    Row(H::DELAY_UNIT, "Delay Unit", 0, 5).Names(kDelayUnits).Dependants(kOnDelays),
    Weight(38, 0), Weight(39, 1), Weight(40, 2), Weight(41, 3), Weight(42, 4), Weight(43, 5),
    Weight(44, 0), Weight(45, 1), Weight(46, 2), Weight(47, 3), Weight(48, 4), Weight(49, 5),
    Row(H::TARGET, "Target", 0, 1).Names(kTargets),
    Row(H::LFE_PROCESS, "LFE Process", 0, 1).Names(kLfeProcess),
    Row(H::TARGET_LEVEL, "Target Level", -90, -20, FORMAT_HALF_LOUDNESS).Reads(kReadsLoudnessUnit),
    Row(H::MAX_REDUCTION, "Max Reduction", -100, 0, FORMAT_FIFTH_DB),
    Row(H::MAX_BOOST, "Max Boost", 0, 100, FORMAT_FIFTH_DB),
    Row(H::AVG_RATE, "Avg. Rate", 2, 36, FORMAT_AVERAGING_RATE),
    Row(H::CORRECTION, "Correction", 0, 16, FORMAT_CORRECTION_PERCENT),
    Row(H::SLOW_WINDOW, "Slow Window", 0, 40, FORMAT_HALF_DB),
    Row(H::FREEZE_LEVEL, "Freeze Level", -100, -20, FORMAT_BELOW_TARGET),
    Row(H::FREEZE_HOLD, "Freeze Hold", 0, 50, FORMAT_TENTH_S),
    Row(H::PRE_PROCESS, "Pre Process", 0, 2).Names(kPreProcess),
    Row(H::STRIDENCY, "Stridency Reduct.", 0, 4).Names(kStridency),
    Row(H::CENTER_TRIM, "Center Trim", -180, 180, FORMAT_TENTH_DB),
    Row(H::LATERAL_TRIM, "Lateral Trim", -180, 180, FORMAT_TENTH_DB),
    Row(H::LFE_TRIM, "LFE Trim", -180, 180, FORMAT_TENTH_DB),
    Row(H::THRESHOLD, "Threshold", -120, 0, FORMAT_TENTH_DBFS).Short("Limit Thresh."),
    Row(H::LINK, "Link", 0, 2).Names(kLink).Short("Limit Link"),
    Row(H::PROFILE, "Profile", 0, 4).Names(kProfiles).Short("Limit Profile"),
    Row(H::STEREO_OFFSET, "Stereo Offset", -12, 12, FORMAT_STEREO_OFFSET_LU).Short("Stereo Offset"),
    Row(H::FORMAT_CONV, "Format Conv.", 0, 2).Names(kFormatConv),
    Row(H::GAIN_CENTER, "Gain Center", -180, 60, FORMAT_TENTH_DB).Short("Mixdown Gain C"),
    Row(H::GAIN_SURROUND, "Gain Surround", -180, 60, FORMAT_TENTH_DB).Short("Mixdown Gain Sr"),
    Row(H::LOUDN_CORRECT, "Loudn. Correct", 0, 3).Names(kLoudnCorrect).Short("Loudness Correct"),
    Row(H::LOUDNESS_UNIT, "Loudness Unit", 0, 1).Names(kLoudnessUnits).Dependants(kOnTargetLevel),
    Row(H::MAX_LOOK_AHEAD, "Max Look-ahead", 0, 10000, FORMAT_DELAY_IN_UNIT).Reads(kReadsUnit),
    Row(H::INPUT_SELECT, "Input Select", 0, 2).Names(kInputSelect),
    Row(H::DETECT, "Detect", 0, 4).Names(kDetect),
    Row(H::DISSOLVE, "Dissolve", 0, 59, FORMAT_DISSOLVE),
    Flag(78), Flag(79), Flag(80), Flag(81), Flag(82), Flag(83), Flag(84),
    Flag(85), Flag(86), Flag(87), Flag(88), Flag(89), Flag(90),
    Level(91, 0), Level(92, 1), Level(93, 2), Level(94, 3), Level(95, 4), Level(96, 5),
    Row(H::REFERENCE_LEVEL, "Reference Level", -50, 0, FORMAT_HALF_DB),
    Row(H::C_CONTOUR_STYLE, "C Contour Style", 1, 4).Discrete(),
    // The unit's percent: "50 %".
    Row(H::LR_PROCESS, "L/R Process", 0, 100).Unit("%"),
    Row(H::LFE_HI_CUT, "LFE Proc. Hi Cut", 24, 104, FORMAT_FREQ_LADDER),
    Row(H::LFE_SLOPE, "LFE Slope", 0, 2).Names(kLfeSlope),
    Row(H::SURROUND_DELAY, "Surround Delay", 0, 1000, FORMAT_TENTH_MS),
    Row(H::SR_CONTOUR_STYLE, "Sr Contour Style", 1, 4).Discrete(),
    Row(H::SR_SPECTRUM, "Sr Spectrum", 0, 9).Names(kSrSpectrum),
    Row(H::DECORRELATE, "Decorrelate", 0, 6).Names(kDecorrelate),
    Row(H::DECORRELATE_TONE, "Decorrelate Tone", -40, 40),
    Row(H::FOCUS, "Focus", -50, 50),
    Row(H::IN_GAIN, "In Gain", -180, 180, FORMAT_TENTH_DB),
};
static_assert(CheckParamTable(kRows, H::GROUP));
// Offsets 34 to 108 need 75 rows, so a row dropped or added without moving the enum's ends stops
// the build.
static_assert(std::size(kRows) == H::LAST_OFFSET - H::FIRST_OFFSET + 1);

}  // namespace

// The type and the id base both treat every engine but 1 as engine 0, so they cannot disagree. The
// base comes from the Hessonite group because both algorithms use the same block of ids; only the
// group number tells them apart. Id 353, offset 35 on engine 0, is the fader here but the input
// gain there.
HeronParamGroupHematite::HeronParamGroupHematite(int engine)
    : ParamTableGroup(AvocetParamGroupEngGeneral::TypeOf(engine == 1 ? 1 : 0), GROUP, kRows, ParamSuffixRule{},
                      HeronParamGroupHessonite::BaseOf(engine))
{
}

// Differs from GetParamMax only in the false that selects the lower limit and in the name passed
// along for messages.
int32_t HeronParamGroupHematite::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, false, "HeronParamGroupHematite::GetParamMin()");
}

int32_t HeronParamGroupHematite::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    return AvocetRowLimit(*this, device, id, true, "HeronParamGroupHematite::GetParamMax()");
}
