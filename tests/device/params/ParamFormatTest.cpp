/*
 * Pins the texts that parameter values are shown as, down to the number of digits, the unit and
 * the sign. Tables of cases go first through the separate gain, level, frequency and plain value
 * functions, then through ParamFormat::Format, which picks a formula by format id. Many scales
 * change their step size at some value, so cases sit on both sides of such a knee, while others
 * use the int32 limits or values outside the scale. The last test also hands over a list of
 * further values that choose a unit or take part in the result.
 */
#include "device/params/ParamFormat.h"

#include "device/params/Param.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamFormatTestLocal {

namespace {

// Both scales have an Off step at the bottom, a coarse lower part and a finer upper part. The two
// parts must meet at the same dB value, or the text would jump at the knee.
TEST(ParamFormat, GainAndLevel)
{
    // From -80 up the text is step / 2, so -80 gives -40.0. Below that it is -40 + 3 * (step +
    // 80): -81 gives -43.0 and -99 gives -97.0. Step -100 is replaced by Off.
    const struct { const char* name; int32_t step; const char* text; } gain[] = {
        { "off", -100, "Off" },
        { "below -80: three dB a step", -81, "-43.0 dB" },
        { "lowest three-dB step", -99, "-97.0 dB" },
        { "-80", -80, "-40.0 dB" },
        { "half dB steps", -1, "-0.5 dB" },
        { "zero", 0, "0.0 dB" },
        { "positive", 24, "12.0 dB" },
    };
    for (const auto& c : gain) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatGainDb(c.step), c.text);
    }
    // The numeric form knows no Off: the three-dB slope simply goes on, -40 + 3 * (-20) = -100.
    EXPECT_EQ(ParamFormat::GainParamToDb(-100), -100.0);

    // From -600 up the text is step / 10. Below that each step is half a dB, -60 + (step + 600) /
    // 2: -601 gives -60.5 and -719 gives -119.5, one step above Off.
    const struct { const char* name; int32_t step; const char* text; } level[] = {
        { "off", -720, "Off" },
        { "below -600: half dB steps", -601, "-60.5 dB" },
        { "lowest", -719, "-119.5 dB" },
        { "-600", -600, "-60.0 dB" },
        { "tenths", -5, "-0.5 dB" },
        { "zero", 0, "0.0 dB" },
        { "positive", 123, "12.3 dB" },
    };
    for (const auto& c : level) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatLevelDb(c.step), c.text);
    }
}

// The frequency ladder has 80 steps to a decade, and FormatFreq starts 24 steps above
// FormatFreqLow, at 20 Hz instead of 10 Hz.
TEST(ParamFormat, FrequencySteps)
{
    // With k = step + 24, decades begin at k = 80, 160 and 240, which are steps 56, 136 and 216.
    // Above k = 264 (20 kHz) each step moves two table entries: k = 291 is entry 24 + 2 * 27 = 78
    // of its decade, and k = 292 is entry 80, the first of the next, so 100 kHz. The number of
    // decimals changes with the size of the frequency. Negative steps show the bare number,
    // although k = 23 would still be on the lower ladder.
    const struct { const char* name; int32_t step; const char* text; } freq[] = {
        { "20 Hz", 0, "20.00 Hz" },
        { "last below 100 Hz", 55, "97.40 Hz" },
        { "100 Hz", 56, "100.0 Hz" },
        { "last below 1 kHz", 135, "974.0 Hz" },
        { "1 kHz", 136, "1.00 kHz" },
        { "1.25 kHz", 144, "1.25 kHz" },
        { "last below 10 kHz", 215, "9.74 kHz" },
        { "10 kHz", 216, "10.0 kHz" },
        { "19.5 kHz", 239, "19.5 kHz" },
        { "20 kHz", 240, "20.0 kHz" },
        { "two table steps per step", 241, "21.1 kHz" },
        { "k = 291", 267, "94.9 kHz" },
        { "k = 292 goes on to the next decade", 268, "100 kHz" },
        { "a step below the ladder is the number", -1, "-1" },
        { "far below the ladder", -30, "-30" },
        { "the lowest value", INT32_MIN, "-2147483648" },
    };
    for (const auto& c : freq) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatFreq(c.step), c.text);
    }
    // Here the step is k itself: 24 gives the 20 Hz that FormatFreq has at 0, and 291 gives the
    // 94.9 kHz that it has at 267.
    const struct { const char* name; int32_t step; const char* text; } low[] = {
        { "10 Hz", 0, "10.00 Hz" },
        { "20 Hz", 24, "20.00 Hz" },
        { "100 Hz", 80, "100.0 Hz" },
        { "k = 291", 291, "94.9 kHz" },
    };
    for (const auto& c : low) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatFreqLow(c.step), c.text);
    }
    // FormatFreq is FormatFreqLow 24 steps on, everywhere.
    for (int32_t n = 0; n < 300; ++n)
        EXPECT_EQ(ParamFormat::FormatFreq(n), ParamFormat::FormatFreqLow(n + 24)) << n;
}

