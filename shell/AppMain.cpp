/*
 * Carries the program from its command line to its exit code. AppMain checks the arguments and the
 * display before it builds anything, then creates the HostBall, the window host and the HelmBall,
 * opens the window and gives control to the host's run loop. Window messages the host does not
 * handle itself come back through MainWindowProc. After the loop the window position is saved, the
 * objects are torn down in a fixed order, and a restart path set in the meantime makes the process
 * replace itself with that program.
 */
#include "shell/AppMain.h"
#include "comm/net/FtpCredentials.h"
#include "comm/net/FtpCredentialsFile.h"

#include "platform/posix/SysLog.h"
#include "hosts/sdl/UiHostSdl.h"
#include "platform/winapi.h"
#include "shell/HelmBall.h"
#include "shell/HostBall.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* WINDOW_TITLE = "Hv Helm";
constexpr const char* COLOUR_DEPTH_TEXT =
    "You are using a display setting with insufficient colors.\n\nUse a display or X server with at least\n"
    "16-bit color (for Xvfb: -screen 0 1280x1024x24).\n\nThen restart the Helm application.";
constexpr const char* USAGE_TEXT =
    "usage: helm [--instance=NAME]\n"
    "       helm --help | --version\n"
    "  --instance=NAME  keep the settings in a folder of their own, NAME (letters, digits, '-' and '_');\n"
    "                   also written /instance=NAME\n"
    "  --help           this text\n"
    "  --version        the program's version\n";

// Empty means an ordinary exit; AppMain looks at it only after the teardown.
std::string g_restartPath;

// The window host of the application: the main window's own handling follows the host's.
class MainWindowHost : public UiHostSdl {
public:
    MainWindowHost(int32_t width, int32_t height) : UiHostSdl(0, width, height, 24) {}

    bool HandleMessage(UiBall* root, UiWindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override
    {
        // The base class goes first, so MainWindowProc sees only what it left unhandled.
        if (UiHostSdl::HandleMessage(root, window, message, wParam, lParam))
            return true;
        return MainWindowProc(*this, window, message, wParam, lParam);
    }
};

// Several processors: the whole process stays on the lowest one it may use.
void PinToLowestProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // With an unreadable mask or a single permitted processor the affinity stays as it is.
    if (sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) <= 1)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
}

// One decimal number that fits 32 bits, with nothing but blanks around it.
bool ParseNumber(const std::string& text, int32_t& value)
{
    const char* s = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    // Blanks before the number are skipped by strtoll, those after it here; " 12 " passes and
    // "12px" does not. value is written only on success.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

void Restart(const std::string& path)
{
    std::this_thread::sleep_for(std::chrono::seconds(1));
    char* const argv[] = { const_cast<char*>(path.c_str()), nullptr };
    // execv returns only on failure, so reaching the next line means the old process is still
    // running; AppMain then exits with 1.
    execv(path.c_str(), argv);
    std::fprintf(stderr, "helm: cannot restart %s: %s\n", path.c_str(), std::strerror(errno));
}

}  // namespace

void ChooseWindowSize(HardwareMode mode, const std::string& windowSize, const ScreenInfo& screen, int32_t& width,
                      int32_t& height)
{
    int32_t wantedWidth = 660, wantedHeight = 730;
    if (mode != HW_DESKTOP) {
        wantedWidth = HostBall::HELM_WIDTH;
        wantedHeight = HostBall::HELM_HEIGHT;
    } else if (windowSize == "SMALL") {
        wantedHeight = 516;
    } else if (windowSize == "MEDIUM") {
        wantedWidth = 720;
        wantedHeight = 516;
    }
    // A screen size of zero or less sets no limit, here and for the height.
    width = screen.width > 0 ? std::min(wantedWidth, screen.width) : wantedWidth;
    if (screen.height <= 0 || screen.height >= wantedHeight)
        height = wantedHeight;
    else
        height = screen.height >= 516 ? 516 : screen.height;
}

bool ParseWindowPos(const std::string& text, const ScreenInfo& screen, int32_t& x, int32_t& y)
{
    const size_t comma = text.find(',');
    int32_t px, py;
    // The text is split at the first comma, so a second comma ends up in the y part and makes
    // ParseNumber refuse it. x and y keep the caller's values on every failure.
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), px) || !ParseNumber(text.substr(comma + 1), py))
        return false;
    bool onScreen;
    // Without a virtual desktop size the single screen, starting at 0,0, is the limit. Otherwise
    // the origin may be negative: a left edge of -1920 and a width of 3840 accept x from -1920 to
    // 1919.
    if (screen.virtualWidth < 1)
        onScreen = px >= 0 && px < screen.width && py >= 0 && py < screen.height;
    else
        onScreen = px >= screen.virtualLeft && px - screen.virtualLeft < screen.virtualWidth && py >= screen.virtualTop &&
                   py - screen.virtualTop < screen.virtualHeight;
    if (!onScreen)
        return false;
    x = px;
    y = py;
    return true;
}

