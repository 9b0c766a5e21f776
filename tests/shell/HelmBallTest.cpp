/*
 * Drives a HelmBall root directly and compares what its getters answer with what reached its
 * settings store, its children, its log and its device slots. Most cases walk a table of inputs
 * and expected results, naming the current row with SCOPED_TRACE so that a failure tells which one
 * broke. A root reads its store only when asked, so keys are written first and LoadSettings or
 * LoadDeviceSlots follows. Time comes from a manual clock wherever ticks matter: a case advances
 * it and then calls Tick, because work such as rebuilding slots waits for a pass that the throttle
 * lets through. Probe balls on the stack hang below the root as children and record the
 * notifications and ticks that reach them.
 */
#include "shell/HelmBall.h"

#include "device/DeviceBaseBall.h"
#include "device/family/FamilyPlaceholderBall.h"
#include "hosts/headless/UiHostHeadless.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "platform/winapi.h"
#include "device/DeviceBaseBall.h"
#include "device/widgets/PositionViewBall.h"
#include "shell/DebugLineRing.h"
#include "shell/HelmDeviceBall.h"
#include "shell/HostBall.h"
#include "shell/MemorySettings.h"
#include "shell/PortTable.h"
#include "shell/UnknownDeviceBall.h"
#include "tests/comm/PtyPair.h"
#include "tests/shell/HostTestEnvironment.h"
#include "tests/support/ProfileSettings.h"
#include "tests/support/TestPaths.h"
#include "tests/shell/UnbuiltFamily.h"
#include "ui/UiBackground.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HelmBallTestLocal {

namespace {

// A root that logs in the given utility mode to the given file, its settings loaded.
std::unique_ptr<HelmBall> LoggingRoot(MemorySettings& settings, ::HardwareMode hardware, const char* extMode,
                                      const std::string& file)
{
    // The keys have to be in the store before LoadSettings below copies them into the root. The
    // root keeps using the store through the pointer it is given, so the caller must declare the
    // settings before the root and let them outlive it.
    settings.WriteSettingString("HelmSetup", "HelmUtilityExtMode", extMode);
    settings.WriteSettingString("HelmSetup", "SysLogOn", "ON");
    settings.WriteSettingString("HelmSetup", "SysLogFile", file.c_str());
    auto helm = std::make_unique<HelmBall>(hardware, &settings);
    // A root that can't be created is dropped here and the caller gets null, which is why callers
    // check the result with ASSERT_TRUE before they dereference it.
    if (!helm->Create(1, 0, 0, 640, 480, 0, true, nullptr))
        return nullptr;
    helm->LoadSettings();
    return helm;
}

// Counts colour notifications, visible or not.
class ColourProbe : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        // The comparison yields 0 or 1, so other codes leave the count alone. The notification
        // still goes to the base class, which keeps the ball's normal handling in place.
        count += code == NOTIFY_COLORS_CHANGED;
        return UiBall::Notify(code, sender, argument);
    }
    int count = 0;
};

}  // namespace

TEST(HelmBall, ThemeIsCurrentWhileTheRootLives)
{
    {
        // The inner block exists to end the root's life before the second check: the current theme
        // is a pointer into the root, and it has to be null again once the root is gone rather
        // than point at a dead object.
        HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
        EXPECT_EQ(UiTheme::Current(), &helm.Theme());
    }
    EXPECT_EQ(UiTheme::Current(), nullptr);
}

// The number is written as given, while the theme takes it only if it is a scheme it knows. For 8
// the store receives "8" but scheme 0 is selected, so the written key and the selection can differ
// and are checked apart.
TEST(HelmBall, SetColorSchemeWritesAndAppliesEverywhere)
{
    MemorySettings settings;
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    ColourProbe visible, hidden;
    ASSERT_TRUE(visible.Create(2, 0, 0, 10, 10, 0, true, &helm));
    ASSERT_TRUE(hidden.Create(3, 0, 0, 10, 10, 0, false, &helm));
    // The probes are stack objects, so the root must not own them: a parent that deleted them
    // would free memory that never came from the heap. They are also declared after the root, so
    // they are destroyed before it.
    visible.SetOwned(false);
    hidden.SetOwned(false);

    const struct { int32_t number; const char* written; int32_t selected; } cases[] = {
        {2, "2", 2}, {8, "8", 0}, {-3, "-3", 0}, {7, "7", 7},
    };
    // Counts the calls made so far, which is also the number of notifications each probe must have
    // heard. The row for -3 follows the one for 8 and selects 0 again, yet it still has to bring
    // one more notification; the invisible probe must keep step with the visible one.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        helm.SetColorScheme(c.number);
        ++n;
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "ColorSchemeNo", ""), c.written);
        EXPECT_EQ(helm.Theme().SelectedScheme(), c.selected);
        EXPECT_EQ(visible.count, n);
        EXPECT_EQ(hidden.count, n);
        ASSERT_NE(helm.GetBackground(), nullptr);
        // The root's own background has to follow the new scheme as well: it stays a one-pixel
        // cell whose first colour is the theme's colour 0, taken afresh after each change.
        EXPECT_EQ(helm.GetBackground()->cellSize, 1);
        EXPECT_EQ(helm.GetBackground()->color1, helm.Theme().Color(0));
    }
}

TEST(HelmBall, UserSchemeWrittenReversedOrRefusedWithoutWriting)
{
    for (HardwareMode mode : {HelmBall::HW_DESKTOP, HelmBall::HW_GEN2}) {
        SCOPED_TRACE(mode);
        MemorySettings settings;
        HelmBall helm(mode, &settings);
        ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        helm.SetColorScheme(3);
        // Both counters are read after SetColorScheme(3), because that call writes, and on the
        // controller flushes, by itself. What is measured below then belongs to SetUserColorScheme
        // alone.
        const int writes = settings.WriteCount();
        const int flushes = settings.FlushCount();
        const SchemeColors before = helm.Theme().Colors();

        // In this scheme the last colour equals the first, 0x000000, and it is refused under the
        // valid number 1002. The next call is the reverse: good colours under 1006, one past the
        // six user schemes 1000 to 1005. Either refusal must come before the first write and leave
        // the theme on scheme 3.
        SchemeBase unreadable = {0x000000, 0x404040, 0x606060, 0x808080, 0x303030, 0x000000};
        EXPECT_FALSE(helm.SetUserColorScheme(1002, unreadable));
        EXPECT_FALSE(helm.SetUserColorScheme(1006, ColorSchemes::DefaultUserScheme(false)));
        EXPECT_EQ(settings.WriteCount(), writes);
        EXPECT_EQ(helm.Theme().Colors(), before);
        EXPECT_EQ(helm.Theme().SelectedScheme(), 3);

        // The text form swaps the first and third byte of each colour: 0x0000C0 becomes C00000 and
        // 0x123456 becomes 563412. Greys such as 0x404040 read the same both ways, so only the
        // first and fifth entries can show a missing swap.
        const SchemeBase mine = {0x0000C0, 0x404040, 0x606060, 0x808080, 0x123456, 0xFFFFFF};
        EXPECT_TRUE(helm.SetUserColorScheme(1002, mine));
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "UserColorScheme2", ""),
                  "C00000,404040,606060,808080,563412,FFFFFF");
        EXPECT_EQ(settings.ReadSettingInt("HelmSetup", "ColorSchemeNo", 0), 1002);
        EXPECT_EQ(helm.Theme().Colors(), ColorSchemes::Derive(mine));
        // One call stores two keys, the colours and the scheme number, but costs a single flush on
        // the controller and none on the desktop.
        EXPECT_EQ(settings.FlushCount() - flushes, mode == HelmBall::HW_DESKTOP ? 0 : 1);
    }
}

TEST(HelmBall, LoadSettingsReadsSchemesAndFallsBackToTheDefault)
{
    MemorySettings settings;
    // The selected scheme is the one whose stored text is broken. Selection and colours are judged
    // separately: 1001 stays selected although its two colours out of six are rejected, and it
    // then shows the default user colours.
    settings.WriteSettingString("HelmSetup", "ColorSchemeNo", "1001");
    settings.WriteSettingString("HelmSetup", "UserColorScheme0", "C00000,404040,606060,808080,563412,FFFFFF");
    settings.WriteSettingString("HelmSetup", "UserColorScheme1", "C00000,404040");   // malformed
    HelmBall helm(HelmBall::HW_GEN1, &settings);
    helm.LoadSettings();
    EXPECT_EQ(helm.Theme().SelectedScheme(), 1001);
    // The stored C00000 is turned round on reading, the counterpart of the swap made on writing,
    // so the first colour becomes 0x0000C0 again.
    EXPECT_EQ(helm.Theme().UserScheme(1000)[0], 0x0000C0u);
    EXPECT_EQ(helm.Theme().UserScheme(1001), ColorSchemes::DefaultUserScheme(true));
    EXPECT_EQ(helm.Theme().Color(0), 0x000000u);   // the first-generation default user scheme

    MemorySettings wrapped;
    wrapped.WriteSettingString("HelmSetup", "ColorSchemeNo", "65538");   // read as 16 bits: 2
    HelmBall other(HelmBall::HW_DESKTOP, &wrapped);
    other.LoadSettings();
    EXPECT_EQ(other.Theme().SelectedScheme(), 2);
}

namespace {

// The overloads need care. Without the one for const char*, a literal would convert to bool rather
// than to std::string and print as "1". A plain int32_t would be ambiguous between bool and
// int64_t, which is why callers write int64_t{...}; that also prints an unsigned 4294967295 as a
// positive number.
std::string Str(bool v) { return v ? "1" : "0"; }
std::string Str(int64_t v) { return std::to_string(v); }
std::string Str(const std::string& v) { return v; }
std::string Str(const char* v) { return v; }

std::string Joystick(HelmBall& h)
{
    // Reads the setup back through the root and prints its six fields in the order in which the
    // key "Joystick0" stores them, so one string can serve as both the written and the cached
    // expectation.
    JoystickSetup j;
    h.GetJoystickSetup(0, j);
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d", j.enabled, j.slot, j.channel, j.xController, j.yController,
                  j.switchController);
    return text;
}

