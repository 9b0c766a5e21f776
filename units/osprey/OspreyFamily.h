#pragma once
#include "device/family/FamilyRecord.h"

#include <cstdint>

class DeviceBaseBall;
class UiBall;

// The Osprey family's record: discovery's tag, the factory, the unit's system group. Its engine
// groups follow each engine's block of ids and come with the ball (OspreyBall::GetParamGroup).
DeviceBaseBall* CreateOspreyBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name,
                                 int32_t type);

// Made on first use: its system rows live in another file.
const FamilyRecord& OspreyFamily();
