/*
 * Joins the core engine rows and the I/O rows into one compile-time table that serves both the
 * constructor and Rows.
 */
#include "units/gannet_egret/GannetParamGroupAlgo.h"

#include "device/params/ParamTableCheck.h"

namespace {

constexpr const char* const kDigitalInputs[] = {"AES3-id", "S/PDIF"};

constexpr auto kRows = JoinRowArrays(ParamGroupGannetAlgo::CoreRows(), SysExTwinAlgoGroup::IoRows(kDigitalInputs));
// GannetSyncTask.cpp passes the same number to MakeRows.
static_assert(kRows.size() == 135);
static_assert(CheckParamTable(std::span<const ParamRow>(kRows)));

}  // namespace

GannetParamGroupAlgo::GannetParamGroupAlgo() : ParamGroupGannetAlgo(TYPE, GROUP, kRows) {}

std::span<const ParamRow> GannetParamGroupAlgo::Rows()
{
    return kRows;
}
