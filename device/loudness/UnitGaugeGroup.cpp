/*
 * Formats the meter group's raw values as text and answers its limit queries, leaving other values
 * to the table group. Loudness texts also depend on the device's current Loudness Unit, read at
 * each call.
 */
#include "device/loudness/UnitGaugeGroup.h"

#include "comm/sync/ParamAddress.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamRowLimit.h"

using GaugeParamTexts::Printed;
using GaugeParamTexts::PrintedInt;

// Any engine but 3 falls back to the third preset engine, matching BaseOf's fallback to 192.
UnitGaugeGroup::UnitGaugeGroup(int engine, uint8_t group, std::span<const ParamRow> rows, const char* className)
    : ParamTableGroup(static_cast<uint8_t>(PRESET_ENGINE_1 + (engine == 3 ? 3 : 2)), group, rows, ParamSuffixRule{},
                      BaseOf(engine)),
      m_minCaller(std::string(className) + "::GetParamMin()"), m_maxCaller(std::string(className) + "::GetParamMax()")
{
}

std::string UnitGaugeGroup::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Subtracting the base lets one switch serve both engines; a null param gives -1, which
    // reaches the default.
    const int32_t offset = param ? param->GetId() - Base() : -1;
    const auto inUnit = [&](double x) {
        // Without a device the text falls back to LUFS.
        const bool lkfs = device && device->GetParamValue(GetPresetType(), GetGroup(), Base() + LOUDNESS_UNIT) == UNIT_LKFS;
        return Printed(lkfs ? "%.1f LKFS" : "%.1f LUFS", x);
    };
    switch (offset) {
    case LU_REFERENCE:
        return inUnit(value * 0.5);
    case M_THRESHOLD:
        // Half-unit steps: -46 prints -23.0, while 1 is the Off mark, not 0.5.
        return value == M_THRESHOLD_OFF ? std::string("Off") : inUnit(value * 0.5);
    case LOW_LEVEL_BELOW:
        return PrintedInt("%d LU", value);
    case PEAK_INDICATOR: {
        // 0 gives -12.0, 24 gives the unsigned "0 dBFS", 30 gives +3.0.
        const double x = value * 0.5 - 12.0;
        return x == 0.0 ? std::string("0 dBFS") : Printed("%+.1f dBFS", x);
    }
    default:
        return ParamTableGroup::GetValueText(device, param, value);
    }
}

int32_t UnitGaugeGroup::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    return ParamRowLimit(*this, device, id, false, m_minCaller.c_str());
}

int32_t UnitGaugeGroup::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    return ParamRowLimit(*this, device, id, true, m_maxCaller.c_str());
}
