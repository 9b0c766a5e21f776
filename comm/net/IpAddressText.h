#pragma once
#include <cstdint>

// The address texts an operator types on the address entry pages: parsing and the checks of an
// address, a gateway and a subnet mask. Pure functions; `octets` is written only when the text
// parses (the checks leave the parsed numbers there even when the address is refused).
class IpAddressText {
public:
    IpAddressText() = delete;

    // `octets` gets the four numbers when the text is exactly four numbers 0..255 (blanks anywhere
    // are ignored, only digits and dots may remain).
    static bool ParseIpAddress(const char* text, int32_t octets[4]);
    // First octet 1..126 or 128..222, the others below 255.
    static bool IsValidIpAddress(const char* text, int32_t octets[4]);
    // 0.0.0.0, or first octet 1..222 except 127 and the others below 255.
    static bool IsValidGateway(const char* text, int32_t octets[4]);
    // First octet at least 1, last below 255, and the ones contiguous from the top.
    static bool IsValidSubnetMask(const char* text, int32_t octets[4]);
};
