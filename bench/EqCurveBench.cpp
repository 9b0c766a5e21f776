// The fine EQ curve as an editor uses it: a full recompute of five bands (every band changed) and a
// draw of the curve and its markers into a 600 x 250 plot, against a memcpy of the same area of a
// 24-bit surface; also the recompute of one changed band. Prints the ratios at the end.
#include "device/eq/EqCurveFine.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 600, H = 250;

struct Setup {
    UiHostHeadless host{16, 16};
    UiTheme theme;
    std::unique_ptr<EqCurveFine> curve = std::make_unique<EqCurveFine>();
    EqFineBandList list;
    ImageView canvas;
    std::vector<uint8_t> copySource, copyTarget;

    Setup()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        curve->SetRect(0, 0, W, H);
        list.sampleRate = 48000.0;
        list.pointCount = EqCurveFine::POINT_COUNT;
        const EqFineBandList::Band bands[] = {
            {7, 150, 0.0, 0.0}, {2, 400, 0.7, 6.0}, {3, 250, 1.0, -4.0}, {2, 800, 0.4, -8.0}, {4, 950, 1.0, 3.0},
        };
        for (const EqFineBandList::Band& b : bands)
            list.bands[list.bandCount++] = b;
        canvas.Create(false, W, H, true);
        copySource.assign(static_cast<size_t>(W) * H * 3, 7);
        copyTarget.assign(static_cast<size_t>(W) * H * 3, 0);
    }
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

void Memcpy(benchmark::State& state)
{
    Setup& s = TheSetup();
    for (auto _ : state) {
        std::memcpy(s.copyTarget.data(), s.copySource.data(), s.copySource.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy);

// Every band's gain flips each time, so all five responses are computed again.
void FullRecomputeAndDraw(benchmark::State& state)
{
    Setup& s = TheSetup();
    double sign = 1.0;
    for (auto _ : state) {
        sign = -sign;
        for (int b = 1; b < 5; ++b)
            s.list.bands[b].gain = sign * (2.0 + b);
        s.list.bands[0].width = sign > 0 ? 0.0 : 0.1;   // band 0 is a cut: its width is what changes
        s.curve->ComputeResponse(s.list, 1.0);
        std::memset(s.canvas.Pixels(), 40, static_cast<size_t>(s.canvas.RowStep()) * H);
        s.curve->DrawCurve(0, 0, s.canvas, s.list, 1, 160);
        s.curve->DrawMarkers(0, 0, s.canvas, s.list, 1.0);
        benchmark::ClobberMemory();
    }
    if (s.curve->LastRecomputedBands() != 5)
        state.SkipWithError("not every band was recomputed");
}
BENCHMARK(FullRecomputeAndDraw);

void OneBandRecomputeAndDraw(benchmark::State& state)
{
    Setup& s = TheSetup();
    double gain = 1.0;
    for (auto _ : state) {
        gain = -gain;
        s.list.bands[2].gain = gain;
        s.curve->ComputeResponse(s.list, 1.0);
        std::memset(s.canvas.Pixels(), 40, static_cast<size_t>(s.canvas.RowStep()) * H);
        s.curve->DrawCurve(0, 0, s.canvas, s.list, 1, 160);
        s.curve->DrawMarkers(0, 0, s.canvas, s.list, 1.0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OneBandRecomputeAndDraw);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratios to a memcpy of the %d x %d plot (24-bit):\n", W, H);
    for (const char* name : {"FullRecomputeAndDraw", "OneBandRecomputeAndDraw"})
        reporter.PrintRatio(name, "Memcpy", 24, 0, 1);
    UiTheme::SetCurrent(nullptr);
    benchmark::Shutdown();
    return 0;
}
