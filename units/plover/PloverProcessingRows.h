#pragma once
#include "device/avocet/AvocetProcessingNames.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamRow.h"
#include "device/params/SharedValueNames.h"

#include <array>
#include <cstdint>

// The rows the Plover's processing algorithms (Cobalt, Kyanite) share at other offsets of the engine.
namespace PloverProcessingRows {

// Gain Trim, Threshold, Link, Profile and Loudn. Correct at `first` and on.
constexpr std::array<ParamRow, 5> LimiterRows(int32_t first)
{
    using namespace AvocetProcessingNames;
    return {
        Row(first, "Gain Trim", -180, 180, FORMAT_TENTH_DB),
        Row(first + 1, "Threshold", -120, 0, FORMAT_TENTH_DBFS).Short("Limit Thresh."),
        Row(first + 2, "Link", 0, 1).Names(kStereoLink).Short("Limit Link"),
        Row(first + 3, "Profile", 0, 4).Names(kProfiles).Short("Limit Profile"),
        Row(first + 4, "Loudn. Correct", 0, 1).Names(kOffOnNames).Short("Loudness Correct"),
    };
}

// In Gain L and R, the two input phase switches (the editors label their buttons), Auto and
// Dissolve at `first` and on.
constexpr std::array<ParamRow, 6> InputRows(int32_t first)
{
    using namespace AvocetProcessingNames;
    return {
        Row(first, "In Gain L", -180, 180, FORMAT_TENTH_DB),
        Row(first + 1, "In Gain R", -180, 180, FORMAT_TENTH_DB),
        Flag(first + 2),
        Flag(first + 3),
        Row(first + 4, "Auto", 0, 5).Names(kAutoSwitch),
        Row(first + 5, "Dissolve", 0, 59, FORMAT_DISSOLVE),
    };
}

}  // namespace PloverProcessingRows
