#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// A fixed-size little-endian record for the SNMP agent, zero-filled when made. Every write is
// checked against the record's end; a text is cut to its field and always ends with a zero.
template <size_t SIZE>
class SnmpRecord {
public:
    static constexpr size_t BYTES = SIZE;

    void Clear() { m_bytes.fill(0); }

    bool PutInt32(size_t offset, int32_t value)
    {
        if (offset > SIZE || SIZE - offset < 4)
            return false;
        const uint32_t word = static_cast<uint32_t>(value);
        for (size_t i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
        return true;
    }
    int32_t GetInt32(size_t offset) const
    {
        if (offset > SIZE || SIZE - offset < 4)
            return 0;
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i)
            word |= static_cast<uint32_t>(m_bytes[offset + i]) << (8 * i);
        return static_cast<int32_t>(word);
    }
    // The text's first field - 1 bytes at most; the rest of the field is zero. Null stores "".
    bool PutText(size_t offset, size_t field, const char* text)
    {
        if (field == 0 || offset > SIZE || SIZE - offset < field)
            return false;
        const size_t length = text ? strnlen(text, field - 1) : 0;
        if (length)
            std::memcpy(&m_bytes[offset], text, length);
        std::memset(&m_bytes[offset + length], 0, field - length);
        return true;
    }
    // The text of a field up to its first zero, never past the field.
    std::string GetText(size_t offset, size_t field) const
    {
        if (offset > SIZE || SIZE - offset < field)
            return {};
        const char* start = reinterpret_cast<const char*>(&m_bytes[offset]);
        return std::string(start, strnlen(start, field));
    }

    const uint8_t* Data() const { return m_bytes.data(); }

private:
    std::array<uint8_t, SIZE> m_bytes{};
};

// The application's record: manager text, instance name, state.
using SnmpManagerRecord = SnmpRecord<388>;
// One device slot's record.
using SnmpDeviceRecord = SnmpRecord<1204>;
