/*
 * Sets up the shared engine page with one constant layout and makes the editor for an algorithm
 * number. MakeEditor weighs the number against the page's engine, so a processing algorithm gets
 * no editor on a meter engine, nor the meter one on a processing engine.
 */
#include "units/plover/PloverEnginePage.h"

#include "device/AlgoBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "units/plover/DeviceAlgoCobaltBall.h"
#include "units/plover/DeviceAlgoKyaniteBall.h"
#include "units/plover/PloverAlgoEgretBall.h"

namespace {

constexpr uint8_t TAB_METER_MODULE = 10;

// The ids are an engine's base plus an offset: Reset is 318 + 60 = 378 and 456 + 60 = 516, Bypass
// 318 + 34 = 352 and 456 + 34 = 490. bypassAlgorithms has one bit per algorithm number, here bits
// 4 and 7.
const AvocetUnitEnginePage::Layout kLayout = {
    .coverWidth = 383, .resetAlgorithm = PloverEnginePage::KYANITE, .resetIds = {378, 516},
    .resetButtonStyle = PloverEnginePage::BUTTON_STYLE, .loudnessLog = true, .logAlgorithm = PloverEnginePage::EGRET,
    .bypassAlgorithms = 1U << PloverEnginePage::COBALT | 1U << PloverEnginePage::KYANITE, .bypassIds = {352, 490},
    .bypassButtonStyle = PloverEnginePage::BUTTON_STYLE, .tabMeterModule = TAB_METER_MODULE,
};

}  // namespace

PloverEnginePage::PloverEnginePage() : AvocetUnitEnginePage(kLayout) {}

PloverEnginePage::~PloverEnginePage() = default;

std::unique_ptr<AlgoBall> PloverEnginePage::MakeEditor(int32_t type)
{
    const int32_t engine = GetEngine();
    const bool processing = engine == 0 || engine == 1;
    // Tested first, so without a device even a known type gets the empty editor.
    if (type == 0 || !GetDevice())
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == COBALT && processing)
        return std::make_unique<DeviceAlgoCobaltBall>(engine);
    if (type == KYANITE && processing)
        return std::make_unique<DeviceAlgoKyaniteBall>(engine);
    if (type == EGRET && !processing)
        return std::make_unique<PloverAlgoEgretBall>(engine);
    // For example COBALT on engine 2, or EGRET on engine 0.
    return nullptr;
}
