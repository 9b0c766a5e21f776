#include "mainframe/ParamGroupSceneGeneral.h"

#include "device/params/ParamTableCheck.h"

namespace {

// The name's characters are ids 0..31 (the row names the first); 32..35 bypass engines 1..4.
constexpr ParamRow kRows[] = {
    Row(0, "Name", 0, 255),
    Row(32, "Bypass", 0, 255),
    Row(33, "Bypass", 0, 255),
    Row(34, "Bypass", 0, 255),
    Row(35, "Bypass", 0, 255),
};
static_assert(CheckParamTable(kRows, ParamGroupSceneGeneral::GROUP));

}  // namespace

ParamGroupSceneGeneral::ParamGroupSceneGeneral() : ParamTableGroup(TYPE, GROUP, kRows) {}

std::span<const ParamRow> ParamGroupSceneGeneral::Rows()
{
    return kRows;
}
