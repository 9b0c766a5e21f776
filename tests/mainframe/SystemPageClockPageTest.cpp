/*
 * Checks how the clock page turns frame parameters into lamp colours, states, tab colours and
 * visible controls, and that its rate buttons write the clock mode back. Values are written into
 * the frame task's mirror, then the page is told that it is active, which makes it evaluate them
 * again; one test relies on the ball's changed-parameter walk instead. Tests run over several
 * device types because the lamps, rate buttons and fallback field differ between editions. A page
 * reference belongs to the ball of the latest Make and has to be fetched again after the next one.
 */
#include "mainframe/SystemPageClockPage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/mainframe/SystemPageFrameFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageClockPageTestLocal {

namespace {

using ClockPage = SystemPage::MainPage::ClockPage;

// Parameter ids within type 6, group 0, the place SetSys writes to.
enum : int32_t {
    CLOCK_MODE = 33, CLOCK_MASTER = 34, LOCKED_RATE = 36, CLOCK_FALLBACK = 47, POWER_STATUS = 48,
    DISPLAY_POWER = 49,
};

// A frame's ball on a 640 x 480 root, its clock page shown; the frame's values go straight into
// the task's mirror, as its link would put them there.
class ClockPageTest : public SystemPageFrameTest {
protected:
    // Hides the fixture's Make and goes on from the system page it returns to the clock page.
    ClockPage& Make(int32_t type) { return SystemPageFrameTest::Make(type).Main().ClockEditor(); }
    void Set(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        SyncTask* task = ball->GetFrameTask();
        // The key holds the task's mutex until the function returns, so the write into the mirror
        // happens under the lock.
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(type, group, id, value);
    }
    void SetSys(int32_t id, int32_t value) { Set(6, 0, id, value); }
    // The page shown again: every derived state is re-evaluated.
    void Show(ClockPage& page) { page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1); }
    UiColor OkColor() const { return theme.Color(COLOR_INSET); }
};

