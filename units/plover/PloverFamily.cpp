/*
 * Describes the Plover as a device family: one constant record joins its names, model and system
 * table to the function that builds its ball.
 */
#include "units/plover/PloverFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"

#include <memory>
#include "units/plover/PloverBall.h"
#include "units/plover/PloverParamGroupSysGlobal.h"
#include "units/plover/PloverSysGlobalRows.h"

namespace {

constexpr const char* const kPloverTags[] = {"Plover_"};

}  // namespace

DeviceBaseBall* CreatePloverBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    // The unique_ptr keeps ownership while Create can still fail; on that path Shutdown runs
    // before the ball is destroyed.
    auto ball = std::make_unique<PloverBall>(slot, name);
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    ball->SetVisible(false);
    // From here the caller holds the ball through a raw pointer.
    return ball.release();
}

const FamilyRecord& PloverFamily()
{
    // Static, like the record, so the returned reference stays valid after the call.
    static const GroupRecord groups[] = {
        {PloverParamGroupSysGlobal::TYPE, PloverParamGroupSysGlobal::GROUP, plover::kSystemTable},
    };
    static const FamilyRecord record = {
        DEVICE_PLOVER, "Plover", kPloverTags, SysEx::MODEL_AVOCET, &CreatePloverBall, groups, {}, {},
    };
    return record;
}
