#pragma once
// The fader harness's device for an editor that runs on the Finch unit: the algorithm groups, the
// editors, their names and their registration are the Finch ball's own (its algorithm table), and
// the unit's system I/O group (preset type 0, group 2, with "Clock Mode") is built from the Finch
// family's record. FinchHarness starts an editor of a Finch algorithm on it.
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "device/params/ParamTableGroup.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "units/wren_finch/FinchBall.h"
#include "units/wren_finch/FinchFamily.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace algotest {

class FinchEngineDevice : public EngineDevice {
public:
    static constexpr uint8_t PRESET_TYPE = FinchFamily::ENGINE;
    static constexpr uint8_t SYSTEM_TYPE = FinchFamily::SYSTEM;
    static constexpr uint8_t IO_GROUP = FinchFamily::IO_GROUP;
    static constexpr int32_t CLOCK_MODE = FinchFamily::IO_CLOCK_MODE;

    explicit FinchEngineDevice(std::unique_ptr<ParamGroupBase> group)
        : EngineDevice(std::move(group), DEVICE_FINCH, "0001_Finch"), m_io(SYSTEM_TYPE, IO_GROUP, IoRows())
    {
    }

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        return type == SYSTEM_TYPE && g == IO_GROUP ? &m_io : EngineDevice::GetParamGroup(type, g);
    }
    std::vector<std::pair<uint8_t, uint8_t>> OtherGroups() const override { return {{SYSTEM_TYPE, IO_GROUP}}; }
    const char* GetAlgorithmName(int32_t id) override
    {
        const char* name = FinchBall::AlgorithmName(id);
        return name ? name : "";
    }
    void RegisterAlgoBall(AlgoBall* ball) override
    {
        if (ball)
            FinchBall::RegisterEditor(*ball);
    }

private:
    static std::span<const ParamRow> IoRows()
    {
        for (const GroupRecord& g : FinchFamily::Record().groups)
            if (g.type == SYSTEM_TYPE && g.group == IO_GROUP)
                return g.rows;
        return {};
    }

    ParamTableGroup m_io;
};

// The fader harness with a Finch engine as its device.
class FinchHarness : public AlgoFaderHarness {
protected:
    void StartFinch(int32_t id) { Start(FinchBall::MakeAlgorithmGroup(id), FinchBall::MakeAlgorithmEditor(id)); }
    std::unique_ptr<EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        return std::make_unique<FinchEngineDevice>(std::move(group));
    }
};

}  // namespace algotest