// Leaves a margin around the HelmBall only where the window has room for it: a height of 516 puts
// it 26 down, one of 480 puts it at the top.
void HelmBallOrigin(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    x = width > HostBall::HELM_WIDTH ? 10 : 0;
    y = height >= 506 ? 26 : 0;
}

// Answers true for a message that is dealt with here. HostBall::Instance() is tested before use,
// since messages are also accepted when there is none.
bool MainWindowProc(UiHostBase& host, UiWindowHandle, uint32_t message, uintptr_t, intptr_t)
{
    HostBall* hostBall = HostBall::Instance();
    switch (message) {
    case WM_ACTIVATE:
        if (hostBall) {
            UiRect band = hostBall->GetCaptionRect();
            hostBall->Invalidate(&band, false);
        }
        return false;
    case WM_CLOSE:
        // Closing quits when there is no HostBall, when it is not a controller, or when the
        // HelmBall is in EXT_DEVELOP. In the remaining cases the message is consumed and no quit
        // is posted.
        if (!hostBall || !hostBall->IsController() ||
            (HelmBall::Get() && HelmBall::Get()->GetExtMode() == HelmBall::EXT_DEVELOP))
            host.PostQuit(0);
        return true;
    case WM_USER:
    case WM_APP:
        return true;
    default:
        return false;
    }
}

const std::string& GetRestartPath()
{
    return g_restartPath;
}

void SetRestartPath(const std::string& path)
{
    g_restartPath = path;
}

// The scan starts after the program name and the first deciding argument wins: "--help --foo"
// answers HELP, "--foo --help" answers BAD with bad set to "--foo".
CommandLineAction ReadCommandLine(const std::vector<std::string>& arguments, std::string& bad)
{
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help")
            return CommandLineAction::HELP;
        if (argument == "--version")
            return CommandLineAction::VERSION;
        // rfind with position 0 is a prefix test. The name after '=' is not judged here; AppMain
        // does that through HostBall::FindInstanceName.
        if (argument.rfind("--instance=", 0) == 0 || argument.rfind("/instance=", 0) == 0)
            continue;
        bad = argument;
        return CommandLineAction::BAD;
    }
    return CommandLineAction::RUN;
}

const char* UsageText()
{
    return USAGE_TEXT;
}

