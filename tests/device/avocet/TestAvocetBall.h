#pragma once
// The device ball of the Avocet test family: the family's group as a table, one page of three
// fields (gain, mode, bypass) and the TestAvocetTask, started over the ball's HvMsg services.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/family/FamilyParts.h"
#include "device/family/FamilyRecord.h"
#include "device/pages/PageBuilder.h"
#include "device/widgets/ParamField.h"
#include "tests/device/avocet/TestAvocetTask.h"

#include <memory>

namespace devtest {

constexpr int32_t AVOCET_FIELD_WIDTH = 200;
constexpr const char* const kAvocetModes[] = {"Off", "Low", "Mid", "High"};

constexpr ParamRow kAvocetRows[] = {
    Row(TestAvocetTask::A_VERSION, "Version", 0, 0x7FFFFFFF),
    Row(TestAvocetTask::A_GAIN, "Gain", -60, 12).Unit("dB"),
    Row(TestAvocetTask::A_MODE, "Mode", 0, 3).Names(kAvocetModes),
    Row(TestAvocetTask::A_BYPASS, "Bypass", 0, 1).Discrete(),
    Row(TestAvocetTask::A_NAME_FIRST, "Name 1", INT32_MIN, INT32_MAX),
    Row(TestAvocetTask::A_NAME_FIRST + 1, "Name 2", INT32_MIN, INT32_MAX),
    Row(TestAvocetTask::A_NAME_FIRST + 2, "Name 3", INT32_MIN, INT32_MAX),
    Row(TestAvocetTask::A_NAME_LAST, "Name 4", INT32_MIN, INT32_MAX),
};
static_assert(CheckParamTable(kAvocetRows));

constexpr GroupRecord kAvocetGroups[] = {
    {TestAvocetTask::TYPE, TestAvocetTask::GROUP, kAvocetRows},
};

constexpr PagePlace kAvocetMain[] = {
    Field({10, 10, AVOCET_FIELD_WIDTH}, TestAvocetTask::A_GAIN),
    Field({10, 65, AVOCET_FIELD_WIDTH}, TestAvocetTask::A_MODE),
    Field({10, 120, AVOCET_FIELD_WIDTH}, TestAvocetTask::A_BYPASS),
};
static_assert(CheckPagePlaces(kAvocetMain));

constexpr PageRecord kAvocetPages[] = {
    {"Main", {0, 62, 640, 480 - 62 - DeviceBaseBall::FADER_ROW_HEIGHT}, TestAvocetTask::TYPE, TestAvocetTask::GROUP,
     kAvocetMain},
};

DeviceBaseBall* MakeTestAvocet(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name, int32_t type);

constexpr const char* const kAvocetTags[] = {"Heron"};

inline constexpr FamilyRecord kTestAvocetFamily = {
    DEVICE_HERON, "Test Avocet", kAvocetTags, 0, &MakeTestAvocet, kAvocetGroups, kAvocetPages, {},
};

class TestAvocetBall : public DeviceBaseBall {
public:
    TestAvocetBall(int32_t slot, const char* name) : DeviceBaseBall(DEVICE_HERON, slot, name) {}

    bool Create(UiBall* root)
    {
        if (!DeviceBaseBall::Create(root) || !BuildFamily(kTestAvocetFamily))
            return false;
        GetFamily()->GetPage(0)->SetVisible(true);
        auto task = std::make_unique<TestAvocetTask>(this);
        m_task = task.get();
        return StartSyncTask(std::move(task));
    }

    // The page's field of parameter `id` (gain, mode, bypass: the page's children 0, 1, 2).
    ParamField& Field(int32_t id)
    {
        UiBall* page = GetFamily()->GetPage(0);
        return *static_cast<ParamField*>(page->GetChild(static_cast<size_t>(id - TestAvocetTask::A_GAIN)));
    }
    TestAvocetTask* Task() const { return m_task; }

private:
    TestAvocetTask* m_task = nullptr;   // owned by the base
};

inline DeviceBaseBall* MakeTestAvocet(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<TestAvocetBall>(slot, name);
    return ball->Create(parent) ? ball.release() : nullptr;
}

}  // namespace devtest
