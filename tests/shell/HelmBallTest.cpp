#include "shell/HelmBall.h"

#include "platform/posix/ProfileFile.h"
#include "shell/MemorySettings.h"
#include "tests/support/TestPaths.h"
#include "ui/UiBackground.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

// Counts colour notifications, visible or not.
class ColourProbe : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        count += code == NOTIFY_COLORS_CHANGED;
        return UiBall::Notify(code, sender, argument);
    }
    int count = 0;
};

}  // namespace

TEST(HelmBall, ThemeIsCurrentWhileTheRootLives)
{
    {
        HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
        EXPECT_EQ(UiTheme::Current(), &helm.Theme());
    }
    EXPECT_EQ(UiTheme::Current(), nullptr);
}

TEST(HelmBall, SetColorSchemeWritesAndAppliesEverywhere)
{
    MemorySettings settings;
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    ColourProbe visible, hidden;
    ASSERT_TRUE(visible.Create(2, 0, 0, 10, 10, 0, true, &helm));
    ASSERT_TRUE(hidden.Create(3, 0, 0, 10, 10, 0, false, &helm));
    visible.SetOwned(false);
    hidden.SetOwned(false);

    const struct { int32_t number; const char* written; int32_t selected; } cases[] = {
        {2, "2", 2}, {8, "8", 0}, {-3, "-3", 0}, {7, "7", 7},
    };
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
        EXPECT_EQ(helm.GetBackground()->cellSize, 1);
        EXPECT_EQ(helm.GetBackground()->color1, helm.Theme().Color(0));
    }
}

TEST(HelmBall, UserSchemeWrittenReversedOrRefusedWithoutWriting)
{
    for (int32_t mode : {HelmBall::HW_DESKTOP, HelmBall::HW_GEN2}) {
        SCOPED_TRACE(mode);
        MemorySettings settings;
        HelmBall helm(mode, &settings);
        ASSERT_TRUE(helm.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        helm.SetColorScheme(3);
        const int writes = settings.WriteCount();
        const int flushes = settings.FlushCount();
        const SchemeColors before = helm.Theme().Colors();

        SchemeBase unreadable = {0x000000, 0x404040, 0x606060, 0x808080, 0x303030, 0x000000};
        EXPECT_FALSE(helm.SetUserColorScheme(1002, unreadable));
        EXPECT_FALSE(helm.SetUserColorScheme(1006, ColorSchemes::DefaultUserScheme(false)));
        EXPECT_EQ(settings.WriteCount(), writes);
        EXPECT_EQ(helm.Theme().Colors(), before);
        EXPECT_EQ(helm.Theme().SelectedScheme(), 3);

        const SchemeBase mine = {0x0000C0, 0x404040, 0x606060, 0x808080, 0x123456, 0xFFFFFF};
        EXPECT_TRUE(helm.SetUserColorScheme(1002, mine));
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "UserColorScheme2", ""),
                  "C00000,404040,606060,808080,563412,FFFFFF");
        EXPECT_EQ(settings.ReadSettingInt("HelmSetup", "ColorSchemeNo", 0), 1002);
        EXPECT_EQ(helm.Theme().Colors(), ColorSchemes::Derive(mine));
        EXPECT_EQ(settings.FlushCount() - flushes, mode == HelmBall::HW_DESKTOP ? 0 : 1);
    }
}

TEST(HelmBall, LoadSettingsReadsSchemesAndFallsBackToTheDefault)
{
    MemorySettings settings;
    settings.WriteSettingString("HelmSetup", "ColorSchemeNo", "1001");
    settings.WriteSettingString("HelmSetup", "UserColorScheme0", "C00000,404040,606060,808080,563412,FFFFFF");
    settings.WriteSettingString("HelmSetup", "UserColorScheme1", "C00000,404040");   // malformed
    HelmBall helm(HelmBall::HW_GEN1, &settings);
    helm.LoadSettings();
    EXPECT_EQ(helm.Theme().SelectedScheme(), 1001);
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

// The settings file behind the interface the root reads it through, as the host gives it.
class ProfileSettings : public SettingsAccess {
public:
    explicit ProfileSettings(std::string path) : m_file(std::move(path)) {}
    std::string ReadSettingString(const char* section, const char* key, const char* def) override
    {
        return m_file.ReadString(section, key, def ? def : "");
    }
    int32_t ReadSettingInt(const char* section, const char* key, int32_t def) override
    {
        return m_file.ReadInt(section, key, def);
    }
    int16_t ReadSettingShort(const char* section, const char* key, int16_t def) override
    {
        return m_file.ReadShort(section, key, def);
    }
    bool WriteSettingString(const char* section, const char* key, const char* text) override
    {
        return m_file.WriteString(section, key, text);
    }
    bool WriteSettingInt(const char* section, const char* key, int32_t value) override
    {
        return m_file.WriteInt(section, key, value);
    }
    bool FlushSettings() override { return m_file.Flush(); }

private:
    ProfileFile m_file;
};

std::string Str(bool v) { return v ? "1" : "0"; }
std::string Str(int64_t v) { return std::to_string(v); }
std::string Str(const std::string& v) { return v; }
std::string Str(const char* v) { return v; }

std::string Joystick(HelmBall& h)
{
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
    return key == "AlwaysOnTop" ? "HostSetup" : "HelmSetup";
}

}  // namespace

