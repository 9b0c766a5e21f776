/*
 * Joins devices, pages, settings, faders, joystick, event list and log under one root widget,
 * which other code also reaches through the SysLog, SyncHost and DeviceHost hooks. The constructor
 * builds the parts, AttachToHost places the widget and loads the settings, and Startup fills the
 * slots and starts the two tasks, in that order. After that, other threads leave their news in
 * flags, counters and mutex-guarded copies, and Tick carries it to the widgets on the UI side.
 * Either the helm pages or one device ball is in front, and the faders answer to that ball alone.
 * Setters generally put a value into use and return whether it was also written to the settings.
 */
#include "shell/HelmBall.h"

#include "comm/port/PortPathSource.h"
#include "device/DeviceBaseBall.h"
#include "device/snmp/SnmpView_DevBase.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "platform/hid/HidApiBackend.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"
#include "shell/CompactPathForDisplay.h"
#include "shell/EventListFile.h"
#include "shell/FaderTask.h"
#include "shell/HelmAutoLogTask.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmDeviceBall.h"
#include "shell/HostBall.h"
#include "shell/PortTable.h"
#include "shell/ReleaseChildren.h"
#include "shell/SettingsAccess.h"
#include "ui/UiBackground.h"
#include "ui/UiTickDemand.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Set at the end of the constructor and emptied by the destructor, so Get() returns null outside
// that span and callers must allow for it.
std::atomic<HelmBall*> g_helm{nullptr};

// Climbs the parent links from `ball`. A ball counts as within itself, and a null ball is within
// nothing.
bool IsWithin(const UiBall* ball, const UiBall* ancestor)
{
    for (; ball; ball = ball->GetParent())
        if (ball == ancestor)
            return true;
    return false;
}

}  // namespace

// `paths` and `hid` may be null, and the root then makes and owns a default. Objects passed in
// stay the caller's and must outlive the port table. On HW_GEN1 the port table gets no HID
// backend, even if one was passed in.
HelmBall::HelmBall(::HardwareMode hardwareMode, SettingsAccess* settings, const PortPathSource* paths, HidBackend* hid)
    : m_hardwareMode(hardwareMode), m_settings(hardwareMode, settings), m_theme(hardwareMode == HW_GEN1)
{
    m_theme.SetDesktop(hardwareMode == HW_DESKTOP);
    UiTheme::SetCurrent(&m_theme);
    // Created here but not started: the tasks call back into this object, whose ports and slots do
    // not exist yet. Startup() starts them.
    m_autoTask = std::make_unique<HelmAutoTask>(*this);
    m_autoLogTask = std::make_unique<HelmAutoLogTask>(*this);
    // A second, non-owning pointer to the same task. The destructor empties it before the task is
    // deleted.
    m_autoLog = m_autoLogTask.get();
    if (!paths) {
        m_ownPaths = std::make_unique<PortPathSource>();
        paths = m_ownPaths.get();
    }
    if (!hid && hardwareMode != HW_GEN1) {
        m_ownHid = std::make_unique<HidApiBackend>();
        hid = m_ownHid.get();
    }
    m_ports = std::make_unique<PortTable>(*paths, hardwareMode == HW_GEN1 ? nullptr : hid);
    m_slots = std::make_unique<DeviceSlots>(*this, m_settings, *m_ports);
    m_lastTick = TickClock::NowMs();
    // Published and installed last, so a call that arrives through a hook finds the ports and
    // slots in place.
    g_helm.store(this);
    SysLog::Install(this);
    SyncHost::Install(this);
    DeviceHost::Install(this);
}

