#pragma once
// One root tick with a unit's ball open while its task files changing values as its link would,
// against filing the same values and taking their marks alone: the body the units' ball benches
// share. A bench gives its ball, the ball's task and its filing of pass n.
#include "bench/BenchDeviceHost.h"
#include "bench/RatioReporter.h"
#include "comm/sync/ParamAddress.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace unitballtick {

constexpr uint32_t TICK_MS = 20;

// The ball created visible on a headless root, shut down at the end.
template <class Ball>
struct Open {
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    BenchDeviceHost host;
    UiBall root;
    std::unique_ptr<Ball> ball;

    explicit Open(const char* name)
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
        ball = std::make_unique<Ball>(0, name);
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

// Ball: the unit's ball; its Task() the task; File(task, pass) the values of one pass.
template <class Bench>
void MarksOnly(benchmark::State& state)
{
    Open<typename Bench::Ball> open(Bench::NAME);
    auto& task = *Bench::Task(*open.ball);
    std::vector<ParamAddress> changes;
    int pass = 0;
    for (auto _ : state) {
        Bench::File(task, pass++);
        changes.clear();
        task.TakeParamChanges(changes);
        benchmark::DoNotOptimize(changes.data());
    }
}

template <class Bench>
void RootTick(benchmark::State& state)
{
    Open<typename Bench::Ball> open(Bench::NAME);
    auto& task = *Bench::Task(*open.ball);
    uint32_t now = 1000;
    int pass = 0;
    for (auto _ : state) {
        Bench::File(task, pass++);
        now += TICK_MS;
        open.ball->DistributeChangedParams();
        benchmark::DoNotOptimize(open.root.Tick(static_cast<uint32_t>(pass), now));
    }
}

// Runs both and prints the ratio of the tick `tick` to the marks alone under `title`.
inline int Run(int argc, char** argv, const char* title, const char* tick)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%s:\n", title);
    reporter.PrintRatio(tick, "MarksOnly", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}

}  // namespace unitballtick
