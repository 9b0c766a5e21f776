/*
 * Holds the parameter table of a non-linear reverb and keeps its three envelope times within a
 * common total. The table gives fixed ranges, the family rules raise two minima on the Finch unit,
 * and CoupleRange then lowers an envelope part's maximum from the device's current values of the
 * other two. The dependants lists mirror that calculation, so a change to one part refreshes the
 * ranges of the others.
 */
#include "algorithms/reverb/ParamGroupRealgar.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/params/ParamTableCheck.h"

#include <algorithm>
#include <cstdint>

namespace {

using R = ParamGroupRealgar;

// The value is the place in the list, 0 to 19, so inserting a name in the middle would rename the
// values after it.
constexpr const char* const kStyleNames[] = {
    "Realgar Classic", "Realgar A", "Realgar B", "Realgar Wide", "Mono To Stereo", "Sustained", "Smooth A",
    "Smooth B",        "Panner",    "Scanner",   "Box",          "Hollow",         "Wild",      "Live",
    "Small Ambience",  "Air Ambience", "Rough",  "Gated",        "Explode",        "Realgar Decayed",
};
constexpr const char* const kTwistNames[] = {
    "Aircon", "Box",      "Cave",     "Chicken", "Digital",   "Guts",      "Hot Air", "Kazoo",       "Levitate", "Moony",
    "Mouth",  "Muffled",  "Nextdoor", "Radiator", "Spaceship", "Synthetic", "Tunnel", "Ventilation", "Woody",    "Woolly",
};

// Each envelope part's maximum follows the other two; no part names itself.
constexpr ParamRef kAttackDependants[] = {{OWN_GROUP, R::HOLD}, {OWN_GROUP, R::RELEASE}};
constexpr ParamRef kHoldDependants[] = {{OWN_GROUP, R::ATTACK}, {OWN_GROUP, R::RELEASE}};
constexpr ParamRef kReleaseDependants[] = {{OWN_GROUP, R::ATTACK}, {OWN_GROUP, R::HOLD}};

// Attack, Hold and Release carry the full 500 as their own maximum, but since Hold is at least 10,
// Attack and Release can reach only 490 while it is in range.
constexpr ParamRow kRows[] = {
    Row(R::IN_LEVEL, "In Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(R::OUT_LEVEL, "Out Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(R::DRY_LEVEL, "Dry Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(R::WET_LEVEL, "Wet Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(R::PRE_DELAY, "Pre Delay", 0, 500, FORMAT_WHOLE_MS),
    Row(R::ATTACK, "Attack", 0, 500, FORMAT_WHOLE_MS).Dependants(kAttackDependants),
    Row(R::HOLD, "Hold", 10, 500, FORMAT_WHOLE_MS).Dependants(kHoldDependants),
    Row(R::RELEASE, "Release", 0, 500, FORMAT_WHOLE_MS).Dependants(kReleaseDependants),
    Row(R::LO_CUT, "Lo Cut", 0, 160, FORMAT_FREQ),
    Row(R::HI_CUT, "Hi Cut", 128, 240, FORMAT_FREQ),
    Row(R::STYLE, "Style", 0, 19).Names(kStyleNames),
    Row(R::DIFFUSE, "Diffuse", 0, 100).Unit("%"),
    Row(R::TYPE, "Type", 0, 19).Short("Twist Type").Names(kTwistNames),
    Row(R::RATIO, "Ratio", 0, 100).Short("Twist Ratio").Unit("%"),
    Row(R::WIDTH, "Width", 0, 100).Unit("%"),
};
static_assert(CheckParamTable(kRows));

// Only the lower end moves, from -720 to -100; In Level and Out Level keep the row's range.
constexpr ParamFamilyRule kFamilyRules[] = {
    OnFamily(DEVICE_FINCH, R::DRY_LEVEL).Minimum(-100),
    OnFamily(DEVICE_FINCH, R::WET_LEVEL).Minimum(-100),
};

}  // namespace

ParamGroupRealgar::ParamGroupRealgar(uint8_t type, uint8_t group)
    : ParamFamilyTableGroup(type, group, kRows, kFamilyRules)
{
}

std::span<const ParamRow> ParamGroupRealgar::Rows()
{
    return kRows;
}

// Narrows the maximum passed in and leaves the minimum alone. With Hold at 100 and Release at 300,
// Attack gets 500 - 100 - 300 = 100. An envelope id needs a valid device, since its values are
// read here.
void ParamGroupRealgar::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t&, int32_t& maximum)
{
    // Relies on ATTACK, HOLD and RELEASE having consecutive ids, 5 to 7.
    if (id < ATTACK || id > RELEASE)
        return;
    // 64 bits, so that subtracting two arbitrary 32-bit values cannot overflow.
    int64_t rest = ENVELOPE_TOTAL;
    for (const int32_t other : {ATTACK, HOLD, RELEASE}) {
        if (other != id)
            rest -= device->GetParamValue(m_type, m_group, other);
    }
    // The upper bound keeps the coupling from raising a limit already set; the lower one makes the
    // cast fit.
    maximum = static_cast<int32_t>(std::clamp<int64_t>(rest, INT32_MIN, maximum));
}