// A locked Condor is OK with either master, while a Kite on its internal master warns even when
// locked. Without a lock, an external master gives an error at fallback 0 and a warning at
// fallback 1. For power, display 0 hides the lamp and keeps the state OK, and displays 1 and 2
// turn power value 2 into a warning or an error. The tab takes the worse of the two states, so a
// clock error beats a power warning.
TEST_F(ClockPageTest, ClockAndPowerColoursPerEdition)
{
    // HIDDEN means that the lamp exists but is not visible; NO_LAMP means that the edition has
    // none and the pointer is null.
    enum Lamp { OK, WARN, ERR, HIDDEN, NO_LAMP };
    using S = ClockPage::State;
    const S N0 = ClockPage::STATE_NONE, OK1 = ClockPage::STATE_OK, W = ClockPage::STATE_WARNING,
            E = ClockPage::STATE_ERROR;
    const SystemPage::TabState TN = SystemPage::TAB_NORMAL, TW = SystemPage::TAB_WARNING, TE = SystemPage::TAB_ERROR;
    const struct {
        const char* name;
        int32_t type, master, locked, fallback, display, powerValue;
        Lamp clockLamp;
        // Kept apart from the lamp colour because the two can differ: with power unknown the lamp
        // has the warning colour, yet the state is STATE_NONE and the tab stays normal.
        S clock;
        Lamp powerLamp;
        S power;
        SystemPage::TabState tab;
    } cases[] = {
        {"Condor locked to word clock", DEVICE_CONDOR, 1, 3, 0, 0, 0, OK, OK1, NO_LAMP, OK1, TN},
        {"Condor internal master, locked", DEVICE_CONDOR, 0, 3, 0, 0, 0, OK, OK1, NO_LAMP, OK1, TN},
        {"Condor no lock, fallback Internal", DEVICE_CONDOR_GEN2, 1, 0, 1, 0, 0, WARN, W, NO_LAMP, OK1, TW},
        {"Condor no lock, fallback Halt", DEVICE_CONDOR_ALT, 1, 0, 0, 0, 0, ERR, E, NO_LAMP, OK1, TE},
        {"Condor syncing", DEVICE_CONDORX, 1, 6, 0, 0, 0, WARN, W, NO_LAMP, OK1, TW},
        {"Kite internal master, locked", DEVICE_KITE, 0, 3, 0, 0, 0, WARN, W, NO_LAMP, OK1, TW},
        {"Kite internal master, no lock, Halt", DEVICE_MERLIN, 0, 0, 0, 0, 0, WARN, W, NO_LAMP, OK1, TW},
        {"Kite external master, no lock, Halt", DEVICE_KITE, 2, 0, 0, 0, 0, ERR, E, NO_LAMP, OK1, TE},
        {"Kite GEN2 power display off hides a power error", DEVICE_KITE_GEN2, 1, 3, 0, 0, 2, OK, OK1, HIDDEN, OK1,
         TN},
        {"Kite GEN2 power error as warning", DEVICE_KITE_GEN2, 1, 3, 0, 1, 2, OK, OK1, WARN, W, TW},
        {"Kite GEN2 power error as error", DEVICE_KITE_GEN2, 1, 3, 0, 2, 2, OK, OK1, ERR, E, TE},
        {"Merlin GEN2 power OK", DEVICE_MERLIN_GEN2, 1, 3, 0, 2, 1, OK, OK1, OK, OK1, TN},
        {"Merlin GEN2 power unknown", DEVICE_MERLIN_GEN2, 1, 3, 0, 1, 0, OK, OK1, WARN, N0, TN},
        {"Merlin GEN2 clock error over power warning", DEVICE_MERLIN_GEN2, 1, 0, 0, 1, 2, ERR, E, WARN, W, TE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClockPage& page = Make(c.type);
        SetSys(CLOCK_MASTER, c.master);
        SetSys(CLOCK_FALLBACK, c.fallback);
        SetSys(LOCKED_RATE, c.locked);
        SetSys(DISPLAY_POWER, c.display);
        SetSys(POWER_STATUS, c.powerValue);
        // Comes after all five writes, so the page judges the complete set and not a mixture with
        // earlier values.
        Show(page);
        // Anything other than OK and WARN yields the error colour, so a HIDDEN lamp must not be
        // passed in; the visibility test below sees to that.
        const auto colorOf = [&](Lamp lamp) {
            return lamp == OK ? OkColor() : lamp == WARN ? ClockPage::LAMP_WARNING : ClockPage::LAMP_ERROR;
        };
        ASSERT_NE(page.LockedLamp(), nullptr);
        EXPECT_EQ(page.LockedLamp()->m_indicatorColor, colorOf(c.clockLamp));
        EXPECT_EQ(page.ClockState(), c.clock);
        EXPECT_EQ(page.PowerState(), c.power);
        if (c.powerLamp == NO_LAMP) {
            EXPECT_EQ(page.PowerLamp(), nullptr);
        } else {
            ASSERT_NE(page.PowerLamp(), nullptr);
            EXPECT_EQ(page.PowerLamp()->IsVisible(), c.powerLamp != HIDDEN);
            if (c.powerLamp != HIDDEN) {
                EXPECT_EQ(page.PowerLamp()->m_indicatorColor, colorOf(c.powerLamp));
            }
        }
        EXPECT_EQ(SystemPage::GetTabState(page), c.tab);
        // The Main and System tabs carry the clock page's state.
        EXPECT_EQ(SystemPage::GetTabState(ball->GetSystemPage().Main()), c.tab);
        EXPECT_EQ(SystemPage::GetTabState(ball->GetSystemPage()), c.tab);
    }
}

// A lock arriving from the frame clears the error through the changed-parameter walk alone.
TEST_F(ClockPageTest, AChangedLockRecolours)
{
    ClockPage& page = Make(DEVICE_CONDOR);
    SetSys(CLOCK_MASTER, 1);
    SetSys(CLOCK_FALLBACK, 0);
    SetSys(LOCKED_RATE, 0);
    Show(page);
    // Fatal on purpose: without the error to start from, the later OK would prove nothing.
    ASSERT_EQ(page.ClockState(), ClockPage::STATE_ERROR);
    EXPECT_EQ(page.Tab().ExplicitColor(), SystemPage::ERROR_COLOR);
    SetSys(LOCKED_RATE, 3);
    // Show is not called again here, so the recolouring can only come from this walk.
    ball->DistributeChangedParams();
    EXPECT_EQ(page.ClockState(), ClockPage::STATE_OK);
    EXPECT_EQ(page.LockedLamp()->m_indicatorColor, OkColor());
    EXPECT_EQ(SystemPage::GetTabState(ball->GetSystemPage()), SystemPage::TAB_NORMAL);
}

// The double rate button is shown up to a total load of 4, and the warning takes its place above
// that: 1 + 1 + 2 + 1 = 5 hides it, 1 + 1 + 1 + 1 = 4 does not. Which button is latched follows
// the clock mode instead: 0 latches normal, 1 latches double and 2 neither.
TEST_F(ClockPageTest, DoubleRateFitsWhenTheEnginesLoadsSumToFourAtMost)
{
    const struct {
        const char* name;
        int32_t loads[4];
        int32_t mode;
        bool doubleShown, normalLatched, doubleLatched;
    } cases[] = {
        {"sum 5", {1, 1, 2, 1}, 0, false, true, false},
        {"sum exactly 4", {1, 1, 1, 1}, 1, true, false, true},
        {"nothing loaded", {0, 0, 0, 0}, 0, true, true, false},
        {"a mode of neither rate", {0, 2, 0, 2}, 2, true, false, false},
    };
    ClockPage& page = Make(DEVICE_CONDOR);
    ASSERT_NE(page.NormalRate(), nullptr);
    ASSERT_NE(page.DoubleRate(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Engine e runs algorithm 10 + e; the frame's table gives each algorithm its load.
        for (int32_t e = 1; e <= 4; ++e) {
            Set(static_cast<uint8_t>(e), 0, 32, 10 + e);
            // In the "sum 5" case engine 3 runs algorithm 13, so its load of 2 goes to id 13 of
            // group 121. Each case rewrites ids 11 to 14, so no load carries over from the case
            // before.
            Set(6, 121, 10 + e, c.loads[e - 1]);
        }
        SetSys(CLOCK_MODE, c.mode);
        Show(page);
        EXPECT_EQ(page.DoubleRate()->IsVisible(), c.doubleShown);
        EXPECT_EQ(page.Warning().IsVisible(), !c.doubleShown);
        EXPECT_EQ(page.NormalRate()->IsSelected(), c.normalLatched);
        EXPECT_EQ(page.DoubleRate()->IsSelected(), c.doubleLatched);
    }
}

// An algorithm number outside the table reads no load; the rate buttons exist on Condor editions only.
TEST_F(ClockPageTest, RateButtonsOnCondorEditionsOnly)
{
    ClockPage& page = Make(DEVICE_CONDOR);
    // Engines 1 and 2 get numbers beyond either end of the table. Engines 3 and 4 both run
    // algorithm 1 with load 2, which makes 0 + 0 + 2 + 2 = 4, exactly the limit. If 200 or -3
    // added even 1, the double rate button would disappear.
    Set(1, 0, 32, 200);
    Set(2, 0, 32, -3);
    Set(3, 0, 32, 1);
    Set(4, 0, 32, 1);
    Set(6, 121, 1, 2);
    Show(page);
    EXPECT_TRUE(page.DoubleRate()->IsVisible());
    for (int32_t type : {DEVICE_KITE, DEVICE_KITE_GEN2, DEVICE_MERLIN, DEVICE_MERLIN_GEN2}) {
        SCOPED_TRACE(type);
        ClockPage& kite = Make(type);
        EXPECT_EQ(kite.NormalRate(), nullptr);
        EXPECT_EQ(kite.DoubleRate(), nullptr);
        EXPECT_NE(kite.Place(ClockPage::ID_FALLBACK), nullptr);
    }
    // The fallback field goes the other way: the Kite and Merlin editions above have it, while
    // this Condor edition returns null for it.
    EXPECT_EQ(Make(DEVICE_CONDOR_ALT_GEN2).Place(ClockPage::ID_FALLBACK), nullptr);
}

TEST_F(ClockPageTest, RateButtonsWriteTheClockMode)
{
    ClockPage& page = Make(DEVICE_CONDOR);
    // Sent from the button itself, so the route from button to page is covered too. Double goes
    // first, so that the 0 expected afterwards must have been written by the normal button and
    // cannot be a leftover start value.
    page.DoubleRate()->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(ball->GetParamValue(6, 0, CLOCK_MODE), 1);
    page.NormalRate()->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(ball->GetParamValue(6, 0, CLOCK_MODE), 0);
}

// Master 0 shows the internal rate and any other master listed shows the detected one. With card
// value 6 both are hidden and the master field is locked, whatever the master says.
TEST_F(ClockPageTest, TheMasterDecidesWhichRateIsShownUnlessAPergolaCardClocksTheFrame)
{
    const struct {
        const char* name;
        int32_t type, card, master;
        bool internal, detected, masterEnabled;
    } cases[] = {
        {"internal master", DEVICE_CONDOR, 0, 0, true, false, true},
        {"external master", DEVICE_CONDOR, 0, 2, false, true, true},
        {"Kite external master", DEVICE_KITE_GEN2, 0, 1, false, true, true},
        {"Pergola card, internal master", DEVICE_CONDOR, 6, 0, false, false, false},
        {"Pergola card, external master", DEVICE_KITE, 6, 3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClockPage& page = Make(c.type);
        Set(6, 11, 0, c.card);
        SetSys(CLOCK_MASTER, c.master);
        Show(page);
        EXPECT_EQ(page.Place(ClockPage::ID_INTERNAL_RATE)->IsVisible(), c.internal);
        EXPECT_EQ(page.Place(ClockPage::ID_DETECTED_RATE)->IsVisible(), c.detected);
        EXPECT_EQ(page.Place(ClockPage::ID_MASTER)->IsDisabled(), !c.masterEnabled);
        // A disabled master field must lose its drag handle as well.
        EXPECT_EQ(page.Place(ClockPage::ID_MASTER)->HasDragHandle(), c.masterEnabled);
        // Null on the Condor editions, so the fallback is compared only where the field exists; it
        // is locked together with the master.
        if (ParamField* fallback = page.Place(ClockPage::ID_FALLBACK)) {
            EXPECT_EQ(fallback->IsDisabled(), !c.masterEnabled);
        }
    }
}

// The clock page polls group 0 once while shown, however often it is told so.
TEST_F(ClockPageTest, PollsWhileShown)
{
    ClockPage& page = Make(DEVICE_CONDOR);
    SyncTask* task = ball->GetFrameTask();
    // The page may already be polling after Make, so its own share is taken off to get the count
    // of the other pollers. With a count of 3 and the page polling, before is 2, two Shows must
    // give 3 and two hides must return to 2.
    const int32_t before = task->GetPollCount(0) - (page.IsPolling() ? 1 : 0);
    Show(page);
    Show(page);
    EXPECT_EQ(task->GetPollCount(0), before + 1);
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 0);
    // A second hide must not release again, or it would take away a poll that belongs to someone
    // else.
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 0);
    EXPECT_EQ(task->GetPollCount(0), before);
}

}  // namespace

}  // namespace SystemPageClockPageTestLocal
