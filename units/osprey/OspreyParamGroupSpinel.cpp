/*
 * Defines the up-mix parameters once, as offsets, and places them on either engine's block of ids.
 * The constructor picks the preset type and base, and the table group adds that base to the rows.
 * The two limit methods check for a row first, then leave the answer to the table group.
 */
#include "units/osprey/OspreyParamGroupSpinel.h"

#include "device/params/ParamTableCheck.h"
#include "platform/posix/SysLog.h"
#include "units/osprey/OspreyParamGroupEngGeneral.h"

namespace {

// In these lists a name's position is the parameter's value, so each must have as many entries as
// its row's range: four here for 0..3, ten spectrum names for 0..9. Inserting a name in the middle
// would change the meaning of stored values.
constexpr const char* const kContentStatus[] = {"Not Norm.", "A/85 Norm.", "R128 Norm.", "TR-B32 Norm."};
constexpr const char* const kLimitLink[] = {"C, LR, LFE", "LCR, LFE", "All"};
constexpr const char* const kLimitProfile[] = {"Dynamic", "AC3 Codec", "Universal", "Loud", "Voice"};
constexpr const char* const kFormatConversion[] = {"Off", "DownMix", "Osprey"};
constexpr const char* const kInputSelect[] = {"Main Only", "Main Priority", "Aux Priority"};
constexpr const char* const kDetect[] = {"24 bit", "20 bit", "16 bit", "-60 dB", "-50 dB"};
constexpr const char* const kLfeSlope[] = {"Off", "2nd", "4th"};
constexpr const char* const kSurroundSpectrum[] = {
    "Bypass", "Lo Cut", "Lean", "Hi Tilt", "Acoustic", "Sad", "Hi Cut", "Smiley", "Fat", "Lo Tilt",
};
constexpr const char* const kDecorrelate[] = {"Rotate", "Dry", "Close", "Dorsal", "Lateral", "Diffuse", "Wet"};

// Offsets from the engine's block; 48 switches the channel buttons between mute (0) and solo (1),
// 49..54 solo and 55..60 mute L, C, R, LS, LFE, RS.
constexpr ParamRow kRows[] = {
    Row(34, "Bypass", 0, 1),
    Row(35, "Fader", 0, 720, FORMAT_OUTPUT_LEVEL).Short("Fader"),
    Row(38, "Content Status", 0, 3).Names(kContentStatus),
    Row(39, "Threshold", -120, 0, FORMAT_TENTH_DBFS).Short("Limit Thresh."),
    Row(40, "Link", 0, 2).Names(kLimitLink).Short("Limit Link"),
    Row(41, "Profile", 0, 4).Names(kLimitProfile).Short("Limit Profile"),
    Row(42, "Format Conv.", 0, 2).Names(kFormatConversion),
    Row(43, "Gain Center", -180, 60, FORMAT_TENTH_DB).Short("Mixdown Gain C"),
    Row(44, "Gain Surround", -180, 60, FORMAT_TENTH_DB).Short("Mixdown Gain Sr"),
    Row(45, "Input Select", 0, 2).Names(kInputSelect),
    Row(46, "Detect", 0, 4).Names(kDetect),
    Row(47, "Dissolve", 0, 59, FORMAT_DISSOLVE),
    Row(48, "", 0, 1),
    Row(49, "", 0, 1), Row(50, "", 0, 1), Row(51, "", 0, 1), Row(52, "", 0, 1), Row(53, "", 0, 1), Row(54, "", 0, 1),
    Row(55, "", 0, 1), Row(56, "", 0, 1), Row(57, "", 0, 1), Row(58, "", 0, 1), Row(59, "", 0, 1), Row(60, "", 0, 1),
    Row(61, "Left Front", 0, 840, FORMAT_OUTPUT_LEVEL),
    Row(62, "Center", 0, 840, FORMAT_OUTPUT_LEVEL),
    Row(63, "Right Front", 0, 840, FORMAT_OUTPUT_LEVEL),
    Row(64, "Left Surround", 0, 840, FORMAT_OUTPUT_LEVEL),
    Row(65, "LFE", 0, 840, FORMAT_OUTPUT_LEVEL),
    Row(66, "Right Surround", 0, 840, FORMAT_OUTPUT_LEVEL),
    Row(67, "Reference Level", -50, 0, FORMAT_HALF_DB),
    Row(68, "C Contour Style", 1, 4).Discrete(),
    Row(69, "L/R Process", 0, 100).Unit("%"),
    Row(70, "LFE Proc. Hi Cut", 24, 104, FORMAT_FREQ_LADDER),
    Row(71, "LFE Slope", 0, 2).Names(kLfeSlope),
    Row(72, "Surround Delay", 0, 1000, FORMAT_TENTH_MS),
    Row(73, "Sr Contour Style", 1, 4).Discrete(),
    Row(74, "Sr Spectrum", 0, 9).Names(kSurroundSpectrum),
    Row(75, "Decorrelate", 0, 6).Names(kDecorrelate),
    Row(76, "Decorrelate Tone", -40, 40),
    Row(77, "Focus", -50, 50),
    Row(78, "In Gain", -180, 180, FORMAT_TENTH_DB),
};
// Checked while compiling, so a table that breaks the rules stops the build. Offsets 36 and 37
// have no row; on engine 1 they are ids 334 and 335.
static_assert(CheckParamTable(kRows, OspreyParamGroupSpinel::GROUP));

}  // namespace

// The index is folded to 0 or 1 for the type, the base and m_engine alike, so the three agree:
// index 1 starts at 387, which puts "Bypass" (34) at 421, and index 5 behaves as engine 0 with
// base 298.
OspreyParamGroupSpinel::OspreyParamGroupSpinel(int engine)
    : ParamTableGroup(AvocetParamGroupEngGeneral::TypeOf(OspreyParamGroupEngGeneral::Engine(engine)), GROUP, kRows,
                      ParamSuffixRule{}, OspreyParamGroupEngGeneral::BaseOf(engine)),
      m_engine(OspreyParamGroupEngGeneral::Engine(engine))
{
}

int32_t OspreyParamGroupSpinel::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    // The row is looked up before the base class is asked, so an id in a gap or outside the block
    // gets a defined answer and a log line.
    if (!GetRow(id)) {
        SysLog::Write("OspreyParamGroupSpinel::GetParamMin(): Warning: Returning 0. paramID: %i", id);
        return 0;
    }
    return ParamTableGroup::GetParamMin(device, id);
}

int32_t OspreyParamGroupSpinel::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    // Zero is also a real maximum, as for "Threshold" (-120..0), so a caller cannot tell a missing
    // row from the value alone.
    if (!GetRow(id)) {
        SysLog::Write("OspreyParamGroupSpinel::GetParamMax(): Warning: Returning 0. paramID: %i", id);
        return 0;
    }
    return ParamTableGroup::GetParamMax(device, id);
}
