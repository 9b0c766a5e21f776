#pragma once
// The Plover's processing editors (Cobalt, Kyanite) on the fader harness: engine `engine`'s group
// and editor with the unit's system and engine-general groups, meters the tests set, and values
// reported as the unit's.
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "units/plover/PloverParamGroupSysGlobal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace ploverprocessing {

// The harness device with the meters the editors read.
class MeterDevice : public algotest::EngineDevice {
public:
    using EngineDevice::EngineDevice;
    int32_t GetMeterValue(int module, int meter) override { return meters[{module, meter}]; }
    uint32_t GetMeterStamp(int module, int meter) override { return stamps[{module, meter}]; }
    std::map<std::pair<int, int>, int32_t> meters;
    std::map<std::pair<int, int>, uint32_t> stamps;
};

template <typename Group, typename Editor>
class EditorHarness : public algotest::AlgoFaderHarness {
protected:
    // The engine's editor, with system values seeded after it is built.
    void StartEngine(int engine, const std::map<int32_t, int32_t>& system = {})
    {
        Stop();
        mirrorIds = 3000;
        otherGroups.push_back(std::make_unique<PloverParamGroupSysGlobal>());
        otherGroups.push_back(std::make_unique<AvocetParamGroupEngGeneral>(engine));
        Start(std::make_unique<Group>(engine), std::make_unique<Editor>(engine));
        edit = static_cast<Editor*>(editor.get());
        for (const auto& [id, value] : system)
            task->Seed(0, 1, id, value);
    }
    std::unique_ptr<algotest::EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        return std::make_unique<MeterDevice>(std::move(group), 17, "0001_Plover_1");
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
        task->Seed(Type(), AvocetParamGroupEngGeneral::GROUP, Base() + Editor::USER_FADER_OFFSET + fader, offset);
    }
    void ShowTab(int k) { edit->Notify(NOTIFY_ACTIVATED, &edit->Page(k)->Tab(), 0); }

    Editor* edit = nullptr;
};

}  // namespace ploverprocessing
