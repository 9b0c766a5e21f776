/*
 * Builds parameter rows at compile time for two groups whose ids differ by a constant offset. Each
 * row function adds `shift` to an id from ToolboxIds and fixes the row's range and texts; the two
 * variable templates at the end collect runs of neighbouring ids into tables for a given shift.
 * Rows with a name list start at 0 and end at the list's last index, so a list and its row's
 * maximum have to change together.
 */
#pragma once
#include "device/params/ParamRow.h"

#include <cstdint>

// The rows the Citrine toolbox and its eight-channel twin Coral share: generator, bass-management
// filters, output format and limiter, at Citrine's ids plus `shift` (Coral: 24).
constexpr const char* const kGeneratorTypeNames[] = {"Sine", "Pink Noise", "White Noise", "LPF Pink Noise",
                                                     "HPF Pink Noise"};
constexpr const char* const kToolboxOffOn[] = {"Off", "On"};
constexpr const char* const kLfeModeNames[] = {"Inactive", "Extract", "Distribute"};
constexpr const char* const kFilterOrderNames[] = {"Off", "2nd", "4th"};
// ToolboxFaderRules indexes its down-mix tables in this order: value 1, LCRS, leads to id 44, and
// value 3, Mono, to 52, 53 or 54.
constexpr const char* const kOutputFormatNames[] = {"5.1 Thru", "LCRS", "Stereo", "Mono"};
constexpr const char* const kMonoOutputNames[] = {"Center", "L / R"};
// 41 entries for the release row's range 0..40: value 0 stands for "10 ms", 20 for "100 ms" and 40
// for "1000 ms".
constexpr const char* const kLimiterReleaseNames[] = {
    "10 ms",  "11 ms",  "13 ms",  "14 ms",  "16 ms",  "18 ms",  "20 ms",  "22 ms",  "25 ms",  "28 ms",  "32 ms",
    "35 ms",  "40 ms",  "45 ms",  "50 ms",  "56 ms",  "63 ms",  "71 ms",  "80 ms",  "90 ms",  "100 ms", "112 ms",
    "125 ms", "141 ms", "160 ms", "180 ms", "200 ms", "224 ms", "250 ms", "280 ms", "316 ms", "350 ms", "400 ms",
    "448 ms", "500 ms", "560 ms", "630 ms", "710 ms", "800 ms", "900 ms", "1000 ms",
};

struct ToolboxIds {
    // Citrine's ids; the twin adds its shift.
    enum Id : int32_t {
        GEN_TYPE = 24, GEN_SINE_FREQ = 25, GEN_ENABLE = 26, GEN_LEVEL = 27, GEN_LFE_TRIM = 28, GEN_SINE_TRIM = 29,
        // Ids 31..40, from LO_CUT through the run that starts at BASS_LEVEL_FIRST, keep their
        // faders only while the LFE mode is 1 or higher.
        LFE_MODE = 30, LO_CUT = 31, LO_CUT_ORDER = 32, HI_CUT = 33, HI_CUT_ORDER = 34, BASS_LEVEL_FIRST = 35,
        OUTPUT_FORMAT = 41, LCRS_FROM_SURROUND = 44, MONO_OUTPUT = 45, MONO_90 = 46, LIMITER_THRESHOLD = 47,
        LIMITER_RELEASE = 48, STEREO_FROM_FRONT = 49, STEREO_FROM_CENTER = 50, STEREO_FROM_SURROUND = 51,
        MONO_FROM_FRONT = 52, MONO_FROM_CENTER = 53, MONO_FROM_SURROUND = 54,
    };
    // Citrine's 24..54 thus stand at 48..78 in Coral; ToolboxFaderRules works on the unshifted
    // ids, so the shift must come off before a call.
    static constexpr int32_t CORAL_SHIFT = 24;
};

using TI = ToolboxIds;

