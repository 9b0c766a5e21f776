/*
 * Labels a fine-grid step with its frequency, rounded more coarsely as it rises.
 */
#include "device/eq/FormatFineFreq.h"

#include "device/eq/EqCurveFine.h"

#include <cstdio>

namespace {

constexpr int32_t LAST_STEP = 1023;

}  // namespace

std::string FormatFineFreq(int32_t index)
{
    char text[32];
    // Far past the grid the frequency would not fit the integer the upper ranges print.
    if (index < 0 || index > LAST_STEP) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(index));
        return text;
    }
    const double f = EqCurveFine::EqFineFrequency(index);
    // In the two upper ranges the cast truncates, so half a step is added first: 1296 Hz gives
    // 130.1, then 130, and reads "1300 Hz".
    if (f < 125.0)
        std::snprintf(text, sizeof text, "%.1f Hz", f + 0.05);
    else if (f < 1000.0)
        std::snprintf(text, sizeof text, "%.0f Hz", f + 0.5);
    else if (f < 16000.0)
        std::snprintf(text, sizeof text, "%d Hz", static_cast<int>((f + 5.0) / 10.0) * 10);
    else
        std::snprintf(text, sizeof text, "%d Hz", static_cast<int>((f + 50.0) / 100.0) * 100);
    return text;
}
