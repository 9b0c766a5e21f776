/*
 * Assembles the up-mixer's table from shared general and EQ rows, supplying only the slope and
 * decorrelation rows itself. The EQ rows are taken with a shift of 0. Value texts for those two
 * parameters bypass the rows, and other ids go to the base class.
 */
#include "algorithms/eq_fx_surround/ParamGroupDolomite.h"

#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

namespace {

// The row keeps the slopes' names; the text reads the shared list instead.
constexpr auto kRows = JoinUpmixRows(
    UpmixGeneralRows(UpmixLfeSlopeRow().Names(kUpmixSlopeRowNames).Continuous(),
                     Row(UpmixIds::DECORRELATE, "Decorrelate", 4, 10)),
    UpmixEqRows<0>());
static_assert(std::size(kRows) == ParamGroupDolomite::PARAM_COUNT);
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupDolomite::ParamGroupDolomite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::string ParamGroupDolomite::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // A null param becomes id -1, which matches neither special case and so reaches the base
    // class.
    const int32_t id = param ? param->GetId() : -1;
    if (id == UpmixIds::LFE_CUT_SLOPE)
        return UpmixListText(kUpmixSlopeAndDecorrelationNames, value, value);
    // The offset moves past the slope names in the shared list. Widening to 64 bits first keeps
    // the addition from overflowing for extreme values.
    if (id == UpmixIds::DECORRELATE)
        return UpmixListText(kUpmixSlopeAndDecorrelationNames, int64_t{value} + kUpmixDecorrelationEntryOffset, value);
    return ParamTableGroup::GetValueText(device, param, value);
}

std::span<const ParamRow> ParamGroupDolomite::Rows()
{
    return kRows;
}
