#pragma once
#include "device/DeviceType.h"

#include <cstdint>
#include <span>
#include <string>

class Param;

// The value-to-text formula of a table row. Each names its arithmetic and its printf text, so a row
// can be checked against a parameter's description.
enum ParamFormatId : uint8_t {
    FORMAT_VALUE,               // FormatValue: value names, labels, "%d %s" with the unit, "%d"
    FORMAT_GAIN_DB,             // FormatGainDb
    FORMAT_GAIN_DB_MINUS_100,   // FormatGainDb (v - 100): 0 is "Off", 100 is 0.0 dB
    FORMAT_LEVEL_DB,            // FormatLevelDb
    FORMAT_FREQ,                // FormatFreq: step 0 is 20 Hz
    FORMAT_FREQ_LOW,            // FormatFreqLow: step 0 is 10 Hz
    FORMAT_TENTH_DB,            // v / 10, "%.1f dB"
    FORMAT_FIFTH_DB,            // v / 5, "%.1f dB"
    FORMAT_HALF_DB,             // v * 0.5, "%.1f dB"
    FORMAT_TENTH_DB_MINUS_12,   // (v - 120) / 10, "%.1f dB"
    FORMAT_HALF_DB_MINUS_25,    // v * 0.5 - 25, "%.1f dB"
    FORMAT_HALF_DB_MINUS_50,    // v * 0.5 - 50, "%.1f dB"
    FORMAT_TENTH_DBFS,          // v / 10, "%.1f dBFS"
    FORMAT_HALF_DBFS_MINUS_24,  // v * 0.5 - 24, "%.1f dBFS"
    FORMAT_TENTH_MS,            // v / 10, "%.1f ms"
    FORMAT_LOOK_AHEAD_MS,       // below 20: v / 10; else (v - 20) * 0.5 + 2; "%.1f ms"
    FORMAT_TENTH_S,             // v / 10, "%.1f s"
    FORMAT_DECAY_S,             // below 100: v / 100 as "%.2f s"; else (v - 100) / 10 + 1 as "%.1f s"
    FORMAT_HUNDREDTHS,          // v / 100, "%.2f"
    FORMAT_OFFSET,              // 0: "Default"; else "%d"
    FORMAT_LEVEL_DB_BY_FAMILY,  // FormatLevelDb; FormatGainDb on the Finch unit
    FORMAT_DISSOLVE,            // below 39: (v + 1) * 25 as "%d ms"; else (v - 29) / 10 as "%.1f s"
    FORMAT_KHZ_FROM_MINUS_8192, // -8192: "<None>"; else (v + 8192) / 100, "%.2f kHz"
    FORMAT_THOUSANDTH_VS,       // v / 1000, "%.3f Vs"
    FORMAT_PAN,                 // 0: "Center"; above: "R %d"; below: "L %d" of the magnitude
    FORMAT_GENERATOR_LEVEL,     // from -60 up: v / 10 - 12; below: v + 42; "%.1f dB"
    FORMAT_MS,                  // v, "%.1f ms"
    FORMAT_PROFILE,             // the limiter profiles of -3..3 (kProfileNames); any other value "%d"
    FORMAT_TWENTIETH_DB,        // v * 0.05, "%.2f dB"
    FORMAT_TENTH_DB_MINUS_12_LOWER,   // (v - 120) / 10, "%.1f db"
    FORMAT_POSITION,            // v / 8192 with 8191 read as 8192, "%.2f": -1.00 .. 1.00
    FORMAT_FINE_FREQ,           // FormatFineFreq: a step of the fine 1024-step grid
    FORMAT_BALANCE_DB,          // 0: "Center"; the attenuated side "L" (above 0) or "R": |v| / 10 up to
                                // 29 as "-%.1f dB %s", else |v| - 27 as "-%d dB %s"
    FORMAT_TIMES_HUNDREDTHS,    // v / 100, "x %.2f"
    FORMAT_OUTPUT_LEVEL,        // 0: "Off"; below 120: v * 0.5 - 120; else (v - 120) / 10 - 60; "%.1f dB"
    FORMAT_ZERO_OFF,            // 0: "Off"; else "%d"
    FORMAT_MINUS_50,            // v - 50, "%d"
    FORMAT_WHOLE_MS,            // v, "%d ms"
    FORMAT_FREQ_LADDER,         // FrequencyStepTable::Format(v + 24): step 24 is 40.00 Hz
    FORMAT_STEREO_OFFSET_LU,    // 0: "0.0 LU"; else v * 0.5, "%+.1f LU"
    FORMAT_HALF_LU,             // v * 0.5, "%.1f LU"
    FORMAT_FREQ_OF_127,         // FormatFreq of v * 240 / 127: 0..127 spans the whole ladder
    FORMAT_AVERAGING_RATE,      // up to 20: v / 10; above: (v - 20) * 0.5 + 2; "%.1f dB/s"
    FORMAT_CORRECTION_PERCENT,  // v * 5 + 10, "%d %%": 0 is 10 %
    FORMAT_BELOW_TARGET,        // -v * 0.5, "T - %.1f dB": a distance below the target level
    FORMAT_FREQUENCY_STEP,      // FrequencyStepTable::FormatFrequencyStep with its unit: step 0 is 20.0 Hz
    FORMAT_LEVEL_STEP,          // 0: "Off"; else LevelStepToDb, "%.1f dB"
    FORMAT_HUNDREDTH_MS,        // v * 0.01, "%.2f ms"
    FORMAT_BALANCE_TWENTIETH_DB,    // 0: "Center"; the louder side's 0.05 dB steps, "%0.2f dB L" below
                                    // 0 and "%0.2f dB R" above
    FORMAT_DEGREES,             // "%d" and the degree sign
    // The formats below read other parameters' current values, the row's Reads in order.
    FORMAT_DELAY_IN_UNIT,       // v ms in the unit of reads[0]: 0 "%.0f ms"; 1..5 frames of 24, 25,
                                // 30, 50, 60 per second, v / 1000 * rate, "%.1f Frms"; other: ms
    FORMAT_TOTAL_DELAY,         // the larger of reads[1] (ms) and the look-ahead of reads[2]
                                // (0: 25 ms, else 300 ms), shown as FORMAT_DELAY_IN_UNIT of reads[0]
    FORMAT_HALF_LOUDNESS,       // v * 0.5, "%.1f LKFS" when reads[0] is 1, else "%.1f LUFS"
    FORMAT_TENTH_LOUDNESS,      // v / 10, as FORMAT_HALF_LOUDNESS
    FORMAT_HALF_LOUDNESS_ABOVE_0,   // v * 0.5, "%.1f LKFS" when reads[0] is above 0, else "%.1f LUFS"
    FORMAT_TENTH_LOUDNESS_ABOVE_0,  // v / 10, as FORMAT_HALF_LOUDNESS_ABOVE_0
    FORMAT_HALF_LOUDNESS_AT_2,  // v * 0.5, "%.1f LKFS" when reads[0] is 2, else "%.1f LUFS"
    FORMAT_PITCH,               // a pitch value in the unit of reads[0]: 0 "%d cent", 1 "%.2f semi",
                                // 2 the ratio as "%.1f %%" ("+" above 0); other: FormatValue
    FORMAT_FRAME_DELAY,         // v ms in the unit of reads[0]: 0 "%d ms"; 1..4 frames of 24, 25, 30,
                                // 29.97 per second, v * rate / 1000, "%.2f fr"; other: FormatValue
};

