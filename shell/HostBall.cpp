/*
 * Builds the host page of the program, the outermost widget, and keeps the services its children
 * and devices share: settings, folders, external tools, the main window link and the fader
 * exchange. The constructor runs in a fixed order: hardware mode first, then folders, settings and
 * port paths, and last the fader task on a controller or the frame pictures on a desktop. Fader
 * data takes one of two routes: with a FaderTask it goes straight to that object, otherwise
 * on-screen strips stand in and meet the callers in m_faderState and m_pendingFrame under
 * m_faderMutex. The window link has its own mutex, so a wake-up can't race with detaching. Layout
 * has to run before InitFaderStrips, which reads the size and caption band it sets and the helm
 * child's rectangle.
 */
#include "shell/HostBall.h"

#include "device/DeviceBaseBall.h"
#include "device/snmp/SnmpAgent.h"
#include "device/snmp/SnmpManager.h"
#include "platform/net/HttpDownload.h"
#include "platform/posix/Folders.h"
#include "platform/posix/RegistryStore.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "platform/winapi.h"
#include "resources/ResourceTable.h"
#include "shell/AppMain.h"
#include "shell/ControllerUpdate.h"
#include "shell/FaderTask.h"
#include "shell/HVH_UpdateBall.h"
#include "shell/HelmBall.h"
#include "shell/ReleaseChildren.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Set at the very start of the constructor and cleared by the destructor only if it still points
// to the object being destroyed, so a later instance isn't unregistered by an earlier one.
HostBall* g_instance = nullptr;

// Registry keys and values the controller reads and writes (in the store, not in the system).
constexpr const char* TOUCH_DRIVER_KEY = "SYSTEM\\CurrentControlSet\\Services\\TBUPDDNT\\Parameters";
constexpr const char* TOUCH_DRIVER_VALUE = "Calibration Program";
constexpr size_t TOUCH_DRIVER_VALUE_BYTES = 100;
constexpr const char* HELM_KEY = "SOFTWARE\\Hv_Helm";
constexpr const char* GEN2_VALUE = "gen2";
constexpr const char* WINLOGON_KEY = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr const char* SHELL_VALUE = "Shell";
constexpr const char* LSA_KEY = "SYSTEM\\CurrentControlSet\\Control\\Lsa";
constexpr const char* LM_COMPATIBILITY_VALUE = "lmcompatibilitylevel";

// The desktop frame's pictures.
constexpr int32_t IMAGE_BACKGROUND = 213;
constexpr int32_t IMAGE_CAPTION = 214;
constexpr int32_t IMAGE_MINIMIZE = 215;
constexpr int32_t IMAGE_CLOSE = 216;

// The two programs of the controller's fixed folders.
constexpr const char* INSTALLED_PROGRAM = "/Program/helm";
constexpr const char* UPDATE_PROGRAM = "/Update/helm";

// Distance between the left edges of neighbouring strips. InitFaderStrips places the strips with
// it and DrawFrame the scales and grooves, so both follow a change; strip 2 begins at 38 + 107 * 2
// = 252.
constexpr int32_t STRIP_PITCH = 107;

// Only ASCII letters, digits, '-' and '_' pass. With no slash and no dot allowed, an instance name
// stays one plain folder name below the data folder.
bool IsInstanceChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// An image's alpha made opaque, so that it tiles without blending.
void MakeOpaque(ImageBuffer& image)
{
    // Without an alpha channel the first byte of a pixel belongs to the picture itself, so such
    // images must be left as they are.
    if (!image.IsValid() || !image.HasAlpha())
        return;
    for (int32_t y = 0; y < image.Height(); ++y) {
        uint8_t* p = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x, p += image.BytesPerPixel())
            p[0] = 255;   // the alpha byte comes first
    }
}

// A path from the tools section: only absolute program paths count; anything else is "not available".
std::string ToolPath(ProfileFile& settings, const char* key)
{
    // A key that is absent or empty yields an empty path without a warning, which the tool methods
    // take as "not configured". A relative path gives the same result, but is logged.
    const std::string path = settings.ReadString(HostBall::TOOLS_SECTION, key, "");
    if (!path.empty() && path.front() != '/') {
        SysLog::Write("WARNING: HostBall::HostBall(): %s is not an absolute path; not used", key);
        return std::string();
    }
    return path;
}

}  // namespace

HostBall::HostBall(const std::vector<std::string>& arguments)
{
    g_instance = this;
    // The hardware mode comes from the controller's fixed settings file and registry store,
    // before the data folder is known.
    m_controllerRoot = Folders::ControllerRoot();
    ProfileFile fixedSettings(AppendSlash(m_controllerRoot) + SETTINGS_FILE);
    m_registry = std::make_unique<RegistryStore>(AppendSlash(m_controllerRoot) + REGISTRY_FILE);
    // Fills m_calibrationPath as a side effect when the touch driver entry is read.
    // ReadControllerTools may replace or clear that path afterwards, so the two calls can't change
    // places.
    m_hardwareMode = DecideHardwareMode(fixedSettings.ReadString(HELM_SECTION, "HelmHwMode", ""), *m_registry,
                                        m_calibrationPath);
    if (IsController())
        ReadControllerTools(fixedSettings);
    if (IsGen2Mode())
        EnsureLmCompatibility();

    // Needs the hardware mode, because a controller keeps its data in the fixed root while a
    // desktop uses the user's folders.
    DecideFolders(arguments);
    if (!m_instanceFolderMade)
        return;   // the instance's settings must not fall back to another instance's
    m_settingsPath = AppendSlash(m_dataFolder) + SETTINGS_FILE;
    m_settings.SetPath(m_settingsPath);
    // Has to come after SetPath, since it reads through this object's settings, and before
    // StartFaderTask, which hands m_portPaths to the task.
    ReadPortPaths(*this, m_portPaths);

    if (IsController()) {
        // Compares the first argument, the program's own path, literally with the update folder's
        // program. CheckFaderBoard does nothing in such a run, because InstallUpdate has its own
        // wait for the board.
        m_updateRun = !arguments.empty() && arguments.front() == m_controllerRoot + UPDATE_PROGRAM;
        StartFaderTask();
    } else {
        UiHostBase::ReadResourceImage(m_background, IMAGE_BACKGROUND);
        MakeOpaque(m_background);
        UiHostBase::ReadResourceImage(m_captionPicture, IMAGE_CAPTION);
        UiHostBase::ReadResourceImage(m_minimizePicture, IMAGE_MINIMIZE);
        UiHostBase::ReadResourceImage(m_closePicture, IMAGE_CLOSE);
    }
}

