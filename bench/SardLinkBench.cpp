// One link change of the Sard equaliser on a four-engine frame whose engine 1 runs it with its Trim
// page shown: the frame's task stores "Link 1 & 2" as a reply would (the mirror marks the 173
// parameters that follow it), then the next UI tick distributes the changes (every bound widget
// hears of its parameter, the editor updates its pages once per link control) and paints what was
// invalidated. Reported against the mirror's part alone: the same store and the take of its marks.
#include "algorithms/eq_fx_surround/AlgoSardBall.h"
#include "algorithms/eq_fx_surround/ParamGroupSard.h"
#include "bench/FrameBenchKit.h"
#include "bench/RatioReporter.h"
#include "comm/sync/ParamMirror.h"
#include "mainframe/FrameEngineEditors.h"
#include "mainframe/SyncTask.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using namespace framebench;

constexpr uint8_t TYPE = 1;   // engine 1
constexpr uint8_t GROUP = ParamGroupSard::ALGORITHM;
constexpr int32_t LINK = SardLinkState::LINK_1_2;

void MirrorOnly(benchmark::State& state)
{
    ParamMirror mirror;
    ParamGroupSard group(TYPE, GROUP);
    mirror.AddGroup(TYPE, GROUP, 256);
    if (!group.DeclareDependantsIn(mirror))
        state.SkipWithError("the dependants were not declared");
    std::vector<ParamAddress> changes;
    int32_t value = 0;
    for (auto _ : state) {
        mirror.Set(TYPE, GROUP, LINK, value ^= 1);
        mirror.TakeChanges(changes);
        benchmark::DoNotOptimize(changes.data());
    }
    state.counters["marked"] = static_cast<double>(changes.size());
}
BENCHMARK(MirrorOnly);

void LinkChangeTick(benchmark::State& state)
{
    FrameScene scene;
    CondorBall* frame = scene.frame.get();
    if (EnginePage* page = frame->GetEnginePage(0))
        frame->Notify(NOTIFY_ACTIVATED, &page->Tab(), 0);
    // Engine 1 runs Sard as the frame reports it; the frame keeps the values of an engine's own algorithm.
    {
        Mutex::Key key(frame->GetFrameTask()->GetMutex());
        frame->GetFrameTask()->SetParamValue(TYPE, 0, FrameEngineEditors::ALGORITHM_ID, GROUP);
    }
    frame->DistributeChangedParams();
    if (!dynamic_cast<AlgoSardBall*>(frame->GetEditor(0)))
        frame->CreateAlgoBall(0, GROUP);
    auto* sard = dynamic_cast<AlgoSardBall*>(frame->GetEditor(0));
    if (!sard) {
        state.SkipWithError("engine 1 has no Sard editor");
        return;
    }
    sard->Notify(NOTIFY_ACTIVATED, &sard->Trim().Tab(), 0);
    if (!sard->Trim().IsVisible())
        state.SkipWithError("the Trim page is not shown");
    scene.screen.Paint();
    SyncTask* task = frame->GetFrameTask();
    uint32_t now = 1000;
    int32_t value = 0;
    uint32_t n = 0;
    // The change must reach the page: "Link 1 & 2" hides channel 2's input level.
    ParamField* second = AlgoTableBall::FindField(sard->Trim().Set(0).SubPage(0), 28);
    {
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(TYPE, GROUP, LINK, 1);
    }
    frame->DistributeChangedParams();
    if (!second || second->IsVisible())
        state.SkipWithError("the link change did not reach the Trim page");
    value = 1;
    for (auto _ : state) {
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(TYPE, GROUP, LINK, value ^= 1);
        }
        now += TICK_MS;
        frame->DistributeChangedParams();
        benchmark::DoNotOptimize(scene.root.Tick(++n, now));
        benchmark::DoNotOptimize(scene.screen.Paint());
    }
}
BENCHMARK(LinkChangeTick);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of one Sard link change with its next tick and paint to the mirror's store and take:\n");
    reporter.PrintRatio("LinkChangeTick", "MirrorOnly", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
