// Meter blocks and read addresses of a Heron unit: the first two input bytes pick the unit's
// layouts, the rest are big-endian words {address, values...}. The address is placed in the unit's
// memory, its range converted to the program's numbering and the block spread over the meter store;
// nothing may be read or written outside the store's words.
#include "units/heron/HeronIdTables.h"

#include "tests/fuzz/FuzzWords.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzwords::QuietLog quiet;
    SysLog::Install(&quiet);
    if (size < 6)
        return 0;
    static std::vector<std::atomic<int32_t>> words(heron::STATUS_WORDS);
    static AvocetMeterStore store(heron::kMeterLayout, words);
    AvocetIdConverter converter(heron::kIdTables, "HeronSyncTask");
    converter.SetHostLayouts(data[0] % 3, data[1] % 4);   // 2 and 3: a layout the unit lacks, ignored
    const std::vector<uint32_t> message = fuzzwords::BigEndianWords(data, size, 2);
    if (message.empty())
        return 0;
    int32_t hostId = 0;
    AvocetIdConverter::Space space = AvocetIdConverter::ANY_SPACE;
    if (message.size() < 2 || !converter.AddressToHostId(message[0], hostId, space))
        return 0;
    const std::span<const uint32_t> values = std::span<const uint32_t>(message).subspan(1);
    int32_t first = 0, last = 0;
    int module = 0;
    const int64_t hostLast = static_cast<int64_t>(hostId) + static_cast<int64_t>(values.size()) - 1;
    if (hostLast > INT32_MAX
        || !converter.ConvertRange(AvocetIdConverter::HOST2HELM, hostId, static_cast<int32_t>(hostLast), first, last,
                                   module, space))
        return 0;
    if (space == AvocetIdConverter::STATUS) {
        int kind = 0;
        int32_t valid = 0;
        // A clamped range is shorter than the block: only its words go in.
        const size_t count = std::min(values.size(), static_cast<size_t>(last - first + 1));
        store.StoreBlock(first, values.first(count), values[0], kind, valid);
        store.Step(values[0]);
    }
    for (int kind = 0; kind < AvocetMeterStore::KINDS; ++kind)
        (void)store.Get(kind, static_cast<int>(values[0] % 900));
    return 0;
}
