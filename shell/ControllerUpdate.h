#pragma once
#include "comm/net/HvcomDisk.h"
#include "shell/HardwareMode.h"

class SettingsAccess;

#include <functional>
#include <string>

// The controller's own software update below `$HELM_ROOT`: fetching the package (a cabinet) from a
// frame's disk, a shared folder or the web, unpacking and checking it into Update/, and, in the
// update run, installing Update/ as Program/. The window work (dialogs, the progress display, the
// quit and restart) is the caller's. Blocks the calling thread; UI thread.
class ControllerUpdate {
public:
    static constexpr const char* PROGRAM_FOLDER = "Program";
    static constexpr const char* UPDATE_FOLDER = "Update";
    static constexpr const char* WEB_FOLDER = "webCab";
    static constexpr const char* PROGRAM_NAME = "helm";
    // One line at the cabinet's top holding the program's version ("8.4.00").
    static constexpr const char* MANIFEST_NAME = "helm.version";
    static constexpr const char* FOLDER_PACKAGE = "helm.cab";
    static constexpr const char* FOLDER_PACKAGE_GEN2 = "helmgen2.cab";
    static constexpr const char* DISK_PACKAGE = "Helm.cab";
    static constexpr const char* DISK_PACKAGE_GEN2 = "Helmgen2.cab";
    static constexpr const char* WEB_PATH = "/files/software/helmsoftware/helmupdate/helm.cab";
    static constexpr const char* WEB_PATH_GEN2 = "/files/software/helmsoftware/helmupdate/helmgen2.cab";
    static constexpr const char* DIGEST_SUFFIX = ".sha256";
    static constexpr size_t MAX_PACKAGE = size_t(256) << 20;
    static constexpr size_t MAX_MESSAGE = 63;
    static constexpr int DISK_BASE = 0;
    // The oldest program the second-generation controller runs: 4.1, that is 4.10; 4.05 is older.
    static constexpr int GEN2_MIN_MAJOR = 4;
    static constexpr int GEN2_MIN_MINOR_FRACTION = 100000;   // ".1" in millionths
    // The web route's settings in the "HostSetup" section: the site (https) and, when set, the
    // only certificate authority trusted for it. No site set: the route is not available.
    static constexpr const char* WEB_ADDRESS_KEY = "UpdateWebAddress";
    static constexpr const char* WEB_CA_FILE_KEY = "UpdateCaFile";
    static constexpr const char* SETTINGS_SECTION = "HostSetup";
    static constexpr const char* RESET_QUESTION = "Reset all Hv Helm settings to their defaults?";

    // The steps of Install, in order; a step hook may stop it after any of them.
    enum InstallStep : int { STEP_STAGED = 1, STEP_COPIED = 2, STEP_SWAPPED = 3, STEP_OLD_REMOVED = 4 };

    struct Version {
        int major = 0;
        int minor = 0;
        int minorDigits = 0;   // "05" has two: a minor is read as the digits after the dot
        // The minor as a decimal fraction in millionths: "1" and "10" are 100000, "05" is 50000.
        int MinorFraction() const;
    };

    ControllerUpdate(std::string root, HardwareMode mode);

    // Whether the network that reaches shared folders and the web is up; a missing package is
    // reported as "No network connection" while it is not. Up when never set.
    void SetNetworkState(std::function<bool()> networkUp) { m_networkUp = std::move(networkUp); }
    // Called after each install step; answering false stops Install there as a crash would.
    void SetStepHook(std::function<bool(int step)> hook) { m_stepHook = std::move(hook); }
    // Called on the unpacking thread when a package was found and its unpacking begins.
    void SetUnpackHook(std::function<void()> hook) { m_unpackHook = std::move(hook); }

    // Empties Update/, unpacks `package` into it and checks the program and its version. False
    // with the operator's message (at most 63 characters) otherwise.
    bool Unpack(const std::string& package, std::string& message);
    // The shared-folder route: in second-generation modes "helmgen2.cab" first, then "helm.cab".
    bool UpdateFromFolder(const std::string& folder, std::string& message);
    // The web route: `baseUrl` + the package path over https, checked against the SHA-256
    // published beside it, then unpacked. `caFile` empty: the system's authorities.
    bool UpdateFromWeb(const std::string& baseUrl, const std::string& caFile, std::string& message);
    // The same with the site and authority of the settings.
    bool UpdateFromWeb(SettingsAccess& settings, std::string& message);
    // The frame-disk route: the package fetched into `dataFolder`, then unpacked. The device label
    // goes into the failure text.
    bool UpdateFromDisk(HvcomDisk& disk, const std::string& dataFolder, const std::string& label,
                        HvcomDisk::Progress progress, void* user, std::string& message);

    // Copies Update/ beside Program/ and swaps it in by rename; the old program stays until the
    // new one is in place. A crash at any step leaves a runnable program in Program/.
    bool Install();
    // Puts back a program folder that an interrupted install left aside. Called by Install.
    bool Recover();

    // (major, minor) of "8.4.00", "10.1", "4.0"; false unless it begins with two numbers.
    static bool ParseVersion(const std::string& text, Version& version);

    std::string ProgramPath() const { return Folder(PROGRAM_FOLDER) + "/" + PROGRAM_NAME; }
    std::string UpdateProgramPath() const { return Folder(UPDATE_FOLDER) + "/" + PROGRAM_NAME; }
    std::string Folder(const char* name) const { return m_root + "/" + name; }

private:
    bool IsGen2() const { return m_mode == HW_GEN2 || m_mode == HW_SIMULATE; }
    bool CheckAccess(const std::string& package, std::string& message) const;
    bool ReadManifest(const std::string& folder, std::string& text) const;
    bool FetchChecked(const std::string& url, const std::string& caFile, const std::string& target) const;
    bool Step(int step) const { return !m_stepHook || m_stepHook(step); }
    static void SetMessage(std::string& message, const std::string& text);

    std::string m_root;
    HardwareMode m_mode;
    std::function<bool()> m_networkUp;
    std::function<bool(int)> m_stepHook;
    std::function<void()> m_unpackHook;
};
