#pragma once
// Shared by the frame benches: a desktop device host and the reference loop that stores a meter
// stream into a bare meter store.
#include "bench/BenchDeviceHost.h"
#include "mainframe/FrameMeterStore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace framebench {

constexpr int PASSES = 8;   // streams with different values, so that every tick changes every meter
constexpr uint32_t TICK_MS = 50;

using Stream = std::vector<std::vector<uint8_t>>;

// The root's side as a desktop without automation, ports or events.
using BenchHost = BenchDeviceHost;

// The reference: the same streams stored and decayed tick by tick, nothing drawn.
inline void StoreOnlyLoop(benchmark::State& state, const std::array<Stream, PASSES>& streams)
{
    FrameMeterStore store;
    uint32_t now = 1000;
    int pass = 0;
    for (auto _ : state) {
        for (const auto& m : streams[static_cast<size_t>(pass++ % PASSES)])
            store.Store(m.data(), m.size(), TimeStamp(now));
        now += TICK_MS;
        store.Decay(TimeStamp(now));
        benchmark::DoNotOptimize(store.TakeRefresh());
    }
}

}  // namespace framebench
