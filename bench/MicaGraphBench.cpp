// The Mica editor's large EQ graph (the zoom view, 640 x 375) as it redraws: a full recompute of
// both channels' ten bands and the draw of the scale, the curves and the markers at each zoom, and
// the redraw after one band changed, where only that band is computed again.
#include "algorithms/eq_fx_surround/EqGraphBall.h"
#include "algorithms/eq_fx_surround/ParamGroupMica.h"
#include "bench/GroupValueDevice.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using M = ParamGroupMica;

constexpr int W = 640, H = 375;

using ValueDevice = GroupValueDevice<ParamGroupMica>;

struct Setup {
    UiHostHeadless host{W, H};
    UiTheme theme;
    UiBall root;
    ValueDevice device;
    AlgoBall editor{0, 1, M::ALGORITHM};
    std::unique_ptr<EqGraphBall> graph = std::make_unique<EqGraphBall>();
    ImageView canvas;

    Setup()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, W, H + 100, 0, true, nullptr);
        device.Create(&root);
        device.SetVisible(true);
        editor.Attach(&device);
        const int32_t curves[] = {19, 7, 9, 12, 1};
        for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
            for (int32_t k = 0; k < M::BAND_COUNT; ++k) {
                device.values[M::BandId(c, k, M::SWITCH)] = 1;
                device.values[M::BandId(c, k, M::CURVE)] = curves[k];
                device.values[M::BandId(c, k, M::FREQ)] = 150 + 180 * k + 20 * c;
                device.values[M::BandId(c, k, M::GAIN)] = 10 * (k - 2);
            }
        }
        const EqGraphLayout layout{M::FIRST_BAND, M::CHANNEL_SIZE, M::CHANNEL_COUNT, M::ZOOM, M::ABSOLUTE_LINK};
        graph->Create(layout, 0, 0, 0, W, H, &editor);
        graph->SetLarge(true);
        canvas.Create(false, W, H, false);
    }
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

// Every band's gain of both channels changes each time: ten responses computed again.
void FullRecomputeAndDraw(benchmark::State& state)
{
    Setup& s = TheSetup();
    s.device.values[M::ZOOM] = static_cast<int32_t>(state.range(0));
    int32_t step = 0;
    for (auto _ : state) {
        step = step == 0 ? 1 : 0;
        for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c)
            for (int32_t k = 1; k < M::BAND_COUNT; ++k)
                s.device.values[M::BandId(c, k, M::GAIN)] = 10 * (k - 2) + step;
        s.device.values[M::BandId(0, 0, M::FREQ)] = 150 + step;
        s.device.values[M::BandId(1, 0, M::FREQ)] = 170 + step;
        s.graph->Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
    state.counters["bands"] = s.graph->Curve(0).LastRecomputedBands() + s.graph->Curve(1).LastRecomputedBands();
}
BENCHMARK(FullRecomputeAndDraw)->Arg(0)->Arg(1)->Arg(2);

// One band of the selected channel changes: only it is computed again before the redraw.
void OneBandChangedRedraw(benchmark::State& state)
{
    Setup& s = TheSetup();
    s.device.values[M::ZOOM] = 0;
    int32_t step = 0;
    for (auto _ : state) {
        step = step == 0 ? 1 : 0;
        s.device.values[M::BandId(0, 2, M::GAIN)] = step;
        s.graph->Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
    state.counters["bands"] = s.graph->Curve(0).LastRecomputedBands() + s.graph->Curve(1).LastRecomputedBands();
}
BENCHMARK(OneBandChangedRedraw);

}  // namespace