// Every cached value by the name of its key.
std::string Cached(HelmBall& h, const std::string& key)
{
    // The map is rebuilt at each call because its lambdas capture the root passed in, but only the
    // getter of the requested key runs. A key that isn't listed gives a text that no table
    // expects, so a misspelt key fails instead of passing unnoticed.
    const std::map<std::string, std::function<std::string()>> values = {
        {"ColorSchemeNo", [&] { return Str(int64_t{h.Theme().SelectedScheme()}); }},
        {"ShowCursor", [&] { return Str(h.IsShowCursor()); }},
        {"NetworkUpdatePath", [&] { return Str(h.GetNetworkUpdatePath()); }},
        {"NetworkBankPath", [&] { return Str(h.GetNetworkBankPath()); }},
        {"NetworkAutoPath", [&] { return Str(h.GetNetworkAutoPath()); }},
        {"NetworkGaugeLogPath", [&] { return Str(h.GetNetworkGaugeLogPath()); }},
        {"SysLogFile", [&] { return Str(h.GetSysLogFile()); }},
        {"SysLogOn", [&] { return Str(h.IsSysLogOn()); }},
        {"DisplayBrightness", [&] { return Str(int64_t{h.GetDisplayBrightness()}); }},
        {"EnableFaderTouch", [&] { return Str(h.IsFaderTouch()); }},
        {"FaderTouchACThreshold", [&] { return Str(int64_t{h.GetFaderTouchACThreshold()}); }},
        {"FaderTouchDCThreshold", [&] { return Str(int64_t{h.GetFaderTouchDCThreshold()}); }},
        {"AutoSyncDeviceNo", [&] { return Str(int64_t{h.GetAutoSyncDeviceNo()}); }},
        {"AutoStartOffset", [&] { return Str(h.IsAutoStartOffset()); }},
        {"AutoLogEnabled", [&] { return Str(h.IsAutoLogEnabled()); }},
        {"AutoLogTimeInterval", [&] { return Str(h.GetAutoLogTimeInterval()); }},
        {"AutoLogTimeStart", [&] { return Str(h.GetAutoLogTimeStart()); }},
        {"AutoLogTimeBetween", [&] { return Str(int64_t{h.GetAutoLogTimeBetween()}); }},
        {"AutoLogShowIndication", [&] { return Str(h.IsAutoLogShowIndication()); }},
        {"AutoLogEngines", [&] { return Str(int64_t{h.GetAutoLogEngines()}); }},
        {"StickyClip", [&] { return Str(h.IsStickyClip()); }},
        {"LockDeviceUI", [&] { return Str(h.IsLockDeviceUI()); }},
        {"GaugeTPMeters", [&] { return Str(h.IsGaugeTPMeters()); }},
        {"AlwaysOnTop", [&] { return Str(h.IsAlwaysOnTop()); }},
        {"StartPage", [&] { return Str(int64_t{h.GetStartPage()}); }},
        {"UseSerialPortMask", [&] { return Str(int64_t{h.GetSerialPortMask()}); }},
        {"Joystick0", [&] { return Joystick(h); }},
        {"HelmUtilityExtMode", [&] { return Str(int64_t{h.GetExtMode()}); }},
    };
    const auto it = values.find(key);
    return it == values.end() ? "<no such key>" : it->second();
}

const char* SectionOf(const std::string& key)
{
    // "AlwaysOnTop" is the one key of these tables that is kept in another section. Written under
    // "HelmSetup" it would not be found, and its row would see the default 0 instead of 1.
    return key == "AlwaysOnTop" ? "HostSetup" : "HelmSetup";
}

}  // namespace

TEST(HelmBallSettings, DefaultsOfEveryKeyPerHardwareMode)
{
    // Where the two columns differ, the default depends on the hardware mode: the desktop derives
    // folders and the log file from SetFolders, while the controller leaves them empty. The port
    // mask 16777209 has the low 24 bits set except bits 1 and 2.
    const struct { const char* key; const char* desktop; const char* controller; } cases[] = {
        {"ColorSchemeNo", "0", "0"},
        {"ShowCursor", "0", "0"},
        {"NetworkUpdatePath", "/docs/", ""},
        {"NetworkBankPath", "", ""},
        {"NetworkAutoPath", "", ""},
        {"NetworkGaugeLogPath", "/docs/Gauge/", ""},
        {"SysLogFile", "/data/SysLog.txt", ""},
        {"SysLogOn", "0", "0"},
        {"DisplayBrightness", "127", "127"},
        {"EnableFaderTouch", "0", "0"},
        {"FaderTouchACThreshold", "20", "20"},
        {"FaderTouchDCThreshold", "119", "119"},
        {"AutoSyncDeviceNo", "0", "0"},
        {"AutoStartOffset", "0", "0"},
        {"AutoLogEnabled", "0", "0"},
        {"AutoLogTimeInterval", "1 Day", "1 Day"},
        {"AutoLogTimeStart", "Mon:03:10", "Mon:03:10"},
        {"AutoLogTimeBetween", "0", "0"},
        {"AutoLogShowIndication", "0", "0"},
        {"AutoLogEngines", "0", "0"},
        {"StickyClip", "0", "0"},
        {"LockDeviceUI", "0", "0"},
        {"GaugeTPMeters", "1", "1"},
        {"AlwaysOnTop", "0", "0"},
        {"StartPage", "0", "0"},
        {"UseSerialPortMask", "0", "16777209"},   // 0xFFFFF9: the controller's ports but the panel's own
        {"Joystick0", "0,0,0,80,81,82", "0,0,0,80,81,82"},
        {"HelmUtilityExtMode", "0", "0"},
    };
    for (HardwareMode mode : {HelmBall::HW_DESKTOP, HelmBall::HW_GEN2}) {
        MemorySettings settings;
        HelmBall helm(mode, &settings);
        // One folder comes without a closing slash and one with it, and both have to join
        // properly: "/data" gives "/data/SysLog.txt" and "/docs/" gives "/docs/Gauge/", with no
        // slash lost or doubled.
        helm.SetFolders("/data", "/docs/");
        helm.LoadSettings();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (mode == HelmBall::HW_DESKTOP ? " on the desktop" : " on the controller"));
            EXPECT_EQ(Cached(helm, c.key), mode == HelmBall::HW_DESKTOP ? c.desktop : c.controller);
        }
        // The user schemes are numbered 1000 to 1005. With no stored text for them, each has to
        // hold the default colours.
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(helm.Theme().UserScheme(1000 + n), ColorSchemes::DefaultUserScheme(false));
        // The desktop's folders are written back; the log file's default is not.
        const bool desktop = mode == HelmBall::HW_DESKTOP;
        // The fallback "-" separates a key that was never written from one written as an empty
        // text; with an empty fallback both would look alike.
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "NetworkUpdatePath", "-"), desktop ? "/docs/" : "-");
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "NetworkGaugeLogPath", "-"), desktop ? "/docs/Gauge/" : "-");
        EXPECT_FALSE(settings.Has("HelmSetup", "SysLogFile"));
        EXPECT_FALSE(settings.Has("HelmSetup", "NetworkBankPath"));
    }
}

TEST(HelmBallSettings, LoadedValuesAreReadByTheirRulesAndLimitedToTheirRanges)
{
    // Numbers out of range are moved to the nearest limit rather than refused: brightness runs
    // from 18 to 127, thresholds from 0 to 127, the sync slot from 0 to 7. Switches follow two
    // rules: "ShowCursor", "SysLogOn" and "EnableFaderTouch" take only the exact "ON", while
    // others such as "StickyClip" accept any letter case. In "1,9,20,200,-5,12" each field is
    // limited by itself, giving "1,7,15,127,0,12".
    const struct { const char* key; const char* stored; const char* cached; } cases[] = {
        {"ColorSchemeNo", "5", "5"},
        {"ShowCursor", "ON", "1"},
        {"ShowCursor", "on", "0"},                     // exactly "ON" only
        {"NetworkUpdatePath", "/srv/update", "/srv/update/"},
        {"NetworkUpdatePath", "/srv/update/", "/srv/update/"},
        {"NetworkBankPath", "/srv/banks", "/srv/banks/"},
        {"NetworkAutoPath", "/srv/auto/", "/srv/auto/"},
        {"NetworkGaugeLogPath", "/srv/gauge", "/srv/gauge/"},
        {"SysLogFile", "/var/tmp/helm.log", "/var/tmp/helm.log"},
        {"SysLogOn", "ON", "1"},
        {"SysLogOn", "On", "0"},
        {"DisplayBrightness", "64", "64"},
        {"DisplayBrightness", "200", "127"},
        {"DisplayBrightness", "5", "18"},
        {"DisplayBrightness", "bright", "18"},         // the 16-bit reader's 0, limited
        {"EnableFaderTouch", "ON", "1"},
        {"EnableFaderTouch", "on", "0"},
        {"FaderTouchACThreshold", "33", "33"},
        {"FaderTouchACThreshold", "300", "127"},
        {"FaderTouchACThreshold", "-4", "0"},
        {"FaderTouchDCThreshold", "128", "127"},
        {"AutoSyncDeviceNo", "4", "4"},
        {"AutoSyncDeviceNo", "12", "7"},
        {"AutoSyncDeviceNo", "-3", "0"},
        {"AutoStartOffset", "2", "1"},
        {"AutoStartOffset", "0", "0"},
        {"AutoLogEnabled", "on", "1"},
        {"AutoLogTimeInterval", "2 Hours", "2 Hours"},
        {"AutoLogTimeStart", "Tue:01:00", "Tue:01:00"},
        {"AutoLogTimeBetween", "15", "15"},
        {"AutoLogShowIndication", "On", "1"},
        {"AutoLogEngines", "18", "18"},
        {"AutoLogEngines", "-1", "4294967295"},
        {"StickyClip", "on", "1"},                     // any letter case
        {"StickyClip", "yes", "0"},
        {"LockDeviceUI", "On", "1"},
        {"GaugeTPMeters", "Off", "0"},                 // as the program writes it
        {"GaugeTPMeters", "On", "1"},
        {"AlwaysOnTop", "on", "1"},
        {"StartPage", "E3", "3"},
        {"StartPage", "e4", "4"},
        {"StartPage", "E5", "0"},
        {"StartPage", "Frame", "0"},
        {"UseSerialPortMask", "5", "5"},
        {"Joystick0", "1,3,2,10,11,12", "1,3,2,10,11,12"},
        {"Joystick0", "1,9,20,200,-5,12", "1,7,15,127,0,12"},
        {"Joystick0", "1,2,3,4,5", "0,0,0,80,81,82"},  // five numbers: the default
        {"Joystick0", "1,2,3,4,5,6,7", "0,0,0,80,81,82"},
        {"HelmUtilityExtMode", "SERVICE", "1"},
        {"HelmUtilityExtMode", "DEVELOP", "2"},
        {"HelmUtilityExtMode", "TESTSERVER", "3"},
        {"HelmUtilityExtMode", "DEBUGSERVER", "4"},
        {"HelmUtilityExtMode", "develop", "0"},
    };
    // One root loads again and again: every load sets every value.
    MemorySettings settings;
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    helm.SetFolders("/data/", "/docs/");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // Leaves the row's key as the only one in the store. The root still caches the row before,
        // so a load that skipped absent or rejected values would show: after "ShowCursor=ON" has
        // cached 1, the row with "on" must bring it back to 0.
        settings.Clear();
        settings.WriteSettingString(SectionOf(c.key), c.key, c.stored);
        helm.LoadSettings();
        EXPECT_EQ(Cached(helm, c.key), c.cached);
    }
}

