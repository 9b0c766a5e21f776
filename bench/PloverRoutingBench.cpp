// A 16-channel Plover routing page in route mode (the selected route pulsing) ticked and drawn after
// every meter burst of the unit, beside filing the same bursts alone: what showing the routing page
// costs over taking the unit's meter stream. Prints the ratio at the end.
#include "bench/BenchDeviceHost.h"
#include "bench/RatioReporter.h"
#include "bench/UnitMeterBurst.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetUnitRoutingPage.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// One burst of the unit's meter modules {8, length, address, values}, every level moving each round.
constexpr unitmeterburst::Module kModules[] = {
    {2023, 51}, {2074, 26}, {2100, 44}, {2144, 45}, {2550, 45}, {2956, 52}, {3308, 52},
};
std::vector<std::vector<uint32_t>> Burst(uint32_t round)
{
    return unitmeterburst::Burst(kModules, round);
}

// Both benchmarks file through this function, so its cost is in both times and their ratio grows
// only by what the page adds. The mutex is taken once for the whole burst, not per message, and is
// free again on return, before the page ticks.
void FileBursts(PloverSyncTask& task, const std::vector<std::vector<uint32_t>>& burst)
{
    Mutex::Key key(task.GetMutex());
    for (const std::vector<uint32_t>& m : burst)
        task.ParseHvMsgMeterCmd(m);
}

void MetersAlone(benchmark::State& state)
{
    DeviceBaseBall ball(DEVICE_PLOVER, 0, "Hv_Plover Bench");
    PloverSyncTask task(&ball);
    // Both bursts are built ahead of the loop, which keeps their making out of the measured time.
    // The low bit of the round picks them in turn, 0, 1, 0, 1, so successive passes file different
    // levels.
    const std::vector<std::vector<uint32_t>> bursts[2] = {Burst(0), Burst(1)};
    uint32_t round = 0;
    for (auto _ : state) {
        FileBursts(task, bursts[round++ & 1]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MetersAlone);

void RoutingTick(benchmark::State& state)
{
    UiHostHeadless screen{660, 730};
    UiTheme theme;
    // The current theme is a pointer to this local, set before any widget is created and cleared
    // at the end so that it does not outlive the function.
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    BenchDeviceHost host;
    UiBall root;
    root.Create(1, 0, 0, 660, 730, 0, true, nullptr);
    PloverBall ball(0, "0001_Plover_1");
    ball.Create(&root);
    ball.SetVisible(true);
    PloverSyncTask* task = ball.GetPloverTask();
    {
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(0, 1, PloverBall::BOARD, 1);
        task->SetParamValue(0, 1, PloverBall::SOFTWARE, 0x010001);
        // Each engine's routes start 8 ids after the last one's, and the first four are set.
        // Engine 3, input 2 lands at offset 26 with 1 + (15 + 6) % 32 = 22; the sixteen values all
        // differ.
        for (int32_t n = 0; n < 4; ++n)
            for (int32_t j = 0; j < 4; ++j)
                task->SetParamValue(2, 0, AvocetUnitRoutingPage::ENGINE_ROUTE_FIRST + 8 * n + j, 1 + (5 * n + 3 * j) % 32);
        // Steps of 7 modulo 32 give the sixteen outputs different sources: output 0 gets 3, output
        // 15 gets 1 + 107 % 32 = 12.
        for (int32_t i = 0; i < 16; ++i)
            task->SetParamValue(2, 0, AvocetUnitRoutingPage::OUTPUT_ROUTE_FIRST + i, 1 + (7 * i + 2) % 32);
    }
    // The values stored above are handed out first, with the mutex released by the block's end,
    // and only then is the configuration applied.
    ball.DistributeChangedParams();
    ball.GetSystemPage().ApplyConfiguration();
    ball.ShowPage(PloverBall::FIRST_ENGINE_PAGE_ID);
    ball.ShowPage(PloverBall::SYSTEM_PAGE_ID);
    AvocetUnitRoutingPage* page = ball.GetRoutingPage();
    // A branch, not an early return, so that the shutdown and the theme's reset below run on
    // failure too.
    if (!page || page->GetBuiltChannels() != 16) {
        state.SkipWithError("no 16-channel routing page");
    } else {
        for (size_t i = 0; i < page->GetChildCount(); ++i)
            if (UiBall* child = page->GetChild(i); child && child->GetId() == AvocetRoutingPage::ID_ROUTE
                                                   && dynamic_cast<ButtonBall*>(child))
                child->SendNotify(NOTIFY_ACTIVATED, 0);
        ImageView canvas;
        canvas.Create(false, page->Width(), page->Height(), false);
        const std::vector<std::vector<uint32_t>> bursts[2] = {Burst(0), Burst(1)};
        // A made-up clock in milliseconds, independent of the machine's speed: the first pass
        // files burst 0, then ticks with round 1 at 100150.
        uint32_t round = 0, now = 100000;
        for (auto _ : state) {
            FileBursts(*task, bursts[round & 1]);
            ++round;
            now += 150;   // past the pulse's 100 ms: the route area is redrawn every tick
            page->Tick(round, now);
            benchmark::DoNotOptimize(page->Draw(0, 0, canvas));
            benchmark::ClobberMemory();
        }
    }
    // The ball is shut down while the theme is still current.
    ball.Shutdown();
    UiTheme::SetCurrent(nullptr);
}
BENCHMARK(RoutingTick);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a 16-channel Plover routing page ticked and drawn after each meter burst to filing the bursts alone:\n");
    // The names must match the functions registered with BENCHMARK above.
    reporter.PrintRatio("RoutingTick", "MetersAlone", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
