// A full Kestrel meter burst (the level, loudness, input, output, dose, I/O and unit-status modules
// as the unit sends them, each message's validity word its last) filed by the link's meter handler,
// beside a plain copy of the same words: the bursts filed per second and the handler's cost over
// the least a meter burst costs.
#include "bench/RatioReporter.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t STATUS_FIRST = 10000;
constexpr int32_t STATUS_WORDS = 1381;
constexpr uint32_t STATUS_ADDRESS = 0x20000;

// One burst's messages {8, length, address, values}, the levels moving a little from burst to burst.
std::vector<std::vector<uint32_t>> Burst(uint32_t round)
{
    const struct { int32_t first; int32_t words; } modules[] = {
        {10119, 166}, {10285, 45}, {10691, 45}, {11097, 20}, {11117, 19}, {11251, 13}, {10083, 36}, {10023, 60},
    };
    std::vector<std::vector<uint32_t>> burst;
    for (const auto& m : modules) {
        std::vector<uint32_t> message = {8, static_cast<uint32_t>(m.words + 3),
                                         STATUS_ADDRESS + 4 * static_cast<uint32_t>(m.first - STATUS_FIRST)};
        for (int32_t i = 0; i < m.words; ++i)
            message.push_back(static_cast<uint32_t>(-300 + static_cast<int32_t>((static_cast<uint32_t>(i) * 7 + round * 13) % 250)));
        message.back() = 1;
        burst.push_back(std::move(message));
    }
    return burst;
}

void PlainCopy(benchmark::State& state)
{
    std::vector<std::atomic<int32_t>> words(STATUS_WORDS);
    const std::vector<std::vector<uint32_t>> bursts[2] = {Burst(0), Burst(1)};
    uint32_t round = 0;
    for (auto _ : state) {
        for (const std::vector<uint32_t>& m : bursts[round++ & 1]) {
            const size_t first = (m[2] - STATUS_ADDRESS) / 4;
            for (size_t i = 3; i < m.size(); ++i)
                words[first + i - 3].store(static_cast<int32_t>(m[i]), std::memory_order_relaxed);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(PlainCopy);

void FileBurst(benchmark::State& state)
{
    DeviceBaseBall ball(DEVICE_KESTREL, 0, "Hv_Kestrel Bench");
    KestrelSyncTask task(&ball);
    const std::vector<std::vector<uint32_t>> bursts[2] = {Burst(0), Burst(1)};
    uint32_t round = 0;
    for (auto _ : state) {
        Mutex::Key key(task.GetMutex());
        for (const std::vector<uint32_t>& m : bursts[round++ & 1])
            task.ParseHvMsgMeterCmd(m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(FileBurst);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a Kestrel meter burst filed by the link to a plain copy of its words:\n");
    reporter.PrintRatio("FileBurst", "PlainCopy", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
