#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"

// The Ibis's parameter numbering: one control layout, whose modules the unit orders with its system
// group (95..131) before the scene (58..94), and one status layout at 0x20000; every id maps to itself.
namespace ibis {

enum : int { CONTROL_LAYOUTS = 1, STATUS_LAYOUTS = 1, CONTROL_MODULES = 11, STATUS_MODULES = 8 };

inline constexpr int32_t CONTROL_LAST = 820;
inline constexpr int32_t STATUS_FIRST = 10000;
inline constexpr int32_t STATUS_LAST = 10369;
inline constexpr uint32_t CONTROL_ADDRESS = 0x1000;
inline constexpr uint32_t STATUS_ADDRESS = 0x20000;

extern const AvocetIdConverter::Tables kIdTables;
// The words a meter message carries per status module, the last its valid flag (0: no meters).
extern const int32_t kMeterLength[STATUS_MODULES];

}  // namespace ibis
