/*
 * Describes the mixer's parameters as a constant table and turns their values into text where the
 * generic row formats are not enough. GetValueText picks out the threshold's top value, the
 * balances and the delays, and leaves the rest to ParamTableGroup. A delay's text also depends on
 * two other parameters, the delay unit and the frame's sample rate, which are read from the device
 * on every call. The unit's row therefore lists the delays as its dependants.
 */
#include "algorithms/eq_fx_surround/ParamGroupOpal.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <cstdio>

namespace {

using O = ParamGroupOpal;

constexpr const char* const kDissolveNames[] = {"25 ms", "50 ms", "100 ms", "250 ms", "500 ms",
                                                "1 s",   "2 s",   "3 s",    "4 s",    "5 s"};
// The order is fixed by DelayText, whose switch uses the same numbers: 1 ms, 2 meters, 3 feet, and
// samples for 0.
constexpr const char* const kDelayUnitNames[] = {"Samples", "ms", "Meters", "Feet"};

// The nine ids IsDelay accepts: their text changes with the unit although their values do not.
constexpr ParamRef kUnitDependants[] = {{OWN_GROUP, 14}, {OWN_GROUP, 15}, {OWN_GROUP, 16},
                                        {OWN_GROUP, 17}, {OWN_GROUP, 18}, {OWN_GROUP, 52},
                                        {OWN_GROUP, 53}, {OWN_GROUP, 54}, {OWN_GROUP, 55}};
// A balance or pan names its channel's fader, whose bit-transparency lamp reads the balance.
constexpr ParamRef kFader1[] = {{OWN_GROUP, 30}};
// A fader's id is its balance's or pan's id plus 11, so 20 names 31 and 23 names 34.
constexpr ParamRef kFader2[] = {{OWN_GROUP, 31}};
constexpr ParamRef kFader3[] = {{OWN_GROUP, 32}};
constexpr ParamRef kFader4[] = {{OWN_GROUP, 33}};
constexpr ParamRef kFader5[] = {{OWN_GROUP, 34}};

// The words are offset: DelayText adds 8000, so -8000 is no delay and 8000 is 16000 samples at 48
// kHz, or 333.3 ms.
constexpr int32_t DELAY_MIN = -8000, DELAY_MAX = 8000;
// The two end values are the hard positions; the last value with a level, 392, reads 100.0 dB.
constexpr int32_t BALANCE_END = 393;

constexpr ParamRow Level(int32_t id, const char* name, int32_t maximum)
{
    return Row(id, name, -720, maximum, FORMAT_LEVEL_DB);
}
constexpr ParamRow Delay(int32_t id, const char* name)
{
    return Row(id, name, DELAY_MIN, DELAY_MAX);
}
constexpr ParamRow Switch(int32_t id, const char* name)
{
    return Row(id, name, 0, 1);
}

// Sorted by id. Up to 49 the index equals the id; id 50 has no row, so from 51 on the index is one
// lower.
constexpr ParamRow kRows[] = {
    Row(O::ON_DURATION, "On Duration", 0, 9).Unit("ms").Names(kDissolveNames).Continuous(),
    Row(O::MUTE_DURATION, "Mute Duration", 0, 9).Unit("ms").Names(kDissolveNames).Continuous(),
    Row(O::DELAY_UNITS, "Delay Units", 0, 3).Names(kDelayUnitNames).Discrete().Dependants(kUnitDependants),
    Row(O::THRESHOLD, "Threshold", -180, 1, FORMAT_TENTH_DBFS),
    Row(O::PROFILE, "Profile", -3, 3, FORMAT_PROFILE).Discrete(),
    Switch(O::LINK, "Link"),
    Switch(6, ""), Switch(7, ""), Switch(8, ""), Switch(9, ""), Switch(10, ""), Switch(11, ""), Switch(12, ""),
    Switch(13, ""),
    Delay(14, "Delay 1"), Delay(15, "Delay 2"), Delay(16, "Delay 3"), Delay(17, "Delay 4"), Delay(18, "Delay 5"),
    Row(19, "Balance 1", -BALANCE_END, BALANCE_END).Dependants(kFader1),
    Row(20, "Balance 2", -BALANCE_END, BALANCE_END).Dependants(kFader2),
    Row(21, "Balance 3", -BALANCE_END, BALANCE_END).Dependants(kFader3),
    Row(22, "Pan 4", -BALANCE_END, BALANCE_END).Dependants(kFader4),
    Row(23, "Pan 5", -BALANCE_END, BALANCE_END).Dependants(kFader5),
    Switch(24, "On"), Switch(25, "On"), Switch(26, "On"), Switch(27, "On"), Switch(28, "On"),
    Switch(O::SOLO, ""),
    Level(30, "Fader 1", 120), Level(31, "Fader 2", 120), Level(32, "Fader 3", 120), Level(33, "Fader 4", 120),
    Level(34, "Fader 5", 120), Level(O::MASTER_FADER, "Master Fader", 120),
    Level(36, "Ch1 Aux1 Fader", 120), Level(37, "Ch1 Aux2 Fader", 120), Level(38, "Ch2 Aux1 Fader", 120),
    Level(39, "Ch2 Aux2 Fader", 120), Level(40, "Ch3 Aux1 Fader", 120), Level(41, "Ch3 Aux2 Fader", 120),
    Level(42, "Ch4 Aux1 Fader", 120), Level(43, "Ch4 Aux2 Fader", 120), Level(44, "Ch5 Aux1 Fader", 120),
    Level(45, "Ch5 Aux2 Fader", 120),
    Switch(46, ""), Switch(47, ""),
    Level(O::MASTER_AUX1, "Master Aux1", 0), Level(O::MASTER_AUX2, "Master Aux2", 0),
    Level(O::MAIN_B_FADER, "Main B Fader", 0),
    Delay(52, "Main A Delay"), Delay(53, "Main B Delay"), Delay(54, "Aux 1 Delay"), Delay(55, "Aux 2 Delay"),
};
static_assert(CheckParamTable(kRows));
// Ids 0..56 are 57, less the two without a row.
static_assert(std::size(kRows) == 55);

// The device's range records of the two ids without a row.
constexpr ParamIdRange kUnlisted[] = {{50, 50, -720, 0}, {56, 56, 0, 31}};

// The format must consume exactly one double. Longer output is cut to fit the buffer, not written
// past it.
std::string Printed(const char* format, double value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool IsDelay(int32_t id)
{
    return (id >= O::DELAY_1 && id <= O::DELAY_1 + 4) || (id >= O::MAIN_A_DELAY && id <= O::AUX2_DELAY);
}

}  // namespace

ParamGroupOpal::ParamGroupOpal(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    // Gives ids 50 and 56 a range although the table has no row for them.
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupOpal::Rows()
{
    return kRows;
}

// The offset word counts samples at 48 kHz, so dividing by 48 gives milliseconds, from which both
// distances follow. Word 0 is 8000 samples: 166.7 ms, 55.67 m or 186.67 ft.
std::string ParamGroupOpal::DelayText(int32_t value, int32_t unit, int32_t rateCode)
{
    const double d = static_cast<double>(value) + 8000.0;
    const double t = d / 48.0;
    switch (unit) {
    case 1: return Printed("%.1f ms", t);
    case 2: return Printed("%.2f m", t * 0.334);
    case 3: return Printed("%.2f ft", t * 1.12);
    default: break;
    }
    // A code without a case below keeps 48 kHz.
    double rate = 48.0;
    switch (rateCode) {
    case 1: rate = 32.0; break;
    case 2: rate = 44.1; break;
    case 4: rate = 88.2; break;
    case 5: rate = 96.0; break;
    default: break;
    }
    char text[32];
    // Rescales the 48 kHz count to the frame's rate; adding 0.5 before the cast rounds to the
    // nearest sample. Word 0 at 44.1 kHz gives 7350 smp.
    std::snprintf(text, sizeof text, "%i smp", static_cast<int>(rate * d / 48.0 + 0.5));
    return text;
}

std::string ParamGroupOpal::BalanceText(int32_t value)
{
    if (value == -BALANCE_END)
        return "Hard Right";
    if (value == BALANCE_END)
        return "Hard Left";
    if (value == 0)
        return "Center";
    // Values outside the range are shown as bare numbers, before the level formulas can treat them
    // as decibels.
    if (value > BALANCE_END || value < -BALANCE_END)
        return std::to_string(value);
    // Steps are a tenth of a decibel up to 240 and half a decibel beyond: 240 reads 24.0, 241
    // reads 24.5.
    if (value > 240)
        return Printed("%.01f dB L", (value - 240) * 0.5 + 24.0);
    if (value > 0)
        return Printed("%.01f dB L", value / 10.0);
    // The mirror of the left side: -241 gives 24.0 + 0.5 = 24.5 dB R.
    if (value < -240)
        return Printed("%.01f dB R", 24.0 - (value + 240) * 0.5);
    return Printed("%.01f dB R", -value / 10.0);
}

// A null param becomes id -1, which matches none of the special cases and so reaches the base.
std::string ParamGroupOpal::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t id = param ? param->GetId() : -1;
    // The threshold's range is -180..1, so its maximum is the off position, not a level.
    if (id == THRESHOLD && value == 1)
        return "Off";
    if (id >= BALANCE_1 && id <= PAN_5)
        return BalanceText(value);
    // Both the unit and the rate come from the device; without one, the base formats the plain
    // word.
    if (IsDelay(id) && device)
        return DelayText(value, device->GetParamValue(GetPresetType(), GetGroup(), DELAY_UNITS),
                         device->GetParamValue(RATE_TYPE, RATE_GROUP, RATE_ID));
    return ParamTableGroup::GetValueText(device, param, value);
}
