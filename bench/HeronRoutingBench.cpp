// A full redraw of a 16-channel Heron routing page with every route set (32 engine inputs and 16
// outputs, each from a source with a point), beside a plain copy of a buffer of the page's size:
// the page's cost over the least a full repaint of it costs. Prints the ratio at the end.
#include "bench/BenchDeviceHost.h"
#include "bench/RatioReporter.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronRoutingPage.h"
#include "units/heron/HeronSyncTask.h"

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
void RoutingRedraw(benchmark::State& state)
{
    UiHostHeadless screen{660, 730};
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    BenchDeviceHost host;
    UiBall root;
    root.Create(1, 0, 0, 660, 730, 0, true, nullptr);
    HeronBall ball(0, "0001_Heron_1");
    ball.Create(&root);
    ball.SetVisible(true);
    {
        HeronSyncTask* task = ball.GetHeronTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(0, 1, HeronBall::BOARD, 1);
        task->SetParamValue(0, 1, 2004, HeronBall::NEWER_SOFTWARE + 1);
        for (int32_t n = 0; n < 4; ++n)
            for (int32_t j = 0; j < 8; ++j)
                task->SetParamValue(2, 0, HeronRoutingPage::ENGINE_ROUTE_FIRST + 8 * n + j, 1 + (5 * n + 3 * j) % 32);
        for (int32_t i = 0; i < 16; ++i)
            task->SetParamValue(2, 0, HeronRoutingPage::OUTPUT_ROUTE_FIRST + i, 1 + (7 * i + 2) % 32);
    }
    ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
    HeronRoutingPage* page = ball.GetSystemPage().GetRoutingPage();
    if (!page || page->GetBuiltChannels() != 16) {
        state.SkipWithError("no 16-channel routing page");
    } else {
        g_width = page->Width();
        g_height = page->Height();
        ImageView canvas;
        canvas.Create(false, g_width, g_height, false);
        for (auto _ : state) {
            benchmark::DoNotOptimize(page->Draw(0, 0, canvas));
            benchmark::ClobberMemory();
        }
    }
    ball.Shutdown();
    UiTheme::SetCurrent(nullptr);
}
BENCHMARK(RoutingRedraw);
BENCHMARK(PageCopy);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio of a full 16-channel routing page redraw with every route to copying the page:\n");
    reporter.PrintRatio("RoutingRedraw", "PageCopy", 0, 0, 1);
    benchmark::Shutdown();
    return 0;
}
