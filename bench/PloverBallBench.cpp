// One root tick with a Plover open and 200 parameters changing: the unit's task files 200 values
// (the four engines' general words and the system status words) as its link would, then the tick
// distributes the changes to the widgets, stamps and editors and ticks the widget tree. Reported
// against filing the same values and taking their marks alone. Prints the ratio at the end.
#include "bench/BenchDeviceHost.h"
#include "bench/RatioReporter.h"
#include "comm/sync/ParamAddress.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/UiTheme.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t TICK_MS = 20;
constexpr int32_t ENGINE_BASES[4] = {318, 456, 192, 255};
constexpr int32_t ENGINE_WORDS = 34;
constexpr int32_t STATUS_FIRST = 2000, STATUS_WORDS = 200 - 4 * ENGINE_WORDS;

// The 200 values of pass `pass`: each moves on every pass, the algorithm selectors excepted.
void File(PloverSyncTask& task, int pass)
{
    Mutex::Key key(task.GetMutex());
    for (int e = 0; e < 4; ++e)
        for (int32_t k = 0; k < ENGINE_WORDS; ++k)
            if (k != 25)
                task.SetParamValue(static_cast<uint8_t>(3 + e), 9, ENGINE_BASES[e] + k, (pass + k) % 200);
    for (int32_t k = 0; k < STATUS_WORDS + 4; ++k)
        task.SetParamValue(0, 1, STATUS_FIRST + 24 + k, (pass + k) % 3);
}

struct Open {
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    BenchDeviceHost host;
    UiBall root;
    std::unique_ptr<PloverBall> ball;

    Open()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
        ball = std::make_unique<PloverBall>(0, "0001_Plover_1");
        ball->Create(&root);
        ball->SetVisible(true);
    }
    ~Open()
    {
        ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
};

void MarksOnly(benchmark::State& state)
{
    Open open;
    PloverSyncTask& task = *open.ball->GetPloverTask();
    std::vector<ParamAddress> changes;
    int pass = 0;
    for (auto _ : state) {
        File(task, pass++);
        changes.clear();
        task.TakeParamChanges(changes);
        benchmark::DoNotOptimize(changes.data());
    }
}
BENCHMARK(MarksOnly);

void RootTickWithPlover(benchmark::State& state)
{
    Open open;
    PloverSyncTask& task = *open.ball->GetPloverTask();
    uint32_t now = 1000;
    int pass = 0;
    for (auto _ : state) {
        File(task, pass++);
        now += TICK_MS;
        open.ball->DistributeChangedParams();
        benchmark::DoNotOptimize(open.root.Tick(static_cast<uint32_t>(pass), now));
    }
}
BENCHMARK(RootTickWithPlover);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of one root tick with a Plover open and 200 parameters changing to taking the marks alone:\n");
    reporter.PrintRatio("RootTickWithPlover", "MarksOnly", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