// Takes things down from user to used: first the tasks, then the device balls, the ports, the
// pages, and finally the slots and the task objects. Changing this order leaves a running thread
// with a pointer to something deleted.
HelmBall::~HelmBall()
{
    // The automation reaches device balls through the slots, so its thread must have ended before
    // a ball is deleted.
    m_autoTask->Stop();
    m_autoLogTask->Stop();
    // Device balls stop and join their synchronisation tasks before the ports go.
    SetCurrentDeviceBall(nullptr);
    m_slots->DeleteDeviceBalls();
    m_ports.reset();
    // The pointer is emptied before the delete, so a line logged while the pages are going finds
    // no pages and is dropped by WriteSysLog or WriteLine.
    if (HelmDeviceBall* pages = m_helmDeviceBall.exchange(nullptr))
        delete pages;
    m_slots.reset();
    m_autoTask.reset();
    m_autoLog = nullptr;
    m_autoLogTask.reset();
    // The children may still draw or read the theme while they are destroyed by the base.
    ReleaseChildren(*this);
    if (UiTheme::Current() == &m_theme)
        UiTheme::SetCurrent(nullptr);
    DeviceHost::Install(nullptr);
    SyncHost::Install(nullptr);
    SysLog::Install(nullptr);
    // Empties the global pointer if it still names this object; a root created since then stays
    // published.
    HelmBall* self = this;
    g_helm.compare_exchange_strong(self, nullptr);
}

HelmBall* HelmBall::Get()
{
    return g_helm.load();
}

// Returns false with nothing loaded when there is no host or the widget cannot be created. The
// folders are handed over before LoadSettings, which works from them.
bool HelmBall::AttachToHost(HostBall* host, int32_t x, int32_t y)
{
    if (!host || !Create(HostBall::ID_HELM, x, y, HostBall::HELM_WIDTH, HostBall::HELM_HEIGHT, 0, true, host))
        return false;
    SetOwned(false);
    SetFolders(host->GetDataFolder(), host->GetDocumentsFolder());
    LoadSettings();
    return true;
}

int16_t HelmBall::ReadDeviceSettingShort(const char* section, const char* key, int16_t def)
{
    SettingsAccess* file = m_settings.File();
    return file ? file->ReadSettingShort(section, key, def) : def;
}

// True means the value was written and, except on the desktop, also flushed. A missing settings
// file gives false.
bool HelmBall::WriteDeviceSettingShort(const char* section, const char* key, int16_t value)
{
    SettingsAccess* file = m_settings.File();
    if (!file || !file->WriteSettingInt(section, key, value))
        return false;
    // On the controller the settings file must reach the disk before a power cut.
    return m_hardwareMode == HW_DESKTOP || file->FlushSettings();
}

void HelmBall::RecordRecallEvent(int32_t slot, uint8_t kind, uint16_t number)
{
    m_autoTask->RecordRecallEvent(slot, kind, number);
}

// Empty when the parent is not a HostBall, for instance before AttachToHost; the cast gives null
// for a null parent too.
std::string HelmBall::GetVersionInfoPath()
{
    const HostBall* host = dynamic_cast<const HostBall*>(GetParent());
    return host ? host->GetDataFilePath(HostBall::VERSION_INFO_FILE) : std::string();
}

std::string HelmBall::GetVersionInfoUrl()
{
    HostBall* host = dynamic_cast<HostBall*>(GetParent());
    return host ? host->ReadSettingString(HOST_SECTION, "VersionInfoURL", "") : std::string();
}

// The order matters. WriteSysLog drops lines until the pages exist, ShowHelmDeviceBall talks to
// the portal, and the automation should find slots and event list filled on its first pass, so the
// tasks start last.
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
    m_autoLogTask->Start();
}

// Does nothing on a second call, so the pages are built once.
void HelmBall::BuildControllerPages()
{
    if (m_helmDeviceBall.load())
        return;
    auto* pages = new HelmDeviceBall(*this);
    pages->BuildTabs(this);
    pages->SetVisible(false);
    // Stored after the tabs are built: the log functions may load this pointer from another thread
    // and must not meet half-built pages.
    m_helmDeviceBall.store(pages);
}

// Swaps between the helm pages and the device ball of the selected slot. A call that asks for the
// state already shown returns early, so no page gets a repeated notice and no fader movement is
// thrown away.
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
        // From here on no device owns the faders: MoveFaders and ReadFaders refuse every caller
        // until a ball is made current again.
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
        // Comes after the discarding read above. Once the ball is the shown owner, its task may
        // call ReadFaders and would otherwise pick up the old movements.
        SetCurrentDeviceBall(GetDeviceBall(m_currentSlot));
        if (m_currentDeviceBall) {
            m_currentDeviceBall->SetVisible(true);
            m_currentDeviceBall->Notify(NOTIFY_PAGE_ACTIVE, this, 1);
        }
    }
}

