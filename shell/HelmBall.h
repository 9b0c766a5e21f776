#pragma once
#include "comm/sync/JoystickSetup.h"
#include "comm/sync/JoystickState.h"
#include "comm/sync/SyncHost.h"
#include "device/DeviceHost.h"
#include "device/events/EventList.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/SysLog.h"
#include "shell/AutoLogHost.h"
#include "shell/AutoLogStatus.h"
#include "shell/AutoTaskHost.h"
#include "shell/DebugLineRing.h"
#include "device/DeviceType.h"
#include "shell/DeviceSlots.h"
#include "shell/DiscoveredDevice.h"
#include "shell/HardwareMode.h"
#include "shell/HelmPortal.h"
#include "shell/HelmSettings.h"
#include "ui/ColorSchemes.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"
#include "ui/widgets/DialogBall.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class AutoLogStatus;
class DeviceBaseBall;
class EventRKey;
class EventWKey;
class FaderTask;
class HelmAutoLogTask;
class HelmAutoTask;
class HelmDeviceBall;
class HidBackend;
class HostBall;
class PortPathSource;
class PortTable;
class ServiceBrowser;
class SettingsAccess;

// The root page and the manager of everything that concerns devices: the theme record, the
// settings (HelmSettings: every setter writes its key at once), the system log, the ports,
// discovery and the eight device slots (DeviceSlots), the joystick records and the event list. One
// exists at a time, reached through Get(). UI thread, except where an operation says otherwise.
class HelmBall : public UiBall, public SysLogSink, public SyncHost, public DeviceHost, public AutoTaskHost,
                 public AutoLogHost {
public:
    // The hardware modes under the root's name too (HelmBall::HW_DESKTOP ...).
    using enum ::HardwareMode;
    // Extended modes ("HelmUtilityExtMode").
    using enum HelmSettings::ExtMode;

    static constexpr int SLOT_COUNT = DeviceSlots::SLOT_COUNT;
    static constexpr int REMOTE_COUNT = HelmSettings::REMOTE_COUNT;
    static constexpr int SYSLOG_LINE = 1000;                    // a line keeps at most 999 characters
    static constexpr uint32_t TICK_INTERVAL_MS = 49;           // the children tick when more has passed
    static constexpr int DISCOVERY_BAUD = DeviceSlots::DISCOVERY_BAUD;
    static constexpr uint32_t BROWSER_ID = DeviceSlots::BROWSER_ID;
    static constexpr const char* BROWSER_NAME = DeviceSlots::BROWSER_NAME;
    static constexpr const char* VERSION = "8.4.00";
    static constexpr const char* VERSION_BUILD = "8.4.00 - 30457";

    static constexpr const char* SETTINGS_SECTION = HelmSettings::HELM_SECTION;
    static constexpr const char* HOST_SECTION = HelmSettings::HOST_SECTION;
    static constexpr const char* REMOTE_SECTION = HelmSettings::REMOTE_SECTION;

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
    void ShowMediaErrorDialog(UiBall* parent, DialogBall* dialog, int32_t code) override;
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
    // Stores the number, writes "ColorSchemeNo" (flushed on the controller) and applies it; false
    // when the key could not be written.
    bool SetColorScheme(int32_t number);
    // False, changing nothing, for a number outside 1000..1005 or colours that fail the luminance
    // rule; otherwise stores and writes the scheme and "ColorSchemeNo", then applies it (false
    // when a key could not be written).
    bool SetUserColorScheme(int32_t number, const SchemeBase& colors);

    UiTheme& Theme() { return m_theme; }
    ::HardwareMode HardwareMode() const { return m_hardwareMode; }
    bool IsController() const { return m_hardwareMode != HW_DESKTOP; }

    // --- settings ----------------------------------------------------------------------------
    HelmSettings& Settings() { return m_settings; }
    const HelmSettings& Settings() const { return m_settings; }
    // Reads every cached key in its order; values outside their ranges are limited to them. Then
    // applies the colour scheme, gives the remote addresses to the service browser and the display
    // and touch values to the fader board.
    void LoadSettings();
    // The data and documents folders (ending in "/") that the defaults of the log file and the
    // desktop's update and gauge-log folders are made from; given by the host before loading.
    void SetFolders(std::string dataFolder, std::string documentsFolder)
    {
        m_settings.SetFolders(std::move(dataFolder), std::move(documentsFolder));
    }

    bool SetNetworkUpdatePath(const char* path) { return m_settings.SetNetworkUpdatePath(path); }
    bool SetNetworkBankPath(const char* path) { return m_settings.SetNetworkBankPath(path); }
    bool SetNetworkAutoPath(const char* path) { return m_settings.SetNetworkAutoPath(path); }
    bool SetNetworkGaugeLogPath(const char* path) { return m_settings.SetNetworkGaugeLogPath(path); }
    bool SetSysLogFile(const char* path) { return m_settings.SetSysLogFile(path); }
    bool SetSysLogOn(bool on) { return m_settings.SetSysLogOn(on); }
    // The four below are read by the log-retrieval task's thread too: each holds m_autoLogLock.
    bool SetAutoLogEnabled(bool on);
    bool SetAutoLogTimeInterval(const char* text);
    bool SetAutoLogTimeStart(const char* text);
    bool SetAutoLogEngine(int slot, int engine, bool on);
    bool SetShowCursor(bool on) { return m_settings.SetShowCursor(on); }
    bool SetDisplayBrightness(int32_t value);                 // limited to 18..127, handed to the fader board
    bool SetFaderTouch(bool on);                               // handed to the fader board
    bool SetFaderTouchThresholds(int32_t ac, int32_t dc);      // each limited to 0..127, handed to the fader board
    bool SetAutoSyncDeviceNo(int32_t slot) { return m_settings.SetAutoSyncDeviceNo(slot); }   // limited to 0..7
    bool SetAutoStartOffset(bool on) { return m_settings.SetAutoStartOffset(on); }
    bool SetStickyClip(bool on) { return m_settings.SetStickyClip(on); }
    bool SetGaugeTPMeters(bool on) override { return m_settings.SetGaugeTPMeters(on); }
    // Also re-evaluates the faders and the lock cover of every device ball.
    bool SetLockDeviceUI(bool on);
    bool SetSerialPortEnabled(int index, bool on) { return m_settings.SetSerialPortEnabled(index, on); }
    bool SetAntiAliasMode(bool on) { return m_settings.SetAntiAliasMode(on); }
    // In memory only; the key is read at start and the window's z-order set only then.
    void SetAlwaysOnTopFlag(bool on) { m_settings.SetAlwaysOnTopFlag(on); }

    const char* GetNetworkUpdatePath() const { return m_settings.GetNetworkUpdatePath(); }
    const std::string& GetNetworkBankPath() const { return m_settings.GetNetworkBankPath(); }
    const std::string& GetNetworkAutoPath() const { return m_settings.GetNetworkAutoPath(); }
    const std::string& GetNetworkGaugeLogPath() const { return m_settings.GetNetworkGaugeLogPath(); }
    std::string GetSysLogFile() { return m_settings.GetSysLogFile(); }
    bool IsSysLogOn() { return m_settings.IsSysLogOn(); }
    bool IsShowCursor() const { return m_settings.IsShowCursor(); }
    int16_t GetDisplayBrightness() const { return m_settings.GetDisplayBrightness(); }
    bool IsFaderTouch() const { return m_settings.IsFaderTouch(); }
    int16_t GetFaderTouchACThreshold() const { return m_settings.GetFaderTouchACThreshold(); }
    int16_t GetFaderTouchDCThreshold() const { return m_settings.GetFaderTouchDCThreshold(); }
    int16_t GetAutoSyncDeviceNo() const { return m_settings.GetAutoSyncDeviceNo(); }
    bool IsAutoStartOffset() const { return m_settings.IsAutoStartOffset(); }
    bool IsAutoLogEnabled() const { return m_settings.IsAutoLogEnabled(); }
    const std::string& GetAutoLogTimeInterval() const { return m_settings.GetAutoLogTimeInterval(); }
    const std::string& GetAutoLogTimeStart() const { return m_settings.GetAutoLogTimeStart(); }
    int16_t GetAutoLogTimeBetween() const { return m_settings.GetAutoLogTimeBetween(); }
    bool IsAutoLogShowIndication() const { return m_settings.IsAutoLogShowIndication(); }
    uint32_t GetAutoLogEngines() const { return m_settings.GetAutoLogEngines(); }
    bool IsAutoLogEngine(int slot, int engine) const { return m_settings.IsAutoLogEngine(slot, engine); }
    bool IsStickyClip() const { return m_settings.IsStickyClip(); }
    bool IsLockDeviceUI() const { return m_settings.IsLockDeviceUI(); }
    bool IsGaugeTPMeters() const override { return m_settings.IsGaugeTPMeters(); }
    bool IsAlwaysOnTop() const { return m_settings.IsAlwaysOnTop(); }
    int32_t GetStartPage() override { return m_settings.GetStartPage(); }   // 0 "Frame", 1..4 "E1".."E4"
    uint32_t GetSerialPortMask() const { return m_settings.GetSerialPortMask(); }
    bool IsSerialPortEnabled(int index) const { return m_settings.IsSerialPortEnabled(index); }
    int32_t GetExtMode() const { return m_settings.GetExtMode(); }
    // "DEVELOP" or "DEBUGSERVER": the system log and the debug page are on. Any thread.
    bool IsDebugMode() const { return m_settings.IsDebugMode(); }
    // Read from the settings at every call in "DEVELOP"; on everywhere else.
    // Off on the first-generation controller; in "DEVELOP" the "AntiAliasMode" key decides instead.
    bool IsAntiAliasEnabled() override
    {
        return GetExtMode() == HelmSettings::EXT_DEVELOP ? m_settings.IsAntiAliasEnabled() : m_hardwareMode != HW_GEN1;
    }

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
    // Index 0 only: stores, counts one change and writes "Joystick0" (flushed on the controller);
    // false when the key could not be written.
    bool SetJoystickSetup(int index, const JoystickSetup& setup);
    void GetJoystickState(int index, JoystickState& state) override;
    void SetJoystickPosition(int index, const JoystickState& state) override;
    void MoveJoystick(int index, int16_t x, int16_t y, bool flipSwitch) override;
    void SetJoystickSwitch(int index, uint8_t value) override;
    uint32_t GetJoystickChangeCount() override { return m_joystickChanges.load(); }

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
    // Called by the slots right before `ball` is deleted: when it is the ball shown, the
    // controller pages take its place.
    void DeviceBallLeaving(DeviceBaseBall* ball);

    // The time-code automation (made with the root, started at start-up, stopped first at the end).
    HelmAutoTask& GetAutoTask() { return *m_autoTask; }
    // The log-retrieval task's state; null while there is no such task.
    const AutoLogStatus* GetAutoLogStatus() const { return m_autoLog; }
    void SetAutoLogStatus(const AutoLogStatus* status) { m_autoLog = status; }
    // The automatic log retrieval (made with the root, started at start-up, stopped at the end).
    HelmAutoLogTask& GetAutoLogTask() { return *m_autoLogTask; }

    // --- AutoLogHost (the retrieval task's thread) ----------------------------------------
    bool IsAutoLogOn() override;
    std::string GetAutoLogIntervalText() override;
    std::string GetAutoLogStartText() override;
    bool IsAutoLogEngineTicked(int slot, int engine) override;

    // --- AutoTaskHost ------------------------------------------------------------------------
    EventList& GetEventList() override { return m_eventList; }
    bool GetAutoStartOffset() override { return m_settings.IsAutoStartOffset(); }
    Mutex& GetSlotLock() override { return m_slots->GetSlotLock(); }
    DeviceBaseBall* GetSlotDeviceBall(int slot) override { return GetDeviceBall(slot); }

    // --- DeviceHost --------------------------------------------------------------------------
    ComPortHost* GetComPortHost() override;
    bool DiscoveredDeviceOffersUpload(const char* name) override;
    int32_t GetSelectedFaderSlot() override;
    void SelectFaderSlot(int32_t fader, DeviceBaseBall* device) override;
    void RefreshFaderSlot(DeviceBaseBall* device) override;
    bool IsDeviceUiLocked() override { return m_settings.IsLockDeviceUI(); }
    bool IsControllerMode() override { return IsController(); }
    bool IsGen2Mode() override { return m_hardwareMode == HW_GEN2 || m_hardwareMode == HW_SIMULATE; }
    int32_t GetHardwareMode() override { return static_cast<int32_t>(m_hardwareMode); }
    int32_t GetUtilityMode() override { return GetExtMode(); }
    std::string GetUpdateFolder() override { return GetNetworkUpdatePath(); }
    bool SetUpdateFolder(const char* path) override { return SetNetworkUpdatePath(path); }
    std::string GetVersionInfoPath() override;
    std::string GetVersionInfoUrl() override;
    std::string GetApplicationVersion() override { return VERSION; }
    std::string ShortenPath(const std::string& path, int32_t width, const Font* font) override;
    bool IsAutomationRunning() override;
    bool IsAutomationReadOrWrite() override;
    TimecodeSource* GetTimecodeSource() override;
    bool IsClipSticky() override { return m_settings.IsStickyClip(); }
    bool IsAutoLogSettingOn() override { return m_settings.IsAutoLogEnabled(); }
    std::string GetBankFolder() override { return GetNetworkBankPath(); }
    bool SetBankFolder(const char* path) override { return SetNetworkBankPath(path); }
    std::string GetDataPathOf(const std::string& name) override;
    std::string GetDocumentsPathOf(const std::string& name) override;
    std::string GetGaugeLogFolder() override { return GetNetworkGaugeLogPath(); }
    bool SetGaugeLogFolder(const char* path) override { return SetNetworkGaugeLogPath(path); }
    bool HasAutoLogTask() override { return m_autoLog != nullptr; }
    bool IsAutoLogBusy() override { return m_autoLog && m_autoLog->IsRunInProgress(); }
    bool IsAutoLogEngineChosen(int32_t slot, int32_t engine) override { return m_settings.IsAutoLogEngine(slot, engine); }
    int32_t GetAutoLogEngineState(int32_t slot, int32_t engine) override
    {
        return m_autoLog ? m_autoLog->GetEngineState(slot, engine) : 0;
    }
    std::string GetAutoLogCountdownText() override;
    void DetectDevices() override
    {
        DiscoverDevices();
        ReportStartupErrors();
    }
    void RemoveDeviceSlot(int32_t slot) override
    {
        ShowHelmDeviceBall(true);
        AssignDeviceSlot(slot, nullptr);
    }
    int16_t ReadDeviceSettingShort(const char* section, const char* key, int16_t def) override;
    bool WriteDeviceSettingShort(const char* section, const char* key, int16_t value) override;
    void RecordRecallEvent(int32_t slot, uint8_t kind, uint16_t number) override;
    int32_t GetRootWidth() override { return Width(); }
    int32_t GetRootHeight() override { return Height(); }

    // --- discovery and slots -----------------------------------------------------------------
    DeviceSlots& Slots() { return *m_slots; }
    static int32_t DeviceTypeFromName(const char* name) { return DeviceSlots::DeviceTypeFromName(name); }

    const char* GetSlotName(int slot) const { return m_slots->GetSlotName(slot); }
    bool IsSlotAssigned(int slot) const { return m_slots->IsSlotAssigned(slot); }
    int32_t GetSlotDeviceType(int slot) const { return m_slots->GetSlotDeviceType(slot); }
    int32_t GetConfigChangeCount() const { return m_slots->GetConfigChangeCount(); }
    bool AreSlotsChanged() const { return m_slots->AreSlotsChanged(); }
    const std::string& GetRemoteAddress(int n) const { return m_settings.GetRemoteAddress(n); }   // n = 1..10

    // Gives "IP1".."IP10" (read with the settings; an empty one was written back as "0.0.0.0") to
    // the service browser.
    void LoadRemoteSetup() { m_slots->LoadRemoteSetup(); }
    ServiceBrowser* GetServiceBrowser() { return m_slots->GetServiceBrowser(); }
    PortTable& GetPortTable() { return *m_ports; }

    void ClearDiscoveredDevices() { m_slots->ClearDiscoveredDevices(); }
    int GetDiscoveredDeviceCount() const { return m_slots->GetDiscoveredDeviceCount(); }
    DiscoveredDevice* GetDiscoveredDevice(int index) { return m_slots->GetDiscoveredDevice(index); }
    DiscoveredDevice* FindDiscoveredDevice(const char* name) { return m_slots->FindDiscoveredDevice(name); }
    HvcomDisk* GetDiskService(int n) { return m_slots->GetDiskService(n); }
    std::string GetDiscoveredDeviceLabel(int n) { return m_slots->GetDiscoveredDeviceLabel(n); }
    // One per device with a disk service: a service that answers through two adapters replaces itself.
    int GetDiskServiceCount() const { return m_slots->GetDiskServiceCount(); }
    // Adds the unit that answered the identity request on a port (nothing when its type and id are listed).
    void AddSerialDevice(int16_t port, const uint8_t* reply) { m_slots->AddSerialDevice(port, reply); }

    // Frees every other slot of the same name, takes the name (none frees the slot), writes
    // "Device%d" and flags the slots for rebuilding at the next tick. False when nothing changed.
    bool AssignDeviceSlot(int slot, const char* name) { return m_slots->AssignDeviceSlot(slot, name); }
    // One discovery pass over the enabled serial ports, the HID devices and the network.
    void DiscoverDevices() { m_slots->DiscoverDevices(); }
    // Reads "Device1".."Device8" and rebuilds the slots.
    void LoadDeviceSlots() { m_slots->LoadDeviceSlots(); }
    // Keeps each slot's ball while it still fits the slot's name, makes the missing ones through
    // the families' factories and binds them to their discovered devices.
    void RebuildDeviceSlots() { m_slots->RebuildDeviceSlots(); }
    DeviceBaseBall* GetDeviceBall(int slot) const { return m_slots->GetDeviceBall(slot); }

    bool HasSerialError() const { return m_slots->HasSerialError(); }
    bool HasUsbError() const { return m_slots->HasUsbError(); }

private:
    // Asks for the wake-up timer, or not, after a pass; a refresh raised meanwhile keeps it.
    void AskForTicks(bool wanted);
    // Whether a device ball's distribution has work that no refresh announces.
    static bool DeviceWantsTicks(DeviceBaseBall& device);
    // The one road of a log line into the debug page's ring and the log file; drops its own line end.
    void WriteSysLogLine(char* line);
    // The controller's fader board, which takes the brightness and touch settings; null on the desktop.
    static FaderTask* FaderBoard();
    // The ball shown and its mirror for the synchronisation threads change together.
    void SetCurrentDeviceBall(DeviceBaseBall* ball);

    ::HardwareMode m_hardwareMode;
    HelmSettings m_settings;

    DeviceBaseBall* m_currentDeviceBall = nullptr;
    std::unique_ptr<HelmAutoTask> m_autoTask;
    std::unique_ptr<HelmAutoLogTask> m_autoLogTask;
    std::mutex m_autoLogLock;   // the four AutoLog settings between the UI and the retrieval task
    const AutoLogStatus* m_autoLog = nullptr;         // not owned
    std::unique_ptr<PortPathSource> m_ownPaths;   // when no paths were given
    std::unique_ptr<HidBackend> m_ownHid;         // when no HID backend was given
    std::unique_ptr<PortTable> m_ports;
    std::unique_ptr<DeviceSlots> m_slots;         // made after the ports, its balls deleted before them

    UiTheme m_theme;
    DialogBall m_messageDialog;
    std::atomic<HelmDeviceBall*> m_helmDeviceBall{nullptr};   // owned; read by logging threads

    std::mutex m_sysLogMutex;   // one line at a time into the log file
    DebugLineRing m_debugLines;

    Mutex m_joystickMutex;
    JoystickSetup m_joystickSetup;    // guarded by m_joystickMutex
    JoystickState m_joystickState;    // guarded by m_joystickMutex
    uint32_t m_joystickSetupChanges = 0;   // guarded by m_joystickMutex
    std::atomic<uint32_t> m_joystickChanges{0};   // the state's counter, written under m_joystickMutex

    EventList m_eventList;

    std::atomic<bool> m_refresh{false};   // set by synchronisation threads, cleared by the tick
    std::atomic<const SyncOwner*> m_shownOwner{nullptr};   // the device ball shown, for the fader calls
    int m_currentSlot = 0;
    uint32_t m_lastTick = 0;
    // Set by the UI thread while the root asks for the wake-up timer, whose next pass then sees a
    // refresh without a wake of its own; read by the synchronisation threads.
    std::atomic<bool> m_timerCovers{false};

    HelmPortal m_portal{*this};
};
