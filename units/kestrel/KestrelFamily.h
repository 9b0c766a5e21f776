#pragma once
#include "device/family/FamilyRecord.h"

#include <cstdint>

class DeviceBaseBall;
class UiBall;

// The Kestrel family's record: discovery's tag, the factory, the unit's system group. Its router
// and engine groups come with the ball (KestrelBall::GetParamGroup).
DeviceBaseBall* CreateKestrelBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name,
                                  int32_t type);

// Made on first use: its system rows live in another file.
const FamilyRecord& KestrelFamily();
