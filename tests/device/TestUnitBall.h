#pragma once
// The device ball of the test device family: one small parameter group (preset type 0, group 0)
// of four parameters shown in fields on its page, the six fader cells, a default assignment of
// faders 1 and 2, and a synchronisation task created by Create and handed to the base, which
// starts it, distributes its changes and shuts it down.
#include "device/DeviceBaseBall.h"
#include "device/widgets/FaderField.h"
#include "device/params/Param.h"
#include "device/params/ParamDef.h"
#include "device/widgets/ParamField.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamRange.h"
#include "tests/device/TestUnitTask.h"

#include <memory>
#include <vector>

namespace devtest {

enum UnitParamId : int32_t { U_LEVEL = 0, U_MODE = 1, U_BYPASS = 2, U_DELAY = 3 };

inline const char* const kUnitModes[] = {"Low", "Mid", "High"};
inline const ParamDef kUnitDefs[] = {
    {U_LEVEL, "Level", nullptr, nullptr, nullptr, nullptr, 0},
    {U_MODE, "Mode", nullptr, nullptr, kUnitModes, nullptr, 1},
    {U_BYPASS, "Bypass", nullptr, nullptr, nullptr, nullptr, 1},
    {U_DELAY, "Delay", nullptr, "ms", nullptr, nullptr, 0},
    {-1, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};
inline const ParamRange kUnitRanges[] = {{-600, 0}, {0, 2}, {0, 1}, {0, 1000}};

class TestUnitGroup : public ParamGroupBase {
public:
    TestUnitGroup() : ParamGroupBase(TestUnitTask::TYPE, TestUnitTask::GROUP)
    {
        for (const ParamDef* def = kUnitDefs; def->id >= 0; ++def)
            m_params.push_back(std::make_unique<Param>(this, def));
    }
    Param* GetParam(int32_t id) override
    {
        return id >= 0 && id < TestUnitTask::PARAMS ? m_params[static_cast<size_t>(id)].get() : nullptr;
    }
    int32_t GetParamMin(DeviceBaseBall*, int32_t id) override { return GetParam(id) ? kUnitRanges[id].minimum : 0; }
    int32_t GetParamMax(DeviceBaseBall*, int32_t id) override { return GetParam(id) ? kUnitRanges[id].maximum : 0; }
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override
    {
        if (param && param->GetId() == U_LEVEL)
            return ParamFormat::FormatLevelDb(value);
        return ParamGroupBase::GetValueText(device, param, value);
    }

private:
    std::vector<std::unique_ptr<Param>> m_params;
};

class TestUnitBall : public DeviceBaseBall {
public:
    static constexpr int32_t DEVICE_TYPE = 9;
    static constexpr int32_t FIELD_WIDTH = 200;

    TestUnitBall(int32_t slot, const char* name) : DeviceBaseBall(DEVICE_TYPE, slot, name)
    {
        m_typeName = "Test unit";
    }

    // Places the ball, its page of fields and its fader row, then starts the task.
    bool Create(UiBall* root)
    {
        if (!DeviceBaseBall::Create(root))
            return false;
        m_page.CreateMember(1, 0, 62, Width(), Height() - 62 - FADER_ROW_HEIGHT, this);
        for (int32_t id = 0; id < TestUnitTask::PARAMS; ++id)
            m_fields[id].Create(m_group.GetParam(id), 10, 10 + 55 * id, FIELD_WIDTH, &m_page);
        FaderField::CreateRow(this);
        auto task = std::make_unique<TestUnitTask>(this);
        task->RequestResync();
        m_task = task.get();
        return StartSyncTask(std::move(task));
    }

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override
    {
        return type == TestUnitTask::TYPE && group == TestUnitTask::GROUP ? &m_group : nullptr;
    }
    // Fader 1 shows the level, fader 2 the delay.
    void GetFaderParam(int fader, FaderAssignment& assignment) override
    {
        if (fader == 0 || fader == 1)
            assignment.address = ParamAddress{TestUnitTask::TYPE, TestUnitTask::GROUP, fader == 0 ? U_LEVEL : U_DELAY};
    }

    ParamField& Field(int32_t id) { return m_fields[id]; }
    TestUnitTask* Task() const { return m_task; }

private:
    TestUnitGroup m_group;
    UiBall m_page;
    ParamField m_fields[TestUnitTask::PARAMS];
    TestUnitTask* m_task = nullptr;   // owned by the base
};

}  // namespace devtest
