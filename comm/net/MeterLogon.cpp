/*
 * Fills the meter logon datagram by way of DiscoveryRequest and composes its HvMsg word.
 */
#include "comm/net/MeterLogon.h"

#include "comm/net/DiscoveryRequest.h"

void MeterLogon::Build(uint16_t value, uint8_t* out)
{
    DiscoveryRequest("METER PORT", 0, value).Serialize(out);
}

uint16_t MeterLogon::HvMsgValue(int state, int connectionIndex)
{
    uint32_t value = static_cast<uint32_t>(state);
    // State 1 with index 2 gives 0x8201; index 0 still gives 0x8001, distinct from no index.
    if (connectionIndex >= 0)
        value += (static_cast<uint32_t>(connectionIndex) | 0x80u) * 256u;
    return static_cast<uint16_t>(value);
}
