/*
 * Turns raw level steps into the strip's text: the dim step and the master or a reference step
 * become dB, are added, and print relative or as dB SPL.
 */
#include "units/kestrel/main_page/OutLevelText.h"

#include "device/params/ParamFormat.h"

#include <algorithm>
#include <cstdio>

namespace kestrel {
namespace {

constexpr double OFF_DB = -120.0;
constexpr int32_t HEADPHONES = 3;

}  // namespace

double FaderStepToDb(int32_t step)
{
    return ParamFormat::LevelStepToDb(step);
}

std::string FormatFaderDb(double db)
{
    if (db == OFF_DB)
        return "Off";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", db);
    return text;
}

std::string OutLevelText(const OutLevelValues& v)
{
    const bool absolute = v.absoluteDisplay == 1 && v.set != HEADPHONES && v.setReady != 0;
    int32_t step = v.masterStep;
    if (v.referenceSelect >= 1 && v.referenceSelect <= 3)
        step = v.referenceSteps[static_cast<size_t>(v.referenceSelect - 1)];
    const int32_t dim = v.dimOn != 0 ? v.dimStep : DIM_OFF_STEP;
    // Two attenuations can add up below the scale, e.g. -20 and -110 dB give -130; the clamp makes
    // that exactly -120, which the equality test for "Off" relies on.
    const double level = std::max(OFF_DB, FaderStepToDb(dim) + FaderStepToDb(step));
    if (!absolute)
        return FormatFaderDb(level);
    const double spl = v.acousticDb + level;
    if (spl <= 0.0)
        return "-.- dB SPL";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB SPL", spl);
    return text;
}

}  // namespace kestrel
