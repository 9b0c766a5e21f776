#include "units/ibis/IbisParamGroupSysGlobal.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupSysGlobal.h"
#include "device/avocet/AvocetSystemRows.h"
#include "device/params/Param.h"
#include "units/ibis/IbisSysGlobalRows.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int32_t CONTROLLERS = 10254;   // controllers and apps connected to the unit; no row
constexpr int32_t FRAME_ID = 10054;
constexpr int32_t CLOCK_MASTER = 156;
constexpr int32_t SYNC_SOURCE = 158;
constexpr int32_t MADI_PRESENT = 10106;
constexpr int32_t RESET_FIRST = 10, RESET_LAST = 18;

constexpr const char* const kResets[] = {
    "Reset M1", "Reset M2", "Reset M1 & M2", "Reset E1", "Reset E2", "Reset E1 & E2", "Reset E1 & M1",
    "Reset E2 & M2", "Reset E1, E2, M1, & M2",
};
constexpr const char* const kSyncSources[] = {
    "AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16", "TOS 1/2", "MADI",
};

}  // namespace

IbisParamGroupSysGlobal::IbisParamGroupSysGlobal()
    : AvocetDeclaredRangeGroup(TYPE, GROUP, ibis::kSystemTable, {"Ibis ParamGroupSysGlobal", "IbisParamGroupSysGlobal"})
{
    SetUndeclaredIds(ibis::kUndeclaredIds);
    AddIOParams();
}

void IbisParamGroupSysGlobal::AddIOParams()
{
    if (!m_clockRows)
        m_clockRows = AppendRows(ibis::kClockTable);
}

bool IbisParamGroupSysGlobal::GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId)
{
    if (id == CONTROLLERS) {
        if (i != 0)
            return false;
        group = GROUP;
        dependantId = 10026;
        return true;
    }
    return ParamTableGroup::GetRangeDependency(id, i, group, dependantId);
}

std::string IbisParamGroupSysGlobal::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    if (param && param->GetId() == PASSWORD)
        return PASSWORD_MASK;
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    const auto p = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    const bool dualScene = p(32) != 0 && p(12) > 5;   // a DUAL scene function occupies GPI 2
    const auto pick = [value](std::initializer_list<const char*> texts) -> std::string {
        return value >= 0 && static_cast<size_t>(value) < texts.size() ? texts.begin()[value] : "";
    };
    char text[64];
    switch (param->GetId()) {
    case 3:
        std::snprintf(text, sizeof text, "%.1f dBV", value * 0.1);
        return text;
    case 13:
        return dualScene ? "-" : ParamTableGroup::GetValueText(device, param, value);
    case 27:
        return AvocetParamGroupSysGlobal::SceneBankText(p(12), value);
    case 30:
        if (dualScene || p(13) == 0)
            return "-";
        return pick({"E1", "E2", "E1 & E2"});
    case 31:
        return AvocetParamGroupSysGlobal::EngineFunctionText(p(14), value);
    case 607:
        return AvocetParamGroupSysGlobal::FormatTimeZone(value);
    case 608:
        std::snprintf(text, sizeof text, value == 1 ? "%i Hour" : "%i Hours", static_cast<int>(value));
        return text;
    case 10003:
        return std::to_string(static_cast<uint32_t>(value));
    case 10026:
        if (p(FRAME_ID) != 0)
            return "LED blinking";
        if (value == 1) {
            const int32_t controllers = p(CONTROLLERS);
            if (controllers == 1)
                return "This Helm";
            std::snprintf(text, sizeof text, "%i Helms/Apps", static_cast<int>(controllers));
            return text;
        }
        return GetIOValueText(device, param, value);
    case 10043:
        return "-";
    case 10044:
        if (p(33) == 0 || dualScene || p(13) == 0)
            return "-";
        return ParamTableGroup::GetValueText(device, param, value);
    case 10045:
        if (p(34) == 0)
            return "-";
        if (value >= RESET_FIRST && value <= RESET_LAST)
            return kResets[value - RESET_FIRST];
        return value < RESET_FIRST ? "Idle" : ParamTableGroup::GetValueText(device, param, value);
    case 10046:
        return "-";
    case 10053:
        return AvocetParamGroupSysGlobal::TemperatureText(value);
    case 10056:
        return AvocetParamGroupSysGlobal::SceneStatusText(p(32) != 0, p(12), value);
    case 10057:
        if (dualScene || p(13) == 0 || p(33) == 0)
            return "-";
        return pick({"Idle", "Active"});
    case 10058:
        return p(34) == 0 ? "-" : pick({"Idle", "Reset"});
    case 10059:
        return p(35) == 0 ? "-" : pick({"Idle", "Active"});
    default:
        return GetIOValueText(device, param, value);
    }
}

std::string IbisParamGroupSysGlobal::GetIOValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    const auto p = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    char text[32];
    switch (param->GetId()) {
    case 10084:
        if (p(CLOCK_MASTER) == 1)
            return "Internal";
        if (value == 4) {
            const int32_t source = p(SYNC_SOURCE);
            return source >= 0 && source < static_cast<int32_t>(std::size(kSyncSources)) ? kSyncSources[source] : "";
        }
        break;
    case 10086:
        if (value == 0)
            return "";
        std::snprintf(text, sizeof text, "%d Hz", static_cast<int>(value));
        return text;
    case 10087:
        if (p(CLOCK_MASTER) == 1)
            return "Internal";
        break;
    case 10107: {
        const int32_t present = p(MADI_PRESENT);
        if (present == 0)
            return "N/A";
        std::snprintf(text, sizeof text, "1-%i", static_cast<int>(std::min(value, present)));
        return text;
    }
    default:
        break;
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
