#include "device/avocet/AvocetParamGroupEngGeneral.h"

#include "device/params/ParamTableCheck.h"

namespace {

constexpr int32_t kBases[AvocetParamGroupEngGeneral::ENGINES] = {318, 456, 192, 255};

// Unnamed words the unit keeps per engine; the fader assignments may be cleared to -1.
constexpr ParamRow kEngineRows[] = {
    Row(0, nullptr, 0, 255), Row(1, nullptr, 0, 255), Row(2, nullptr, 0, 255), Row(3, nullptr, 0, 255),
    Row(4, nullptr, 0, 255), Row(9, nullptr, 0, 255), Row(10, nullptr, 0, 255), Row(11, nullptr, 0, 255),
    Row(12, nullptr, 0, 255), Row(25, nullptr, 0, 255),
    Row(26, nullptr, -1, 16383), Row(27, nullptr, -1, 16383), Row(28, nullptr, -1, 16383),
    Row(29, nullptr, -1, 16383), Row(30, nullptr, -1, 16383), Row(31, nullptr, -1, 16383),
};
static_assert(CheckParamTable(kEngineRows, AvocetParamGroupEngGeneral::GROUP));
constexpr ParamIdRange kUnnamed[] = {{0, AvocetParamGroupEngGeneral::BLOCK_IDS - 1, 0, 255}};

}  // namespace

int32_t AvocetParamGroupEngGeneral::BaseOf(int engine)
{
    return kBases[engine >= 0 && engine < ENGINES ? engine : 0];
}

AvocetParamGroupEngGeneral::AvocetParamGroupEngGeneral(int engine) : AvocetParamGroupEngGeneral(engine, BaseOf(engine)) {}

AvocetParamGroupEngGeneral::AvocetParamGroupEngGeneral(int engine, int32_t base)
    : ParamTableGroup(TypeOf(engine), GROUP, kEngineRows, ParamSuffixRule{}, base),
      m_engine(engine >= 0 && engine < ENGINES ? engine : 0)
{
    SetUnlistedRanges(kUnnamed);
}
