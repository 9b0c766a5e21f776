#pragma once
#include "comm/sync/JoystickSetup.h"
#include "comm/sync/JoystickState.h"

#include <cstdint>
#include <string>

class ComPortHost;
class Font;
class UiBall;
class DeviceBaseBall;
class DialogBall;
class EventRKey;
class EventWKey;
class TimecodeSource;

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
    // The time-code automation's Read (its chase) or Write (its event recording) is switched on:
    // the device balls show their clock while either is.
    virtual bool IsAutomationReadOrWrite() = 0;
    // The time code the automation follows, which the device balls' header clocks show; null when
    // there is none (the clocks then read 0:00:00).
    virtual TimecodeSource* GetTimecodeSource() { return nullptr; }

    // A new key on the event list's lock, taken for reading or writing; the caller deletes it to
    // release the lock. Null when no key could be made. Any thread.
    virtual EventRKey* GetEventRKey() = 0;
    virtual EventWKey* GetEventWKey() = 0;

    // The anti-aliased drawing switch of the round loudness displays, and whether the host runs as
    // the second-generation controller (or its simulation), which keeps their buffers.
    virtual bool IsAntiAliasEnabled() { return true; }
    virtual bool IsGen2Mode() { return false; }
    // The "GaugeTPMeters" setting: loudness editors show their true-peak meters where the device
    // has no switch of its own; the setter stores it (false when it could not be stored).
    virtual bool IsGaugeTPMeters() const { return true; }
    virtual bool SetGaugeTPMeters(bool) { return false; }
    // The "StartPage" setting: 1..4 for the engine pages "E1".."E4", 0 for the frame page.
    virtual int32_t GetStartPage() { return 0; }

    // The "StickyClip" setting: the frames offer a clip-reset button.
    virtual bool IsClipSticky() { return false; }
    // The automatic loudness-log retrieval: the "AutoLogEnabled" setting, whether its task exists
    // and is busy with a run, whether an engine of a slot is chosen for it, and an engine's state
    // there (0 idle, 1 done, 2 in progress, 3 failed).
    virtual bool IsAutoLogSettingOn() { return false; }
    virtual bool HasAutoLogTask() { return false; }
    virtual bool IsAutoLogBusy() { return false; }
    virtual bool IsAutoLogEngineChosen(int32_t /*slot*/, int32_t /*engine*/) { return false; }
    virtual int32_t GetAutoLogEngineState(int32_t /*slot*/, int32_t /*engine*/) { return 0; }
    // The retrieval's count-down text to its next run ("--" while it has none).
    virtual std::string GetAutoLogCountdownText() { return std::string(); }
    // The hardware mode (0 desktop, 1 and 2 the controller generations, 3 the simulation) and the
    // extended utility mode (0 none, 1 "SERVICE", 2 "DEVELOP", 3 "TESTSERVER", 4 "DEBUGSERVER").
    virtual int32_t GetHardwareMode() { return 0; }
    virtual int32_t GetUtilityMode() { return 0; }
    enum : int32_t { UTILITY_NONE = 0, UTILITY_SERVICE = 1, UTILITY_DEVELOP = 2 };
    // "DEVELOP": extra system-log lines.
    bool IsDevelopMode() { return GetUtilityMode() == UTILITY_DEVELOP; }
    // The "NetworkUpdatePath" folder (ends in "/" when set) and its setter, which stores the key.
    virtual std::string GetUpdateFolder() { return std::string(); }
    virtual bool SetUpdateFolder(const char*) { return false; }
    // The version-info file in the data folder and the "VersionInfoURL" setting it is fetched
    // from (UI thread).
    virtual std::string GetVersionInfoPath() { return std::string(); }
    virtual std::string GetVersionInfoUrl() { return std::string(); }
    // The application's version text ("major.minor").
    virtual std::string GetApplicationVersion() { return std::string(); }
    // The common loudness-log folder, ending in a separator; empty when none is set.
    virtual std::string GetGaugeLogFolder() { return std::string(); }
    virtual bool SetGaugeLogFolder(const char*) { return false; }
    // The "NetworkBankPath" folder of the frames' bank files (ends in "/" when set) and its
    // setter, which stores the key; the data folder's path of `name` (empty when there is none).
    virtual std::string GetBankFolder() { return std::string(); }
    virtual bool SetBankFolder(const char*) { return false; }
    virtual std::string GetDataPathOf(const std::string&) { return std::string(); }
    // The documents folder's path of `name` (empty when there is none).
    virtual std::string GetDocumentsPathOf(const std::string&) { return std::string(); }
    // A disk-service result `code` (1..18) as the media error message in `dialog` over `parent`;
    // nothing for 0.
    virtual void ShowMediaErrorDialog(UiBall*, DialogBall*, int32_t) {}
    // `path` shortened to `width` pixels in `font` for display; unchanged by default.
    virtual std::string ShortenPath(const std::string& path, int32_t, const Font*) { return path; }

    // The not-detected dialog's answers: "Detect" looks for devices again and reports what start-up
    // could not find; "Remove" frees `slot` (its ball goes later, on the root's tick) and shows the
    // controller pages.
    virtual void DetectDevices() {}
    virtual void RemoveDeviceSlot(int32_t /*slot*/) {}
    // A 16-bit value of a device's section of the settings file (the section is the device's slot
    // name); the writer stores the key at once. UI thread.
    virtual int16_t ReadDeviceSettingShort(const char* /*section*/, const char* /*key*/, int16_t def) { return def; }
    virtual bool WriteDeviceSettingShort(const char* /*section*/, const char* /*key*/, int16_t /*value*/) { return false; }
    // A preset recall the operator made on a device, for the automation's event recording.
    virtual void RecordRecallEvent(int32_t /*slot*/, uint8_t /*kind*/, uint16_t /*number*/) {}

    // The controller's MIDI joystick as the root keeps it (only index 0 exists): copies of its setup
    // and state, taken under the root's joystick mutex; any thread.
    virtual void GetJoystickSetup(int /*index*/, JoystickSetup& setup) { setup = JoystickSetup(); }
    virtual void GetJoystickState(int /*index*/, JoystickState& state) { state = JoystickState(); }
    // The state's change counter, read without the mutex so that a view may compare it on every tick.
    virtual uint32_t GetJoystickChangeCount() { return 0; }
    // Latches (1) or releases (0) the grab switch and counts one change.
    virtual void SetJoystickSwitch(int /*index*/, uint8_t /*value*/) {}

    // The root ball's size in pixels.
    virtual int32_t GetRootWidth() = 0;
    virtual int32_t GetRootHeight() = 0;

    // The installed host, or null.
    static void Install(DeviceHost* host);
    static DeviceHost* Get();
};
