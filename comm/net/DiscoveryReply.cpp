/*
 * Converts a discovery reply between its 156-byte datagram and the fields of DiscoveryReply. Parse
 * and Serialize use the same offsets, so a layout change must be made in both. Each also forces a
 * zero into the last byte of both texts.
 */
#include "comm/net/DiscoveryReply.h"

#include "comm/net/HvServiceFrame.h"

#include <cstring>

bool DiscoveryReply::Parse(const uint8_t* data, size_t size, DiscoveryReply& out)
{
    if (!data || size != SIZE || HvServiceFrame::Get32(data) != MAGIC)
        return false;
    DiscoveryReply r;
    r.deviceId = HvServiceFrame::Get32(data + 4);
    r.port = HvServiceFrame::Get16(data + 8);
    r.flags = HvServiceFrame::Get32(data + 12);
    r.serviceType = HvServiceFrame::Get32(data + 16);
    std::memcpy(r.name, data + 20, TEXT_SIZE);
    // A text that fills all 64 bytes loses its last one here, so that it can be read as a C
    // string.
    r.name[TEXT_SIZE - 1] = '\0';
    std::memcpy(r.description, data + 84, TEXT_SIZE);
    r.description[TEXT_SIZE - 1] = '\0';
    r.word1 = HvServiceFrame::Get32(data + 148);
    r.word2 = HvServiceFrame::Get32(data + 152);
    out = r;
    return true;
}

void DiscoveryReply::Serialize(uint8_t* out) const
{
    // Zeroing first gives the unused bytes 10 and 11 a fixed value, as no Put below writes them.
    std::memset(out, 0, SIZE);
    HvServiceFrame::Put32(out, MAGIC);
    HvServiceFrame::Put32(out + 4, deviceId);
    HvServiceFrame::Put16(out + 8, port);
    HvServiceFrame::Put32(out + 12, flags);
    HvServiceFrame::Put32(out + 16, serviceType);
    std::memcpy(out + 20, name, TEXT_SIZE);
    out[20 + TEXT_SIZE - 1] = 0;
    std::memcpy(out + 84, description, TEXT_SIZE);
    out[84 + TEXT_SIZE - 1] = 0;
    HvServiceFrame::Put32(out + 148, word1);
    HvServiceFrame::Put32(out + 152, word2);
}
