#pragma once
#include "comm/sync/JoystickSetup.h"
#include "comm/sync/JoystickState.h"
#include "comm/sync/SyncHost.h"
#include "device/DeviceHost.h"
#include "device/events/EventList.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/SysLog.h"
#include "shell/AutoTaskHost.h"
#include "shell/DebugLineRing.h"
#include "device/DeviceType.h"
#include "shell/DiscoveredDevice.h"
#include "shell/HardwareMode.h"
#include "shell/HelmPortal.h"
#include "ui/ColorSchemes.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"
#include "ui/widgets/DialogBall.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class AutoLogStatus;
class DeviceBaseBall;
class EventRKey;
class EventWKey;
class FaderTask;
class HelmAutoTask;
class HelmDeviceBall;
class HidBackend;
class HostBall;
class PortPathSource;
class PortTable;
class ServiceBrowser;
class SettingsAccess;

// The root page and the manager of everything that concerns devices: the theme record, the
// settings cache (every setter writes its key at once), the system log, the ports, discovery and
// the eight device slots, the joystick records and the event list. One exists at a time, reached
// through Get(). UI thread, except where an operation says otherwise.
class HelmBall : public UiBall, public SysLogSink, public SyncHost, public DeviceHost, public AutoTaskHost {
public:
    // The hardware modes under the root's name too (HelmBall::HW_DESKTOP ...).
    using enum ::HardwareMode;
    // Extended modes ("HelmUtilityExtMode").
    enum : int32_t { EXT_NONE = 0, EXT_SERVICE = 1, EXT_DEVELOP = 2, EXT_TESTSERVER = 3, EXT_DEBUGSERVER = 4 };

    static constexpr int SLOT_COUNT = 8;
    static constexpr int REMOTE_COUNT = 10;
    static constexpr int SYSLOG_LINE = 1000;                    // a line keeps at most 999 characters
    static constexpr uint32_t TICK_INTERVAL_MS = 49;           // the children tick when more has passed
    static constexpr int DISCOVERY_BAUD = 57600;
    static constexpr uint32_t BROWSER_ID = 999999;
    static constexpr const char* BROWSER_NAME = "HvHelm";
    static constexpr const char* VERSION = "8.4.00";
    static constexpr const char* VERSION_BUILD = "8.4.00 - 30457";

    static constexpr const char* SETTINGS_SECTION = "HelmSetup";
    static constexpr const char* HOST_SECTION = "HostSetup";
    static constexpr const char* REMOTE_SECTION = "RemoteSetup";

    // `settings` (not owned, may be null) must outlive the root ball; so must `paths` and `hid`
    // when given (without them the root keeps its own: COM paths from the settings' "SerialPorts"
    // and the system's HID interfaces). In hardware mode 1 there is no HID-port list.
    HelmBall(::HardwareMode hardwareMode, SettingsAccess* settings, const PortPathSource* paths = nullptr,
             HidBackend* hid = nullptr);
    ~HelmBall() override;

    static HelmBall* Get();

    // Becomes child 10 of the host ball at (x, y), 640 by 480, not owned, takes the host's folders
    // and loads the settings.
    bool AttachToHost(HostBall* host, int32_t x, int32_t y);
    // Builds the controller pages, discovers the devices, fills the slots, places the portal, shows
    // the controller pages, reads the current event list and reports start-up errors.
    void Startup();
    // The controller's own pages under the root, hidden (the first step of start-up).
    void BuildControllerPages();
    // Switches between the controller's own pages (true) and the current slot's device ball.
    void ShowHelmDeviceBall(bool show);
    // Shows the text of a media error code in `dialog` on `parent` (nothing for code 0).
    void ShowMediaErrorDialog(UiBall* parent, DialogBall* dialog, int32_t code);
    static const char* MediaErrorText(int32_t code);
    // The message dialog on the root with the one start-up error there is, if any.
    void ReportStartupErrors();
    // Replaces the list by the events of a file in the data folder (null: "current.evl").
    bool ReadEventList(const char* name);
    // Writes the list under the caller's key to a file in the data folder (null: "current.evl").
    bool WriteEventList(EventRKey& key, const char* name);
    // An image of the program's resources through the platform host; false when it has none.
    bool LoadImageFromResource(ImageBuffer& image, int32_t number);

