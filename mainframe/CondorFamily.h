#pragma once
#include "device/family/FamilyRecord.h"

#include <span>

// The family records of the frame editions (device types 2..8, 11 and 12), in device-type order:
// their name tags, model bytes, the frame's factory and the groups every edition's ball answers.
// Constant once made; UI thread.
class CondorFamily {
public:
    static std::span<const FamilyRecord> Records();
    // Every edition's name tags, in the records' order.
    static std::span<const char* const> NameTags();
};
