/*
 * Answers names, value texts and declared ranges for the global system rows, from tables where it
 * can and by code where a text depends on other live values of the device. A value text is sought
 * in a fixed order: the password mask, the subwoofer sizes, the texts shared with the other units,
 * this unit's own cases, the cases of the I/O board, and last the row's own text. The board kind
 * recorded by SetIOMode selects the appended rows, the ids without a range and the board's texts,
 * so before that call the group answers from its construction rows alone.
 */
#include "units/kestrel/KestrelParamGroupSysGlobal.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupSysGlobal.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetSystemRows.h"
#include "device/params/Param.h"
#include "units/kestrel/KestrelCalIds.h"
#include "units/kestrel/DeviceParamGroupIn.h"
#include "units/kestrel/DeviceParamGroupOut.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/KestrelSysGlobalRows.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr uint8_t OUT_TYPE = 4;                 // the output preset type
constexpr int32_t TEMPERATURE_UNIT = 688;       // of the output group: 1 and above Fahrenheit
constexpr int32_t CONTROLLERS = 11265;          // controllers and apps connected to the unit; no row
constexpr int32_t SOFTWARE = 10004;
constexpr int32_t NEWER_SOFTWARE = 0x010100;    // software above this one has MADI
constexpr int32_t CLOCK_MASTER = 193;
constexpr int32_t SYNC_SOURCE = 195;
constexpr int32_t SYNC_SOURCES = static_cast<int32_t>(std::size(avocetsys::kMadiSyncSources));
constexpr int32_t MADI_SOURCE = 9;
constexpr int32_t AES_ANOMALY = 10102;
constexpr int32_t INPUT_SLIP = 10104;
constexpr int32_t MADI_CARD = 10105;
constexpr int32_t MADI_CHANNELS = 10106;
constexpr int32_t SUB_PHASE_FIRST = 11232, SUB_PHASE_LAST = 11239;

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

// The texts the Kestrel words as the other units do, in its numbering.
constexpr AvocetParamGroupSysGlobal::Family kKestrelTexts = {
    .className = "KestrelParamGroupSysGlobal",
    .ids = AvocetParamGroupSysGlobal::StatusWordsFrom10000(1736, CONTROLLERS),
};

}  // namespace

KestrelParamGroupSysGlobal::KestrelParamGroupSysGlobal()
    : AvocetDeclaredRangeGroup(TYPE, GROUP, kestrel::kSystemTable, {"KestrelParamGroupSysGlobal", "KestrelParamGroupSysGlobal"})
{
    SetUndeclaredIds(kestrel::kUndeclaredIds);
}

void KestrelParamGroupSysGlobal::SetIOMode(int32_t kind)
{
    // Appending is done once: a second pass would add the same ids again or mix the rows of two
    // boards.
    if (m_ioKind != IO_UNSET)
        return;
    // A kind without rows is recorded too and shuts out later calls; passing IO_UNSET leaves the
    // group open for the next one.
    m_ioKind = kind;
    if (kind == IO_SDI)
        AppendRows(kestrel::kSdiTable);
    else if (kind == IO_AES)
        AppendRows(kestrel::kAesTable);
}

bool KestrelParamGroupSysGlobal::IsMadiAvailable(DeviceBaseBall* device)
{
    // The comparison is strict: software 0x010100 itself answers false, 0x010101 true. A null
    // device answers false before anything is read.
    return device && device->GetParamValue(TYPE, GROUP, MADI_CARD) != 0
           && device->GetParamValue(TYPE, GROUP, SOFTWARE) > NEWER_SOFTWARE;
}

bool KestrelParamGroupSysGlobal::Declares(int32_t id) const
{
    // The board's list can only withdraw an id the base declares, not add one.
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
        // Index 0 is the only dependant here: 11265 yields 10026 and 10106 yields 10107, both in
        // this group, and another index answers false. On an AES board 10106 is left to the base.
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
    // Clamped so that a selection outside the sets, say 7, reads the format of the last set and
    // not the id of an unrelated row.
    const int32_t set = std::clamp(device->GetParamValue(In::TYPE, In::GROUP, In::SPEAKER_SET), 0, Out::SETS - 1);
    return device->GetParamValue(Out::TYPE, Out::GROUP, Out::SetBase(set) + Out::SET_FORMAT);
}