// Keeps two copies of one fact: the plain pointer for the page code here, and the atomic one that
// MoveFaders and ReadFaders compare against. Change them through this method so that they agree.
void HelmBall::SetCurrentDeviceBall(DeviceBaseBall* ball)
{
    m_currentDeviceBall = ball;
    m_shownOwner.store(ball);
}

// Remembers the slot without showing it; the next ShowHelmDeviceBall(false) brings its ball
// forward. A number outside 0 to SLOT_COUNT - 1 is ignored and the old selection stays.
void HelmBall::SetSelectedSlot(int slot)
{
    if (slot >= 0 && slot < SLOT_COUNT)
        m_currentSlot = slot;
}

// To be called before a ball goes away, so that no pointer to it remains here. The pages are
// brought up directly, because ShowHelmDeviceBall(true) would first hide and notify the ball of
// the selected slot. A ball that is not the current one changes nothing.
void HelmBall::DeviceBallLeaving(DeviceBaseBall* ball)
{
    if (!ball || ball != m_currentDeviceBall)
        return;
    SetCurrentDeviceBall(nullptr);
    if (HelmDeviceBall* pages = m_helmDeviceBall.load()) {
        pages->SetVisible(true);
        pages->Notify(NOTIFY_PAGE_ACTIVE, this, 1);
        m_portal.SetHelmPageShown(true, false);
    }
}

// Returns string literals, so the caller may keep the pointer and must not free it. Codes without
// a case, negative ones included, get the general text.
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

std::string HelmBall::GetAutoLogCountdownText()
{
    return m_autoLog ? m_autoLog->GetCountdownText() : std::string(HelmAutoLogTask::NO_TIME_TEXT);
}

// An empty result means that no data folder is set; callers must test for it before they open a
// file.
std::string HelmBall::GetDataPathOf(const std::string& name)
{
    const std::string& folder = m_settings.GetDataFolder();
    return folder.empty() ? std::string() : HostBall::AppendSlash(folder) + name;
}

// The host's documents folder (HostBall::GetDocumentsFilePath), as the settings took it over.
std::string HelmBall::GetDocumentsPathOf(const std::string& name)
{
    const std::string& folder = m_settings.GetDocumentsFolder();
    return folder.empty() ? std::string() : HostBall::AppendSlash(folder) + name;
}

// Code 0 is success and shows nothing. Code 2 shows "File not found" alone, while code 3, for
// example, shows "Media operation error:", a blank line and "Read error".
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
    const char* text = m_slots->StartupErrorText();
    if (!text)
        return;
    // Goes through "%s" so that a percent sign in the text is not taken as a format. The dialog is
    // a member of the root and is taken down again by the OK branch in Notify.
    m_messageDialog.Printf("%s", text);
    m_messageDialog.Show(this, true, DialogBall::ID_OK, -1);
}

// A null name means the current list. False covers a missing data folder as well as a failed read.
bool HelmBall::ReadEventList(const char* name)
{
    const std::string& folder = m_settings.GetDataFolder();
    if (folder.empty())
        return false;
    const std::string path = name ? folder + name : EventListFile::CurrentPath(folder);
    // The write key is held for the whole read, so an automation pass cannot look at a half-filled
    // list. The unique_ptr gives the key back on every return.
    std::unique_ptr<EventWKey> key(GetEventWKey());
    return key && EventListFile::Read(*key, path);
}

// The caller brings the read key, so the list stays the same from the caller's first look until
// the file is written.
bool HelmBall::WriteEventList(EventRKey& key, const char* name)
{
    const std::string& folder = m_settings.GetDataFolder();
    if (folder.empty())
        return false;
    return EventListFile::Write(key, name ? folder + name : EventListFile::CurrentPath(folder));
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
    background.color1 = m_theme.Color(COLOR_BACKGROUND);
    background.image = nullptr;
    background.ownsImage = 0;
    SetBackground(&background);
    Invalidate();
    FindRoot()->Notify(NOTIFY_COLORS_CHANGED, this, 0);
}

