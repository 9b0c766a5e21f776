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
