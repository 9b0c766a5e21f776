#include "shell/HelmBall.h"

#include "comm/port/ComBasePort.h"
#include "comm/port/HidPortList.h"
#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/upload/HvcomSWUpload.h"
#include "comm/port/PortPathSource.h"
#include "comm/net/ServiceBrowser.h"
#include "device/DeviceBaseBall.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "platform/hid/HidApiBackend.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"
#include "shell/DeviceFactoryTable.h"
#include "shell/EventListFile.h"
#include "shell/FaderTask.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmDeviceBall.h"
#include "shell/HostBall.h"
#include "shell/PortTable.h"
#include "shell/ReleaseChildren.h"
#include "shell/SettingsAccess.h"
#include "shell/UnknownDeviceBall.h"
#include "ui/UiBackground.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace {

std::atomic<HelmBall*> g_helm{nullptr};

template <typename T>
T Limit(int32_t value, int32_t low, int32_t high)
{
    return static_cast<T>(std::clamp(value, low, high));
}

// Folder settings end in "/".
std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool IsWithin(const UiBall* ball, const UiBall* ancestor)
{
    for (; ball; ball = ball->GetParent())
        if (ball == ancestor)
            return true;
    return false;
}

// "Device1".."Device8".
std::string SlotKey(int slot)
{
    return "Device" + std::to_string(slot + 1);
}

// "UserColorScheme0".."UserColorScheme5" for the schemes 1000..1005.
std::string UserSchemeKey(int32_t number)
{
    return "UserColorScheme" + std::to_string(number - ColorSchemes::USER_FIRST);
}

uint32_t WithBits(uint32_t mask, uint32_t bits, bool on)
{
    return on ? (mask | bits) : (mask & ~bits);
}

bool IsOnExactly(const std::string& text)
{
    return text == "ON";
}

bool IsOnAnyCase(const std::string& text)
{
    return strcasecmp(text.c_str(), "ON") == 0;
}

}  // namespace

HelmBall::HelmBall(::HardwareMode hardwareMode, SettingsAccess* settings, const PortPathSource* paths, HidBackend* hid)
    : m_hardwareMode(hardwareMode), m_settings(settings), m_theme(hardwareMode == HW_GEN1)
{
    m_theme.SetDesktop(hardwareMode == HW_DESKTOP);
    UiTheme::SetCurrent(&m_theme);
    m_autoTask = std::make_unique<HelmAutoTask>(*this);
    m_comServer = std::make_unique<ServiceBrowser>(BROWSER_NAME, BROWSER_ID);
    if (!paths) {
        m_ownPaths = std::make_unique<PortPathSource>();
        paths = m_ownPaths.get();
    }
    if (!hid && hardwareMode != HW_GEN1) {
        m_ownHid = std::make_unique<HidApiBackend>();
        hid = m_ownHid.get();
    }
    m_ports = std::make_unique<PortTable>(*paths, hardwareMode == HW_GEN1 ? nullptr : hid);
    m_serialPortMask = DefaultSerialPortMask();
    m_lastTick = TickClock::NowMs();
    g_helm.store(this);
    SysLog::Install(this);
    SyncHost::Install(this);
    DeviceHost::Install(this);
}

HelmBall::~HelmBall()
{
    m_autoTask->Stop();
    // Device balls stop and join their synchronisation tasks before the ports go.
    SetCurrentDeviceBall(nullptr);
    {
        Mutex::Key hold(m_slotLock);
        for (auto& ball : m_deviceBalls) {
            if (ball)
                ball->Shutdown();
            ball.reset();
        }
    }
    m_ports.reset();
    if (HelmDeviceBall* pages = m_helmDeviceBall.exchange(nullptr))
        delete pages;
    ClearDiscoveredDevices();
    m_comServer.reset();
    m_autoTask.reset();
    // The children may still draw or read the theme while they are destroyed by the base.
    ReleaseChildren(*this);
    if (UiTheme::Current() == &m_theme)
        UiTheme::SetCurrent(nullptr);
    DeviceHost::Install(nullptr);
    SyncHost::Install(nullptr);
    SysLog::Install(nullptr);
    HelmBall* self = this;
    g_helm.compare_exchange_strong(self, nullptr);
}

HelmBall* HelmBall::Get()
{
    return g_helm.load();
}

bool HelmBall::AttachToHost(HostBall* host, int32_t x, int32_t y)
{
    if (!host || !Create(HostBall::ID_HELM, x, y, HostBall::HELM_WIDTH, HostBall::HELM_HEIGHT, 0, true, host))
        return false;
    SetOwned(false);
    SetFolders(host->GetDataFolder(), host->GetDocumentsFolder());
    LoadSettings();
    return true;
}

void HelmBall::Startup()
{
    BuildControllerPages();
    DiscoverDevices();
    LoadDeviceSlots();
    m_portal.Init(this);
    ShowHelmDeviceBall(true);
    WriteSysLog("Starting Helm sysLog...");
    ReadEventList(nullptr);
    ReportStartupErrors();
    m_autoTask->Start();
}

void HelmBall::BuildControllerPages()
{
    if (m_helmDeviceBall.load())
        return;
    auto* pages = new HelmDeviceBall(*this);
    pages->BuildTabs(this);
    pages->SetVisible(false);
    m_helmDeviceBall.store(pages);
}

