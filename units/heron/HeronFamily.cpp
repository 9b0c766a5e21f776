/*
 * Supplies the Heron's family record, through which a caller can create a device ball and find the
 * system group's table. The record holds a pointer to CreateHeronBall, so both halves meet there.
 */
#include "units/heron/HeronFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronParamGroupSysGlobal.h"
#include "units/heron/HeronSysGlobalRows.h"

#include <memory>

namespace {

constexpr const char* const kHeronTags[] = {"Heron_"};

}  // namespace

// The caller owns the returned ball, which starts hidden. The last argument is ignored, so the
// ball keeps its default hardware mode 0. A failed Create is followed by Shutdown before the
// unique_ptr destroys the half-built ball, and null is returned.
DeviceBaseBall* CreateHeronBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<HeronBall>(slot, name);
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    ball->SetVisible(false);
    return ball.release();
}

const FamilyRecord& HeronFamily()
{
    // Static like the record that refers to it, so the rows live as long as the record does.
    static const GroupRecord groups[] = {
        {HeronParamGroupSysGlobal::TYPE, HeronParamGroupSysGlobal::GROUP, heron::kSystemTable},
    };
    static const FamilyRecord record = {
        DEVICE_HERON, "Heron", kHeronTags, SysEx::MODEL_AVOCET, &CreateHeronBall, groups, {}, {},
    };
    return record;
}
