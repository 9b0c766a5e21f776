#pragma once
// The controller's own pages on a real root ball under a headless host: a page host whose slots
// hold device balls the test makes, an automation whose position the test sets, and the event list
// kept in a temporary data folder.
#include "comm/port/ComBasePort.h"
#include "device/DeviceBaseBall.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/TimecodeSource.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/winapi.h"
#include "shell/EventListFile.h"
#include "shell/HelmBall.h"
#include "shell/HelmDeviceBall.h"
#include "shell/HelmPageHost.h"
#include "shell/MemorySettings.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pagestest {

// The ball's rectangle in the coordinates of the window's root.
inline UiRect OnScreen(UiBall& ball)
{
    UiRect r = ball.GetRect();
    for (UiBall* p = ball.GetParent(); p && p->GetParent(); p = p->GetParent())
        p->RectToParent(r);
    return r;
}

// A press and release at (dx, dy) in the ball (its centre by default), through the host.
inline void Press(UiHostHeadless& screen, UiBall& ball, int32_t dx = -1, int32_t dy = -1)
{
    const UiRect r = OnScreen(ball);
    const int32_t x = r.left + (dx < 0 ? r.Width() / 2 : dx);
    const int32_t y = r.top + (dy < 0 ? r.Height() / 2 : dy);
    screen.Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
    screen.Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    screen.Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
}

// Paints the window and keeps it as a PNG in the build's dumps folder.
inline void Dump(UiHostHeadless& screen, const char* name)
{
    screen.Paint();
    const std::filesystem::path folder = testpaths::BinaryDir() / "dumps";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(screen.SavePng((folder / name).string()));
}

// A device ball whose levels, event texts and default event the test sets.
class SlotDevice : public DeviceBaseBall {
public:
    SlotDevice(int32_t type, int32_t slot, const char* name) : DeviceBaseBall(type, slot, name)
    {
        SetDeviceName(name);
    }
    int32_t GetErrorLevel() override { return errorLevel; }
    int32_t GetWarningLevel() override { return warningLevel; }
    void CreateMonitor(UiBall* parent) override { monitorParents.push_back(parent); }
    void UpdateFaders(uint32_t mask) override { faderMasks.push_back(mask); }
    std::string GetEventFieldText(const RecallEvent& event, int column) override
    {
        return "col" + std::to_string(column) + " kind " + std::to_string(event.m_kind) + " no " +
               std::to_string(event.m_number);
    }
    void GetDefaultEvent(uint8_t& kind, int32_t& value) override
    {
        kind = defaultKind;
        value = defaultNumber;
    }
    // Steps of ten, so the test sees that the family's step is used.
    int32_t StepEventKind(int32_t kind, int32_t step) override { return kind + 10 * step; }
    int32_t StepEventBank(int32_t kind, int32_t number, int32_t step) override
    {
        stepKinds.push_back(kind);
        return number + 1000 * step;
    }
    int32_t StepEventNumber(int32_t kind, int32_t number, int32_t step) override
    {
        stepKinds.push_back(kind);
        return number + 10 * step;
    }

    int32_t errorLevel = 0;
    int32_t warningLevel = 0;
    uint8_t defaultKind = 3;
    int32_t defaultNumber = 42;
    std::vector<UiBall*> monitorParents;
    std::vector<uint32_t> faderMasks;
    std::vector<int32_t> stepKinds;   // the kind each bank or number step was asked with
};

class FakePageHost : public HelmPageHost {
public:
    explicit FakePageHost(HelmBall& root) : m_root(root) {}

    DeviceBaseBall* GetSlotDeviceBall(int slot) override
    {
        return slot >= 0 && slot < 8 ? devices[static_cast<size_t>(slot)] : nullptr;
    }
    int32_t GetCurrentSlot() override { return currentSlot; }
    void SetCurrentSlot(int32_t slot) override { currentSlot = slot; }
    void ShowHelmDeviceBall(bool show) override { shows.push_back(show); }
    // Lists the units of `found` as if each had answered on its own port.
    void DiscoverDevices() override
    {
        ++discoveries;
        m_root.ClearDiscoveredDevices();
        int16_t port = 0;
        for (const std::string& name : found) {
            uint8_t reply[ComBasePort::IDENTITY_REPLY_LENGTH] = {};
            reply[10] = static_cast<uint8_t>(port + 1);   // the id's lowest 7-bit group
            std::memcpy(reply + 11, name.data(), std::min<size_t>(name.size(), ComBasePort::IDENTITY_TEXT_LENGTH - 1));
            m_root.AddSerialDevice(port++, reply);
        }
    }
    void ReportStartupErrors() override { ++errorReports; }
    bool IsLogRetrievalRunning() override { return logRun; }
    bool WriteCurrentEventList(EventRKey& key) override
    {
        return m_root.WriteEventList(key, nullptr);
    }
    bool IsAutoEnabled() override { return enabled; }
    void SetAutoEnabled(bool on) override { enabled = on; }
    bool IsAutoRecording() override { return recording; }
    void SetAutoRecording(bool on) override { recording = on; }
    Timecode GetAutoTime() override { return time; }
    int32_t GetAutoPositionCounter() override { return positionCounter; }
    int32_t GetAutoNextIndex() override { return nextIndex; }
    int GetAutoFrameRate() override { return fps; }
    TimecodeSource* GetAutoClock() override { return &clock; }

