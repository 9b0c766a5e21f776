/*
 * Lays named byte offsets over the device record, with public reads and protected writes, so that
 * derived classes do the filling.
 */
#pragma once
#include "device/snmp/SnmpRecord.h"

#include <cstddef>
#include <cstdint>

// The device record of one slot as the agent reads it: named fields over the 1204 bytes.
class SnmpView {
public:
    // Each text ends where the next field begins: SLOT_NAME at 168 + 128 = 296, PROGRAM_TEXT at
    // 556 + 512 = 1068. CLOCK at 1200 takes the last four of the 1204 bytes.
    enum Field : size_t {
        SLOT = 0, STATUS = 4, WARNING = 8, LINK = 12, PRESENCE = 20, CLIP = 24, SILENCE = 28,
        INSTANCE_NAME = 40, SLOT_NAME = 168, WARNING_NAMES = 296, MODEL = 424, PROGRAM_ID = 552,
        PROGRAM_TEXT = 556, OVER_COUNT = 1068, OVER_TEXT = 1072, CLOCK = 1200,
    };
    static constexpr size_t NAME_FIELD = 128;
    static constexpr size_t PROGRAM_TEXT_FIELD = 512;

    const SnmpDeviceRecord& GetRecord() const { return m_record; }
    int32_t Get(Field field) const { return m_record.GetInt32(field); }

protected:
    void Set(Field field, int32_t value) { m_record.PutInt32(field, value); }
    void SetName(Field field, const char* text) { m_record.PutText(field, NAME_FIELD, text); }
    void SetText(Field field, size_t size, const char* text) { m_record.PutText(field, size, text); }

    SnmpDeviceRecord m_record;
};