HostBall::~HostBall()
{
    m_faderTask.reset();   // stops and joins its thread
    StopTouchTool();
    // The widget members leave the tree before they are destroyed; owned children go with it.
    ReleaseChildren(*this);
    DetachWindow();
    if (g_instance == this)
        g_instance = nullptr;
}

HostBall* HostBall::Instance()
{
    return g_instance;
}

// The settings value wins if it matches one of three exact, case-sensitive words; then
// calibrationPath keeps the caller's value, as the registry isn't read. Otherwise a non-empty
// touch driver entry means the first generation, the gen2 flag the second, and neither means a
// desktop.
HardwareMode HostBall::DecideHardwareMode(const std::string& hwModeValue, RegistryStore& registry,
                                          std::string& calibrationPath)
{
    if (hwModeValue == "HELM_GEN2")
        return HW_GEN2;
    if (hwModeValue == "HELM_GEN1")
        return HW_GEN1;
    if (hwModeValue == "HELM_SIMULATE")
        return HW_SIMULATE;
    std::string path;
    if (registry.ReadString(TOUCH_DRIVER_KEY, TOUCH_DRIVER_VALUE, TOUCH_DRIVER_VALUE_BYTES, path)) {
        // Assigned before the emptiness test, so an entry that exists but is empty clears the
        // caller's path and the decision moves on to the gen2 flag.
        calibrationPath = path;
        if (!path.empty())
            return HW_GEN1;
    }
    uint32_t gen2 = 0;
    // Only the lowest byte of the stored number counts: 0x101 selects the second generation, 0x100
    // doesn't.
    if (registry.ReadDword(HELM_KEY, GEN2_VALUE, gen2) && (gen2 & 0xFF) == 1)
        return HW_GEN2;
    return HW_DESKTOP;
}

// The first argument with a known prefix decides and later ones are not looked at. name is written
// only for ACCEPTED, so a caller's value survives NONE and REFUSED.
HostBall::InstanceArg HostBall::FindInstanceName(const std::vector<std::string>& arguments, std::string& name)
{
    // Starts at 1 because element 0 is the program's path.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Index of the first character after the prefix: "/instance=" has 10 characters and
        // "--instance=" has 11.
        size_t start;
        if (argument.rfind("/instance=", 0) == 0)
            start = 10;
        else if (argument.rfind("--instance=", 0) == 0)
            start = 11;
        else
            continue;
        // The name ends at the first white space, so "/instance=left second" gives "left". Without
        // white space it runs to the end of the argument.
        const size_t end = argument.find_first_of(" \t\n\r", start);
        const std::string candidate = argument.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A name that is empty or too long refuses the whole request instead of being shortened,
        // since a cut name could coincide with another instance's folder.
        if (candidate.empty() || candidate.size() > MAX_INSTANCE_NAME)
            return InstanceArg::REFUSED;
        for (const char c : candidate)
            if (!IsInstanceChar(c))
                return InstanceArg::REFUSED;
        name = candidate;
        return InstanceArg::ACCEPTED;
    }
    return InstanceArg::NONE;
}

// Settles the base folders first and the instance folder last. The documents folder is fixed
// before the instance name is appended, so instances share it, while each accepted name gets a
// data folder of its own.
void HostBall::DecideFolders(const std::vector<std::string>& arguments)
{
    if (IsController()) {
        m_dataFolder = m_controllerRoot;
        m_documentsFolder = m_controllerRoot;
    } else {
        std::string appData;
        // The desktop falls back step by step: a "Helm" folder inside the application data folder,
        // that folder itself if the subfolder can't be made, the current folder if there is no
        // application data path, and finally the controller root.
        if (Folders::GetSpecialFolderPath(Folders::APP_DATA, appData)) {
            m_dataFolder = CreateSubFolder(appData, "Helm") ? AppendSlash(appData) + "Helm" : appData;
        } else if (!Folders::GetCurrentFolder(m_dataFolder)) {
            m_dataFolder = m_controllerRoot;
        }
        std::string documents;
        if (Folders::GetSpecialFolderPath(Folders::DOCUMENTS, documents) && CreateSubFolder(documents, "Helm"))
            m_documentsFolder = AppendSlash(documents) + "Helm";
        else
            m_documentsFolder = m_dataFolder;
    }
    std::string name;
    // A refused name is treated like no name here: the base data folder stays in use. Only an
    // accepted name whose folder can't be made sets m_instanceFolderMade to false, which ends the
    // constructor early.
    if (FindInstanceName(arguments, name) == InstanceArg::ACCEPTED) {
        m_instanceName = name;
        m_instanceFolderMade = CreateSubFolder(m_dataFolder, name);
        if (m_instanceFolderMade)
            m_dataFolder = AppendSlash(m_dataFolder) + name + "/";
        else
            SysLog::Write("ERROR: HostBall::DecideFolders(): cannot make the folder %s%s",
                          AppendSlash(m_dataFolder).c_str(), name.c_str());
    }
}

// Sets each port from 1 to COM_COUNT, with an empty path where nothing usable is configured, so no
// port keeps a path from an earlier read.
void HostBall::ReadPortPaths(SettingsAccess& settings, PortPathSource& paths)
{
    for (int n = 1; n <= PortPathSource::COM_COUNT; ++n) {
        // Large enough for any positive int: three letters, at most ten digits and the terminator
        // make 14 bytes.
        char key[16];
        std::snprintf(key, sizeof key, "COM%d", n);
        std::string path = settings.ReadSettingString(PORTS_SECTION, key, "");
        if (!path.empty() && path.front() != '/') {
            // A relative path would depend on the working folder.
            SysLog::Write("WARNING: HostBall::ReadPortPaths(): %s is not an absolute path; not used", key);
            path.clear();
        }
        paths.SetComPortPath(n, path);
    }
}

