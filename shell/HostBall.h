#pragma once
#include "comm/sync/FaderFrame.h"
#include "comm/sync/FaderState.h"
#include "comm/port/PortPathSource.h"
#include "ui/UiHostBase.h"
#include "platform/posix/ChildProcess.h"
#include "platform/posix/Event.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/ProfileFile.h"
#include "shell/FileListEntry.h"
#include "shell/HardwareMode.h"
#include "shell/HelmSettings.h"
#include "shell/SettingsAccess.h"
#include "ui/ImageBuffer.h"
#include "ui/UiBall.h"
#include "ui/UiRect.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PixButtonBall.h"
#include "ui/widgets/SliderBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DeviceBaseBall;
class FaderTask;
class RegistryStore;

// The application object and the root of the widget tree. It decides the hardware mode and the
// folders once, owns the settings file, stands between the program and the operating system
// (files, images, the wake-up, downloads, the controller's tools and registry values), and on the
// desktop draws the frame, the caption band and the on-screen fader strips around the root page.
// The fader records are reached from the synchronisation threads; WakeMainWindow from any thread;
// everything else is UI thread only. One exists from start-up to shutdown (Instance()).
class HostBall : public UiBall, public SettingsAccess {
public:
    enum : int32_t {
        ID_HOST = 1,
        ID_HELM = 10,             // the root page
        ID_DEVICE_BALL = 12,      // a device ball among the root page's children
        ID_MESSAGE_OK = 50,       // the answer button of the host's message dialog
        ID_MINIMIZE = 1000,
        ID_CLOSE = 1001,
        ID_TRIM = 1002,
        ID_FADER_FIRST = 1003,    // through 1008
    };
    // What the command line says about the instance.
    enum class InstanceArg { NONE, ACCEPTED, REFUSED };

    static constexpr const char* HOST_SECTION = HelmSettings::HOST_SECTION;
    static constexpr const char* HELM_SECTION = HelmSettings::HELM_SECTION;
    static constexpr const char* TOOLS_SECTION = "ControllerTools";
    static constexpr const char* PORTS_SECTION = "SerialPorts";   // "COM1" .. "COM24": device paths
    static constexpr const char* SETTINGS_FILE = "Helm.ini";
    static constexpr const char* REGISTRY_FILE = "Registry.ini";
    static constexpr const char* VERSION_INFO_FILE = "VersionInfo.txt";
    static constexpr size_t MAX_INSTANCE_NAME = 64;
    static constexpr int32_t HELM_WIDTH = 640;
    static constexpr int32_t HELM_HEIGHT = 480;
    static constexpr int32_t FADER_FIRMWARE_RESOURCE = 131;
    static constexpr uint32_t FADER_POLL_MS = 500;   // the start-up check's look at the fader board
    static constexpr uint32_t INSTALL_SETTLE_MS = 10000;   // the update run's pause before the restart

    // Steps of the construction: hardware mode, folders, instance, settings file, fader records,
    // and on the controller the fader-board task. `arguments` is the command line, program first.
    explicit HostBall(const std::vector<std::string>& arguments);
    ~HostBall() override;

    // The one application object, or null before it is made and after it is gone.
    static HostBall* Instance();

    HardwareMode GetHardwareMode() const { return m_hardwareMode; }
    bool IsController() const { return m_hardwareMode != HW_DESKTOP; }
    bool IsGen2Mode() const { return m_hardwareMode == HW_GEN2 || m_hardwareMode == HW_SIMULATE; }
    // The program was started as the update program of the controller.
    bool IsUpdateRun() const { return m_updateRun; }

    // The mode a controller's fixed settings value and its registry store give; the touch driver's
    // calibration program, when the store names one, goes to `calibrationPath`.
    static HardwareMode DecideHardwareMode(const std::string& hwModeValue, RegistryStore& registry,
                                           std::string& calibrationPath);
    // "/instance=NAME" or "--instance=NAME"; the name ends at the first blank and may hold only
    // letters, digits, '-' and '_' (at most MAX_INSTANCE_NAME of them).
    static InstanceArg FindInstanceName(const std::vector<std::string>& arguments, std::string& name);

    // Settings file. Missing values read as the default; every write rewrites the file at once.
    std::string ReadSettingString(const char* section, const char* key, const char* def) override;
    int32_t ReadSettingInt(const char* section, const char* key, int32_t def) override;
    // The leading decimal digits as 16 bits; `def` when missing, 0 when malformed.
    int16_t ReadSettingShort(const char* section, const char* key, int16_t def) override;
    bool WriteSettingString(const char* section, const char* key, const char* text) override;
    bool WriteSettingShort(const char* section, const char* key, int16_t value);
    bool WriteSettingInt(const char* section, const char* key, int32_t value) override;
    bool FlushSettings() override;
    // Deletes the settings file (back to factory settings).
    bool ResetSettings();

