// A full Heron meter burst (every meter module, as the unit sends it) into the meter store, beside
// a plain copy of the same words: the store's cost per word over the least a meter burst costs.
#include "bench/RatioReporter.h"
#include "units/heron/HeronIdTables.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Block {
    int32_t first;
    std::vector<uint32_t> values;
};

// The router, both loudness instances and both processing instances with their valid flags, the
// processing words without, each level moving a little from burst to burst.
std::vector<Block> Burst(uint32_t round)
{
    std::vector<Block> burst;
    const struct { int32_t first; int32_t words; } modules[] = {
        {2100, 43}, {2144, 406}, {2550, 406}, {2956, 52}, {3308, 52}, {3008, 100}, {3108, 100}, {3360, 100}, {3460, 100},
    };
    for (const auto& m : modules) {
        Block b{m.first, std::vector<uint32_t>(static_cast<size_t>(m.words))};
        for (size_t i = 0; i < b.values.size(); ++i)
            b.values[i] = static_cast<uint32_t>(-300 + static_cast<int32_t>((i * 7 + round * 13) % 250));
        if (m.first == 2100 || m.first == 2144 || m.first == 2550 || m.first == 2956 || m.first == 3308)
            b.values[0] = 1;
        burst.push_back(std::move(b));
    }
    return burst;
}

void PlainCopy(benchmark::State& state)
{
    std::vector<std::atomic<int32_t>> words(heron::STATUS_WORDS);
    const std::vector<Block> bursts[2] = {Burst(0), Burst(1)};
    uint32_t round = 0;
    for (auto _ : state) {
        for (const Block& b : bursts[round++ & 1])
            for (size_t i = 0; i < b.values.size(); ++i)
                words[static_cast<size_t>(b.first - heron::STATUS_FIRST) + i].store(static_cast<int32_t>(b.values[i]),
                                                                                     std::memory_order_relaxed);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainCopy);

void StoreBurst(benchmark::State& state)
{
    std::vector<std::atomic<int32_t>> words(heron::STATUS_WORDS);
    AvocetMeterStore store(heron::kMeterLayout, words);
    const std::vector<Block> bursts[2] = {Burst(0), Burst(1)};
    uint32_t round = 0;
    for (auto _ : state) {
        const uint32_t t = round * 20;
        for (const Block& b : bursts[round & 1]) {
            int kind = 0;
            int32_t valid = 0;
            store.StoreBlock(b.first, b.values, t + 200, kind, valid);
        }
        ++round;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(StoreBurst);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a full meter burst into the meter store to a plain copy of its words:\n");
    reporter.PrintRatio("StoreBurst", "PlainCopy", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
