#include "device/avocet/AvocetUnitMonitor.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetUnitMonitorTestLocal {

namespace {

TEST(AvocetUnitMonitor, ClockBoxByBypassBoardAndLock)
{
    const struct {
        const char* name;
        int32_t bypass;
        bool aes;
        int32_t master, lock;
        const char* text;
        bool filled;
        UiColor fill;
    } cases[] = {
        { "bypassed wins", 1, true, 1, 1, "Bypassed", true, AvocetUnitMonitor::AMBER },
        { "internal clock of the AES board", 0, true, 1, 2, "Internal 48.0", true, AvocetUnitMonitor::AMBER },
        { "the SDI board has no internal box", 0, false, 1, 2, "External 48.0", false, 0 },
        { "no lock", 0, false, 0, 1, "No Lock", true, AvocetUnitMonitor::RED },
        { "freewheel", 0, true, 0, 3, "Freewheel 48.0", true, AvocetUnitMonitor::RED },
        { "not available", 0, false, 0, 0, "", false, 0 },
        { "past the states", 0, false, 0, 4, "", false, 0 },
        { "a negative state", 0, false, 0, -1, "", false, 0 },
        { "bypass 2 is no bypass", 2, false, 0, 2, "External 48.0", false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AvocetUnitMonitor::Box box = AvocetUnitMonitor::ClockBox(c.bypass, c.aes, c.master, c.lock);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.filled, c.filled);
        if (c.filled)
            EXPECT_EQ(box.fill, c.fill);
    }
}

TEST(AvocetUnitMonitor, RateClockBoxOfAnAesAndAnSdiBoard)
{
    constexpr UiColor AMBER = AvocetUnitMonitor::AMBER, RED = AvocetUnitMonitor::RED;
    const struct {
        const char* name;
        bool sdi;
        int32_t bypass, master, rate, lock;
        double kHz;
        const char* text;
        bool filled;
        UiColor fill;
    } cases[] = {
        {"AES external 48 kHz", false, 0, 0, 3, 2, 48.0, "External 48.0", false, 0},
        {"SDI in lock", true, 0, 0, 0, 2, 0.0, "External 48.0", false, 0},
        {"SDI freewheeling", true, 0, 0, 0, 3, 0.0, "Freewheel 48.0", true, RED},
        {"SDI without lock", true, 0, 0, 0, 1, 0.0, "No Lock 48.0", true, RED},
        {"SDI bypassed", true, 1, 0, 0, 2, 0.0, "Bypassed", true, AMBER},
        {"AES bypassed wins over the internal clock", false, 1, 1, 3, 1, 48.0, "Bypassed", true, AMBER},
        {"AES internal 44.1", false, 0, 1, 2, 2, 44.1, "Internal 44.1", false, 0},
        {"AES freewheel", false, 0, 0, 3, 3, 47.99, "Freewheel 48.0", true, RED},
        {"a lock outside the texts shows none on SDI", true, 0, 0, 0, 4, 0.0, "", false, 0},
        {"a negative lock shows none on AES", false, 0, 0, 3, -1, 48.0, "", false, 0},
        {"an internal rate outside the texts", false, 0, 1, 5, 2, 48.0, "Internal ", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AvocetUnitMonitor::Box box = AvocetUnitMonitor::RateClockBox(c.bypass, c.master, c.rate, c.lock, c.kHz, c.sdi);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.filled, c.filled);
        if (c.filled)
            EXPECT_EQ(box.fill, c.fill);
    }
}

TEST(AvocetUnitMonitor, LogLedOfTheFirstCoveredMeteringEngineWithAState)
{
    constexpr int32_t DONE = AvocetUnitMonitor::LOG_DONE, BUSY = AvocetUnitMonitor::LOG_BUSY, FAILED = AvocetUnitMonitor::LOG_FAILED;
    const struct {
        const char* name;
        bool chosen3, chosen4;
        int32_t state3, state4;
        uint32_t draws;
        bool shown, lit;
        UiColor color;
    } cases[] = {
        {"no engine covered", false, false, DONE, BUSY, 0, false, false, 0},
        {"covered, no state yet", true, true, 0, 0, 0, false, false, 0},
        {"done", true, false, DONE, 0, 0, true, true, AvocetUnitMonitor::LOG_DONE_COLOR},
        {"failed on the fourth", false, true, BUSY, FAILED, 0, true, true, AvocetUnitMonitor::LOG_FAILED_COLOR},
        {"the third engine first", true, true, DONE, BUSY, 0, true, true, AvocetUnitMonitor::LOG_DONE_COLOR},
        {"the fourth when the third has none", true, true, 0, BUSY, 4, true, true, AvocetUnitMonitor::LOG_BUSY_COLOR},
        {"busy blinks off on the second five", true, false, BUSY, 0, 5, true, false, AvocetUnitMonitor::LOG_BUSY_COLOR},
        {"and on again on the third", true, false, BUSY, 0, 10, true, true, AvocetUnitMonitor::LOG_BUSY_COLOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool chosen[2] = {c.chosen3, c.chosen4};
        const int32_t states[2] = {c.state3, c.state4};
        UiColor color = 0;
        bool lit = false;
        EXPECT_EQ(AvocetUnitMonitor::LogLed(chosen, states, c.draws, color, lit), c.shown);
        if (c.shown) {
            EXPECT_EQ(lit, c.lit);
            EXPECT_EQ(color, c.color);
        }
    }
}

TEST(AvocetUnitMonitor, PowerBoxWhileAWarningIsSetAndASupplyIsOff)
{
    const struct { const char* name; int32_t warning, supply; bool shown; UiColor fill; } cases[] = {
        { "warning off", 0, 1, false, 0 },
        { "both supplies on", 2, 3, false, 0 },
        { "as a warning", 1, 1, true, AvocetUnitMonitor::AMBER },
        { "as an error", 2, 2, true, AvocetUnitMonitor::RED },
        { "supply not known", 1, 0, true, AvocetUnitMonitor::AMBER },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AvocetUnitMonitor::Box box = AvocetUnitMonitor::PowerBox(c.warning, c.supply);
        EXPECT_EQ(box.shown, c.shown);
        if (c.shown) {
            EXPECT_EQ(box.text, "Power");
            EXPECT_EQ(box.fill, c.fill);
        }
    }
}

TEST(AvocetUnitMonitor, ShownNameKeepsTheTypedCharactersUpToTheFirstOther)
{
    const struct { const char* name; std::string text, shown; } cases[] = {
        { "a name", "Engine 1", "Engine 1" },
        { "all printable", " !~", " !~" },
        { "a word holding its id 319", std::string("?\x01", 2), "?" },
        { "a byte above 0x7E", "M\xC1x", "M" },
        { "a delete", "Ab\x7F", "Ab" },
        { "a control byte first", "\x1F" "abc", "" },
        { "empty", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AvocetUnitMonitor::ShownName(c.text), c.shown);
    }
}

}  // namespace

}  // namespace AvocetUnitMonitorTestLocal
