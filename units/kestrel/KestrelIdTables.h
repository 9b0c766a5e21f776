#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"

#include <cstdint>

// The Kestrel's parameter numbering: three control layouts (the program's is layout 2, whose
// modules 2 and 3 the unit orders with its system block before the scene) and the status layouts
// 0, 1 (the same as 0), 2 and 5 (the program's), each addressed by its table number; the unit
// picks its layouts by its two version words. Control ids lie at 0x1000, status ids at 0x20000.
namespace kestrel {

enum : int { CONTROL_LAYOUTS = 3, STATUS_LAYOUTS = 6, CONTROL_MODULES = 15, STATUS_MODULES = 11 };
inline constexpr int CONTROL_HELM = 2;
inline constexpr int STATUS_HELM = 5;
// The status table numbers the unit has (3 and 4 name no table; they hold table 2's copy).
inline constexpr int kStatusTables[] = {0, 1, 2, 5};

inline constexpr int32_t CONTROL_LAST = 1977;
inline constexpr int32_t STATUS_FIRST = 10000;
inline constexpr int32_t STATUS_LAST = 11380;
inline constexpr uint32_t CONTROL_ADDRESS = 0x1000;
inline constexpr uint32_t STATUS_ADDRESS = 0x20000;

// The loudness-meter status modules (4 and 5): 45 status words, then the 360-word radar history.
inline constexpr int32_t LOUDNESS_READ_WORDS = 45;
inline constexpr int LOUDNESS_MODULE_1 = 4;
inline constexpr int LOUDNESS_MODULE_2 = 5;

extern const AvocetIdConverter::Tables kIdTables;

// The control layout of a control table version word, the status layout of a status table version word.
constexpr int ControlLayoutOf(int32_t version)
{
    return version < 52 ? 0 : version < 54 ? 1 : 2;
}
constexpr int StatusLayoutOf(int32_t version)
{
    return version < 16 ? 0 : version < 19 ? 1 : version < 22 ? 2 : 5;
}

// The words a plain read or a meter message carries of status module `module` of a layout: the
// module's size, but 45 for the loudness-meter modules, whose tail is the radar history.
int32_t ReadCount(const AvocetIdLayout& layout, int module);

// The meter store's kinds are the meter modules 0..6: 0 unit status, 1 I/O status, 2 level
// meters, 3 input meters, 4 output meters, 5 and 6 the loudness meters.
extern const AvocetMeterStore::Layout kMeterLayout;

}  // namespace kestrel
