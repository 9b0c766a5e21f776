#pragma once
#include "device/family/FamilyRecord.h"
#include "units/sysex_common/SysExTwinParams.h"

// The Gannet family: its record (the four system and engine-general groups, without the Wren's
// wizard and front-panel lock rows) and the ids its pages name. Constant data.
class GannetFamily : public SysExTwinParams {
public:
    static const FamilyRecord& Record();
};
