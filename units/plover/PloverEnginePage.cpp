#include "units/plover/PloverEnginePage.h"

#include "device/AlgoBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "units/plover/DeviceAlgoCobaltBall.h"
#include "units/plover/DeviceAlgoKyaniteBall.h"
#include "units/plover/PloverAlgoEgretBall.h"

namespace {

constexpr uint8_t TAB_METER_MODULE = 10;

const AvocetUnitEnginePage::Layout kLayout = {
    .coverWidth = 383, .resetAlgorithm = PloverEnginePage::KYANITE, .resetIds = {378, 516},
    .resetButtonStyle = PloverEnginePage::BUTTON_STYLE, .loudnessLog = true, .logAlgorithm = PloverEnginePage::EGRET,
    .bypassAlgorithms = 1U << PloverEnginePage::COBALT | 1U << PloverEnginePage::KYANITE, .bypassIds = {352, 490},
    .bypassButtonStyle = PloverEnginePage::BUTTON_STYLE,
};

}  // namespace

PloverEnginePage::PloverEnginePage() : AvocetUnitEnginePage(kLayout) {}

PloverEnginePage::~PloverEnginePage() = default;

bool PloverEnginePage::Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                              const UiRect& page, UiBall* parent, int32_t first)
{
    bool ok = AvocetUnitEnginePage::Create(device, engine, tabText, tabX, tabY, page, parent, first);
    ok = CreateTabMeter(TAB_METER_MODULE, static_cast<uint8_t>(engine)) && ok;
    return ok;
}

std::unique_ptr<AlgoBall> PloverEnginePage::MakeEditor(int32_t type)
{
    const int32_t engine = GetEngine();
    const bool processing = engine == 0 || engine == 1;
    if (type == 0 || !GetDevice())
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == COBALT && processing)
        return std::make_unique<DeviceAlgoCobaltBall>(engine);
    if (type == KYANITE && processing)
        return std::make_unique<DeviceAlgoKyaniteBall>(engine);
    if (type == EGRET && !processing)
        return std::make_unique<PloverAlgoEgretBall>(engine);
    return nullptr;
}