    std::array<DeviceBaseBall*, 8> devices{};
    int32_t currentSlot = 0;
    std::vector<bool> shows;
    std::vector<std::string> found;
    int discoveries = 0;
    int errorReports = 0;
    bool logRun = false;
    bool enabled = false;
    bool recording = false;
    Timecode time;
    int32_t positionCounter = 0;
    int32_t nextIndex = 0;
    int fps = 30;
    TimecodeSource clock;

private:
    HelmBall& m_root;
};

class PagesTest : public ::testing::Test {
protected:
    // The root in `hardwareMode` with the extended mode `extMode`, and the pages under it.
    void Build(const char* extMode = "DEVELOP", HardwareMode hardwareMode = HelmBall::HW_DESKTOP)
    {
        settings.WriteSettingString("HelmSetup", "HelmUtilityExtMode", extMode);
        root = std::make_unique<HelmBall>(hardwareMode, &settings);
        root->SetFolders(data.Path().string(), data.Path().string());
        root->LoadSettings();
        ASSERT_TRUE(root->Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ASSERT_TRUE(screen.AttachRoot(root.get()));
        pageHost = std::make_unique<FakePageHost>(*root);
        pages = std::make_unique<HelmDeviceBall>(*root, pageHost.get());
        ASSERT_TRUE(pages->BuildTabs(root.get()));
    }
    void TearDown() override
    {
        devices.clear();
        pages.reset();
        screen.DetachRoot();
        root.reset();
    }

    // A device ball in `slot`, assigned under its name.
    SlotDevice& AddDevice(int slot, int32_t type, const char* name)
    {
        root->AssignDeviceSlot(slot, name);
        devices.push_back(std::make_unique<SlotDevice>(type, slot, name));
        SlotDevice& device = *devices.back();
        device.Create(root.get());
        pageHost->devices[static_cast<size_t>(slot)] = &device;
        return device;
    }

    static UiRect OnScreen(UiBall& ball) { return pagestest::OnScreen(ball); }
    void Press(UiBall& ball, int32_t dx = -1, int32_t dy = -1) { pagestest::Press(screen, ball, dx, dy); }
    // The upper or left half of a split button, or the other one.
    void PressHalf(UiBall& button, bool first)
    {
        const bool tall = button.Height() > button.Width();
        const int32_t w = button.Width(), h = button.Height();
        if (tall)
            Press(button, w / 2, first ? h / 4 : 3 * h / 4);
        else
            Press(button, first ? w / 4 : 3 * w / 4, h / 2);
    }
    void Tick() { pages->Tick(1, 0); }
    bool ScreenIs(int32_t x, int32_t y, UiColor color) const
    {
        const uint8_t* p = screen.Screen().Row(y) + x * 3;
        return p[0] == UiColorBlue(color) && p[1] == UiColorGreen(color) && p[2] == UiColorRed(color);
    }
    void Dump(const char* name) { pagestest::Dump(screen, name); }

    // A recall at h:m:s:f on `slot`.
    static RecallEvent Recall(int h, int m, int s, int f, int slot, int kind, int number)
    {
        RecallEvent event;
        event.m_time = Timecode::Make(h, m, s, f);
        event.m_slot = static_cast<uint8_t>(slot);
        event.m_kind = static_cast<uint8_t>(kind);
        event.m_number = static_cast<uint16_t>(number);
        return event;
    }
    void AddEvents(const std::vector<RecallEvent>& events)
    {
        std::unique_ptr<EventWKey> key(root->GetEventWKey());
        for (const RecallEvent& e : events)
            key->InsertSorted(e);
    }
    std::vector<RecallEvent> Events()
    {
        std::unique_ptr<EventRKey> key(root->GetEventRKey());
        std::vector<RecallEvent> events;
        for (int i = 0; i < key->GetCount(); ++i)
            events.push_back(key->GetEvent(i));
        return events;
    }
    std::string CurrentFile() const
    {
        return HostReadFile(EventListFile::CurrentPath(data.Path().string() + "/"));
    }
    static std::string HostReadFile(const std::string& path)
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            return "<missing>";
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
        return text;
    }

    UiHostHeadless screen{640, 480};   // made first: the theme's fonts come from it
    testpaths::TempDir data;
    MemorySettings settings;
    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<HelmBall> root;
    std::unique_ptr<FakePageHost> pageHost;
    std::unique_ptr<HelmDeviceBall> pages;
    std::vector<std::unique_ptr<SlotDevice>> devices;
};

}  // namespace pagestest
