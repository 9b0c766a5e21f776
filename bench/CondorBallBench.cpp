// One root tick with a four-engine frame open and every meter changing: the frame's task takes a
// full meter stream (every level kind with 16 meters, every algorithm kind with 128) as its link
// would, then the tick distributes the changes and ticks the widget tree. Reported against storing
// the same stream into a bare meter store in the same run. Prints the ratio at the end.
#include "bench/FrameBenchKit.h"
#include "bench/RatioReporter.h"
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/SyncTask.h"
#include "device/DeviceHost.h"
#include "ui/UiTheme.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace framebench;

const std::array<Stream, PASSES>& Streams()
{
    static const std::array<Stream, PASSES> streams = [] {
        std::array<Stream, PASSES> s;
        for (int pass = 0; pass < PASSES; ++pass) {
            for (int kind = 0; kind < 10; ++kind) {
                const int count = kind < FrameMeterStore::ALGO_FIRST_KIND ? 16 : FrameMeterStore::ALGO_ENTRIES;
                std::vector<uint8_t> m = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x2A, static_cast<uint8_t>(kind)};
                for (int i = 0; i < count; ++i) {
                    const uint32_t v = static_cast<uint32_t>((pass * 97 + i * 13 + kind * 7) % 600 - 500) & 0x1FFF;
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

void RootTickWithFrame(benchmark::State& state)
{
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    BenchHost host;
    UiBall root;
    root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
    std::unique_ptr<CondorBall> frame(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", DEVICE_CONDOR)));
    frame->SetVisible(true);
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
        benchmark::DoNotOptimize(root.Tick(static_cast<uint32_t>(pass), now));
    }
    frame->Shutdown();
    frame.reset();
    UiTheme::SetCurrent(nullptr);
}
BENCHMARK(RootTickWithFrame);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of one root tick with a frame open and every meter changing to storing the stream alone:\n");
    reporter.PrintRatio("RootTickWithFrame", "StoreOnly", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