void HelmBall::ShowHelmDeviceBall(bool show)
{
    HelmDeviceBall* pages = m_helmDeviceBall.load();
    if (!pages || pages->IsVisible() == show)
        return;
    if (show) {
        if (DeviceBaseBall* ball = GetDeviceBall(m_currentSlot)) {
            ball->SetVisible(false);
            ball->Notify(NOTIFY_PAGE_ACTIVE, this, 0);
        }
        SetCurrentDeviceBall(nullptr);
    }
    pages->SetVisible(show);
    pages->Notify(NOTIFY_PAGE_ACTIVE, this, show ? 1 : 0);
    m_portal.SetHelmPageShown(show, false);
    if (!show) {
        // Fader movements made while no device was shown are not applied.
        if (HostBall* host = HostBall::Instance()) {
            FaderState discarded;
            host->ReadFaderState(discarded);
        }
        SetCurrentDeviceBall(GetDeviceBall(m_currentSlot));
        if (m_currentDeviceBall) {
            m_currentDeviceBall->SetVisible(true);
            m_currentDeviceBall->Notify(NOTIFY_PAGE_ACTIVE, this, 1);
        }
    }
}

void HelmBall::SetCurrentDeviceBall(DeviceBaseBall* ball)
{
    m_currentDeviceBall = ball;
    m_shownOwner.store(ball);
}

void HelmBall::SetSelectedSlot(int slot)
{
    if (slot >= 0 && slot < SLOT_COUNT)
        m_currentSlot = slot;
}

const char* HelmBall::MediaErrorText(int32_t code)
{
    switch (code) {
    case 1:
    case 4: return "Communication error";
    case 2: return "File not found";
    case 3: return "Read error";
    case 5: return "Could not create file on Hv Helm";
    case 6: return "Sequence error";
    case 7: return "File incomplete";
    case 8: return "Could not write file on Hv Helm";
    case 9: return "Operation interrupted by user";
    case 10: return "Out of memory";
    case 11: return "Could not read file on Hv Helm";
    case 12: return "Data write in progress";
    case 13: return "Timed out waiting for reply";
    case 14: return "Media write protected";
    case 15: return "Media is full";
    default: return "General media service error";
    }
}

void HelmBall::ShowMediaErrorDialog(UiBall* parent, DialogBall* dialog, int32_t code)
{
    if (code == 0 || !parent || !dialog)
        return;
    if (code == 2)
        dialog->Printf("%s", MediaErrorText(code));
    else
        dialog->Printf("Media operation error:\n\n%s", MediaErrorText(code));
    dialog->Show(parent, true, DialogBall::ID_OK, -1);
}

void HelmBall::ReportStartupErrors()
{
    const char* text = nullptr;
    if (m_serialError) {
        text = "An error occurred during the serial port initialization.\n\n"
               "Another active application may conflict with the\n"
               "serial ports you have selected on the ports page.\n\n"
               "Please close the conflicting application or\n"
               "change your serial port selection.";
    } else if (m_usbError) {
        text = "An error occurred during the USB device initialization.";
    } else {
        std::vector<uint32_t> addresses;
        for (const auto& device : m_discovered) {
            const HvcomService* service = device->Control();
            if (!service)
                continue;
            if (std::find(addresses.begin(), addresses.end(), service->getAddress()) != addresses.end()) {
                text = "An IP address conflict has been detected\n"
                       "among the connected devices.\n"
                       "The system will be unstable if this is not corrected.\n\n"
                       "To resolve the conflict please turn off all devices.\n"
                       "Then for each device turn on only that device,\n"
                       "connect to the device and enter a unique IP address\n"
                       "through the Hv Helm setup pages for that device.";
                break;
            }
            addresses.push_back(service->getAddress());
        }
    }
    if (!text)
        return;
    m_messageDialog.Printf("%s", text);
    m_messageDialog.Show(this, true, DialogBall::ID_OK, -1);
}

bool HelmBall::ReadEventList(const char* name)
{
    if (m_dataFolder.empty())
        return false;
    const std::string path = name ? m_dataFolder + name : EventListFile::CurrentPath(m_dataFolder);
    std::unique_ptr<EventWKey> key(GetEventWKey());
    return key && EventListFile::Read(*key, path);
}

bool HelmBall::WriteEventList(EventRKey& key, const char* name)
{
    if (m_dataFolder.empty())
        return false;
    return EventListFile::Write(key, name ? m_dataFolder + name : EventListFile::CurrentPath(m_dataFolder));
}

bool HelmBall::LoadImageFromResource(ImageBuffer& image, int32_t number)
{
    return UiHostBase::ReadResourceImage(image, number);
}

// --- theme -----------------------------------------------------------------------------------

void HelmBall::ApplyColorScheme()
{
    m_theme.ApplyColorScheme();
    UiBackground background;
    background.cellSize = 1;
    background.color1 = m_theme.Color(0);
    background.image = nullptr;
    background.ownsImage = 0;
    SetBackground(&background);
    Invalidate();
    FindRoot()->Notify(NOTIFY_COLORS_CHANGED, this, 0);
}

void HelmBall::SetColorScheme(int32_t number)
{
    m_theme.SetColorScheme(number);
    WriteSettingInt("ColorSchemeNo", number, false);
    ApplyColorScheme();
}

bool HelmBall::SetUserColorScheme(int32_t number, const SchemeBase& colors)
{
    if (!ColorSchemes::IsUserScheme(number) || !ColorSchemes::PassesLuminanceRule(colors))
        return false;
    m_theme.StoreUserScheme(number, colors);
    if (m_settings) {
        m_settings->WriteSettingString(SETTINGS_SECTION, UserSchemeKey(number).c_str(),
                                       ColorSchemes::FormatUserScheme(colors).c_str());
        WriteSettingInt("ColorSchemeNo", number, false);
    }
    m_theme.SetColorScheme(number);
    ApplyColorScheme();
    return true;
}

// --- settings --------------------------------------------------------------------------------

