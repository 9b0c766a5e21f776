/*
 * Checks the settings cache: how values are loaded from a settings file, limited or replaced by
 * defaults, and written back by the setters. An object made without a file serves as the reference
 * for the defaults, and the row table lets the tests walk over all keys by kind. Most tests put
 * text into a memory file, call Load() and compare the cache; the round trip uses a real file on
 * disk and a second object, so that a value can arrive only through the file. Slot names are the
 * exception, as they bypass the cache and go to the file at each call.
 */
#include "shell/HelmSettings.h"

#include "shell/MemorySettings.h"
#include "tests/support/ProfileSettings.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace HelmSettingsTestLocal {

namespace {

using S = HelmSettings;

// The modes matter because some rows are loaded on the desktop only and because slot names are
// flushed differently.
constexpr HardwareMode MODES[] = {HW_DESKTOP, HW_GEN1, HW_GEN2, HW_SIMULATE};

// The enum converts to its number here, so a failure trace shows the mode's value and not its
// name.
std::string ModeName(HardwareMode mode)
{
    return "hardware mode " + std::to_string(mode);
}

}  // namespace

TEST(HelmSettings, AnEmptyFileReadsAsTheCacheHoldsBeforeAnyLoad)
{
    for (HardwareMode mode : MODES) {
        MemorySettings file;
        // With no file and no Load(), this object holds nothing but the built-in defaults.
        const S unread(mode, nullptr);
        S loaded(mode, &file);
        ASSERT_TRUE(loaded.Load());
        // Walking the table means that a row added later is checked here without a change to the
        // test. Both the number and the text are compared, whichever of them the row's kind uses.
        for (const S::Row& row : S::Rows()) {
            SCOPED_TRACE(std::string(row.name) + ", " + ModeName(mode));
            EXPECT_EQ(loaded.Number(row.key), unread.Number(row.key));
            EXPECT_EQ(loaded.Text(row.key), unread.Text(row.key));
            // With no folders known, loading writes back the remote addresses only.
            EXPECT_EQ(file.Has(row.section, row.name), row.kind == S::REMOTE_ADDRESS);
        }
    }
}

// A stored number outside its row's range is pulled to the nearer end; it does not fall back to
// the default.
TEST(HelmSettings, NumbersBeyondTheirRangeReadAsItsEnds)
{
    MemorySettings file;
    S settings(HW_GEN2, &file);
    int limited = 0;
    for (const S::Row& row : S::Rows()) {
        if (row.kind != S::NUMBER && row.kind != S::NUMBER_16)
            continue;
        // The limits of the storage type tell whether a row has a range of its own. A row whose
        // minimum is already INT32_MIN has no smaller value to test, so its "below" case is
        // skipped.
        const int64_t lowest = row.kind == S::NUMBER_16 ? INT16_MIN : INT32_MIN;
        const int64_t highest = row.kind == S::NUMBER_16 ? INT16_MAX : INT32_MAX;
        // The sums are done in 64 bits, because one below INT32_MIN or one above INT32_MAX would
        // overflow a 32-bit number even in the cases that are then skipped.
        const struct { const char* side; int64_t stored; int32_t read; bool applies; } cases[] = {
            {"below", int64_t{row.minimum} - 1, row.minimum, row.minimum > lowest},
            {"above", int64_t{row.maximum} + 1, row.maximum, row.maximum < highest},
            {"far above", highest, row.maximum, row.maximum < highest},
        };
        for (const auto& c : cases) {
            if (!c.applies)
                continue;
            SCOPED_TRACE(std::string(row.name) + " " + c.side);
            ++limited;
            // Clearing leaves the key under test as the only one in the file, so no value from an
            // earlier case takes part in the load.
            file.Clear();
            file.WriteSettingString(row.section, row.name, std::to_string(c.stored).c_str());
            settings.Load();
            EXPECT_EQ(settings.Number(row.key), c.read);
        }
    }
    // Each limited row contributes three cases. Without this count, a row that lost its range
    // would be skipped silently and the test would still pass; a new row with a range on both
    // sides has to be added here.
    EXPECT_EQ(limited, 4 * 3);   // brightness, both thresholds and the sync slot
}

