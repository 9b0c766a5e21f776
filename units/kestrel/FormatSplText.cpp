/*
 * Formats one sound level as display text, keeping no state between calls.
 */
#include "units/kestrel/FormatSplText.h"

#include <cstdio>

std::string FormatSplText(double value, double limit, int kind)
{
    static const char* const kUnits[] = {"", " dB(A)", " dB(C)", " dB SPL"};
    // A kind outside 0..3 gets no unit.
    const char* unit = kind >= 0 && kind <= 3 ? kUnits[kind] : "";
    // snprintf cuts longer text to 31 characters.
    char text[32];
    if (value <= limit)
        std::snprintf(text, sizeof text, "-.-%s", unit);
    else
        std::snprintf(text, sizeof text, "%.1f%s", value, unit);
    return text;
}
