#pragma once
// Test doubles for the device framework: a root that records what the device balls ask of it,
// and a port table that counts users.
#include "comm/port/ComPortHost.h"
#include "comm/sync/SyncHost.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/events/EventList.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "device/events/TimecodeSource.h"
#include "device/params/Param.h"
#include "device/params/ParamDef.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamRange.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/Blend.h"
#include "ui/UiNotify.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace devtest {

// Claims and transfers fail here, so code under test never gets a port to talk through. What a
// test can check is the balance of acquires and releases in the user counts.
class CountingPorts : public ComPortHost {
public:
    // A first use of an index creates its count at zero, so one acquire leaves it at 1.
    void AcquireComPort(int16_t index) override { ++users[index]; }
    void ReleaseComPort(int16_t index) override
    {
        // A release with no acquire before it leaves the count at 0, so counts never go negative.
        if (users[index] > 0)
            --users[index];
    }
    bool ClaimComPort(Claimer, int16_t, int) override { return false; }
    void UnclaimComPort(Claimer, int16_t) override {}
    void UnclaimAllComPorts(Claimer) override {}
    bool SendIdentityRequest(Claimer, int16_t) override { return false; }
    bool ReceiveIdentityReply(Claimer, int16_t, uint8_t*) override { return false; }
    bool WritePort(Claimer, int16_t, const uint8_t*, int) override { return false; }
    bool ReadPort(Claimer, int16_t, uint8_t*, int& length) override
    {
        // The length is both input and output: clearing it tells the caller that no byte of its
        // buffer was filled.
        length = 0;
        return false;
    }

    std::map<int16_t, int> users;
};

class FakeDeviceHost : public DeviceHost {
public:
    // The fields below already have their defaults when this body runs, so the host can answer as
    // soon as it is installed. The destructor installs null and does not bring back an earlier
    // host, so two of these must not overlap in one test.
    FakeDeviceHost() { DeviceHost::Install(this); }
    ~FakeDeviceHost() override { DeviceHost::Install(nullptr); }

