#pragma once
#include "device/family/FamilyRecord.h"
#include "units/sysex_common/SysExTwinParams.h"

#include <cstdint>

// The Wren family: its record (the four system and engine-general groups) and the ids its pages,
// monitor and ball name. Constant data.
class WrenFamily : public SysExTwinParams {
public:
    static const FamilyRecord& Record();
};
