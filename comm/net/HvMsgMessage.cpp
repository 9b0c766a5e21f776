/*
 * Stores a capped copy of words with an id and turns it into one big-endian service frame.
 */
#include "comm/net/HvMsgMessage.h"

#include "comm/net/HvServiceFrame.h"

#include <cstring>

void HvMsgMessage::Set(const uint32_t* words, int count, uint16_t id)
{
    if (count < 0 || !words)
        count = 0;
    if (count > MAX_WORDS)
        count = MAX_WORDS;
    m_id = id;
    m_count = static_cast<uint16_t>(count);
    if (count > 0)
        std::memcpy(m_words, words, static_cast<size_t>(count) * sizeof(uint32_t));
}

int HvMsgMessage::Serialize(uint8_t* out) const
{
    // The header's length counts bytes, not words: 3 words give 12 there and a return value of 16.
    HvServiceFrame::WriteHeader(out, m_id, static_cast<uint16_t>(m_count * 4));
    for (int i = 0; i < m_count; ++i)
        HvServiceFrame::Put32(out + HvServiceFrame::HEADER_SIZE + 4 * i, m_words[i]);
    return m_count * 4 + HvServiceFrame::HEADER_SIZE;
}
