/*
 * Builds a constant table of nine rows, giving three speaker sets a switch, a method and a level
 * each, and hands it to ParamTableGroup.
 */
#include "units/kestrel/DeviceParamGroupCal.h"

#include "device/params/ParamTableCheck.h"

namespace {

using G = DeviceParamGroupCal;

constexpr const char* const kMethods[] = {"EBU R128", "SMPTE RP200", "ATSC A85"};

// The set index runs from 0 to 2, so On(2) has id 1665 + 2 = 1667 and Level(2) has 1675.
constexpr ParamRow On(int32_t set) { return Row(G::ON_FIRST + set, "On", 0, 1).Discrete(); }
constexpr ParamRow Method(int32_t set) { return Row(G::METHOD_FIRST + set, "Calibration Method", 0, 2).Names(kMethods); }
constexpr ParamRow Level(int32_t set) { return Row(G::LEVEL_FIRST + set, "Acoustical Level", 60, 90).Unit("dB(C)"); }

constexpr ParamRow kRows[] = {
    On(0), On(1), On(2), Method(0), Method(1), Method(2), Level(0), Level(1), Level(2),
};
static_assert(CheckParamTable(kRows, G::GROUP));

}  // namespace

namespace kestrel {

const std::span<const ParamRow> kCalTable = kRows;

}  // namespace kestrel

DeviceParamGroupCal::DeviceParamGroupCal() : ParamTableGroup(TYPE, GROUP, kRows) {}
