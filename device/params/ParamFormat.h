#pragma once
#include <cstdint>
#include <string>

class Param;

// Value-to-text formatters shared by every family's GetValueText.
class ParamFormat {
public:
    // Value names, else value labels, else "%d %s" with the unit, else "%d".
    static std::string FormatValue(const Param& param, int32_t value);

    // Gain steps: -100 is off; below -80 three dB per step down to -40 dB; else half a dB per step.
    static double GainParamToDb(int32_t step);
    static std::string FormatGainDb(int32_t step);
    // Level steps: -720 is off; below -600 half a dB per step; else a tenth of a dB per step.
    static std::string FormatLevelDb(int32_t step);
    // Frequency steps, 80 to a decade: step 0 is 20 Hz (FormatFreq) or 10 Hz (FormatFreqLow).
    static std::string FormatFreq(int32_t step);
    static std::string FormatFreqLow(int32_t step);

    // One decade of frequency mantissas in tenths (100 = 1.00).
    static constexpr int MANTISSA_COUNT = 80;
    static const int16_t MANTISSA[MANTISSA_COUNT];

private:
    static std::string FormatFreqStep(int32_t k);
};