void HelmBall::LoadSettings()
{
    if (!m_settings) {
        ApplyColorScheme();
        return;
    }
    SettingsAccess& s = *m_settings;
    const char* section = SETTINGS_SECTION;
    const bool desktop = m_hardwareMode == HW_DESKTOP;

    // Stored as a 16-bit number.
    const int32_t number = static_cast<int16_t>(s.ReadSettingInt(section, "ColorSchemeNo", 0));
    for (int32_t user = ColorSchemes::USER_FIRST; user < ColorSchemes::USER_FIRST + ColorSchemes::USER_COUNT; ++user) {
        SchemeBase colors = ColorSchemes::DefaultUserScheme(m_theme.IsFirstGeneration());
        ColorSchemes::ParseUserScheme(s.ReadSettingString(section, UserSchemeKey(user).c_str(), ""), colors);
        m_theme.StoreUserScheme(user, colors);
    }
    m_theme.SetColorScheme(number);
    ApplyColorScheme();

    m_showCursor = IsOnExactly(s.ReadSettingString(section, "ShowCursor", "OFF"));
    LoadPath(m_networkUpdatePath, "NetworkUpdatePath", desktop ? m_documentsFolder : std::string());
    LoadPath(m_networkBankPath, "NetworkBankPath", "");
    LoadPath(m_networkAutoPath, "NetworkAutoPath", "");
    LoadRemoteSetup();
    LoadPath(m_networkGaugeLogPath, "NetworkGaugeLogPath",
             desktop && !m_documentsFolder.empty() ? m_documentsFolder + "Gauge/" : std::string());
    if (desktop) {
        std::string file = s.ReadSettingString(section, "SysLogFile", "");
        if (file.empty() && !m_dataFolder.empty())
            file = m_dataFolder + "SysLog.txt";
        const bool on = IsOnExactly(s.ReadSettingString(section, "SysLogOn", "OFF"));
        std::lock_guard<std::mutex> hold(m_sysLogMutex);
        m_sysLogFile = file;
        m_sysLogOn = on;
    }

    m_displayBrightness = Limit<int16_t>(s.ReadSettingShort(section, "DisplayBrightness", 127), 18, 127);
    m_faderTouch = IsOnExactly(s.ReadSettingString(section, "EnableFaderTouch", "OFF"));
    m_faderTouchAC = Limit<int16_t>(s.ReadSettingShort(section, "FaderTouchACThreshold", 20), 0, 127);
    m_faderTouchDC = Limit<int16_t>(s.ReadSettingShort(section, "FaderTouchDCThreshold", 119), 0, 127);
    if (FaderTask* board = FaderBoard()) {
        board->SetBrightness(m_displayBrightness);
        board->SetTouchEnable(m_faderTouch);
        board->SetTouchThresholds(m_faderTouchAC, m_faderTouchDC);
    }

    m_autoSyncDeviceNo = Limit<int16_t>(s.ReadSettingShort(section, "AutoSyncDeviceNo", 0), 0, SLOT_COUNT - 1);
    m_autoStartOffset.store(s.ReadSettingInt(section, "AutoStartOffset", 0) != 0);
    m_autoLogEnabled = IsOnAnyCase(s.ReadSettingString(section, "AutoLogEnabled", "OFF"));
    m_autoLogTimeInterval = s.ReadSettingString(section, "AutoLogTimeInterval", "1 Day");
    m_autoLogTimeStart = s.ReadSettingString(section, "AutoLogTimeStart", "Mon:03:10");
    m_autoLogTimeBetween = s.ReadSettingShort(section, "AutoLogTimeBetween", 0);
    m_autoLogShowIndication = IsOnAnyCase(s.ReadSettingString(section, "AutoLogShowIndication", "OFF"));
    m_autoLogEngines = static_cast<uint32_t>(s.ReadSettingInt(section, "AutoLogEngines", 0));
    m_stickyClip = IsOnAnyCase(s.ReadSettingString(section, "StickyClip", "OFF"));
    m_lockDeviceUI = IsOnAnyCase(s.ReadSettingString(section, "LockDeviceUI", "OFF"));
    m_gaugeTPMeters = IsOnAnyCase(s.ReadSettingString(section, "GaugeTPMeters", "ON"));
    m_alwaysOnTop = IsOnAnyCase(s.ReadSettingString(HOST_SECTION, "AlwaysOnTop", "OFF"));
    const std::string startPage = s.ReadSettingString(section, "StartPage", "Frame");
    m_startPage = 0;
    for (int32_t page = 1; page <= 4; ++page) {
        const char name[3] = {'E', static_cast<char>('0' + page), '\0'};
        if (strcasecmp(startPage.c_str(), name) == 0)
            m_startPage = page;
    }
    m_serialPortMask = static_cast<uint32_t>(s.ReadSettingInt(section, "UseSerialPortMask", static_cast<int32_t>(DefaultSerialPortMask())));

    JoystickSetup setup;
    ParseJoystickSetup(s.ReadSettingString(section, "Joystick0", ""), setup);
    {
        Mutex::Key hold(m_joystickMutex);
        m_joystickSetup = setup;
        ++m_joystickSetupChanges;
    }

    // Without the host's table the root keeps its own, read from the same settings by the same rule.
    if (m_ownPaths)
        HostBall::ReadPortPaths(s, *m_ownPaths);

    const std::string ext = s.ReadSettingString(section, "HelmUtilityExtMode", "");
    const struct { const char* text; int32_t mode; } modes[] = {
        {"SERVICE", EXT_SERVICE}, {"DEVELOP", EXT_DEVELOP}, {"TESTSERVER", EXT_TESTSERVER}, {"DEBUGSERVER", EXT_DEBUGSERVER},
    };
    int32_t mode = EXT_NONE;
    for (const auto& m : modes)
        if (ext == m.text)
            mode = m.mode;
    m_extMode.store(mode);
    m_theme.SetOpaqueDialogs(mode == EXT_TESTSERVER || mode == EXT_DEBUGSERVER);
}

void HelmBall::SetFolders(std::string dataFolder, std::string documentsFolder)
{
    m_dataFolder = WithSlash(std::move(dataFolder));
    m_documentsFolder = WithSlash(std::move(documentsFolder));
}