    // --- theme -------------------------------------------------------------------------------
    // Fills the colour table from the selected scheme, refreshes the tinted and prepared images and
    // the root's background, and sends NOTIFY_COLORS_CHANGED down from the root.
    void ApplyColorScheme();
    // Stores the number, writes "ColorSchemeNo" (flushed on the controller) and applies it.
    void SetColorScheme(int32_t number);
    // False, changing nothing, for a number outside 1000..1005 or colours that fail the luminance
    // rule; otherwise stores and writes the scheme and "ColorSchemeNo", then applies it.
    bool SetUserColorScheme(int32_t number, const SchemeBase& colors);

    UiTheme& Theme() { return m_theme; }
    ::HardwareMode HardwareMode() const { return m_hardwareMode; }
    bool IsController() const { return m_hardwareMode != HW_DESKTOP; }

    // --- settings ----------------------------------------------------------------------------
    // Reads every cached key in its order; values outside their ranges are limited to them.
    void LoadSettings();
    // The data and documents folders (ending in "/") that the defaults of the log file and the
    // desktop's update and gauge-log folders are made from; given by the host before loading.
    void SetFolders(std::string dataFolder, std::string documentsFolder);

    bool SetNetworkUpdatePath(const char* path);
    bool SetNetworkBankPath(const char* path);
    bool SetNetworkAutoPath(const char* path);
    bool SetNetworkGaugeLogPath(const char* path);
    bool SetSysLogFile(const char* path);
    bool SetSysLogOn(bool on);
    bool SetAutoLogEnabled(bool on);
    bool SetAutoLogTimeInterval(const char* text);
    bool SetAutoLogTimeStart(const char* text);
    bool SetAutoLogEngine(int slot, int engine, bool on);
    bool SetShowCursor(bool on);
    bool SetDisplayBrightness(int32_t value);                 // limited to 18..127
    bool SetFaderTouch(bool on);
    bool SetFaderTouchThresholds(int32_t ac, int32_t dc);      // each limited to 0..127
    bool SetAutoSyncDeviceNo(int32_t slot);                    // limited to 0..7
    bool SetAutoStartOffset(bool on);
    bool SetStickyClip(bool on);
    bool SetGaugeTPMeters(bool on);
    bool SetLockDeviceUI(bool on);
    bool SetSerialPortEnabled(int index, bool on);
    bool SetAntiAliasMode(bool on);
    // In memory only; the key is read at start and the window's z-order set only then.
    void SetAlwaysOnTopFlag(bool on) { m_alwaysOnTop = on; }

    const char* GetNetworkUpdatePath() const { return m_networkUpdatePath.c_str(); }
    const std::string& GetNetworkBankPath() const { return m_networkBankPath; }
    const std::string& GetNetworkAutoPath() const { return m_networkAutoPath; }
    const std::string& GetNetworkGaugeLogPath() const { return m_networkGaugeLogPath; }
    std::string GetSysLogFile();
    bool IsSysLogOn();
    bool IsShowCursor() const { return m_showCursor; }
    int16_t GetDisplayBrightness() const { return m_displayBrightness; }
    bool IsFaderTouch() const { return m_faderTouch; }
    int16_t GetFaderTouchACThreshold() const { return m_faderTouchAC; }
    int16_t GetFaderTouchDCThreshold() const { return m_faderTouchDC; }
    int16_t GetAutoSyncDeviceNo() const { return m_autoSyncDeviceNo; }
    bool IsAutoStartOffset() const { return m_autoStartOffset.load(); }
    bool IsAutoLogEnabled() const { return m_autoLogEnabled; }
    const std::string& GetAutoLogTimeInterval() const { return m_autoLogTimeInterval; }
    const std::string& GetAutoLogTimeStart() const { return m_autoLogTimeStart; }
    int16_t GetAutoLogTimeBetween() const { return m_autoLogTimeBetween; }
    bool IsAutoLogShowIndication() const { return m_autoLogShowIndication; }
    uint32_t GetAutoLogEngines() const { return m_autoLogEngines; }
    bool IsAutoLogEngine(int slot, int engine) const;
    bool IsStickyClip() const { return m_stickyClip; }
    bool IsLockDeviceUI() const { return m_lockDeviceUI; }
    bool IsGaugeTPMeters() const { return m_gaugeTPMeters; }
    bool IsAlwaysOnTop() const { return m_alwaysOnTop; }
    int32_t GetStartPage() const { return m_startPage; }      // 0 "Frame", 1..4 "E1".."E4"
    uint32_t GetSerialPortMask() const { return m_serialPortMask; }
    bool IsSerialPortEnabled(int index) const;
    int32_t GetExtMode() const { return m_extMode.load(); }
    // "DEVELOP" or "DEBUGSERVER": the system log and the debug page are on. Any thread.
    bool IsDebugMode() const;
    // Read from the settings at every call in "DEVELOP"; on everywhere else.
    bool IsAntiAliasEnabled();

