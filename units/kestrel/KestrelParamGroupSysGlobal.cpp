#include "units/kestrel/KestrelParamGroupSysGlobal.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupSysGlobal.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/params/Param.h"
#include "units/kestrel/KestrelCalIds.h"
#include "units/kestrel/DeviceParamGroupIn.h"
#include "units/kestrel/DeviceParamGroupOut.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/KestrelSysGlobalRows.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr uint8_t OUT_TYPE = 4;                 // the output preset type
constexpr int32_t TEMPERATURE_UNIT = 688;       // of the output group: 1 and above Fahrenheit
constexpr int32_t CONTROLLERS = 11265;          // controllers and apps connected to the unit; no row
constexpr int32_t FRAME_ID = 10054;
constexpr int32_t SOFTWARE = 10004;
constexpr int32_t NEWER_SOFTWARE = 0x010100;    // software above this one has MADI
constexpr int32_t CLOCK_MASTER = 193;
constexpr int32_t SYNC_SOURCE = 195;
constexpr int32_t SYNC_SOURCES = 10;
constexpr int32_t MADI_SOURCE = 9;
constexpr int32_t AES_ANOMALY = 10102;
constexpr int32_t INPUT_SLIP = 10104;
constexpr int32_t MADI_CARD = 10105;
constexpr int32_t MADI_CHANNELS = 10106;
constexpr int32_t SUB_PHASE_FIRST = 11232, SUB_PHASE_LAST = 11239;
constexpr int32_t RESET_FIRST = 10, RESET_LAST = 18;

// Rows named after a channel of the speaker set the input group shows (clamped to the three sets),
// in that set's format on the output side, that read "Sub" on a subwoofer channel: row first + c is
// channel c.
struct ShownSetChannelRows {
    int32_t first;
    int32_t channels;

    // The channel of row `id`; -1 for a row outside.
    constexpr int32_t ChannelOf(int32_t id) const { return id >= first && id < first + channels ? id - first : -1; }
};
// The calibrated speaker sizes.
constexpr ShownSetChannelRows kSpeakerSizeRows = {kestrel::CalChSize(0), DeviceParamGroupOut::CHANNELS};

constexpr const char* const kResets[] = {
    "Reset M1", "Reset M2", "Reset M1 & M2", "Reset E1", "Reset E2", "Reset E1 & E2", "Reset E1 & M1",
    "Reset E2 & M2", "Reset E1, E2, M1, & M2",
};
constexpr const char* const kSyncSources[SYNC_SOURCES] = {
    "AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16", "TOS 1/2", "MADI",
};

}  // namespace

KestrelParamGroupSysGlobal::KestrelParamGroupSysGlobal()
    : AvocetDeclaredRangeGroup(TYPE, GROUP, kestrel::kSystemTable, {"KestrelParamGroupSysGlobal", "KestrelParamGroupSysGlobal"})
{
    SetUndeclaredIds(kestrel::kUndeclaredIds);
}

void KestrelParamGroupSysGlobal::SetIOMode(int32_t kind)
{
    if (m_ioKind != IO_UNSET)
        return;
    m_ioKind = kind;
    if (kind == IO_SDI)
        AppendRows(kestrel::kSdiTable);
    else if (kind == IO_AES)
        AppendRows(kestrel::kAesTable);
}

bool KestrelParamGroupSysGlobal::IsMadiAvailable(DeviceBaseBall* device)
{
    return device && device->GetParamValue(TYPE, GROUP, MADI_CARD) != 0
           && device->GetParamValue(TYPE, GROUP, SOFTWARE) > NEWER_SOFTWARE;
}

bool KestrelParamGroupSysGlobal::Declares(int32_t id) const
{
    if (!AvocetDeclaredRangeGroup::Declares(id))
        return false;
    if (m_ioKind == IO_SDI)
        return !Lists(kestrel::kSdiUndeclaredIds, id);
    if (m_ioKind == IO_AES)
        return !Lists(kestrel::kAesUndeclaredIds, id);
    return true;
}

bool KestrelParamGroupSysGlobal::GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId)
{
    // The controller count has no row, and the MADI channel text follows the card's channels
    // whichever board the group holds.
    if (id == CONTROLLERS || (id == MADI_CHANNELS && m_ioKind != IO_AES)) {
        if (i != 0)
            return false;
        group = GROUP;
        dependantId = id == CONTROLLERS ? 10026 : 10107;
        return true;
    }
    return ParamTableGroup::GetRangeDependency(id, i, group, dependantId);
}

int32_t KestrelParamGroupSysGlobal::ShownSetFormat(DeviceBaseBall* device)
{
    using In = DeviceParamGroupIn;
    using Out = DeviceParamGroupOut;
    const int32_t set = std::clamp(device->GetParamValue(In::TYPE, In::GROUP, In::SPEAKER_SET), 0, Out::SETS - 1);
    return device->GetParamValue(Out::TYPE, Out::GROUP, Out::SetBase(set) + Out::SET_FORMAT);
}

