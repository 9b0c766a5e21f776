/*
 * Checks a received meter datagram's header, then decides how much of a System Exclusive payload
 * is worth keeping.
 */
#include "comm/net/MeterDatagram.h"

#include "comm/net/HvServiceFrame.h"

MeterDatagram::Result MeterDatagram::Parse(const uint8_t* data, int size, uint16_t serviceType, int maxPayload,
                                           int& payloadLength)
{
    if (!data || size < HvServiceFrame::HEADER_SIZE)
        return TOO_SHORT;
    const int length = HvServiceFrame::Get16(data + 2);
    if (length > maxPayload)
        return TOO_LONG;
    // A datagram longer than its header announces passes; the surplus is not counted. A bad length
    // is reported before a wrong id.
    if (length > size - HvServiceFrame::HEADER_SIZE)
        return TRUNCATED;
    if (HvServiceFrame::Get16(data) != serviceType)
        return WRONG_ID;
    payloadLength = length;
    return OK;
}

int MeterDatagram::SysExKeepLength(const uint8_t* payload, int length, uint16_t engineMask, bool& truncated)
{
    truncated = false;
    if (!payload || length <= 0)
        return 0;
    if (length > 6 && payload[6] == METER_COMMAND) {
        // Exactly 7 bytes: the command is there, the engine byte is not.
        if (length < 8) {
            truncated = true;
            return 0;
        }
        // Byte 0x23 gives engine 3, so bit 3 decides. Engines 16 to 31 find no bit in the 16-bit
        // mask and are dropped.
        const uint32_t engine = payload[7] & 31u;
        if (((static_cast<uint32_t>(engineMask) >> engine) & 1u) == 0)
            return 0;
    }
    for (int i = 0; i < length; ++i)
        if (payload[i] == SYSEX_END)
            return i + 1;
    return length;
}
