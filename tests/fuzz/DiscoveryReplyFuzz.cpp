// Discovery replies as they arrive from the network.
#include "comm/net/DiscoveryReply.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Aborts when a reply is accepted at a length other than SIZE, or with a text whose terminating
// zero lies beyond its TEXT_SIZE bytes; rejected input passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DiscoveryReply reply;
    if (!DiscoveryReply::Parse(data, size, reply))
        return 0;
    if (size != DiscoveryReply::SIZE || std::strlen(reply.name) >= DiscoveryReply::TEXT_SIZE ||
        std::strlen(reply.description) >= DiscoveryReply::TEXT_SIZE)
        std::abort();
    return 0;
}