TEST(HelmBallSettings, DefaultsOfEveryKeyPerHardwareMode)
{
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
    for (int32_t mode : {HelmBall::HW_DESKTOP, HelmBall::HW_GEN2}) {
        MemorySettings settings;
        HelmBall helm(mode, &settings);
        helm.SetFolders("/data", "/docs/");
        helm.LoadSettings();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (mode == HelmBall::HW_DESKTOP ? " on the desktop" : " on the controller"));
            EXPECT_EQ(Cached(helm, c.key), mode == HelmBall::HW_DESKTOP ? c.desktop : c.controller);
        }
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(helm.Theme().UserScheme(1000 + n), ColorSchemes::DefaultUserScheme(false));
        // The desktop's folders are written back; the log file's default is not.
        const bool desktop = mode == HelmBall::HW_DESKTOP;
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "NetworkUpdatePath", "-"), desktop ? "/docs/" : "-");
        EXPECT_EQ(settings.ReadSettingString("HelmSetup", "NetworkGaugeLogPath", "-"), desktop ? "/docs/Gauge/" : "-");
        EXPECT_FALSE(settings.Has("HelmSetup", "SysLogFile"));
        EXPECT_FALSE(settings.Has("HelmSetup", "NetworkBankPath"));
    }
}

TEST(HelmBallSettings, LoadedValuesAreReadByTheirRulesAndLimitedToTheirRanges)
{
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
        settings.Clear();
        settings.WriteSettingString(SectionOf(c.key), c.key, c.stored);
        helm.LoadSettings();
        EXPECT_EQ(Cached(helm, c.key), c.cached);
    }
}

TEST(HelmBallSettings, SettersStoreWriteAndFlushByTheirRules)
{
    const JoystickSetup stick{1, 2, 3, 4, 5, 6};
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
    for (int32_t mode : {HelmBall::HW_DESKTOP, HelmBall::HW_SIMULATE}) {
        MemorySettings settings;
        HelmBall helm(mode, &settings);
        helm.SetFolders("/data/", "/docs/");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == HelmBall::HW_DESKTOP ? " on the desktop" : " on the controller"));
            settings.Clear();
            helm.LoadSettings();
            const int flushes = settings.FlushCount();
            c.set(helm);
            EXPECT_EQ(settings.ReadSettingString("HelmSetup", c.key, "<missing>"), c.written);
            if (c.cached) {
                EXPECT_EQ(Cached(helm, c.key), c.cached);
            }
            EXPECT_EQ(settings.FlushCount() > flushes, c.alwaysFlushed || mode != HelmBall::HW_DESKTOP);
        }
    }
}

TEST(HelmBallSettings, WrittenValuesLoadAgainFromTheFile)
{
    testpaths::TempDir dir;
    {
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
    EXPECT_EQ(helm.GetAutoLogEngines(), 0x80000000u);
    EXPECT_EQ(Joystick(helm), "1,5,9,1,2,3");
    EXPECT_EQ(helm.GetNetworkBankPath(), "/srv/banks/");
}

TEST(HelmBallSettings, BitsOfTheMasksAndTheAntiAliasSwitch)
{
    MemorySettings settings;
    settings.WriteSettingString("HelmSetup", "AutoLogEngines", "33");   // slot 0 engine 0, slot 1 engine 1
    settings.WriteSettingString("HelmSetup", "UseSerialPortMask", "6");
    settings.WriteSettingString("HelmSetup", "AntiAliasMode", "OFF");
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    helm.LoadSettings();
    const struct { int slot, engine; bool on; } engines[] = {
        {0, 0, true}, {1, 1, true}, {0, 1, false}, {1, 0, false}, {8, 0, false}, {0, 4, false}, {-1, 0, false},
    };
    for (const auto& e : engines) {
        SCOPED_TRACE(std::to_string(e.slot) + "/" + std::to_string(e.engine));
        EXPECT_EQ(helm.IsAutoLogEngine(e.slot, e.engine), e.on);
    }
    EXPECT_FALSE(helm.SetAutoLogEngine(8, 0, true));
    helm.SetSerialPortEnabled(3, true);
    helm.SetSerialPortEnabled(1, false);
    EXPECT_EQ(settings.ReadSettingString("HelmSetup", "UseSerialPortMask", ""), "12");
    const struct { int index; bool on; } ports[] = {{0, false}, {1, false}, {2, true}, {3, true}, {32, false}, {-1, false}};
    for (const auto& p : ports) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(helm.IsSerialPortEnabled(p.index), p.on);
    }

    // Only in "DEVELOP" does the switch count, and it is read at every call.
    EXPECT_TRUE(helm.IsAntiAliasEnabled());
    settings.WriteSettingString("HelmSetup", "HelmUtilityExtMode", "DEVELOP");
    helm.LoadSettings();
    EXPECT_FALSE(helm.IsAntiAliasEnabled());
    settings.WriteSettingString("HelmSetup", "AntiAliasMode", "ON");
    EXPECT_TRUE(helm.IsAntiAliasEnabled());
    settings.WriteSettingString("HelmSetup", "AntiAliasMode", "on");
    EXPECT_FALSE(helm.IsAntiAliasEnabled());
}
