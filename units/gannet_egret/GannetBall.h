#pragma once
#include "units/sysex_common/SysExTwinBall.h"

#include <cstdint>

struct FamilyRecord;

// The device ball of one Gannet: the twin body with the Gannet's groups, texts and bank files; a
// page tab shows its page afresh also when it is the page already shown.
class GannetBall : public SysExTwinBall {
public:
    GannetBall(int32_t slotIndex, const char* slotName);
    ~GannetBall() override;

    bool Create(UiBall* root);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
};

// The factory of device type 13.
DeviceBaseBall* CreateGannetBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name,
                                 int32_t type);