// Covers the order in which a plain value finds its text: a value name or a label if the row has
// such a table, otherwise the number with the row's unit.
TEST(ParamFormat, FormatValue)
{
    // Indexed by value. A null entry is a value with an empty text, not the end of the table,
    // which is why the number of names has to be given separately.
    static const char* const names[] = { "Off", nullptr, "On" };
    // Searched by value, and ended by the first null text. "Seven" lies behind that end, so value
    // 7 must find nothing.
    static const ParamValueLabel labels[] = { { -1, "Auto" }, { 0, "Zero" }, { 5, nullptr }, { 7, "Seven" } };
    // The null text comes first, so this table counts as empty even though its entry's value is 3,
    // the very value tested.
    static const ParamValueLabel noLabels[] = { { 3, nullptr } };
    // The rows with names or labels have a unit as well, so the cases show when the unit is
    // dropped.
    static const ParamDef rows[] = {
        { 0, "Plain", nullptr, nullptr, nullptr, nullptr, 0 },
        { 1, "Gain", nullptr, "dB", nullptr, nullptr, 0 },
        { 2, "Mode", nullptr, "dB", names, nullptr, 1 },
        { 3, "Auto", nullptr, "ms", nullptr, labels, 0 },
        { 4, "Empty labels", nullptr, "ms", nullptr, noLabels, 0 },
        { -1, nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
    };
    Param plain(nullptr, &rows[0]);
    Param gain(nullptr, &rows[1]);
    // The third argument is the number of entries in names; value 3 is the first one past them.
    Param mode(nullptr, &rows[2], 3);
    // Same row without the count: the names can't be indexed within known bounds, so value 2 shows
    // as "2" and not as "On".
    Param uncounted(nullptr, &rows[2]);
    Param automatic(nullptr, &rows[3]);
    Param empty(nullptr, &rows[4]);
    EXPECT_EQ(automatic.GetLabelCount(), 2);   // the label table ends at the first null text
    // With no usable label the row is treated as having none, which is why its value 3 reads "3
    // ms".
    EXPECT_EQ(empty.GetLabelCount(), 0);

    // A row with counted names never shows its unit: value 3 is "3", not "3 dB". A row with labels
    // gives an empty text for a value that matches none, and falls back to number and unit only if
    // its label table is empty.
    const struct { const char* name; const Param* param; int32_t value; const char* text; } cases[] = {
        { "no unit", &plain, 5, "5" },
        { "negative, no unit", &plain, -12, "-12" },
        { "unit", &gain, 5, "5 dB" },
        { "value name", &mode, 2, "On" },
        { "null value name", &mode, 1, "" },
        { "negative value with names: the number", &mode, -1, "-1" },
        { "value past the names: the number", &mode, 3, "3" },
        { "far past the names: the number", &mode, 40000, "40000" },
        { "names without a count: every value a number", &uncounted, 2, "2" },
        { "label", &automatic, -1, "Auto" },
        { "second label", &automatic, 0, "Zero" },
        { "labels past the end are not read", &automatic, 7, "" },
        { "no matching label", &automatic, 3, "" },
        { "empty label table: the unit", &empty, 3, "3 ms" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatValue(*c.param, c.value), c.text);
    }
}

// Runs one parameter through many format ids, with cases at the ends of a scale, at its knees and
// at its zero.
TEST(ParamFormat, TableFormulas)
{
    // Its "%" should appear for FORMAT_VALUE only; the other formats bring their own unit or none,
    // so a "%" elsewhere would mean that the row's unit leaked in.
    static const ParamDef percentRow = { 0, "Feedback", nullptr, "%", nullptr, nullptr, 0 };
    const Param percent(nullptr, &percentRow);
    // At this limit an offset or a change of sign no longer fits in 32 bits. Tenth dB minus 12
    // needs -2147483648 - 120 = -2147483768, shown as -214748376.8, and pan needs the magnitude
    // 2147483648. Gain of v - 100 is different: its text is that of step -2147483648, so the
    // subtraction is held at the int32 limit, and -40 + 3 * (-2147483568) = -6442450744.
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    // Reaches the half-step part of a scale. Look-ahead gives 2 + (2147483647 - 20) / 2 =
    // 1073741815.5, and level step gives -36 + (2147483647 - 84) / 2 = 1073741745.5.
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // Knees of these scales: look-ahead runs in tenths up to 19, then in halves from 2.0, so 46
    // gives 2 + 26 / 2 = 15.0. Decay runs in hundredths up to 99, then in tenths from 1.0, so 290
    // gives 20.0. Dissolve is 25 * (v + 1) ms up to 38, then tenths of a second from 1.0, so 59
    // gives 3.0. Level step is v - 120 up to 84, then halves from -36, so 120 gives -18.0.
    // Generator level is v / 10 - 12 down to -60, then whole dB, so -114 gives -72.0.
    const struct {
        const char* name;
        // Several formats store a shifted value. Half dB minus 25 is (v - 50) / 2, so 49 gives
        // -0.5. Output level is the level scale at v - 720, so 1 becomes step -719 and gives
        // -119.5. The kHz format adds 8192 and reads hundredths: -3782 + 8192 = 4410 gives 44.10,
        // and a sum of 0 gives "<None>".
        ParamFormatId format;
        // The sign means a different side in different formats. FORMAT_BALANCE_DB takes negative
        // values as right and keeps a minus in front on both sides; the twentieth balance takes
        // negative as left and shows no minus; pan takes negative as left and puts the letter
        // first. The first balance also changes from tenths to whole dB at a magnitude of 30,
        // where the text is the magnitude less 27: 127 gives 100.
        int32_t value;
        // The degree sign is spelled as its two UTF-8 bytes, so the expected text does not depend
        // on the encoding of the source file.
        const char* text;
        // Matters to the level by family cases. The Finch uses the gain scale, where -100 is Off
        // and -80 is -40.0 dB; the frames use the level scale, where the same values are -10.0 and
        // -8.0 dB. On the Finch a value below -100 shows as a bare number, so a frame's Off at
        // -720 reads "-720".
        int32_t deviceType = DEVICE_UNKNOWN;   // a frame's
    } cases[] = {
        { "value: the row's unit", FORMAT_VALUE, 50, "50 %" },
        { "gain: off", FORMAT_GAIN_DB, -100, "Off" },
        { "gain: three-dB steps", FORMAT_GAIN_DB, -81, "-43.0 dB" },
        { "level: off", FORMAT_LEVEL_DB, -720, "Off" },
        { "level: tenths", FORMAT_LEVEL_DB, -5, "-0.5 dB" },
        { "freq: 20 Hz", FORMAT_FREQ, 0, "20.00 Hz" },
        { "freq low: 10 Hz", FORMAT_FREQ_LOW, 0, "10.00 Hz" },
        { "tenth dB: lowest", FORMAT_TENTH_DB, -240, "-24.0 dB" },
        { "tenth dB: one step down", FORMAT_TENTH_DB, -1, "-0.1 dB" },
        { "tenth dB: one step up", FORMAT_TENTH_DB, 5, "0.5 dB" },
        { "fifth dB: lowest", FORMAT_FIFTH_DB, -127, "-25.4 dB" },
        { "fifth dB: one step down", FORMAT_FIFTH_DB, -1, "-0.2 dB" },
        { "fifth dB: highest", FORMAT_FIFTH_DB, 128, "25.6 dB" },
        { "half dB: lowest", FORMAT_HALF_DB, -36, "-18.0 dB" },
        { "half dB: one step down", FORMAT_HALF_DB, -1, "-0.5 dB" },
        { "half dB: zero", FORMAT_HALF_DB, 0, "0.0 dB" },
        { "tenth dB minus 12: bottom", FORMAT_TENTH_DB_MINUS_12, 0, "-12.0 dB" },
        { "tenth dB minus 12: below centre", FORMAT_TENTH_DB_MINUS_12, 119, "-0.1 dB" },
        { "tenth dB minus 12: centre", FORMAT_TENTH_DB_MINUS_12, 120, "0.0 dB" },
        { "tenth dB minus 12: top", FORMAT_TENTH_DB_MINUS_12, 240, "12.0 dB" },
        { "tenth dB minus 12: no overflow", FORMAT_TENTH_DB_MINUS_12, lowest, "-214748376.8 dB" },
        { "half dB minus 25: bottom", FORMAT_HALF_DB_MINUS_25, 0, "-25.0 dB" },
        { "half dB minus 25: below zero", FORMAT_HALF_DB_MINUS_25, 49, "-0.5 dB" },
        { "half dB minus 25: zero", FORMAT_HALF_DB_MINUS_25, 50, "0.0 dB" },
        { "half dB minus 50: bottom", FORMAT_HALF_DB_MINUS_50, 0, "-50.0 dB" },
        { "half dB minus 50: zero", FORMAT_HALF_DB_MINUS_50, 100, "0.0 dB" },
        { "half dB minus 50: above zero", FORMAT_HALF_DB_MINUS_50, 101, "0.5 dB" },
        { "tenth dBFS: lowest", FORMAT_TENTH_DBFS, -180, "-18.0 dBFS" },
        { "tenth dBFS: full scale", FORMAT_TENTH_DBFS, 0, "0.0 dBFS" },
        { "half dBFS minus 24: bottom", FORMAT_HALF_DBFS_MINUS_24, 0, "-24.0 dBFS" },
        { "half dBFS minus 24: one step", FORMAT_HALF_DBFS_MINUS_24, 1, "-23.5 dBFS" },
        { "half dBFS minus 24: top", FORMAT_HALF_DBFS_MINUS_24, 48, "0.0 dBFS" },
        { "tenth ms: zero", FORMAT_TENTH_MS, 0, "0.0 ms" },
        { "tenth ms: top", FORMAT_TENTH_MS, 3000, "300.0 ms" },
        { "look-ahead: zero", FORMAT_LOOK_AHEAD_MS, 0, "0.0 ms" },
        { "look-ahead: last tenth step", FORMAT_LOOK_AHEAD_MS, 19, "1.9 ms" },
        { "look-ahead: first half step", FORMAT_LOOK_AHEAD_MS, 20, "2.0 ms" },
        { "look-ahead: second half step", FORMAT_LOOK_AHEAD_MS, 21, "2.5 ms" },
        { "look-ahead: top", FORMAT_LOOK_AHEAD_MS, 46, "15.0 ms" },
        { "look-ahead: no overflow", FORMAT_LOOK_AHEAD_MS, highest, "1073741815.5 ms" },
        { "tenth s: bottom", FORMAT_TENTH_S, 3, "0.3 s" },
        { "tenth s: top", FORMAT_TENTH_S, 600, "60.0 s" },
        { "decay: hundredths", FORMAT_DECAY_S, 10, "0.10 s" },
        { "decay: last hundredth", FORMAT_DECAY_S, 99, "0.99 s" },
        { "decay: one second", FORMAT_DECAY_S, 100, "1.0 s" },
        { "decay: tenths after one second", FORMAT_DECAY_S, 101, "1.1 s" },
        { "decay: top", FORMAT_DECAY_S, 290, "20.0 s" },
        { "gain of v - 100: off", FORMAT_GAIN_DB_MINUS_100, 0, "Off" },
        { "gain of v - 100: lowest three-dB step", FORMAT_GAIN_DB_MINUS_100, 1, "-97.0 dB" },
        { "gain of v - 100: last three-dB step", FORMAT_GAIN_DB_MINUS_100, 19, "-43.0 dB" },
        { "gain of v - 100: first half-dB step", FORMAT_GAIN_DB_MINUS_100, 20, "-40.0 dB" },
        { "gain of v - 100: zero", FORMAT_GAIN_DB_MINUS_100, 100, "0.0 dB" },
        { "gain of v - 100: no overflow", FORMAT_GAIN_DB_MINUS_100, lowest, "-6442450744.0 dB" },
        { "hundredths: smallest", FORMAT_HUNDREDTHS, 1, "0.01" },
        { "hundredths: one", FORMAT_HUNDREDTHS, 100, "1.00" },
        { "hundredths: top", FORMAT_HUNDREDTHS, 250, "2.50" },
        { "times hundredths: smallest", FORMAT_TIMES_HUNDREDTHS, 1, "x 0.01" },
        { "times hundredths: top", FORMAT_TIMES_HUNDREDTHS, 250, "x 2.50" },
        { "twentieth dB: bottom", FORMAT_TWENTIETH_DB, -20, "-1.00 dB" },
        { "twentieth dB: odd step", FORMAT_TWENTIETH_DB, 7, "0.35 dB" },
        { "balance: centre", FORMAT_BALANCE_DB, 0, "Center" },
        { "balance: right side in tenths", FORMAT_BALANCE_DB, -5, "-0.5 dB R" },
        { "balance: last tenth, left", FORMAT_BALANCE_DB, 29, "-2.9 dB L" },
        { "balance: first whole dB, left", FORMAT_BALANCE_DB, 30, "-3 dB L" },
        { "balance: right end", FORMAT_BALANCE_DB, -127, "-100 dB R" },
        { "balance: no overflow", FORMAT_BALANCE_DB, lowest, "-2147483621 dB R" },
        { "offset: zero is the default", FORMAT_OFFSET, 0, "Default" },
        { "offset: below", FORMAT_OFFSET, -7, "-7" },
        { "offset: above, no unit", FORMAT_OFFSET, 50, "50" },
        { "level by family: a frame's off", FORMAT_LEVEL_DB_BY_FAMILY, -720, "Off", DEVICE_CONDOR },
        { "level by family: a frame's tenths", FORMAT_LEVEL_DB_BY_FAMILY, -80, "-8.0 dB", DEVICE_CONDOR },
        { "level by family: a frame's half dB", FORMAT_LEVEL_DB_BY_FAMILY, -601, "-60.5 dB", DEVICE_KITE_GEN2 },
        { "level by family: no device, a frame's", FORMAT_LEVEL_DB_BY_FAMILY, -100, "-10.0 dB" },
        { "level by family: Finch off", FORMAT_LEVEL_DB_BY_FAMILY, -100, "Off", DEVICE_FINCH },
        { "level by family: Finch half dB", FORMAT_LEVEL_DB_BY_FAMILY, -80, "-40.0 dB", DEVICE_FINCH },
        { "level by family: Finch three dB", FORMAT_LEVEL_DB_BY_FAMILY, -99, "-97.0 dB", DEVICE_FINCH },
        { "level by family: below the Finch steps, the number", FORMAT_LEVEL_DB_BY_FAMILY, -101, "-101", DEVICE_FINCH },
        { "level by family: a frame's off on the Finch unit", FORMAT_LEVEL_DB_BY_FAMILY, -720, "-720", DEVICE_FINCH },
        { "dissolve: first", FORMAT_DISSOLVE, 0, "25 ms" },
        { "dissolve: last in ms", FORMAT_DISSOLVE, 38, "975 ms" },
        { "dissolve: first in s", FORMAT_DISSOLVE, 39, "1.0 s" },
        { "dissolve: last", FORMAT_DISSOLVE, 59, "3.0 s" },
        { "dissolve: no overflow", FORMAT_DISSOLVE, lowest, "-53687091175 ms" },
        { "frequency step: 20 Hz", FORMAT_FREQUENCY_STEP, 0, "20.0 Hz" },
        { "frequency step: whole hertz", FORMAT_FREQUENCY_STEP, 107, "437 Hz" },
        { "frequency step: 1 kHz", FORMAT_FREQUENCY_STEP, 136, "1.00 kHz" },
        { "frequency step: 20 kHz", FORMAT_FREQUENCY_STEP, 240, "20.0 kHz" },
        { "frequency step: below the scale", FORMAT_FREQUENCY_STEP, -3, "-3" },
        { "level step: off", FORMAT_LEVEL_STEP, 0, "Off" },
        { "level step: first whole dB", FORMAT_LEVEL_STEP, 1, "-119.0 dB" },
        { "level step: last whole dB", FORMAT_LEVEL_STEP, 84, "-36.0 dB" },
        { "level step: first half dB", FORMAT_LEVEL_STEP, 85, "-35.5 dB" },
        { "level step: -18 dB", FORMAT_LEVEL_STEP, 120, "-18.0 dB" },
        { "level step: top, unsigned", FORMAT_LEVEL_STEP, 180, "12.0 dB" },
        { "level step: below 0 keeps whole dB", FORMAT_LEVEL_STEP, -1, "-121.0 dB" },
        { "level step: no overflow", FORMAT_LEVEL_STEP, highest, "1073741745.5 dB" },
        { "hundredth ms: zero", FORMAT_HUNDREDTH_MS, 0, "0.00 ms" },
        { "hundredth ms: one step", FORMAT_HUNDREDTH_MS, 1, "0.01 ms" },
        { "hundredth ms: top", FORMAT_HUNDREDTH_MS, 10000, "100.00 ms" },
        { "twentieth balance: centre", FORMAT_BALANCE_TWENTIETH_DB, 0, "Center" },
        { "twentieth balance: left below 0", FORMAT_BALANCE_TWENTIETH_DB, -1, "0.05 dB L" },
        { "twentieth balance: right above 0", FORMAT_BALANCE_TWENTIETH_DB, 120, "6.00 dB R" },
        { "twentieth balance: no overflow", FORMAT_BALANCE_TWENTIETH_DB, lowest, "107374182.40 dB L" },
        { "degrees", FORMAT_DEGREES, 180, "180\xC2\xB0" },
        { "degrees: zero", FORMAT_DEGREES, 0, "0\xC2\xB0" },
        { "output level: off", FORMAT_OUTPUT_LEVEL, 0, "Off" },
        { "output level: first half-dB step", FORMAT_OUTPUT_LEVEL, 1, "-119.5 dB" },
        { "output level: last half-dB step", FORMAT_OUTPUT_LEVEL, 119, "-60.5 dB" },
        { "output level: first tenth", FORMAT_OUTPUT_LEVEL, 120, "-60.0 dB" },
        { "output level: unity", FORMAT_OUTPUT_LEVEL, 720, "0.0 dB" },
        { "output level: top", FORMAT_OUTPUT_LEVEL, 840, "12.0 dB" },
        { "zero is off", FORMAT_ZERO_OFF, 0, "Off" },
        { "zero is off: other values", FORMAT_ZERO_OFF, 4, "4" },
        { "minus 50: bottom", FORMAT_MINUS_50, 0, "-50" },
        { "minus 50: no overflow", FORMAT_MINUS_50, lowest, "-2147483698" },
        { "whole ms", FORMAT_WHOLE_MS, 1000, "1000 ms" },
        { "whole ms: below zero", FORMAT_WHOLE_MS, -5, "-5 ms" },
        { "kHz: none", FORMAT_KHZ_FROM_MINUS_8192, -8192, "<None>" },
        { "kHz: 48", FORMAT_KHZ_FROM_MINUS_8192, -3392, "48.00 kHz" },
        { "kHz: 96", FORMAT_KHZ_FROM_MINUS_8192, 1408, "96.00 kHz" },
        { "kHz: hundredths", FORMAT_KHZ_FROM_MINUS_8192, -3782, "44.10 kHz" },
        { "Vs: thousandths", FORMAT_THOUSANDTH_VS, 1234, "1.234 Vs" },
        { "Vs: zero", FORMAT_THOUSANDTH_VS, 0, "0.000 Vs" },
        { "pan: centre", FORMAT_PAN, 0, "Center" },
        { "pan: right", FORMAT_PAN, 50, "R 50" },
        { "pan: left by magnitude", FORMAT_PAN, -50, "L 50" },
        { "pan: no overflow", FORMAT_PAN, lowest, "L 2147483648" },
        { "generator level: top", FORMAT_GENERATOR_LEVEL, 0, "-12.0 dB" },
        { "generator level: knee in tenths", FORMAT_GENERATOR_LEVEL, -60, "-18.0 dB" },
        { "generator level: whole dB below the knee", FORMAT_GENERATOR_LEVEL, -61, "-19.0 dB" },
        { "generator level: bottom", FORMAT_GENERATOR_LEVEL, -114, "-72.0 dB" },
        { "ms undivided", FORMAT_MS, 1200, "1200.0 ms" },
        { "profile: lowest", FORMAT_PROFILE, -3, "Dynamic" },
        { "profile: the middle three are one", FORMAT_PROFILE, 1, "Universal" },
        { "profile: highest", FORMAT_PROFILE, 3, "Voice" },
        { "profile: past the list shows the number", FORMAT_PROFILE, 4, "4" },
        { "profile: below the list shows the number", FORMAT_PROFILE, -4, "-4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::Format(c.format, percent, c.value, c.deviceType), c.text);
    }
}

// Covers formats that clamp, that sign their positive values, or that need more than the
// parameter's own value.
TEST(ParamFormat, LadderOffsetAndReadingFormats)
{
    // The row has no unit, so any unit in the texts comes from the format.
    static const ParamDef row = { 0, "Delay", nullptr, nullptr, nullptr, nullptr, 0 };
    const Param param(nullptr, &row);
    using Reads = std::vector<int32_t>;
    // The order of reads matters. For delay and loudness the first entry is the unit, and an empty
    // list acts like unit 0. Frames are ms * rate / 1000: 1000 ms is 25.0 at unit 2, 30.0 at unit
    // 3 and 60.0 at unit 5. Total delay reads unit, audio delay and look-ahead choice, and shows
    // the larger of the audio delay and the look-ahead, which is 25 ms for choice 0 and 300 ms for
    // 1: {0, 100, 1} gives 300 and {0, 10, 0} gives 25.
    const struct { const char* name; ParamFormatId format; int32_t value; Reads reads; const char* text; } cases[] = {
        { "ladder: bottom of the range", FORMAT_FREQ_LADDER, 24, {}, "40.00 Hz" },
        { "ladder: an entry FormatFreq rounds otherwise", FORMAT_FREQ_LADDER, 55, {}, "97.50 Hz" },
        { "ladder: second decade in whole hertz", FORMAT_FREQ_LADDER, 56, {}, "100.00 Hz" },
        { "ladder: top of the range", FORMAT_FREQ_LADDER, 104, {}, "400.00 Hz" },
        { "ladder: below the table clamps", FORMAT_FREQ_LADDER, -100, {}, "10.00 Hz" },
        { "ladder: past the table clamps", FORMAT_FREQ_LADDER, std::numeric_limits<int32_t>::max(), {}, "975.00 Hz" },
        { "stereo offset: zero unsigned", FORMAT_STEREO_OFFSET_LU, 0, {}, "0.0 LU" },
        { "stereo offset: signed half", FORMAT_STEREO_OFFSET_LU, 1, {}, "+0.5 LU" },
        { "stereo offset: bottom", FORMAT_STEREO_OFFSET_LU, -12, {}, "-6.0 LU" },
        { "half LU", FORMAT_HALF_LU, 21, {}, "10.5 LU" },
        { "delay: ms", FORMAT_DELAY_IN_UNIT, 1000, {0}, "1000 ms" },
        { "delay: no unit read is ms", FORMAT_DELAY_IN_UNIT, 1000, {}, "1000 ms" },
        { "delay: frames 25", FORMAT_DELAY_IN_UNIT, 1000, {2}, "25.0 Frms" },
        { "delay: frames 60", FORMAT_DELAY_IN_UNIT, 1000, {5}, "60.0 Frms" },
        { "delay: unknown unit is ms", FORMAT_DELAY_IN_UNIT, 40, {6}, "40 ms" },
        { "delay: negative unit is ms", FORMAT_DELAY_IN_UNIT, 40, {-1}, "40 ms" },
        { "total: audio delay above short look-ahead", FORMAT_TOTAL_DELAY, 0, {0, 100, 0}, "100 ms" },
        { "total: long look-ahead wins", FORMAT_TOTAL_DELAY, 0, {0, 100, 1}, "300 ms" },
        { "total: short look-ahead wins", FORMAT_TOTAL_DELAY, 0, {0, 10, 0}, "25 ms" },
        { "total: its own value is not read", FORMAT_TOTAL_DELAY, 9999, {0, 1000, 1}, "1000 ms" },
        { "total: in frames", FORMAT_TOTAL_DELAY, 0, {3, 1000, 0}, "30.0 Frms" },
        { "loudness: half LUFS", FORMAT_HALF_LOUDNESS, -46, {0}, "-23.0 LUFS" },
        { "loudness: half LKFS", FORMAT_HALF_LOUDNESS, -45, {1}, "-22.5 LKFS" },
        { "loudness: other unit LUFS", FORMAT_HALF_LOUDNESS, -46, {2}, "-23.0 LUFS" },
        { "loudness: tenth LKFS", FORMAT_TENTH_LOUDNESS, -240, {1}, "-24.0 LKFS" },
        { "loudness: tenth, no read", FORMAT_TENTH_LOUDNESS, -120, {}, "-12.0 LUFS" },
        // The rows whose LKFS takes any unit above 0, where the others take unit 1 only.
        { "loudness above 0: half, unit 0", FORMAT_HALF_LOUDNESS_ABOVE_0, -46, {0}, "-23.0 LUFS" },
        { "loudness above 0: half, unit 1", FORMAT_HALF_LOUDNESS_ABOVE_0, -46, {1}, "-23.0 LKFS" },
        { "loudness above 0: half, unit 2", FORMAT_HALF_LOUDNESS_ABOVE_0, -45, {2}, "-22.5 LKFS" },
        { "loudness above 0: half, negative unit", FORMAT_HALF_LOUDNESS_ABOVE_0, -46, {-1}, "-23.0 LUFS" },
        { "loudness above 0: tenth, unit 0", FORMAT_TENTH_LOUDNESS_ABOVE_0, -230, {0}, "-23.0 LUFS" },
        { "loudness above 0: tenth, unit 1", FORMAT_TENTH_LOUDNESS_ABOVE_0, -230, {1}, "-23.0 LKFS" },
        { "loudness above 0: tenth, unit 2", FORMAT_TENTH_LOUDNESS_ABOVE_0, -235, {2}, "-23.5 LKFS" },
        { "loudness above 0: tenth, no read", FORMAT_TENTH_LOUDNESS_ABOVE_0, -120, {}, "-12.0 LUFS" },
        // The rows whose LKFS takes unit 2 only ("LUFS", "LU", "LKFS").
        { "loudness at 2: unit 0", FORMAT_HALF_LOUDNESS_AT_2, -46, {0}, "-23.0 LUFS" },
        { "loudness at 2: unit LU reads LUFS", FORMAT_HALF_LOUDNESS_AT_2, -46, {1}, "-23.0 LUFS" },
        { "loudness at 2: unit 2", FORMAT_HALF_LOUDNESS_AT_2, -45, {2}, "-22.5 LKFS" },
        { "loudness at 2: unit 3", FORMAT_HALF_LOUDNESS_AT_2, -46, {3}, "-23.0 LUFS" },
        { "loudness at 2: no read", FORMAT_HALF_LOUDNESS_AT_2, -24, {}, "-12.0 LUFS" },
    };
    // Unlike FormatFreq, the ladder format never falls back to the bare number: steps outside its
    // table give the end entries, 10.00 Hz and 975.00 Hz. Among the loudness formats, unit 2
    // separates the plain ones from the "above 0" ones, and unit 1 separates both from the "at 2"
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device type stands before reads in the argument list, so it has to be given here to
        // reach them.
        EXPECT_EQ(ParamFormat::Format(c.format, param, c.value, DEVICE_UNKNOWN, c.reads), c.text);
    }
}

}  // namespace

}  // namespace ParamFormatTestLocal
