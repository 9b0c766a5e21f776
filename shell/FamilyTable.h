#pragma once
#include "device/family/FamilyRecord.h"

#include <cstdint>
#include <span>

// The one registration table of device families: a record per device type (2..19), read by the
// slot rebuild (which ball to make) and by discovery (which family a processor's name names).
// A family that is built puts its record in its own folder and the table points at it; the others
// have records without a factory, whose slots get a placeholder that names the family. UI thread.
class FamilyTable {
public:
    // Every record, in device-type order.
    static std::span<const FamilyRecord* const> All();
    // The record of a device type; null for a type that is no family (0, 1, 20 and above).
    static const FamilyRecord* Find(int32_t type);
    // The family's name ("Condor", "Heron", ...); null for a type that is no family.
    static const char* FamilyName(int32_t type);
    // The record's factory, the placeholder's when it has none; null for a type that is no family.
    static DeviceFactory FactoryFor(int32_t type);
    // The device type from the family tag after the first "_" of a processor's name; 0 when none.
    static int32_t DeviceTypeFromName(const char* name);
    // Puts `record` in the place of its device type's record and returns the record it replaced
    // (null, and nothing changes, for a type that is no family). Tests use it to bring a family of
    // their own; they put the old record back.
    static const FamilyRecord* Replace(const FamilyRecord* record);
};
