/*
 * Gives the shared system group the Heron's tables and words the current-processing value. The
 * constructor passes on the family record; ProcessingText reads both engines' algorithm parameters
 * and picks one of two text tables, which share the same index.
 */
#include "units/heron/HeronParamGroupSysGlobal.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetSystemRows.h"
#include "units/heron/HeronSysGlobalRows.h"

namespace {

constexpr int32_t ENGINE_1_ALGORITHM = 343;
constexpr int32_t ENGINE_2_ALGORITHM = 481;
constexpr uint8_t ENGINE_1_TYPE = 3;
constexpr uint8_t ENGINE_2_TYPE = 4;
constexpr uint8_t ENGINE_GENERAL = 9;
constexpr int32_t ALGORITHM_HESSONITE = 3;

const AvocetParamGroupSysGlobal::Family kHeron = {
    "HeronParamGroupSysGlobal", heron::kSystemTable, {heron::kIoTables[0], heron::kIoTables[1]}, 2, nullptr, false, true,
};

}  // namespace

HeronParamGroupSysGlobal::HeronParamGroupSysGlobal() : AvocetParamGroupSysGlobal(kHeron) {}

std::string HeronParamGroupSysGlobal::ProcessingText(DeviceBaseBall* device, const Param*, int32_t value)
{
    if (value < 0 || value > 25)
        return "";
    const bool e1 = device->GetParamValue(ENGINE_1_TYPE, ENGINE_GENERAL, ENGINE_1_ALGORITHM) == ALGORITHM_HESSONITE;
    const bool e2 = device->GetParamValue(ENGINE_2_TYPE, ENGINE_GENERAL, ENGINE_2_ALGORITHM) == ALGORITHM_HESSONITE;
    bool unavailable = false;
    // These values run in threes: engine 1, engine 2, both. Value 6 gives (6 - 2) % 3 = 1 and
    // tests engine 2; value 7 gives 2 and is marked only if neither engine runs the algorithm.
    if (value >= 2 && value <= 13) {
        switch ((value - 2) % 3) {
        case 0: unavailable = !e1; break;
        case 1: unavailable = !e2; break;
        default: unavailable = !e1 && !e2; break;
        }
    }
    return (unavailable ? heron::kProcessingTextsUnavailable : avocetsys::kProcessing)[value];
}
