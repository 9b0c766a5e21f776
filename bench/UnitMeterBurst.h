#pragma once
// The meter burst of an Avocet unit (its meter modules from their first words, each module's valid
// word last) for the benches that set a link's meter handler beside a plain copy of the same words.
#include "bench/RatioReporter.h"
#include "platform/posix/Mutex.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace unitmeterburst {

// Where a family's status words start: their first id and its address on the wire.
struct StatusWords {
    int32_t first;
    uint32_t address;
};
constexpr StatusWords FOUR_ENGINE_STATUS = {2000, 0x2000};

struct Module {
    int32_t first;   // status id
    int32_t words;
};

// One burst's messages {8, length, address, values}, the levels moving a little from burst to burst.
inline std::vector<std::vector<uint32_t>> Burst(std::span<const Module> modules, uint32_t round,
                                                const StatusWords& status = FOUR_ENGINE_STATUS)
{
    std::vector<std::vector<uint32_t>> burst;
    for (const Module& m : modules) {
        std::vector<uint32_t> message = {8, static_cast<uint32_t>(m.words + 3),
                                         status.address + 4 * static_cast<uint32_t>(m.first - status.first)};
        for (int32_t i = 0; i < m.words; ++i)
            message.push_back(static_cast<uint32_t>(-300 + static_cast<int32_t>((static_cast<uint32_t>(i) * 7 + round * 13) % 250)));
        message.back() = 1;
        burst.push_back(std::move(message));
    }
    return burst;
}

// The least a burst costs: its words copied into the status words.
inline void PlainCopy(benchmark::State& state, std::span<const Module> modules, size_t statusWords,
                      const StatusWords& status = FOUR_ENGINE_STATUS)
{
    std::vector<std::atomic<int32_t>> words(statusWords);
    const std::vector<std::vector<uint32_t>> bursts[2] = {Burst(modules, 0, status), Burst(modules, 1, status)};
    uint32_t round = 0;
    for (auto _ : state) {
        for (const std::vector<uint32_t>& m : bursts[round++ & 1]) {
            const size_t first = (m[2] - status.address) / 4;
            for (size_t i = 3; i < m.size(); ++i)
                words[first + i - 3].store(static_cast<int32_t>(m[i]), std::memory_order_relaxed);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(modules.size()));
}

// A burst filed by a link's meter handler under its mutex.
template <class Task>
void FileBurst(benchmark::State& state, Task& task, std::span<const Module> modules,
               const StatusWords& status = FOUR_ENGINE_STATUS)
{
    const std::vector<std::vector<uint32_t>> bursts[2] = {Burst(modules, 0, status), Burst(modules, 1, status)};
    uint32_t round = 0;
    for (auto _ : state) {
        Mutex::Key key(task.GetMutex());
        for (const std::vector<uint32_t>& m : bursts[round++ & 1])
            task.ParseHvMsgMeterCmd(m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(modules.size()));
}

}  // namespace unitmeterburst
