// Address texts as an operator types them or a settings file holds them.
#include "comm/net/IpAddressText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);   // stops at an embedded zero
    int32_t octets[4] = {-1, -1, -1, -1};
    if (IpAddressText::ParseIpAddress(text.c_str(), octets)) {
        for (int32_t o : octets)
            if (o < 0 || o > 255)
                std::abort();
    }
    IpAddressText::IsValidIpAddress(text.c_str(), octets);
    IpAddressText::IsValidGateway(text.c_str(), octets);
    if (IpAddressText::IsValidSubnetMask(text.c_str(), octets) && (octets[0] == 0 || octets[3] == 255))
        std::abort();
    return 0;
}
