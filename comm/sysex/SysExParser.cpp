/*
 * Sorts a MIDI byte stream into messages byte by byte, so a message may be spread over several
 * Feed calls. m_status tells which message the data bytes belong to and m_count how many of them
 * m_buffer holds; data bytes without a status are dropped. Finished messages reach the sink from
 * inside Feed.
 */
#include "comm/sysex/SysExParser.h"

void SysExParser::Reset()
{
    m_status = 0;
    m_count = 0;
}

void SysExParser::Feed(std::span<const uint8_t> bytes, Sink& sink)
{
    for (uint8_t b : bytes) {
        if (b >= 0x80)
            FeedStatus(b, sink);
        else
            FeedData(b, sink);
    }
}

void SysExParser::FeedStatus(uint8_t b, Sink& sink)
{
    if (b >= 0xF8)
        return;   // real-time: may sit inside any message and changes nothing
    switch (b) {
    case 0xF0:
        // An unfinished message before this F0 is overwritten and never delivered.
        m_buffer[0] = b;
        m_count = 1;
        m_status = 0xF0;
        return;
    case 0xF4:
    case 0xF5:
    case 0xF6:
        m_status = 0;
        return;
    case 0xF7:
        if (m_status == 0xF0 && m_count < BUFFER_SIZE) {
            m_buffer[m_count++] = b;
            m_status = 0;
            sink.OnSysEx(std::span<const uint8_t>(m_buffer.data(), m_count));
        }
        m_status = 0;
        return;
    default:
        m_status = b;
        m_count = 0;
        return;
    }
}

void SysExParser::FeedData(uint8_t b, Sink& sink)
{
    const uint8_t status = m_status;
    if (status == 0)
        return;
    if (status == 0xF0) {
        if (m_count < MAX_BEFORE_END)
            m_buffer[m_count++] = b;
        else
            m_status = 0;   // too long: abandoned
        return;
    }
    if (status == 0xF2) {
        // Both data bytes are taken only to be dropped, and no running status remains.
        if (m_count < 2)
            m_buffer[m_count++] = b;
        if (m_count >= 2) {
            m_status = 0;
            m_count = 0;
        }
        return;
    }
    if (status == 0xF1 || status == 0xF3) {
        m_status = 0;
        return;
    }
    // Channel messages 0x80..0xEF.
    const size_t needed = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
    m_buffer[m_count++] = b;
    if (m_count < needed)
        return;
    if ((status & 0xF0) == 0xB0)
        sink.OnControlChange(status & 0x0F, m_buffer[0], m_buffer[1]);
    // B0 07 64 0A 40 therefore gives two Control Changes: controller 7 with 100, then controller
    // 10 with 64.
    m_count = 0;   // running status stays
}