void HelmBall::LoadPath(std::string& field, const char* key, const std::string& desktopDefault)
{
    field = WithSlash(m_settings->ReadSettingString(SETTINGS_SECTION, key, ""));
    if (field.empty() && !desktopDefault.empty()) {
        field = desktopDefault;
        m_settings->WriteSettingString(SETTINGS_SECTION, key, field.c_str());
    }
}

bool HelmBall::WriteSetting(const char* key, const char* text, bool alwaysFlush)
{
    if (!m_settings)
        return false;
    const bool written = m_settings->WriteSettingString(SETTINGS_SECTION, key, text);
    if (alwaysFlush || IsController())
        m_settings->FlushSettings();
    return written;
}

bool HelmBall::WriteSettingInt(const char* key, int32_t value, bool alwaysFlush)
{
    return WriteSetting(key, std::to_string(value).c_str(), alwaysFlush);
}

bool HelmBall::StoreText(std::string& field, const char* key, std::string text)
{
    field = std::move(text);
    return WriteSetting(key, field.c_str(), true);
}

bool HelmBall::StorePath(std::string& field, const char* key, const char* path)
{
    return StoreText(field, key, WithSlash(path ? path : ""));
}

bool HelmBall::SetNetworkUpdatePath(const char* path)
{
    return StorePath(m_networkUpdatePath, "NetworkUpdatePath", path);
}

bool HelmBall::SetNetworkBankPath(const char* path)
{
    return StorePath(m_networkBankPath, "NetworkBankPath", path);
}

bool HelmBall::SetNetworkAutoPath(const char* path)
{
    return StorePath(m_networkAutoPath, "NetworkAutoPath", path);
}

bool HelmBall::SetNetworkGaugeLogPath(const char* path)
{
    return StorePath(m_networkGaugeLogPath, "NetworkGaugeLogPath", path);
}

bool HelmBall::SetSysLogFile(const char* path)
{
    {
        std::lock_guard<std::mutex> hold(m_sysLogMutex);
        m_sysLogFile = path ? path : "";
    }
    return WriteSetting("SysLogFile", path ? path : "", true);
}

bool HelmBall::SetSysLogOn(bool on)
{
    {
        std::lock_guard<std::mutex> hold(m_sysLogMutex);
        m_sysLogOn = on;
    }
    return WriteOnOff("SysLogOn", on, true);
}

std::string HelmBall::GetSysLogFile()
{
    std::lock_guard<std::mutex> hold(m_sysLogMutex);
    return m_sysLogFile;
}

bool HelmBall::IsSysLogOn()
{
    std::lock_guard<std::mutex> hold(m_sysLogMutex);
    return m_sysLogOn;
}

bool HelmBall::SetAutoLogEnabled(bool on)
{
    m_autoLogEnabled = on;
    return WriteOnOff("AutoLogEnabled", on, true);
}

bool HelmBall::SetAutoLogTimeInterval(const char* text)
{
    return StoreText(m_autoLogTimeInterval, "AutoLogTimeInterval", text ? text : "");
}

bool HelmBall::SetAutoLogTimeStart(const char* text)
{
    return StoreText(m_autoLogTimeStart, "AutoLogTimeStart", text ? text : "");
}

bool HelmBall::SetAutoLogEngine(int slot, int engine, bool on)
{
    if (slot < 0 || slot >= SLOT_COUNT || engine < 0 || engine > 3)
        return false;
    return StoreAutoLogEngines(1u << (slot * 4 + engine), on);
}

bool HelmBall::StoreAutoLogEngines(uint32_t bits, bool on)
{
    m_autoLogEngines = WithBits(m_autoLogEngines, bits, on);
    return WriteSettingInt("AutoLogEngines", static_cast<int32_t>(m_autoLogEngines), true);
}

bool HelmBall::IsAutoLogEngine(int slot, int engine) const
{
    if (slot < 0 || slot >= SLOT_COUNT || engine < 0 || engine > 3)
        return false;
    return (m_autoLogEngines >> (slot * 4 + engine)) & 1u;
}

bool HelmBall::SetShowCursor(bool on)
{
    m_showCursor = on;
    return WriteOnOff("ShowCursor", on, false);
}

bool HelmBall::SetDisplayBrightness(int32_t value)
{
    m_displayBrightness = Limit<int16_t>(value, 18, 127);
    if (FaderTask* board = FaderBoard())
        board->SetBrightness(m_displayBrightness);
    return WriteSettingInt("DisplayBrightness", m_displayBrightness, false);
}

bool HelmBall::SetFaderTouch(bool on)
{
    m_faderTouch = on;
    if (FaderTask* board = FaderBoard())
        board->SetTouchEnable(on);
    return WriteOnOff("EnableFaderTouch", on, false);
}

bool HelmBall::SetFaderTouchThresholds(int32_t ac, int32_t dc)
{
    m_faderTouchAC = Limit<int16_t>(ac, 0, 127);
    m_faderTouchDC = Limit<int16_t>(dc, 0, 127);
    if (FaderTask* board = FaderBoard())
        board->SetTouchThresholds(m_faderTouchAC, m_faderTouchDC);
    const bool acWritten = WriteSettingInt("FaderTouchACThreshold", m_faderTouchAC, false);
    return WriteSettingInt("FaderTouchDCThreshold", m_faderTouchDC, false) && acWritten;
}

bool HelmBall::SetAutoSyncDeviceNo(int32_t slot)
{
    m_autoSyncDeviceNo = Limit<int16_t>(slot, 0, SLOT_COUNT - 1);
    return WriteSettingInt("AutoSyncDeviceNo", m_autoSyncDeviceNo, false);
}

bool HelmBall::SetAutoStartOffset(bool on)
{
    m_autoStartOffset.store(on);
    return WriteSettingInt("AutoStartOffset", on ? 1 : 0, false);
}

bool HelmBall::SetStickyClip(bool on)
{
    m_stickyClip = on;
    return WriteOnOff("StickyClip", on, false);
}

