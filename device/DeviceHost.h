#pragma once
#include <cstdint>

class ComPortHost;
class DeviceBaseBall;
class EventRKey;
class EventWKey;

// What the device framework needs of the root ball and the host ball, which live above it: the
// port table, the discovered devices, the host's single on-screen fader strip, the operator's
// device-UI lock, the hardware mode, the automation's state, the event-list keys and the root's
// size. The root implements it and installs it once at start-up; tests install a fake. Every
// operation is called on the UI thread unless noted.
class DeviceHost {
public:
    virtual ~DeviceHost() = default;

    // The owner of every serial and HID port; any thread (a device ball acquires its port, its
    // synchronisation task claims, reads and writes it). Null when there is none.
    virtual ComPortHost* GetComPortHost() = 0;

    // True when discovery found a device of exactly this name and it offers a software-upload
    // service (of either kind).
    virtual bool DiscoveredDeviceOffersUpload(const char* name) = 0;

    // The fader slot the single on-screen fader strip controls: 0..5, or -1 when no slot is
    // selected (no single strip, or none chosen yet).
    virtual int32_t GetSelectedFaderSlot() = 0;
    // Moves the single strip to fader `fader` of `device`; only while a slot is selected.
    virtual void SelectFaderSlot(int32_t fader, DeviceBaseBall* device) = 0;
    // The strip shows what `device`'s fader field of the selected slot shows now.
    virtual void RefreshFaderSlot(DeviceBaseBall* device) = 0;

    // The operator's "LockDeviceUI" setting.
    virtual bool IsDeviceUiLocked() = 0;
    // A controller (hardware mode other than the desktop): presses on parameter fields pick
    // parameters for the faders instead of dragging them.
    virtual bool IsControllerMode() = 0;
    // The time-code automation task is enabled and running.
    virtual bool IsAutomationRunning() = 0;

    // A new key on the event list's lock, taken for reading or writing; the caller deletes it to
    // release the lock. Null when no key could be made. Any thread.
    virtual EventRKey* GetEventRKey() = 0;
    virtual EventWKey* GetEventWKey() = 0;

    // The anti-aliased drawing switch of the round loudness displays, and whether the host runs as
    // the second-generation controller (or its simulation), which keeps their buffers.
    virtual bool IsAntiAliasEnabled() { return true; }
    virtual bool IsGen2Mode() { return false; }
    // The extended mode "DEVELOP": extra system-log lines.
    virtual bool IsDevelopMode() { return false; }
    // The "StartPage" setting: 1..4 for the engine pages "E1".."E4", 0 for the frame page.
    virtual int32_t GetStartPage() { return 0; }

    // The root ball's size in pixels.
    virtual int32_t GetRootWidth() = 0;
    virtual int32_t GetRootHeight() = 0;

    // The installed host, or null.
    static void Install(DeviceHost* host);
    static DeviceHost* Get();
};
