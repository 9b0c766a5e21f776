/*
 * Describes the Kestrel to the device-family code in one record that holds its tag, its factory
 * function and the parameter tables of seven groups. Both the record and its group list are built
 * on the first call of KestrelFamily and live until the program ends, so the returned reference
 * stays valid.
 */
#include "units/kestrel/KestrelFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "units/kestrel/DeviceParamGroupCal.h"
#include "units/kestrel/DeviceParamGroupDose.h"
#include "units/kestrel/DeviceParamGroupIn.h"
#include "units/kestrel/DeviceParamGroupOut.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelParamGroupGauge.h"
#include "units/kestrel/KestrelParamGroupSysGlobal.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/KestrelSysGlobalRows.h"

#include <memory>

namespace {

constexpr const char* const kKestrelTags[] = {"Kestrel_"};

}  // namespace

// Returns a hidden ball that the caller takes over, or null when Create fails. The unique_ptr owns
// the ball until the release, so on failure it is first shut down and then deleted on return.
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
    // The two gauge entries share one group number and are told apart by their preset type; each
    // has its own table because the two meters use different ids.
    static const GroupRecord groups[] = {
        {KestrelParamGroupSysGlobal::TYPE, KestrelParamGroupSysGlobal::GROUP, kestrel::kSystemTable},
        {DeviceParamGroupIn::TYPE, DeviceParamGroupIn::GROUP, kestrel::kInTable, nullptr, kestrel::kInUnlisted},
        {DeviceParamGroupOut::TYPE, DeviceParamGroupOut::GROUP, kestrel::kOutTable},
        {KestrelSyncTask::PRESET_GAUGE_1, KestrelParamGroupGauge::GROUP, kestrel::kGaugeM1Table},
        {KestrelSyncTask::PRESET_GAUGE_2, KestrelParamGroupGauge::GROUP, kestrel::kGaugeM2Table},
        {DeviceParamGroupCal::TYPE, DeviceParamGroupCal::GROUP, kestrel::kCalTable},
        {DeviceParamGroupDose::TYPE, DeviceParamGroupDose::GROUP, kestrel::kDoseTable},
    };
    static const FamilyRecord record = {
        DEVICE_KESTREL, "Kestrel", kKestrelTags, SysEx::MODEL_AVOCET, &CreateKestrelBall, groups, {}, {},
    };
    return record;
}
