/*
 * Supplies the compile-time row table and the two layout descriptions with which the multiband
 * base class is constructed. All three come from one IoliteRowBlock instantiation, so ids and
 * layout change together, and the static accessors hand out the same constants without an
 * instance.
 */
#include "algorithms/dynamics/ParamGroupIolite.h"

#include "device/DeviceBaseBall.h"
#include "device/multiband/IoliteRowBlock.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

using Block = IoliteRowBlock<124>;

constexpr MultibandCompBlock kBlock = Block::BLOCK;
constexpr MultibandGroupLayout kLayout = Block::LAYOUT;

constexpr auto kIoliteRows = Block::Rows(100, 50);
static_assert(kIoliteRows.size() == 125);
static_assert(CheckParamTable(std::span<const ParamRow>(kIoliteRows)));

}  // namespace

ParamGroupIolite::ParamGroupIolite(uint8_t type, uint8_t group)
    : MultibandDynamicsGroup(type, group, kIoliteRows, kBlock, kLayout)
{
}

std::span<const ParamRow> ParamGroupIolite::Rows()
{
    return kIoliteRows;
}

const MultibandCompBlock& ParamGroupIolite::Block()
{
    return kBlock;
}

const MultibandGroupLayout& ParamGroupIolite::Layout()
{
    return kLayout;
}