bool HelmBall::SetGaugeTPMeters(bool on)
{
    m_gaugeTPMeters = on;
    return WriteSetting("GaugeTPMeters", on ? "On" : "Off", false);
}

bool HelmBall::SetLockDeviceUI(bool on)
{
    m_lockDeviceUI = on;
    const bool written = WriteOnOff("LockDeviceUI", on, false);
    for (auto& ball : m_deviceBalls) {
        if (ball) {
            ball->UpdateFaders(255);
            ball->SetUiLocked(on);
        }
    }
    return written;
}

bool HelmBall::SetSerialPortEnabled(int index, bool on)
{
    if (index < 0 || index >= 32)
        return false;
    m_serialPortMask = WithBits(m_serialPortMask, 1u << index, on);
    return WriteSettingInt("UseSerialPortMask", static_cast<int32_t>(m_serialPortMask), false);
}

FaderTask* HelmBall::FaderBoard()
{
    HostBall* host = HostBall::Instance();
    return host ? host->GetFaderTask() : nullptr;
}

uint32_t HelmBall::DefaultSerialPortMask() const
{
    // The panel computer's own second and third ports are not offered on the controller.
    return m_hardwareMode == HW_GEN2 || m_hardwareMode == HW_SIMULATE ? 0xFFFFF9u : 0u;
}

bool HelmBall::IsSerialPortEnabled(int index) const
{
    return index >= 0 && index < 32 && ((m_serialPortMask >> index) & 1u);
}

bool HelmBall::SetAntiAliasMode(bool on)
{
    return WriteOnOff("AntiAliasMode", on, false);
}

bool HelmBall::IsAntiAliasEnabled()
{
    if (m_extMode.load() != EXT_DEVELOP || !m_settings)
        return true;
    return IsOnExactly(m_settings->ReadSettingString(SETTINGS_SECTION, "AntiAliasMode", "ON"));
}

bool HelmBall::IsDebugMode() const
{
    const int32_t mode = m_extMode.load();
    return mode == EXT_DEVELOP || mode == EXT_DEBUGSERVER;
}

// --- system log ------------------------------------------------------------------------------

void HelmBall::WriteSysLog(const char* format, ...)
{
    if (!format || !IsDebugMode() || !m_helmDeviceBall.load())
        return;
    char line[SYSLOG_LINE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteSysLogLine(line);
}

void HelmBall::WriteLine(const char* line)
{
    if (!line || !IsDebugMode() || !m_helmDeviceBall.load())
        return;
    char cut[SYSLOG_LINE];
    std::snprintf(cut, sizeof cut, "%s", line);
    WriteSysLogLine(cut);
}

void HelmBall::WriteSysLogLine(char* line)
{
    // Some texts end in a line end of their own: the debug page shows one line per row and the
    // file ends each line itself.
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    if (HelmDeviceBall* pages = m_helmDeviceBall.load())
        pages->AddDebugLine(line);
    std::lock_guard<std::mutex> hold(m_sysLogMutex);
    if (!m_sysLogOn || m_sysLogFile.empty())
        return;
    FILE* file = std::fopen(m_sysLogFile.c_str(), "ab");
    if (!file)
        return;
    const time_t now = std::time(nullptr);
    struct tm local{};
    char stamp[64] = {};
    if (localtime_r(&now, &local))
        asctime_r(&local, stamp);
    stamp[strcspn(stamp, "\n")] = '\0';   // the 24-character time text without its line end
    std::fprintf(file, "%s:\t%s\r\n", stamp, line);
    std::fclose(file);
}

// --- joystick --------------------------------------------------------------------------------

uint32_t HelmBall::GetJoystickSetupChangeCount()
{
    Mutex::Key hold(m_joystickMutex);
    return m_joystickSetupChanges;
}

void HelmBall::GetJoystickSetup(int, JoystickSetup& setup)
{
    Mutex::Key hold(m_joystickMutex);
    setup = m_joystickSetup;
}

bool HelmBall::ParseJoystickSetup(std::string_view text, JoystickSetup& setup)
{
    int64_t v[6];
    size_t at = 0;
    for (int n = 0; n < 6; ++n) {
        if (n > 0 && (at >= text.size() || text[at++] != ','))
            return false;
        const size_t start = at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        int64_t magnitude = 0;
        const size_t digits = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            magnitude = magnitude * 10 + (text[at] - '0');
            if (magnitude > INT32_MAX)
                return false;
        }
        if (at == digits)
            return false;
        v[n] = text[start] == '-' ? -magnitude : magnitude;
    }
    if (at != text.size())
        return false;
    setup.enabled = static_cast<int32_t>(v[0]);
    setup.slot = static_cast<int16_t>(std::clamp<int64_t>(v[1], 0, SLOT_COUNT - 1));
    setup.channel = static_cast<uint8_t>(std::clamp<int64_t>(v[2], 0, 15));
    setup.xController = static_cast<uint8_t>(std::clamp<int64_t>(v[3], 0, 127));
    setup.yController = static_cast<uint8_t>(std::clamp<int64_t>(v[4], 0, 127));
    setup.switchController = static_cast<uint8_t>(std::clamp<int64_t>(v[5], 0, 127));
    return true;
}

void HelmBall::SetJoystickSetup(int index, const JoystickSetup& setup)
{
    if (index != 0)
        return;
    {
        Mutex::Key hold(m_joystickMutex);
        m_joystickSetup = setup;
        ++m_joystickSetupChanges;
    }
    char text[80];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d", setup.enabled, setup.slot, setup.channel, setup.xController,
                  setup.yController, setup.switchController);
    WriteSetting("Joystick0", text, false);
}

void HelmBall::GetJoystickState(int, JoystickState& state)
{
    Mutex::Key hold(m_joystickMutex);
    state = m_joystickState;
}

