/*
 * One static array maps device types to factories, and the name table decides which types count as
 * families, so a type without a name is turned away before the array is indexed.
 */
#include "shell/DeviceFactoryTable.h"

#include "device/DeviceType.h"
#include "shell/FamilyPlaceholderBall.h"

namespace {

DeviceFactory g_factories[DEVICE_TYPE_COUNT] = {};

}  // namespace

const char* DeviceFactoryTable::FamilyName(int32_t type)
{
    static constexpr const char* NAMES[DEVICE_TYPE_COUNT] = {
        nullptr,  nullptr,  "Condor", "Condor", "Condor", "Condor", "Condor", "Condor", "Condor", "Wren",
        "Finch",  "Condor", "Condor", "Gannet", "Egret",  "Heron",  "Osprey", "Plover", "Kestrel", "Ibis",
    };
    return type >= 0 && type < DEVICE_TYPE_COUNT ? NAMES[type] : nullptr;
}

bool DeviceFactoryTable::Register(int32_t type, DeviceFactory factory)
{
    if (!FamilyName(type))
        return false;
    g_factories[type] = factory;
    return true;
}

DeviceFactory DeviceFactoryTable::Find(int32_t type)
{
    if (!FamilyName(type))
        return nullptr;
    // A family always yields a callable factory here, so IsRegistered is the way to tell a real
    // one from the placeholder.
    return g_factories[type] ? g_factories[type] : &FamilyPlaceholderBall::Make;
}

bool DeviceFactoryTable::IsRegistered(int32_t type)
{
    return FamilyName(type) && g_factories[type];
}