void HostBall::StartFaderTask()
{
    // The board sits on the first port of the first generation and its simulation, the third of the second.
    const int port = m_hardwareMode == HW_GEN2 ? 3 : 1;
    SysLog::Write("FaderTask(%i)", port);
    m_faderTask = std::make_unique<FaderTask>(port, m_portPaths);
    // The smallest accepted resource is three bytes, two of version and one of image.
    // MAX_IMAGE_LENGTH limits the image alone, hence the 2 added to the upper bound. If the
    // resource is absent or out of range, the task starts without an image.
    const uint8_t* image = nullptr;
    size_t size = 0;
    // Two version bytes, then the image.
    if (FindRawResource(FADER_FIRMWARE_RESOURCE, image, size) && size >= 3 &&
        size <= 2 + static_cast<size_t>(FaderTask::MAX_IMAGE_LENGTH))
        m_faderTask->SetFirmwareImage(image[0], image[1], image + 2, static_cast<int>(size - 2));
    // Comes last, so that the image is already in place when the task begins its work.
    m_faderTask->Start();
}

// For the first generation m_calibrationPath isn't touched here and keeps what DecideHardwareMode
// found in the registry.
void HostBall::ReadControllerTools(ProfileFile& fixedSettings)
{
    m_tools.shell = ToolPath(fixedSettings, "ShellProgram");
    m_tools.networkReset = ToolPath(fixedSettings, "NetworkResetTool");
    m_tools.touchTool = ToolPath(fixedSettings, "TouchTool");
    // Read directly and not through ToolPath, because it is an argument for the touch tool and not
    // a path.
    m_tools.touchModel = fixedSettings.ReadString(TOOLS_SECTION, "TouchModel", "");
    m_tools.reboot = ToolPath(fixedSettings, "RebootCommand");
    m_tools.networkHook = ToolPath(fixedSettings, "NetworkSettingsHook");
    // The second generation calibrates with its touch tool; the simulation has no calibration.
    if (m_hardwareMode == HW_GEN2)
        m_calibrationPath = m_tools.touchTool;
    else if (m_hardwareMode == HW_SIMULATE)
        m_calibrationPath.clear();
}

// ---- Settings file ----

std::string HostBall::ReadSettingString(const char* section, const char* key, const char* def)
{
    // Null pointers become empty strings here, so the settings object receives real strings for
    // section, key and default. The other readers and writers treat section and key the same way.
    return m_settings.ReadString(section ? section : "", key ? key : "", def ? def : "");
}

int32_t HostBall::ReadSettingInt(const char* section, const char* key, int32_t def)
{
    return m_settings.ReadInt(section ? section : "", key ? key : "", def);
}

int16_t HostBall::ReadSettingShort(const char* section, const char* key, int16_t def)
{
    return m_settings.ReadShort(section ? section : "", key ? key : "", def);
}

bool HostBall::WriteSettingString(const char* section, const char* key, const char* text)
{
    // Unlike section and key, text is passed on unchanged, null included.
    return m_settings.WriteString(section ? section : "", key ? key : "", text);
}

bool HostBall::WriteSettingShort(const char* section, const char* key, int16_t value)
{
    return m_settings.WriteShort(section ? section : "", key ? key : "", value);
}

bool HostBall::WriteSettingInt(const char* section, const char* key, int32_t value)
{
    return m_settings.WriteInt(section ? section : "", key ? key : "", value);
}

bool HostBall::FlushSettings()
{
    return m_settings.Flush();
}

bool HostBall::ResetSettings()
{
    // The result of this flush is dropped; callers learn only whether the reset itself worked.
    m_settings.Flush();
    return m_settings.Reset();
}

// ---- Folders and files ----

std::string HostBall::AppendSlash(const std::string& text)
{
    // An empty folder stays empty on purpose: with a slash added, joining it with "a.txt" would
    // give "/a.txt" in the root folder instead of the relative name "a.txt".
    if (text.empty() || text.back() == '/')
        return text;
    return text + "/";
}

std::string HostBall::GetDataFilePath(const std::string& name) const
{
    return AppendSlash(m_dataFolder) + name;
}

std::string HostBall::GetDocumentsFilePath(const std::string& name) const
{
    return AppendSlash(m_documentsFolder) + name;
}

std::string HostBall::GetDataSubFolderFilePath(const std::string& folder, const std::string& name) const
{
    // The inner call ends the data folder with a slash, the outer one the subfolder. An empty
    // subfolder adds nothing: "/d", "" and "a" give "/d/a".
    return AppendSlash(AppendSlash(m_dataFolder) + folder) + name;
}

bool HostBall::CreateSubFolder(const std::string& parent, const std::string& name)
{
    // With an empty name the path would be the parent itself, and making that would look like
    // success.
    if (name.empty())
        return false;
    return Folders::CreateFolder(AppendSlash(parent) + name);
}

bool HostBall::CreateFolder(const std::string& path)
{
    return Folders::CreateFolder(path);
}

bool HostBall::DeleteFile(const std::string& path)
{
    return Folders::DeleteFile(path);
}

// Appends to list without clearing it, so a caller can gather several folders in one list. found
// tells only about this search.
void HostBall::ListFiles(const std::string& folder, const std::string& pattern, std::vector<FileListEntry>& list,
                         bool& found)
{
    std::vector<std::string> names;
    found = Folders::ListFiles(folder, pattern, names);
    for (const std::string& name : names)
        list.push_back(FileListEntry{ name, name });
}

void HostBall::ListDataFiles(const std::string& subFolder, const std::string& extension,
                             std::vector<FileListEntry>& list, bool& found) const
{
    ListFilesWithExtension(AppendSlash(m_dataFolder) + subFolder, extension, list, found);
}

void HostBall::ListFilesWithExtension(const std::string& folder, const std::string& extension,
                                      std::vector<FileListEntry>& list, bool& found)
{
    // Remembers where the new entries begin, so that entries already in the list don't lose
    // characters of their own.
    const size_t first = list.size();
    ListFiles(folder, "*" + extension, list, found);
    // Cuts the extension off the text only; the entry's other string keeps the full file name.
    // With ".txt", "tour.txt" is shown as "tour". The std::min keeps the unsigned subtraction from
    // wrapping if a name were shorter than the extension.
    for (size_t i = first; i < list.size(); ++i)
        list[i].text.resize(list[i].text.size() - std::min(list[i].text.size(), extension.size()));
}

// ---- Window, wake-up, download ----

