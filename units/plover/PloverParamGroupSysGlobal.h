#pragma once
#include "device/avocet/AvocetParamGroupSysGlobal.h"

// The Plover's global system parameters: the four-engine units' system group with the Plover's
// rows, its "Resetting" texts and an "Alert" that reads "Error" while the unit reports a failure.
class PloverParamGroupSysGlobal : public AvocetParamGroupSysGlobal {
public:
    PloverParamGroupSysGlobal();
};
