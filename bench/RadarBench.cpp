// The radar view of the loudness editors: a full redraw, and a typical tick (21 positions from the
// engine recomputed, then the redraw every tick makes), anti-aliased and plain, each against a
// memcpy of the view's 24-bit area; and the Kestrel main page's radar in its meter view, a tick
// that renews all 360 points (a whole history answered at once), against a memcpy of its area.
// The UI tick is 49 ms; prints the ratios at the end.
#include "device/loudness/RadarViewPanel.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t VIEW_W = 360, VIEW_H = 293;   // the radar page's view
constexpr int TICK_POSITIONS = GaugeBase::RadarViewPanel::NEWEST_MAX;
// The Kestrel main page's meter view: half the 640-wide page less one, its height less the strips.
constexpr int32_t KESTREL_W = 319, KESTREL_H = 363;

struct Scene {
    UiHostHeadless host{800, 480};
    UiTheme theme;
    UiBall root;
    GaugeBase::RadarViewPanel antiAliased, plain, kestrel;
    ImageView canvas, kestrelCanvas;
    std::vector<uint8_t> source, target, kestrelSource, kestrelTarget;
    int next = 0;

    Scene()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(2);
        root.Create(1, 0, 0, 800, 480, 0, true, nullptr);
        for (GaugeBase::RadarViewPanel* view : {&antiAliased, &plain}) {
            view->Create(0, 0, VIEW_W, VIEW_H, &root);
            view->SetActive(view == &antiAliased);
            // A full circle of every fill: empty, partial and full rings.
            for (int p = 0; p < GaugeBase::RADAR_POSITIONS; ++p)
                view->StoreValue(p, (p * 37) % 120);
        }
        canvas.Create(false, VIEW_W, VIEW_H, false);
        source.assign(static_cast<size_t>(VIEW_W * VIEW_H * 3), 7);
        target.assign(source.size(), 0);
        kestrel.Create(0, 0, KESTREL_W, KESTREL_H, &root);
        kestrel.SetActive(true);
        kestrelCanvas.Create(false, KESTREL_W, KESTREL_H, false);
        kestrelSource.assign(static_cast<size_t>(KESTREL_W * KESTREL_H * 3), 7);
        kestrelTarget.assign(kestrelSource.size(), 0);
    }
    ~Scene()
    {
        antiAliased.Detach();
        plain.Detach();
        kestrel.Detach();
        UiTheme::SetCurrent(nullptr);
    }
    void Tick(GaugeBase::RadarViewPanel& view)
    {
        for (int i = 0; i < TICK_POSITIONS; ++i, ++next)
            view.StoreValue(next % GaugeBase::RADAR_POSITIONS, (next * 53) % 128);
        view.Draw(0, 0, canvas);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void MemcpyRadarArea(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.target.data(), s.source.data(), s.source.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyRadarArea);

void MemcpyKestrelRadarArea(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.kestrelTarget.data(), s.kestrelSource.data(), s.kestrelSource.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyKestrelRadarArea);

// Every position renewed as the unit's whole history answers (fractions of the ring), then drawn.
void KestrelRadarTickAll360(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        for (int p = 0; p < GaugeBase::RADAR_POSITIONS; ++p, ++s.next)
            s.kestrel.StoreFraction(p, ((s.next * 53) % 101) / 100.0);
        s.kestrel.MoveTo(s.next % GaugeBase::RADAR_POSITIONS);
        s.kestrel.Draw(0, 0, s.kestrelCanvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(KestrelRadarTickAll360)->Unit(benchmark::kMicrosecond);

void RadarRedrawAntiAliased(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.antiAliased.Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RadarRedrawAntiAliased)->Unit(benchmark::kMicrosecond);

void RadarRedrawPlain(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.plain.Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RadarRedrawPlain)->Unit(benchmark::kMicrosecond);

void RadarTickAntiAliased(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.Tick(s.antiAliased);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RadarTickAntiAliased)->Unit(benchmark::kMicrosecond);

void RadarTickPlain(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.Tick(s.plain);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RadarTickPlain)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio to a memcpy of the radar's 24-bit area (%d x %d); the UI tick is 49 ms:\n", VIEW_W,
                VIEW_H);
    for (const char* name : {"RadarRedrawAntiAliased", "RadarRedrawPlain", "RadarTickAntiAliased", "RadarTickPlain"})
        reporter.PrintRatio(name, "MemcpyRadarArea", 25, 15, 1);
    std::printf("\nThe Kestrel main page's radar (%d x %d), all 360 points renewed, to a memcpy of its area:\n", KESTREL_W,
                KESTREL_H);
    reporter.PrintRatio("KestrelRadarTickAll360", "MemcpyKestrelRadarArea", 25, 15, 1);
    benchmark::Shutdown();
    return 0;
}
