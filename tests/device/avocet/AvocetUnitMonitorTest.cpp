#include "device/avocet/AvocetUnitMonitor.h"

#include "device/avocet/AvocetUnitBall.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisMonitor.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelMonitor.h"
#include "units/plover/PloverBall.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <cstring>

#include <functional>
#include <memory>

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

// The strips of the four-engine units (the Plover's), the Kestrel and the Ibis on their real balls,
// all run by the one tick with each family's words.
class AvocetUnitMonitorTick : public KitTest {
protected:
    enum Family { PLOVER, KESTREL, IBIS };
    struct Strip {
        PanelBall place;
        std::unique_ptr<AvocetUnitBall> ball;
        ~Strip()
        {
            if (ball)
                ball->Shutdown();
        }
        AvocetUnitMonitor& Monitor() { return *ball->GetMonitor(); }
        // The unit reports a value and the root's tick spreads it.
        void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
        {
            avocettest::StoreReported(ball->GetAvocetTask(), type, group, id, value);
            ball->DistributeChangedParams();
        }
        // The change stamps of every preset type and the routing count, summed.
        uint32_t Changes()
        {
            uint32_t sum = ball->GetRoutingCount();
            for (uint8_t t = 0; t < AvocetUnitDevice::PRESET_TYPES; ++t)
                sum += ball->GetEngineChangeStamp(t);
            return sum;
        }
    };

    // The family's ball with a path to the unit and its strip in a select-page place.
    void Make(Family family, Strip& strip)
    {
        // Each family's Create starts its own task.
        const auto make = [&]<class Ball>(const char* name) {
            auto ball = std::make_unique<Ball>(0, name);
            const bool created = ball->Create(&root);
            strip.ball = std::move(ball);
            return created;
        };
        const bool created = family == PLOVER    ? make.operator()<PloverBall>("0001_Plover_1")
                             : family == KESTREL ? make.operator()<KestrelBall>("0001_Kestrel_1")
                                                 : make.operator()<IbisBall>("0001_Ibis_1");
        ASSERT_TRUE(created);
        ASSERT_TRUE(strip.place.Create(0, 0, 200, 75, COLOR_PANEL, 0, &root));
        strip.ball->SetPortConnection(1, "COM1", 0);
        strip.ball->CreateMonitor(&strip.place);
        ASSERT_NE(strip.ball->GetMonitor(), nullptr);
    }

    devtest::FakeDeviceHost deviceHost;
};