void HostBall::AttachWindow(UiHostBase* host, UiWindowHandle window)
{
    // Host and window change together under the lock, so WakeMainWindow sees either a matching
    // pair or none.
    std::lock_guard<std::mutex> lock(m_windowMutex);
    m_host = host;
    m_window = window;
}

void HostBall::DetachWindow()
{
    std::lock_guard<std::mutex> lock(m_windowMutex);
    m_host = nullptr;
    m_window = nullptr;
}

void HostBall::WakeMainWindow()
{
    // Held during the post as well: DetachWindow can't return while a message is still being
    // posted through the old host pointer.
    std::lock_guard<std::mutex> lock(m_windowMutex);
    if (m_host && m_window)
        m_host->PostMessage(m_window, WM_APP, 0, 0);
}

bool HostBall::IsMainWindowActive()
{
    return m_host && m_host->IsWindowActive(m_window);
}

bool HostBall::DownloadVersionInfo()
{
    // Without a configured address the method reports false and leaves any version file from an
    // earlier download as it is.
    const std::string url = ReadSettingString(HOST_SECTION, "VersionInfoURL", "");
    if (url.empty())
        return false;
    return HttpDownload::ToFile(url, GetDataFilePath(VERSION_INFO_FILE));
}

// ---- Controller tools ----

bool HostBall::StartTool(const std::string& path, const std::vector<std::string>& arguments)
{
    // There is a single m_toolProcess for the touch tool and its calibration, so callers run
    // EndToolProcess first.
    return m_toolProcess.Start(path, arguments);
}

// Returns true only if a tool was running. The wait after Terminate means the old process has
// ended by the time a caller starts the next one.
bool HostBall::EndToolProcess()
{
    if (!m_toolProcess.IsRunning())
        return false;
    m_toolProcess.Terminate();
    WaitForToolExit();
    return true;
}

void HostBall::WaitForToolExit()
{
    m_toolProcess.Wait();
}

void HostBall::StartTouchTool()
{
    if (!IsGen2Mode())
        return;
    SysLog::Write("hvh_gen2_TouchStartExePath: %s", m_tools.touchTool.c_str());
    if (m_tools.touchTool.empty())
        return;
    EndToolProcess();
    StartTool(m_tools.touchTool, { "com2", "9600", "swapxyon", m_tools.touchModel });
}

void HostBall::StopTouchTool()
{
    if (!IsGen2Mode())
        return;
    SysLog::Write("hvh_gen2_TouchStopExePath: %s", m_tools.touchTool.c_str());
    EndToolProcess();
}

void HostBall::StartTouchCalibration()
{
    if (!IsController())
        return;
    SysLog::Write("hvh_CalibExePath: %s", m_calibrationPath.c_str());
    if (m_calibrationPath.empty())
        return;
    // The second generation runs the touch tool's own program with one more argument, in place of
    // the running tool, and keeps it in m_toolProcess so that StopTouchTool can end it. The first
    // generation runs a separate program outside that member.
    if (IsGen2Mode()) {
        EndToolProcess();
        StartTool(m_calibrationPath, { "com2", "9600", "swapxyon", m_tools.touchModel, "CALIBRATE" });
    } else {
        ChildProcess::Run(m_calibrationPath, {});
    }
}

bool HostBall::StartShell()
{
    if (!IsController() || m_tools.shell.empty())
        return false;
    ChildProcess shell;
    if (!shell.Start(m_tools.shell, {}))
        return false;
    shell.Detach();   // the shell runs on by itself and is reaped when it ends
    return true;
}

// The three SetStartupShell methods write the same value, so the last call decides which program
// is named there. This one needs a configured shell; the other two use fixed paths below the
// controller root.
bool HostBall::SetStartupShellExplorer()
{
    if (!IsController() || m_tools.shell.empty())
        return false;
    return m_registry->WriteString(WINLOGON_KEY, SHELL_VALUE, m_tools.shell);
}

bool HostBall::SetStartupShellHelm()
{
    if (!IsController())
        return false;
    return m_registry->WriteString(WINLOGON_KEY, SHELL_VALUE, m_controllerRoot + INSTALLED_PROGRAM);
}

bool HostBall::SetStartupShellUpdate()
{
    // Tests the two hardware generations by name rather than IsController(), so the simulation
    // leaves the startup entry alone.
    if (m_hardwareMode != HW_GEN1 && m_hardwareMode != HW_GEN2)
        return false;
    return m_registry->WriteString(WINLOGON_KEY, SHELL_VALUE, m_controllerRoot + UPDATE_PROGRAM);
}

int32_t HostBall::RunNetworkResetTool()
{
    // -1 stands for "no tool was run"; otherwise the result is that of ChildProcess::Run.
    if (!IsController() || m_tools.networkReset.empty())
        return -1;
    return ChildProcess::Run(m_tools.networkReset, {});
}

void HostBall::QuitApplication()
{
    // Done before taking the lock, because stopping waits for the tool to end and WakeMainWindow
    // would be blocked for that long.
    StopTouchTool();
    std::lock_guard<std::mutex> lock(m_windowMutex);
    if (m_host)
        m_host->PostQuit(0);
}

bool HostBall::RebootSystem()
{
    if ((m_hardwareMode != HW_GEN1 && m_hardwareMode != HW_GEN2) || m_tools.reboot.empty())
        return false;
    StopTouchTool();
    return ChildProcess::Run(m_tools.reboot, {}) == 0;
}

// Changes the level only if it is present and exactly 0; an absent value or a level someone has
// already chosen stays. Returns 3 when the new level was written and 0 in the other cases, a
// failed write included.
uint32_t HostBall::EnsureLmCompatibility()
{
    uint32_t level = 0;
    if (!IsGen2Mode() || !m_registry->ReadDword(LSA_KEY, LM_COMPATIBILITY_VALUE, level) || level != 0)
        return 0;
    return m_registry->WriteDword(LSA_KEY, LM_COMPATIBILITY_VALUE, 3) ? 3 : 0;
}

// ---- Layout, caption band and strips ----