    // --- system log --------------------------------------------------------------------------
    // A printf-style line to the debug page and, when "SysLogOn", the "SysLogFile" (local-time
    // prefix). Nothing outside the debug modes or before the controller pages exist. Any thread;
    // outside text goes in as an argument, never as the format.
    void WriteSysLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The lower layers' lines (SysLog) arrive here.
    void WriteLine(const char* line) override;
    DebugLineRing& GetDebugLines() { return m_debugLines; }

    // --- joystick (any thread, under the joystick mutex) -------------------------------------
    uint32_t GetJoystickSetupChangeCount() override;
    void GetJoystickSetup(int index, JoystickSetup& setup) override;
    // "Joystick0": six decimal numbers separated by commas, each field limited to its range. False,
    // leaving `setup` untouched, for any other text.
    static bool ParseJoystickSetup(std::string_view text, JoystickSetup& setup);
    // Index 0 only: stores, counts one change and writes "Joystick0" (flushed on the controller).
    void SetJoystickSetup(int index, const JoystickSetup& setup);
    void GetJoystickState(int index, JoystickState& state) override;
    void SetJoystickPosition(int index, const JoystickState& state) override;
    void SetJoystickSwitch(int index, uint8_t value);

    // --- event list --------------------------------------------------------------------------
    // A new key holding the event-list lock; deleting it releases the lock. Any thread.
    EventRKey* GetEventRKey() override;
    EventWKey* GetEventWKey() override;

    // --- faders and refresh (SyncHost) --------------------------------------------------------
    void MoveFaders(const SyncOwner* owner, const FaderFrame& frame) override;
    bool ReadFaders(const SyncOwner* owner, FaderState& state) override;
    Event* GetFaderEvent() override;
    // Any thread: the next tick broadcasts NOTIFY_DEVICE_DATA.
    void PostParamRefresh() override;

    // --- widget tree -------------------------------------------------------------------------
    bool Tick(uint32_t count, uint32_t now) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    HelmDeviceBall* GetHelmDeviceBall() { return m_helmDeviceBall.load(); }
    HelmPortal& GetPortal() { return m_portal; }
    DialogBall& GetMessageDialog() { return m_messageDialog; }
    // The device ball shown now; null while the controller pages are shown.
    DeviceBaseBall* GetCurrentDeviceBall() { return m_currentDeviceBall; }
    int GetSelectedSlot() const { return m_currentSlot; }
    void SetSelectedSlot(int slot);

    // The time-code automation (made with the root, started at start-up, stopped first at the end).
    HelmAutoTask& GetAutoTask() { return *m_autoTask; }
    // The log-retrieval task's state; null while there is no such task.
    const AutoLogStatus* GetAutoLogStatus() const { return m_autoLog; }
    void SetAutoLogStatus(const AutoLogStatus* status) { m_autoLog = status; }

    // --- AutoTaskHost ------------------------------------------------------------------------
    EventList& GetEventList() override { return m_eventList; }
    bool GetAutoStartOffset() override { return m_autoStartOffset.load(); }
    Mutex& GetSlotLock() override { return m_slotLock; }
    DeviceBaseBall* GetSlotDeviceBall(int slot) override { return GetDeviceBall(slot); }