    // Folders and files. Folder texts may or may not end in "/"; joins put exactly one between parts.
    const std::string& GetDataFolder() const { return m_dataFolder; }
    const std::string& GetDocumentsFolder() const { return m_documentsFolder; }
    const std::string& GetInstanceName() const { return m_instanceName; }
    // The controller's fixed root (`$HELM_ROOT`) holding Program/, Update/ and webCab/.
    const std::string& GetControllerRoot() const { return m_controllerRoot; }
    // False when the command line named an instance whose folder could not be made (a file of that
    // name in the way); the application object then made nothing else and must not be used.
    bool HasInstanceFolder() const { return m_instanceFolderMade; }
    const std::string& GetSettingsPath() const { return m_settingsPath; }
    std::string GetDataFilePath(const std::string& name) const;
    std::string GetDocumentsFilePath(const std::string& name) const;
    std::string GetDataSubFolderFilePath(const std::string& folder, const std::string& name) const;
    // Adds "/" unless the text is empty or already ends with one.
    static std::string AppendSlash(const std::string& text);
    // True when parent/name was created or already is a folder.
    static bool CreateSubFolder(const std::string& parent, const std::string& name);
    static bool CreateFolder(const std::string& path);
    static bool DeleteFile(const std::string& path);
    // One entry (name, name) per file in `folder` matching `pattern` ('*' and '?', any letter
    // case), sorted by name; `found` tells whether the folder could be searched.
    static void ListFiles(const std::string& folder, const std::string& pattern, std::vector<FileListEntry>& list,
                          bool& found);
    // Files ending in `extension` in the data folder's `subFolder`; each entry's text is the name
    // without the extension.
    void ListDataFiles(const std::string& subFolder, const std::string& extension, std::vector<FileListEntry>& list,
                       bool& found) const;
    static void ListFilesWithExtension(const std::string& folder, const std::string& extension,
                                       std::vector<FileListEntry>& list, bool& found);

    // The main window, from its creation to its destruction.
    void AttachWindow(UiHostBase* host, UiWindowHandle window);
    void DetachWindow();
    UiHostBase* GetHost() const { return m_host; }
    UiWindowHandle GetWindow() const { return m_window; }
    // Any thread: makes the UI thread run an idle pass soon (nothing when there is no window).
    void WakeMainWindow();
    bool IsMainWindowActive();

    // Downloads the version list from the address the settings give into the data folder's
    // "VersionInfo.txt"; an earlier file stays when the download fails.
    bool DownloadVersionInfo();

    // Controller tools: programs named by the settings, started without a shell. On the desktop,
    // and where a program is not configured, they do nothing and answer failure.
    void StartTouchTool();
    void StopTouchTool();
    void StartTouchCalibration();
    void WaitForToolExit();
    bool StartShell();
    bool SetStartupShellExplorer();
    bool SetStartupShellHelm();
    // The update program as the logon shell, in the modes that have one (first and second generation).
    bool SetStartupShellUpdate();
    // The tool's exit code, or -1 when it could not run.
    int32_t RunNetworkResetTool();
    // Stops the touch tool and ends the run loop (also on the desktop).
    void QuitApplication();
    bool RebootSystem();
    // The value now set (0 when nothing was changed).
    uint32_t EnsureLmCompatibility();
    // The controller's registry store (its network values among them).
    RegistryStore* GetRegistryStore() { return m_registry.get(); }
    // The integrator's program that applies stored network values; empty when none is configured.
    const std::string& GetNetworkHookPath() const { return m_tools.networkHook; }

    // Layout and the desktop frame.
    using UiBall::Layout;
    // Where COM1..COM24 are: the settings' "SerialPorts" section, else the defaults.
    const PortPathSource& GetPortPaths() const { return m_portPaths; }
    // Sets COM1..COM24 of `paths` from the "SerialPorts" keys "COM1".."COM24" of `settings`: an
    // absolute path is taken; a missing or empty key, or any other path (logged), leaves the default.
    static void ReadPortPaths(SettingsAccess& settings, PortPathSource& paths);
    // The controller's fader-board task; null on the desktop.
    FaderTask* GetFaderTask() { return m_faderTask.get(); }

    // Becomes the root (id 1) of that size; a window taller than 480 gets a caption band.
    void Layout(int32_t width, int32_t height);
    // The caption buttons and the on-screen fader strips, once the root page is attached.
    void InitFaderStrips();
    const UiRect& GetCaptionRect() const { return m_captionRect; }
    // Activates the window, repaints the band and lets the platform move the window with the pointer.
    void StartCaptionDrag(int32_t x, int32_t y);
    // Runs once after the window is shown: loads the SNMP agent and hands it the manager record (at
    // the check's beginning and end), on the desktop shows the agent's status text when it answers
    // non-zero; on the controller, waits for the fader board (blocking the UI thread, polling every
    // FADER_POLL_MS of the tick clock) and shows what became of it.
    void StartupCheck();
    // The update run: Update/ swapped in as Program/ (the old program stays should that fail), the
    // fader board waited for, then a quit that restarts the installed program. UI thread; blocks.
    bool InstallUpdate();
    DialogBall& GetMessageDialog() { return m_messageDialog; }
    void CloseMessageDialog();