void HostBall::Layout(int32_t width, int32_t height)
{
    Create(ID_HOST, 0, 0, width, height, 0, true, nullptr);
    // The band exists only if the window is taller than the helm page. Its 18 rows run from y = 4
    // to 21. An empty rectangle tells InitFaderStrips to make no caption buttons and DrawFrame to
    // paint no band.
    m_captionRect = height > HELM_HEIGHT ? UiRect(4, 4, width - 4, 22) : UiRect();
    m_selectedSlot = -1;
}

// Looks the page up by id among the direct children. Before it has been added the result is an
// empty rectangle, which the drawing code tests for.
UiRect HostBall::HelmRect()
{
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (GetChild(i)->GetId() == ID_HELM)
            return GetChild(i)->GetRect();
    return UiRect();
}

// Chooses between two layouts by the space left around the helm page: a full row of strips below
// it, or one strip beside it with a trim button and a number label. If neither fits, m_stripCount
// isn't set here. A controller has a real fader board and gets no strips or caption buttons.
void HostBall::InitFaderStrips()
{
    if (IsController())
        return;
    UiTheme* theme = UiTheme::Current();
    if (!m_captionRect.IsEmpty()) {
        m_minimizeButton.Create(ID_MINIMIZE, nullptr, Width() - 44, 6, SKIN_ROUND, COLOR_ACCENT, this);
        m_minimizeButton.SetImage(&m_minimizePicture);
        m_closeButton.Create(ID_CLOSE, nullptr, Width() - 24, 6, SKIN_ROUND, COLOR_ACCENT, this);
        m_closeButton.SetImage(&m_closePicture);
    }
    const UiRect helm = HelmRect();
    const int32_t top = helm.bottom + 15;
    // Leaves 15 pixels above and below the strips. With the page ending at 500 in a window 700
    // high, top is 515 and room 170, enough for the row.
    const int32_t room = Height() - top - 15;
    if (room > 100) {
        for (int32_t i = 0; i < FADER_COUNT; ++i) {
            m_strips[i].Create(ID_FADER_FIRST + i, 38 + STRIP_PITCH * i, top, 50, room, COLOR_ACCENT, this);
            m_strips[i].SetRange(FADER_MAX, 0, 0, false);   // the top end is the highest position
        }
        m_stripCount = FADER_COUNT;
        // The scale leaves out 25 pixels at each end of the strip, hence 50 less in height. For
        // top 515 and room 170 it covers 540 to 660.
        m_stripBandTop = top + 25;
        m_stripBandHeight = room - 50;
        m_selectedSlot = -1;
    } else if (Width() - helm.Width() > 60) {
        const int32_t sliderTop = helm.top + 55;
        const int32_t sliderHeight = helm.Height() - 110;
        m_strips[0].Create(ID_FADER_FIRST, 660, sliderTop, 50, sliderHeight, COLOR_ACCENT, this);
        m_strips[0].SetRange(FADER_MAX, 0, 0, false);
        m_trimButton.Create(ID_TRIM, "Trim", 660, Height() - 60, SKIN_NORMAL, COLOR_ACCENT, this);
        const int32_t labelX = helm.right + 10;
        const int32_t labelWidth = Width() - labelX - 10;
        Font* small = theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
        Font* large = theme ? theme->GetFont(UiTheme::FONT_BOLD_18) : nullptr;
        m_faderLabel.CreateText(labelX, helm.top + 15, labelWidth, 12, "Fader", small, TEXT_TOP_CENTRED, COLOR_TEXT,
                                this);
        // The number shown is the slot plus one, as SelectFaderSlot writes it, so this first text
        // and the slot chosen at the end of this branch have to name the same fader.
        m_faderNumber.CreateText(labelX, helm.top + 27, labelWidth, 20, "6", large, TEXT_TOP_CENTRED, COLOR_TEXT, this);
        m_stripCount = 1;
        m_stripBandTop = sliderTop + 25;
        m_stripBandHeight = sliderHeight - 50;
        // A slot of zero or more marks the single-strip layout. SelectFaderSlot and ToggleTrim do
        // nothing while it is negative, and StripTouched uses it in place of the strip's index.
        m_selectedSlot = FADER_COUNT - 1;
    }
}

void HostBall::StartCaptionDrag(int32_t, int32_t)
{
    if (!m_host || !m_window)
        return;
    m_host->ActivateWindow(m_window);
    // DrawFrame fills the band only while the window is active, so activation changes its look and
    // it has to be painted again.
    Invalidate(&m_captionRect, true);
    m_host->BeginWindowDrag(m_window);
}

// Sleeps in short steps for FADER_POLL_MS and then asks for the state, which paces the callers'
// loops. Both callers check m_faderTask first, as it is used here without a test.
int32_t HostBall::PollFaderBoard(int& percent)
{
    const uint32_t start = TickClock::NowMs();
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x10 it gives 32.
    while (TickClock::NowMs() - start < FADER_POLL_MS)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_faderTask->GetUploadState(percent);
}

// Reports the start and the end of the check to the SNMP manager, with the fader board check in
// between, so the end message goes out only after any firmware upload has finished.
void HostBall::StartupCheck()
{
    SnmpAgent& agent = SnmpAgent::Program();
    agent.Load();
    SnmpManager::SendManagerData(agent, SnmpManager::STATE_CHECK_BEGINS, HelmBall::VERSION, m_instanceName.c_str());
    if (!IsController() && agent.IsLoaded()) {
        std::string status;
        if (agent.GetStatus(status) != 0) {
            // The status goes through "%s" because a percent sign in its text would otherwise be
            // read as a format.
            m_messageDialog.Printf("%s", status.c_str());
            m_messageDialog.Show(this, true, ID_MESSAGE_OK, 0);
            Invalidate(nullptr, true);
        }
    }
    CheckFaderBoard();
    SnmpManager::SendManagerData(agent, SnmpManager::STATE_CHECK_ENDS, HelmBall::VERSION, m_instanceName.c_str());
}

