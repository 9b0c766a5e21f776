// The Plover loudness meter's radar on "M1": one device-data tick in which the unit's position has
// moved on 21 positions (eleven asked of the unit and drawn empty, ten taken from the newest
// values), then the view's drawing, anti-aliased; against a memcpy of the view's 24-bit area.
// Prints the ratio at the end.
#include "bench/BenchDeviceHost.h"
#include "bench/RatioReporter.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/plover/PloverAlgoEgretBall.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverEnginePage.h"
#include "units/plover/PloverSyncTask.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int STEP = 21;            // positions the unit moves on between two ticks
constexpr int METER_MODULE = 5;     // "M1"

struct Open {
    UiHostHeadless screen{800, 600};
    UiTheme theme;
    BenchDeviceHost host;
    UiBall root;
    std::unique_ptr<PloverBall> ball;
    PloverAlgoEgretBall* editor = nullptr;
    ImageView canvas;
    std::vector<uint8_t> source, target;
    int32_t position = 0;

    Open()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, 800, 600, 0, true, nullptr);
        ball = std::make_unique<PloverBall>(0, "0001_Plover_1");
        ball->Create(&root);
        ball->SetVisible(true);
        ball->SetEngineAlgorithm(2, PloverAlgoEgretBall::ALGORITHM);
        ball->ShowPage(PloverEnginePage::FIRST_PAGE_ID + 2);
        editor = dynamic_cast<PloverAlgoEgretBall*>(ball->GetEditor(2));
        auto& view = editor->Radar().View();
        view.SetActive(true);
        canvas.Create(false, view.Width(), view.Height(), false);
        source.assign(static_cast<size_t>(view.Width() * view.Height() * 3), 7);
        target.assign(source.size(), 0);
        // A full circle to redraw around.
        for (int k = 0; k < 360 / STEP + 1; ++k)
            Tick();
    }
    ~Open()
    {
        ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    void Tick()
    {
        PloverSyncTask& task = *ball->GetPloverTask();
        position = (position + STEP) % 360;
        {
            Mutex::Key key(task.GetMutex());
            for (int d = 1; d <= 10; ++d)
                task.SetMeterValue(METER_MODULE, 22 + d, -2600 + ((position * 7 + d * 130) % 900));
            task.SetMeterValue(METER_MODULE, 22, position);
        }
        root.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        editor->Radar().View().Draw(0, 0, canvas);
    }
};

Open& TheScene()
{
    static Open open;
    return open;
}

void MemcpyRadarArea(benchmark::State& state)
{
    Open& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.target.data(), s.source.data(), s.source.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyRadarArea);

void PloverRadarTick(benchmark::State& state)
{
    Open& s = TheScene();
    for (auto _ : state) {
        s.Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PloverRadarTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a Plover radar tick of %d new positions to a memcpy of the radar's area:\n", STEP);
    reporter.PrintRatio("PloverRadarTick", "MemcpyRadarArea", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
