/*
 * Builds the loudness meter's parameter table at compile time from the shared rows and the Heron's
 * own texts, then hands it to the shared gauge group.
 */
#include "units/heron/HeronParamGroupGauge.h"

#include "device/params/ParamTableCheck.h"

namespace {

using G = HeronParamGroupGauge;

constexpr const char* const kAlert[] = {"M Over Only", "Stereo or 5.1", "Stereo Int.", "5.1 Integrity"};
// Must keep the order of kAlert, as both name the same four values.
constexpr const char* const kAlertLong[] = {"M Over Only", "Stereo or 5.1 Int.", "Stereo Integrity", "5.1 Integrity"};

constexpr auto kRows = G::RowsOf({kAlert, kAlertLong, GaugeParamTexts::kTpMeters});
static_assert(CheckParamTable(kRows, G::GROUP));

}  // namespace

HeronParamGroupGauge::HeronParamGroupGauge(int engine)
    : UnitGaugeGroup(engine, GROUP, kRows, "HeronParamGroupGauge")
{
}
