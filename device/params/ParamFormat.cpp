/*
 * Turns raw parameter integers into display text. Format chooses a scaling by format id and prints
 * it directly or through a helper for gains, levels, frequencies, delays and pitch; what no case
 * answers ends in FormatValue, which uses the parameter's own names, labels or unit. Some formats
 * also depend on the device type or on other values passed in `reads`, whose order is fixed by
 * each case.
 */
#include "device/params/ParamFormat.h"

#include "device/eq/FormatFineFreq.h"
#include "device/params/FrequencyStepTable.h"
#include "device/params/Param.h"
#include "device/params/SharedValueNames.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iterator>

// One decade of three-digit mantissas; FormatFreqStep places the decimal point. Not
// interchangeable with FrequencyStepTable::ENTRY: entry 7 is 121 here and 122 there.
const int16_t ParamFormat::MANTISSA[MANTISSA_COUNT] = {
    100, 103, 106, 109, 112, 115, 118, 121, 125, 129, 133, 137, 142, 146, 151, 155, 160, 165, 170, 174,
    179, 184, 189, 195, 200, 206, 211, 217, 223, 230, 236, 243, 250, 257, 265, 272, 280, 288, 297, 306,
    315, 325, 335, 345, 355, 366, 377, 389, 400, 412, 423, 435, 447, 460, 473, 486, 500, 514, 529, 544,
    560, 577, 594, 612, 630, 649, 669, 689, 710, 732, 754, 777, 800, 824, 848, 873, 898, 923, 949, 974,
};