const char* KestrelParamGroupSysGlobal::GetParamName(DeviceBaseBall* device, const Param* param)
{
    // A null param gives -1, so the channel lookup is skipped and the base decides the name.
    const int32_t channel = param ? kSpeakerSizeRows.ChannelOf(param->GetId()) : -1;
    if (device && channel >= 0)
        return kestrel::GetChannelLongName(kestrel::CHANNEL_KIND_SET, ShownSetFormat(device), channel);
    return AvocetDeclaredRangeGroup::GetParamName(device, param);
}

std::string KestrelParamGroupSysGlobal::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Tested before the null checks, so a call without a device cannot fall through to the row's
    // text and show the secret.
    if (param && param->GetId() == PASSWORD)
        return AvocetParamGroupSysGlobal::PASSWORD_MASK;
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    // The value plays no part for a subwoofer channel: the same row reads "Sub" or its size as the
    // format of the shown set changes.
    if (const int32_t channel = kSpeakerSizeRows.ChannelOf(param->GetId());
        channel >= 0 && kestrel::IsSubChannel(ShownSetFormat(device), channel))
        return "Sub";
    const int32_t id = param->GetId();
    // The shared wording has precedence: an id it answers does not reach the cases below.
    if (std::optional<std::string> shared = AvocetParamGroupSysGlobal::UnitText(kKestrelTexts, device, id, value))
        return *std::move(shared);
    const auto p = [device](int32_t paramId) { return device->GetParamValue(TYPE, GROUP, paramId); };
    char text[64];
    if (id >= SUB_PHASE_FIRST && id <= SUB_PHASE_LAST) {
        // The two escaped bytes are the degree sign in UTF-8.
        std::snprintf(text, sizeof text, "%i\xC2\xB0", static_cast<int>(value));
        return text;
    }
    switch (id) {
    case 3:
        // Stored in tenths: -105 reads "-10.5 dBV".
        std::snprintf(text, sizeof text, "%.1f dBV", value / 10.0);
        return text;
    // Bypass outranks the two AES conditions, which are looked at only for value 2 on an AES
    // board, the anomaly before the slip. With neither set the row's own text is used.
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
    case 10053:
        // The choice of Celsius or Fahrenheit is an output parameter, so this text also depends on
        // a value outside the system group.
        return AvocetParamGroupSysGlobal::TemperatureText(
            value, device->GetParamValue(OUT_TYPE, 0, TEMPERATURE_UNIT) >= 1);
    case 10059:
        return p(35) == 0 ? "-" : "Idle";
    default:
        return GetIOValueText(device, param, value);
    }
    return ParamTableGroup::GetValueText(device, param, value);
}

std::string KestrelParamGroupSysGlobal::SyncSourceText(DeviceBaseBall* device, int32_t source) const
{
    // A source beyond the name list reads as its number, which also guards the array lookups
    // below.
    if (source < 0 || source >= SYNC_SOURCES)
        return std::to_string(source);
    // The name is kept and marked, so a MADI source that is selected but cannot be used stays
    // recognisable.
    if (source == MADI_SOURCE && !IsMadiAvailable(device))
        return std::string(avocetsys::kMadiSyncSources[source]) + " (N/A)";
    return avocetsys::kMadiSyncSources[source];
}

std::string KestrelParamGroupSysGlobal::GetIOValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // This method is public and can be called without GetValueText, so it repeats the null test
    // before the lambda dereferences the device.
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
            // The cast gives null for a missing task or one of another kind; the row's text is
            // used then.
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
            // Bypass outranks the internal clock, and both outrank the status value. Only 10084
            // goes further: its value 4 is replaced by the name of the selected source, so with
            // source 9 it shows the MADI name, marked (N/A) while MADI is unavailable.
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
            // A missing card would also fail the availability test below, so it is tested first to
            // get its own wording; what remains for the second text is the software version.
            if (p(MADI_CARD) == 0)
                return "MADI card not installed";
            if (!IsMadiAvailable(device))
                return "MADI not available";
            // The smaller count sets the range: value 64 with 56 in the card's channel row reads
            // "1-56". A minimum of 0 reads "N/A" instead of an empty range.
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
