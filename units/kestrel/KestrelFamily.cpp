#include "units/kestrel/KestrelFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelParamGroupSysGlobal.h"
#include "units/kestrel/KestrelSysGlobalRows.h"

#include <memory>

namespace {

constexpr const char* const kKestrelTags[] = {"Kestrel_"};

}  // namespace

DeviceBaseBall* CreateKestrelBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<KestrelBall>(slot, name);
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    ball->SetVisible(false);
    return ball.release();
}

const FamilyRecord& KestrelFamily()
{
    static const GroupRecord groups[] = {
        {KestrelParamGroupSysGlobal::TYPE, KestrelParamGroupSysGlobal::GROUP, kestrel::kSystemTable},
    };
    static const FamilyRecord record = {
        DEVICE_KESTREL, "Kestrel", kKestrelTags, SysEx::MODEL_AVOCET, &CreateKestrelBall, groups, {}, {},
    };
    return record;
}