namespace {

// `format` must hold exactly one floating-point conversion. A text past 63 characters is cut.
std::string Printf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string ParamFormat::Format(ParamFormatId format, const Param& param, int32_t value, int32_t deviceType,
                                std::span<const int32_t> reads)
{
    // A value the caller did not pass reads as 0, so a delay without its unit shows milliseconds.
    const auto read = [reads](size_t k) { return k < reads.size() ? reads[k] : 0; };
    // In double throughout: an offset must not overflow a 32-bit value at the ends of its range.
    const double v = value;
    switch (format) {
    case FORMAT_VALUE:
        break;
    case FORMAT_GAIN_DB:
        return FormatGainDb(value);
    case FORMAT_GAIN_DB_MINUS_100:
        // The subtraction runs in 64 bits and stops at INT32_MIN, so it cannot wrap to a large
        // gain. Value 0 becomes step -100, which reads "Off"; 100 reads 0.0 dB.
        return FormatGainDb(static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(value) - 100, INT32_MIN)));
    case FORMAT_LEVEL_DB:
        return FormatLevelDb(value);
    case FORMAT_FREQ:
        return FormatFreq(value);
    case FORMAT_FREQ_LOW:
        return FormatFreqLow(value);
    case FORMAT_TENTH_DB:
        return Printf("%.1f dB", v / 10.0);
    case FORMAT_FIFTH_DB:
        return Printf("%.1f dB", v / 5.0);
    case FORMAT_HALF_DB:
        return Printf("%.1f dB", v * 0.5);
    case FORMAT_TENTH_DB_MINUS_12:
        return Printf("%.1f dB", (v - 120.0) / 10.0);
    case FORMAT_HALF_DB_MINUS_25:
        return Printf("%.1f dB", v * 0.5 - 25.0);
    case FORMAT_HALF_DB_MINUS_50:
        return Printf("%.1f dB", v * 0.5 - 50.0);
    case FORMAT_TENTH_DBFS:
        return Printf("%.1f dBFS", v / 10.0);
    case FORMAT_HALF_DBFS_MINUS_24:
        return Printf("%.1f dBFS", v * 0.5 - 24.0);
    case FORMAT_TENTH_MS:
        return Printf("%.1f ms", v / 10.0);
    case FORMAT_LOOK_AHEAD_MS:
        // Tenths below 20, halves from there: 19 is 1.9 ms, 20 is 2.0 ms, 21 is 2.5 ms.
        return Printf("%.1f ms", value < 20 ? v / 10.0 : (v - 20.0) * 0.5 + 2.0);
    case FORMAT_TENTH_S:
        return Printf("%.1f s", v / 10.0);
    case FORMAT_DECAY_S:
        // Hundredths of a second up to 0.99 s, then tenths: 100 is 1.0 s and 110 is 2.0 s.
        if (value < 100)
            return Printf("%.2f s", v / 100.0);
        return Printf("%.1f s", (v - 100.0) / 10.0 + 1.0);
    case FORMAT_HUNDREDTHS:
        return Printf("%.2f", v / 100.0);
    case FORMAT_TIMES_HUNDREDTHS:
        return Printf("x %.2f", v / 100.0);
    case FORMAT_TWENTIETH_DB:
        return Printf("%.2f dB", v * 0.05);
    case FORMAT_OFFSET:
        return value == 0 ? std::string("Default") : std::to_string(value);
    case FORMAT_LEVEL_DB_BY_FAMILY:
        if (deviceType != DEVICE_FINCH)
            return FormatLevelDb(value);
        // The Finch unit's steps end at -100; a frame's level below that has no Finch text.
        return value < -100 ? std::to_string(value) : FormatGainDb(value);
    case FORMAT_DISSOLVE:
        // Steps of 25 ms from 25 ms: 38 is 975 ms, then 39 is 1.0 s and 40 is 1.1 s.
        if (value < 39) {
            char text[64];
            std::snprintf(text, sizeof text, "%" PRId64 " ms", (static_cast<int64_t>(value) + 1) * 25);
            return text;
        }
        return Printf("%.1f s", (v - 29.0) / 10.0);
    case FORMAT_KHZ_FROM_MINUS_8192:
        if (value == -8192)
            return "<None>";
        return Printf("%.2f kHz", (v + 8192.0) / 100.0);
    case FORMAT_THOUSANDTH_VS:
        return Printf("%.3f Vs", v / 1000.0);
    // The branches meet without a gap: -60 gives -18.0 dB and -61 gives -19.0 dB.
    case FORMAT_GENERATOR_LEVEL:
        // Tenths of a dB down to -18 dB, whole dB below.
        return Printf("%.1f dB", value >= -60 ? v / 10.0 - 12.0 : v + 42.0);
    case FORMAT_MS:
        return Printf("%.1f ms", v);
    case FORMAT_PROFILE:
        // The bounds check must come before the lookup, since the value indexes the name table
        // directly.
        if (value < PROFILE_FIRST || value >= PROFILE_FIRST + static_cast<int32_t>(std::size(kProfileNames)))
            return std::to_string(value);
        return kProfileNames[value - PROFILE_FIRST];
    case FORMAT_TENTH_DB_MINUS_12_LOWER:
        return Printf("%.1f db", (v - 120.0) / 10.0);
    case FORMAT_FINE_FREQ:
        return FormatFineFreq(value);
    case FORMAT_POSITION:
        // The right and top edges are 8191, one short of a full 1.00.
        return Printf("%.2f", (value == 8191 ? 8192.0 : v) / 8192.0);
    case FORMAT_BALANCE_DB: {
        if (value == 0)
            return "Center";
        const char* side = value > 0 ? "L" : "R";
        // Widened first because the magnitude of INT32_MIN does not fit 32 bits. Tenths below 30,
        // whole dB from there: 29 is "-2.9 dB L", 30 is "-3 dB L", 31 is "-4 dB L".
        const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
        char text[48];
        if (magnitude < 30)
            std::snprintf(text, sizeof text, "%.1f dB %s", -static_cast<double>(magnitude) / 10.0, side);
        else
            std::snprintf(text, sizeof text, "%" PRId64 " dB %s", 27 - magnitude, side);
        return text;
    }
    case FORMAT_OUTPUT_LEVEL:
        if (value == 0)
            return "Off";
        // Half-dB steps up to -60 dB, tenths above.
        return Printf("%.1f dB", value < 120 ? v * 0.5 - 120.0 : (v - 120.0) / 10.0 - 60.0);
    case FORMAT_ZERO_OFF:
        return value == 0 ? std::string("Off") : std::to_string(value);
    case FORMAT_MINUS_50:
        return std::to_string(static_cast<int64_t>(value) - 50);
    case FORMAT_WHOLE_MS:
        return std::to_string(value) + " ms";
    case FORMAT_FREQ_LADDER:
        // Value 0 is ladder step 24, 20.00 Hz. Values above 135 stay at the last step, 975.00 Hz.
        return FrequencyStepTable::Format(static_cast<int64_t>(value) + 24);
    case FORMAT_STEREO_OFFSET_LU:
        // Zero is handled apart because the signed conversion would print "+0.0".
        return value == 0 ? std::string("0.0 LU") : Printf("%+.1f LU", v * 0.5);
    case FORMAT_HALF_LU:
        return Printf("%.1f LU", v * 0.5);
    case FORMAT_FREQ_OF_127:
        // Spreads 0..127 over 240 steps: 0 reads 20.00 Hz and 127 becomes step 240, 20.0 kHz. The
        // product is formed in 64 bits so that a large value does not overflow.
        return FormatFreq(static_cast<int32_t>(static_cast<int64_t>(value) * 240 / 127));
    // The two slopes meet at 20: 20 is 2.0 dB/s and 22 is 3.0 dB/s.
    case FORMAT_AVERAGING_RATE:
        // Tenths up to 20, half decibels above.
        return Printf("%.1f dB/s", value <= 20 ? v / 10.0 : (v - 20.0) * 0.5 + 2.0);
    case FORMAT_CORRECTION_PERCENT: {
        char text[32];
        // Steps of 5 from 10: value 0 is 10 % and 18 is 100 %.
        std::snprintf(text, sizeof text, "%" PRId64 " %%", static_cast<int64_t>(value) * 5 + 10);
        return text;
    }
    case FORMAT_BELOW_TARGET:
        return Printf("T - %.1f dB", -v * 0.5);
    case FORMAT_FREQUENCY_STEP:
        return FrequencyStepTable::FormatFrequencyStep(value, true);
    case FORMAT_LEVEL_STEP:
        return value == 0 ? std::string("Off") : Printf("%.1f dB", LevelStepToDb(value));
    case FORMAT_HUNDREDTH_MS:
        return Printf("%.2f ms", v * 0.01);
    case FORMAT_BALANCE_TWENTIETH_DB:
        if (value == 0)
            return "Center";
        // The letter carries the sign, so the number is printed without it: -30 reads "1.50 dB L".
        // Here a negative value is L, while FORMAT_BALANCE_DB gives L to a positive one.
        return Printf(value < 0 ? "%0.2f dB L" : "%0.2f dB R", std::fabs(v) * 0.05);
    case FORMAT_DEGREES: {
        char text[32];
        // The two escaped bytes are the degree sign in UTF-8.
        std::snprintf(text, sizeof text, "%d\xC2\xB0", static_cast<int>(value));
        return text;
    }
    case FORMAT_HALF_LOUDNESS_AT_2:
        // The unit depends on read(0) equalling 2 here; the loudness formats further down test for
        // 1 or for above 0, so the cases cannot be merged.
        return Printf(read(0) == 2 ? "%.1f LKFS" : "%.1f LUFS", v * 0.5);
    case FORMAT_DELAY_IN_UNIT:
        return FormatDelay(v, read(0));
    case FORMAT_TOTAL_DELAY: {
        constexpr double LOOK_AHEAD_SHORT_MS = 25.0, LOOK_AHEAD_LONG_MS = 300.0;
        // The value itself is not used. read(0) is the unit, read(1) a delay in milliseconds and
        // read(2) picks the look-ahead; the longer of the two times is shown. With unit 0 and
        // read(1) 100, read(2) 0 gives "100 ms" and any other gives "300 ms".
        const double lookAhead = read(2) == 0 ? LOOK_AHEAD_SHORT_MS : LOOK_AHEAD_LONG_MS;
        return FormatDelay(std::max<double>(read(1), lookAhead), read(0));
    }
    case FORMAT_HALF_LOUDNESS:
        return Printf(read(0) == 1 ? "%.1f LKFS" : "%.1f LUFS", v * 0.5);
    case FORMAT_TENTH_LOUDNESS:
        return Printf(read(0) == 1 ? "%.1f LKFS" : "%.1f LUFS", v / 10.0);
    case FORMAT_HALF_LOUDNESS_ABOVE_0:
        return Printf(read(0) > 0 ? "%.1f LKFS" : "%.1f LUFS", v * 0.5);
    case FORMAT_TENTH_LOUDNESS_ABOVE_0:
        return Printf(read(0) > 0 ? "%.1f LKFS" : "%.1f LUFS", v / 10.0);
    case FORMAT_PITCH:
        return FormatPitch(param, value, read(0));
    case FORMAT_FRAME_DELAY: {
        // Frames per second of the delay units 1..4.
        constexpr double kFrameRates[] = {24.0, 25.0, 30.0, 29.97};
        const int32_t unit = read(0);
        if (unit == 0)
            return std::to_string(value) + " ms";
        // An unknown unit leaves the switch and shows the plain value. With unit 2, 100 ms is 2.50
        // fr. The rates are not those of FormatDelay: unit 4 is 29.97 here and 50 there.
        if (unit < 1 || unit > static_cast<int32_t>(std::size(kFrameRates)))
            break;
        return Printf("%.2f fr", v * kFrameRates[unit - 1] / 1000.0);
    }
    case FORMAT_PAN: {
        if (value == 0)
            return "Center";
        char text[32];
        const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
        std::snprintf(text, sizeof text, "%c %" PRId64, value > 0 ? 'R' : 'L', magnitude);
        return text;
    }
    }
    // Reached by FORMAT_VALUE, by a frame delay of unknown unit and by a format id without a case.
    return FormatValue(param, value);
}

