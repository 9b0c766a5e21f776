/*
 * Supplies what the shared engine page needs for this unit: a fixed layout and the editor for each
 * algorithm number.
 */
#include "units/osprey/OspreyEnginePage.h"

#include "device/AlgoBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "units/osprey/DeviceAlgoSpinelBall.h"

namespace {

// The tab's lamp reads an entry this unit does not feed; it stays at rest.
constexpr uint8_t TAB_METER_MODULE = 8, TAB_METER_ID = 4;
constexpr int32_t BUTTON_STYLE = 4;

// The algorithm mask has one bit per number, so Spinel (1) gives 1 << 1 = 2. The bypass ids are
// offset 34 of each engine's block: 298 + 34 = 332 and 387 + 34 = 421.
const AvocetUnitEnginePage::Layout kLayout = {
    .coverWidth = 372, .resetAlgorithm = -1, .resetIds = {0, 0}, .resetButtonStyle = BUTTON_STYLE,
    .loudnessLog = false, .resetting = 0, .bypassAlgorithms = 1U << OspreyEnginePage::SPINEL,
    .bypassIds = {OspreyEnginePage::BYPASS_IDS[0], OspreyEnginePage::BYPASS_IDS[1]}, .bypassButtonStyle = BUTTON_STYLE,
    .tabMeterModule = TAB_METER_MODULE, .tabMeterId = TAB_METER_ID,
};

}  // namespace

OspreyEnginePage::OspreyEnginePage() : AvocetUnitEnginePage(kLayout) {}

OspreyEnginePage::~OspreyEnginePage() = default;

std::unique_ptr<AlgoBall> OspreyEnginePage::MakeEditor(int32_t type)
{
    // Without a device even Spinel gets the empty editor.
    if (type == 0 || !GetDevice())
        return std::make_unique<AvocetAlgoNoneBall>(GetEngine());
    if (type == SPINEL)
        return std::make_unique<DeviceAlgoSpinelBall>(GetEngine());
    return nullptr;
}
