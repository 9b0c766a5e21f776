/*
 * Turns typed dotted text into four octets and judges them as an address, a gateway or a subnet
 * mask. Each check parses first through ParseIpAddress and then tests the ranges of its own use.
 */
#include "comm/net/IpAddressText.h"

namespace {

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

}  // namespace

bool IpAddressText::ParseIpAddress(const char* text, int32_t octets[4])
{
    if (!text)
        return false;
    // Collected aside, so that a text refused halfway leaves the caller's octets as they were.
    int32_t parsed[4] = {};
    int part = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t')
            continue;
        if (c == '.') {
            // Refuses a dot with no number before it, as in "1..2.3", and a fourth dot, which
            // would index past the array.
            if (digits == 0 || part == 3)
                return false;
            ++part;
            digits = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        parsed[part] = parsed[part] * 10 + (c - '0');
        // Tested after each digit, so the value never exceeds 2559 and a long row of digits cannot
        // overflow.
        if (parsed[part] > 255)
            return false;
        ++digits;
    }
    // Catches "1.2.3" (too few dots) and "1.2.3." (no last number).
    if (part != 3 || digits == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        octets[i] = parsed[i];
    return true;
}

bool IpAddressText::IsValidIpAddress(const char* text, int32_t octets[4])
{
    if (!ParseIpAddress(text, octets))
        return false;
    const int32_t first = octets[0];
    if (!InRange(first, 1, 126) && !InRange(first, 128, 222))
        return false;
    return octets[1] < 255 && octets[2] < 255 && octets[3] < 255;
}

bool IpAddressText::IsValidGateway(const char* text, int32_t octets[4])
{
    if (!ParseIpAddress(text, octets))
        return false;
    // Accepted ahead of the range test, which would refuse its first octet of 0.
    if (octets[0] == 0 && octets[1] == 0 && octets[2] == 0 && octets[3] == 0)
        return true;
    if (!InRange(octets[0], 1, 222) || octets[0] == 127)
        return false;
    return octets[1] < 255 && octets[2] < 255 && octets[3] < 255;
}

bool IpAddressText::IsValidSubnetMask(const char* text, int32_t octets[4])
{
    if (!ParseIpAddress(text, octets))
        return false;
    if (octets[0] < 1 || octets[3] > 254)
        return false;
    const uint32_t mask = (static_cast<uint32_t>(octets[0]) << 24) | (static_cast<uint32_t>(octets[1]) << 16) |
                          (static_cast<uint32_t>(octets[2]) << 8) | static_cast<uint32_t>(octets[3]);
    const uint32_t hosts = ~mask;   // must be a run of ones from bit 0
    return (hosts & (hosts + 1)) == 0;
}