std::string ParamFormat::FormatDelay(double ms, int32_t unit)
{
    // Frames per second of the delay units 1..5; unit 0 and any other value read milliseconds.
    constexpr double kFrameRates[] = {24.0, 25.0, 30.0, 50.0, 60.0};
    // The check also guards the table index below. Unit 2 turns 100 ms into 2.5 Frms.
    if (unit < 1 || unit > static_cast<int32_t>(std::size(kFrameRates)))
        return Printf("%.0f ms", ms);
    return Printf("%.1f Frms", ms / 1000.0 * kFrameRates[unit - 1]);
}

int32_t ParamFormat::PitchCents(int32_t pitch)
{
    // The factor 1201 / 8193 with truncation gives 1200 cents for both 8191 and 8192; 1200 / 8192
    // would leave 8191 at 1199. The product needs 64 bits for large inputs.
    return static_cast<int32_t>(static_cast<int64_t>(pitch) * 1201 / 8193);
}

double ParamFormat::PitchRatio(int32_t pitch)
{
    // One step short of the octave counts as the whole octave, so that the ratio there is exactly
    // 2 and the percentage reads +100.0.
    const int32_t v = pitch == PITCH_OCTAVE - 1 ? PITCH_OCTAVE : pitch;
    return std::pow(2.0, static_cast<double>(v) / PITCH_OCTAVE);
}

