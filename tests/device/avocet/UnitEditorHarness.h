#pragma once
// A unit's processing-engine editor on the fader harness: engine `engine`'s group and editor with
// the unit's system and engine-general groups, meters the tests set, and values reported as the
// unit's. The system group carries the I/O rows of the board a test seeds (2012), as the device
// ball's does once the unit reported it.
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace avocettest {

// The harness device with the meters the editors read.
class MeterDevice : public algotest::EngineDevice {
public:
    using EngineDevice::EngineDevice;
    int32_t GetMeterValue(int module, int meter) override { return meters[{module, meter}]; }
    uint32_t GetMeterStamp(int module, int meter) override { return stamps[{module, meter}]; }
    std::map<std::pair<int, int>, int32_t> meters;
    std::map<std::pair<int, int>, uint32_t> stamps;
};

template <typename SystemGroup, typename GeneralGroup, typename Group, typename Editor>
class UnitEditorHarness : public algotest::AlgoFaderHarness {
protected:
    static constexpr int32_t BOARD = 2012;

    // `deviceType` and `name`: the device ball's.
    UnitEditorHarness(int32_t deviceType, const char* name) : m_deviceType(deviceType), m_name(name) {}

    // The engine's editor, with system values seeded after it is built.
    void StartEngine(int engine, const std::map<int32_t, int32_t>& system = {})
    {
        Stop();
        mirrorIds = 3200;
        auto systemGroup = std::make_unique<SystemGroup>();
        if (const auto board = system.find(BOARD); board != system.end())
            systemGroup->AddIOParams(board->second);
        otherGroups.push_back(std::move(systemGroup));
        otherGroups.push_back(std::make_unique<GeneralGroup>(engine));
        Start(std::make_unique<Group>(engine), std::make_unique<Editor>(engine));
        edit = static_cast<Editor*>(editor.get());
        for (const auto& [id, value] : system)
            task->Seed(0, 1, id, value);
    }
    std::unique_ptr<algotest::EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        return std::make_unique<MeterDevice>(std::move(group), m_deviceType, m_name);
    }
    MeterDevice& Meters() { return static_cast<MeterDevice&>(*device); }
    int32_t Base() { return edit->IdBase(); }
    // A value as the unit reports it: stored, marked and handed to the links.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(type, group, id, value);
        }
        device->DistributeChangedParams();
    }
    void System(int32_t id, int32_t value) { Report(0, 1, id, value); }
    void UserFader(int fader, int32_t offset)
    {
        task->Seed(Type(), GeneralGroup::GROUP, Base() + Editor::USER_FADER_OFFSET + fader, offset);
    }
    void ShowTab(int k) { edit->Notify(NOTIFY_ACTIVATED, &edit->Page(k)->Tab(), 0); }

    Editor* edit = nullptr;

private:
    int32_t m_deviceType;
    const char* m_name;
};

}  // namespace avocettest