void HelmBall::SetJoystickPosition(int index, const JoystickState& state)
{
    if (index != 0)
        return;
    Mutex::Key hold(m_joystickMutex);
    m_joystickState.x = state.x;
    m_joystickState.y = state.y;
    m_joystickState.grabSwitch = state.grabSwitch;
    ++m_joystickState.changeCount;
}

void HelmBall::SetJoystickSwitch(int index, uint8_t value)
{
    if (index != 0)
        return;
    Mutex::Key hold(m_joystickMutex);
    m_joystickState.grabSwitch = value;
    ++m_joystickState.changeCount;
}

// --- event list ------------------------------------------------------------------------------

EventRKey* HelmBall::GetEventRKey()
{
    return m_eventList.GetEventRKey();
}

EventWKey* HelmBall::GetEventWKey()
{
    return m_eventList.GetEventWKey();
}

// --- faders and refresh ----------------------------------------------------------------------

void HelmBall::MoveFaders(const SyncOwner* owner, const FaderFrame& frame)
{
    HostBall* host = HostBall::Instance();
    if (host && owner && owner == m_shownOwner.load())
        host->SetFaderPositions(frame);
}

bool HelmBall::ReadFaders(const SyncOwner* owner, FaderState& state)
{
    HostBall* host = HostBall::Instance();
    return host && owner && owner == m_shownOwner.load() && host->ReadFaderState(state);
}

Event* HelmBall::GetFaderEvent()
{
    HostBall* host = HostBall::Instance();
    return host ? host->GetFaderEvent() : nullptr;
}

// --- DeviceHost ------------------------------------------------------------------------------

ComPortHost* HelmBall::GetComPortHost()
{
    return m_ports.get();
}

bool HelmBall::DiscoveredDeviceOffersUpload(const char* name)
{
    const DiscoveredDevice* device = FindDiscoveredDevice(name);
    return device && (device->upload || device->hvUpload);
}

int32_t HelmBall::GetSelectedFaderSlot()
{
    HostBall* host = HostBall::Instance();
    return host ? host->GetSelectedFaderSlot() : -1;
}

void HelmBall::SelectFaderSlot(int32_t fader, DeviceBaseBall* device)
{
    if (HostBall* host = HostBall::Instance())
        host->SelectFaderSlot(fader, device);
}

void HelmBall::RefreshFaderSlot(DeviceBaseBall* device)
{
    if (HostBall* host = HostBall::Instance())
        host->RefreshFaderSlot(device);
}

bool HelmBall::IsAutomationRunning()
{
    return m_autoTask->IsEnabled() && m_autoTask->IsRunning();
}

void HelmBall::PostParamRefresh()
{
    m_refresh.store(true);
    if (HostBall* host = HostBall::Instance())
        host->WakeMainWindow();
}

// --- widget tree -----------------------------------------------------------------------------

bool HelmBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    if (m_refresh.exchange(false)) {
        Notify(NOTIFY_DEVICE_DATA, this, 0);
        changed = true;
    }
    const uint32_t tick = TickClock::NowMs();
    if (!TimeStamp(tick).IsAfter(TimeStamp(m_lastTick + TICK_INTERVAL_MS)))
        return changed;
    m_lastTick = tick;
    if (m_slotsChanged)
        RebuildDeviceSlots();
    for (auto& ball : m_deviceBalls)
        if (ball)
            ball->DistributeChangedParams();
    return UiBall::Tick(count, now) || changed;
}

bool HelmBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_portal) {
        HelmDeviceBall* pages = m_helmDeviceBall.load();
        const bool show = !(pages && pages->IsVisible());
        m_portal.SetHelmPageShown(show, false);
        ShowHelmDeviceBall(show);
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == DialogBall::ID_OK && IsWithin(sender, &m_messageDialog)) {
        m_messageDialog.Detach();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

// --- discovery -------------------------------------------------------------------------------

int32_t HelmBall::DeviceTypeFromName(const char* name)
{
    if (!name)
        return DEVICE_UNKNOWN;
    const char* rest = std::strchr(name, '_');
    rest = rest ? rest + 1 : name;
    if (*rest == '\0')
        return DEVICE_UNKNOWN;
    static constexpr struct { const char* tag; int32_t type; } TAGS[] = {
        {"CondorX_", DEVICE_CONDORX}, {"CondorGEN2_", DEVICE_CONDOR_GEN2}, {"Condor_", DEVICE_CONDOR},
        {"Kite_", DEVICE_KITE}, {"KiteGEN2_", DEVICE_KITE_GEN2}, {"Merlin_", DEVICE_MERLIN},
        {"MerlinGEN2_", DEVICE_MERLIN_GEN2}, {"Wren", DEVICE_WREN}, {"Finch", DEVICE_FINCH},
        {"Gannet", DEVICE_GANNET}, {"Egret", DEVICE_EGRET}, {"Heron_", DEVICE_HERON}, {"Osprey_", DEVICE_OSPREY},
        {"Plover_", DEVICE_PLOVER}, {"Kestrel_", DEVICE_KESTREL}, {"Ibis_", DEVICE_IBIS},
    };
    for (const auto& t : TAGS)
        if (std::strncmp(rest, t.tag, std::strlen(t.tag)) == 0)
            return t.type;
    return DEVICE_UNKNOWN;
}

const char* HelmBall::GetSlotName(int slot) const
{
    return slot >= 0 && slot < SLOT_COUNT ? m_slotNames[slot].c_str() : "";
}

bool HelmBall::IsSlotAssigned(int slot) const
{
    return slot >= 0 && slot < SLOT_COUNT && !m_slotNames[slot].empty();
}

int32_t HelmBall::GetSlotDeviceType(int slot) const
{
    return IsSlotAssigned(slot) ? DeviceTypeFromName(m_slotNames[slot].c_str()) : DEVICE_UNKNOWN;
}

const std::string& HelmBall::GetRemoteAddress(int n) const
{
    static const std::string none;
    return n >= 1 && n <= REMOTE_COUNT ? m_remoteAddresses[n - 1] : none;
}

void HelmBall::LoadRemoteSetup()
{
    if (!m_comServer) {
        WriteSysLog("Error loading RemoteIP Setup: m_comServer == NULL");
        return;
    }
    m_comServer->clearKnownIps();
    for (int n = 1; n <= REMOTE_COUNT; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "IP%i", n);
        std::string& address = m_remoteAddresses[n - 1];
        address = m_settings ? m_settings->ReadSettingString(REMOTE_SECTION, key, "") : "";
        if (address.empty() && m_settings)
            m_settings->WriteSettingString(REMOTE_SECTION, key, "0.0.0.0");
        m_comServer->addKnownIp(address.c_str());
    }
}

