/*
 * Checks the decisions the program makes around its main window and its command line. Window size,
 * saved position and page origin are plain calculations, tested with tables of inputs and results.
 * The close test is the one that builds a working set of objects, a headless host with the two
 * balls, and sends messages through the window procedure. The command line test covers what is
 * run, answered or refused before any window is needed.
 */
#include "shell/AppMain.h"

#include "hosts/headless/UiHostHeadless.h"
#include "platform/winapi.h"
#include "shell/HelmBall.h"
#include "shell/HostBall.h"
#include "tests/shell/HostTestEnvironment.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AppMainTestLocal {

TEST(AppMainWindow, SizeFromTheSettingAndTheScreen)
{
    ScreenInfo big;
    big.width = 1920;
    big.height = 1080;
    const auto screen = [](int32_t w, int32_t h) {
        ScreenInfo s;
        s.width = w;
        s.height = h;
        return s;
    };
    // The controller and simulation rows get 640 x 480 whatever the setting. On the desktop, SMALL
    // and MEDIUM are matched with case, and anything else means large. Large falls back to a
    // height of 516 where 730 does not fit, and each side is then held to the screen: 660 x 516 on
    // a 640 x 480 screen ends as 640 x 480. A screen of 0 x 0 counts as unknown and limits
    // nothing.
    const struct {
        const char* name;
        HardwareMode mode;
        const char* setting;
        ScreenInfo screen;
        int32_t width, height;
    } cases[] = {
        { "small", HW_DESKTOP, "SMALL", big, 660, 516 },
        { "medium", HW_DESKTOP, "MEDIUM", big, 720, 516 },
        { "large", HW_DESKTOP, "LARGE", big, 660, 730 },
        { "no value", HW_DESKTOP, "", big, 660, 730 },
        { "lower case is not small", HW_DESKTOP, "small", big, 660, 730 },
        { "controller", HW_GEN2, "SMALL", big, 640, 480 },
        { "simulation", HW_SIMULATE, "", big, 640, 480 },
        { "large on a 600-high screen", HW_DESKTOP, "LARGE", screen(800, 600), 660, 516 },
        { "large on a 480-high screen", HW_DESKTOP, "LARGE", screen(640, 480), 640, 480 },
        { "medium on a 700-wide screen", HW_DESKTOP, "MEDIUM", screen(700, 600), 700, 516 },
        { "small on exactly its size", HW_DESKTOP, "SMALL", screen(660, 516), 660, 516 },
        { "unknown screen", HW_DESKTOP, "MEDIUM", screen(0, 0), 720, 516 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t w = 0, h = 0;
        ChooseWindowSize(c.mode, c.setting, c.screen, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(AppMainWindow, SavedPositionOnlyWhenOnAScreen)
{
    ScreenInfo one;   // one screen of 1920 x 1080
    one.width = 1920;
    one.height = 1080;
    one.virtualWidth = 1920;
    one.virtualHeight = 1080;
    // The pair spans x from -1280 up to, but not including, -1280 + 3200 = 1920. That is why -1000
    // is accepted here and 1930 is not.
    ScreenInfo two = one;   // a second screen left of it
    two.virtualLeft = -1280;
    two.virtualWidth = 3200;
    // Without a virtual width the rows still accept 100,100 but refuse a negative coordinate.
    ScreenInfo none = one;   // no virtual-screen figures
    none.virtualWidth = 0;
    // The right edge is exclusive: 1919 is the last usable column of a 1920-wide screen. Blanks
    // after a number are allowed, any other trailing text spoils the whole position, and
    // 99999999999 is refused because it does not fit in 32 bits.
    const struct {
        const char* name;
        const char* text;
        const ScreenInfo& screen;
        bool used;
        int32_t x, y;
    } cases[] = {
        { "plain", "100,200", one, true, 100, 200 },
        { "blanks after numbers", "100 ,200 ", one, true, 100, 200 },
        { "top left corner", "0,0", one, true, 0, 0 },
        { "last pixel", "1919,1079", one, true, 1919, 1079 },
        { "right of the screen", "1920,10", one, false, 0, 0 },
        { "left of the screen", "-5,10", one, false, 0, 0 },
        { "on the left screen", "-1000,10", two, true, -1000, 10 },
        { "beyond the right screen", "1930,10", two, false, 0, 0 },
        { "right edge of the pair", "1919,10", two, true, 1919, 10 },
        { "no virtual screen", "100,100", none, true, 100, 100 },
        { "no virtual screen, negative", "-1,100", none, false, 0, 0 },
        { "one number", "100", one, false, 0, 0 },
        { "empty", "", one, false, 0, 0 },
        { "letters", "a,b", one, false, 0, 0 },
        { "trailing text", "10,20x", one, false, 0, 0 },
        { "too large", "99999999999,5", one, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t x = 0, y = 0;
        // A refused text must leave the caller with 0,0, not with a half-parsed position such as
        // the 10 of "10,20x".
        EXPECT_EQ(ParseWindowPos(c.text, c.screen, x, y), c.used);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(AppMainWindow, RootPagePlace)
{
    // The offsets are fixed steps, not a centring: a width of 641 already gives x = 10, and so
    // does 720. The height needs room for the 480 rows of the page plus the 26 above them, so 505
    // gives y = 0 and 506 gives y = 26.
    const struct { int32_t width, height, x, y; } cases[] = {
        { 640, 480, 0, 0 }, { 660, 516, 10, 26 }, { 720, 516, 10, 26 }, { 660, 730, 10, 26 },
        { 641, 505, 10, 0 }, { 660, 506, 10, 26 },
    };
    for (const auto& c : cases) {
        // Packs both sizes into one number for the failure message: 660 x 516 shows as 6600516.
        SCOPED_TRACE(c.width * 10000 + c.height);
        // No row expects -1, so an output that was never written shows up.
        int32_t x = -1, y = -1;
        HelmBallOrigin(c.width, c.height, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(AppMainWindow, CloseRequestsQuitOnlyWhereAllowed)
{
    // The settings text alone decides the outcome. On a controller, service mode does not allow
    // closing but develop mode does; with no settings the program runs as a desktop one and may
    // quit.
    const struct { const char* name; const char* settings; bool quits; } cases[] = {
        { "desktop", "", true },
        { "controller", "[HelmSetup]\nHelmHwMode=HELM_GEN2\n", false },
        { "controller in service mode", "[HelmSetup]\nHelmHwMode=HELM_GEN1\nHelmUtilityExtMode=SERVICE\n", false },
        { "controller in develop mode", "[HelmSetup]\nHelmHwMode=HELM_GEN1\nHelmUtilityExtMode=DEVELOP\n", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostTestEnvironment env;
        env.WriteControllerSettings(c.settings);
        UiHostHeadless host(660, 516);
        // A short timer period gives the message pump a WM_TIMER to return when no quit was
        // requested.
        host.SetTimerPeriod(1);
        // Must be declared before the HelmBall, which is given pointers to it and to its port
        // paths; destruction in reverse order then ends the user first.
        HostBall ball({ "helm" });
        HelmBall helm(ball.GetHardwareMode(), &ball, &ball.GetPortPaths());
        helm.LoadSettings();
        // The close message counts as handled in every row, even where quitting is not allowed, so
        // the default handling never gets to close the window.
        EXPECT_TRUE(MainWindowProc(host, host.Window(), WM_CLOSE, 0, 0));
        UiMessage message;
        int32_t exitCode = -1;
        // The pump returns false once a quit was requested and then delivers the exit code;
        // otherwise it returns true with the next message.
        EXPECT_EQ(host.PumpMessage(message, exitCode), !c.quits);
        if (c.quits)
            EXPECT_EQ(exitCode, 0);
        else
            EXPECT_EQ(message.message, WM_TIMER);
        // The wake-up messages are handled and do nothing; the others take the default way.
        EXPECT_TRUE(MainWindowProc(host, host.Window(), WM_APP, 0, 0));
        EXPECT_TRUE(MainWindowProc(host, host.Window(), WM_USER, 0, 0));
        // False tells the host that the message was not consumed and the default handling should
        // follow.
        EXPECT_FALSE(MainWindowProc(host, host.Window(), WM_ACTIVATE, WA_ACTIVE, 0));
        EXPECT_FALSE(MainWindowProc(host, host.Window(), WM_KEYDOWN, 'A', 0));
    }
}

TEST(AppMainCommandLine, HelpVersionRunOrRefuse)
{
    using A = CommandLineAction;
    // The first argument is the program's own path and is skipped, even when it reads --help. The
    // rest are taken from left to right and the first unknown one is reported, so "-x --help" is
    // refused over -x. An instance name must be joined by an equals sign; whether the name itself
    // is acceptable is not judged here, so ../x still gives RUN.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        A action;
        const char* bad;
    } cases[] = {
        { "nothing", { "helm" }, A::RUN, "" },
        { "dash instance", { "helm", "--instance=studio" }, A::RUN, "" },
        { "slash instance", { "helm", "/instance=studio" }, A::RUN, "" },
        { "a refused name is the instance check's", { "helm", "--instance=../x" }, A::RUN, "" },
        { "help", { "helm", "--help" }, A::HELP, "" },
        { "version", { "helm", "--version" }, A::VERSION, "" },
        { "help after an instance", { "helm", "--instance=a", "--help" }, A::HELP, "" },
        { "unknown option", { "helm", "--fullscreen" }, A::BAD, "--fullscreen" },
        { "short option", { "helm", "-h" }, A::BAD, "-h" },
        { "instance with a space", { "helm", "--instance", "studio" }, A::BAD, "--instance" },
        { "slash instance with a space", { "helm", "/instance", "studio" }, A::BAD, "/instance" },
        { "a word", { "helm", "demo" }, A::BAD, "demo" },
        { "unknown before help", { "helm", "-x", "--help" }, A::BAD, "-x" },
        { "the program's own path is no option", { "--help" }, A::RUN, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty unless the action is BAD, when it holds the refused argument exactly as
        // typed.
        std::string bad;
        EXPECT_EQ(ReadCommandLine(c.arguments, bad), c.action);
        EXPECT_EQ(bad, c.bad);
    }
    // Ties the help text to the parser: the option must be shown in the joined form that is
    // accepted.
    EXPECT_NE(std::string(UsageText()).find("--instance=NAME"), std::string::npos);
}

}  // namespace AppMainTestLocal
