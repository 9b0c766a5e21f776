/*
 * Sets up the common loudness gauge for the Heron's parameter group and passes its side panel
 * permission on to the unit.
 */
#include "units/heron/HeronAlgoGaugeBall.h"

#include "units/heron/HeronBall.h"
#include "units/heron/HeronParamGroupGauge.h"

namespace {

constexpr UnitGaugeBall::Family kHeron = {HeronParamGroupGauge::GROUP, false, false, false};

}  // namespace

HeronAlgoGaugeBall::HeronAlgoGaugeBall(int32_t engine) : UnitGaugeBall(engine, kHeron) {}

void HeronAlgoGaugeBall::AllowEnginePanel(bool allowed)
{
    // The cast gives null for a missing or different device, and the request is then dropped.
    if (auto* heron = dynamic_cast<HeronBall*>(GetDevice()))
        heron->SetEnginePanelAllowed(m_EngineIndex, allowed);
}
