/*
 * Describes the family to the shared device code and makes its balls. The record points to the
 * factory, and the ball the factory makes reads the same record back in its Create.
 */
#include "units/osprey/OspreyFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"

#include <memory>
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreyParamGroupSysGlobal.h"
#include "units/osprey/OspreySysGlobalRows.h"

namespace {

constexpr const char* const kOspreyTags[] = {"Osprey_"};

}  // namespace

DeviceBaseBall* CreateOspreyBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    // Ownership stays here until Create succeeds: on failure the ball is shut down, then deleted
    // on return. A finished ball is handed over hidden, and the caller must own it.
    auto ball = std::make_unique<OspreyBall>(slot, name);
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    ball->SetVisible(false);
    return ball.release();
}

const FamilyRecord& OspreyFamily()
{
    static const GroupRecord groups[] = {
        {OspreyParamGroupSysGlobal::TYPE, OspreyParamGroupSysGlobal::GROUP, osprey::kSystemTable},
    };
    static const FamilyRecord record = {
        DEVICE_OSPREY, "Osprey", kOspreyTags, SysEx::MODEL_AVOCET, &CreateOspreyBall, groups, {}, {},
    };
    return record;
}
