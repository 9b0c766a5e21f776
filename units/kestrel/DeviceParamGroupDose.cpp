/*
 * Describes one on/off parameter, id 1721, as a one-row constant table that is checked at compile
 * time, exposed as a span and handed to ParamTableGroup.
 */
#include "units/kestrel/DeviceParamGroupDose.h"

#include "device/params/ParamTableCheck.h"

namespace {

constexpr const char* const kDisabledEnabled[] = {"Disabled", "Enabled"};

constexpr ParamRow kRows[] = {
    Row(DeviceParamGroupDose::ENABLE, "Enable", 0, 1).Names(kDisabledEnabled),
};
static_assert(CheckParamTable(kRows, DeviceParamGroupDose::GROUP));

}  // namespace

namespace kestrel {

const std::span<const ParamRow> kDoseTable = kRows;

}  // namespace kestrel

DeviceParamGroupDose::DeviceParamGroupDose() : ParamTableGroup(TYPE, GROUP, kRows) {}