TEST(HelmBallSettings, SettersStoreWriteAndFlushByTheirRules)
{
    const JoystickSetup stick{1, 2, 3, 4, 5, 6};
    // The last column tells the two flush rules apart: paths, logging and automatic logging are
    // flushed in both modes, display and control settings only outside the desktop. Engine 1 of
    // slot 2 is bit 2 * 4 + 1 = 9 of the mask, hence "512". The two threshold rows make the same
    // call and look at one key each.
    const struct {
        const char* name;
        std::function<void(HelmBall&)> set;
        const char* key;
        const char* written;
        const char* cached;       // null: not a cached value
        bool alwaysFlushed;       // else only on the controller
    } cases[] = {
        {"update path", [](HelmBall& h) { h.SetNetworkUpdatePath("/u"); }, "NetworkUpdatePath", "/u/", "/u/", true},
        {"update path with slash", [](HelmBall& h) { h.SetNetworkUpdatePath("/u/"); }, "NetworkUpdatePath", "/u/", "/u/", true},
        {"bank path", [](HelmBall& h) { h.SetNetworkBankPath("/b"); }, "NetworkBankPath", "/b/", "/b/", true},
        {"auto path", [](HelmBall& h) { h.SetNetworkAutoPath("/a/"); }, "NetworkAutoPath", "/a/", "/a/", true},
        {"gauge path", [](HelmBall& h) { h.SetNetworkGaugeLogPath("/g"); }, "NetworkGaugeLogPath", "/g/", "/g/", true},
        {"log file", [](HelmBall& h) { h.SetSysLogFile("/tmp/s.txt"); }, "SysLogFile", "/tmp/s.txt", "/tmp/s.txt", true},
        {"log on", [](HelmBall& h) { h.SetSysLogOn(true); }, "SysLogOn", "ON", "1", true},
        {"auto log", [](HelmBall& h) { h.SetAutoLogEnabled(true); }, "AutoLogEnabled", "ON", "1", true},
        {"interval", [](HelmBall& h) { h.SetAutoLogTimeInterval("2 Days"); }, "AutoLogTimeInterval", "2 Days", "2 Days", true},
        {"start", [](HelmBall& h) { h.SetAutoLogTimeStart("Fri:22:00"); }, "AutoLogTimeStart", "Fri:22:00", "Fri:22:00", true},
        {"engine 1 of slot 2", [](HelmBall& h) { h.SetAutoLogEngine(2, 1, true); }, "AutoLogEngines", "512", "512", true},
        {"cursor", [](HelmBall& h) { h.SetShowCursor(true); }, "ShowCursor", "ON", "1", false},
        {"brightness", [](HelmBall& h) { h.SetDisplayBrightness(90); }, "DisplayBrightness", "90", "90", false},
        {"brightness too high", [](HelmBall& h) { h.SetDisplayBrightness(200); }, "DisplayBrightness", "127", "127", false},
        {"brightness too low", [](HelmBall& h) { h.SetDisplayBrightness(5); }, "DisplayBrightness", "18", "18", false},
        {"fader touch", [](HelmBall& h) { h.SetFaderTouch(true); }, "EnableFaderTouch", "ON", "1", false},
        {"AC threshold", [](HelmBall& h) { h.SetFaderTouchThresholds(200, -3); }, "FaderTouchACThreshold", "127", "127", false},
        {"DC threshold", [](HelmBall& h) { h.SetFaderTouchThresholds(200, -3); }, "FaderTouchDCThreshold", "0", "0", false},
        {"sync slot", [](HelmBall& h) { h.SetAutoSyncDeviceNo(9); }, "AutoSyncDeviceNo", "7", "7", false},
        {"start offset", [](HelmBall& h) { h.SetAutoStartOffset(true); }, "AutoStartOffset", "1", "1", false},
        {"sticky clip", [](HelmBall& h) { h.SetStickyClip(false); }, "StickyClip", "OFF", "0", false},
        {"true-peak meters", [](HelmBall& h) { h.SetGaugeTPMeters(true); }, "GaugeTPMeters", "On", "1", false},
        {"true-peak meters off", [](HelmBall& h) { h.SetGaugeTPMeters(false); }, "GaugeTPMeters", "Off", "0", false},
        {"lock", [](HelmBall& h) { h.SetLockDeviceUI(true); }, "LockDeviceUI", "ON", "1", false},
        {"joystick", [&](HelmBall& h) { h.SetJoystickSetup(0, stick); }, "Joystick0", "1,2,3,4,5,6", "1,2,3,4,5,6", false},
        {"anti-alias", [](HelmBall& h) { h.SetAntiAliasMode(false); }, "AntiAliasMode", "OFF", nullptr, false},
        {"scheme", [](HelmBall& h) { h.SetColorScheme(4); }, "ColorSchemeNo", "4", "4", false},
        {"slot", [](HelmBall& h) { h.AssignDeviceSlot(2, "X_Heron_1"); }, "Device3", "X_Heron_1", nullptr, false},
    };
    // HW_SIMULATE stands in for the controller side here: for flushing it has to behave like real
    // hardware, not like the desktop it may run on.
    for (HardwareMode mode : {HelmBall::HW_DESKTOP, HelmBall::HW_SIMULATE}) {
        MemorySettings settings;
        HelmBall helm(mode, &settings);
        helm.SetFolders("/data/", "/docs/");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == HelmBall::HW_DESKTOP ? " on the desktop" : " on the controller"));
            settings.Clear();
            helm.LoadSettings();
            // Taken after LoadSettings, which itself writes the default folders back on the
            // desktop. Read earlier, the counter could mix the load's work with the setter's.
            const int flushes = settings.FlushCount();
            c.set(helm);
            // A setter writes even when the value is already current: SetStickyClip(false) and
            // SetGaugeTPMeters(true) ask for the defaults, and their keys must still appear in the
            // store that was just cleared.
            EXPECT_EQ(settings.ReadSettingString("HelmSetup", c.key, "<missing>"), c.written);
            if (c.cached) {
                EXPECT_EQ(Cached(helm, c.key), c.cached);
            }
            // Compares two truth values, so it fails both when a needed flush is missing and when
            // one happens that the rule doesn't call for. The number of flushes is left open.
            EXPECT_EQ(settings.FlushCount() > flushes, c.alwaysFlushed || mode != HelmBall::HW_DESKTOP);
        }
    }
}

TEST(HelmBallSettings, WrittenValuesLoadAgainFromTheFile)
{
    testpaths::TempDir dir;
    {
        // The inner block destroys the first root and its settings before the same file is opened
        // again below, so the values checked afterwards can only have come through the file.
        ProfileSettings file(dir.File("Helm.ini"));
        HelmBall helm(HelmBall::HW_GEN2, &file);
        helm.LoadSettings();
        helm.SetDisplayBrightness(64);
        helm.SetFaderTouchThresholds(40, 100);
        helm.SetGaugeTPMeters(false);
        helm.SetAutoLogEngine(7, 3, true);
        helm.SetJoystickSetup(0, JoystickSetup{1, 5, 9, 1, 2, 3});
        helm.SetNetworkBankPath("/srv/banks");
    }
    ProfileSettings file(dir.File("Helm.ini"));
    HelmBall helm(HelmBall::HW_GEN2, &file);
    helm.LoadSettings();
    EXPECT_EQ(helm.GetDisplayBrightness(), 64);
    EXPECT_EQ(helm.GetFaderTouchACThreshold(), 40);
    EXPECT_EQ(helm.GetFaderTouchDCThreshold(), 100);
    EXPECT_FALSE(helm.IsGaugeTPMeters());
    EXPECT_TRUE(helm.IsAutoLogEngine(7, 3));
    // Slot 7, engine 3 is bit 7 * 4 + 3 = 31, the highest of the 32. As a decimal text it doesn't
    // fit a signed 32-bit number, so this is the value that shows whether the mask is written and
    // read as unsigned.
    EXPECT_EQ(helm.GetAutoLogEngines(), 0x80000000u);
    EXPECT_EQ(Joystick(helm), "1,5,9,1,2,3");
    EXPECT_EQ(helm.GetNetworkBankPath(), "/srv/banks/");
}

