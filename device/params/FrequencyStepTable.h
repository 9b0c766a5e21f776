#pragma once
#include <cstdint>
#include <string>

// The frequency ladder of 80 steps per decade on the preferred numbers of that series, from 10 Hz:
// step n below 80 reads entry n in tenths of a hertz, steps 80..159 entry n - 80 in whole hertz.
// Not FormatFreq's ladder, whose rounded mantissas differ in a third of the entries.
class FrequencyStepTable {
public:
    static constexpr int STEPS_PER_DECADE = 80;
    static constexpr int STEPS = 2 * STEPS_PER_DECADE;
    // One decade in tenths of a hertz (100 = 10.0 Hz).
    static const int16_t ENTRY[STEPS_PER_DECADE];

    // The step's frequency in hertz; a step outside 0..STEPS-1 is clamped into it.
    static double Hertz(int64_t step);
    // "%.2f Hz" of Hertz(step).
    static std::string Format(int64_t step);
    // The same entries as a scale counted from 20 Hz (step 0 is entry 24): "%.1f Hz" up to step 55,
    // "%.0f Hz" up to 135, "%.2f kHz" up to 215, "%.1f kHz" above; past step 239 each step moves two
    // entries (240 is 20.0 kHz, 241 is 21.2 kHz). Without the unit "k" stands for kHz. A negative
    // step reads as the number.
    static std::string FormatFrequencyStep(int64_t step, bool withUnit = true);
};
