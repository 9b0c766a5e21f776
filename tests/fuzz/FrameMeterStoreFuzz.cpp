// Meter messages into the frame's meter store: the input is cut after every F7 into messages, each
// stored and followed by a decay pass 20 ms later. Every value must stay within its kind's range.
#include "mainframe/FrameMeterStore.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void CheckRanges(const FrameMeterStore& store)
{
    for (int32_t kind = -1; kind <= FrameMeterStore::KIND_COUNT; ++kind) {
        for (int32_t entry = -1; entry <= 129; ++entry) {
            int32_t value = 0;
            if (!store.PeekValue(kind, entry, value))
                continue;
            int32_t low = 0;
            int32_t high = FrameMeterStore::INDICATOR_ON;
            if (kind < FrameMeterStore::LEVEL_KINDS) {
                low = FrameMeterStore::LEVEL_OFF;
                high = kind < 2 ? FrameMeterStore::IO_LEVEL_MAX : FrameMeterStore::LEVEL_MAX;
            } else if (kind < FrameMeterStore::INDICATOR_FIRST_KIND) {
                low = -4096;
                high = 4095;
            }
            if (value < low || value > high)
                std::abort();
            store.GetChangeCount(kind, entry);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FrameMeterStore store;
    store.SetStickyClip(size > 0 && (data[0] & 1));
    const int32_t polls[13] = { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    uint32_t mask = 0;
    uint32_t now = 0xFFFFF000u;   // crosses the tick wrap on long inputs
    store.SelectMeters(polls, 13, TimeStamp(now), mask);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0xF7)
            continue;
        const size_t end = i < size ? i + 1 : size;
        // Each message on the heap at its own length, so that a read past its end is caught.
        std::vector<uint8_t> message(data + start, data + end);
        store.Store(message.empty() ? nullptr : message.data(), message.size(), TimeStamp(now));
        now += 20;
        store.Decay(TimeStamp(now));
        start = end;
    }
    CheckRanges(store);
    for (int step = 0; step < 300; ++step)
        store.Decay(TimeStamp(now += 20));
    CheckRanges(store);
    store.ResetHolds();
    CheckRanges(store);
    return 0;
}