std::string ParamFormat::FormatPitch(const Param& param, int32_t value, int32_t unit)
{
    switch (unit) {
    case 0:
        return std::to_string(PitchCents(value)) + " cent";
    case 1:
        return Printf("%.2f semi", PitchCents(value) / 100.0);
    case 2: {
        const double percent = PitchRatio(value) * 100.0 - 100.0;
        // A negative number brings its own sign, so only the positive text adds one; zero shows
        // none.
        return Printf(percent > 0.0 ? "+%.1f %%" : "%.1f %%", percent);
    }
    default:
        return FormatValue(param, value);
    }
}

// Value names take precedence over labels, and labels over the unit. A parameter without a
// description gives an empty text.
std::string ParamFormat::FormatValue(const Param& param, int32_t value)
{
    const ParamDef* def = param.GetDef();
    if (!def)
        return std::string();
    char text[160];
    if (def->valueNames) {
        // A device value past the names (or a group that gave no count) shows as the number.
        if (value < 0 || value >= param.GetNameCount()) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
            return text;
        }
        return def->valueNames[value] ? def->valueNames[value] : std::string();
    }
    if (param.GetLabelCount() > 0) {
        for (int32_t i = 0; i < param.GetLabelCount(); ++i) {
            if (def->valueLabels[i].value == value)
                return def->valueLabels[i].text;
        }
        // Unlike a value past the names, a value without a label shows nothing rather than its
        // number.
        return std::string();
    }
    if (def->unit)
        std::snprintf(text, sizeof text, "%d %s", static_cast<int>(value), def->unit);
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