const char* KestrelParamGroupSysGlobal::GetParamName(DeviceBaseBall* device, const Param* param)
{
    const int32_t channel = param ? kSpeakerSizeRows.ChannelOf(param->GetId()) : -1;
    if (device && channel >= 0)
        return kestrel::GetChannelLongName(kestrel::CHANNEL_KIND_SET, ShownSetFormat(device), channel);
    return AvocetDeclaredRangeGroup::GetParamName(device, param);
}

std::string KestrelParamGroupSysGlobal::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    if (param && param->GetId() == PASSWORD)
        return AvocetParamGroupSysGlobal::PASSWORD_MASK;
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    if (const int32_t channel = kSpeakerSizeRows.ChannelOf(param->GetId());
        channel >= 0 && kestrel::IsSubChannel(ShownSetFormat(device), channel))
        return "Sub";
    const auto p = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    const bool dualScene = p(32) != 0 && p(12) > 5;   // a DUAL scene function occupies GPI 2
    const auto pick = [value](std::initializer_list<const char*> texts) -> std::string {
        return value >= 0 && static_cast<size_t>(value) < texts.size() ? texts.begin()[value] : "";
    };
    char text[64];
    const int32_t id = param->GetId();
    if (id >= SUB_PHASE_FIRST && id <= SUB_PHASE_LAST) {
        std::snprintf(text, sizeof text, "%i\xC2\xB0", static_cast<int>(value));
        return text;
    }
    switch (id) {
    case 3:
        std::snprintf(text, sizeof text, "%.1f dBV", value / 10.0);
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
    case 1736:
        return AvocetParamGroupSysGlobal::FormatTimeZone(value);
    case 1737:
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
        break;
    case 10028:
        if (p(IO_BYPASS) != 0)
            return "Bypassed";
        if (m_ioKind == IO_AES && value == 2) {
            if (p(AES_ANOMALY) != 0)
                return "AES Anomaly";
            if (p(INPUT_SLIP) != 0)
                return "Input Slip";
        }
        break;
    case 10043:
    case 10046:
        return "-";
    case 10044:
        if (p(33) == 0 || dualScene || p(13) == 0)
            return "-";
        break;
    case 10045:
        if (p(34) == 0)
            return "-";
        if (value >= RESET_FIRST && value <= RESET_LAST)
            return kResets[value - RESET_FIRST];
        if (value < RESET_FIRST)
            return "Idle";
        break;
    case 10053:
        return AvocetParamGroupSysGlobal::TemperatureText(
            value, device->GetParamValue(OUT_TYPE, 0, TEMPERATURE_UNIT) >= 1);
    case 10056:
        return AvocetParamGroupSysGlobal::SceneStatusText(p(32) != 0, p(12), value);
    case 10057:
        if (dualScene || p(13) == 0 || p(33) == 0)
            return "-";
        return pick({"Idle", "Active"});
    case 10058:
        return p(34) == 0 ? "-" : pick({"Idle", "Reset"});
    case 10059:
        return p(35) == 0 ? "-" : "Idle";
    default:
        return GetIOValueText(device, param, value);
    }
    return ParamTableGroup::GetValueText(device, param, value);
}

std::string KestrelParamGroupSysGlobal::SyncSourceText(DeviceBaseBall* device, int32_t source) const
{
    if (source < 0 || source >= SYNC_SOURCES)
        return std::to_string(source);
    if (source == MADI_SOURCE && !IsMadiAvailable(device))
        return std::string(kSyncSources[source]) + " (N/A)";
    return kSyncSources[source];
}

std::string KestrelParamGroupSysGlobal::GetIOValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    const auto p = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    char text[32];
    const int32_t id = param->GetId();
    if (m_ioKind == IO_SDI) {
        switch (id) {
        case 205:
            std::snprintf(text, sizeof text, "Line %i", static_cast<int>(value));
            return text;
        case 10087: {
            if (p(IO_BYPASS) != 0)
                return "Bypassed";
            const auto* task = dynamic_cast<const AvocetSyncTask*>(device->GetSyncTask());
            if (task && task->IsVersionConflict())
                return "N/A";
            break;
        }
        case 10098:
            // A value between the row's labels (1) reads as its number.
            if (value == 1)
                return "1";
            break;
        default:
            break;
        }
    } else if (m_ioKind == IO_AES) {
        switch (id) {
        case SYNC_SOURCE:
            return SyncSourceText(device, value);
        case 10084:
        case 10087:
            if (p(IO_BYPASS) == 1)
                return "Bypassed";
            if (p(CLOCK_MASTER) == 1)
                return "Internal";
            if (id == 10084 && value == 4)
                return SyncSourceText(device, p(SYNC_SOURCE));
            break;
        case 10086:
            if (value == 0)
                return "";
            std::snprintf(text, sizeof text, "%d Hz", static_cast<int>(value));
            return text;
        case 10107: {
            if (p(MADI_CARD) == 0)
                return "MADI card not installed";
            if (!IsMadiAvailable(device))
                return "MADI not available";
            const int32_t channels = std::min(value, p(MADI_CHANNELS));
            if (channels == 0)
                return "N/A";
            std::snprintf(text, sizeof text, "1-%i", static_cast<int>(channels));
            return text;
        }
        default:
            break;
        }
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