void HelmBall::ClearDiscoveredDevices()
{
    m_discovered.clear();
}

DiscoveredDevice* HelmBall::GetDiscoveredDevice(int index)
{
    return index >= 0 && index < GetDiscoveredDeviceCount() ? m_discovered[static_cast<size_t>(index)].get() : nullptr;
}

DiscoveredDevice* HelmBall::FindDiscoveredDevice(const char* name)
{
    if (!name)
        return nullptr;
    for (auto& device : m_discovered)
        if (device->name == name)
            return device.get();
    return nullptr;
}

DiscoveredDevice* HelmBall::DiskDevice(int n)
{
    for (auto& device : m_discovered)
        if (device->disk && n-- == 0)
            return device.get();
    return nullptr;
}

int HelmBall::GetDiskServiceCount() const
{
    return static_cast<int>(std::count_if(m_discovered.begin(), m_discovered.end(),
                                          [](const auto& device) { return device->disk != nullptr; }));
}

HvcomDisk* HelmBall::GetDiskService(int n)
{
    const DiscoveredDevice* device = DiskDevice(n);
    return device ? device->disk.get() : nullptr;
}

std::string HelmBall::GetDiscoveredDeviceLabel(int n)
{
    const DiscoveredDevice* device = DiskDevice(n);
    return device ? device->label : "<No Name>";
}

DiscoveredDevice& HelmBall::FindOrInsertDevice(int32_t type, uint32_t id, const char* name, const char* description)
{
    const auto at = std::lower_bound(m_discovered.begin(), m_discovered.end(), std::make_pair(type, id),
                                     [](const std::unique_ptr<DiscoveredDevice>& d, const std::pair<int32_t, uint32_t>& key) {
                                         return std::make_pair(d->type, d->id) < key;
                                     });
    if (at != m_discovered.end() && (*at)->type == type && (*at)->id == id)
        return **at;
    auto device = std::make_unique<DiscoveredDevice>();
    device->type = type;
    device->id = id;
    device->name = name ? name : "";
    device->label = DiscoveredDevice::LabelFor(description);
    return **m_discovered.insert(at, std::move(device));
}

void HelmBall::AddSerialDevice(int16_t port, const uint8_t* reply)
{
    if (!reply)
        return;
    char name[ComBasePort::IDENTITY_TEXT_LENGTH + 1];
    char description[ComBasePort::IDENTITY_TEXT_LENGTH + 4];
    ComBasePort::GetReplyName(reply, name, sizeof name);
    ComBasePort::GetReplyDescription(reply, description, sizeof description);
    const int32_t type = DeviceTypeFromName(name);
    const uint32_t id = ComBasePort::GetReplyDeviceId(reply);
    const size_t before = m_discovered.size();
    DiscoveredDevice& device = FindOrInsertDevice(type, id, name, description);
    if (m_discovered.size() != before)
        device.port = port;
}

void HelmBall::TakeOverService(HvcomService* service)
{
    std::unique_ptr<HvcomService> owned(service);
    DiscoveredDevice& device = FindOrInsertDevice(DeviceTypeFromName(service->getName()), service->getDeviceId(),
                                                  service->getName(), service->getDescription());
    // A later service of a kind replaces the earlier one.
    auto take = [&owned](auto& slot) {
        using T = typename std::remove_reference_t<decltype(slot)>::element_type;
        if (T* typed = dynamic_cast<T*>(owned.get())) {
            owned.release();
            slot.reset(typed);
        }
    };
    switch (service->getServiceType()) {
    case SERVICE_DISK:
        take(device.disk);
        break;
    case SERVICE_MIDI:
        take(device.midi);
        device.name = service->getName();
        break;
    case SERVICE_METER:
        take(device.meter);
        break;
    case SERVICE_SWUPLOAD:
        take(device.upload);
        break;
    case SERVICE_HVMSG:
        take(device.hvmsg);
        device.name = service->getName();
        break;
    case SERVICE_HVMSG_SWUPLOAD:
        take(device.hvUpload);
        break;
    case SERVICE_HVMSG_METER:
        take(device.hvMeter);
        break;
    default:
        break;
    }
}

