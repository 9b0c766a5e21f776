#pragma once
#include "units/sysex_common/SysExTwinBall.h"

#include <cstdint>

struct FamilyRecord;

// The device ball of one Wren: the twin body with the Wren's groups, texts and bank files.
class WrenBall : public SysExTwinBall {
public:
    WrenBall(int32_t slotIndex, const char* slotName);
    ~WrenBall() override;

    bool Create(UiBall* root);
};

// The factory of device type 9.
DeviceBaseBall* CreateWrenBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name, int32_t type);