// Each family's remote changes start the countdown (the lamp lights) and redraw the strip for as
// long as it runs; then the lamp has faded and nothing redraws. The Kestrel watches its own preset
// types and hold word; the Ibis redraws for its first 100 ticks and no change starts it again; the
// Kestrel and the Ibis also redraw while a log retrieval runs.
TEST_F(AvocetUnitMonitorTick, RemoteChangesStartTheCountdownByFamily)
{
    constexpr uint32_t LIT = AvocetUnitMonitor::REMOTE_TICKS - 1;   // left after the change's own tick
    constexpr int32_t PLOVER_HOLD = AvocetUnitMonitor::REMOTE_HOLD, KESTREL_HOLD = KestrelMonitor::REMOTE_HOLD;
    constexpr uint32_t FIRST[] = {0, 0, IbisMonitor::FIRST_TICKS};   // the countdown on creation, by family
    const struct {
        const char* name;
        Family family;
        uint8_t type, group;
        int32_t id, value;   // type 255: a log retrieval starts running instead
        bool moves;          // the change moves a change stamp or the routing count
        uint32_t left;       // the countdown after the change's tick
        bool redraws;        // that tick redraws the strip
    } cases[] = {
        { "Plover: a scene recalled", PLOVER, 1, 0, 80, 5, true, LIT, true },
        { "Plover: a route set", PLOVER, 2, 0, 130, 3, true, LIT, true },
        { "Plover: E1's preset recalled", PLOVER, 3, 9, 320, 7, true, LIT, true },
        { "Plover: M2's preset recalled", PLOVER, 6, 9, 257, 7, true, LIT, true },
        { "Plover: the unit holds the lamp", PLOVER, 0, 1, PLOVER_HOLD, 150, false, 149, true },
        { "Plover: a system value alone", PLOVER, 0, 1, 59, 1, false, 0, false },
        { "Plover: a log retrieval of another slot", PLOVER, 255, 0, 0, 0, false, 0, false },
        { "Kestrel: the scene", KESTREL, 1, 0, 58, 5, true, LIT, true },
        { "Kestrel: the first meter's input copy", KESTREL, 9, 0, 132, 5, true, LIT, true },
        { "Kestrel: the second meter", KESTREL, 6, 9, 437, 5, true, LIT, true },
        { "Kestrel: a route", KESTREL, 2, 0, 220, 3, true, LIT, true },
        { "Kestrel: the input preset is not watched", KESTREL, 3, 0, 501, 5, true, 0, false },
        { "Kestrel: the unit holds the lamp", KESTREL, 0, 1, KESTREL_HOLD, 150, false, 149, true },
        { "Kestrel: the four-engine units' hold is not its", KESTREL, 0, 1, PLOVER_HOLD, 150, false, 0, false },
        { "Kestrel: a log retrieval runs", KESTREL, 255, 0, 0, 0, false, 0, true },
        { "Ibis: the scene lights nothing", IBIS, 1, 0, 58, 5, true, 0, false },
        { "Ibis: a route lights nothing", IBIS, 2, 0, 200, 3, true, 0, false },
        { "Ibis: an engine preset lights nothing", IBIS, 3, 9, IbisBall::ENGINE_FIRST, 5, true, 0, false },
        { "Ibis: no word holds a lamp", IBIS, 0, 1, PLOVER_HOLD, 150, false, 0, false },
        { "Ibis: a log retrieval runs", IBIS, 255, 0, 0, 0, false, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deviceHost.autoLogTask = false;
        deviceHost.autoLogState = 0;
        Strip strip;
        Make(c.family, strip);
        AvocetUnitMonitor& monitor = strip.Monitor();
        ASSERT_EQ(monitor.GetRemoteCountdown(), FIRST[c.family]);
        for (uint32_t t = FIRST[c.family]; t > 0; --t)
            ASSERT_TRUE(monitor.Tick(0, 0)) << t << " ticks left";
        ASSERT_EQ(monitor.GetRemoteCountdown(), 0u);
        ASSERT_FALSE(monitor.Tick(0, 0)) << "the lamp is out: nothing to redraw";

        const uint32_t changes = strip.Changes();
        if (c.type == 255) {
            deviceHost.autoLogTask = true;
            deviceHost.autoLogState = 2;
        } else {
            strip.Report(c.type, c.group, c.id, c.value);
        }
        ASSERT_EQ(strip.Changes() != changes, c.moves);
        EXPECT_EQ(monitor.Tick(0, 0), c.redraws);
        EXPECT_EQ(monitor.GetRemoteCountdown(), c.left);
        if (c.type == 255)
            continue;
        if (c.type == 0)
            strip.Report(c.type, c.group, c.id, 0);   // the unit lets the lamp go
        for (uint32_t t = c.left; t > 0; --t)
            ASSERT_TRUE(monitor.Tick(0, 0)) << t << " ticks left";
        EXPECT_EQ(monitor.GetRemoteCountdown(), 0u);
        EXPECT_FALSE(monitor.Tick(0, 0)) << "the lamp has faded";
    }
}


// A meter's redraw paints only the meter's rectangle, and the strip leaves out the texts and boxes
// such a draw does not meet: drawn in pieces, each family's strip paints exactly what it paints in
// one draw (the name rows, the boxes and the bars cut across every way).
TEST_F(AvocetUnitMonitorTick, DrawnInPiecesTheStripPaintsWhatItPaintsWhole)
{
    constexpr uint8_t BACKDROP = 0x5A;   // where the strip paints nothing, both keep this
    for (Family family : {PLOVER, KESTREL, IBIS}) {
        SCOPED_TRACE(family);
        Strip strip;
        Make(family, strip);
        if (family == PLOVER) {
            strip.ball->SetParamString(3, 9, 319, 326, "Speech");
            strip.ball->SetParamString(4, 9, 457, 464, "A preset name far too long");
        }
        AvocetUnitMonitor& monitor = strip.Monitor();
        const int32_t w = monitor.Width(), h = monitor.Height();
        ImageView whole;
        ASSERT_TRUE(whole.Create(false, w, h, false));
        for (int32_t y = 0; y < h; ++y)
            std::memset(whole.Row(y), BACKDROP, static_cast<size_t>(w) * 3);
        monitor.Draw(0, 0, whole);
        // Tiles that cut the rows and boxes, every column and every line alone (an edge one pixel
        // off shows), and every bar and indicator alone.
        std::vector<UiRect> pieces;
        for (int32_t y = 0; y < h; y += 7)
            for (int32_t x = 0; x < w; x += 23)
                pieces.emplace_back(x, y, std::min(x + 23, w), std::min(y + 7, h));
        for (int32_t x = 0; x < w; ++x)
            pieces.emplace_back(x, 0, x + 1, h);
        for (int32_t y = 0; y < h; ++y)
            pieces.emplace_back(0, y, w, y + 1);
        for (size_t c = 0; c < monitor.GetChildCount(); ++c) {
            UiRect child;
            if (child.Intersect(monitor.GetChild(c)->GetRect(), UiRect(0, 0, w, h)))
                pieces.push_back(child);
        }
        for (const UiRect& piece : pieces) {
            ImageView part;
            ASSERT_TRUE(part.Create(false, piece.Width(), piece.Height(), false));
            for (int32_t y = 0; y < piece.Height(); ++y)
                std::memset(part.Row(y), BACKDROP, static_cast<size_t>(piece.Width()) * 3);
            monitor.Draw(piece.left, piece.top, part);
            for (int32_t y = 0; y < piece.Height(); ++y)
                ASSERT_EQ(std::memcmp(part.Row(y), whole.Row(piece.top + y) + piece.left * 3,
                                      static_cast<size_t>(piece.Width()) * 3),
                          0)
                    << "piece (" << piece.left << ", " << piece.top << ") - (" << piece.right << ", "
                    << piece.bottom << "), row " << piece.top + y;
        }
    }
}

}  // namespace

}  // namespace AvocetUnitMonitorTestLocal
