#pragma once
// Test doubles for the synchronisation task base: a root that records fader moves and keeps the
// joystick records, a device ball that answers parameter ranges, and a system-log capture. The
// family task over the mirror is tests/support/FakeMirrorTask.
#include "comm/sync/SyncBaseTask.h"
#include "comm/sync/SyncHost.h"
#include "comm/sync/SyncOwner.h"
#include "platform/posix/SysLog.h"
#include "tests/support/FakeMirrorTask.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace synctest {

using Bytes = FakeMirrorTask::Bytes;

// Installed from construction to destruction. The destructor installs null whatever was there
// before, so two of these must not overlap in time.
class FakeHost : public SyncHost {
public:
    FakeHost() { SyncHost::Install(this); }
    ~FakeHost() override { SyncHost::Install(nullptr); }

    void MoveFaders(const SyncOwner* owner, const FaderFrame& frame) override
    {
        std::lock_guard<std::mutex> hold(lock);
        moves.push_back(frame);
        lastOwner = owner;
    }
    bool ReadFaders(const SyncOwner*, FaderState& state) override
    {
        std::lock_guard<std::mutex> hold(lock);
        // Each call hands out the oldest queued state and removes it; false means the queue is
        // empty and leaves the caller's state as it was.
        if (pendingStates.empty())
            return false;
        state = pendingStates.front();
        pendingStates.erase(pendingStates.begin());
        return true;
    }
    Event* GetFaderEvent() override { return nullptr; }
    uint32_t GetJoystickSetupChangeCount() override { return setupCount; }
    void GetJoystickSetup(int, JoystickSetup& out) override { out = setup; }
    void GetJoystickState(int, JoystickState& out) override
    {
        std::lock_guard<std::mutex> hold(lock);
        out = joystick;
    }
    void SetJoystickPosition(int index, const JoystickState& state) override
    {
        std::lock_guard<std::mutex> hold(lock);
        if (index != 0)
            return;
        joystick.x = state.x;
        joystick.y = state.y;
        joystick.grabSwitch = state.grabSwitch;
        // The count is the host's own and the caller's changeCount is not taken over, so every
        // accepted write shows up as a change, even one with equal values.
        ++joystick.changeCount;
        published.push_back(joystick);
    }
    void MoveJoystick(int index, int16_t x, int16_t y, bool flipSwitch) override
    {
        std::lock_guard<std::mutex> hold(lock);
        if (index != 0)
            return;
        joystick.x = x;
        joystick.y = y;
        if (flipSwitch)
            joystick.grabSwitch = joystick.grabSwitch ? 0 : 1;
        ++joystick.changeCount;
        published.push_back(joystick);
    }
    void PostParamRefresh() override { ++refreshes; }

    void SetSetup(const JoystickSetup& s)
    {
        setup = s;
        ++setupCount;
    }

    std::mutex lock;
    std::vector<FaderFrame> moves;
    const SyncOwner* lastOwner = nullptr;
    std::vector<FaderState> pendingStates;
    JoystickSetup setup;
    uint32_t setupCount = 0;
    JoystickState joystick;
    std::vector<JoystickState> published;
    std::atomic<int> refreshes{0};
};

// The controller reports fader `fader` at `position`; the task takes it on a pass now.
template <class Task>
void ReportFader(Task& task, FakeHost& host, int fader, uint8_t position)
{
    FaderState state;
    // One bit per fader in a single byte, so fader must be 0 to 7; fader 3 gives 0x08.
    state.moved = static_cast<uint8_t>(1u << fader);
    state.position[fader] = position;
    host.pendingStates.push_back(state);
    Mutex::Key key(task.GetMutex());
    task.PollFaders();
}

// Ranges by (type, group, id); a parameter with a value list maps list position i to value 10 * i.
class FakeOwner : public SyncOwner {
public:
    int32_t GetSlotIndex() const override { return slot; }
    bool GetParamScale(uint8_t type, uint8_t group, int32_t id, SyncParamScale& out) override
    {
        // Only the presence of the key counts, not the bool stored with it. A listed group without
        // its own scale gets 0, 100, -1.
        if (!groups.count({ type, group }))
            return false;
        const auto it = scales.find({ type, group, id });
        out = it != scales.end() ? it->second : SyncParamScale{ 0, 100, -1 };
        return true;
    }
    // Integer division drops the remainder: value 25 becomes index 2, which maps back to 20.
    int32_t ParamValueToIndex(uint8_t, uint8_t, int32_t, int32_t value) override { return value / 10; }
    int32_t ParamIndexToValue(uint8_t, uint8_t, int32_t, int32_t index) override { return index * 10; }

    int32_t slot = 0;
    std::map<std::pair<uint8_t, uint8_t>, bool> groups;
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, SyncParamScale> scales;
};

}  // namespace synctest
