#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"

// The Plover's parameter numberings: one control layout and two status layouts (0 the older
// firmware's, whose router module is 16 words shorter); the program numbers by status layout 1.
namespace plover {

enum : int { CONTROL_LAYOUTS = 1, STATUS_LAYOUTS = 2, CONTROL_MODULES = 11, STATUS_MODULES = 9 };

extern const AvocetIdConverter::Tables kIdTables;
extern const AvocetMeterStore::Layout kMeterLayout;
// The words a meter message carries per status module and layout, the last its valid flag.
extern const int32_t kMeterLength[STATUS_LAYOUTS][STATUS_MODULES];

}  // namespace plover
