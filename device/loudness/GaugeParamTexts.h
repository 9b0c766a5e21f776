#pragma once
#include "device/params/ParamRow.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Value texts and rules shared by the loudness meters' parameter groups.
namespace GaugeParamTexts {

static constexpr const char* const kRadarSpeed[] = {"1 min",  "4 min",   "12 min",   "30 min",  "1 hour",
                                                   "2 hours", "4 hours", "12 hours", "24 hours"};
static constexpr const char* const kRadarResolution[] = {"3 dB/div", "4 dB/div",  "6 dB/div",
                                                         "8 dB/div", "10 dB/div", "12 dB/div"};
static constexpr const char* const kDescriptor[] = {"Range", "Program Loudn.", "Sliding Loudn.", "Loudness Max", "Off"};
static constexpr const char* const kSliding[] = {"3 sec", "6 sec", "10 sec", "15 sec", "30 sec",
                                                 "1 min", "2 min", "4 min",  "8 min"};
static constexpr const char* const kLoudnessMax[] = {"0.4 sec", "3 sec", "4 sec", "5 sec", "10 sec"};
static constexpr const char* const kLoudnessUnit[] = {"LUFS", "LU", "LKFS"};
static constexpr const char* const kTpMeters[] = {"Off", "5.1", "Stereo"};
static constexpr const char* const kMomentaryRange[] = {"+9 Scale", "+18 Scale"};
// "Loudness Std" before and after the software that measures by BS.1770-3, short and long.
static constexpr const char* const kStdOld[] = {"EBU R128", "ATSC A/85", "Cnt of Grav."};
static constexpr const char* const kStdOldLong[] = {"EBU R128", "ATSC A/85", "Center of Gravity"};
static constexpr const char* const kStdNew[] = {"BS.1770-3", "Leq(K)", "Cnt of Grav."};
static constexpr const char* const kStdNewLong[] = {"ITU BS.1770-3", "Leq(K)", "Center of Gravity"};

// A firmware word (high byte major, low byte minor) as major x 100 + minor.
constexpr int32_t VersionNumber(int32_t word)
{
    return ((word >> 8) & 0xFF) * 100 + (word & 0xFF);
}

// A row with value names that stays continuous (fields step through it rather than list it).
constexpr ParamRow Stepped(ParamRow row)
{
    row.def.discrete = 0;
    return row;
}

// One number into a printf text of the program's own.
inline std::string Printed(const char* format, double value)
{
    char text[40];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}
inline std::string PrintedInt(const char* format, int32_t value)
{
    char text[40];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// A text of `names` by value; empty outside it.
template <size_t N>
std::string NameOf(const char* const (&names)[N], int32_t value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "";
}

}  // namespace GaugeParamTexts
