#pragma once
#include "comm/net/HvServiceFrame.h"

#include <cstdint>

// One message waiting in a streaming service's send queue: id, unit count (at most
// Payload::MAX_UNITS) and the units in host order. `Payload` is HvBytePayload or HvWordPayload.
template <typename Payload>
class HvQueuedMessage {
public:
    using Unit = typename Payload::Unit;
    static constexpr int MAX_UNITS = Payload::MAX_UNITS;

    // Caps the count at MAX_UNITS and copies.
    void Set(const Unit* units, int count, uint16_t id)
    {
        if (count < 0 || !units)
            count = 0;
        if (count > MAX_UNITS)
            count = MAX_UNITS;
        m_id = id;
        m_count = static_cast<uint16_t>(count);
        for (int i = 0; i < count; ++i)
            m_units[i] = units[i];
    }

    // Writes id and payload length big-endian, then the units as the payload puts them on the
    // wire; answers the frame's size, Length() + 4.
    int Serialize(uint8_t* out) const
    {
        HvServiceFrame::WriteHeader(out, m_id, Length());
        Payload::Put(out + HvServiceFrame::HEADER_SIZE, m_units, m_count);
        return Length() + HvServiceFrame::HEADER_SIZE;
    }

    uint16_t Id() const { return m_id; }
    uint16_t Count() const { return m_count; }
    // The payload's length in bytes.
    uint16_t Length() const { return static_cast<uint16_t>(m_count * Payload::UNIT_SIZE); }
    const Unit* Units() const { return m_units; }

private:
    uint16_t m_id = 0;
    uint16_t m_count = 0;
    Unit m_units[MAX_UNITS] = {};
};