    ComPortHost* GetComPortHost() override { return ports; }
    // Presence of the key decides; the bool stored with it is not read, so a name entered with
    // false still counts as offering an upload.
    bool DiscoveredDeviceOffersUpload(const char* name) override { return uploadNames.count(name) != 0; }
    int32_t GetSelectedFaderSlot() override { return selectedSlot; }
    void SelectFaderSlot(int32_t fader, DeviceBaseBall* device) override
    {
        // The call is recorded and also takes effect, so a later GetSelectedFaderSlot returns the
        // slot chosen here.
        selections.emplace_back(fader, device);
        selectedSlot = fader;
    }
    void RefreshFaderSlot(DeviceBaseBall* device) override { refreshes.push_back(device); }
    bool IsDeviceUiLocked() override { return locked; }
    bool IsControllerMode() override { return controller; }
    bool IsAutomationRunning() override { return automationRunning; }
    bool IsAutomationReadOrWrite() override { return automationRead || automationWrite; }
    TimecodeSource* GetTimecodeSource() override { return &timecode; }
    EventRKey* GetEventRKey() override { return events.GetEventRKey(); }
    EventWKey* GetEventWKey() override { return events.GetEventWKey(); }
    bool IsAntiAliasEnabled() override { return antiAlias; }
    bool IsGen2Mode() override { return gen2; }
    int32_t GetStartPage() override { return startPage; }
    bool IsClipSticky() override { return clipSticky; }
    bool IsGaugeTPMeters() const override { return tpMeters; }
    bool SetGaugeTPMeters(bool on) override
    {
        tpMeters = on;
        return true;
    }
    int32_t GetRootWidth() override { return rootWidth; }
    int32_t GetRootHeight() override { return rootHeight; }
    void DetectDevices() override { ++detects; }
    void RemoveDeviceSlot(int32_t slot) override { removedSlots.push_back(slot); }
    int32_t GetHardwareMode() override { return hardwareMode; }
    int32_t GetUtilityMode() override { return utilityMode; }
    std::string GetUpdateFolder() override { return updateFolder; }
    bool SetUpdateFolder(const char* path) override
    {
        // Null clears the folder. Any other path ends in a slash afterwards: "/tmp/a" becomes
        // "/tmp/a/", while "/tmp/a/" stays as it is. The empty string gets no slash, as that would
        // turn "no folder" into the root directory.
        updateFolder = path ? path : "";
        if (!updateFolder.empty() && updateFolder.back() != '/')
            updateFolder += '/';
        return true;
    }
    std::string GetBankFolder() override { return bankFolder; }
    bool SetBankFolder(const char* path) override
    {
        bankFolder = path ? path : "";
        if (!bankFolder.empty() && bankFolder.back() != '/')
            bankFolder += '/';
        return true;
    }
    std::string GetDataPathOf(const std::string& name) override
    {
        // With no folder set the answer is an empty string; joining regardless would give "/name",
        // a path at the root of the file system.
        return dataFolder.empty() ? std::string() : dataFolder + "/" + name;
    }
    std::string GetDocumentsPathOf(const std::string& name) override
    {
        return documentsFolder.empty() ? std::string() : documentsFolder + "/" + name;
    }
    void ShowMediaErrorDialog(UiBall*, DialogBall*, int32_t code) override { mediaErrors.push_back(code); }
    bool IsAutoLogSettingOn() override { return autoLogging; }
    bool HasAutoLogTask() override { return autoLogTask; }
    bool IsAutoLogBusy() override { return autoLogState == 2; }
    bool IsAutoLogEngineChosen(int32_t slot, int32_t engine) override
    {
        // Both numbers must match. The defaults of -1 keep slot 0, engine 0 from matching before a
        // test has chosen an engine.
        return slot == autoLogSlot && engine == autoLogEngine;
    }
    int32_t GetAutoLogEngineState(int32_t slot, int32_t engine) override
    {
        // An engine that is not the chosen one reports 0 whatever autoLogState holds. With slot 1,
        // engine 2 chosen and state 3, a query for slot 1, engine 0 gives 0.
        return IsAutoLogEngineChosen(slot, engine) ? autoLogState : 0;
    }
    void RecordRecallEvent(int32_t slot, uint8_t kind, uint16_t number) override
    {
        recalls.push_back({slot, kind, number});
    }
    std::string GetAutoLogCountdownText() override { return countdownText; }
    std::string GetVersionInfoPath() override { return versionInfoPath; }
    std::string GetVersionInfoUrl() override { return versionInfoUrl; }
    std::string GetApplicationVersion() override { return applicationVersion; }
    std::string GetGaugeLogFolder() override { return gaugeLogFolder; }
    bool SetGaugeLogFolder(const char* path) override
    {
        gaugeLogFolder = path ? path : "";
        return true;
    }
    // The joystick records are the installed synchronisation host's, as the root keeps one record
    // for both; none without one.
    void GetJoystickSetup(int index, JoystickSetup& setup) override
    {
        // Resetting first means that without a synchronisation host the caller gets a default
        // record, not whatever its variable held before.
        setup = JoystickSetup();
        if (SyncHost* sync = SyncHost::Get())
            sync->GetJoystickSetup(index, setup);
    }
    void GetJoystickState(int index, JoystickState& state) override
    {
        state = JoystickState();
        if (SyncHost* sync = SyncHost::Get())
            sync->GetJoystickState(index, state);
    }
    uint32_t GetJoystickChangeCount() override
    {
        // The count comes from joystick 0; changes of the other indices are not looked at.
        JoystickState state;
        GetJoystickState(0, state);
        return state.changeCount;
    }
    void SetJoystickSwitch(int index, uint8_t value) override
    {
        // Recorded ahead of the host check, so a test without a synchronisation host still sees
        // the call.
        switches.push_back(value);
        JoystickState state;
        // The whole record is written back below, so it is read first: with a synchronisation
        // host, the other fields then go back as they were read and the switch alone differs.
        GetJoystickState(index, state);
        state.grabSwitch = value;
        if (SyncHost* sync = SyncHost::Get())
            sync->SetJoystickPosition(index, state);
    }

    std::vector<uint8_t> switches;   // SetJoystickSwitch calls, by value
    struct Recall {
        int32_t slot;
        uint8_t kind;
        uint16_t number;
    };
    std::vector<Recall> recalls;     // RecordRecallEvent calls

