/*
 * Builds the parameter group of one engine by laying a shared table of offsets over that engine's
 * first id; an engine index outside the range becomes engine 0 alike in the base, the type and the
 * stored index.
 */
#include "device/avocet/AvocetParamGroupEngGeneral.h"

#include "device/params/ParamTableCheck.h"

namespace {

constexpr auto& kBases = AvocetParamGroupEngGeneral::BASES;

constexpr auto& kEngineRows = AvocetParamGroupEngGeneral::ROWS;
static_assert(CheckParamTable(kEngineRows, AvocetParamGroupEngGeneral::GROUP));
constexpr auto& kUnnamed = AvocetParamGroupEngGeneral::UNNAMED;

}  // namespace

int32_t AvocetParamGroupEngGeneral::BaseOf(int engine)
{
    // Engine 2 starts at 192; engine 7 falls back to 318.
    return kBases[engine >= 0 && engine < ENGINES ? engine : 0];
}

AvocetParamGroupEngGeneral::AvocetParamGroupEngGeneral(int engine) : AvocetParamGroupEngGeneral(engine, BaseOf(engine)) {}

AvocetParamGroupEngGeneral::AvocetParamGroupEngGeneral(int engine, int32_t base)
    : ParamTableGroup(TypeOf(engine), GROUP, kEngineRows, ParamSuffixRule{}, base),
      m_engine(engine >= 0 && engine < ENGINES ? engine : 0)
{
    SetUnlistedRanges(kUnnamed);
}