// The scheme is applied even if it could not be saved; false then means that it will not be
// remembered.
bool HelmBall::SetColorScheme(int32_t number)
{
    m_theme.SetColorScheme(number);
    const bool written = m_settings.SetColorSchemeNo(number);
    ApplyColorScheme();
    return written;
}

// Both checks come before any change, so a refused scheme leaves theme and settings as they were.
// False can mean either a refusal or a failed write.
bool HelmBall::SetUserColorScheme(int32_t number, const SchemeBase& colors)
{
    if (!ColorSchemes::IsUserScheme(number) || !ColorSchemes::PassesLuminanceRule(colors))
        return false;
    m_theme.StoreUserScheme(number, colors);
    bool written = m_settings.SetUserColorScheme(number, colors);
    // The call stands left of && so that the number is still written when the colours were not.
    written = m_settings.SetColorSchemeNo(number) && written;
    m_theme.SetColorScheme(number);
    ApplyColorScheme();
    return written;
}

// --- settings --------------------------------------------------------------------------------

void HelmBall::LoadSettings()
{
    // Without settings the theme's present colours are applied, and the fader board, joystick and
    // port paths are left alone.
    if (!m_settings.Load()) {
        ApplyColorScheme();
        return;
    }
    // The user schemes go into the theme before the scheme number is set, since that number may
    // name one of them.
    for (int32_t user = ColorSchemes::USER_FIRST; user < ColorSchemes::USER_FIRST + ColorSchemes::USER_COUNT; ++user)
        m_theme.StoreUserScheme(user, m_settings.GetUserColorScheme(user));
    m_theme.SetColorScheme(m_settings.GetColorSchemeNo());
    ApplyColorScheme();

    LoadRemoteSetup();

    if (FaderTask* board = FaderBoard()) {
        board->SetBrightness(m_settings.GetDisplayBrightness());
        board->SetTouchEnable(m_settings.IsFaderTouch());
        board->SetTouchThresholds(m_settings.GetFaderTouchACThreshold(), m_settings.GetFaderTouchDCThreshold());
    }

    // Read before the mutex is taken, so threads asking for the joystick wait for a copy and not
    // for the settings.
    const JoystickSetup setup = m_settings.GetJoystickSetup();
    {
        Mutex::Key hold(m_joystickMutex);
        m_joystickSetup = setup;
        ++m_joystickSetupChanges;
    }

    // Without the host's table the root keeps its own, read from the same settings by the same rule.
    if (m_ownPaths)
        HostBall::ReadPortPaths(*m_settings.File(), *m_ownPaths);

    const int32_t mode = m_settings.GetExtMode();
    m_theme.SetOpaqueDialogs(mode == EXT_TESTSERVER || mode == EXT_DEBUGSERVER);
}

// The board gets the value read back from the settings rather than the argument, so the display
// follows what the settings hold.
bool HelmBall::SetDisplayBrightness(int32_t value)
{
    const bool written = m_settings.SetDisplayBrightness(value);
    if (FaderTask* board = FaderBoard())
        board->SetBrightness(m_settings.GetDisplayBrightness());
    return written;
}

bool HelmBall::SetFaderTouch(bool on)
{
    const bool written = m_settings.SetFaderTouch(on);
    if (FaderTask* board = FaderBoard())
        board->SetTouchEnable(on);
    return written;
}

// Both writes are made before their results are combined, so a failed first one does not skip the
// second.
bool HelmBall::SetFaderTouchThresholds(int32_t ac, int32_t dc)
{
    const bool acWritten = m_settings.SetFaderTouchACThreshold(ac);
    const bool dcWritten = m_settings.SetFaderTouchDCThreshold(dc);
    if (FaderTask* board = FaderBoard())
        board->SetTouchThresholds(m_settings.GetFaderTouchACThreshold(), m_settings.GetFaderTouchDCThreshold());
    return dcWritten && acWritten;
}