void HelmBall::DiscoverDevices()
{
    ClearDiscoveredDevices();
    m_serialError = false;
    m_usbError = false;
    PortTable& ports = *m_ports;
    ports.RescanPorts();

    std::vector<int16_t> probed;
    {
        Mutex::Key hold(ports.GetPortMutex());
        const SerialPortList& serial = ports.GetSerialPortList();
        const int serialCount = std::min(serial.GetHighestPort(), static_cast<int>(PortTable::SERIAL_PORT_COUNT));
        for (int16_t index = 0; index < serialCount; ++index) {
            if (!serial.IsPresent(index) || !IsSerialPortEnabled(index))
                continue;
            ports.AcquireComPort(index);
            probed.push_back(index);
            if (ports.ClaimPortForDiscovery(this, index, DISCOVERY_BAUD))
                ports.SendIdentityRequest(this, index);
            else
                m_serialError = true;
        }
        if (HidPortList* hid = ports.GetHidPortList()) {
            const int hidCount = std::min(hid->GetCount(), HidPortList::MAX_PATHS);
            for (int entry = 0; entry < hidCount; ++entry) {
                const int16_t index = static_cast<int16_t>(PortTable::FIRST_HID_INDEX + entry);
                ports.AcquireComPort(index);
                probed.push_back(index);
                if (ports.ClaimPortForDiscovery(this, index, 0))
                    ports.SendIdentityRequest(this, index);
                else
                    m_usbError = true;
            }
        }
    }

    // The network inquiry is also the time the units on the ports get to answer.
    const int found = m_comServer->browse(0);
    if (found == 0 && m_comServer->getError() != ServiceBrowser::ERR_NONE) {
        WriteSysLog("Failed to request broadcast inquiry (%d)\n", m_comServer->getError());
        SleepMs(1000);
    } else {
        m_comServer->resetIndex();
        for (; m_comServer->currentService(); m_comServer->nextService())
            TakeOverService(m_comServer->takeCurrentService());
    }
    m_comServer->browse(1);

    {
        Mutex::Key hold(ports.GetPortMutex());
        uint8_t reply[ComBasePort::IDENTITY_REPLY_LENGTH];
        for (int16_t index : probed)
            if (ports.HasPortObject(index) && ports.ReceiveIdentityReply(this, index, reply))
                AddSerialDevice(index, reply);
    }

    for (const auto& device : m_discovered)
        WriteSysLog("HelmBall::DiscoverDevices(): %s \"%s\" type:%d id:%08X port:%d", device->name.c_str(),
                    device->label.c_str(), device->type, device->id, device->port);
    for (auto& ball : m_deviceBalls) {
        if (!ball)
            continue;
        if (const DiscoveredDevice* device = FindDiscoveredDevice(ball->GetSlotName().c_str()))
            BindDeviceBall(*ball, *device);
        else
            ball->DestroyServices();
    }

    for (int16_t index : probed) {
        ports.UnclaimComPort(this, index);
        ports.ReleaseComPort(index);
    }
    ++m_configChangeCount;
}

void HelmBall::LoadDeviceSlots()
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        m_slotNames[slot] = m_settings ? m_settings->ReadSettingString(SETTINGS_SECTION, SlotKey(slot).c_str(), "") : "";
    RebuildDeviceSlots();
}

DeviceBaseBall* HelmBall::GetDeviceBall(int slot) const
{
    return slot >= 0 && slot < SLOT_COUNT ? m_deviceBalls[slot].get() : nullptr;
}

void HelmBall::DeleteDeviceBall(int slot)
{
    DeviceBaseBall* ball = m_deviceBalls[slot].get();
    if (!ball)
        return;
    if (ball == m_currentDeviceBall) {
        // The ball shown goes: the controller pages take its place.
        SetCurrentDeviceBall(nullptr);
        if (HelmDeviceBall* pages = m_helmDeviceBall.load()) {
            pages->SetVisible(true);
            pages->Notify(NOTIFY_PAGE_ACTIVE, this, 1);
            m_portal.SetHelmPageShown(true, false);
        }
    }
    ball->Shutdown();
    m_deviceBalls[slot].reset();
}

void HelmBall::RebuildDeviceSlots()
{
    Mutex::Key hold(m_slotLock);
    m_slotsChanged = false;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const DeviceBaseBall* ball = m_deviceBalls[slot].get();
        if (ball && (!IsSlotAssigned(slot) || ball->GetSlotName() != m_slotNames[slot]))
            DeleteDeviceBall(slot);
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (!IsSlotAssigned(slot) || m_deviceBalls[slot])
            continue;
        const char* name = m_slotNames[slot].c_str();
        const int32_t type = DeviceTypeFromName(name);
        DeviceBaseBall* ball = nullptr;
        if (DeviceFactory factory = DeviceFactoryTable::Find(type))
            ball = factory(this, slot, name, type);
        if (!ball) {
            auto* unknown = new UnknownDeviceBall(slot, name);
            unknown->Create(this);
            ball = unknown;
        }
        m_deviceBalls[slot].reset(ball);
        ball->SetVisible(false);
        const DiscoveredDevice* device = FindDiscoveredDevice(name);
        if (device)
            BindDeviceBall(*ball, *device);
        WriteSysLog("HelmBall::RebuildDeviceSlots(): slot %d: %s (%s, %s)", slot + 1, name, ball->GetTypeName().c_str(),
                    device ? "found" : "not found");
        if (m_lockDeviceUI)
            ball->SetUiLocked(true);
        if (m_portal.GetParent() == this)
            BringToFront(&m_portal);
    }
    ++m_configChangeCount;
}

void HelmBall::BindDeviceBall(DeviceBaseBall& ball, const DiscoveredDevice& device)
{
    if (device.midi)
        ball.SetMidiServices(device.midi.get(), device.meter.get(), device.disk.get(), device.upload.get());
    else if (device.hvmsg)
        ball.SetHvMsgServices(device.hvmsg.get(), device.hvMeter.get(), device.hvUpload.get());
    else if (device.port >= 0)
        ball.SetPortConnection(device.port, device.label.c_str(), device.id);
}

bool HelmBall::AssignDeviceSlot(int slot, const char* name)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return false;
    const std::string newName = name ? name : "";
    if (newName == m_slotNames[slot])
        return false;
    // The slot's log-retrieval engines are unticked when it is freed or takes a name from another slot.
    bool moved = false;
    for (int other = 0; other < SLOT_COUNT && !newName.empty(); ++other) {
        if (other != slot && m_slotNames[other] == newName) {
            AssignDeviceSlot(other, nullptr);
            moved = true;
        }
    }
    if (newName.empty() || moved)
        StoreAutoLogEngines(0xFu << (slot * 4), false);
    m_slotNames[slot] = newName;
    m_slotsChanged = true;
    return WriteSetting(SlotKey(slot).c_str(), newName.empty() ? nullptr : newName.c_str(), false);
}
