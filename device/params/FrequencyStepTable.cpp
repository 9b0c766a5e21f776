/*
 * Turns ladder steps into frequencies and their texts from one table of 80 entries per decade.
 * Hertz and Format clamp to two decades from 10 Hz, while FormatFrequencyStep starts at entry 24
 * and chooses the decimal point and unit by step range.
 */
#include "device/params/FrequencyStepTable.h"

#include <algorithm>
#include <cstdio>

const int16_t FrequencyStepTable::ENTRY[STEPS_PER_DECADE] = {
    100, 103, 106, 109, 112, 115, 118, 122, 125, 128, 132, 136, 140, 145, 150, 155, 160, 165, 170, 175,
    180, 185, 190, 195, 200, 206, 212, 218, 224, 230, 236, 243, 250, 258, 265, 272, 280, 290, 300, 307,
    315, 325, 335, 345, 355, 365, 375, 387, 400, 412, 425, 437, 450, 462, 475, 487, 500, 515, 530, 545,
    560, 580, 600, 615, 630, 650, 670, 690, 710, 730, 750, 775, 800, 825, 850, 875, 900, 925, 950, 975,
};

double FrequencyStepTable::Hertz(int64_t step)
{
    // Step 5 reads entry 115 as 11.5 Hz; step 85 reads the same entry as 115 Hz.
    const int64_t n = std::clamp<int64_t>(step, 0, STEPS - 1);
    const double entry = ENTRY[n % STEPS_PER_DECADE];
    return n < STEPS_PER_DECADE ? entry / 10.0 : entry;
}

std::string FrequencyStepTable::Format(int64_t step)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f Hz", Hertz(step));
    return text;
}

std::string FrequencyStepTable::FormatFrequencyStep(int64_t step, bool withUnit)
{
    char text[48];
    if (step < 0) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(step));
        return text;
    }
    constexpr int64_t FIRST_ENTRY = 24;   // 200: 20 Hz
    // Steps far past the audible range wrap around the table like the others; the index stays in it.
    const int64_t doubled = step >= 240 ? (2 * (step % (4 * STEPS_PER_DECADE)) - 216) : 0;
    // Step 320 reduces to 0 and doubles to -216, whose remainder is -56; adding 80 gives entry 24.
    // Without that addition the index would be negative.
    const int64_t entry = step >= 240 ? ((doubled % STEPS_PER_DECADE) + STEPS_PER_DECADE) % STEPS_PER_DECADE
                                      : (step + FIRST_ENTRY) % STEPS_PER_DECADE;
    const double m = ENTRY[entry];
    const char* format;
    double value;
    // The limits fall where the entry index returns to 0: steps 56, 136 and 216 read 100 Hz, 1.00
    // kHz and 10.0 kHz.
    if (step <= 55) {
        value = m * 0.1;
        format = withUnit ? "%.1f Hz" : "%.1f";
    } else if (step <= 135) {
        value = m;
        format = withUnit ? "%.0f Hz" : "%.0f";
    } else if (step <= 215) {
        value = m * 0.01;
        format = withUnit ? "%.2f kHz" : "%.2fk";
    } else {
        value = m * 0.1;
        format = withUnit ? "%.1f kHz" : "%.1fk";
    }
    std::snprintf(text, sizeof text, format, value);
    return text;
}
