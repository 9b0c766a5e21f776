#include "device/params/ParamFormat.h"

#include "device/params/Param.h"

#include <algorithm>
#include <cstdio>

const int16_t ParamFormat::MANTISSA[MANTISSA_COUNT] = {
    100, 103, 106, 109, 112, 115, 118, 121, 125, 129, 133, 137, 142, 146, 151, 155, 160, 165, 170, 174,
    179, 184, 189, 195, 200, 206, 211, 217, 223, 230, 236, 243, 250, 257, 265, 272, 280, 288, 297, 306,
    315, 325, 335, 345, 355, 366, 377, 389, 400, 412, 423, 435, 447, 460, 473, 486, 500, 514, 529, 544,
    560, 577, 594, 612, 630, 649, 669, 689, 710, 732, 754, 777, 800, 824, 848, 873, 898, 923, 949, 974,
};

namespace {

std::string Printf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string ParamFormat::FormatValue(const Param& param, int32_t value)
{
    const ParamDef* def = param.GetDef();
    if (!def)
        return std::string();
    if (def->valueNames) {
        // The families keep a parameter with value names within its table.
        if (value < 0 || !def->valueNames[value])
            return std::string();
        return def->valueNames[value];
    }
    if (param.GetLabelCount() > 0) {
        for (int32_t i = 0; i < param.GetLabelCount(); ++i) {
            if (def->valueLabels[i].value == value)
                return def->valueLabels[i].text;
        }
        return std::string();
    }
    char text[160];
    if (def->unit)
        std::snprintf(text, sizeof text, "%d %s", static_cast<int>(value), def->unit);
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

double ParamFormat::GainParamToDb(int32_t step)
{
    if (step == -100)
        return -100.0;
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
    const double db = step < -600 ? (step + 600) * 0.5 - 60.0 : step / 10.0;
    return Printf("%.1f dB", db);
}

std::string ParamFormat::FormatFreq(int32_t step)
{
    return FormatFreqStep(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(step) + 24, 0, 100000)));
}

std::string ParamFormat::FormatFreqLow(int32_t step)
{
    return FormatFreqStep(std::clamp<int32_t>(step, 0, 100000));
}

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
    if (t < 320)
        return Printf("%.1f kHz", MANTISSA[t % MANTISSA_COUNT] / 10.0);
    // Past 97.4 kHz the table's next decade, rather than wrapping back to 10 kHz.
    return Printf("%.0f kHz", MANTISSA[std::min(t, 399) % MANTISSA_COUNT]);
}
