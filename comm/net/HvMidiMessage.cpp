/*
 * Fills a queued MIDI message and writes it out as a service frame header followed by its bytes.
 */
#include "comm/net/HvMidiMessage.h"

#include "comm/net/HvServiceFrame.h"

#include <cstring>

void HvMidiMessage::Set(const uint8_t* bytes, int length, uint16_t id)
{
    // Null bytes or a negative length make an empty message, which still serializes as a bare
    // header.
    if (length < 0 || !bytes)
        length = 0;
    if (length > MAX_DATA)
        length = MAX_DATA;
    m_id = id;
    m_length = static_cast<uint16_t>(length);
    if (length > 0)
        std::memcpy(m_data, bytes, static_cast<size_t>(length));
}

int HvMidiMessage::Serialize(uint8_t* out) const
{
    HvServiceFrame::WriteHeader(out, m_id, m_length);
    std::memcpy(out + HvServiceFrame::HEADER_SIZE, m_data, m_length);
    return m_length + HvServiceFrame::HEADER_SIZE;
}