void HostBall::CheckFaderBoard()
{
    if (!IsController() || m_hardwareMode == HW_SIMULATE || m_updateRun || !m_faderTask)
        return;
    int percent = 0;
    int32_t state = m_faderTask->GetUploadState(percent);
    // Waits without a dialog, so a board that needs no upload shows the user nothing.
    while (state == FaderTask::FADER_BOARD_WAITING)
        state = PollFaderBoard(percent);
    if (state == FaderTask::FADER_BOARD_UPLOADING) {
        m_messageDialog.Printf("Hv Helm is updating the fader software.\n\nPlease wait...");
        m_messageDialog.Show(this, false, 0, 0);
        m_messageDialog.SetProgress(0, false);
        Invalidate(nullptr, true);
        // WAITING is accepted too, so the dialog stays open if the task falls back to that state
        // between polls.
        while (state == FaderTask::FADER_BOARD_WAITING || state == FaderTask::FADER_BOARD_UPLOADING) {
            state = PollFaderBoard(percent);
            m_messageDialog.SetProgress(percent, true);
        }
        // The failure text below uses the same dialog object, so the progress display is taken
        // down first.
        CloseMessageDialog();
    }
    if (state == FaderTask::FADER_BOARD_FAILED) {
        m_messageDialog.Printf("Hv Helm cannot connect to the fader software.\nPlease power off and restart your "
                               "Hv Helm.\n\nIf the problem persists after restart,\ncontact your local dealer "
                               "for support.");
        m_messageDialog.Show(this, true, ID_MESSAGE_OK, 0);
        Invalidate(nullptr, true);
    }
}

// Runs the update from start to finish while blocking the caller: install, wait for the fader
// board, settle, then quit with a restart path. A failed installation doesn't stop the sequence;
// it is logged, the startup entry is left alone and the result is false.
bool HostBall::InstallUpdate()
{
    auto* display = new HVH_UpdateBall();   // deleted below, before the quit
    display->Init(this);
    display->SetText("Installing new Hv Helm software...");
    Invalidate(nullptr, true);
    ControllerUpdate update(m_controllerRoot, m_hardwareMode);
    const bool installed = update.Install();
    if (!installed)
        SysLog::Write("ERROR: HostBall::InstallUpdate(): the update was not installed; the old program stays");
    else if (m_hardwareMode == HW_GEN1 || m_hardwareMode == HW_GEN2)
        SetStartupShellHelm();
    if (m_faderTask && m_hardwareMode != HW_SIMULATE) {   // the simulation has no board to wait for
        int percent = 0;
        // No real percentage equals -1, so the first one is shown even if it is 0; later polls
        // redraw the text only when the number has changed.
        int shown = -1;
        int32_t state = m_faderTask->GetUploadState(percent);
        while (state == FaderTask::FADER_BOARD_WAITING || state == FaderTask::FADER_BOARD_UPLOADING) {
            if (state == FaderTask::FADER_BOARD_UPLOADING && percent != shown) {
                char text[80];
                std::snprintf(text, sizeof text, "Updating Hv Helm fader software...   %d%% complete", percent);
                display->SetText(text);
                shown = percent;
            }
            state = PollFaderBoard(percent);
        }
    }
    // The pause of INSTALL_SETTLE_MS is left out when the setting reads exactly "DEVELOP".
    if (ReadSettingString(HelmSettings::HELM_SECTION, "HelmUtilityExtMode", "") != "DEVELOP") {
        display->SetText("Initializing Hv Helm...");
        const uint32_t start = TickClock::NowMs();
        while (TickClock::NowMs() - start < INSTALL_SETTLE_MS)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The display must leave the child tree before it is deleted, or the following redraw would
    // reach a destroyed widget.
    display->Detach();
    delete display;
    Invalidate(nullptr, true);
    // Set before the quit is posted, so that the path is known when the program ends.
    SetRestartPath(update.ProgramPath());
    QuitApplication();
    return installed;
}

void HostBall::CloseMessageDialog()
{
    // The parent shows whether the dialog is open, so closing it twice has no effect.
    if (m_messageDialog.GetParent() != this)
        return;
    m_messageDialog.Detach();
    Invalidate();
}

// ---- Fader exchange ----

Event* HostBall::GetFaderEvent()
{
    // The event follows the source of the fader data: the task's own if there is one, else this
    // object's. The caller doesn't own it, and it lives only as long as its holder.
    return m_faderTask ? &m_faderTask->GetFaderEvent() : &m_faderEvent;
}

bool HostBall::IsFaderTouched(int32_t fader)
{
    // Also protects the shifts below, which are undefined for a negative or too large count. A
    // touched mask of 0x05 means faders 0 and 2.
    if (fader < 0 || fader >= FADER_COUNT)
        return false;
    if (m_faderTask)
        return (m_faderTask->GetTouchedMask() >> fader) & 1;
    Mutex::Key key(m_faderMutex);
    return (m_faderState.touched >> fader) & 1;
}

// Reading consumes the changes: the moved and touchChanged bits are cleared after the copy, while
// positions and touched bits remain. A second call without new input returns false and leaves
// state alone.
bool HostBall::ReadFaderState(FaderState& state)
{
    if (m_faderTask)
        return m_faderTask->GetFaderState(state);
    Mutex::Key key(m_faderMutex);
    if (!m_faderState.moved && !m_faderState.touchChanged)
        return false;
    state = m_faderState;
    m_faderState.moved = 0;
    m_faderState.touchChanged = 0;
    return true;
}

void HostBall::SetFaderPositions(const FaderFrame& frame)
{
    if (m_faderTask) {
        m_faderTask->SetFaderPositions(frame);
        return;
    }
    // Remembered across the block so that the wake-up happens after m_faderMutex is released;
    // WakeMainWindow takes the window mutex, and the two are never held together here.
    bool moved = false;
    {
        Mutex::Key key(m_faderMutex);
        for (int32_t i = 0; i < FADER_COUNT; ++i) {
            if (!((frame.mask >> i) & 1))
                continue;
            // Frames that arrive before the next Tick are merged, the newest position winning for
            // each fader. Mask 0x01 followed by 0x05 leaves 0x05, with fader 0 at its second
            // position.
            m_pendingFrame.mask |= static_cast<uint8_t>(1 << i);
            m_pendingFrame.position[i] = frame.position[i];
            moved = true;
        }
    }
    // The strips follow on the next tick, which may otherwise wait for the next message.
    if (moved && m_stripCount > 0)
        WakeMainWindow();
}

void HostBall::SelectFaderSlot(int32_t n, DeviceBaseBall* deviceBall)
{
    if (m_selectedSlot < 0 || n < 0 || n >= FADER_COUNT || n == m_selectedSlot)
        return;
    m_selectedSlot = n;
    char number[8];
    std::snprintf(number, sizeof number, "%d", n + 1);
    m_faderNumber.SetText(number, true);
    uint8_t position;
    {
        Mutex::Key key(m_faderMutex);
        // Drops moves not yet read, so that a movement made for the previous slot isn't reported
        // after the switch. The position is copied under the same lock, and the slider is set once
        // it is released.
        m_faderState.moved = 0;
        position = m_faderState.position[n];
    }
    m_strips[0].SetValue(position);
    RefreshFaderSlot(deviceBall);
    if (deviceBall)
        deviceBall->UpdateFaders(0xFF);
}

void HostBall::RefreshFaderSlot(DeviceBaseBall* deviceBall)
{
    if (m_selectedSlot < 0 || !deviceBall)
        return;
    const FaderField* field = deviceBall->GetFaderField(m_selectedSlot);
    // A slot without a field shows the trim button as not selected.
    m_trimButton.SetSelected(field && field->IsFine());
}

// Searches two levels, the helm page and then its children, for the first visible device ball.
// Null means that there is no page, no visible device, or that the child found is of another type,
// so callers have to test the result.
DeviceBaseBall* HostBall::ShownDeviceBall()
{
    for (size_t i = 0; i < GetChildCount(); ++i) {
        UiBall* helm = GetChild(i);
        if (helm->GetId() != ID_HELM)
            continue;
        for (size_t j = 0; j < helm->GetChildCount(); ++j) {
            UiBall* child = helm->GetChild(j);
            if (child->GetId() == ID_DEVICE_BALL && child->IsVisible())
                return dynamic_cast<DeviceBaseBall*>(child);
        }
    }
    return nullptr;
}

void HostBall::ToggleTrim()
{
    DeviceBaseBall* device = ShownDeviceBall();
    if (m_selectedSlot < 0 || !device)
        return;
    FaderField* field = device->GetFaderField(m_selectedSlot);
    if (!field)
        return;
    field->SetFine(!field->IsFine());
    // Reads the state back from the field, so the button shows what the field took on and not
    // merely what was asked for.
    m_trimButton.SetSelected(field->IsFine());
    device->UpdateFaders(0xFF);
}

// In the full row each set bit moves the strip of the same index. In the single layout only the
// selected slot's bit matters: with slot 5 chosen, mask 0x20 moves strip 0 to position[5] and mask
// 0x01 moves nothing.
void HostBall::MoveStripSliders(const FaderFrame& frame)
{
    if (m_stripCount == FADER_COUNT) {
        for (int32_t k = 0; k < FADER_COUNT; ++k)
            if ((frame.mask >> k) & 1)
                m_strips[k].SetValue(frame.position[k]);
    } else if (m_stripCount == 1 && m_selectedSlot >= 0 && ((frame.mask >> m_selectedSlot) & 1)) {
        m_strips[0].SetValue(frame.position[m_selectedSlot]);
    }
}

void HostBall::StripTouched(int32_t k, bool pressed)
{
    // k is the widget, f the fader it stands for. They are equal in the full row; in the single
    // layout k is 0 and f the selected slot.
    const int32_t f = m_selectedSlot >= 0 ? m_selectedSlot : k;
    const uint8_t bit = static_cast<uint8_t>(1 << f);
    Mutex::Key key(m_faderMutex);
    if (pressed) {
        const int32_t value = m_strips[k].Value();
        // An activation that repeats during a drag comes through here again: a new value sets the
        // moved bit, while touchChanged is set only by the first one, when the touched bit was
        // still clear.
        if (value != m_faderState.position[f]) {
            m_faderState.position[f] = static_cast<uint8_t>(value);
            m_faderState.moved |= bit;
        }
        if (!(m_faderState.touched & bit)) {
            m_faderState.touched |= bit;
            m_faderState.touchChanged |= bit;
        }
    } else if (m_faderState.touched & bit) {
        m_faderState.touched &= static_cast<uint8_t>(~bit);
        m_faderState.touchChanged |= bit;
    }
}

// ---- Widget operations ----

bool HostBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED || code == NOTIFY_RELEASED) {
        const bool activated = code == NOTIFY_ACTIVATED;
        // Stops at m_stripCount, so only strips that were really created are compared.
        for (int32_t k = 0; k < m_stripCount; ++k)
            if (sender == &m_strips[k]) {
                StripTouched(k, activated);
                return true;
            }
        if (!activated && sender == &m_minimizeButton) {
            if (m_host)
                m_host->MinimizeWindow(m_window);
        } else if (!activated && sender == &m_closeButton) {
            if (m_host)
                m_host->PostQuit(0);
        } else if (activated && sender && sender->GetId() == ID_MESSAGE_OK && sender->GetParent() == &m_messageDialog) {
            CloseMessageDialog();
        } else if (activated && sender == &m_trimButton) {
            ToggleTrim();
        }
        // Both codes end here even for an unknown sender, so the base class never sees them.
        return true;
    }
    if (code == NOTIFY_COLORS_CHANGED)
        Invalidate();
    return UiBall::Notify(code, sender, argument);
}

