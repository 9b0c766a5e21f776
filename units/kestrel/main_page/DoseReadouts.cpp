/*
 * Turns raw dose and level meter values, in tenths, into the gauge's angle and tint and the
 * readout strings. The functions keep no state and don't call each other; the dose ones share the
 * integer percent, dose / 10, which drops the tenth.
 */
#include "units/kestrel/main_page/DoseReadouts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrel {

int32_t DoseGaugeAngle(int32_t dose)
{
    dose = std::max(dose, 0);
    const int32_t p = dose / 10;
    const double d = dose;
    double angle;
    // The percent picks the segment and the full dose interpolates within it: 750 gives p 75, then
    // 250 * 45 / 500 + 135 = 157.5, rounded to 158.
    if (p <= 10)
        angle = d * 45.0 / 100.0;
    else if (p <= 25)
        angle = (d - 100.0) * 45.0 / 150.0 + 45.0;
    else if (p <= 50)
        angle = (d - 250.0) * 45.0 / 250.0 + 90.0;
    else if (p <= 100)
        angle = (d - 500.0) * 45.0 / 500.0 + 135.0;
    else if (p <= 300)
        angle = (d - 1000.0) * 45.0 / 2000.0 + 180.0;
    else
        angle = std::min(270.0, (d - 3000.0) * 45.0 / 7000.0 + 225.0);
    return static_cast<int32_t>(std::round(angle));
}

UiColor DoseGaugeColor(int32_t dose)
{
    const int32_t p = dose / 10;
    if (p <= 100)
        return 0x52B188;
    if (p <= 300)
        return 0x2FB4D4;
    if (p <= 500)
        return 0x3333A6;
    return NO_TINT;
}

std::string DoseText(int32_t dose, bool percent)
{
    char text[32];
    dose = std::max(dose, 0);
    if (dose <= 100)
        std::snprintf(text, sizeof text, "%d.%d%s", dose / 10, dose % 10, percent ? "%" : "");
    else
        std::snprintf(text, sizeof text, "%d%s", dose / 10, percent ? "%" : "");
    return text;
}

std::string SoundLevelText(int32_t level)
{
    if (level <= 480)
        return "-.-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", level * 0.1);
    return text;
}

}  // namespace kestrel
