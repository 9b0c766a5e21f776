#pragma once
#include <cstdint>

// One queued message of the MIDI service: id, length (at most 512) and the bytes.
class HvMidiMessage {
public:
    static constexpr int MAX_DATA = 512;

    // Copies at most MAX_DATA bytes.
    void Set(const uint8_t* bytes, int length, uint16_t id);
    // Writes id and length big-endian, then the bytes; answers length + 4.
    int Serialize(uint8_t* out) const;

    uint16_t Id() const { return m_id; }
    uint16_t Length() const { return m_length; }
    const uint8_t* Data() const { return m_data; }

private:
    uint16_t m_id = 0;
    uint16_t m_length = 0;
    uint8_t m_data[MAX_DATA] = {};
};