// The whole text is replaced when any part of it is bad; no part is repaired on its own.
TEST(HelmSettings, AnAutoLogStartThePagesCannotUseReadsAsTheDefault)
{
    // Rejected are an unknown day, hour 99, minute 60, a one-digit hour, a trailing character, a
    // negative hour and an empty text. Accepted texts are kept exactly as stored, including a day
    // in small letters and a dot after the day.
    const struct { const char* stored; const char* read; } cases[] = {
        {"Xyz:99:99", "Mon:03:10"}, {"Mon:99:10", "Mon:03:10"}, {"Mon:03:60", "Mon:03:10"},
        {"Mon:3:10", "Mon:03:10"},  {"Mon:03:10x", "Mon:03:10"}, {"Wed:-1:05", "Mon:03:10"},
        {"", "Mon:03:10"},          {"Tue:23:59", "Tue:23:59"},  {"sun:00:00", "sun:00:00"},
        {"Sat.12:30", "Sat.12:30"},
    };
    MemorySettings file;
    S settings(HW_DESKTOP, &file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same object loads again for each case, so a rejected text must also displace the
        // valid value cached before it.
        file.WriteSettingString(S::RowOf(S::AUTO_LOG_TIME_START).section, "AutoLogTimeStart", c.stored);
        ASSERT_TRUE(settings.Load());
        EXPECT_EQ(settings.GetAutoLogTimeStart(), c.read);
    }
}