bool HostBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    if (m_stripCount > 0) {
        FaderFrame frame;
        {
            Mutex::Key key(m_faderMutex);
            // Takes the collected frame and empties the mask in one locked step, so a position
            // arriving meanwhile waits for the next tick. The sliders are moved after the lock is
            // released.
            frame = m_pendingFrame;
            m_pendingFrame.mask = 0;
            // The application's own moves: positions follow, no moved bits.
            for (int32_t i = 0; i < FADER_COUNT; ++i)
                if ((frame.mask >> i) & 1)
                    m_faderState.position[i] = frame.position[i];
        }
        if (frame.mask) {
            MoveStripSliders(frame);
            changed = true;
        }
    }
    // The base call stands first because || would skip it when changed is already true, and the
    // children would then miss their tick.
    return UiBall::Tick(count, now) || changed;
}

bool HostBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // The children get the click first: the minimize and close buttons lie within the caption
    // band, and a press on them mustn't start a window drag.
    if (!UiBall::OnLButtonDown(flags, x, y) && m_captionRect.Contains(x, y))
        StartCaptionDrag(x, y);
    return true;
}

bool HostBall::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t keyData)
{
    UiHost* host = UiHost::Current();
    // Ctrl+T starts the calibration, on a controller only; the repeat limit ignores a key that has
    // been held down.
    if (IsController() && (key == 'T' || key == 't') && repeat <= 1 && host && host->IsControlDown()) {
        StartTouchCalibration();
        return true;
    }
    return UiBall::OnKeyUp(key, repeat, keyData);
}

