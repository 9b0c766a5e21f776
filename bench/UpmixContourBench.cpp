// One draw of an up-mixer contour view as a page shows it (365 x 110): the four bands read afresh
// from the parameter values, the 265-point response of the four bands recomputed (no cache) and
// the lines, labels, curve and markers drawn; against a memcpy of the same area of a 24-bit surface.
#include "algorithms/eq_fx_surround/UpmixContourView.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int32_t W = 365, H = 110;

struct Scene {
    UiHostHeadless host{800, 480};
    UiTheme theme;
    UiBall root;
    UpmixContourView view;
    ImageView canvas;
    std::map<int32_t, int32_t> values;
    std::vector<uint8_t> source, target;

    Scene()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, 800, 480, 0, true, nullptr);
        view.MultibandEqView::Create(0, 0, W, H, &root, nullptr, UpmixIds::CENTER_EQ, UpmixIds::EQ_BLOCK_SIZE);
        // A band of each type: Lo shelf, Mid1 bell, Mid2 notch, Hi cut.
        const int32_t b = UpmixIds::CENTER_EQ;
        values = {{b + 0, 2}, {b + 1, 180}, {b + 3, 40}, {b + 6, 1},   {b + 8, 0},   {b + 9, 60},
                  {b + 11, 136}, {b + 12, 10}, {b + 14, 1}, {b + 16, 40}, {b + 17, 180}, {b + 19, 6},
                  {b + 20, 3}, {b + 23, 230}, {b + 27, 1}};
        view.SetBandSource([this] {
            return UpmixContourView::BuildBands(
                [this](int32_t id) {
                    const auto it = values.find(id);
                    return it == values.end() ? 0 : it->second;
                },
                UpmixIds::CENTER_EQ);
        });
        canvas.Create(false, W, H, false);
        source.assign(static_cast<size_t>(W * H * 3), 7);
        target.assign(source.size(), 0);
    }
    ~Scene()
    {
        view.Detach();
        UiTheme::SetCurrent(nullptr);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Memcpy(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        std::memcpy(s.target.data(), s.source.data(), s.source.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy);

void ContourDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.view.Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ContourDraw);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio to a memcpy of the %d x %d view (24-bit):\n", W, H);
    reporter.PrintRatio("ContourDraw", "Memcpy", 24, 0, 1);
    benchmark::Shutdown();
    return 0;
}