TEST(HelmSettings, EverySetterRoundTripsThroughTheFile)
{
    const SchemeBase colors = {0x0000C0, 0x404040, 0x606060, 0x808080, 0x123456, 0xFFFFFF};
    // Each case pairs a setter with the key whose cached value it changes. The values differ from
    // the defaults, and several sit at an end of their range, such as slot 7, port 31 or the
    // thresholds 0 and 127.
    const struct {
        const char* name;
        std::function<bool(S&)> set;
        S::Key key;
    } cases[] = {
        {"scheme number", [](S& s) { return s.SetColorSchemeNo(1003); }, S::COLOR_SCHEME_NO},
        {"user scheme", [&](S& s) { return s.SetUserColorScheme(1003, colors); }, S::Key(S::USER_COLOR_SCHEME_0 + 3)},
        {"cursor", [](S& s) { return s.SetShowCursor(true); }, S::SHOW_CURSOR},
        {"update path", [](S& s) { return s.SetNetworkUpdatePath("/srv/update"); }, S::NETWORK_UPDATE_PATH},
        {"bank path", [](S& s) { return s.SetNetworkBankPath("/srv/banks/"); }, S::NETWORK_BANK_PATH},
        {"auto path", [](S& s) { return s.SetNetworkAutoPath("/srv/auto"); }, S::NETWORK_AUTO_PATH},
        {"gauge path", [](S& s) { return s.SetNetworkGaugeLogPath("/srv/gauge"); }, S::NETWORK_GAUGE_LOG_PATH},
        {"log file", [](S& s) { return s.SetSysLogFile("/var/tmp/helm.log"); }, S::SYS_LOG_FILE},
        {"log on", [](S& s) { return s.SetSysLogOn(true); }, S::SYS_LOG_ON},
        {"brightness", [](S& s) { return s.SetDisplayBrightness(90); }, S::DISPLAY_BRIGHTNESS},
        {"brightness too low", [](S& s) { return s.SetDisplayBrightness(5); }, S::DISPLAY_BRIGHTNESS},
        {"fader touch", [](S& s) { return s.SetFaderTouch(true); }, S::ENABLE_FADER_TOUCH},
        {"AC threshold", [](S& s) { return s.SetFaderTouchACThreshold(0); }, S::FADER_TOUCH_AC_THRESHOLD},
        {"DC threshold", [](S& s) { return s.SetFaderTouchDCThreshold(127); }, S::FADER_TOUCH_DC_THRESHOLD},
        {"sync slot", [](S& s) { return s.SetAutoSyncDeviceNo(7); }, S::AUTO_SYNC_DEVICE_NO},
        {"start offset", [](S& s) { return s.SetAutoStartOffset(true); }, S::AUTO_START_OFFSET},
        {"log retrieval", [](S& s) { return s.SetAutoLogEnabled(true); }, S::AUTO_LOG_ENABLED},
        {"interval", [](S& s) { return s.SetAutoLogTimeInterval("2 Hours"); }, S::AUTO_LOG_TIME_INTERVAL},
        {"start", [](S& s) { return s.SetAutoLogTimeStart("Fri:22:00"); }, S::AUTO_LOG_TIME_START},
        {"last engine bit", [](S& s) { return s.SetAutoLogEngine(7, 3, true); }, S::AUTO_LOG_ENGINES},
        {"sticky clip", [](S& s) { return s.SetStickyClip(true); }, S::STICKY_CLIP},
        {"lock", [](S& s) { return s.SetLockDeviceUI(true); }, S::LOCK_DEVICE_UI},
        {"true-peak meters off", [](S& s) { return s.SetGaugeTPMeters(false); }, S::GAUGE_TP_METERS},
        {"last serial port", [](S& s) { return s.SetSerialPortEnabled(31, true); }, S::USE_SERIAL_PORT_MASK},
        {"joystick", [](S& s) { return s.SetJoystickSetup(JoystickSetup{1, 5, 9, 1, 2, 3}); }, S::JOYSTICK_0},
    };
    // One desktop and one controller mode are enough to cover both sides of the rule for rows that
    // are read on the desktop only.
    for (HardwareMode mode : {HW_DESKTOP, HW_GEN2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + ModeName(mode));
            // A fresh folder for each case keeps the keys written by one setter away from the
            // next.
            testpaths::TempDir dir;
            ProfileSettings file(dir.File("Helm.ini"));
            const S unread(mode, nullptr);
            S writer(mode, &file);
            ASSERT_TRUE(c.set(writer));
            // The setter must have moved the value off its default. Otherwise a reader that loaded
            // nothing would agree with the writer and the case would prove nothing.
            ASSERT_TRUE(writer.Number(c.key) != unread.Number(c.key) || writer.Text(c.key) != unread.Text(c.key));

            // The reader has a cache of its own and shares only the file with the writer. For
            // "brightness too low" it must therefore find the limited value that the writer holds,
            // not the 5 that was passed in.
            S reader(mode, &file);
            ASSERT_TRUE(reader.Load());
            // The controller does not read the log keys: they keep what they held.
            const S& expected = S::RowOf(c.key).read == S::AT_LOAD_ON_DESKTOP && mode != HW_DESKTOP ? unread : writer;
            EXPECT_EQ(reader.Number(c.key), expected.Number(c.key));
            EXPECT_EQ(reader.Text(c.key), expected.Text(c.key));
        }
    }
}