bool HostBall::OnSetCursor(int32_t x, int32_t y)
{
    HelmBall* helm = HelmBall::Get();
    if (!IsController() || (helm && helm->IsShowCursor()))
        return UiBall::OnSetCursor(x, y);
    // Reports the request as handled without passing it on, so the base class sets no cursor on a
    // controller unless the helm page asks for one.
    return true;
}

void HostBall::DrawLine(int32_t x, int32_t y, ImageView& canvas, const UiRect& line, bool white, int32_t opacity)
{
    UiFillRect(x, y, canvas, &line, white ? UiRgb(255, 255, 255) : UiRgb(0, 0, 0), opacity);
}

// x and y are the canvas origin in host coordinates. Layers are painted from back to front,
// background, panel tint, caption, bevels, scales, and most are translucent, so changing the order
// changes the result.
void HostBall::DrawFrame(int32_t x, int32_t y, ImageView& canvas, const UiRect& helm)
{
    UiTheme* theme = UiTheme::Current();
    const int32_t w = Width(), h = Height();
    if (m_background.IsValid())
        UiDrawImageTiled(m_background, x, y, canvas, 255);
    if (theme)
        UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_PANEL), 96);

    if (!m_captionRect.IsEmpty()) {
        if (theme && IsMainWindowActive()) {
            for (int32_t row = 0; row < m_captionRect.Height(); ++row) {
                // Fades downwards: the band's 18 rows go from 240 to 240 - 10 * 17 = 70. A band of
                // more than 25 rows would take the value below zero.
                const int32_t opacity = 240 - 10 * row;
                const UiRect band(m_captionRect.left, m_captionRect.top + row, m_captionRect.right,
                                  m_captionRect.top + row + 1);
                UiFillRect(x, y, canvas, &band, theme->Color(COLOR_ACCENT), opacity);
            }
        }
        if (m_captionPicture.IsValid())
            UiBlitImage(m_captionPicture, x, y, canvas, 10, 5, 255);
    }

    // Raised outer bevel.
    static const int32_t OUTER[3] = { 160, 112, 48 };
    // Each pass draws a ring one pixel further in and fainter, light on the left and top, dark on
    // the right and bottom.
    for (int32_t i = 0; i < 3; ++i) {
        DrawLine(x, y, canvas, UiRect(i, i, i + 1, h - i), true, OUTER[i]);
        DrawLine(x, y, canvas, UiRect(i, i, w - i, i + 1), true, OUTER[i]);
        DrawLine(x, y, canvas, UiRect(w - 1 - i, i, w - i, h - i), false, OUTER[i]);
        DrawLine(x, y, canvas, UiRect(i, h - 1 - i, w - i, h - i), false, OUTER[i]);
    }

    // Sunken bevel around the root page.
    if (!helm.IsEmpty()) {
        static const int32_t INNER[4] = { 112, 80, 56, 32 };
        const int32_t L = helm.left, T = helm.top, R = helm.right, B = helm.bottom;
        // These rings grow outwards from the page's edge, so they never cover the page, and light
        // and dark are exchanged to make it look sunken.
        for (int32_t i = 0; i < 4; ++i) {
            DrawLine(x, y, canvas, UiRect(L - 1 - i, T - i, L - i, B + i), false, INNER[i]);
            DrawLine(x, y, canvas, UiRect(L - 1 - i, T - 1 - i, R + 1 + i, T - i), false, INNER[i]);
            DrawLine(x, y, canvas, UiRect(R + i, T - i, R + 1 + i, B + i), true, INNER[i]);
            DrawLine(x, y, canvas, UiRect(L - 1 - i, B + i, R + 1 + i, B + 1 + i), true, INNER[i]);
        }
    }

    // Scales beside the fader strips, with a groove between neighbouring strips.
    for (int32_t i = 0; i < m_stripCount; ++i) {
        // Has to match the left edges used in InitFaderStrips, 660 for the single strip and 38 for
        // the first of the row, or the scales part from their strips.
        const int32_t x0 = m_stripCount == 1 ? 660 : 38 + STRIP_PITCH * i;
        if (i > 0) {
            const int32_t column = helm.left - 2 + STRIP_PITCH * i;
            DrawLine(x, y, canvas, UiRect(column, helm.bottom, column + 1, h), false, 64);
            DrawLine(x, y, canvas, UiRect(column + 1, helm.bottom, column + 2, h), true, 64);
        }
        // Offsets from the strip's left edge, in pieces 3 pixels wide that fade with distance. The
        // right side starts at 50, the width of a strip, so a change of that width must be made
        // here too.
        static const struct { int32_t from, opacity; } MARKS[] = {
            { -3, 96 }, { -6, 64 }, { -9, 32 }, { 50, 96 }, { 53, 64 }, { 56, 32 },
        };
        for (int32_t j = 0; j <= 10; ++j) {
            // Multiplying before dividing keeps the eleven marks spread over the whole band. For a
            // height of 126 the last lands at 126, while dividing first would put it at 120.
            const int32_t my = m_stripBandTop + j * m_stripBandHeight / 10;
            for (const auto& mark : MARKS) {
                DrawLine(x, y, canvas, UiRect(x0 + mark.from, my - 1, x0 + mark.from + 3, my), false, mark.opacity);
                DrawLine(x, y, canvas, UiRect(x0 + mark.from, my, x0 + mark.from + 3, my + 1), true, mark.opacity);
            }
        }
    }
}

bool HostBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    const UiRect helm = HelmRect();
    // An area wholly within the helm page needs no frame, since the bevels and strips lie outside
    // it; this saves the costly layers when only the page changes. Otherwise the frame is painted
    // before the base class draws, so it lies beneath the children.
    const bool insideHelm = !helm.IsEmpty() && area.left >= helm.left && area.top >= helm.top &&
                            area.right <= helm.right && area.bottom <= helm.bottom;
    if (!insideHelm)
        DrawFrame(x, y, canvas, helm);
    return UiBall::Draw(x, y, canvas);
}
