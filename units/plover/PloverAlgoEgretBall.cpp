/*
 * Fits the shared loudness gauge to this unit by passing its parameter group and family flags, and
 * forwards radar history requests and panel permission to the unit.
 */
#include "units/plover/PloverAlgoEgretBall.h"

#include "units/plover/PloverBall.h"
#include "units/plover/PloverParamGroupEgret.h"
#include "units/plover/PloverSyncTask.h"

namespace {

constexpr UnitGaugeBall::Family kPlover = {PloverParamGroupEgret::GROUP, true, true, true};

}  // namespace

PloverAlgoEgretBall::PloverAlgoEgretBall(int32_t engine) : UnitGaugeBall(engine, kPlover) {}

bool PloverAlgoEgretBall::RequestRadarHistory(int32_t first, int32_t count)
{
    auto* plover = dynamic_cast<PloverBall*>(GetDevice());
    // Without a Plover unit or its task, the request is not sent and the answer is false.
    PloverSyncTask* task = plover ? plover->GetPloverTask() : nullptr;
    return task && task->RequestRadarHistory(m_DynMeterModule, first, count);
}

void PloverAlgoEgretBall::AllowEnginePanel(bool allowed)
{
    if (auto* plover = dynamic_cast<PloverBall*>(GetDevice()))
        plover->SetEnginePanelAllowed(m_EngineIndex, allowed);
}