// The result tells of the setting alone. Empty slots are passed over, and the balls present are
// updated even if the write failed.
bool HelmBall::SetLockDeviceUI(bool on)
{
    const bool written = m_settings.SetLockDeviceUI(on);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (DeviceBaseBall* ball = GetDeviceBall(slot)) {
            ball->UpdateFaders(255);
            ball->SetUiLocked(on);
        }
    }
    return written;
}

// Null without a host or without a fader task, so each caller tests the result before using it.
FaderTask* HelmBall::FaderBoard()
{
    HostBall* host = HostBall::Instance();
    return host ? host->GetFaderTask() : nullptr;
}

// --- system log ------------------------------------------------------------------------------

void HelmBall::WriteSysLog(const char* format, ...)
{
    // Lines are dropped, not queued, outside debug mode and while there are no pages.
    if (!format || !IsDebugMode() || !m_helmDeviceBall.load())
        return;
    char line[SYSLOG_LINE];
    va_list args;
    va_start(args, format);
    // Text longer than the buffer is cut to SYSLOG_LINE - 1 characters and still ends in a zero.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteSysLogLine(line);
}

// Takes finished text, so percent signs in it are plain characters. It is copied because
// WriteSysLogLine shortens its argument in place.
void HelmBall::WriteLine(const char* line)
{
    if (!line || !IsDebugMode() || !m_helmDeviceBall.load())
        return;
    char cut[SYSLOG_LINE];
    std::snprintf(cut, sizeof cut, "%s", line);
    WriteSysLogLine(cut);
}

// The debug page gets the line in any case; the file gets it when the log is switched on and has a
// path. "Ready\r\n" is cut to "Ready" for both.
void HelmBall::WriteSysLogLine(char* line)
{
    // Some texts end in a line end of their own: the debug page shows one line per row and the
    // file ends each line itself.
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    if (HelmDeviceBall* pages = m_helmDeviceBall.load())
        pages->AddDebugLine(line);
    if (!m_settings.IsSysLogOn())
        return;
    const std::string path = m_settings.GetSysLogFile();
    if (path.empty())
        return;
    // Keeps lines from different threads whole and in sequence. The file is opened and closed for
    // each line, so a line has left the stdio buffer before the next one begins.
    std::lock_guard<std::mutex> hold(m_sysLogMutex);
    FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return;
    const time_t now = std::time(nullptr);
    struct tm local{};
    // Starts zeroed: if the local time cannot be found, the stamp stays empty and the line begins
    // with the colon.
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
    // A reader should take the count before the setup. A change between the two calls then shows
    // up as a new count next time, and costs one extra read instead of being missed.
    Mutex::Key hold(m_joystickMutex);
    return m_joystickSetupChanges;
}

// There is one joystick setup, so the index is not looked at here; the setter refuses any index
// but 0.
void HelmBall::GetJoystickSetup(int, JoystickSetup& setup)
{
    Mutex::Key hold(m_joystickMutex);
    setup = m_joystickSetup;
}

// The new setup is in use, and counted, before it is saved. The save runs outside the mutex so
// that readers do not wait for it, and false may mean that the setup works now but was not stored.
bool HelmBall::SetJoystickSetup(int index, const JoystickSetup& setup)
{
    if (index != 0)
        return false;
    {
        Mutex::Key hold(m_joystickMutex);
        m_joystickSetup = setup;
        ++m_joystickSetupChanges;
    }
    return m_settings.SetJoystickSetup(setup);
}

void HelmBall::GetJoystickState(int, JoystickState& state)
{
    Mutex::Key hold(m_joystickMutex);
    state = m_joystickState;
}

