/*
 * Rebuilds frames from stream pieces: the header is completed first, then its length decides how
 * many payload bytes follow.
 */
#include "comm/net/HvServiceFrame.h"

int HvServiceFrame::Assembler::Wanted() const
{
    if (m_have < HEADER_SIZE)
        return HEADER_SIZE - m_have;
    // With length 10 and 7 bytes held, 4 + 10 - 7 = 7 are still needed.
    return HEADER_SIZE + Length() - m_have;
}

HvServiceFrame::Assembler::Result HvServiceFrame::Assembler::Feed(const uint8_t* data, int length, int& used)
{
    used = 0;
    if (!data || length <= 0)
        return NEED_MORE;
    if (m_have < HEADER_SIZE) {
        const int take = length < HEADER_SIZE - m_have ? length : HEADER_SIZE - m_have;
        for (int i = 0; i < take; ++i)
            m_buffer[m_have + i] = data[i];
        m_have += take;
        used = take;
        if (m_have < HEADER_SIZE)
            return NEED_MORE;
        if (Length() > m_maxPayload) {
            m_have = 0;
            return TOO_LONG;
        }
    }
    // For an empty payload this is 0, so the frame is complete as soon as its header is.
    const int want = HEADER_SIZE + Length() - m_have;
    const int take = length - used < want ? length - used : want;
    for (int i = 0; i < take; ++i)
        m_buffer[m_have + i] = data[used + i];
    m_have += take;
    used += take;
    if (m_have < HEADER_SIZE + Length())
        return NEED_MORE;
    // Only the count is cleared; the bytes stay readable for the caller.
    m_have = 0;
    return FRAME;
}

void HvServiceFrame::Assembler::Reset()
{
    m_have = 0;
}