    std::string bankFolder;
    std::string dataFolder;
    std::string documentsFolder;
    std::string countdownText;
    std::vector<int32_t> mediaErrors;
    CountingPorts ownPorts;
    // GetComPortHost returns this pointer, so a test can replace the counting table with another
    // one, such as a table of real serial ports. The host does not own what it points to.
    ComPortHost* ports = &ownPorts;
    std::map<std::string, bool> uploadNames;
    int32_t selectedSlot = -1;
    bool tpMeters = true;
    std::vector<std::pair<int32_t, DeviceBaseBall*>> selections;
    std::vector<DeviceBaseBall*> refreshes;
    bool locked = false;
    bool controller = false;
    bool automationRunning = false;
    bool automationRead = false;    // the automation's chase
    bool automationWrite = false;   // its event recording
    TimecodeSource timecode;         // the automation's time code
    int detects = 0;
    std::vector<int32_t> removedSlots;
    EventList events;
    bool antiAlias = true;
    bool gen2 = false;
    int32_t startPage = 0;
    bool clipSticky = false;
    int32_t rootWidth = 640;
    int32_t rootHeight = 480;
    int32_t hardwareMode = 0;
    std::string versionInfoPath;
    std::string versionInfoUrl;
    std::string applicationVersion = "8.4";
    int32_t utilityMode = 0;
    std::string updateFolder;
    bool autoLogging = false;
    bool autoLogTask = false;                       // the retrieval's task exists
    int32_t autoLogSlot = -1, autoLogEngine = -1;   // the one engine the retrieval covers
    int32_t autoLogState = 0;                       // its state: 2 running, 1 done, 3 failed
    std::string gaugeLogFolder;
};

// A recall event of preset kind `kind` and number `number` at `time` (frames) for device slot `slot`.
inline RecallEvent RecallAt(uint8_t kind, uint16_t number, int32_t time = 0, uint8_t slot = 0)
{
    RecallEvent e;
    e.m_slot = slot;
    e.m_kind = kind;
    e.m_number = number;
    e.m_time = Timecode(time);
    return e;
}

// A ball's header clock shows while the automation's Read or Write is on, and only then: each
// (Read, Write) in turn set on the host, ending with both off again, then the ball's page
// activated, as the ball finds them when it is shown.
inline void CheckClockShowsWhileReadOrWrite(FakeDeviceHost& host, UiBall& ball, const UiBall& clock)
{
    // The first pair catches a clock that is visible from the start, the last one a clock that is
    // shown but not hidden again.
    const std::pair<bool, bool> readWrite[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& [read, write] : readWrite) {
        SCOPED_TRACE(testing::Message() << "Read " << read << ", Write " << write);
        host.automationRead = read;
        host.automationWrite = write;
        ball.Notify(NOTIFY_PAGE_ACTIVE, &ball, 1);
        EXPECT_EQ(clock.IsVisible(), read || write);
    }
}

// A widget bound to a parameter through its own link: counts the changes the parameter reports.
class ChangeProbe : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        // Checking the sender leaves out changes reported for other balls that pass through this
        // one. The notification still goes on to the base, so the probe counts without swallowing
        // anything.
        if (code == NOTIFY_PARAM_CHANGED && sender == this)
            ++changes;
        return UiBall::Notify(code, sender, argument);
    }
    int changes = 0;
};

// One small group of every kind of parameter the widgets treat differently.
enum TestParamId : int32_t {
    // These ids double as indices into kTestRanges and into the group's parameter list. They must
    // run from 0 without gaps, in the same order as the rows of kTestDefs; a new one needs a row
    // in both tables.
    P_LEVEL = 0,      // continuous 0..1000, unit dB
    P_MODE = 1,       // discrete list of 3 entries, device values 0, 10, 20
    P_FLAT = 2,       // min = max = 5
    P_SWITCH = 3,     // discrete 0..1
    P_WIDE = 4,       // -20000..20000: more than 10000 values
    P_FIFTY = 5,      // 0..49
    P_FOUR_HUNDRED = 6,   // 0..399
    P_FIVE = 7,       // 0..4
    P_HUNDRED = 8,    // 0..100
    // Sizes kTestRanges and bounds the range lookups, so it must stay one above the last id.
    P_COUNT = 9,
};

inline const char* const kModeNames[] = {"Soft", "Medium", "Hard"};