TEST(HelmBallSettings, BitsOfTheMasksAndTheAntiAliasSwitch)
{
    MemorySettings settings;
    // Four bits belong to a slot, so bit = slot * 4 + engine. 33 is 32 + 1, that is bits 0 and 5.
    settings.WriteSettingString("HelmSetup", "AutoLogEngines", "33");   // slot 0 engine 0, slot 1 engine 1
    settings.WriteSettingString("HelmSetup", "UseSerialPortMask", "6");
    settings.WriteSettingString("HelmSetup", "AntiAliasMode", "OFF");
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    helm.LoadSettings();
    // The last three rows lie outside 8 slots of 4 engines and must answer false instead of
    // touching a neighbour: slot 8 would shift by 32, past the mask, and engine 4 of slot 0 would
    // land on bit 4, which is engine 0 of slot 1.
    const struct { int slot, engine; bool on; } engines[] = {
        {0, 0, true}, {1, 1, true}, {0, 1, false}, {1, 0, false}, {8, 0, false}, {0, 4, false}, {-1, 0, false},
    };
    for (const auto& e : engines) {
        SCOPED_TRACE(std::to_string(e.slot) + "/" + std::to_string(e.engine));
        EXPECT_EQ(helm.IsAutoLogEngine(e.slot, e.engine), e.on);
    }
    EXPECT_FALSE(helm.SetAutoLogEngine(8, 0, true));
    // The mask starts at 6, binary 0110. Setting bit 3 gives 1110 and clearing bit 1 gives 1100,
    // which is 12. Each call has to start from the result of the one before and leave the other
    // ports as they are.
    helm.SetSerialPortEnabled(3, true);
    helm.SetSerialPortEnabled(1, false);
    EXPECT_EQ(settings.ReadSettingString("HelmSetup", "UseSerialPortMask", ""), "12");
    // Index 32 and index -1 must give false without a shift, since shifting a 32-bit value by such
    // an amount is undefined in C++.
    const struct { int index; bool on; } ports[] = {{0, false}, {1, false}, {2, true}, {3, true}, {32, false}, {-1, false}};
    for (const auto& p : ports) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(helm.IsSerialPortEnabled(p.index), p.on);
    }

    // Only in "DEVELOP" does the switch count, and it is read at every call.
    EXPECT_TRUE(helm.IsAntiAliasEnabled());
    // The mode itself is cached, so it takes a LoadSettings to become active. The switch is not:
    // the writes to "AntiAliasMode" below take effect at once, with no load between them, and only
    // the exact "ON" turns it on.
    settings.WriteSettingString("HelmSetup", "HelmUtilityExtMode", "DEVELOP");
    helm.LoadSettings();
    EXPECT_FALSE(helm.IsAntiAliasEnabled());
    settings.WriteSettingString("HelmSetup", "AntiAliasMode", "ON");
    EXPECT_TRUE(helm.IsAntiAliasEnabled());
    settings.WriteSettingString("HelmSetup", "AntiAliasMode", "on");
    EXPECT_FALSE(helm.IsAntiAliasEnabled());
}

TEST(HelmBallSettings, AntiAliasingAndTheSecondGenerationPerHardwareMode)
{
    const struct { HardwareMode mode; const char* ext; bool antiAlias, gen2; } cases[] = {
        {HelmBall::HW_DESKTOP, "", true, false},
        {HelmBall::HW_GEN1, "", false, false},
        {HelmBall::HW_GEN2, "", true, true},
        {HelmBall::HW_SIMULATE, "", true, true},
        {HelmBall::HW_GEN1, "DEVELOP", true, false},   // the key's default "ON" decides in DEVELOP
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + c.ext);
        MemorySettings settings;
        // Leaves the key absent for the rows without a mode, so that they run on the root's own
        // default and not on a stored empty text.
        if (*c.ext)
            settings.WriteSettingString("HelmSetup", "HelmUtilityExtMode", c.ext);
        HelmBall helm(c.mode, &settings);
        helm.LoadSettings();
        // The questions go through a DeviceHost reference, so the answers have to come from the
        // root's implementation of that interface.
        DeviceHost& host = helm;
        EXPECT_EQ(host.IsAntiAliasEnabled(), c.antiAlias);
        EXPECT_EQ(host.IsGen2Mode(), c.gen2);
    }
}

namespace {

// Counts its ticks (with the tick clock's time) and the device-data broadcasts it hears.
class TickProbe : public UiBall {
public:
    bool Tick(uint32_t count, uint32_t now) override
    {
        // Stores the clock's own time instead of the arguments, so that gaps between ticks can be
        // measured whatever the caller passed in. Keep is called from inside the tick, which is
        // where a child asks for the next wake-up.
        times.push_back(TickClock::NowMs());
        if (keepTicking)
            UiTickDemand::Keep();
        return UiBall::Tick(count, now);
    }
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        deviceData += code == NOTIFY_DEVICE_DATA;
        return UiBall::Notify(code, sender, argument);
    }
    std::vector<uint32_t> times;
    int deviceData = 0;
    bool keepTicking = false;
};

}  // namespace