    // --- DeviceHost --------------------------------------------------------------------------
    ComPortHost* GetComPortHost() override;
    bool DiscoveredDeviceOffersUpload(const char* name) override;
    int32_t GetSelectedFaderSlot() override;
    void SelectFaderSlot(int32_t fader, DeviceBaseBall* device) override;
    void RefreshFaderSlot(DeviceBaseBall* device) override;
    bool IsDeviceUiLocked() override { return m_lockDeviceUI; }
    bool IsControllerMode() override { return IsController(); }
    bool IsAutomationRunning() override;
    int32_t GetRootWidth() override { return Width(); }
    int32_t GetRootHeight() override { return Height(); }

    // --- discovery ---------------------------------------------------------------------------
    static int32_t DeviceTypeFromName(const char* name);

    const char* GetSlotName(int slot) const;
    bool IsSlotAssigned(int slot) const;
    int32_t GetSlotDeviceType(int slot) const;
    int32_t GetConfigChangeCount() const { return m_configChangeCount; }
    bool AreSlotsChanged() const { return m_slotsChanged; }
    const std::string& GetRemoteAddress(int n) const;   // n = 1..10

    // Reads "IP1".."IP10" into the service browser; an empty one is written back as "0.0.0.0".
    void LoadRemoteSetup();
    ServiceBrowser* GetServiceBrowser() { return m_comServer.get(); }
    PortTable& GetPortTable() { return *m_ports; }

    void ClearDiscoveredDevices();
    int GetDiscoveredDeviceCount() const { return static_cast<int>(m_discovered.size()); }
    DiscoveredDevice* GetDiscoveredDevice(int index);
    DiscoveredDevice* FindDiscoveredDevice(const char* name);
    HvcomDisk* GetDiskService(int n);
    std::string GetDiscoveredDeviceLabel(int n);
    // One per device with a disk service: a service that answers through two adapters replaces itself.
    int GetDiskServiceCount() const;
    // Adds the unit that answered the identity request on a port (nothing when its type and id are listed).
    void AddSerialDevice(int16_t port, const uint8_t* reply);

    // Frees every other slot of the same name, takes the name (none frees the slot), writes
    // "Device%d" and flags the slots for rebuilding at the next tick. False when nothing changed.
    bool AssignDeviceSlot(int slot, const char* name);
    // One discovery pass over the enabled serial ports, the HID devices and the network.
    void DiscoverDevices();
    // Reads "Device1".."Device8" and rebuilds the slots.
    void LoadDeviceSlots();
    // Keeps each slot's ball while it still fits the slot's name, makes the missing ones through
    // the families' factories and binds them to their discovered devices.
    void RebuildDeviceSlots();
    DeviceBaseBall* GetDeviceBall(int slot) const;

    bool HasSerialError() const { return m_serialError; }
    bool HasUsbError() const { return m_usbError; }

private:
    void BindDeviceBall(DeviceBaseBall& ball, const DiscoveredDevice& device);
    void DeleteDeviceBall(int slot);
    // The services of one discovery reply go to the entry of their device, made when new.
    void TakeOverService(HvcomService* service);
    // The n-th discovered device with a disk service; null when there are fewer.
    DiscoveredDevice* DiskDevice(int n);
    DiscoveredDevice& FindOrInsertDevice(int32_t type, uint32_t id, const char* name, const char* description);
    bool WriteSetting(const char* key, const char* text, bool alwaysFlush);
    bool WriteSettingInt(const char* key, int32_t value, bool alwaysFlush);
    bool WriteOnOff(const char* key, bool on, bool alwaysFlush) { return WriteSetting(key, on ? "ON" : "OFF", alwaysFlush); }
    // Stores the text in its cache field and writes it under `key`, flushed at once.
    bool StoreText(std::string& field, const char* key, std::string text);
    bool StorePath(std::string& field, const char* key, const char* path);
    // Sets or clears `bits` of "AutoLogEngines" and writes the mask, flushed at once.
    bool StoreAutoLogEngines(uint32_t bits, bool on);
    void LoadPath(std::string& field, const char* key, const std::string& desktopDefault);
    // The one road of a log line into the debug page's ring and the log file; drops its own line end.
    void WriteSysLogLine(char* line);
    uint32_t DefaultSerialPortMask() const;
    // The controller's fader board, which takes the brightness and touch settings; null on the desktop.
    static FaderTask* FaderBoard();
    // The ball shown and its mirror for the synchronisation threads change together.
    void SetCurrentDeviceBall(DeviceBaseBall* ball);


