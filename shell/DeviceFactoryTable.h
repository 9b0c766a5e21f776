#pragma once
#include <cstdint>

class DeviceBaseBall;
class HelmBall;

// Makes a slot's device ball: constructed for the slot and its device name (the mainframe's ball
// also takes the slot's type), created as a child of the root ball, hidden. Null when it fails.
using DeviceFactory = DeviceBaseBall* (*)(HelmBall* root, int32_t slot, const char* name, int32_t type);

// The families' factories by DeviceType. The families live above the shell and register theirs at
// start-up, before the root ball builds its slots; a family that has not registered gets a
// placeholder ball that names it. UI thread.
class DeviceFactoryTable {
public:
    // False for a type that is no family (0, 1, 20 and above).
    static bool Register(int32_t type, DeviceFactory factory);
    // The registered factory, else the placeholder's for a family; null for a type that is no family.
    static DeviceFactory Find(int32_t type);
    static bool IsRegistered(int32_t type);
    // The family's name ("Condor", "Heron", ...); null for a type that is no family.
    static const char* FamilyName(int32_t type);
};
