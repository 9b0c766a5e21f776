/*
 * Builds the meter parameter table from the shared rows and the Plover's own choice names.
 */
#include "units/plover/PloverParamGroupEgret.h"

#include "device/params/ParamTableCheck.h"

namespace {

using G = PloverParamGroupEgret;

constexpr const char* const kAlert[] = {"M Over Only", "Stereo Int."};
// Same order as kAlert, since both name the same values: 1 is "Stereo Int." and "Stereo
// Integrity".
constexpr const char* const kAlertLong[] = {"M Over Only", "Stereo Integrity"};
constexpr const char* const kTruePeak[] = {"Off", "5.1"};

constexpr auto kRows = G::RowsOf({kAlert, kAlertLong, kTruePeak});
static_assert(CheckParamTable(kRows, G::GROUP));

}  // namespace

PloverParamGroupEgret::PloverParamGroupEgret(int engine) : UnitGaugeGroup(engine, GROUP, kRows, "PloverParamGroupGauge")
{
}
