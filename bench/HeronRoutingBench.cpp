// A full redraw of a 16-channel routing page with every route set, beside a plain copy of a buffer
// of the page's size: the page's cost over the least a full repaint of it costs. The Heron's page
// (32 engine inputs and 16 outputs, each from a source with a point) as it stands, and the Osprey's
// (16 engine inputs and 16 outputs) in route mode with the selected routes pulsing, the clock
// stepping 7 ms a redraw. Prints the ratios at the end.
#include "bench/BenchDeviceHost.h"
#include "bench/RatioReporter.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/TickClock.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronRoutingPage.h"
#include "units/heron/HeronSyncTask.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreyRoutingPage.h"
#include "units/osprey/OspreySyncTask.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The page's size as RoutingRedraw found it (it runs first); the controller page's until then.
int32_t g_width = 578;
int32_t g_height = 418;

void PageCopy(benchmark::State& state)
{
    std::vector<uint8_t> from(static_cast<size_t>(g_width) * g_height * 3, 0x5A);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// A unit of the family on an AES board with newer software (16 channels), every route set, its
// "Frame" page shown; `pulse` puts the page in route mode past the pulse's start.
template <class Ball, class Task, class Page>
void Redraw(benchmark::State& state, Ball& ball, Task* task, int32_t engines, int32_t newer, bool pulse)
{
    ScopedManualClock clock(100000);
    {
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(0, 1, 2012, 1);
        task->SetParamValue(0, 1, 2004, newer + 1);
    }
    ball.DistributeChangedParams();
    ball.GetSystemPage().ApplyConfiguration();
    ball.ShowPage(Ball::SYSTEM_PAGE_ID);
    auto* page = static_cast<Page*>(ball.GetSystemPage().GetRoutingPage());
    if (!page || page->GetBuiltChannels() != 16) {
        state.SkipWithError("no 16-channel routing page");
        return;
    }
    {
        const AvocetUnitRoutingPage::Ids& ids = page->GetLayout().ids;
        Mutex::Key key(task->GetMutex());
        for (int32_t n = 0; n < engines; ++n)
            for (int32_t j = 0; j < 8; ++j)
                task->SetParamValue(2, 0, ids.engineRouteFirst + 8 * n + j, 1 + (5 * n + 3 * j) % 32);
        for (int32_t i = 0; i < 16; ++i)
            task->SetParamValue(2, 0, ids.outputRouteFirst + i, 1 + (7 * i + 2) % 32);
    }
    if (pulse) {
        for (size_t i = 0; i < page->GetChildCount(); ++i)
            if (UiBall* child = page->GetChild(i); child->GetId() == Page::ID_ROUTE)
                child->SendNotify(NOTIFY_ACTIVATED, 0);
        clock.Advance(Page::BLINK_DELAY_MS + 1);
    }
    g_width = page->Width();
    g_height = page->Height();
    ImageView canvas;
    canvas.Create(false, g_width, g_height, false);
    for (auto _ : state) {
        if (pulse)
            clock.Advance(7);
        benchmark::DoNotOptimize(page->Draw(0, 0, canvas));
        benchmark::ClobberMemory();
    }
}

template <class Ball>
void OnScreen(benchmark::State& state, void (*run)(benchmark::State&, Ball&))
{
    UiHostHeadless screen{660, 730};
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    BenchDeviceHost host;
    UiBall root;
    root.Create(1, 0, 0, 660, 730, 0, true, nullptr);
    {
        Ball ball(0, Ball::BENCH_NAME);
        ball.Create(&root);
        ball.SetVisible(true);
        ball.Notify(NOTIFY_PAGE_ACTIVE, &root, 1);   // the slot shown, as the shell shows it
        run(state, ball);
        ball.Shutdown();
    }
    UiTheme::SetCurrent(nullptr);
}

struct Heron : HeronBall {
    static constexpr const char* BENCH_NAME = "0001_Heron_1";
    using HeronBall::HeronBall;
};
struct Osprey : OspreyBall {
    static constexpr const char* BENCH_NAME = "0001_Osprey_1";
    using OspreyBall::OspreyBall;
};

void RoutingRedraw(benchmark::State& state)
{
    OnScreen<Heron>(state, [](benchmark::State& s, Heron& ball) {
        Redraw<Heron, HeronSyncTask, HeronRoutingPage>(s, ball, ball.GetHeronTask(), 4, HeronBall::NEWER_SOFTWARE,
                                                       false);
    });
}
void OspreyPulseRedraw(benchmark::State& state)
{
    OnScreen<Osprey>(state, [](benchmark::State& s, Osprey& ball) {
        Redraw<Osprey, OspreySyncTask, OspreyRoutingPage>(s, ball, ball.GetOspreyTask(), 2,
                                                          OspreyBall::NEWER_SOFTWARE, true);
    });
}
BENCHMARK(RoutingRedraw);
BENCHMARK(OspreyPulseRedraw);
BENCHMARK(PageCopy);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a full 16-channel Heron routing page redraw with every route to copying the page:\n");
    reporter.PrintRatio("RoutingRedraw", "PageCopy", 0, 0, 1);
    std::printf("\nTime ratio of a full 16-channel Osprey routing page redraw, route mode pulsing, to copying the page:\n");
    reporter.PrintRatio("OspreyPulseRedraw", "PageCopy", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
