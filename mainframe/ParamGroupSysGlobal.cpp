/*
 * Supplies the rows for two GPI thresholds and a GPI voltage to the base class from one constant
 * table, which the compiler checks against the group number.
 */
#include "mainframe/ParamGroupSysGlobal.h"

#include "device/params/ParamTableCheck.h"

namespace {

constexpr ParamRow kRows[] = {
    Row(36, "GPI Lo Threshold", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs"),
    Row(37, "GPI Hi Threshold", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs"),
    Row(67, "GPI Current Voltage", 0, 1000, FORMAT_THOUSANDTH_VS).Unit("Vs"),
};
static_assert(CheckParamTable(kRows, ParamGroupSysGlobal::GROUP));

}  // namespace

ParamGroupSysGlobal::ParamGroupSysGlobal() : ParamTableGroup(TYPE, GROUP, kRows) {}

std::span<const ParamRow> ParamGroupSysGlobal::Rows()
{
    return kRows;
}
