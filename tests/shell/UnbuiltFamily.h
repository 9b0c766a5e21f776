#pragma once
// For a test of the slot placeholder: while it lives, the program's record of a device type is the
// same family without its factory, as a family not yet built into the program is.
#include "device/family/FamilyRecord.h"
#include "shell/FamilyTable.h"

#include <cstdint>

class UnbuiltFamily {
public:
    explicit UnbuiltFamily(int32_t type) : m_record(*FamilyTable::Find(type))
    {
        m_record.factory = nullptr;
        m_old = FamilyTable::Replace(&m_record);
    }
    ~UnbuiltFamily() { FamilyTable::Replace(m_old); }
    UnbuiltFamily(const UnbuiltFamily&) = delete;
    UnbuiltFamily& operator=(const UnbuiltFamily&) = delete;

private:
    FamilyRecord m_record;
    const FamilyRecord* m_old = nullptr;
};