// Copies position and switch but not the caller's changeCount: the count belongs to the state kept
// here and must keep moving forward.
void HelmBall::SetJoystickPosition(int index, const JoystickState& state)
{
    if (index != 0)
        return;
    Mutex::Key hold(m_joystickMutex);
    m_joystickState.x = state.x;
    m_joystickState.y = state.y;
    m_joystickState.grabSwitch = state.grabSwitch;
    // Raised under the mutex and mirrored in an atomic, so a change can be noticed without taking
    // the mutex.
    m_joystickChanges.store(++m_joystickState.changeCount);
}

void HelmBall::MoveJoystick(int index, int16_t x, int16_t y, bool flipSwitch)
{
    if (index != 0)
        return;
    Mutex::Key hold(m_joystickMutex);
    m_joystickState.x = x;
    m_joystickState.y = y;
    // Any non-zero switch value becomes 0, and 0 becomes 1.
    if (flipSwitch)
        m_joystickState.grabSwitch = m_joystickState.grabSwitch ? 0 : 1;
    m_joystickChanges.store(++m_joystickState.changeCount);
}

void HelmBall::SetJoystickSwitch(int index, uint8_t value)
{
    if (index != 0)
        return;
    Mutex::Key hold(m_joystickMutex);
    m_joystickState.grabSwitch = value;
    m_joystickChanges.store(++m_joystickState.changeCount);
}

// --- event list ------------------------------------------------------------------------------

EventRKey* HelmBall::GetEventRKey()
{
    // The key belongs to the caller, who must delete it to let go of the list; HelmAutoTask keeps
    // it in a unique_ptr for that purpose.
    return m_eventList.GetEventRKey();
}

EventWKey* HelmBall::GetEventWKey()
{
    return m_eventList.GetEventWKey();
}

// --- faders and refresh ----------------------------------------------------------------------

void HelmBall::MoveFaders(const SyncOwner* owner, const FaderFrame& frame)
{
    // A frame from a device that is not in front is dropped, so background tasks cannot move the
    // faders. The owner is compared by address and not dereferenced.
    HostBall* host = HostBall::Instance();
    if (host && owner && owner == m_shownOwner.load())
        host->SetFaderPositions(frame);
}

bool HelmBall::ReadFaders(const SyncOwner* owner, FaderState& state)
{
    HostBall* host = HostBall::Instance();
    // False does not tell apart a missing host, a caller that is not in front and a failed read;
    // `state` is passed to the host in the last case alone.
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

// Being enabled is not enough: the task's thread must be running too, which it is not before
// Startup().
bool HelmBall::IsAutomationRunning()
{
    return m_autoTask->IsEnabled() && m_autoTask->IsRunning();
}

bool HelmBall::IsAutomationReadOrWrite()
{
    return m_autoTask->IsEnabled() || m_autoTask->IsRecording();
}

// Points into the automation task, so it must not be used once the root is being destroyed.
TimecodeSource* HelmBall::GetTimecodeSource()
{
    return &m_autoTask->GetClock();
}

// Gathers many changes into one wake. If three come between two passes with no timer covering, the
// first raises the flag and wakes the window, and the other two find it raised and return.
void HelmBall::PostParamRefresh()
{
    // A flag still raised has its wake on the way, and while the wake-up timer runs for the root
    // its next pass comes within the period: either pass lowers the flag and sees this one too.
    if (m_refresh.exchange(true) || m_timerCovers.load())
        return;
    if (HostBall* host = HostBall::Instance())
        host->WakeMainWindow();
}

// --- widget tree -----------------------------------------------------------------------------

bool HelmBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    // The flag is lowered before the notice goes out, so a change posted while the widgets are
    // updating raises it again and gets its own pass.
    if (m_refresh.exchange(false)) {
        Notify(NOTIFY_DEVICE_DATA, this, 0);
        changed = true;
    }
    const uint32_t tick = TickClock::NowMs();
    // Refreshes go out on every pass, but the work below waits for the interval. A pass exactly
    // TICK_INTERVAL_MS after the last one still counts as early.
    if (!TimeStamp(tick).IsAfter(TimeStamp(m_lastTick + TICK_INTERVAL_MS))) {
        // Whatever woke this pass (a press that starts a worker, a refresh) may have given the
        // children work that only they can tell of: the wake-up timer brings their pass.
        AskForTicks(true);
        return changed;
    }
    m_lastTick = tick;
    // Comes before the loop, so the loop meets the rebuilt set of balls and not the old one.
    if (m_slots->AreSlotsChanged())
        m_slots->RebuildDeviceSlots();
    bool devicesWant = false;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (DeviceBaseBall* ball = m_slots->GetDeviceBall(slot)) {
            ball->DistributeChangedParams();
            devicesWant = DeviceWantsTicks(*ball) || devicesWant;
        }
    }
    const bool before = UiTickDemand::Take();   // asked for by balls ticked before this one
    // The base call stands left of || because the children must tick even when a refresh has
    // already set `changed`.
    changed = UiBall::Tick(count, now) || changed;
    const bool childrenWant = UiTickDemand::Take();
    AskForTicks(before || childrenWant || devicesWant || m_slots->AreSlotsChanged());
    return changed;
}

