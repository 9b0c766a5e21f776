/*
 * Describes the Ibis to the device framework through one record that joins its tags, its system
 * parameter group and the factory that makes its ball.
 */
#include "units/ibis/IbisFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"

#include <memory>
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisParamGroupSysGlobal.h"
#include "units/ibis/IbisSysGlobalRows.h"

namespace {

constexpr const char* const kIbisTags[] = {"Ibis_"};

}  // namespace

DeviceBaseBall* CreateIbisBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<IbisBall>(slot, name);
    // A ball that fails here is shut down before the unique_ptr destroys it, and the caller gets
    // null.
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    ball->SetVisible(false);
    // Ownership passes to the caller, who receives the ball still hidden.
    return ball.release();
}

const FamilyRecord& IbisFamily()
{
    static const GroupRecord groups[] = {
        {IbisParamGroupSysGlobal::TYPE, IbisParamGroupSysGlobal::GROUP, ibis::kSystemTable},
    };
    static const FamilyRecord record = {
        DEVICE_IBIS, "Ibis", kIbisTags, SysEx::MODEL_AVOCET, &CreateIbisBall, groups, {}, {},
    };
    return record;
}
