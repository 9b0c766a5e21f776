#pragma once
// The test device family, written on the family kit as the worked example: one parameter group
// (preset type 0, group 0) of four parameters, one page of four fields, faders 1 and 2 on the
// level and the delay, and a synchronisation task that speaks System Exclusive over its port.
// Everything but the task's link is a table; the base builds, distributes and shuts down.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/family/FamilyParts.h"
#include "device/family/FamilyRecord.h"
#include "device/pages/PageBuilder.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "tests/device/TestUnitTask.h"

#include <memory>

namespace devtest {

enum UnitParamId : int32_t { U_LEVEL = 0, U_MODE = 1, U_BYPASS = 2, U_DELAY = 3 };

constexpr int32_t UNIT_FIELD_WIDTH = 200;
constexpr const char* const kUnitModes[] = {"Low", "Mid", "High"};

constexpr ParamRow kUnitRows[] = {
    Row(U_LEVEL, "Level", -600, 0, FORMAT_LEVEL_DB),
    Row(U_MODE, "Mode", 0, 2).Names(kUnitModes),
    Row(U_BYPASS, "Bypass", 0, 1).Discrete(),
    Row(U_DELAY, "Delay", 0, 1000).Unit("ms"),
};
static_assert(CheckParamTable(kUnitRows));

constexpr GroupRecord kUnitGroups[] = {
    {TestUnitTask::TYPE, TestUnitTask::GROUP, kUnitRows},
};

constexpr PagePlace kUnitMain[] = {
    Field({10, 10, UNIT_FIELD_WIDTH}, U_LEVEL),
    Field({10, 65, UNIT_FIELD_WIDTH}, U_MODE),
    Field({10, 120, UNIT_FIELD_WIDTH}, U_BYPASS),
    Field({10, 175, UNIT_FIELD_WIDTH}, U_DELAY),
};
static_assert(CheckPagePlaces(kUnitMain));

// Below the 62-pixel title band, above the fader row of a 640 x 480 root.
constexpr PageRecord kUnitPages[] = {
    {"Main", {0, 62, 640, 480 - 62 - DeviceBaseBall::FADER_ROW_HEIGHT}, TestUnitTask::TYPE, TestUnitTask::GROUP,
     kUnitMain},
};

constexpr FaderPlace kUnitFaders[] = {
    Fader(0, TestUnitTask::TYPE, TestUnitTask::GROUP, U_LEVEL),
    Fader(1, TestUnitTask::TYPE, TestUnitTask::GROUP, U_DELAY),
};
static_assert(CheckFaderPlaces(kUnitFaders));

DeviceBaseBall* MakeTestUnit(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name, int32_t type);

constexpr const char* const kUnitTags[] = {"Wren"};

inline constexpr FamilyRecord kTestUnitFamily = {
    DEVICE_WREN, "Test unit", kUnitTags, SysEx::MODEL_WREN, &MakeTestUnit, kUnitGroups, kUnitPages, kUnitFaders,
};

class TestUnitBall : public DeviceBaseBall {
public:
    static constexpr int32_t DEVICE_TYPE = DEVICE_WREN;
    static constexpr int32_t FIELD_WIDTH = UNIT_FIELD_WIDTH;

    TestUnitBall(int32_t slot, const char* name) : DeviceBaseBall(DEVICE_TYPE, slot, name) {}

    // Places the ball with its family's groups, page and fader row, shows the page and starts the task.
    bool Create(UiBall* root)
    {
        if (!DeviceBaseBall::Create(root) || !BuildFamily(kTestUnitFamily))
            return false;
        GetFamily()->GetPage(0)->SetVisible(true);
        FaderField::CreateRow(this);
        auto task = std::make_unique<TestUnitTask>(this);
        task->RequestResync();
        m_task = task.get();
        return StartSyncTask(std::move(task));
    }

    // The page's field that shows parameter `id`.
    ParamField& Field(int32_t id)
    {
        UiBall* page = GetFamily()->GetPage(0);
        return *static_cast<ParamField*>(page->GetChild(static_cast<size_t>(id)));
    }
    TestUnitTask* Task() const { return m_task; }

private:
    TestUnitTask* m_task = nullptr;   // owned by the base
};

inline DeviceBaseBall* MakeTestUnit(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<TestUnitBall>(slot, name);
    return ball->Create(parent) ? ball.release() : nullptr;
}

}  // namespace devtest
