#pragma once
// A device of a chosen type with one loudness group and a meter store the tests write, and a
// fixture with a loudness editor attached under a page of it.
#include "device/DeviceBaseBall.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeIdMap.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/ParamTableGroup.h"
#include "tests/device/DeviceTestKit.h"

#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace gaugetest {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = 43;
constexpr uint8_t UNIT_GROUP = 44;   // where a map may put its unit parameter
constexpr int MODULE = 7;            // the editor's processing-meter module

enum GaugeParamId : int32_t {
    G_UNIT = 0, G_REFERENCE = 1, G_LOW_LEVEL = 2, G_RESET = 13, G_DESCRIPTOR_1 = 14, G_SLIDING = 17, G_MAX = 18,
    G_RANGE = 22,
};

constexpr const char* const kUnits[] = {"LUFS", "LU", "LKFS"};
constexpr const char* const kSelections[] = {"Range", "Program Loudn.", "Sliding Loudn.", "Loudness Max", "Off"};
constexpr const char* const kSliding[] = {"1 sec", "3 sec", "10 sec"};
constexpr const char* const kMax[] = {"0.4 sec", "3 sec"};
constexpr const char* const kRanges[] = {"+9 Scale", "+18 Scale"};

constexpr ParamRow kGaugeRows[] = {
    Row(G_UNIT, "Loudness Unit", 0, 2).Names(kUnits),
    Row(G_REFERENCE, "LU Reference", 0, 60),
    Row(G_LOW_LEVEL, "Low Level Below", -60, 24),   // the newer units give it in LU below the target
    Row(G_RESET, "Reset", 0, 1),
    Row(G_DESCRIPTOR_1, "Descriptor 1", 0, 4).Names(kSelections),
    Row(G_SLIDING, "Sliding Loudness", 0, 2).Names(kSliding),
    Row(G_MAX, "Loudness Max", 0, 1).Names(kMax),
    Row(G_RANGE, "Momentary Range", 0, 1).Names(kRanges),
};
static_assert(CheckParamTable(kGaugeRows));
constexpr ParamRow kUnitRows[] = {Row(G_UNIT, "Loudness Unit", 0, 2).Names(kUnits)};

// Roles 0, 1, 2, 13, 14, 17, 18 and 22 of the group above.
constexpr GaugeBase::GaugeIdMap MAP = {{
    0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 13, 14, -1, -1, 17, 18, -1,
    -1, -1, 22, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
}};

class GaugeDevice : public DeviceBaseBall {
public:
    explicit GaugeDevice(int32_t type) : DeviceBaseBall(type, 0, "Hv_Gauge") {}

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        if (type != TYPE)
            return nullptr;
        return g == GROUP ? &group : g == UNIT_GROUP ? &unitGroup : nullptr;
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
    const char* GetAlgorithmName(int32_t algorithm) override { return algorithm == GROUP ? "Zircon" : nullptr; }
    uint32_t GetMeterStamp(int module, int meter) override { return stamps[{module, meter}]; }
    int32_t GetMeterValue(int module, int meter) override { return meters[{module, meter}]; }

    void Set(int32_t id, int32_t value, uint8_t g = GROUP) { values[{TYPE, g, id}] = value; }
    // A meter word as the engine sends it, with its stamp moved.
    void Word(int word, int32_t raw)
    {
        meters[{MODULE, word}] = raw;
        ++stamps[{MODULE, word}];
    }
    Param* P(int32_t id, uint8_t g = GROUP) { return GetParamGroup(TYPE, g)->GetParam(id); }

    ParamTableGroup group{TYPE, GROUP, kGaugeRows};
    ParamTableGroup unitGroup{TYPE, UNIT_GROUP, kUnitRows};
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> values;
    std::vector<std::pair<int32_t, int32_t>> changes;
    std::map<std::pair<int, int>, uint32_t> stamps;
    std::map<std::pair<int, int>, int32_t> meters;
};

// The editor is attached under a page of the device; tests create their panels in the editor.
class GaugeTest : public KitTest {
protected:
    void SetUpDevice(int32_t deviceType)
    {
        device = std::make_unique<GaugeDevice>(deviceType);
        ASSERT_TRUE(device->Create(&root));
        device->SetVisible(true);
        enginePage.CreateMember(1, 0, 62, 640, 378, device.get());
        editor = std::make_unique<GaugeBase::AlgoGaugeBaseBall>(0, TYPE, GROUP);
        ASSERT_TRUE(editor->Attach(&enginePage));
        editor->m_DynMeterModule = MODULE;
        editor->SetIdMap(MAP);
    }
    void SetUp() override
    {
        KitTest::SetUp();
        SetUpDevice(99);
    }
    void TearDown() override
    {
        editor.reset();
        if (device)
            device->Shutdown();
        device.reset();
        KitTest::TearDown();
    }
    // Tells the device's widgets that parameter `id` changed, as the root's tick would.
    void Changed(int32_t id, uint8_t g = GROUP)
    {
        Param* p = device->P(id, g);
        for (ParamLink* link : p->GetLinks())
            link->NotifyOwnerChanged(p);
    }
    bool DeviceData() { return editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0); }

    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<GaugeDevice> device;
    UiBall enginePage;
    std::unique_ptr<GaugeBase::AlgoGaugeBaseBall> editor;
};

}  // namespace gaugetest
