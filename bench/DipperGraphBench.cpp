// One redraw of the butterfly graph as its page shows it (291 x 301): the black fill, two wings of
// 100 points drawn as anti-aliased lines in their band colours, the grid and the two arrowheads;
// and the filled wings' graph redrawn with both histories changed since the last redraw (both
// read again, their segments joined and filled); each against a memcpy of the same area of a
// 24-bit surface.
#include "device/DeviceBaseBall.h"
#include "device/loudness/DipperGraph.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include "bench/BenchDeviceHost.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t W = 291, H = 301;
constexpr uint8_t MODULE = 3;

// Histories that swing across both wings, and levels inside the scale; each new `phase` moves the
// stamps and gives other histories (a slow rise with plateaus, shifted by the phase).
class GraphDevice : public DeviceBaseBall {
public:
    GraphDevice() : DeviceBaseBall(0, 0, "Hv_Bench") {}
    uint32_t GetMeterStamp(int, int) override { return phase; }
    int32_t GetMeterValue(int, int meter) override
    {
        if (meter >= 52 && meter < 252 && phase > 1)
            return ((meter + static_cast<int>(phase)) % 100) * 60 + (meter / 3 % 2) * 40;
        if (meter >= 52 && meter < 252)
            return (meter * 37 % 100) * 90;
        return meter == 31 || meter == 28 ? -180 : -245;
    }
    uint32_t phase = 1;
};

struct Scene {
    UiHostHeadless host{800, 480};
    BenchDeviceHost deviceHost;
    UiTheme theme;
    UiBall root;
    GraphDevice device;
    DipperGraph graph;
    DipperGraph filled;
    ImageView canvas;
    std::vector<uint8_t> source, target;

    Scene()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, 800, 480, 0, true, nullptr);
        device.Create(&root);
        graph.Create(0, 0, W, H, MODULE, &device, DipperGraph::Meters{});
        graph.SetScale(6, -11.0);
        graph.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);   // reads both histories
        filled.Create(0, 0, W, H, MODULE, &device, DipperGraph::Meters{28, 32, 52, 152, true});
        filled.SetScale(6, -11.0);
        canvas.Create(false, W, H, false);
        source.assign(static_cast<size_t>(W * H * 3), 7);
        target.assign(source.size(), 0);
    }
    ~Scene()
    {
        graph.Detach();
        filled.Detach();
        device.Shutdown();
        UiTheme::SetCurrent(nullptr);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Memcpy(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.target.data(), s.source.data(), s.source.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy);

void GraphDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.graph.Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(GraphDraw);

void FilledRedraw(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        ++s.device.phase;
        s.filled.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        s.filled.Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilledRedraw);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio to a memcpy of the %d x %d graph (24-bit):\n", W, H);
    reporter.PrintRatio("GraphDraw", "Memcpy", 24, 0, 1);
    reporter.PrintRatio("FilledRedraw", "Memcpy", 24, 0, 1);
    benchmark::Shutdown();
    return 0;
}