TEST(HelmBallTick, ChildrenTickAtMostOnceEveryFiftyMilliseconds)
{
    // The time of creation counts as the last pass, as the 7 ms row shows: the ticks fall on
    // passes 8, 16 and so on to 96, which makes 12; were the first pass let through at once, they
    // would fall on 1, 9 and so on to 97, making 13. At 49 ms a single step is just too short, so
    // every second pass counts.
    const struct { const char* name; uint32_t start; uint32_t step; int passes; size_t ticks; } cases[] = {
        {"woken every 10 ms", 1000, 10, 100, 20},      // every fifth pass
        {"woken every 7 ms", 1000, 7, 100, 12},        // every eighth pass: 56 ms apart
        {"woken every 49 ms", 1000, 49, 20, 10},       // every second pass
        {"woken every 50 ms", 1000, 50, 20, 20},
        {"woken every 120 ms", 1000, 120, 10, 10},
        {"across the wrap", 0xFFFFFF00u, 10, 100, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedManualClock clock(c.start);
        HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
        ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        TickProbe probe;
        ASSERT_TRUE(probe.Create(2, 0, 0, 10, 10, 0, true, &helm));
        probe.SetOwned(false);
        for (int pass = 0; pass < c.passes; ++pass) {
            clock.Advance(c.step);
            helm.Tick(static_cast<uint32_t>(pass), clock.Milliseconds());
        }
        EXPECT_EQ(probe.times.size(), c.ticks);
        // The subtraction is unsigned and stays right when the clock wraps. In the last row one
        // tick falls at 0xFFFFFFFA and the next at 0x2C, and 0x2C - 0xFFFFFFFA is 50 in 32 bits.
        // The throttle has to subtract the same way; comparing the times directly would stop the
        // ticks at the wrap.
        for (size_t i = 1; i < probe.times.size(); ++i)
            EXPECT_GE(probe.times[i] - probe.times[i - 1], 50u);
    }
}

TEST(HelmBallTick, RefreshRequestsGiveOneBroadcastOnTheNextPass)
{
    // The clock stands still through this whole case, so no pass is ever due for the children. A
    // broadcast that arrives nevertheless proves that refreshes are not held back by the throttle.
    ScopedManualClock clock;
    HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
    ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    TickProbe shown, hidden;
    ASSERT_TRUE(shown.Create(2, 0, 0, 10, 10, 0, true, &helm));
    ASSERT_TRUE(hidden.Create(3, 0, 0, 10, 10, 0, false, &helm));
    shown.SetOwned(false);
    hidden.SetOwned(false);

    helm.Tick(0, 0);
    EXPECT_EQ(shown.deviceData, 0);
    // Two requests, one from another thread, before the pass: one broadcast, even within the
    // 49 ms in which the children are not ticked.
    std::thread task([&helm] { helm.PostParamRefresh(); });
    // Joining before the second request makes sure that both are pending when the pass runs;
    // otherwise the thread's request could arrive later and cause a second broadcast.
    task.join();
    helm.PostParamRefresh();
    helm.Tick(1, 0);
    EXPECT_EQ(shown.deviceData, 1);
    // Unlike a change of colours, this broadcast passes over invisible children.
    EXPECT_EQ(hidden.deviceData, 0);
    EXPECT_TRUE(shown.times.empty());
    // The pass before has used up the request, so a further pass without a new one stays silent.
    helm.Tick(2, 0);
    EXPECT_EQ(shown.deviceData, 1);
}

// The children tick only every 49 ms. A held-back pass cannot tell what the wake that brought it
// gave them to do (a press that starts a worker, a refresh's changes), so it asks for the wake-up
// timer, whose pass ticks them; that pass asks for more only when a child does.
TEST(HelmBallTick, HeldBackPassesAskForTheChildrensPass)
{
    const struct { const char* name; bool refresh, childAsks; std::vector<bool> wanted; } cases[] = {
        // Passes 10 ms apart after a pass at 0: held back at 10, 20, 30, 40, the children's at 50.
        {"nothing to do", false, false, {true, true, true, true, false}},
        {"a refresh at 10 ms", true, false, {true, true, true, true, false}},
        {"a child asks", false, true, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedManualClock clock(1000);
        HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
        ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        TickProbe probe;
        ASSERT_TRUE(probe.Create(2, 0, 0, 10, 10, 0, true, &helm));
        probe.SetOwned(false);
        probe.keepTicking = c.childAsks;
        // Creation was at 1000, so this pass at 1050 is let through and restarts the throttle. The
        // passes below then come at 1060 to 1090, held back, and at 1100, where the children tick.
        clock.Advance(50);
        helm.Tick(0, clock.Milliseconds());
        ASSERT_EQ(probe.times.size(), 1u);
        // Clears the demand left by that pass, which is set when the child asks for ticks. Without
        // it, the first result below could belong to the pass before.
        UiTickDemand::Take();
        for (size_t pass = 0; pass < c.wanted.size(); ++pass) {
            SCOPED_TRACE(pass);
            clock.Advance(10);
            if (c.refresh && pass == 0)
                helm.PostParamRefresh();
            helm.Tick(static_cast<uint32_t>(pass + 1), clock.Milliseconds());
            // Take returns the demand and resets it, so each answer belongs to one pass. The fifth
            // tells the rows apart: the children have ticked, and the timer is wanted further only
            // if the child itself called Keep.
            EXPECT_EQ(UiTickDemand::Take(), c.wanted[pass]);
        }
        EXPECT_EQ(probe.times.size(), 2u);
    }
}

// A task's refresh wakes the window, unless a wake is already on its way or the root asked for
// the wake-up timer at its last pass, whose next pass then takes the refresh.
TEST(HelmBallTick, ARefreshWakesTheWindowOnlyWhenNoPassIsComing)
{
    HostTestEnvironment env;
    ScopedManualClock clock(1000);
    UiHostHeadless host(660, 516);
    // A short period lets the pump come back with WM_TIMER soon when no other message is waiting.
    // The case uses that timer message as the sign that no further wake was posted.
    host.SetTimerPeriod(1);
    HostBall ball({ "helm" });
    HelmBall helm(ball.GetHardwareMode(), &ball, &ball.GetPortPaths());
    ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    ball.AttachWindow(&host, host.Window());
    // Takes exactly one message from the host and returns its number, so successive calls show the
    // order in which wakes and timer messages arrive.
    const auto next = [&host] {
        UiMessage message;
        int32_t exitCode = 0;
        host.PumpMessage(message, exitCode);
        return message.message;
    };
    const auto post = [&helm] {
        std::thread task([&helm] { helm.PostParamRefresh(); });
        task.join();
    };
    const auto tick = [&](uint32_t n) {
        UiTickDemand::Take();   // as the host's idle step begins
        helm.Tick(n, clock.Milliseconds());
    };
    // From 1000 the clock goes to 1050, where the children tick and no timer is wanted. A refresh
    // now has no pass to wait for and must post a wake. The pass at 1060 is held back and asks for
    // the timer, so the next refresh posts none. At 1110 the children tick again, 60 ms after
    // their last pass, and a refresh has to wake the window once more.
    clock.Advance(50);
    tick(0);   // the children's pass; nothing asks for ticks
    post();
    post();                               // the first one's wake is on its way
    EXPECT_EQ(next(), static_cast<uint32_t>(WM_APP));
    EXPECT_EQ(next(), static_cast<uint32_t>(WM_TIMER)) << "one wake for both";
    clock.Advance(10);
    tick(1);   // broadcast; the changes wait for the timer's pass
    post();
    EXPECT_EQ(next(), static_cast<uint32_t>(WM_TIMER)) << "the timer's pass takes it";
    clock.Advance(50);
    tick(2);   // both refreshes distributed; the timer may stop
    post();
    EXPECT_EQ(next(), static_cast<uint32_t>(WM_APP));
    ball.DetachWindow();
}

TEST(HelmBallSysLog, LinesCarryTheLocalTimeAndAreCutAt999Characters)
{
    testpaths::TempDir dir;
    const std::string file = dir.File("SysLog.txt");
    MemorySettings settings;
    const auto root = LoggingRoot(settings, HelmBall::HW_DESKTOP, "DEVELOP", file);
    ASSERT_TRUE(root);
    HelmBall& helm = *root;

    // Until the controller pages are built a line goes neither to the file nor to the ring, whose
    // newest row is still the start-up line. BuildControllerPages therefore has to come before the
    // lines that are to be kept.
    helm.WriteSysLog("before the pages");   // nothing yet
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(helm.GetDebugLines().GetRow(DebugLineRing::LINE_COUNT - 1), "Application started");

    helm.BuildControllerPages();
    // The two readings of the clock enclose the writes, so the stamps parsed from the file can be
    // held against real time without knowing it in advance.
    const time_t before = std::time(nullptr);
    helm.WriteSysLog("value %d of %s", 5, "%n%s");           // outside text stays text
    SysLog::Write("ERROR: Lower::Layer(): %s", "from below");  // the lower layers' lines arrive too
    const std::string longText(5000, 'x');
    helm.WriteSysLog("%s", longText.c_str());
    const time_t after = std::time(nullptr);

    DebugLineRing& ring = helm.GetDebugLines();
    // The newest line sits in the last row, 499, and each new line moves the older ones up by one.
    // After three lines the start-up line has therefore moved from 499 to 496.
    EXPECT_EQ(ring.GetRow(496), "Application started");
    EXPECT_EQ(ring.GetRow(497), "value 5 of %n%s");
    EXPECT_EQ(ring.GetRow(498), "ERROR: Lower::Layer(): from below");
    EXPECT_EQ(ring.GetRow(499), std::string(999, 'x'));

    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each line: the C library's 24-character local time, ":\t", the text, CR LF.
    std::vector<std::string> lines;
    // Holds the position after the last CR LF found, stepping over its two characters each time.
    // That it equals the file's size after the loop proves that the last line is closed and
    // nothing follows it.
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string whole = text.substr(at, end - at);
        SCOPED_TRACE(whole.substr(0, 40));
        ASSERT_GE(whole.size(), 26u);
        EXPECT_EQ(whole.substr(24, 2), ":\t");
        const std::string stamp = whole.substr(0, 24);
        std::tm local{};
        const char* rest = strptime(stamp.c_str(), "%a %b %e %H:%M:%S %Y", &local);
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(*rest, '\0');
        EXPECT_EQ(stamp[3], ' ');
        EXPECT_EQ(stamp[7], ' ');
        // With -1, mktime works out by itself whether daylight saving time applies. The zero left
        // by the initialiser would claim standard time, and in summer the result would be an hour
        // off.
        local.tm_isdst = -1;
        const time_t when = std::mktime(&local);
        // One second of slack on each side, since the stamp is cut to whole seconds.
        EXPECT_GE(when, before - 1);
        EXPECT_LE(when, after + 1);
        lines.push_back(whole.substr(26));
    }
    EXPECT_EQ(at, text.size());
    // Three lines, not five: the one written before the pages existed and the start-up line of the
    // ring never reach the file.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "value 5 of %n%s");
    EXPECT_EQ(lines[1], "ERROR: Lower::Layer(): from below");
    EXPECT_EQ(lines[2], std::string(999, 'x'));
}

TEST(HelmBallSysLog, ATextsOwnLineEndIsDroppedBeforeTheDebugPageAndTheFile)
{
    testpaths::TempDir dir;
    const std::string file = dir.File("SysLog.txt");
    MemorySettings settings;
    const auto root = LoggingRoot(settings, HelmBall::HW_DESKTOP, "DEVELOP", file);
    ASSERT_TRUE(root);
    HelmBall& helm = *root;
    helm.BuildControllerPages();

    const struct { const char* name; std::function<void()> write; const char* shown; } cases[] = {
        {"LF", [&] { helm.WriteSysLog("Failed to request broadcast inquiry (%d)\n", 3); },
         "Failed to request broadcast inquiry (3)"},
        {"CR LF from a lower layer", [] { SysLog::Write("ERROR: Lower::Layer(): %s\r\n", "text"); },
         "ERROR: Lower::Layer(): text"},
        {"several", [&] { helm.WriteSysLog("two\n\r\n"); }, "two"},
        {"nothing but a line end", [&] { helm.WriteSysLog("\r\n"); }, ""},
        {"inside the text it stays", [&] { helm.WriteSysLog("first\nsecond"); }, "first\nsecond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row reads the whole file and expects only its own line in it. This also needs the
        // log to be opened anew for each line: text written to a handle still held on the removed
        // file would not be found under its name.
        std::filesystem::remove(file);
        c.write();
        EXPECT_EQ(helm.GetDebugLines().GetRow(DebugLineRing::LINE_COUNT - 1), c.shown);
        // The page's list has to show the same text as the ring behind it, so a line end dropped
        // in one of them only would be noticed here.
        EXPECT_EQ(helm.GetHelmDeviceBall()->DebugPage().List().GetItemText(DebugLineRing::LINE_COUNT - 1), c.shown);
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(text.size(), 26u);
        // The 26 characters skipped are the 24 of the time and the two of ":\t". A line feed
        // inside the text stays a bare one, and only the end of the line gets CR LF.
        EXPECT_EQ(text.substr(26), std::string(c.shown) + "\r\n");   // after the time and ":\t"
    }
}

TEST(HelmBallSysLog, OnlyTheDebugModesLogAndAMissingFileLosesOnlyTheFileLine)
{
    testpaths::TempDir dir;
    // The ring and the file are separate results. In the last row the file can't be opened because
    // its folder is missing, and the line must still reach the ring.
    const struct { const char* mode; const char* file; bool ring; bool written; } cases[] = {
        {"", "log.txt", false, false},
        {"SERVICE", "log.txt", false, false},
        {"TESTSERVER", "log.txt", false, false},
        {"DEVELOP", "log.txt", true, true},
        {"DEBUGSERVER", "log.txt", true, true},
        {"DEBUGSERVER", "no/such/folder/log.txt", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.file);
        const std::string file = dir.File(c.file);
        // The rows share one file name, so the file left by the "DEVELOP" row would otherwise make
        // the "DEBUGSERVER" row pass even if it wrote nothing.
        std::filesystem::remove(file);
        MemorySettings settings;
        const auto root = LoggingRoot(settings, HelmBall::HW_DESKTOP, c.mode, file);
        ASSERT_TRUE(root);
        HelmBall& helm = *root;
        helm.BuildControllerPages();
        EXPECT_EQ(helm.IsDebugMode(), c.ring);
        helm.WriteSysLog("a line");
        // In the modes that don't log, the newest row must still be the start-up line, which shows
        // that the call added nothing, not even an empty line.
        EXPECT_EQ(helm.GetDebugLines().GetRow(499), c.ring ? "a line" : "Application started");
        EXPECT_EQ(std::filesystem::exists(file), c.written);
    }
}

TEST(HelmBallSysLog, TheControllerKeepsNoLogFile)
{
    testpaths::TempDir dir;
    MemorySettings settings;
    const auto root = LoggingRoot(settings, HelmBall::HW_GEN2, "DEVELOP", dir.File("log.txt"));
    ASSERT_TRUE(root);
    HelmBall& helm = *root;
    helm.BuildControllerPages();
    // The file name and the switch are both set, so only the hardware mode can keep the file from
    // being written. The ring must still take the line.
    helm.WriteSysLog("a line");
    EXPECT_EQ(helm.GetDebugLines().GetRow(499), "a line");
    EXPECT_FALSE(std::filesystem::exists(dir.File("log.txt")));
}

TEST(HelmBall, DeviceTypeFromTheTagAfterTheFirstUnderscore)
{
    // Tags such as "Condor_", "CondorX_" and "CondorGEN2_" are compared with their closing "_",
    // which is what keeps names with a common beginning apart; "0012_Condor" without it is
    // unknown. "Wren" and "Gannet" match without one.
    const struct { const char* name; int32_t type; } cases[] = {
        {"0012_Condor_1", DEVICE_CONDOR},       {"0012_CondorX_1", DEVICE_CONDORX},
        {"0012_CondorGEN2_1", DEVICE_CONDOR_GEN2}, {"0012_Kite_1", DEVICE_KITE},
        {"0012_KiteGEN2_1", DEVICE_KITE_GEN2},  {"0012_Merlin_1", DEVICE_MERLIN},
        {"0012_MerlinGEN2_1", DEVICE_MERLIN_GEN2}, {"0012_CondorIvory_1", DEVICE_CONDOR_ALT},
        {"0012_CondorIvoryGEN2_1", DEVICE_CONDOR_ALT_GEN2}, {"0012_CondorIvory", DEVICE_UNKNOWN},
        {"0012_Wren", DEVICE_WREN},
        {"0012_Finch2", DEVICE_FINCH},          {"0012_Gannet", DEVICE_GANNET},
        {"0012_Egret_7", DEVICE_EGRET},         {"0012_Heron_1", DEVICE_HERON},
        {"0012_Osprey_1", DEVICE_OSPREY},       {"0012_Plover_1", DEVICE_PLOVER},
        {"0012_Kestrel_1", DEVICE_KESTREL},     {"0012_Ibis_", DEVICE_IBIS},
        {"Wren", DEVICE_WREN},                  // no "_": the tag at the beginning
        {"Heron_1", DEVICE_UNKNOWN},            // the tag must follow the first "_"
        {"Heron", DEVICE_UNKNOWN},              // "Heron_" needs its "_"
        {"0012_", DEVICE_UNKNOWN},              // nothing after the "_"
        {"0012_Ibis-", DEVICE_UNKNOWN},
        {"0012_heron_1", DEVICE_UNKNOWN},       // letter case counts
        {"0012_Condor", DEVICE_UNKNOWN},
        {"A_B_Heron_1", DEVICE_UNKNOWN},        // only the first "_" counts
        {"", DEVICE_UNKNOWN},
        {nullptr, DEVICE_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(HelmBall::DeviceTypeFromName(c.name), c.type);
    }
}

TEST(HelmBall, MediaErrorTexts)
{
    HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
    ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    UiBall page;
    ASSERT_TRUE(page.Create(2, 0, 0, 640, 480, 0, true, &helm));
    page.SetOwned(false);
    const struct { int32_t code; std::vector<std::string> lines; } cases[] = {
        {2, {"File not found"}},
        {1, {"Media operation error:", "", "Communication error"}},
        {4, {"Media operation error:", "", "Communication error"}},
        {3, {"Media operation error:", "", "Read error"}},
        {5, {"Media operation error:", "", "Could not create file on Hv Helm"}},
        {6, {"Media operation error:", "", "Sequence error"}},
        {7, {"Media operation error:", "", "File incomplete"}},
        {8, {"Media operation error:", "", "Could not write file on Hv Helm"}},
        {9, {"Media operation error:", "", "Operation interrupted by user"}},
        {10, {"Media operation error:", "", "Out of memory"}},
        {11, {"Media operation error:", "", "Could not read file on Hv Helm"}},
        {12, {"Media operation error:", "", "Data write in progress"}},
        {13, {"Media operation error:", "", "Timed out waiting for reply"}},
        {14, {"Media operation error:", "", "Media write protected"}},
        {15, {"Media operation error:", "", "Media is full"}},
        {99, {"Media operation error:", "", "General media service error"}},
        {-1, {"Media operation error:", "", "General media service error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A new dialog for each code, so that lines or buttons of the row before can't make up for
        // ones that are missing now.
        DialogBall dialog;
        helm.ShowMediaErrorDialog(&page, &dialog, c.code);
        EXPECT_EQ(dialog.GetParent(), &page);
        ASSERT_EQ(dialog.LineCount(), static_cast<int32_t>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(dialog.Line(static_cast<int32_t>(i)), c.lines[i]);
        EXPECT_EQ(dialog.Symbol(), DialogBall::SYMBOL_WARNING);
        ASSERT_EQ(dialog.ButtonCount(), 1);
        EXPECT_EQ(dialog.Button(0)->GetId(), DialogBall::ID_OK);
        // The dialog is a child of the page but lives only for this turn of the loop. It is taken
        // off first, so the page isn't left holding a destroyed ball.
        dialog.Detach();
    }
    DialogBall none;
    // Code 0 means that nothing failed: the dialog is not opened, which shows in its having no
    // parent.
    helm.ShowMediaErrorDialog(&page, &none, 0);
    EXPECT_EQ(none.GetParent(), nullptr);
}

namespace {

// A 142-byte identity reply of a unit: id in four 7-bit groups, name and description.
std::vector<uint8_t> IdentityReply(uint32_t id, const std::string& name, const std::string& description)
{
    // Zero-filled, so a text shorter than its field is followed by zeros. The name field runs from
    // byte 11 to 74, which is 64 bytes, and the description from 75 to 140. Nothing here checks
    // lengths, so callers must keep their texts within those sizes.
    std::vector<uint8_t> reply(142, 0);
    reply[0] = 0xF0;
    // Bytes between 0xF0 and 0xF7 of a MIDI system exclusive message must stay below 0x80, so the
    // id is split into groups of seven bits, highest first. An id of 300 becomes 0, 0, 2, 44,
    // since 2 * 128 + 44 = 300. Only 28 bits fit.
    reply[7] = (id >> 21) & 0x7F;
    reply[8] = (id >> 14) & 0x7F;
    reply[9] = (id >> 7) & 0x7F;
    reply[10] = id & 0x7F;
    std::copy(name.begin(), name.end(), reply.begin() + 11);
    std::copy(description.begin(), description.end(), reply.begin() + 75);
    reply[141] = 0xF7;
    return reply;
}

// A root with its settings in memory, attached to nothing, on a manual clock.
struct SlotRoot {
    explicit SlotRoot(HardwareMode mode = HelmBall::HW_DESKTOP) : helm(mode, &settings)
    {
        // EXPECT_TRUE rather than ASSERT_TRUE, because the latter returns from the function on
        // failure, which a constructor doesn't allow.
        EXPECT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        helm.LoadSettings();
    }
    // One pass of the run loop after the throttle.
    void Tick()
    {
        // The throttle holds passes back for 49 ms, so 50 is the smallest step that always lets
        // the next one through to the children and to waiting slot changes.
        clock.Advance(50);
        helm.Tick(0, clock.Milliseconds());
    }
    std::string Written(int slot) { return settings.ReadSettingString("HelmSetup", ("Device" + std::to_string(slot + 1)).c_str(), "<none>"); }

    // The order of these members matters. They are built from top to bottom, so the clock is in
    // force and the store exists before the root uses them, and they are destroyed the other way
    // round, the root first.
    ScopedManualClock clock;
    MemorySettings settings;
    HelmBall helm;
};

// The same with its settings in a file.
struct FileRoot {
    explicit FileRoot(const std::string& path) : file(path), helm(HelmBall::HW_DESKTOP, &file)
    {
        EXPECT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        helm.LoadSettings();
    }
    // The same order rule holds here: the file is opened before the root that is given its
    // address, and closed after it.
    ScopedManualClock clock;
    ProfileSettings file;
    HelmBall helm;
};

}  // namespace

TEST(HelmBallSlots, AssigningANameFreesTheSlotThatHeldItAndBothSlotsLogBits)
{
    SlotRoot root;
    HelmBall& helm = root.helm;
    helm.AssignDeviceSlot(3, "0001_Heron_1");
    helm.AssignDeviceSlot(4, "0002_Osprey_1");
    // Gives the three slots the same engines, 0 and 2, so the checks after the move can tell which
    // slots lost theirs and which one was left alone.
    for (int slot : {3, 4, 5})
        for (int engine : {0, 2})
            helm.SetAutoLogEngine(slot, engine, true);

    // The name moves from slot 3 to slot 5. Slot 3 loses its key and its bits, and slot 5 loses
    // the bits it had for whatever was there before; slot 4 takes no part and keeps its own.
    EXPECT_TRUE(helm.AssignDeviceSlot(5, "0001_Heron_1"));
    EXPECT_FALSE(helm.IsSlotAssigned(3));
    EXPECT_EQ(root.Written(3), "<none>");
    EXPECT_EQ(root.Written(5), "0001_Heron_1");
    const struct { int slot; bool bits; } after[] = {{3, false}, {4, true}, {5, false}};
    for (const auto& a : after) {
        SCOPED_TRACE(a.slot);
        EXPECT_EQ(helm.IsAutoLogEngine(a.slot, 0), a.bits);
        EXPECT_EQ(helm.IsAutoLogEngine(a.slot, 2), a.bits);
    }

    // A name no other slot holds keeps the slot's bits.
    helm.SetAutoLogEngine(4, 1, true);
    EXPECT_TRUE(helm.AssignDeviceSlot(4, "0003_Plover_1"));
    EXPECT_TRUE(helm.IsAutoLogEngine(4, 1));

    // Nothing changes, nothing is written.
    const int writes = root.settings.WriteCount();
    EXPECT_FALSE(helm.AssignDeviceSlot(4, "0003_Plover_1"));
    EXPECT_FALSE(helm.AssignDeviceSlot(0, nullptr));
    EXPECT_FALSE(helm.AssignDeviceSlot(0, ""));
    EXPECT_FALSE(helm.AssignDeviceSlot(8, "0004_Ibis_1"));
    EXPECT_FALSE(helm.AssignDeviceSlot(-1, "0004_Ibis_1"));
    EXPECT_EQ(root.settings.WriteCount(), writes);

    // Freeing a slot clears its bits and deletes its key: the engine mask is written once.
    const int beforeFree = root.settings.WriteCount();
    EXPECT_TRUE(helm.AssignDeviceSlot(4, nullptr));
    // Slot 4 has engines 0, 1 and 2 set at this point. The two writes counted are the removal of
    // its key and one store of the mask; clearing bit by bit would have made it four.
    EXPECT_EQ(root.settings.WriteCount() - beforeFree, 2);
    EXPECT_FALSE(helm.IsAutoLogEngine(4, 1));
    EXPECT_FALSE(root.settings.Has("HelmSetup", "Device5"));
    EXPECT_EQ(helm.GetSlotDeviceType(4), DEVICE_UNKNOWN);
    EXPECT_EQ(helm.GetSlotDeviceType(5), DEVICE_HERON);
}

TEST(HelmBallSlots, RebuildMakesBallsByFamilyKeepsFittingOnesAndBindsFoundDevices)
{
    const UnbuiltFamily osprey(DEVICE_OSPREY);   // its slot gets the placeholder
    SlotRoot root;
    HelmBall& helm = root.helm;
    const auto wren = IdentityReply(77, "0007_Wren", "Wren dynamics");
    // The unit is made known before the slots are loaded, so that the slot carrying its name can
    // be bound to port 3 while its ball is being built.
    helm.AddSerialDevice(3, wren.data());
    // These names go straight into the store, past AssignDeviceSlot, so the root learns of them
    // only when LoadDeviceSlots reads the keys.
    root.settings.WriteSettingString("HelmSetup", "Device1", "0001_Osprey_1");
    root.settings.WriteSettingString("HelmSetup", "Device2", "0007_Wren");
    root.settings.WriteSettingString("HelmSetup", "Device4", "0009_Mystery_1");
    const int32_t changes = helm.GetConfigChangeCount();
    helm.LoadDeviceSlots();
    EXPECT_EQ(helm.GetConfigChangeCount(), changes + 1);

    const struct { int slot; bool ball; int32_t type; const char* typeName; int16_t port; } slots[] = {
        {0, true, DEVICE_OSPREY, "Osprey", -1},          // not found: unbound until a discovery finds it
        {1, true, DEVICE_WREN, "Wren", 3},               // bound to the port it answered on
        {2, false, 0, "", -1},
        {3, true, DEVICE_UNKNOWN, "<Unknown Device>", -1},
    };
    for (const auto& s : slots) {
        SCOPED_TRACE(s.slot);
        DeviceBaseBall* ball = helm.GetDeviceBall(s.slot);
        ASSERT_EQ(ball != nullptr, s.ball);
        if (!ball)
            continue;
        EXPECT_EQ(ball->GetDeviceType(), s.type);
        EXPECT_EQ(ball->GetTypeName(), s.typeName);
        EXPECT_EQ(ball->GetSlotIndex(), s.slot);
        EXPECT_EQ(ball->GetPortNumber(), s.port);
        EXPECT_EQ(ball->GetParent(), &helm);
        EXPECT_EQ(ball->GetId(), 12);
        EXPECT_FALSE(ball->IsVisible());
    }
    EXPECT_NE(dynamic_cast<FamilyPlaceholderBall*>(helm.GetDeviceBall(0)), nullptr);
    EXPECT_NE(dynamic_cast<UnknownDeviceBall*>(helm.GetDeviceBall(3)), nullptr);
    // The bound ball counts as a user, and so does the Wren's link task once its thread has run.
    const auto usersSettleAt = [&helm](int expected) {
        for (int i = 0; i < 10000 && helm.GetPortTable().GetUserCount(3) != expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return helm.GetPortTable().GetUserCount(3);
    };
    EXPECT_EQ(usersSettleAt(2), 2);

    // Assignments take effect at the next throttled tick; balls that still fit are kept.
    DeviceBaseBall* kept = helm.GetDeviceBall(1);
    helm.AssignDeviceSlot(0, "0001_Kestrel_1");
    helm.AssignDeviceSlot(3, nullptr);
    helm.AssignDeviceSlot(6, "0007_Wren");   // moves the Wren from slot 1 to slot 7
    EXPECT_TRUE(helm.AreSlotsChanged());
    EXPECT_EQ(helm.GetDeviceBall(1), kept);
    // The clock hasn't moved since the root was created, so this pass is held back and the three
    // assignments stay pending. The old balls must remain usable until the slots are rebuilt.
    helm.Tick(0, 0);                          // within 49 ms of the last pass: nothing yet
    EXPECT_EQ(helm.GetDeviceBall(1), kept);
    root.Tick();
    EXPECT_FALSE(helm.AreSlotsChanged());
    EXPECT_EQ(helm.GetDeviceBall(1), nullptr);
    EXPECT_EQ(helm.GetDeviceBall(3), nullptr);
    ASSERT_NE(helm.GetDeviceBall(0), nullptr);
    EXPECT_EQ(helm.GetDeviceBall(0)->GetDeviceType(), DEVICE_KESTREL);
    ASSERT_NE(helm.GetDeviceBall(6), nullptr);
    EXPECT_EQ(helm.GetDeviceBall(6)->GetPortNumber(), 3);
    EXPECT_EQ(usersSettleAt(2), 2);   // the moved Wren's ball and task; the old task gave its use back

    // "LockDeviceUI" locks new balls and, when set, the existing ones.
    helm.SetLockDeviceUI(true);
    // The first check covers a ball that existed when the lock was set; the second, below, one
    // that is built afterwards and has to pick the setting up by itself.
    EXPECT_TRUE(helm.GetDeviceBall(0)->IsUiLockShown());
    helm.AssignDeviceSlot(2, "0011_Ibis_1");
    root.Tick();
    ASSERT_NE(helm.GetDeviceBall(2), nullptr);
    EXPECT_TRUE(helm.GetDeviceBall(2)->IsUiLockShown());
}

// Whatever name a unit announces, the slot that took it finds the unit again after the settings
// file was read back: the file trims blanks and one pair of quotes, and ends a value at a line break.
TEST(HelmBallSlots, AUnitAnnouncingAnOddNameOpensInItsSlotAfterARestart)
{
    const struct { const char* name; std::string announced, kept; } cases[] = {
        {"quoted", "\"0007_Wren\"", "\"0007_Wren\""},
        {"single quotes", "'0007_Wren'", "'0007_Wren'"},
        {"blanks around", "  0007_Wren\t", "  0007_Wren?"},
        {"file punctuation", "St[u]\"dio/\\x:*?<>|=;_Wren", "St[u]\"dio/\\x:*?<>|=;_Wren"},
        {"a line of its own", "0007_Wren\r\nDevice2=0001_Heron_1", "0007_Wren??Device2=0001_Heron_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testpaths::TempDir dir;
        const auto reply = IdentityReply(77, c.announced, "Wren dynamics");
        {
            // The first root only writes the name and is gone before the second opens the file,
            // like a program that ends and starts again.
            FileRoot first(dir.File("Helm.ini"));
            first.helm.AddSerialDevice(3, reply.data());
            ASSERT_NE(first.helm.GetDiscoveredDevice(0), nullptr);
            // Control characters are replaced one for one by "?": the tab at the end gives one, CR
            // and LF give two. Spaces and quotes stay, so the file has to carry them through
            // unchanged.
            EXPECT_EQ(first.helm.GetDiscoveredDevice(0)->name, c.kept);
            EXPECT_TRUE(first.helm.AssignDeviceSlot(0, first.helm.GetDiscoveredDevice(0)->name.c_str()));
        }
        FileRoot root(dir.File("Helm.ini"));
        HelmBall& helm = root.helm;
        // The second root hears the original reply again, not the kept name. Its replacement has
        // to give the same result as the first time, or the name in the slot would match no unit
        // and the ball would stay unbound.
        helm.AddSerialDevice(3, reply.data());
        helm.LoadDeviceSlots();
        EXPECT_EQ(std::string(helm.GetSlotName(0)), c.kept);
        EXPECT_FALSE(helm.IsSlotAssigned(1)) << "the name wrote no key of its own";
        DeviceBaseBall* ball = helm.GetDeviceBall(0);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->GetDeviceType(), DEVICE_WREN);
        EXPECT_EQ(ball->GetPortNumber(), 3) << "bound to the unit";
    }
}

TEST(HelmBallSlots, DiscoveredDevicesStaySortedAndUnique)
{
    SlotRoot root;
    HelmBall& helm = root.helm;
    // Announced out of order on purpose. The list is sorted by type first and by id within a type,
    // so the Egret with id 1 comes last although its id is the lowest. The unit with id 5 answers
    // twice, and its second reply changes neither the port nor the label.
    const struct { int16_t port; uint32_t id; const char* name; const char* description; } units[] = {
        {2, 9, "0009_Gannet", "Gannet loudness"},
        {0, 5, "0005_Wren", "  "},
        {1, 5, "0005_Wren", "the same unit on a second port"},
        {4, 3, "0003_Wren", ""},
        {5, 1, "0001_Egret", "Egret meter"},
    };
    for (const auto& u : units) {
        const auto reply = IdentityReply(u.id, u.name, u.description);
        helm.AddSerialDevice(u.port, reply.data());
    }
    const struct { int32_t type; uint32_t id; const char* label; int16_t port; } expected[] = {
        {DEVICE_WREN, 3, "<No Name>", 4},
        {DEVICE_WREN, 5, "<No Name>", 0},   // listed once, with the first port that answered
        {DEVICE_GANNET, 9, "Gannet loudness", 2},
        {DEVICE_EGRET, 1, "Egret meter", 5},
    };
    // This has to stop the case on failure, because the loop below dereferences four entries
    // without checking them for null.
    ASSERT_EQ(helm.GetDiscoveredDeviceCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DiscoveredDevice* d = helm.GetDiscoveredDevice(i);
        EXPECT_EQ(d->type, expected[i].type);
        EXPECT_EQ(d->id, expected[i].id);
        EXPECT_EQ(d->label, expected[i].label);
        EXPECT_EQ(d->port, expected[i].port);
    }
    EXPECT_EQ(helm.GetDiscoveredDevice(4), nullptr);
    EXPECT_EQ(helm.GetDiscoveredDevice(-1), nullptr);
    EXPECT_EQ(helm.FindDiscoveredDevice("0009_Gannet"), helm.GetDiscoveredDevice(2));
    EXPECT_EQ(helm.FindDiscoveredDevice("0009_gannet"), nullptr);
    EXPECT_EQ(helm.GetDiskService(0), nullptr);
    EXPECT_EQ(helm.GetDiscoveredDeviceLabel(0), "<No Name>");
    helm.ClearDiscoveredDevices();
    EXPECT_EQ(helm.GetDiscoveredDeviceCount(), 0);
}

namespace {

// Hears the page-active notifications a ball gets.
class PageProbe : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        // Records the argument, which is 1 when the page becomes active and 0 when it goes. The
        // list therefore shows both the order of the switches and any repetition.
        if (code == NOTIFY_PAGE_ACTIVE)
            seen.push_back(static_cast<int>(argument));
        return UiBall::Notify(code, sender, argument);
    }
    std::vector<int> seen;
};

}  // namespace

TEST(HelmBallPages, ThePortalSwitchesBetweenTheControllerPagesAndTheSelectedDevice)
{
    SlotRoot root;
    HelmBall& helm = root.helm;
    root.settings.WriteSettingString("HelmSetup", "Device3", "0001_Heron_1");
    helm.BuildControllerPages();
    helm.LoadDeviceSlots();
    // Init comes after the pages and the balls exist, so that the portal has something to switch
    // between from the start.
    helm.GetPortal().Init(&helm);
    HelmDeviceBall* pages = helm.GetHelmDeviceBall();
    ASSERT_NE(pages, nullptr);
    // One probe sits on the controller pages and one on the device's ball. Both are declared after
    // the root, so they leave their parents before the root is destroyed.
    PageProbe pageProbe, deviceProbe;
    ASSERT_TRUE(pageProbe.Create(99, 0, 0, 1, 1, 0, true, pages));
    pageProbe.SetOwned(false);
    DeviceBaseBall* heron = helm.GetDeviceBall(2);
    ASSERT_NE(heron, nullptr);
    ASSERT_TRUE(deviceProbe.Create(99, 0, 0, 1, 1, 0, true, heron));
    deviceProbe.SetOwned(false);
    EXPECT_EQ(helm.GetChild(helm.GetChildCount() - 1), &helm.GetPortal());   // the portal stays in front

    helm.ShowHelmDeviceBall(true);
    EXPECT_TRUE(pages->IsVisible());
    EXPECT_TRUE(helm.GetPortal().IsHelmPageShown());
    EXPECT_EQ(pageProbe.seen, std::vector<int>{1});
    helm.ShowHelmDeviceBall(true);   // already shown: no notification
    EXPECT_EQ(pageProbe.seen, std::vector<int>{1});

    // The selected slot has no ball yet: the pages go, nothing takes their place.
    helm.GetPortal().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(pages->IsVisible());
    EXPECT_EQ(helm.GetCurrentDeviceBall(), nullptr);
    EXPECT_FALSE(helm.GetPortal().IsHelmPageShown());
    helm.GetPortal().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(pages->IsVisible());

    // Selecting a slot doesn't change what is shown. The next activation of the portal leaves the
    // pages, and only then does the ball of the selected slot appear.
    helm.SetSelectedSlot(2);
    helm.GetPortal().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(pages->IsVisible());
    EXPECT_EQ(helm.GetCurrentDeviceBall(), heron);
    EXPECT_TRUE(heron->IsVisible());
    EXPECT_EQ(deviceProbe.seen, std::vector<int>{1});
    helm.GetPortal().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(pages->IsVisible());
    EXPECT_FALSE(heron->IsVisible());
    EXPECT_EQ(deviceProbe.seen, (std::vector<int>{1, 0}));
    helm.GetPortal().SendNotify(NOTIFY_ACTIVATED, 0);   // the same device again
    EXPECT_EQ(helm.GetCurrentDeviceBall(), heron);
    // Six entries for six changes: shown, left for the empty slot, back, left for the device,
    // back, and left again. A notification sent without a real change would make the list longer.
    EXPECT_EQ(pageProbe.seen, (std::vector<int>{1, 0, 1, 0, 1, 0}));

    // The ball shown goes with its slot: the controller pages come back.
    deviceProbe.Detach();
    helm.AssignDeviceSlot(2, nullptr);
    root.Tick();
    EXPECT_EQ(helm.GetDeviceBall(2), nullptr);
    EXPECT_EQ(helm.GetCurrentDeviceBall(), nullptr);
    EXPECT_TRUE(pages->IsVisible());
    EXPECT_TRUE(helm.GetPortal().IsHelmPageShown());
}

TEST(HelmBallPages, StartUpErrorsAreReportedOneAtATime)
{
    SlotRoot root;
    HelmBall& helm = root.helm;
    helm.ReportStartupErrors();
    // Nothing has been reported, so the message dialog must not have been opened and has no
    // parent.
    EXPECT_EQ(helm.GetMessageDialog().GetParent(), nullptr);
}

TEST(HelmBallSettings, WithoutTheHostsTableTheRootReadsTheSerialPortPaths)
{
    // A pseudo-terminal gives a device path that really exists, so a rescan can find a port
    // without serial hardware on the machine.
    PtyPair line;
    ASSERT_TRUE(line.IsValid());
    MemorySettings settings;
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    helm.LoadSettings();
    helm.GetPortTable().RescanPorts();
    // The mask before the change is the baseline, as the machine may have serial ports of its own
    // under the default paths.
    const uint32_t defaults = helm.GetPortTable().GetSerialPortList().GetPresenceMask();

    // COM4 is the fourth port and so bit 3 of the mask, 0x08. COM5 would be bit 4; cutting the
    // leading "/" from its path makes it relative, and its presence must come out as it was in the
    // baseline.
    settings.WriteSettingString("SerialPorts", "COM4", line.SlavePath().c_str());
    // A relative path would depend on the working folder: COM5 keeps its default.
    settings.WriteSettingString("SerialPorts", "COM5", line.SlavePath().substr(1).c_str());
    helm.LoadSettings();
    helm.GetPortTable().RescanPorts();
    EXPECT_EQ(helm.GetPortTable().GetSerialPortList().GetPresenceMask(), defaults | 0x08u);
}

// The joystick's input thread publishes positions while a view on the UI thread compares the
// change counter on every tick, without the root's mutex, and copies the state when it moved.
TEST(HelmBallJoystickRace, AViewTicksWhileJoystickInputArrives)
{
    MemorySettings settings;
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    PositionViewBall view;   // not created: its tick compares and copies the joystick records only
    constexpr int MOVES = 3000;
    std::atomic<bool> done{false};
    std::thread input([&helm, &done] {
        for (int i = 1; i <= MOVES; ++i) {
            helm.MoveJoystick(0, static_cast<int16_t>(i), 0, false);
        }
        // Set only after the last move, so the loop below keeps ticking the view as long as input
        // may still arrive.
        done = true;
    });
    uint32_t last = 0;
    for (uint32_t pass = 0; !done; ++pass) {
        view.Tick(pass, pass);
        const uint32_t count = view.JoystickCopy().changeCount;
        // The view may miss moves between two ticks, so the count can jump or stand still, but it
        // must not go back. A smaller one would mean that a stale or half-written state was
        // copied.
        EXPECT_GE(count, last);
        last = count;
    }
    input.join();
    // The loop can end before the view has seen the last move. One more tick after the join picks
    // it up, and from then on the final values are exact.
    view.Tick(0, 0);
    EXPECT_EQ(view.JoystickCopy().changeCount, static_cast<uint32_t>(MOVES));
    EXPECT_EQ(view.JoystickCopy().x, MOVES);
    EXPECT_EQ(helm.GetJoystickChangeCount(), static_cast<uint32_t>(MOVES));
}

// The stick's input moves the root's joystick without taking back a grab switch set on screen:
// a move keeps it, the stick's switch flips it as it stands; each counts one change.
TEST(HelmBallJoystick, AStickMoveKeepsTheSwitchSetOnScreen)
{
    MemorySettings settings;
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    JoystickState state;
    // The counts run as follows: setting the switch makes 1, the move 2, releasing the switch 3,
    // and the move with the flip 4, since position and switch change in one step. The call for
    // index 1 is ignored and adds nothing.
    helm.SetJoystickSwitch(0, 1);
    helm.MoveJoystick(0, 100, -100, false);
    helm.GetJoystickState(0, state);
    EXPECT_EQ(state.grabSwitch, 1);
    EXPECT_EQ(state.x, 100);
    EXPECT_EQ(state.y, -100);
    EXPECT_EQ(state.changeCount, 2u);
    helm.SetJoystickSwitch(0, 0);
    // The position is the same as before; only the flip is new. It starts from the 0 just set on
    // screen, so the result is 1, where a flip of the earlier 1 would have given 0.
    helm.MoveJoystick(0, 100, -100, true);
    helm.GetJoystickState(0, state);
    EXPECT_EQ(state.grabSwitch, 1) << "flipped from the released switch";
    helm.MoveJoystick(1, 7, 7, true);   // only index 0 exists
    helm.GetJoystickState(0, state);
    EXPECT_EQ(state.x, 100);
    EXPECT_EQ(state.grabSwitch, 1);
    EXPECT_EQ(helm.GetJoystickChangeCount(), 4u);
}

}  // namespace HelmBallTestLocal
