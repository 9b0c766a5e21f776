#pragma once
// The device ball of the Avocet test family: the family's group as a table, one page of three
// fields (gain, mode, bypass), the shared library page (hidden until shown) and the TestAvocetTask,
// started over the ball's HvMsg services. Its bank files are "*.tsc" in "Test Presets"; the unit
// keeps a bank as "Usr_Sce_0.xml" (preset type 0) or "Usr_Rou_0.xml" in the root of its files.
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetLibraryPage.h"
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

constexpr FamilyRecord kTestAvocetFamily = {
    DEVICE_HERON, "Test Avocet", kAvocetTags, 0, &MakeTestAvocet, kAvocetGroups, kAvocetPages, {},
};

class TestAvocetBankPage : public AvocetLibraryBankPage {
public:
    const char* GetFolderName() override { return "Test Presets"; }
    const char* GetFileSuffix(int) override { return ".tsc"; }
    const char* GetUnitFileName(int type) override { return type == 0 ? "Usr_Sce_0.xml" : "Usr_Rou_0.xml"; }
};

class TestAvocetBall : public AvocetDevice {
public:
    static constexpr int32_t LIBRARY_PAGE_ID = 20;

    TestAvocetBall(int32_t slot, const char* name, int32_t hardwareMode = 0)
        : AvocetDevice(DEVICE_HERON, slot, name), m_hardwareMode(hardwareMode)
    {
    }

    // Preset types: 0 the system type, 1 scenes, 2 routing (button 1 to 3), nothing past them.
    uint8_t GetLibraryButtonType2() override { return 1; }
    uint8_t GetLibraryButtonType3() override { return 2; }
    uint8_t GetLastPresetType() override { return 2; }
    int32_t GetSelectedGroup() override { return m_group; }
    void SetSelectedGroup(int32_t group) override { m_group = group; }
    uint16_t GetSelectedPreset() override { return m_preset; }
    void SetSelectedPreset(uint16_t preset) override { m_preset = preset; }
    int32_t GetSelectedBank() override { return 32; }

    bool Create(UiBall* root)
    {
        if (!DeviceBaseBall::Create(root) || !BuildFamily(kTestAvocetFamily))
            return false;
        GetFamily()->GetPage(0)->SetVisible(true);
        m_library.SetSubPages(nullptr, nullptr, nullptr, std::make_unique<TestAvocetBankPage>());
        if (!m_library.Create(LIBRARY_PAGE_ID, 580, 0, 4, UiRect(0, 62, 640, 480 - FADER_ROW_HEIGHT), this, m_hardwareMode))
            return false;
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
    AvocetLibraryPage& Library() { return m_library; }

private:
    TestAvocetTask* m_task = nullptr;   // owned by the base
    AvocetLibraryPage m_library;
    int32_t m_hardwareMode;
    int32_t m_group = 0;
    uint16_t m_preset = 0;
};

inline DeviceBaseBall* MakeTestAvocet(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<TestAvocetBall>(slot, name);
    return ball->Create(parent) ? ball.release() : nullptr;
}

}  // namespace devtest