bool HelmBall::DeviceWantsTicks(DeviceBaseBall& device)
{
    // A dialog follows the task's words (link state, progress, waits), which change without a
    // refresh; the status reporter sends records on a clock of its own.
    const SnmpView_DevBase* reporter = device.GetSnmpView();
    return device.GetDialogMode() != DeviceBaseBall::DIALOG_NONE || (reporter && reporter->IsReporting());
}

void HelmBall::AskForTicks(bool wanted)
{
    // This store and the load below pair with the exchange and load in PostParamRefresh. With the
    // default sequentially consistent order at least one side sees the other's write; weaker
    // ordering could let both miss it, leaving a raised flag with no pass on its way.
    m_timerCovers.store(wanted);
    // A refresh that came after this pass lowered the flag, and saw the timer still covering it,
    // posted no wake: the timer takes it (both sides write, then read, in one order).
    if (wanted || m_refresh.load()) {
        m_timerCovers.store(true);
        UiTickDemand::Keep();
    }
}

bool HelmBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_portal) {
        HelmDeviceBall* pages = m_helmDeviceBall.load();
        // The portal works as a toggle: pages in view are hidden, otherwise they are shown.
        // Without pages ShowHelmDeviceBall returns at once.
        const bool show = !(pages && pages->IsVisible());
        m_portal.SetHelmPageShown(show, false);
        ShowHelmDeviceBall(show);
        return true;
    }
    // Other dialogs have an ID_OK button as well, so the sender must also lie within this dialog;
    // theirs go on to the base class.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == DialogBall::ID_OK && IsWithin(sender, &m_messageDialog)) {
        m_messageDialog.Detach();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

// The auto-log setters and getters here share m_autoLogLock, so a setting is not read while
// another thread is writing it. A new accessor for these settings must take the lock too.
bool HelmBall::SetAutoLogEnabled(bool on)
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    return m_settings.SetAutoLogEnabled(on);
}

bool HelmBall::SetAutoLogTimeInterval(const char* text)
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    return m_settings.SetAutoLogTimeInterval(text);
}

bool HelmBall::SetAutoLogTimeStart(const char* text)
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    return m_settings.SetAutoLogTimeStart(text);
}

bool HelmBall::SetAutoLogEngine(int slot, int engine, bool on)
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    return m_settings.SetAutoLogEngine(slot, engine, on);
}

bool HelmBall::IsAutoLogOn()
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    return m_settings.IsAutoLogEnabled();
}

std::string HelmBall::GetAutoLogIntervalText()
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    // Returned by value: the copy is made before the lock is released, so the caller can use it
    // freely afterwards.
    return m_settings.GetAutoLogTimeInterval();
}

std::string HelmBall::GetAutoLogStartText()
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    return m_settings.GetAutoLogTimeStart();
}

bool HelmBall::IsAutoLogEngineTicked(int slot, int engine)
{
    std::lock_guard<std::mutex> hold(m_autoLogLock);
    return m_settings.IsAutoLogEngine(slot, engine);
}

std::string HelmBall::ShortenPath(const std::string& path, int32_t width, const Font* font)
{
    return CompactPathForDisplay(path, width, font);
}
