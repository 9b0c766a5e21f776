/*
 * Words the Ibis's system values for display and adds a range dependency for an id that has no
 * row. GetValueText tries its sources in a fixed order: the password mask, the texts shared
 * between units, the Ibis's own cases, then the clock and MADI texts of GetIOValueText, which ends
 * at the row's text. Several texts depend on a second parameter, read through the device at the
 * time of the call, so the same value can read differently.
 */
#include "units/ibis/IbisParamGroupSysGlobal.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupSysGlobal.h"
#include "device/avocet/AvocetSystemRows.h"
#include "device/params/Param.h"
#include "units/ibis/IbisSysGlobalRows.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr int32_t CONTROLLERS = 10254;   // controllers and apps connected to the unit; no row
constexpr int32_t CLOCK_MASTER = 156;
constexpr int32_t SYNC_SOURCE = 158;
constexpr int32_t MADI_PRESENT = 10106;

// The texts the Ibis words as the other units do, in its numbering.
constexpr AvocetParamGroupSysGlobal::Family kIbisTexts = {
    .className = "IbisParamGroupSysGlobal",
    .ids = AvocetParamGroupSysGlobal::StatusWordsFrom10000(607, CONTROLLERS),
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
    // The flag takes the result of AppendRows, so once the rows are in, a further call does
    // nothing, and a failed append can be tried again.
    if (!m_clockRows)
        m_clockRows = AppendRows(ibis::kClockTable);
}

bool IbisParamGroupSysGlobal::GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId)
{
    // This id has no row that could carry its dependant, so it is answered here: index 0 gives
    // 10026 in this group, and a higher index ends the list.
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
    // Comes before the test for a missing device, as otherwise a call without one would hand the
    // password's value to the base class for wording.
    if (param && param->GetId() == PASSWORD)
        return PASSWORD_MASK;
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    const int32_t id = param->GetId();
    // An empty result means that the shared texts don't cover this id. A text found there wins
    // over the cases below.
    if (std::optional<std::string> shared = AvocetParamGroupSysGlobal::UnitText(kIbisTexts, device, id, value))
        return *std::move(shared);
    const auto p = [device](int32_t paramId) { return device->GetParamValue(TYPE, GROUP, paramId); };
    char text[64];
    switch (id) {
    case 3:
        // The value counts tenths: 15 reads "1.5 dBV".
        std::snprintf(text, sizeof text, "%.1f dBV", value * 0.1);
        return text;
    case 10043:
    case 10046:
        return "-";
    case 10053:
        return AvocetParamGroupSysGlobal::TemperatureText(value);
    case 10059:
        // While parameter 35 is 0 the state is shown as "-" whatever the value; otherwise 0 and 1
        // have words and other values give an empty text.
        if (p(35) == 0)
            return "-";
        return value == 0 ? "Idle" : value == 1 ? "Active" : "";
    default:
        return GetIOValueText(device, param, value);
    }
}

std::string IbisParamGroupSysGlobal::GetIOValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Checked again because this method is public and can be called without going through
    // GetValueText.
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    const auto p = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    char text[32];
    switch (param->GetId()) {
    case 10084:
        if (p(CLOCK_MASTER) == 1)
            return "Internal";
        // Value 4 alone needs the second lookup: the name comes from the sync source parameter,
        // and an index outside the list gives an empty text. Other values take the row's text.
        if (value == 4) {
            const int32_t source = p(SYNC_SOURCE);
            return source >= 0 && source < static_cast<int32_t>(std::size(avocetsys::kMadiSyncSources))
                       ? avocetsys::kMadiSyncSources[source]
                       : "";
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
        // The range ends at the smaller of the two counts: a value of 64 with 32 present reads
        // "1-32".
        std::snprintf(text, sizeof text, "1-%i", static_cast<int>(std::min(value, present)));
        return text;
    }
    default:
        break;
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
