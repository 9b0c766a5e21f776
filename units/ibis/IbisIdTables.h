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
// The meter store's kinds: 1 I/O status, 2 router, 3..5 the engines' meters, 6 unit status; the
// meter types the link serves by StoreKind.
extern const AvocetMeterStore::Layout kMeterLayout;
// The store kind of a meter type (0, 1, 2, 5..7), else -1.
constexpr int StoreKind(int type)
{
    return type == 0 ? 6 : type == 1 || type == 2 ? type : type >= 5 && type <= 7 ? type - 2 : -1;
}
// The words a meter message carries per status module, the last its valid flag (0: no meters).
extern const int32_t kMeterLength[STATUS_MODULES];

}  // namespace ibis
