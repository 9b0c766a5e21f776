// Meter datagrams as the meter services' receive tasks take them apart: header checks, the
// engine filter of the System Exclusive stream, and the word count of the HvMsg stream. The
// first input byte picks the service kind and the engine mask.
#include "comm/net/HvServiceFrame.h"
#include "comm/net/MeterDatagram.h"
#include "comm/net/Ring.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool hvmsg = data[0] & 0x80;
    const uint16_t mask = static_cast<uint16_t>(1u << (data[0] & 15));
    ++data;
    --size;
    const int maxPayload = hvmsg ? HvServiceFrame::MAX_HVMSG_PAYLOAD : HvServiceFrame::MAX_PAYLOAD;
    // A datagram lands in a buffer of the task's size; a longer one is cut to it.
    std::vector<uint8_t> datagram(data, data + (size < static_cast<size_t>(maxPayload + 4) ? size : maxPayload + 4));
    int length = 0;
    if (MeterDatagram::Parse(datagram.data(), static_cast<int>(datagram.size()), hvmsg ? 8 : 3, maxPayload, length) !=
        MeterDatagram::OK)
        return 0;
    if (length < 0 || length + HvServiceFrame::HEADER_SIZE > static_cast<int>(datagram.size()))
        std::abort();
    // The payload alone, on the heap, so that reading one byte past it is caught.
    std::vector<uint8_t> payload(datagram.begin() + HvServiceFrame::HEADER_SIZE,
                                 datagram.begin() + HvServiceFrame::HEADER_SIZE + length);
    const uint8_t* p = payload.empty() ? nullptr : payload.data();
    if (hvmsg) {
        const int count = MeterDatagram::WordCount(length);
        Ring<uint32_t> ring(8192);
        for (int i = 0; i < count; ++i)
            ring.Push(HvServiceFrame::Get32(p + 4 * i));
        return 0;
    }
    bool truncated = false;
    const int keep = MeterDatagram::SysExKeepLength(p, length, mask, truncated);
    if (keep < 0 || keep > length)
        std::abort();
    Ring<uint8_t> ring(8192);
    for (int i = 0; i < keep; ++i)
        ring.Push(p[i]);
    return 0;
}