constexpr ParamRow GeneratorTypeRow(int32_t shift)
{
    return Row(TI::GEN_TYPE + shift, "Type", 0, 4).Short("Gen. Type").Names(kGeneratorTypeNames);
}
constexpr ParamRow GeneratorSineFreqRow(int32_t shift)
{
    return Row(TI::GEN_SINE_FREQ + shift, "Sine Frequency", 0, 240, FORMAT_FREQ).Short("Gen. Sine Freq.");
}
constexpr ParamRow GeneratorEnableRow(int32_t shift)
{
    return Row(TI::GEN_ENABLE + shift, "Enable", 0, 1).Short("Gen. Enable").Names(kToolboxOffOn);
}
// The long name comes from the caller, so this row is in neither table below: id 27 falls between
// kGeneratorRows (24..26) and kTrimAndFilterRows (28..34), and a table in id order has to place it
// there itself.
constexpr ParamRow GeneratorLevelRow(int32_t shift, const char* name)
{
    return Row(TI::GEN_LEVEL + shift, name, -114, 0, FORMAT_GENERATOR_LEVEL).Short("Gen. Level (RMS)");
}
constexpr ParamRow GeneratorLfeTrimRow(int32_t shift)
{
    return Row(TI::GEN_LFE_TRIM + shift, "LFE Trim", -120, 0, FORMAT_TENTH_DB).Short("Gen. LFE Trim");
}
// This trim and the sine frequency are the two settings whose faders drop when the generator type
// is not 0, Sine.
constexpr ParamRow GeneratorSineTrimRow(int32_t shift)
{
    return Row(TI::GEN_SINE_TRIM + shift, "Sine Trim", 0, 120, FORMAT_TENTH_DB).Short("Gen. Sine Trim");
}
constexpr ParamRow LfeModeRow(int32_t shift)
{
    return Row(TI::LFE_MODE + shift, "LFE Mode", 0, 2).Names(kLfeModeNames);
}
constexpr ParamRow LoCutRow(int32_t shift)
{
    return Row(TI::LO_CUT + shift, "Lo Cut", 0, 104, FORMAT_FREQ_LOW).Short("Main Lo Cut");
}
constexpr ParamRow LoCutOrderRow(int32_t shift)
{
    return Row(TI::LO_CUT_ORDER + shift, "Order", 0, 2).Short("Main Lo Cut Order").Names(kFilterOrderNames);
}
constexpr ParamRow HiCutRow(int32_t shift)
{
    return Row(TI::HI_CUT + shift, "Hi Cut", 0, 104, FORMAT_FREQ_LOW).Short("LFE Hi Cut");
}
constexpr ParamRow HiCutOrderRow(int32_t shift)
{
    return Row(TI::HI_CUT_ORDER + shift, "Order", 0, 2).Short("LFE Hi Cut Order").Names(kFilterOrderNames);
}
constexpr ParamRow OutputFormatRow(int32_t shift)
{
    return Row(TI::OUTPUT_FORMAT + shift, "Output Format", 0, 3).Names(kOutputFormatNames);
}
constexpr ParamRow MonoOutputRow(int32_t shift)
{
    return Row(TI::MONO_OUTPUT + shift, "Mono Output", 0, 1).Names(kMonoOutputNames);
}
// Its fader is kept in LCRS and Mono, while that of the mono output is kept in Mono only.
constexpr ParamRow Mono90Row(int32_t shift)
{
    return Row(TI::MONO_90 + shift, "90\u00b0 Mono", 0, 1).Names(kToolboxOffOn);
}
constexpr ParamRow LimiterThresholdRow(int32_t shift)
{
    return Row(TI::LIMITER_THRESHOLD + shift, "Threshold", -120, 0, FORMAT_TENTH_DB).Short("Limiter Threshold");
}
constexpr ParamRow LimiterReleaseRow(int32_t shift)
{
    return Row(TI::LIMITER_RELEASE + shift, "Release", 0, 40).Short("Limiter Release").Names(kLimiterReleaseNames).Continuous();
}

// Type, sine frequency and enable of the generator.
template <int32_t Shift>
constexpr ParamRow kGeneratorRows[] = {GeneratorTypeRow(Shift), GeneratorSineFreqRow(Shift), GeneratorEnableRow(Shift)};
// The generator's two trims, the LFE mode and the bass-management filters.
template <int32_t Shift>
constexpr ParamRow kTrimAndFilterRows[] = {
    GeneratorLfeTrimRow(Shift), GeneratorSineTrimRow(Shift), LfeModeRow(Shift), LoCutRow(Shift),
    LoCutOrderRow(Shift),       HiCutRow(Shift),             HiCutOrderRow(Shift),
};