double ParamFormat::LevelStepToDb(int32_t step)
{
    constexpr int32_t FIRST_HALF_DB_STEP = 85;
    if (step == 0)
        return -120.0;
    // Whole dB up to step 84, -36 dB, then halves: 85 is -35.5 dB and 156 is 0 dB.
    if (step < FIRST_HALF_DB_STEP)
        return static_cast<double>(step) - 120.0;
    return (static_cast<double>(step) - 84.0) * 0.5 - 36.0;
}

double ParamFormat::GainParamToDb(int32_t step)
{
    if (step == -100)
        return -100.0;
    // Half dB per step down to -80, which is -40 dB, then 3 dB per step: -81 is -43 dB and -99 is
    // -97 dB.
    if (step < -80)
        return (step + 80) * 3.0 - 40.0;
    return step * 0.5;
}

std::string ParamFormat::FormatGainDb(int32_t step)
{
    if (step == -100)
        return "Off";
    return Printf("%.1f dB", GainParamToDb(step));
}

std::string ParamFormat::FormatLevelDb(int32_t step)
{
    if (step == -720)
        return "Off";
    // Tenths of a dB down to -600, then half dB per step: -601 is -60.5 dB and -719 is -119.5 dB.
    const double db = step < -600 ? (step + 600) * 0.5 - 60.0 : step / 10.0;
    return Printf("%.1f dB", db);
}

std::string ParamFormat::FormatFreq(int32_t step)
{
    // A device value below the ladder has no frequency: it reads as the number.
    if (step < 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(step));
        return text;
    }
    // The ladder starts at entry 24, so step 0 is 20.00 Hz. The cap keeps the doubling in
    // FormatFreqStep within 32 bits.
    return FormatFreqStep(static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(step) + 24, 100000)));
}

std::string ParamFormat::FormatFreqLow(int32_t step)
{
    // No offset here: step 0 is 10.00 Hz. A negative step also reads 10.00 Hz, where FormatFreq
    // would show the number.
    return FormatFreqStep(std::clamp<int32_t>(step, 0, 100000));
}

// Needs `k` at 0 or above and small enough to double; both callers limit it. Each 80 steps are a
// decade: 100 reads mantissa 20, 179, as "179.0 Hz".
std::string ParamFormat::FormatFreqStep(int32_t k)
{
    const double m = MANTISSA[k % MANTISSA_COUNT];
    if (k < 80)
        return Printf("%.2f Hz", m / 10.0);
    if (k < 160)
        return Printf("%.1f Hz", m);
    if (k < 240)
        return Printf("%.2f kHz", m / 100.0);
    if (k < 264)
        return Printf("%.1f kHz", m / 10.0);
    // From 20.0 kHz on, two table steps per step.
    const int32_t t = 2 * k - 264;
    // At k = 264, t is also 264 and reads entry 24, 20.0 kHz; k = 265 gives t = 266 and 21.1 kHz.
    // From t = 320 the mantissas are whole kilohertz, and the cap at 399 holds everything higher
    // at 974 kHz.
    if (t < 320)
        return Printf("%.1f kHz", MANTISSA[t % MANTISSA_COUNT] / 10.0);
    // Past 97.4 kHz the table's next decade, rather than wrapping back to 10 kHz.
    return Printf("%.0f kHz", MANTISSA[std::min(t, 399) % MANTISSA_COUNT]);
}
