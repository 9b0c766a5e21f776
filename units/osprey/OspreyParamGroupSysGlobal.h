#pragma once
#include "device/avocet/AvocetParamGroupSysGlobal.h"

// The Osprey's global system parameters: the four-engine units' system group with the Osprey's
// rows and numbering (I/O words from 39, I/O status from 2065), two GPIs, an "Alert" that reads
// "Error" while the unit reports a failure, and the engine states "Idle" to "Normal".
class OspreyParamGroupSysGlobal : public AvocetParamGroupSysGlobal {
public:
    OspreyParamGroupSysGlobal();
};