// Value-to-text formatters shared by every family's GetValueText.
class ParamFormat {
public:
    // The text of `value` by the formula `format`; FORMAT_VALUE reads the param's row. A formula
    // that differs by family reads `deviceType` (DEVICE_UNKNOWN: a frame's); one that reads other
    // parameters takes their current values in `reads` (a value not given reads 0).
    static std::string Format(ParamFormatId format, const Param& param, int32_t value,
                              int32_t deviceType = DEVICE_UNKNOWN, std::span<const int32_t> reads = {});

    // Value names (a value outside them as "%d"), else value labels, else "%d %s" with the unit, else "%d".
    static std::string FormatValue(const Param& param, int32_t value);

    // Gain steps: -100 is off; below -80 three dB per step down to -40 dB; else half a dB per step.
    static double GainParamToDb(int32_t step);
    static std::string FormatGainDb(int32_t step);
    // Level steps: -720 is off; below -600 half a dB per step; else a tenth of a dB per step.
    static std::string FormatLevelDb(int32_t step);
    // Monitor level steps: 0 is off (-120 dB); 1..84 whole dB from -119 dB; from 85 half dB steps
    // from -35.5 dB (180 is +12 dB). A step below 0 continues the whole-dB steps.
    static double LevelStepToDb(int32_t step);
    // Frequency steps, 80 to a decade: step 0 is 20 Hz (FormatFreq) or 10 Hz (FormatFreqLow);
    // FormatFreq shows a negative step as the number.
    static std::string FormatFreq(int32_t step);
    static std::string FormatFreqLow(int32_t step);
    // A delay of `ms` milliseconds in delay unit `unit` (FORMAT_DELAY_IN_UNIT).
    static std::string FormatDelay(double ms, int32_t unit);

    // Pitch values: 8192 steps to the octave, -8192..8191; the top step stands for a whole octave.
    static constexpr int32_t PITCH_OCTAVE = 8192;
    // The value in cents, truncated towards zero: -1200..1200.
    static int32_t PitchCents(int32_t pitch);
    // The frequency ratio, 0.5 .. 2.0.
    static double PitchRatio(int32_t pitch);

    // One decade of frequency mantissas in tenths (100 = 1.00).
    static constexpr int MANTISSA_COUNT = 80;
    static const int16_t MANTISSA[MANTISSA_COUNT];

private:
    static std::string FormatFreqStep(int32_t k);
    static std::string FormatPitch(const Param& param, int32_t value, int32_t unit);
};
