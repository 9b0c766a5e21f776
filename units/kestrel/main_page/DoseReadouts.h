#pragma once
#include "ui/UiColor.h"

#include <cstdint>
#include <string>

// The listener-dose gauge's angle and tint and the dose and sound-level readouts of the main
// page's speaker and dose views.
namespace kestrel {

// The gauge angle in degrees for a dose in 0.1 %, by the whole percent's segment.
int32_t DoseGaugeAngle(int32_t dose);
constexpr UiColor NO_TINT = 0xFFFFFFFF;
UiColor DoseGaugeColor(int32_t dose);
// A dose in 0.1 %: "%d.%d" up to 100, else the whole percent; with `percent` a "%" follows.
std::string DoseText(int32_t dose, bool percent);
// A sound level in 0.1 dB: "%.1f", or "-.-" at 48.0 and below.
std::string SoundLevelText(int32_t level);

}  // namespace kestrel
