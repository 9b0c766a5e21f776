#pragma once
#include <cstdint>

// The discovery inquiry (76 bytes, big-endian words); the meter log-on uses the same layout.
//   0  u32 magic 0x12345678
//   4  64  the sender's name, zero-terminated, zero-padded
//  68  u32 the sender's id
//  72  u16 a value (0 in the inquiry)
//  74  u16 0
class DiscoveryRequest {
public:
    static constexpr int SIZE = 76;
    static constexpr uint32_t MAGIC = 0x12345678;
    static constexpr int NAME_SIZE = 64;

    DiscoveryRequest() = default;
    DiscoveryRequest(const char* name, uint32_t id, uint16_t value = 0);

    void SetName(const char* name);   // at most 63 characters are kept
    void SetId(uint32_t id) { m_id = id; }
    void SetValue(uint16_t value) { m_value = value; }

    const char* Name() const { return m_name; }
    uint32_t Id() const { return m_id; }
    uint16_t Value() const { return m_value; }

    // Writes exactly SIZE bytes.
    void Serialize(uint8_t* out) const;

private:
    char m_name[NAME_SIZE] = {};
    uint32_t m_id = 0;
    uint16_t m_value = 0;
};
