#pragma once
// A simulated frame for the loudness editors on frame engines: engine general groups, the system
// general group, the editor's own group, mirrored values, meter words as the engine sends them,
// preset names and engine change stamps; and a fixture that attaches an editor to engine 2.
#include "algorithms/loudness/FrameGaugeBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/params/Param.h"
#include "mainframe/ParamGroupEngGeneral.h"
#include "mainframe/ParamGroupSysGeneral.h"
#include "tests/device/DeviceTestKit.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace framegauge {

constexpr int32_t ENGINE = 1;                // the editor's engine index
constexpr uint8_t TYPE = ENGINE + 1;         // its preset type
constexpr int MODULE = ENGINE + 6;           // its processing meters
constexpr int32_t CONDOR = 2;                // device types
constexpr int32_t KITE = 5;
constexpr int32_t CONDOR_NEW = 0x533;        // firmware words just past the true-peak thresholds
constexpr int32_t CONDOR_OLD = 0x532;
constexpr int32_t KITE_NEW = 0x332;

template <class Group>
class FrameDevice : public DeviceBaseBall {
public:
    FrameDevice(int32_t deviceType, int32_t engines, uint8_t algorithm)
        : DeviceBaseBall(deviceType, 0, "Hv_Frame"), group(TYPE, algorithm), m_engines(engines), m_algorithm(algorithm)
    {
        for (int32_t e = 0; e < 4; ++e)
            general.push_back(std::make_unique<ParamGroupEngGeneral>(e));
    }

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        if (type == TYPE && g == m_algorithm)
            return &group;
        if (type >= 1 && type <= m_engines && g == 0)
            return general[type - 1].get();
        if (type == FrameGaugeBall::SYSTEM_TYPE && g == FrameGaugeBall::SYSTEM_GROUP)
            return &system;
        return nullptr;
    }
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        const auto it = values.find({type, g, id});
        return it == values.end() ? 0 : it->second;
    }
    void ChangeParamValue(uint8_t type, uint8_t g, int32_t id, int32_t value) override
    {
        changes.emplace_back(id, value);
        values[{type, g, id}] = value;
    }
    const char* GetAlgorithmName(int32_t algorithm) override
    {
        return algorithm == 46 ? "Zoisite" : algorithm == 48 ? "Garnet" : algorithm == 6 ? "Jade" : nullptr;
    }
    std::string GetParamString(uint8_t type, uint8_t, int32_t, int32_t) override { return presets[type]; }
    uint32_t GetEngineChangeStamp(uint8_t type) override { return engineStamps[type]; }
    uint32_t GetMeterStamp(int module, int meter) override { return stamps[{module, meter}]; }
    int32_t GetMeterValue(int module, int meter) override { return meters[{module, meter}]; }
    void GetFaderParam(int fader, FaderAssignment& assignment) override
    {
        if (faderDefaults.count(fader))
            assignment.address = faderDefaults[fader];
    }
    void GetAlgoFaderParam(AlgoBall*, int fader, ParamAddress& address) override
    {
        if (faderDefaults.count(fader))
            address = faderDefaults[fader];
    }
    void UpdateFaders(uint32_t mask) override
    {
        faderMasks.push_back(mask);
        DeviceBaseBall::UpdateFaders(mask);
    }

    void Set(int32_t id, int32_t value) { values[{TYPE, m_algorithm, id}] = value; }
    void SetVersion(int32_t word) { values[{FrameGaugeBall::SYSTEM_TYPE, FrameGaugeBall::GLOBAL_GROUP, FrameGaugeBall::VERSION_ID}] = word; }
    void SetSystem(int32_t id, int32_t value) { values[{FrameGaugeBall::SYSTEM_TYPE, FrameGaugeBall::SYSTEM_GROUP, id}] = value; }
    // A meter word as the engine sends it (negated words already negated), its count moved.
    void Word(int word, int32_t raw)
    {
        meters[{MODULE, word}] = raw;
        ++stamps[{MODULE, word}];
    }
    // A descriptor pair: the value in word 3, then the tag in word 2, whose count moves.
    void Pair(int16_t tag, int16_t value)
    {
        meters[{MODULE, GaugeBase::WORD_DESCRIPTOR_VALUE}] = value;
        ++stamps[{MODULE, GaugeBase::WORD_DESCRIPTOR_VALUE}];
        Word(GaugeBase::WORD_DESCRIPTOR_SELECT, tag);
    }
    // Tells the widgets bound to a parameter that it changed, as the root's tick would.
    void Changed(ParamGroupBase* g, int32_t id)
    {
        Param* p = g ? g->GetParam(id) : nullptr;
        if (!p)
            return;
        for (ParamLink* link : p->GetLinks())
            link->NotifyOwnerChanged(p);
    }

    Group group;
    ParamGroupSysGeneral system;
    std::vector<std::unique_ptr<ParamGroupEngGeneral>> general;
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> values;
    std::vector<std::pair<int32_t, int32_t>> changes;
    std::map<uint8_t, std::string> presets;
    std::map<uint8_t, uint32_t> engineStamps;
    std::map<std::pair<int, int>, uint32_t> stamps;
    std::map<std::pair<int, int>, int32_t> meters;
    std::map<int, ParamAddress> faderDefaults;
    std::vector<uint32_t> faderMasks;

private:
    int32_t m_engines;
    uint8_t m_algorithm;
};

// An editor attached to engine 2 of a frame; `Frame` sets the frame up before the editor exists.
template <class Editor, class Group>
class EditorTest : public KitTest {
protected:
    static constexpr int32_t WIDTH = 640, HEIGHT = 378;

    void TearDown() override
    {
        editor.reset();
        if (device)
            device->Shutdown();
        device.reset();
        KitTest::TearDown();
    }
    // A frame of `type` with `engines` engines and firmware `version`; `before` sets values first.
    template <class Before>
    void Frame(int32_t type, int32_t engines, int32_t version, Before before)
    {
        editor.reset();
        if (device)
            device->Shutdown();
        device = std::make_unique<FrameDevice<Group>>(type, engines, Group::ALGORITHM);
        ASSERT_TRUE(device->Create(&root));
        device->SetVisible(true);
        device->SetVersion(version);
        before(*device);
        enginePage = std::make_unique<UiBall>();
        enginePage->CreateMember(1, 0, 62, WIDTH, HEIGHT, device.get());
        editor = std::make_unique<Editor>(ENGINE, TYPE, static_cast<uint8_t>(Group::ALGORITHM));
        editor->m_DynMeterModule = MODULE;
        ASSERT_TRUE(editor->Attach(enginePage.get()));
    }
    void Frame(int32_t type, int32_t engines, int32_t version)
    {
        Frame(type, engines, version, [](FrameDevice<Group>&) {});
    }
    void Tab(int32_t id)
    {
        UiBall tab;
        tab.SetId(id);
        editor->Notify(NOTIFY_ACTIVATED, &tab, 0);
    }
    void Own(int32_t id, int32_t value)
    {
        device->Set(id, value);
        device->Changed(&device->group, id);
    }
    void Data() { editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0); }

    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<FrameDevice<Group>> device;
    std::unique_ptr<UiBall> enginePage;
    std::unique_ptr<Editor> editor;
};

}  // namespace framegauge
