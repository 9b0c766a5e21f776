// The frame's meter store taking a full meter stream: one message of every level kind (16 meters)
// and every algorithm kind (128 values), 608 meters, with values that move on every pass, followed
// by one decay pass. Reported as meters per second, against a plain 13-bit decode of the same
// bytes into an array in the same run. Prints the ratio at the end.
#include "mainframe/FrameMeterStore.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int PASSES = 8;   // streams with different values, so that every pass changes the store

struct Stream {
    std::vector<std::vector<uint8_t>> messages;
    int64_t meters = 0;
};

const std::array<Stream, PASSES>& Streams()
{
    static const std::array<Stream, PASSES> streams = [] {
        std::array<Stream, PASSES> s;
        for (int pass = 0; pass < PASSES; ++pass) {
            for (int kind = 0; kind < 10; ++kind) {
                const int count = kind < FrameMeterStore::ALGO_FIRST_KIND ? 16 : FrameMeterStore::ALGO_ENTRIES;
                std::vector<uint8_t> m = { 0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x2A, static_cast<uint8_t>(kind) };
                for (int i = 0; i < count; ++i) {
                    const int32_t value = (pass * 97 + i * 13 + kind * 7) % 600 - 500;
                    const uint32_t v = static_cast<uint32_t>(value) & 0x1FFF;
                    m.push_back(static_cast<uint8_t>(i));
                    m.push_back(static_cast<uint8_t>((v >> 7) | (kind == 1 && value > 60 ? 0x40 : 0)));
                    m.push_back(static_cast<uint8_t>(v & 0x7F));
                }
                m.push_back(0xF7);
                s[static_cast<size_t>(pass)].messages.push_back(std::move(m));
                s[static_cast<size_t>(pass)].meters += count;
            }
        }
        return s;
    }();
    return streams;
}

void DecodeOnly(benchmark::State& state)
{
    std::array<int32_t, 128> out{};
    int pass = 0;
    int64_t meters = 0;
    for (auto _ : state) {
        const Stream& s = Streams()[static_cast<size_t>(pass++ % PASSES)];
        for (const auto& m : s.messages)
            for (size_t i = 8, n = 0; i + 3 <= m.size() - 1; i += 3, ++n)
                out[n & 127] = FrameMeterStore::DecodeValue(m[i + 1], m[i + 2]);
        benchmark::DoNotOptimize(out);
        meters += s.meters;
    }
    state.SetItemsProcessed(meters);
}
BENCHMARK(DecodeOnly);

void StoreFullStream(benchmark::State& state)
{
    FrameMeterStore store;
    const int32_t polls[13] = { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    uint32_t mask = 0;
    uint32_t now = 1000;
    store.SelectMeters(polls, 13, TimeStamp(now), mask);
    int pass = 0;
    int64_t meters = 0;
    for (auto _ : state) {
        const Stream& s = Streams()[static_cast<size_t>(pass++ % PASSES)];
        for (const auto& m : s.messages)
            store.Store(m.data(), m.size(), TimeStamp(now));
        now += 20;
        store.Decay(TimeStamp(now));
        benchmark::DoNotOptimize(store.TakeRefresh());
        meters += s.meters;
    }
    state.SetItemsProcessed(meters);
}
BENCHMARK(StoreFullStream);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of storing a full meter stream (%lld meters) and one decay pass to decoding it alone:\n",
                static_cast<long long>(Streams()[0].meters));
    reporter.PrintRatio("StoreFullStream", "DecodeOnly", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
