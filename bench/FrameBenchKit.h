#pragma once
// Shared by the frame benches: a desktop device host and the reference loop that stores a meter
// stream into a bare meter store.
#include "bench/BenchDeviceHost.h"
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameMeterStore.h"
#include "ui/UiTheme.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace framebench {

constexpr int PASSES = 8;   // streams with different values, so that every tick changes every meter
constexpr uint32_t TICK_MS = 50;

using Stream = std::vector<std::vector<uint8_t>>;

// The root's side as a desktop without automation, ports or events.
using BenchHost = BenchDeviceHost;

// A 640 x 480 desktop root painted by a headless host, with a four-engine frame in slot 0 shown
// on it; the frame is shut down before the rest goes.
struct FrameScene {
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    BenchHost host;
    UiBall root;
    std::unique_ptr<CondorBall> frame;

    FrameScene()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
        screen.AttachRoot(&root);
        frame.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", DEVICE_CONDOR)));
        frame->SetVisible(true);
    }
    ~FrameScene()
    {
        frame->Shutdown();
        frame.reset();
        screen.DetachRoot();
        UiTheme::SetCurrent(nullptr);
    }
    FrameScene(const FrameScene&) = delete;
    FrameScene& operator=(const FrameScene&) = delete;
};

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
