// One meter tick of a page of 64 level strips in four sections: every meter value moves, the root
// broadcasts the device data, and the host redraws and shows the strips. Against a memcpy of the
// strips' area of a 24-bit surface. Prints the ratio at the end, and the tick's share of the root's
// tick interval. Processor time, the median of three repetitions: on a machine that others share,
// the time on the clock counts their work too.
#include "device/DeviceBaseBall.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "hosts/headless/UiHostHeadless.h"
#include "shell/HelmBall.h"
#include "ui/UiBall.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int STRIPS = 64;
constexpr int MODULE = 1;

// Meter values and change stamps as a synchronisation task would leave them.
class BenchDevice : public DeviceBaseBall {
public:
    BenchDevice() : DeviceBaseBall(0, 0, "Bench") {}
    uint32_t GetMeterStamp(int, int meter) override { return stamps[meter & 0xFF]; }
    int32_t GetMeterValue(int, int meter) override { return values[meter & 0xFF]; }
    uint32_t stamps[256] = {};
    int32_t values[256] = {};
};

struct Page {
    UiHostHeadless host{800, 480};
    UiTheme theme;
    UiBall root;
    BenchDevice device;
    std::vector<std::unique_ptr<MeterSection>> sections;
    int64_t stripArea = 0;
    std::vector<uint8_t> copySource, copyTarget;

    Page()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(2);
        root.Create(1, 0, 0, 800, 480, 0, true, nullptr);
        host.AttachRoot(&root);
        device.Create(&root);
        device.SetVisible(true);
        // Four sections of sixteen strips 10 wide and 5 apart, as the editors lay out their meters.
        for (int s = 0; s < 4; ++s) {
            auto section = std::make_unique<MeterSection>();
            section->Create(MeterStrip::TYPE_LEVEL_SEGMENTS, MODULE, "Bus", (s % 2) * 400, (s / 2) * 240, 400, 240,
                            &device);
            for (int i = 0; i < 16; ++i)
                section->AddMeter("", static_cast<uint8_t>(s * 16 + i), 10, 30, 5);
            section->CenterMeters();
            for (size_t i = 0; i < section->StripCount(); ++i)
                stripArea += static_cast<int64_t>(section->Strip(i)->Width()) * section->Strip(i)->Height();
            sections.push_back(std::move(section));
        }
        Tick(0);
        host.Paint();
        copySource.assign(static_cast<size_t>(stripArea) * 3, 7);
        copyTarget.assign(static_cast<size_t>(stripArea) * 3, 0);
    }
    ~Page()
    {
        sections.clear();
        host.DetachRoot();
        UiTheme::SetCurrent(nullptr);
    }
    // New values on every meter: whole dB that move every strip's bar between two positions.
    void Tick(int n)
    {
        for (int id = 0; id < STRIPS; ++id) {
            values(id) = -8 * ((id % 20) + (n & 1 ? 12 : 2));
            ++device.stamps[id];
        }
        root.Notify(NOTIFY_DEVICE_DATA, &root, 0);
    }
    int32_t& values(int id) { return device.values[id]; }
};

Page& ThePage()
{
    static Page page;
    return page;
}

void Memcpy(benchmark::State& state)
{
    Page& p = ThePage();
    for (auto _ : state) {
        std::memcpy(p.copyTarget.data(), p.copySource.data(), p.copySource.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy)->MinTime(0.2)->Repetitions(3);

void TickOf64Strips(benchmark::State& state)
{
    Page& p = ThePage();
    int n = 0;
    int64_t shown = 0;
    for (auto _ : state) {
        p.host.ResetCounters();
        p.Tick(++n);
        p.host.Paint();
        shown = p.host.ShownPixels();
    }
    state.counters["shown_px"] = static_cast<double>(shown);
    state.counters["strip_px"] = static_cast<double>(p.stripArea);
}
BENCHMARK(TickOf64Strips)->MinTime(0.5)->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(RatioReporter::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nProcessor time ratio to a memcpy of the strips' %lld pixels (24-bit):\n",
                static_cast<long long>(ThePage().stripArea));
    reporter.PrintRatio("TickOf64Strips", "Memcpy", 0, 0, 1);
    double tick = 0;
    if (reporter.Time("TickOf64Strips", tick))
        std::printf("The tick of 64 strips: %.1f us, %.3f %% of the %u ms tick interval\n", tick * 1e6,
                    100.0 * tick / (HelmBall::TICK_INTERVAL_MS / 1000.0), HelmBall::TICK_INTERVAL_MS);
    benchmark::Shutdown();
    return 0;
}
