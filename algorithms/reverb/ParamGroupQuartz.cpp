/*
 * Defines a reverb's parameter table, the exceptions for the Finch family, and the value texts
 * that the table alone does not give. Ranges and labels come from kRows with kFamilyRules applied
 * on top by ParamFamilyTableGroup. GetValueText formats three scaled parameters itself and leaves
 * the others to that base class.
 */
#include "algorithms/reverb/ParamGroupQuartz.h"

#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <cstdio>

namespace {

using Q = ParamGroupQuartz;

// The simple Decay stores an index into this list, the advanced one tenths of a second: "1.5 s" is
// 5 here and 15 in ADV_DECAY. The advanced range 4..45 has the same ends as the list.
constexpr const char* const kDecayNames[] = {"0.4 s", "0.6 s", "0.8 s", "1.0 s", "1.2 s", "1.5 s", "1.8 s", "2.0 s",
                                             "2.2 s", "2.5 s", "2.8 s", "3.0 s", "3.3 s", "3.6 s", "4.0 s", "4.5 s"};
constexpr const char* const kXLoNames[] = {"0.5", "1.0", "1.5", "2.0"};
// "Max." is index 3 here; in the advanced range the same end is 67, which kXHiTop labels.
constexpr const char* const kXHiNames[] = {"0.25", "0.33", "0.5", "Max."};
constexpr const char* const kPreDelayNames[] = {"0 ms", "20 ms", "40 ms", "60 ms"};
constexpr const char* const kOffOnNames[] = {"Off", "On"};
// The null name ends the list; the 0 beside it is not a labelled value.
constexpr ParamValueLabel kXHiTop[] = {{67, "max."}, {0, nullptr}};
// The empty condition list makes this case apply without regard to other parameters.
constexpr ParamTextCase kXHiTexts[] = {{{}, kXHiTop}};

// Every row is stepped as a continuous value, lists included.
constexpr ParamRow kRows[] = {
    Row(Q::ENABLE, "Enable", 0, 1),
    Row(Q::IN_LEVEL, "In Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(Q::OUT_LEVEL, "Out Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(Q::FR_DRY_LEVEL, "Fr Dry Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(Q::SR_DRY_LEVEL, "Sr Dry Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(Q::FR_WET_LEVEL, "Fr Wet Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(Q::SR_WET_LEVEL, "Sr Wet Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(Q::DECAY, "Decay", 0, 15).Names(kDecayNames).Continuous(),
    Row(Q::X_LO, "xLo", 0, 3).Names(kXLoNames).Continuous(),
    Row(Q::X_HI, "xHi", 0, 3).Names(kXHiNames).Continuous(),
    Row(Q::PRE_DELAY, "Pre Delay", 0, 3).Names(kPreDelayNames).Continuous(),
    Row(Q::ADV_DECAY, "Decay", 4, 45, FORMAT_TENTH_S),
    Row(Q::ADV_X_LO, "xLo", 5, 20),
    Row(Q::ADV_X_HI, "xHi", 25, 67, FORMAT_HUNDREDTHS).Texts(kXHiTexts),
    Row(Q::ADV_PRE_DELAY, "Pre Delay", 0, 500).Unit("ms"),
    Row(Q::MODULATION, "Modulation", 0, 200).Unit("%"),
    Row(Q::LO_RES, "Lo Res", 0, 1).Names(kOffOnNames).Continuous(),
    Row(Q::LO_RATE, "Lo Rate", 0, 1).Names(kOffOnNames).Continuous(),
    Row(Q::HI_RES, "HiRes", 0, 1),
    Row(Q::FREQUENCY, "Frequency", 16, 26),
    Row(Q::Q_SCALE, "QScale", 3, 14),
    Row(Q::INPUT_SWITCH, "", 0, 1),
    Row(Q::TRIM_SWITCH, "", 0, 1),
};
static_assert(CheckParamTable(kRows));

// Rules are matched by id and change only what they name: for FR_DRY_LEVEL the label and the
// minimum are replaced, while the maximum stays 0.
constexpr ParamFamilyRule kFamilyRules[] = {
    OnFamily(DEVICE_FINCH, Q::FR_DRY_LEVEL).Named("Dry Level").Minimum(-100),
    OnFamily(DEVICE_FINCH, Q::FR_WET_LEVEL).Named("Wet Level").Minimum(-100),
    OnFamily(DEVICE_FINCH, Q::ADV_X_LO).Named("Lo Decay"),
    OnFamily(DEVICE_FINCH, Q::ADV_X_HI).Named("Hi Decay"),
    OnFamily(DEVICE_FINCH, Q::FREQUENCY).Named("Hi Cut"),
    OnFamily(DEVICE_FINCH, Q::Q_SCALE).Named("Hi QScale"),
};

}  // namespace

ParamGroupQuartz::ParamGroupQuartz(uint8_t type, uint8_t group) : ParamFamilyTableGroup(type, group, kRows, kFamilyRules)
{
}

std::span<const ParamRow> ParamGroupQuartz::Rows()
{
    return kRows;
}

// The group test comes first because ids are unique only within a group: 12 means ADV_X_LO here
// and may be something else elsewhere. A null param goes to the base class as well.
std::string ParamGroupQuartz::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    if (param && param->GetGroup() == this) {
        char text[32];
        // Converted to double so that the division keeps its fraction: 12 gives "1.2", where
        // integer division would give 1.
        const double v = value;
        switch (param->GetId()) {
        case ADV_X_LO:
        case Q_SCALE:
            std::snprintf(text, sizeof text, "%.1f", v / 10.0);
            return text;
        // Steps of half a kHz: the row's range 16..26 reads "8.0 kHz" to "13.0 kHz".
        case FREQUENCY:
            std::snprintf(text, sizeof text, "%.1f kHz", v * 0.5);
            return text;
        default:
            break;
        }
    }
    return ParamFamilyTableGroup::GetValueText(device, param, value);
}