int AppMain(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    std::string bad;
    switch (ReadCommandLine(arguments, bad)) {
    case CommandLineAction::HELP:
        std::fputs(USAGE_TEXT, stdout);
        return 0;
    case CommandLineAction::VERSION:
        std::printf("helm %s\n", HelmBall::VERSION_BUILD);
        return 0;
    case CommandLineAction::BAD:
        // Without its '=' the option fails the prefix test and arrives here as an unknown
        // argument, so it gets a hint of its own.
        if (bad == "--instance" || bad == "/instance")
            std::fprintf(stderr, "helm: %s takes its name after '=': %s=NAME\n", bad.c_str(), bad.c_str());
        else
            std::fprintf(stderr, "helm: unknown argument '%s'\n", bad.c_str());
        std::fputs(USAGE_TEXT, stderr);
        return 2;
    case CommandLineAction::RUN:
        break;
    }
    std::string instance;
    if (HostBall::FindInstanceName(arguments, instance) == HostBall::InstanceArg::REFUSED) {
        std::fprintf(stderr, "helm: an instance name may hold only letters, digits, '-' and '_' (at most %zu)\n",
                     HostBall::MAX_INSTANCE_NAME);
        return 2;
    }
    // Without a display nothing is made and no setting is read or written.
    ScreenInfo screen;
    std::string noDisplay;
    if (!UiHostSdl::QueryScreen(screen, &noDisplay)) {
        std::fprintf(stderr, "helm: no display: %s\n", noDisplay.c_str());
        return 1;
    }
    // Linux sets the affinity of the calling thread, and threads it creates later inherit it, so
    // this comes before the objects below are built.
    PinToLowestProcessor();
    auto hostBall = std::make_unique<HostBall>(arguments);
    if (!hostBall->GetInstanceName().empty() && !hostBall->HasInstanceFolder()) {
        UiHostSdl::ReleaseScreen();
        std::fprintf(stderr, "helm: cannot make the folder of instance %s in %s\n", hostBall->GetInstanceName().c_str(),
                     hostBall->GetDataFolder().c_str());
        return 2;
    }
    // The devices' file-transfer login, from its own file in the data folder.
    FtpCredentialsFile ftpLogin(hostBall->GetDataFolder());
    FtpCredentials::Install(&ftpLogin);
    // Locals are destroyed in reverse order, so on every return this guard removes the installed
    // pointer before ftpLogin itself goes.
    struct LoginInstalled {
        ~LoginInstalled() { FtpCredentials::Install(nullptr); }
    } loginInstalled;
    const HardwareMode mode = hostBall->GetHardwareMode();

    if (mode == HW_DESKTOP && screen.depth < 16) {
        UiHostSdl::ReleaseScreen();
        // The text goes to stderr when the box cannot be shown.
        if (!UiHostSdl::ShowWarningBox(WINDOW_TITLE, COLOUR_DEPTH_TEXT))
            std::fprintf(stderr, "helm: %s\n", COLOUR_DEPTH_TEXT);
        return 1;
    }
    int32_t width = 0, height = 0;
    ChooseWindowSize(mode, hostBall->ReadSettingString(HostBall::HOST_SECTION, "WindowSize", ""), screen, width, height);

    auto host = std::make_unique<MainWindowHost>(width, height);
    if (!host->IsReady()) {
        std::fprintf(stderr, "helm: the display cannot be used\n");
        return 1;
    }
    hostBall->Layout(width, height);
    int32_t helmX = 0, helmY = 0;
    HelmBallOrigin(width, height, helmX, helmY);
    auto helm = std::make_unique<HelmBall>(mode, hostBall.get(), &hostBall->GetPortPaths());
    helm->AttachToHost(hostBall.get(), helmX, helmY);
    // An update run skips the normal start-up and calls InstallUpdate once the window is attached.
    if (!hostBall->IsUpdateRun())
        helm->Startup();
    hostBall->InitFaderStrips();

    uint32_t style = UiHostSdl::WINDOW_BORDERLESS;
    int32_t x = 0, y = 0;
    // Only desktop mode uses the stored position; if it is missing, malformed or off the screen,
    // the window is centred, so a width of 660 on 1280 gives x = 310. Other modes stay at 0,0.
    if (mode == HW_DESKTOP &&
        !ParseWindowPos(hostBall->ReadSettingString(HostBall::HOST_SECTION, "WindowPos", ""), screen, x, y)) {
        x = (screen.width - width) / 2;
        y = (screen.height - height) / 2;
    }
    if (hostBall->ReadSettingString(HostBall::HOST_SECTION, "AlwaysOnTop", "") == "ON")
        style |= UiHostSdl::WINDOW_TOPMOST;
    UiWindowHandle window = host->CreateWindow(hostBall.get(), WINDOW_TITLE, x, y, width, height, style);
    int exitCode = 0;
    if (window) {
        hostBall->AttachWindow(host.get(), window);
        hostBall->SetHover(helm.get());
        hostBall->StartupCheck();
        if (hostBall->IsUpdateRun())
            hostBall->InstallUpdate();
        if (hostBall->IsGen2Mode() && !hostBall->IsUpdateRun())
            hostBall->StartTouchTool();
        exitCode = host->Run();
        // The same condition as before the loop, so the tool is stopped exactly where it was
        // started.
        if (hostBall->IsGen2Mode() && !hostBall->IsUpdateRun())
            hostBall->StopTouchTool();
        if (mode == HW_DESKTOP) {
            int32_t wx = 0, wy = 0;
            // The position has to be read while the window still exists. It is stored in the "x,y"
            // form that ParseWindowPos reads at the next start; two 32-bit numbers and the comma
            // need at most 23 characters.
            if (host->GetWindowPosition(window, wx, wy)) {
                char position[32];
                std::snprintf(position, sizeof position, "%d,%d", wx, wy);
                hostBall->WriteSettingString(HostBall::HOST_SECTION, "WindowPos", position);
                hostBall->FlushSettings();
            }
        }
        hostBall->DetachWindow();
        host->DestroyWindow(window);
    } else {
        SysLog::Write("ERROR: AppMain(): no main window");
        exitCode = 1;
    }
    // The HelmBall goes first because it was given a pointer to the HostBall and to its port
    // paths. All three are released explicitly before the restart, since a successful execv runs
    // no destructors.
    helm.reset();
    hostBall.reset();
    host.reset();
    if (!g_restartPath.empty()) {
        Restart(g_restartPath);
        return 1;
    }
    return exitCode;
}
