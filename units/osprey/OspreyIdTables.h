#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"

// The Osprey's parameter numberings: numbering 0 of the firmware whose version word is 1 (control
// module 10 ends at 597, status ids 598..1726) and numbering 1, the program's and every later
// firmware's (control 0..661, status 2000..3144); the unit's words from 0x1000 and 0x2000.
namespace osprey {

enum : int { CONTROL_LAYOUTS = 2, STATUS_LAYOUTS = 2, CONTROL_MODULES = 11, STATUS_MODULES = 9 };

inline constexpr int32_t CONTROL_LAST = 661;
inline constexpr int32_t STATUS_FIRST = 2000;
inline constexpr int32_t STATUS_LAST = 3144;
inline constexpr uint32_t CONTROL_ADDRESS = 0x1000;
inline constexpr uint32_t STATUS_ADDRESS = 0x2000;

extern const AvocetIdConverter::Tables kIdTables;
// The meter store's kinds in the program's numbering: 0 unit status, 1 status, 2 router, 3 and 4
// the engines; kinds 5 and 6 hold nothing.
extern const AvocetMeterStore::Layout kMeterLayout;
// The index of each meter kind's valid word (the last of its module in the program's numbering).
inline constexpr int32_t kValidIndex[5] = {40, -1, 43, 40, 40};

}  // namespace osprey
