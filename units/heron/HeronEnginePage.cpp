#include "units/heron/HeronEnginePage.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "units/heron/DeviceAlgoHessoniteBall.h"
#include "units/heron/HeronAlgoGaugeBall.h"

namespace {

constexpr int32_t ALGORITHM_TYPES = 4;
const AvocetUnitEnginePage::Layout kLayout = {372, HeronEnginePage::HESSONITE, {425, 563}, 3, true};

}  // namespace

HeronEnginePage::HeronEnginePage() : AvocetUnitEnginePage(kLayout) {}

HeronEnginePage::~HeronEnginePage() = default;

std::unique_ptr<AlgoBall> HeronEnginePage::MakeEditor(DeviceBaseBall* device, int32_t engine, int32_t type)
{
    if (type <= 0 || type >= ALGORITHM_TYPES || !device)
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == HESSONITE && (engine == 0 || engine == 1))
        return std::make_unique<DeviceAlgoHessoniteBall>(engine);
    if (type == LOUDNESS_METER && (engine == 2 || engine == 3))
        return std::make_unique<HeronAlgoGaugeBall>(engine);
    return std::make_unique<AvocetAlgoNoneBall>(engine, AvocetParamGroupEngGeneral::TypeOf(engine),
                                                static_cast<uint8_t>(type), device->GetAlgorithmName(type));
}

std::unique_ptr<AlgoBall> HeronEnginePage::MakeEditor(int32_t type)
{
    return MakeEditor(GetDevice(), GetEngine(), type);
}