// The closing row with id -1 ends the loop that builds the parameters; without it the loop would
// run past the array.
inline const ParamDef kTestDefs[] = {
    {P_LEVEL, "Level", "Lvl", "dB", nullptr, nullptr, 0},
    {P_MODE, "Mode", nullptr, nullptr, nullptr, nullptr, 1},
    {P_FLAT, "Flat", nullptr, nullptr, nullptr, nullptr, 0},
    {P_SWITCH, "Switch", nullptr, nullptr, nullptr, nullptr, 1},
    {P_WIDE, "Wide", nullptr, nullptr, nullptr, nullptr, 0},
    {P_FIFTY, "Fifty", nullptr, nullptr, nullptr, nullptr, 0},
    {P_FOUR_HUNDRED, "FourHundred", nullptr, nullptr, nullptr, nullptr, 0},
    {P_FIVE, "Five", nullptr, nullptr, nullptr, nullptr, 1},
    {P_HUNDRED, "Hundred", nullptr, nullptr, nullptr, nullptr, 0},
    {-1, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

inline const ParamRange kTestRanges[P_COUNT] = {
    {0, 1000}, {0, 20}, {5, 5}, {0, 1}, {-20000, 20000}, {0, 49}, {0, 399}, {0, 4}, {0, 100},
};

class TestGroup : public ParamGroupBase {
public:
    TestGroup(uint8_t type, uint8_t group) : ParamGroupBase(type, group)
    {
        // Parameters are added in table order, which is what lets GetParam use the id directly as
        // the index.
        for (const ParamDef* def = kTestDefs; def->id >= 0; ++def)
            m_params.push_back(std::make_unique<Param>(this, def));
    }
    Param* GetParam(int32_t id) override
    {
        // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
        // Unknown ids give null.
        return id >= 0 && id < static_cast<int32_t>(m_params.size()) ? m_params[static_cast<size_t>(id)].get() : nullptr;
    }
    int32_t GetParamMin(DeviceBaseBall*, int32_t id) override { return InTable(id) ? kTestRanges[id].minimum : 0; }
    int32_t GetParamMax(DeviceBaseBall*, int32_t id) override { return InTable(id) ? kTestRanges[id].maximum : 0; }
    int32_t GetValueCount(int32_t id) override { return id == P_MODE ? 3 : -1; }
    // Mode is the parameter whose list index differs from its device value: value 20 is index 2,
    // and index 2 goes back to 20. The division drops a remainder, so 15 counts as index 1.
    int32_t ValueToIndex(int32_t id, int32_t value) override { return id == P_MODE ? value / 10 : value; }
    int32_t IndexToValue(int32_t id, int32_t index) override { return id == P_MODE ? index * 10 : index; }
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override
    {
        if (param && param->GetId() == P_MODE)
            return kModeNames[std::clamp(value / 10, 0, 2)];
        return ParamGroupBase::GetValueText(device, param, value);
    }

private:
    static bool InTable(int32_t id) { return id >= 0 && id < P_COUNT; }
    std::vector<std::unique_ptr<Param>> m_params;
};

// A device ball with one TestGroup at (TYPE, GROUP). Without a synchronisation task its values
// live in a map here; with one, the base forwards to the task.
class TestDevice : public DeviceBaseBall {
public:
    static constexpr uint8_t TYPE = 3;
    static constexpr uint8_t GROUP = 7;

    TestDevice(int32_t slot = 0, const char* name = "Hv_Test") : DeviceBaseBall(99, slot, name), group(TYPE, GROUP)
    {
        m_typeName = "Test";
    }

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        // The group answers at its own address alone; any other type or group gives null.
        return type == TYPE && g == GROUP ? &group : nullptr;
    }
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        if (GetSyncTask())
            return DeviceBaseBall::GetParamValue(type, g, id);
        // Looking up with find keeps a read from adding an entry, so the map holds just what was
        // written. A parameter not yet set reads as 0.
        const auto it = values.find({type, g, id});
        return it == values.end() ? 0 : it->second;
    }
    void ChangeParamValue(uint8_t type, uint8_t g, int32_t id, int32_t value) override
    {
        // Noted before the value goes anywhere, so this list shows the requests in order whether
        // or not a task is running. With a task the map below stays untouched. The value is stored
        // as given, with no check against the range.
        changes.emplace_back(id, value);
        if (GetSyncTask())
            DeviceBaseBall::ChangeParamValue(type, g, id, value);
        else
            values[{type, g, id}] = value;
    }
    void GetFaderParam(int fader, FaderAssignment& assignment) override
    {
        // A fader without an entry leaves the caller's assignment as it was passed in.
        // GetAlgoFaderParam reads the same map, so one entry serves both queries.
        if (defaults.count(fader))
            assignment = defaults[fader];
    }
    void SendFaderAssignment(int fader, const FaderAssignment& assignment) override
    {
        // Recorded and then passed to the base, so a test can check the call without losing the
        // base's handling. FlushFaders does the same with its counter.
        sent.emplace_back(fader, assignment);
        DeviceBaseBall::SendFaderAssignment(fader, assignment);
    }
    void FlushFaders() override
    {
        ++flushes;
        DeviceBaseBall::FlushFaders();
    }
    // This override and the two after it record the call and do not run the base's version, so a
    // test sees the request but no further effect.
    void SetUserFaderParam(AlgoBall*, int fader, int32_t id) override { userFaders[fader] = id; }
    void SetAlgoBallShown(AlgoBall*, bool shown) override { shownCalls.push_back(shown); }
    void RedrawFaderSelector() override { ++selectorRedraws; }
    void GetAlgoFaderParam(AlgoBall*, int fader, ParamAddress& address) override
    {
        if (defaults.count(fader))
            address = defaults[fader].address;
    }

    bool GetControllerState(int fader, bool& touched) override
    {
        // The count is tested first so that asking about a fader does not add it to the map. The
        // call succeeds for every fader, and one the test has not set reads as untouched.
        touched = controllerTouched.count(fader) != 0 && controllerTouched[fader];
        return true;
    }

    // A type starts at stamp 0; a test raises the entry to make the engine look changed.
    uint32_t GetEngineChangeStamp(uint8_t type) override { return engineStamps[type]; }
    std::string GetParamString(uint8_t type, uint8_t g, int32_t first, int32_t last) override
    {
        // The full address is logged, but the type alone picks the text: two groups or id ranges
        // of one type share a single string. SetParamString follows the same rule.
        stringReads.emplace_back(type, g, first, last);
        return names[type];
    }
    void SetParamString(uint8_t type, uint8_t g, int32_t first, int32_t last, const char* text) override
    {
        stringWrites.emplace_back(type, g, first, last);
        names[type] = text ? text : "";
    }

    Param* P(int32_t id) { return group.GetParam(id); }
    FaderAssignment Address(int32_t id) const
    {
        // Fills in the address and leaves the rest of the assignment at its defaults.
        FaderAssignment a;
        a.address = ParamAddress{TYPE, GROUP, id};
        return a;
    }

    TestGroup group;
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> values;
    std::vector<std::pair<int32_t, int32_t>> changes;
    std::map<int, FaderAssignment> defaults;
    std::vector<std::pair<int, FaderAssignment>> sent;
    int flushes = 0;
    std::map<int, int32_t> userFaders;
    std::vector<bool> shownCalls;
    int selectorRedraws = 0;
    std::map<int, bool> controllerTouched;
    std::map<uint8_t, uint32_t> engineStamps;
    std::map<uint8_t, std::string> names;   // the text of each preset type's name range
    std::vector<std::tuple<uint8_t, uint8_t, int32_t, int32_t>> stringReads, stringWrites;
};

