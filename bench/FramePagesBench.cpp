// One UI tick of a four-engine frame with its routing page shown while every meter of the page
// changes: the frame's task takes a meter stream (levels of the inputs, outputs and engines, the
// clip and engine status lamps) as its link would, then the tick distributes, ticks the widget tree
// and paints what was invalidated. Reported against storing the same stream into a bare meter
// store in the same run. Prints the ratio at the end.
#include "bench/FrameBenchKit.h"
#include "bench/RatioReporter.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/SyncTask.h"
#include "ui/UiTheme.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace framebench;

constexpr int LAST_KIND = FrameMeterStore::KIND_ENGINE_STATUS;

int MetersOfKind(int kind)
{
    if (kind < FrameMeterStore::ALGO_FIRST_KIND || kind == FrameMeterStore::KIND_CLIP)
        return FrameMeterStore::METERS_PER_LEVEL_KIND;
    if (kind == FrameMeterStore::KIND_ENGINE_STATUS)
        return 4;
    return FrameMeterStore::ALGO_ENTRIES;
}

const std::array<Stream, PASSES>& Streams()
{
    static const std::array<Stream, PASSES> streams = [] {
        std::array<Stream, PASSES> s;
        for (int pass = 0; pass < PASSES; ++pass) {
            for (int kind = 0; kind <= LAST_KIND; ++kind) {
                std::vector<uint8_t> m = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x2A, static_cast<uint8_t>(kind)};
                for (int i = 0; i < MetersOfKind(kind); ++i) {
                    const int32_t level = (pass * 97 + i * 13 + kind * 7) % 600 - 500;
                    const int32_t lamp = (pass + i) % 2 == 0 ? 0 : 2000;
                    const uint32_t v = static_cast<uint32_t>(kind >= FrameMeterStore::KIND_CLIP ? lamp : level) & 0x3FFF;
                    m.push_back(static_cast<uint8_t>(i));
                    m.push_back(static_cast<uint8_t>(v >> 7));
                    m.push_back(static_cast<uint8_t>(v & 0x7F));
                }
                m.push_back(0xF7);
                s[static_cast<size_t>(pass)].push_back(std::move(m));
            }
        }
        return s;
    }();
    return streams;
}

void StoreOnly(benchmark::State& state)
{
    StoreOnlyLoop(state, Streams());
}
BENCHMARK(StoreOnly);

void RoutingPageTick(benchmark::State& state)
{
    FrameScene scene;
    CondorBall* frame = scene.frame.get();
    frame->Notify(NOTIFY_ACTIVATED, &frame->GetFramePage().Tab(), 0);
    if (!frame->GetFramePage().GetRoutingPage().IsVisible())
        state.SkipWithError("the routing page is not shown");
    scene.screen.Paint();
    SyncTask* task = frame->GetFrameTask();
    uint32_t now = 1000;
    int pass = 0;
    for (auto _ : state) {
        {
            Mutex::Key key(task->GetMutex());
            for (const auto& m : Streams()[static_cast<size_t>(pass++ % PASSES)])
                task->DispatchSysEx(m.data(), static_cast<int>(m.size()));
        }
        now += TICK_MS;
        frame->DistributeChangedParams();
        scene.root.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        benchmark::DoNotOptimize(scene.root.Tick(static_cast<uint32_t>(pass), now));
        benchmark::DoNotOptimize(scene.screen.Paint());
    }
}
BENCHMARK(RoutingPageTick);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of one tick with the routing page shown and every meter changing to storing the "
                "stream alone:\n");
    reporter.PrintRatio("RoutingPageTick", "StoreOnly", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
