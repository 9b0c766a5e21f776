#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"

// The Heron's parameter numberings: two control layouts and three status layouts; the program
// numbers by control layout 1 and status layout 2.
namespace heron {

enum : int { CONTROL_LAYOUTS = 2, STATUS_LAYOUTS = 3, CONTROL_MODULES = 11, STATUS_MODULES = 9 };

extern const AvocetIdConverter::Tables kIdTables;
// The meter kinds in the program's status numbering: 0 unit status, 1 I/O status, 2 router,
// 3 and 4 processing instances, 5 and 6 loudness-meter instances.
extern const AvocetMeterStore::Layout kMeterLayout;
constexpr int32_t STATUS_FIRST = 2000;
constexpr int32_t STATUS_WORDS = 1777;

}  // namespace heron
