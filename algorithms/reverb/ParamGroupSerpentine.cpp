/*
 * Describes the values of one ambience reverb as a constant table and gives two of them texts of
 * their own. The table is checked at compile time and handed to the base group, which answers
 * whatever is not overridden here. GetValueText deals with Shade and Position and sends every
 * other value on to the base class.
 */
#include "algorithms/reverb/ParamGroupSerpentine.h"

#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <cstdio>

namespace {

using S = ParamGroupSerpentine;

constexpr const char* const kDiffusionNames[] = {"Off", "Normal", "Metal", "Smooth"};
constexpr const char* const kLocationNames[] = {"40x40 ft Box", "Big Studio",  "Box Car",      "Mid Studio", "Small Corridor",
                                                "Small Studio", "Medium Room", "Corner Close", "Corner Far"};
constexpr const char* const kMaterialNames[] = {"Marble", "Plaster", "Concrete", "Brick Wall", "Mineral Wool", "Wood"};

constexpr ParamRow kRows[] = {
    Row(S::SIZE_MULTIPLIER, "Size Multiplier", 50, 200, FORMAT_HUNDREDTHS),
    Row(S::SHADE, "Shade", -30, 30),
    Row(S::DRY_LEVEL, "Dry Level", -100, 0, FORMAT_GAIN_DB),
    Row(S::WET_LEVEL, "Wet Level", -100, 0, FORMAT_GAIN_DB),
    Row(S::DIFFUSION, "Diffusion", 0, 3).Names(kDiffusionNames),
    Row(S::LOCATION, "Location", 0, 8).Names(kLocationNames),
    Row(S::MATERIAL, "Material", 0, 5).Names(kMaterialNames),
    Row(S::POSITION, "Position", -63, 63),
};
static_assert(CheckParamTable(kRows));

// First id, last id, minimum and maximum: id 8 alone, 0 to 1.
constexpr ParamIdRange kUnlisted[] = {{8, 8, 0, 1}};

}  // namespace

ParamGroupSerpentine::ParamGroupSerpentine(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupSerpentine::Rows()
{
    return kRows;
}

std::string ParamGroupSerpentine::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Ids are unique only within a group, so a parameter of another group must not reach the id
    // tests.
    if (param && param->GetGroup() == this) {
        char text[32];
        const double v = value;
        if (param->GetId() == SHADE) {
            // 30 gives 100, -15 gives -50, and 10 gives 33.3, printed as "+33".
            const double x = v * 100.0 / 30.0;
            // Zero needs its own text, as the format's plus flag would print "+0".
            if (x == 0.0)
                return "0";
            std::snprintf(text, sizeof text, "%+.0f", x);
            return text;
        }
        if (param->GetId() == POSITION) {
            if (value == 0)
                return "Center";
            // The letter carries the sign, so the number is made positive first: -32 reads "L
            // 0.51".
            std::snprintf(text, sizeof text, value < 0 ? "L %0.2f" : "R %0.2f", (value < 0 ? -v : v) / 63.0);
            return text;
        }
    }
    return ParamTableGroup::GetValueText(device, param, value);
}