    ::HardwareMode m_hardwareMode;
    SettingsAccess* m_settings;   // not owned

    DeviceBaseBall* m_currentDeviceBall = nullptr;
    std::unique_ptr<HelmAutoTask> m_autoTask;
    const AutoLogStatus* m_autoLog = nullptr;         // not owned
    std::unique_ptr<ServiceBrowser> m_comServer;
    std::vector<std::unique_ptr<DiscoveredDevice>> m_discovered;   // sorted by type, then id
    std::unique_ptr<PortPathSource> m_ownPaths;   // when no paths were given
    std::unique_ptr<HidBackend> m_ownHid;         // when no HID backend was given
    std::unique_ptr<PortTable> m_ports;
    bool m_serialError = false;
    bool m_usbError = false;

    UiTheme m_theme;
    DialogBall m_messageDialog;
    std::atomic<HelmDeviceBall*> m_helmDeviceBall{nullptr};   // owned; read by logging threads

    // Settings cache.
    bool m_showCursor = false;
    std::string m_networkUpdatePath;
    std::string m_networkBankPath;
    std::string m_networkAutoPath;
    std::string m_networkGaugeLogPath;
    int16_t m_displayBrightness = 127;
    bool m_faderTouch = false;
    int16_t m_faderTouchAC = 20;
    int16_t m_faderTouchDC = 119;
    int16_t m_autoSyncDeviceNo = 0;
    std::atomic<bool> m_autoStartOffset{false};   // read by the automation task
    bool m_autoLogEnabled = false;
    std::string m_autoLogTimeInterval = "1 Day";
    std::string m_autoLogTimeStart = "Mon:03:10";
    int16_t m_autoLogTimeBetween = 0;
    bool m_autoLogShowIndication = false;
    uint32_t m_autoLogEngines = 0;
    bool m_stickyClip = false;
    bool m_lockDeviceUI = false;
    bool m_gaugeTPMeters = true;
    bool m_alwaysOnTop = false;
    int32_t m_startPage = 0;
    uint32_t m_serialPortMask = 0;
    std::atomic<int32_t> m_extMode{EXT_NONE};
    std::string m_dataFolder;
    std::string m_documentsFolder;

    std::mutex m_sysLogMutex;
    std::string m_sysLogFile;   // guarded by m_sysLogMutex
    bool m_sysLogOn = false;    // guarded by m_sysLogMutex
    DebugLineRing m_debugLines;

    // Slot table.
    std::string m_slotNames[SLOT_COUNT];
    std::string m_remoteAddresses[REMOTE_COUNT];

    Mutex m_joystickMutex;
    JoystickSetup m_joystickSetup;    // guarded by m_joystickMutex
    JoystickState m_joystickState;    // guarded by m_joystickMutex
    uint32_t m_joystickSetupChanges = 0;   // guarded by m_joystickMutex

    EventList m_eventList;

    int32_t m_configChangeCount = 0;
    std::atomic<bool> m_refresh{false};   // set by synchronisation threads, cleared by the tick
    std::atomic<const SyncOwner*> m_shownOwner{nullptr};   // the device ball shown, for the fader calls
    int m_currentSlot = 0;
    Mutex m_slotLock;   // held while the device balls are replaced; the automation task holds it to use them
    std::unique_ptr<DeviceBaseBall> m_deviceBalls[SLOT_COUNT];   // changed under m_slotLock
    bool m_slotsChanged = false;
    uint32_t m_lastTick = 0;

    HelmPortal m_portal{*this};
};
