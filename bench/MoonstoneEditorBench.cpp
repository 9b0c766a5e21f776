// The Moonstone editor with its twelve graphs alive: a full draw of the Eq page and of the zoom view
// after one band of every channel changed, and the editor's idle tick. The "allocs" counter is the
// number of heap allocations per iteration (none is expected while drawing or ticking).
#include "algorithms/eq_fx_surround/AlgoMoonstoneBall.h"
#include "algorithms/eq_fx_surround/ParamGroupMoonstone.h"
#include "bench/GroupValueDevice.h"
#include "device/DeviceBaseBall.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};

}  // namespace

// The replacements pair malloc with free; GCC takes a replaced operator delete for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using M = ParamGroupMoonstone;

constexpr int W = 640, H = 480;

using ValueDevice = GroupValueDevice<ParamGroupMoonstone>;

struct Setup {
    UiHostHeadless host{W, H};
    UiTheme theme;
    UiBall root;
    ValueDevice device;
    std::unique_ptr<AlgoMoonstoneBall> editor = std::make_unique<AlgoMoonstoneBall>(0, 1, M::ALGORITHM);
    ImageView canvas;

    Setup()
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, W, H, 0, true, nullptr);
        device.Create(&root);
        device.SetVisible(true);
        const int32_t curves[] = {19, 7, 9, 12, 1};
        for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
            for (int32_t k = 0; k < M::BAND_COUNT; ++k) {
                device.values[M::BandId(c, k, M::SWITCH)] = 1;
                device.values[M::BandId(c, k, M::CURVE)] = curves[k];
                device.values[M::BandId(c, k, M::FREQ)] = 150 + 180 * k + 20 * c;
                device.values[M::BandId(c, k, M::GAIN)] = 10 * (k - 2);
            }
        }
        editor->Attach(&device);
        editor->Notify(NOTIFY_PAGE_ACTIVE, editor.get(), 1);
        canvas.Create(false, W, H, false);
    }
    // One band of every channel moves, as six band changes from the device would.
    void ChangeEveryChannel(int32_t step)
    {
        for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c)
            device.values[M::BandId(c, 2, M::GAIN)] = step;
    }
    void Press(UiBall& button) { button.GetParent()->Notify(NOTIFY_ACTIVATED, &button, 0); }
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

void Report(benchmark::State& state, uint64_t allocations)
{
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The Eq page (the selected channel's small graph, its band buttons, Reset, A/B, Mem, Scale).
void EqPageDrawAfterEveryChannelChanged(benchmark::State& state)
{
    Setup& s = TheSetup();
    s.Press(s.editor->Eq().Tab());
    int32_t step = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        step = 1 - step;
        s.ChangeEveryChannel(step);
        s.editor->Eq().Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
    Report(state, g_allocations.load() - before);
}
BENCHMARK(EqPageDrawAfterEveryChannelChanged);

// The zoom view: the whole editor with the selected channel's large graph and its strip.
void ZoomViewDrawAfterEveryChannelChanged(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (!s.editor->IsZoomed())
        s.Press(s.editor->ZoomButton());
    int32_t step = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        step = 1 - step;
        s.ChangeEveryChannel(step);
        s.editor->Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
    Report(state, g_allocations.load() - before);
    s.Press(s.editor->ZoomButton());
}
BENCHMARK(ZoomViewDrawAfterEveryChannelChanged);

// An idle tick of the editor and everything under it, the twelve graphs included.
void IdleTick(benchmark::State& state)
{
    Setup& s = TheSetup();
    uint32_t now = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        now += 50;
        benchmark::DoNotOptimize(s.editor->Tick(now / 50, now));
    }
    Report(state, g_allocations.load() - before);
}
BENCHMARK(IdleTick);

}  // namespace