// A theme, a root that records what reaches it, the fake host and one test device under the root
// (shown), for the widget tests.
class DeviceWidgetTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        device = std::make_unique<TestDevice>();
        // ASSERT_TRUE leaves SetUp on failure, and GoogleTest then skips the test body but still
        // runs TearDown, which finds the device and shuts it down.
        ASSERT_TRUE(device->Create(&root));
        device->SetVisible(true);
    }
    void TearDown() override
    {
        // The check allows for a test that has already destroyed the device itself. Shutdown comes
        // before the reset, while the ball is still a complete object.
        if (device)
            device->Shutdown();
        device.reset();
        KitTest::TearDown();
    }

public:
    // The colour of canvas pixel (x, y) as it would be stored for `color`.
    static bool PixelIs(const ImageView& canvas, int32_t x, int32_t y, UiColor color)
    {
        // Painting one opaque pixel with the same fill routine gives the expected bytes, so the
        // comparison does not depend on how a colour is packed or in what order its channels are
        // stored.
        ImageView one;
        one.Create(false, 1, 1, false);
        UiFillRect(0, 0, one, nullptr, color, 255);
        // A pixel takes three bytes, so x = 4 starts at byte 12 of its row. The coordinates are
        // not checked and must lie inside the canvas.
        const uint8_t* a = canvas.Row(y) + x * 3;
        const uint8_t* b = one.Row(0);
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }

protected:
    // Declared ahead of the device so that it is destroyed after it, and the device has an
    // installed host for its whole life.
    FakeDeviceHost deviceHost;
    std::unique_ptr<TestDevice> device;
};

}  // namespace devtest