    // Fader exchange (synchronisation threads and the UI thread).
    Event* GetFaderEvent();
    bool IsFaderTouched(int32_t fader);
    // False, copying nothing, when nothing moved or was touched since the last read; otherwise
    // copies the report and clears its moved and touch-changed masks.
    bool ReadFaderState(FaderState& state);
    // The faders of the frame's mask go to their positions (a later command for a fader wins).
    void SetFaderPositions(const FaderFrame& frame);
    // One-strip layout: the strip shows fader n of the device ball.
    void SelectFaderSlot(int32_t n, DeviceBaseBall* deviceBall);
    void RefreshFaderSlot(DeviceBaseBall* deviceBall);
    // The fader the single strip shows, or -1 (six strips or none).
    int32_t GetSelectedFaderSlot() const { return m_selectedSlot; }
    int32_t GetFaderStripCount() const { return m_stripCount; }

    // Widget operations.
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnKeyUp(uint32_t key, uint32_t repeat, uint32_t keyData) override;
    bool OnSetCursor(int32_t x, int32_t y) override;

private:
    // Paths of the controller's tools, from the settings; empty means not available.
    struct ControllerTools {
        std::string shell;
        std::string networkReset;
        std::string touchTool;
        std::string touchModel;
        std::string reboot;
        std::string networkHook;
    };

    void DecideFolders(const std::vector<std::string>& arguments);
    void StartFaderTask();
    // Waits FADER_POLL_MS on the tick clock, then answers the fader board's state.
    int32_t PollFaderBoard(int& percent);
    // The controller's wait for the fader board and its firmware update (StartupCheck).
    void CheckFaderBoard();
    void ReadControllerTools(ProfileFile& fixedSettings);
    bool EndToolProcess();
    bool StartTool(const std::string& path, const std::vector<std::string>& arguments);
    // `helm` is the root page's rectangle (empty without one).
    void DrawFrame(int32_t x, int32_t y, ImageView& canvas, const UiRect& helm);
    void DrawLine(int32_t x, int32_t y, ImageView& canvas, const UiRect& line, bool white, int32_t opacity);
    UiRect HelmRect();
    void MoveStripSliders(const FaderFrame& frame);
    // The device ball the root page shows now, or null.
    DeviceBaseBall* ShownDeviceBall();
    // "Trim": the fine flag of the selected fader of the device shown.
    void ToggleTrim();
    void StripTouched(int32_t k, bool pressed);

    HardwareMode m_hardwareMode = HW_DESKTOP;
    bool m_updateRun = false;
    std::string m_controllerRoot;
    std::string m_dataFolder;
    std::string m_documentsFolder;
    std::string m_instanceName;
    bool m_instanceFolderMade = true;
    std::string m_settingsPath;
    std::string m_calibrationPath;
    ProfileFile m_settings;
    std::unique_ptr<RegistryStore> m_registry;
    ControllerTools m_tools;
    ChildProcess m_toolProcess;
    PortPathSource m_portPaths;
    std::unique_ptr<FaderTask> m_faderTask;

    // Desktop frame.
    ImageBuffer m_background;        // made opaque
    ImageBuffer m_captionPicture;
    ImageBuffer m_minimizePicture;
    ImageBuffer m_closePicture;
    UiRect m_captionRect;            // empty on the controller
    ButtonBall m_minimizeButton;
    ButtonBall m_closeButton;
    ButtonBall m_trimButton;
    SliderBall m_strips[FADER_COUNT];
    StaticBall m_faderLabel;
    StaticBall m_faderNumber;
    int32_t m_stripCount = 0;
    int32_t m_selectedSlot = -1;
    int32_t m_stripBandTop = 0;
    int32_t m_stripBandHeight = 0;
    DialogBall m_messageDialog;

    // Desktop fader records, reached from the synchronisation threads.
    Mutex m_faderMutex;
    Event m_faderEvent;              // nothing sets it on the desktop: the tasks' waits time out
    FaderState m_faderState;         // guarded by m_faderMutex
    FaderFrame m_pendingFrame;       // guarded by m_faderMutex

    std::mutex m_windowMutex;
    UiHostBase* m_host = nullptr;        // written under m_windowMutex; read freely on the UI thread
    UiWindowHandle m_window = nullptr;   // likewise
};
