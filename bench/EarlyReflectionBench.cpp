// The early-reflection editors' views as the Taps page shows them: one draw of the hyper view with
// 24 active taps (model, projection, circles and spokes), a second of Auto rotation (20 ticks of
// 50 ms, each with the draw it asks for), and one draw of the tap view; against a memcpy of the
// hyper view's area of a 24-bit surface.
#include "algorithms/reverb/AlgoSodaliteBall.h"
#include "algorithms/reverb/ParamGroupSodalite.h"
#include "device/DeviceBaseBall.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"
#include "ui/widgets/FlipPageBall.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using E = EarlyReflection;
constexpr uint8_t TYPE = 1;
// Goes with the 50 ms step in AutoRotationSecond: 20 * 50 ms make the second, so the two change
// together.
constexpr int TICKS_A_SECOND = 20;

// A device whose values are a map: every tap active, delays and pans spread, shades rising.
class ValueDevice : public DeviceBaseBall {
public:
    ValueDevice() : DeviceBaseBall(2, 0, "Hv_Frame"), m_group(TYPE, ParamGroupSodalite::ALGORITHM)
    {
        for (int32_t k = 0; k < E::TAPS; ++k) {
            // Each tap gets its own delay, in even steps: 100 for the first, 270 for the second,
            // 440 for the third.
            m_values[E::TapId(ParamGroupSodalite::FIRST_TAP, k, E::DELAY)] = 100 + 170 * k;
            m_values[E::TapId(ParamGroupSodalite::FIRST_TAP, k, E::LEVEL)] = -2 - 2 * k;
            // Stays within -30..30 and jumps between neighbours: k = 5 gives 55 - 30 = 25, k = 6
            // gives 66 % 61 - 30 = -25.
            m_values[E::TapId(ParamGroupSodalite::FIRST_TAP, k, E::PAN)] = (k * 11) % 61 - 30;
            m_values[E::TapId(ParamGroupSodalite::FIRST_TAP, k, E::SHADE)] = k;
            m_values[E::TapId(ParamGroupSodalite::FIRST_TAP, k, E::PHASE)] = k % 2;
        }
        m_values[E::DELAY_MULTIPLIER] = 100;
    }
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override
    {
        // The group is a member of the device, so the pointer is good only as long as the device
        // lives.
        return type == TYPE && group == ParamGroupSodalite::ALGORITHM ? &m_group : nullptr;
    }
    // Type and group are ignored and the id alone is the key; an id that was never set reads as 0.
    int32_t GetParamValue(uint8_t, uint8_t, int32_t id) override
    {
        const auto it = m_values.find(id);
        return it == m_values.end() ? 0 : it->second;
    }
    const char* GetAlgorithmName(int32_t) override { return "Sodalite"; }

private:
    ParamGroupSodalite m_group;
    std::map<int32_t, int32_t> m_values;
};

// Member order matters: destruction runs backwards, so the editor and its page go before the
// device, and the device before the root, theme and host.
struct Scene {
    UiHostHeadless host{640, 480};
    UiTheme theme;
    UiBall root;
    std::unique_ptr<ValueDevice> device = std::make_unique<ValueDevice>();
    FlipPageBall enginePage;
    AlgoSodaliteBall editor{0, TYPE, ParamGroupSodalite::ALGORITHM};
    ImageView canvas;
    std::vector<uint8_t> source, target;

    Scene()
    {
        // The theme is made current before the widget tree is created and the editor attached.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
        device->Create(&root);
        device->SetVisible(true);
        enginePage.AddPage(100, "Engine 1", 0, 0, SKIN_NORMAL, COLOR_FACE, UiRect(0, 62, 640, 502), device.get());
        enginePage.SetActive(true);
        // Completes the chain from root to device to engine page to editor; the view's size is
        // read only after this.
        editor.Attach(&enginePage);
        auto& view = Hyper();
        canvas.Create(false, view.Width(), view.Height(), false);
        // Three bytes per pixel of the hyper view, so the reference copy follows the view if its
        // size changes.
        source.assign(static_cast<size_t>(view.Width() * view.Height() * 3), 7);
        target.assign(source.size(), 0);
    }
    ~Scene()
    {
        // Both steps run while all members still exist: the device shuts down first, then the
        // theme pointer is cleared before the theme itself is destroyed.
        device->Shutdown();
        UiTheme::SetCurrent(nullptr);
    }
    EarlyReflectionBall::TapsPage::HyperViewPanel& Hyper() { return editor.Taps().Hyper().View(); }
};

Scene& TheScene()
{
    // One scene serves all benchmarks, so state set on a view by one of them is still there for
    // the next.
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

void HyperDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    auto& view = s.Hyper();
    for (auto _ : state) {
        view.Draw(0, 0, s.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(HyperDraw);

void AutoRotationSecond(benchmark::State& state)
{
    Scene& s = TheScene();
    auto& view = s.Hyper();
    view.SetAuto(true);
    view.SetRunning(true);
    // The clock is simulated and nothing sleeps: the time measured is the work of the ticks and
    // draws, not a real second.
    uint32_t now = 0, count = 0;
    for (auto _ : state) {
        for (int t = 0; t < TICKS_A_SECOND; ++t) {
            now += 50;
            benchmark::DoNotOptimize(view.Tick(++count, now));
            // Draws after every tick, whatever Tick returned, so an iteration has a fixed 20
            // draws.
            view.Draw(0, 0, s.canvas);
        }
        benchmark::ClobberMemory();
    }
    // Stops the run because the scene is shared with later benchmarks; the Auto setting itself
    // stays on.
    view.SetRunning(false);
}
BENCHMARK(AutoRotationSecond);

void TapViewDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    auto& view = s.editor.Taps().Groups().View();
    // The tap view gets a canvas of its own size, created outside the loop so that its allocation
    // isn't timed.
    ImageView canvas;
    canvas.Create(false, view.Width(), view.Height(), false);
    for (auto _ : state) {
        view.Draw(0, 0, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TapViewDraw);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratio to a memcpy of the hyper view's area (24-bit):\n");
    reporter.PrintRatio("HyperDraw", "Memcpy", 24, 0, 1);
    // This ratio covers 20 ticks with their draws: a printed 40 would mean two copies' time per
    // tick. The tap view's ratio also uses the hyper view's area, not its own.
    reporter.PrintRatio("AutoRotationSecond", "Memcpy", 24, 0, 1);
    reporter.PrintRatio("TapViewDraw", "Memcpy", 24, 0, 1);
    benchmark::Shutdown();
    return 0;
}
