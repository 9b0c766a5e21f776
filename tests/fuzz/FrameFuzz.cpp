// Frame reassembly from a byte stream that arrives in pieces of varying size. The first byte of
// the input picks the maximum payload (MIDI or HvMsg), the second the piece size.
#include "comm/net/HvServiceFrame.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int maxPayload = (data[0] & 1) ? HvServiceFrame::MAX_HVMSG_PAYLOAD : HvServiceFrame::MAX_PAYLOAD;
    const int piece = 1 + data[1];
    data += 2;
    size -= 2;
    // Exactly the buffer the services give it, so any write beyond it is caught.
    std::vector<uint8_t> buffer(HvServiceFrame::HEADER_SIZE + maxPayload);
    HvServiceFrame::Assembler a(buffer.data(), maxPayload);
    size_t at = 0;
    while (at < size) {
        int n = a.Wanted();
        if (n <= 0)
            std::abort();
        if (n > piece)
            n = piece;
        if (static_cast<size_t>(n) > size - at)
            n = static_cast<int>(size - at);
        int used = 0;
        const auto r = a.Feed(data + at, n, used);
        if (used != n)
            std::abort();
        at += static_cast<size_t>(used);
        if (r == HvServiceFrame::Assembler::FRAME && a.Length() > maxPayload)
            std::abort();
    }
    return 0;
}
