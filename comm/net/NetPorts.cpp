/*
 * Holds the current ports as atomics, which start at the fixed numbers and return to them on
 * Reset.
 */
#include "comm/net/NetPorts.h"

std::atomic<uint16_t> NetPorts::s_discovery{NetPorts::DISCOVERY};
std::atomic<uint16_t> NetPorts::s_meter{NetPorts::METER};
std::atomic<uint16_t> NetPorts::s_fileTransfer{NetPorts::FILE_TRANSFER};

void NetPorts::Reset()
{
    s_discovery.store(DISCOVERY);
    s_meter.store(METER);
    s_fileTransfer.store(FILE_TRANSFER);
}
