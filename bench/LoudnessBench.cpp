// A full redraw of the round short-term meter (100 lamps from their prepared pixel lists, and the
// plain two-pixel lamps) and of one anti-aliased ring of the radar's size (drawn, and blitted from
// a prepared pixel list), each against a memcpy of the same area of a 24-bit canvas. Prints the
// ratios at the end.
#include "device/loudness/ShortTermMeter.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/RadarRaster.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr UiColor COLORS[3] = {0xE08050, 0x70F870, 0x00CCFF};
constexpr int32_t METER_W = 280, METER_H = 264;   // the arc radius of the lamp sheet
constexpr double RING_RADIUS = 115;
// 2 * 117 + 1 = 235 is odd, so RING_SIZE / 2 = 117 is the exact middle pixel; a radius of 115
// leaves two pixels to each edge of the box.
constexpr int32_t RING_SIZE = 2 * 117 + 1;        // the ring's box
constexpr int RING_POINTS = 2000;

// Members are destroyed in reverse order, so the meters go before the root they were created
// under, and the root before the theme and the host. Keep the declarations in this order.
struct Scene {
    UiHostHeadless host{800, 480};
    UiTheme theme;
    UiBall root;
    GaugeBase::ShortTermMeter antiAliased, plain;
    ImageView meterCanvas, ringCanvas;
    std::vector<uint8_t> meterSource, meterTarget, ringSource, ringTarget;
    // Storage for ringList, which holds only a raw pointer into it: resizing this vector would
    // leave that pointer dangling.
    std::vector<PixelPoint> ringPoints{RING_POINTS};
    PixelList ringList;

    Scene()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(2);
        root.Create(1, 0, 0, 800, 480, 0, true, nullptr);
        antiAliased.Create(0, 0, METER_W, METER_H, 1, COLORS, &root);
        antiAliased.SetActive(true);
        // Both meters get the same value, colours and size, so their timings differ only by the
        // active flag.
        antiAliased.SetValue(600);
        plain.Create(0, 0, METER_W, METER_H, 1, COLORS, &root);
        plain.SetActive(false);
        plain.SetValue(600);
        meterCanvas.Create(false, METER_W, METER_H, false);
        ringCanvas.Create(false, RING_SIZE, RING_SIZE, false);
        // 280 x 264 x 3 = 221760 bytes. Filling both buffers here also touches their memory before
        // any copy is timed.
        meterSource.assign(static_cast<size_t>(METER_W * METER_H * 3), 7);
        meterTarget.assign(meterSource.size(), 0);
        ringSource.assign(static_cast<size_t>(RING_SIZE * RING_SIZE * 3), 7);
        ringTarget.assign(ringSource.size(), 0);
        ringList.points = ringPoints.data();
        ringList.color = 0xA07850;
        PixelListInit(ringList, RING_POINTS, PixelList::MODE_BLEND, 0, 0);
        // The ring is computed once, here, so that RingBlitted times the blit alone.
        PixelListRing(ringList, RING_SIZE / 2, RING_SIZE / 2, RING_RADIUS, 1, 128);
    }
    ~Scene()
    {
        // Runs before any member is destroyed: the meters leave the root while it is whole, and
        // the current theme is cleared before the theme object goes.
        antiAliased.Detach();
        plain.Detach();
        UiTheme::SetCurrent(nullptr);
    }
};

Scene& TheScene()
{
    // Built by whichever benchmark asks first, ahead of its timed loop, so a filtered run works
    // too and setup stays out of the figures.
    static Scene scene;
    return scene;
}

void MemcpyMeterArea(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.meterTarget.data(), s.meterSource.data(), s.meterSource.size());
        // Makes the compiler treat the written bytes as used; otherwise it could drop a copy
        // nobody reads.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyMeterArea);

void ShortTermMeterAntiAliased(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.antiAliased.Draw(0, 0, s.meterCanvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ShortTermMeterAntiAliased);

void ShortTermMeterPlain(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.plain.Draw(0, 0, s.meterCanvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ShortTermMeterPlain);

void MemcpyRingArea(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.ringTarget.data(), s.ringSource.data(), s.ringSource.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyRingArea);

void RingDrawn(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        // Same centre, radius, width, 128 and colour as the prepared list, to keep the two ring
        // timings comparable.
        DrawRing(128, 0, 0, s.ringCanvas, RING_SIZE / 2, RING_SIZE / 2, RING_RADIUS, 1, 0xA07850, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RingDrawn);

void RingBlitted(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        PixelListBlit(s.ringList, 0, 0, s.ringCanvas);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = s.ringList.count;
}
BENCHMARK(RingBlitted);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The ratios below come from what this reporter gathers during the run.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio to a memcpy of the same 24-bit area (meter %d x %d, ring box %d x %d):\n", METER_W,
                METER_H, RING_SIZE, RING_SIZE);
    // Benchmarks are looked up by function name, so renaming one means changing its string here.
    reporter.PrintRatio("ShortTermMeterAntiAliased", "MemcpyMeterArea", 25, 15, 2);
    reporter.PrintRatio("ShortTermMeterPlain", "MemcpyMeterArea", 25, 15, 2);
    reporter.PrintRatio("RingDrawn", "MemcpyRingArea", 25, 15, 2);
    reporter.PrintRatio("RingBlitted", "MemcpyRingArea", 25, 15, 2);
    benchmark::Shutdown();
    return 0;
}
