#pragma once
#include "comm/sync/FaderFrame.h"
#include "comm/sync/FaderState.h"
#include "comm/sync/JoystickSetup.h"
#include "comm/sync/JoystickState.h"

#include <cstdint>

class Event;
class SyncOwner;

// What the synchronisation tasks need of the root: the controller's faders, the external joystick
// and the refresh wake-up. The root implements it and installs it once at start-up; tests install
// a fake. Every operation may be called from any synchronisation thread, with that task's mutex
// held; the root takes its own locks inside and never calls back into a task while holding them.
class SyncHost {
public:
    virtual ~SyncHost() = default;

    // Moves the faders of the frame's mask, only when `owner` is the device shown.
    virtual void MoveFaders(const SyncOwner* owner, const FaderFrame& frame) = 0;
    // The fader report for `owner`; false when it is not the device shown or nothing changed.
    virtual bool ReadFaders(const SyncOwner* owner, FaderState& state) = 0;
    // Signalled when the faders report something; null when there are no faders.
    virtual Event* GetFaderEvent() = 0;

    // Joystick records (only index 0 exists; other indexes read index 0 and change nothing).
    virtual uint32_t GetJoystickSetupChangeCount() = 0;
    virtual void GetJoystickSetup(int index, JoystickSetup& setup) = 0;
    virtual void GetJoystickState(int index, JoystickState& state) = 0;
    // Copies position and switch and counts one change.
    virtual void SetJoystickPosition(int index, const JoystickState& state) = 0;
    // The stick's controllers moved it: copies the position and, when `flipSwitch`, flips the grab
    // switch from what it is now, so that a latch set on screen meanwhile is kept; one change.
    virtual void MoveJoystick(int index, int16_t x, int16_t y, bool flipSwitch) = 0;

    // Parameters changed: the UI thread should distribute them soon.
    virtual void PostParamRefresh() = 0;

    // The installed host, or null.
    static void Install(SyncHost* host);
    static SyncHost* Get();
};