TEST(HelmSettings, RemoteAddressesAreWrittenBackWhenEmptyButStayEmpty)
{
    MemorySettings file;
    file.WriteSettingString(S::REMOTE_SECTION, "IP2", "");
    file.WriteSettingString(S::REMOTE_SECTION, "IP3", "0.0.0.0");
    file.WriteSettingString(S::REMOTE_SECTION, "IP4", "10.1.2.3");
    file.WriteSettingString(S::HELM_SECTION, "IP5", "10.9.9.9");   // another section
    S settings(HW_DESKTOP, &file);
    ASSERT_TRUE(settings.Load());
    // Addresses count from 1 to 10. The numbers 0 and 11 lie just outside, so they read as empty
    // and must not create a key. Number 5 shows that a key of the same name in another section is
    // not picked up.
    const struct { int n; const char* cached; const char* inFile; } cases[] = {
        {1, "", "0.0.0.0"},           // missing
        {2, "", "0.0.0.0"},           // there but empty
        {3, "0.0.0.0", "0.0.0.0"},
        {4, "10.1.2.3", "10.1.2.3"},
        {5, "", "0.0.0.0"},
        {10, "", "0.0.0.0"},
        {0, "", nullptr},
        {11, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(settings.GetRemoteAddress(c.n), c.cached);
        const std::string key = "IP" + std::to_string(c.n);
        // A null pointer in the table stands for a key that must not exist, which is different
        // from one holding an empty text.
        if (c.inFile)
            EXPECT_EQ(file.ReadSettingString(S::REMOTE_SECTION, key.c_str(), "<missing>"), c.inFile);
        else
            EXPECT_FALSE(file.Has(S::REMOTE_SECTION, key.c_str()));
    }
}

TEST(HelmSettings, SlotNamesAreReadAtEveryCallAndAnEmptyOneDeletesItsKey)
{
    for (HardwareMode mode : {HW_DESKTOP, HW_GEN2}) {
        SCOPED_TRACE(ModeName(mode));
        MemorySettings file;
        S settings(mode, &file);
        // Slots count from 0 but their keys from 1, so slot 2 is "Device3" and slot 7 is
        // "Device8".
        EXPECT_EQ(settings.ReadSlotName(2), "");
        const int flushes = file.FlushCount();
        EXPECT_TRUE(settings.WriteSlotName(2, "0001_Heron_1"));
        EXPECT_EQ(file.ReadSettingString(S::HELM_SECTION, "Device3", ""), "0001_Heron_1");
        // A write is flushed at once on the controller mode only; on the desktop the count must
        // not move.
        EXPECT_EQ(file.FlushCount() > flushes, mode != HW_DESKTOP);

        // Writing to the file behind the object's back shows that the name is not cached: the next
        // read returns the new one.
        file.WriteSettingString(S::HELM_SECTION, "Device3", "0002_Wren");
        EXPECT_EQ(settings.ReadSlotName(2), "0002_Wren");
        settings.Load();   // the slot table reads them, not the load
        EXPECT_EQ(settings.Text(S::Key(S::DEVICE_1 + 2)), "");

        // An empty text and a null pointer mean the same here, and both remove the key instead of
        // storing an empty value.
        EXPECT_TRUE(settings.WriteSlotName(2, ""));
        EXPECT_FALSE(file.Has(S::HELM_SECTION, "Device3"));
        EXPECT_TRUE(settings.WriteSlotName(7, "0003_Ibis_1"));
        EXPECT_TRUE(settings.WriteSlotName(7, nullptr));
        EXPECT_FALSE(file.Has(S::HELM_SECTION, "Device8"));

        const int writes = file.WriteCount();
        // Slots outside 0 to 7 are refused before the file is touched, which the unchanged write
        // count proves. Reading such a slot gives an empty name.
        EXPECT_FALSE(settings.WriteSlotName(8, "0004_Ibis_1"));
        EXPECT_FALSE(settings.WriteSlotName(-1, "0004_Ibis_1"));
        EXPECT_EQ(file.WriteCount(), writes);
        EXPECT_EQ(settings.ReadSlotName(8), "");
    }
}

// The false result reports the failed write, not a refused value: the setter has already changed
// the cache.
TEST(HelmSettings, WithoutAFileSettersKeepTheirValueAndReportTheFailedWrite)
{
    S settings(HW_GEN2, nullptr);
    EXPECT_FALSE(settings.Load());
    EXPECT_FALSE(settings.SetDisplayBrightness(300));
    // The value is limited before it is cached, so 300 becomes 127 even with nowhere to store it.
    EXPECT_EQ(settings.GetDisplayBrightness(), 127);
    EXPECT_FALSE(settings.SetNetworkBankPath("/srv/banks"));
    // The bank path gains its closing slash in the cache as well, so readers can append a file
    // name directly.
    EXPECT_EQ(settings.GetNetworkBankPath(), "/srv/banks/");
    EXPECT_FALSE(settings.WriteSlotName(0, "0001_Heron_1"));
    // A slot name has no cached copy to fall back on, so unlike the values above it is lost when
    // there is no file.
    EXPECT_EQ(settings.ReadSlotName(0), "");
    // A failed load leaves the defaults in place, and this one is on.
    EXPECT_TRUE(settings.IsAntiAliasEnabled());
}

}  // namespace HelmSettingsTestLocal
