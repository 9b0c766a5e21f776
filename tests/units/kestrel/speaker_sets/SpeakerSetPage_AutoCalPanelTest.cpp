// The calibration wizard on a Kestrel ball: its states and the unit's requests for every state and
// event, the countdown on the program's clock, the channel displays' texts, the sub fields'
// highlight walk, the gain bar, the requests on close and a format change while it is open.
#include "units/kestrel/speaker_sets/SpeakerSetPage_AutoCalPanel.h"

#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamButton.h"
#include "tests/units/kestrel/KestrelPageFixture.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelCalIds.h"
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SpeakerSetPage_AutoCalPanelTestLocal {

namespace {

using W = SpeakerSetPage::CalPage::AutoCalPanel;
using Write = kestreltest::RecordingKestrel::Write;
using namespace kestrel;

// These values are written to the set's format parameter by Open. The tests rely on the channel
// layout behind them: in 2.1 channel 2 is the sub, and in 2.2 channels 2 and 3 are.
constexpr int32_t FORMAT_STEREO = 1, FORMAT_2_1 = 2, FORMAT_2_2 = 3, FORMAT_5_1 = 4;
// The set's index counts from zero while the wizard's texts count from one, so set 0 reads as
// "speaker set 1" in the prompts. The format sits at this id itself, and the set's other
// parameters are addressed by offsets from it.
constexpr int32_t BASE = SpeakerSetPage::SetBase(0);

// The unit's reports and the operator's presses the table drives a wizard with.
enum Event {
    // These five go through Press, which demands a visible button. A state that hides a button
    // therefore has no row for it in the table.
    PREV, NEXT, CAL, ABORT, APPLY,
    LEVEL_RUN_CLEARED,     // the unit ends the level measurement
    ABORT_CLEARED,         // the unit has aborted
    SUB_RUN_CLEARED,       // the unit ends the sub measurement
    APPLY_CLEARED,         // the unit has applied
    CHANNELS_DONE,         // every channel of the set reported done
    SUB0_POINT_DONE,       // the first sub's point 0 done (with two subs)
    SUB1_POINT_DONE,       // the second sub's point 0 done (with two subs)
    LAST_POINT_DONE,       // the last point of the last sub done
    // The wizard object outlives this event and keeps its state, so each CLOSE row of the table
    // ends in the state it began in and differs only in the requests sent.
    CLOSE,                 // the page is hidden
};

// Tests either build a wizard of their own with Open or Reach, or press the page's wizard button
// and let the page hold one. The helpers that use the wizard member work only after Open has
// filled it.
class AutoCalTest : public kestreltest::KestrelPageTest {
protected:
    void SetUp() override
    {
        KestrelPageTest::SetUp();
        SystemNow(1, 1);   // the studio set-up shows the sets
        SystemNow(0, 2);
    }
    void TearDown() override
    {
        // The wizard was created as a child of the calibration page, so it is released here,
        // before the base fixture takes its own things down.
        wizard.reset();
        KestrelPageTest::TearDown();
    }
    // The wizard is created directly on the page and not by the page's button, so
    // CalPage::Wizard() does not come into play. The checks are EXPECT because gtest's fatal
    // ASSERT macros need a function returning void, and this one returns a reference. A test that
    // opens several wizards resets the old one first; otherwise the new one would be constructed
    // while the old still lives.
    W& Open(int32_t format)
    {
        // The format is set before the frame is shown, so the page and the wizard are built for
        // the right channels from the start.
        OutNow(BASE, format);
        ShowFrame();
        SpeakerSetPage* set = Frame().GetSpeakerSetPage(0);
        EXPECT_NE(set, nullptr);
        PressTab(*set);
        PressTab(set->Cal());
        FlipPageBall& page = set->Cal();
        wizard = std::make_unique<W>();
        EXPECT_TRUE(wizard->Create(0, 0, 0, page.Width(), page.Height(), &page));
        // Changes still pending from the opening are delivered here, so that a test's first press
        // or report is not mixed up with them.
        ball.DistributeChangedParams();
        return *wizard;
    }
    // The failed ASSERT leaves this helper but not the test that called it. After the notification
    // the changes are distributed at once, so the caller can check the wizard's reaction straight
    // away.
    void Press(int32_t id)
    {
        // Only visibility is demanded, not that the button has an effect. This lets the table
        // press Prev and Next during a measurement and show that they do nothing.
        ASSERT_TRUE(wizard->Button(id).IsVisible()) << id;
        wizard->Button(id).SendNotify(NOTIFY_ACTIVATED, 0);
        ball.DistributeChangedParams();
    }
    // Moves the clock to the countdown's last second and ticks: the measurement's request goes out.
    void EndCountdown()
    {
        // Ten seconds is the whole countdown: pressed at second 55 the target is second 5, and 55
        // + 10 = 65 falls on it. A single tick there is enough, as the seconds between need no
        // ticks of their own.
        clock.Advance(10000);
        wizard->Tick(++ticks, clock.Milliseconds());
        ball.DistributeChangedParams();
    }
    std::vector<Write> Requests() const
    {
        // Writes outside the calibration group or outside this id range are dropped, so a fader or
        // channel selection cannot disturb a comparison. The order of sending is kept, which
        // matters because the expected lists are compared element by element.
        std::vector<Write> out;
        for (const Write& w : ball.writes)
            if (w.type == CAL_SYSTEM_TYPE && w.group == CAL_SYSTEM_GROUP && w.id >= CAL_LEVEL_RUN && w.id <= CAL_SUB_NEXT)
                out.push_back(w);
        return out;
    }
    // Drives a fresh wizard on a 2.2 set into a state along the wizard's own road.
    void Reach(int32_t state)
    {
        // The 2.2 format has a sub step and two subs, so every state of the table can be reached
        // on one road. Nothing is checked on the way; the caller has to assert the state it gets.
        Open(FORMAT_2_2);
        switch (state) {
        case W::AUTOCAL_ENTER:
            return;
        case W::AUTOCAL_ABORTING:
            // Aborting is entered from the level step, not from the first one. That decides which
            // buttons stay visible: Prev and Cal are shown here, while an abort from the first
            // step leaves them hidden.
            Press(W::ID_NEXT);
            Press(W::ID_ABORT);
            return;
        default:
            break;
        }
        Press(W::ID_NEXT);
        if (state == W::AUTOCAL_LEVEL_READY)
            return;
        Press(W::ID_CAL);
        // Pressing Cal already changes the state to level running, but the request to the unit
        // waits for the end of the countdown. Without this call the state would be a countdown,
        // and a second Cal would send nothing instead of CAL_LEVEL_RUN 0.
        EndCountdown();
        if (state == W::AUTOCAL_LEVEL_RUNNING)
            return;
        // This plays the unit's part: clearing the run flag ends the measurement, and no channel
        // has to be reported done for it.
        SystemNow(CAL_LEVEL_RUN, 0);
        if (state == W::AUTOCAL_LEVEL_DONE)
            return;
        Press(W::ID_NEXT);
        if (state == W::AUTOCAL_SUB_READY)
            return;
        // The sub measurement has no countdown. Its request goes out with the press, so no clock
        // step follows here.
        Press(W::ID_CAL);
        if (state == W::AUTOCAL_SUB_RUNNING)
            return;
        SystemNow(CAL_SUB_RUN, 0);
        if (state == W::AUTOCAL_SUB_DONE)
            return;
        Press(W::ID_NEXT);
        if (state == W::AUTOCAL_PHASE)
            return;
        Press(W::ID_NEXT);
        if (state == W::AUTOCAL_SIZE)
            return;
        Press(W::ID_NEXT);
        if (state == W::AUTOCAL_RESULTS)
            return;
        // Applying is the end of the road, so it needs no comparison of its own; whatever state
        // was not matched above arrives here.
        Press(W::ID_APPLY);
    }
    // Operator events become button presses and unit events become parameter reports. Both are
    // distributed before the call returns, so the new state can be read right after it.
    void Fire(Event event)
    {
        switch (event) {
        case PREV:
            Press(W::ID_PREV);
            break;
        case NEXT:
            Press(W::ID_NEXT);
            break;
        case CAL:
            Press(W::ID_CAL);
            break;
        case ABORT:
            Press(W::ID_ABORT);
            break;
        case APPLY:
            Press(W::ID_APPLY);
            break;
        case LEVEL_RUN_CLEARED:
            SystemNow(CAL_LEVEL_RUN, 0);
            break;
        case ABORT_CLEARED:
            SystemNow(CAL_ABORT, 0);
            break;
        case SUB_RUN_CLEARED:
            SystemNow(CAL_SUB_RUN, 0);
            break;
        case APPLY_CLEARED:
            SystemNow(CAL_APPLY, 0);
            break;
        case CHANNELS_DONE:
            // Four is the channel count of the 2.2 set that Reach opens. The measurement counts as
            // finished with the last of them, although the run flag has not been cleared.
            for (int32_t c = 0; c < 4; ++c)
                SystemNow(CalChStatus(c), CAL_DONE);
            break;
        case SUB0_POINT_DONE:
            SystemNow(CalSubPointStatus(0, 0), CAL_DONE);
            break;
        case SUB1_POINT_DONE:
            SystemNow(CalSubPointStatus(1, 0), CAL_DONE);
            break;
        case LAST_POINT_DONE:
            // The second sub's third point is reported alone, without the points before it, and
            // this is enough to end the sub measurement.
            SystemNow(CalSubPointStatus(1, 2), CAL_DONE);
            break;
        case CLOSE:
            // The wizard gets the notification with itself as the sender and 0 as the value, which
            // is how it learns that it is no longer the active page.
            wizard->Notify(NOTIFY_PAGE_ACTIVE, wizard.get(), 0);
            break;
        }
    }
    // The five command buttons as "Prev Next Cal Abort Apply": '-' hidden, 's' shown, 'L' shown latched.
    std::string Buttons()
    {
        std::string out;
        // The loop needs the five ids to be consecutive and in the order Prev, Next, Cal, Abort,
        // Apply. An id put between them would shift the letters of every expected string.
        for (int32_t id = W::ID_PREV; id <= W::ID_APPLY; ++id) {
            ButtonBall& b = wizard->Button(id);
            // Hidden wins over latched, so a button that is both reads '-'. For example "-s-L-"
            // means Next shown, Abort shown and latched, and the other three hidden.
            out += !b.IsVisible() ? '-' : b.IsSelected() ? 'L' : 's';
        }
        return out;
    }
    int32_t LatchedStep()
    {
        // The result is -1 with no step latched and the step's index with exactly one. Two or more
        // give 99, which matches no expected value, so a step left latched by mistake fails the
        // comparison.
        int32_t latched = -1;
        for (int32_t k = 0; k < W::STEPS; ++k)
            if (wizard->StepButton(k).IsSelected())
                latched = latched < 0 ? k : 99;
        return latched;
    }

    // Empty until Open runs, and it stays empty in the tests that let the page make the wizard.
    std::unique_ptr<W> wizard;
};

// Each row drives a new wizard into a state, fires one event and compares four things: the next
// state, the exact requests, the five buttons and the latched step. A change to the wizard's
// transitions has to be matched here row by row.
TEST_F(AutoCalTest, EveryStateAndEventGivesTheNextStateTheRequestsAndTheButtons)
{
    const int32_t WA = CalWizardActive(0);
    // The short names do not follow the road's order. With subs the wizard runs S1, S2, S4 for the
    // levels, then S6, S7, S8 for the subs, and only then S5 for the phase, followed by S9, S10
    // and S11.
    constexpr int32_t S0 = W::AUTOCAL_ENTER, S1 = W::AUTOCAL_LEVEL_READY, S2 = W::AUTOCAL_LEVEL_RUNNING,
                      S3 = W::AUTOCAL_ABORTING, S4 = W::AUTOCAL_LEVEL_DONE, S5 = W::AUTOCAL_PHASE,
                      S6 = W::AUTOCAL_SUB_READY, S7 = W::AUTOCAL_SUB_RUNNING, S8 = W::AUTOCAL_SUB_DONE,
                      S9 = W::AUTOCAL_SIZE, S10 = W::AUTOCAL_RESULTS, S11 = W::AUTOCAL_APPLYING;
    const std::vector<Write> none;
    // Turns pairs of id and value into full writes to the calibration group, in the order given. A
    // row thus fixes the order of the requests as well as their contents.
    const auto req = [](std::initializer_list<std::pair<int32_t, int32_t>> list) {
        std::vector<Write> out;
        for (const auto& [id, value] : list)
            out.push_back({CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id, value});
        return out;
    };
    // An abort by the button asks for the abort first and then clears the wizard's active flag. A
    // close that needs both sends them the other way round. While applying, the flag was already
    // cleared together with CAL_APPLY, so an abort there consists of CAL_ABORT alone; closing in
    // that state sends nothing.
    const std::vector<Write> abort = req({{CAL_ABORT, 1}, {WA, 0}});
    const struct {
        int32_t from;
        Event event;
        int32_t to;
        // An empty list is a check too: the event must not send anything to the calibration
        // requests.
        std::vector<Write> requests;
        const char* buttons;   // Prev Next Cal Abort Apply after the event
        // Aborting belongs to no step, so all rows that end there expect -1. The sub measurement's
        // states share step 2, as the level measurement's share step 1.
        int32_t step;          // the latched step button (-1 none)
    } cases[] = {
        // AUTOCAL_ENTER: Next and Abort offered.
        {S0, NEXT, S1, none, "ssss-", 1},
        {S0, ABORT, S3, abort, "-s-L-", -1},
        {S0, CLOSE, S0, req({{WA, 0}}), "-s-s-", 0},
        // AUTOCAL_LEVEL_READY
        {S1, PREV, S0, none, "-s-s-", 0},
        {S1, NEXT, S6, none, "ssss-", 2},
        {S1, CAL, S2, none, "ssLs-", 1},
        {S1, ABORT, S3, abort, "sssL-", -1},
        {S1, CLOSE, S1, req({{WA, 0}, {CAL_ABORT, 1}}), "ssss-", 1},
        // AUTOCAL_LEVEL_RUNNING (measuring): Prev and Next wait; Cal stops the measurement.
        {S2, PREV, S2, none, "ssLs-", 1},
        {S2, NEXT, S2, none, "ssLs-", 1},
        {S2, CAL, S1, req({{CAL_LEVEL_RUN, 0}}), "ssss-", 1},
        {S2, ABORT, S3, abort, "ssLL-", -1},
        {S2, LEVEL_RUN_CLEARED, S4, none, "ssss-", 1},
        {S2, CHANNELS_DONE, S4, none, "ssss-", 1},
        {S2, CLOSE, S2, req({{WA, 0}, {CAL_ABORT, 1}}), "ssLs-", 1},
        // AUTOCAL_ABORTING: only the unit's answer moves it; Abort is latched and ignored.
        {S3, PREV, S3, none, "sssL-", -1},
        {S3, NEXT, S3, none, "sssL-", -1},
        {S3, CAL, S3, none, "sssL-", -1},
        {S3, ABORT, S3, none, "sssL-", -1},
        {S3, ABORT_CLEARED, S0, none, "-s-L-", 0},
        {S3, CLOSE, S3, none, "sssL-", -1},
        // AUTOCAL_LEVEL_DONE
        {S4, PREV, S0, none, "-s-s-", 0},
        {S4, NEXT, S6, none, "ssss-", 2},
        {S4, CAL, S2, none, "ssLs-", 1},
        {S4, ABORT, S3, abort, "sssL-", -1},
        {S4, CLOSE, S4, req({{WA, 0}, {CAL_ABORT, 1}}), "ssss-", 1},
        // AUTOCAL_SUB_READY
        {S6, PREV, S4, none, "ssss-", 1},
        {S6, NEXT, S5, none, "ss-s-", 3},
        {S6, CAL, S7, req({{CAL_SUB_RUN, 1}}), "ssLs-", 2},
        {S6, ABORT, S3, abort, "sssL-", -1},
        {S6, CLOSE, S6, req({{WA, 0}, {CAL_ABORT, 1}}), "ssss-", 2},
        // AUTOCAL_SUB_RUNNING: Cal latched cancels; the unit's points release it.
        {S7, PREV, S7, none, "ssLs-", 2},
        {S7, NEXT, S7, none, "ssLs-", 2},
        {S7, CAL, S6, req({{CAL_SUB_RUN, 0}}), "ssss-", 2},
        {S7, ABORT, S3, abort, "ssLL-", -1},
        {S7, SUB_RUN_CLEARED, S8, none, "ssss-", 2},
        {S7, SUB0_POINT_DONE, S7, none, "ssLs-", 2},
        {S7, SUB1_POINT_DONE, S7, none, "ssss-", 2},
        {S7, LAST_POINT_DONE, S8, none, "ssss-", 2},
        {S7, CLOSE, S7, req({{WA, 0}}), "ssLs-", 2},
        // AUTOCAL_SUB_DONE
        {S8, PREV, S4, none, "ssss-", 1},
        {S8, NEXT, S5, none, "ss-s-", 3},
        {S8, CAL, S7, req({{CAL_SUB_RUN, 1}}), "ssLs-", 2},
        {S8, ABORT, S3, abort, "sssL-", -1},
        {S8, CLOSE, S8, req({{WA, 0}, {CAL_ABORT, 1}}), "ssss-", 2},
        // AUTOCAL_PHASE
        {S5, PREV, S8, none, "ssss-", 2},
        {S5, NEXT, S9, none, "ss-s-", 4},
        {S5, ABORT, S3, abort, "ss-L-", -1},
        {S5, CLOSE, S5, req({{WA, 0}, {CAL_ABORT, 1}}), "ss-s-", 3},
        // AUTOCAL_SIZE
        {S9, PREV, S5, none, "ss-s-", 3},
        {S9, NEXT, S10, none, "s--ss", 5},
        {S9, ABORT, S3, abort, "ss-L-", -1},
        {S9, CLOSE, S9, req({{WA, 0}}), "ss-s-", 4},
        // AUTOCAL_RESULTS
        {S10, PREV, S9, none, "ss-s-", 4},
        {S10, APPLY, S11, req({{CAL_APPLY, 1}, {WA, 0}}), "s--sL", 5},
        {S10, ABORT, S3, abort, "s--Ls", -1},
        {S10, CLOSE, S10, req({{WA, 0}, {CAL_ABORT, 1}}), "s--ss", 5},
        // AUTOCAL_APPLYING: the unit's answer ends it.
        {S11, PREV, S11, none, "s--sL", 5},
        {S11, APPLY, S11, none, "s--sL", 5},
        {S11, ABORT, S3, req({{CAL_ABORT, 1}}), "s--LL", -1},
        {S11, APPLY_CLEARED, S0, none, "-s-s-", 0},
        {S11, CLOSE, S11, none, "s--sL", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.from << " event " << c.event);
        Reach(c.from);
        // If the road did not lead to the starting state, the row's result would mean nothing, so
        // the whole test stops here.
        ASSERT_EQ(wizard->State(), c.from);
        // Reach sends requests of its own on the way. They are dropped so that only those of the
        // event are compared.
        ball.writes.clear();
        Fire(c.event);
        EXPECT_EQ(wizard->State(), c.to);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_EQ(LatchedStep(), c.step);
        // The wizard goes before the parameters are cleared. A live one would take the cleared
        // flags for the unit's answers and act on them.
        wizard.reset();
        ball.writes.clear();
        // The ball is shared by all rows, so what the unit reported has to be taken back. A
        // CAL_LEVEL_RUN left at 1, for instance, would make the next wizard ask for an abort as it
        // opens.
        for (const int32_t id : {CAL_LEVEL_RUN, CAL_ABORT, CAL_APPLY, CAL_SUB_RUN, CAL_SUB_NEXT, WA})
            System(id, 0);
        for (int32_t c2 = 0; c2 < 8; ++c2)
            System(CalChStatus(c2), 0);
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t j = 0; j < 3; ++j)
                System(CalSubPointStatus(i, j), 0);
        // System alone does not distribute. One distribution after the loops delivers all the
        // cleared values together.
        ball.DistributeChangedParams();
    }
}

// Cal has two meanings while the subs are measured. Latched, it cancels with CAL_SUB_RUN 0;
// released after a finished point, it asks for the next point with CAL_SUB_NEXT 1 and latches
// again, with no change of state.
TEST_F(AutoCalTest, AfterAPointIsDoneCalMeasuresTheNextOne)
{
    Reach(W::AUTOCAL_SUB_RUNNING);
    // With two subs the point is complete only when both have reported it, so the second report is
    // the one that releases Cal.
    SystemNow(CalSubPointStatus(0, 0), CAL_DONE);
    SystemNow(CalSubPointStatus(1, 0), CAL_DONE);
    ASSERT_FALSE(wizard->Button(W::ID_CAL).IsSelected());
    ball.writes.clear();
    Press(W::ID_CAL);
    EXPECT_EQ(Requests(), (std::vector<Write>{{CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_SUB_NEXT, 1}}));
    EXPECT_EQ(wizard->State(), W::AUTOCAL_SUB_RUNNING);
    EXPECT_TRUE(wizard->Button(W::ID_CAL).IsSelected());
}

// Without a sub the level step leads straight to the phase check, and Prev leads straight back. It
// returns to the ready state and not to the done state because no level was measured here.
TEST_F(AutoCalTest, StereoSkipsTheSubStepBothWays)
{
    Open(FORMAT_STEREO);
    Press(W::ID_NEXT);
    Press(W::ID_NEXT);
    EXPECT_EQ(wizard->State(), W::AUTOCAL_PHASE);
    EXPECT_TRUE(wizard->Inv().IsVisible());
    Press(W::ID_PREV);
    EXPECT_EQ(wizard->State(), W::AUTOCAL_LEVEL_READY);
    EXPECT_TRUE(wizard->MeasurePanel().IsVisible());
    EXPECT_FALSE(wizard->Inv().IsVisible());
}

// The countdown works with the second within the minute and so has to survive the wrap. Started at
// 55, its target is (55 + 10) mod 60 = 5; at 60 the second is 0 and 5 remain, at 64 it is 4 and 1
// remains, at 65 the target is met.
TEST_F(AutoCalTest, CountdownFromSecondFiftyFiveShowsTenReachesOneAtFourAndStartsAtFive)
{
    Open(FORMAT_STEREO);
    // The clock is set before Cal is pressed because the target is derived from the second at that
    // moment. The extra 300 ms make sure that a part of a second does not change the count.
    clock.Set(55 * 1000 + 300);
    Press(W::ID_NEXT);
    Press(W::ID_CAL);
    EXPECT_EQ(wizard->Prompt(0).Text(), "Calibration countdown.");
    const struct {
        int32_t second;
        const char* caption;
        bool running;
    } cases[] = {
        {55, "10", false}, {56, "9", false}, {59, "6", false}, {60, "5", false},
        {63, "2", false}, {64, "1", false}, {65, "Cal", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        clock.Set(static_cast<uint32_t>(c.second) * 1000 + 300);
        // Cleared for each second, so the start request must come from the very tick that reaches
        // the target and from none before it.
        ball.writes.clear();
        wizard->Tick(++ticks, clock.Milliseconds());
        EXPECT_EQ(wizard->Button(W::ID_CAL).Text(0), c.caption);
        EXPECT_EQ(wizard->IsCountingDown(), !c.running);
        const std::vector<Write> started = {{CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_LEVEL_RUN, 1}};
        EXPECT_EQ(Requests(), c.running ? started : std::vector<Write>());
    }
    EXPECT_EQ(wizard->Prompt(0).Text(), "Calibrating.");
    // The plain difference 5 - 55 is -50, and adding 60 for the wrap gives 10. Equal seconds give
    // 0 and not a full minute, which is what ends the countdown.
    EXPECT_EQ(W::SecondsLeft(5, 55), 10);
    EXPECT_EQ(W::SecondsLeft(5, 5), 0);
}

// Ticks may come late, so the target second itself can be missed. The countdown must then end at
// the next tick instead of running on for almost another minute.
TEST_F(AutoCalTest, ACountdownTickThatComesAfterTheTargetSecondStillStarts)
{
    Open(FORMAT_STEREO);
    clock.Set(55 * 1000);
    Press(W::ID_NEXT);
    Press(W::ID_CAL);
    // Three of the ten seconds have passed: from second 58 to the target 5 there are 5 - 58 + 60 =
    // 7 left.
    clock.Set(58 * 1000);
    wizard->Tick(++ticks, clock.Milliseconds());
    EXPECT_EQ(wizard->Button(W::ID_CAL).Text(0), "7");
    ball.writes.clear();
    // Taken as a plain distance, second 7 would be 5 - 7 + 60 = 58 seconds before the target. The
    // wizard has to see this as a countdown already over.
    clock.Set(67 * 1000);   // second 7: two seconds past the target
    wizard->Tick(++ticks, clock.Milliseconds());
    EXPECT_FALSE(wizard->IsCountingDown());
    EXPECT_EQ(Requests(), (std::vector<Write>{{CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_LEVEL_RUN, 1}}));
}

// This goes through the page's own button, because it is the page that must drop the wizard once
// the unit has answered the abort.
TEST_F(AutoCalTest, TheCalibrationPageClosesAWizardOpenedDuringAMeasurementWhenTheUnitHasAborted)
{
    // The measurement is already running before the page is shown, so the wizard meets it at the
    // moment it opens.
    SystemNow(CAL_LEVEL_RUN, 1);
    OutNow(BASE, FORMAT_STEREO);
    ShowFrame();
    SpeakerSetPage* set = Frame().GetSpeakerSetPage(0);
    ASSERT_NE(set, nullptr);
    PressTab(*set);
    PressTab(set->Cal());
    SpeakerSetPage::CalPage& page = set->Cal();
    UiBall* button = FindPlace(&page, SpeakerSetPage::CalPage::ID_WIZARD);
    ASSERT_NE(button, nullptr);
    ball.writes.clear();
    button->SendNotify(NOTIFY_ACTIVATED, 0);
    ball.DistributeChangedParams();
    ASSERT_NE(page.Wizard(), nullptr);
    EXPECT_EQ(Requests(), (std::vector<Write>{{CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_ABORT, 1},
                                              {CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalWizardActive(0), 1}}));
    // The end of the measurement is not yet the answer to the abort, so the wizard must still be
    // there. Only the cleared CAL_ABORT closes it, removes the overlay and leaves the page in its
    // start view.
    SystemNow(CAL_LEVEL_RUN, 0);
    EXPECT_NE(page.Wizard(), nullptr);
    SystemNow(CAL_ABORT, 0);
    EXPECT_EQ(page.Wizard(), nullptr);
    EXPECT_FALSE(ball.IsOverlayShown());
    EXPECT_TRUE(page.IsStartView());
}

TEST_F(AutoCalTest, CalDuringTheCountdownRestoresThePromptsAndSendsNothing)
{
    Open(FORMAT_STEREO);
    // The sweet spot is reported counting from zero, so 2 is shown as 3.
    Report(3, 0, 643, 2);   // sweet spot 3
    ball.DistributeChangedParams();
    Press(W::ID_NEXT);
    Press(W::ID_CAL);
    // This tick puts the remaining seconds on the Cal button. Without it the check for the caption
    // "Cal" further down would not show that the caption was restored.
    wizard->Tick(++ticks, clock.Milliseconds());
    ball.writes.clear();
    Press(W::ID_CAL);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(wizard->State(), W::AUTOCAL_LEVEL_READY);
    EXPECT_EQ(wizard->Button(W::ID_CAL).Text(0), "Cal");
    EXPECT_EQ(wizard->Prompt(0).Text(), "Press Cal to calibrate speaker set 1, sweet spot 3");
    EXPECT_EQ(wizard->Prompt(1).Text(), "Please leave the listening area while calibrating.");
    // The clock passing the old target starts nothing.
    EndCountdown();
    // The clock has moved ten seconds on and a tick has been given. A target left behind by the
    // cancelled countdown would have sent CAL_LEVEL_RUN 1 here.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AutoCalTest, AbortDuringTheCountdownStartsNoMeasurementLater)
{
    Open(FORMAT_STEREO);
    Press(W::ID_NEXT);
    Press(W::ID_CAL);
    Press(W::ID_ABORT);
    // The abort's own requests are dropped, so anything found after the clock has moved on can
    // only come from the old countdown. The state stays at aborting because the unit has not
    // answered.
    ball.writes.clear();
    EndCountdown();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(wizard->State(), W::AUTOCAL_ABORTING);
}

// Three channels done and one failed do not make a finished set, so the reports alone do not move
// the wizard. It waits for the unit to clear the run flag, and that leads to the done state even
// with a failed channel.
TEST_F(AutoCalTest, AFailedChannelIsNotDoneAndTheUnitsEndLeadsToLevelDone)
{
    Reach(W::AUTOCAL_LEVEL_RUNNING);
    SystemNow(CalChStatus(0), CAL_DONE);
    SystemNow(CalChStatus(1), CAL_FAILED);
    SystemNow(CalChStatus(2), CAL_DONE);
    SystemNow(CalChStatus(3), CAL_DONE);
    EXPECT_EQ(wizard->State(), W::AUTOCAL_LEVEL_RUNNING);
    EXPECT_EQ(wizard->Display(1).Status().Text(), "Failed");
    SystemNow(CAL_LEVEL_RUN, 0);
    EXPECT_EQ(wizard->State(), W::AUTOCAL_LEVEL_DONE);
    EXPECT_EQ(wizard->Prompt(0).Text(), "Calibration done.");
    EXPECT_EQ(wizard->Prompt(1).Text(), "Press Next to continue or Cal to re-calibrate.");
}

TEST_F(AutoCalTest, OpenedDuringARunningMeasurementTheWizardAsksForAnAbortFirst)
{
    System(CAL_LEVEL_RUN, 1);
    ball.DistributeChangedParams();
    Open(FORMAT_STEREO);
    // Nothing was cleared before this, so the list holds all that opening sent: first the abort of
    // the foreign measurement, then the active flag. The overlay covers the ball while the answer
    // is awaited, and Close must take it away.
    EXPECT_EQ(Requests(), (std::vector<Write>{{CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_ABORT, 1},
                                              {CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalWizardActive(0), 1}}));
    EXPECT_TRUE(ball.IsOverlayShown());
    wizard->Close();
    EXPECT_FALSE(ball.IsOverlayShown());
}

// The raw values are the same in all cases: a gain of -43 in steps of 0.05 dB reads -2.15 and a
// delay of 289 in hundredths reads 2.89. The cases not done still expect "-", so a value present
// in the unit must stay hidden until its channel's status is done.
TEST_F(AutoCalTest, ChannelDisplayTextsForEveryStatusAndDimensionUnit)
{
    Report(7, 0, 1673, 85);   // the set's acoustical level
    const struct {
        const char* name;
        int32_t unit, weighting, status, inverted;
        const char *gain, *delay, *distance, *unitText, *statusText;
        bool statusShown, invShown;
    } cases[] = {
        {"not measured", 0, 0, CAL_NOT_MEASURED, 0, "-", "-", "-", "m", "", false, false},
        {"in progress", 0, 0, CAL_IN_PROGRESS, 0, "-", "-", "-", "m", "In progress", true, false},
        {"done, metres, A weighting", 0, 0, CAL_DONE, 0, "-2.15", "2.89", "2.05", "m", "Done 85 dB(A)", true, false},
        {"done, feet, C weighting, inverted", 1, 1, CAL_DONE, 1, "-2.15", "2.89", "6.85", "ft", "Done 85 dB(C)", true,
         true},
        {"failed", 1, 0, CAL_FAILED, 0, "-", "-", "-", "ft", "Failed", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Out(688, c.unit);
        Report(3, 0, 634, c.weighting);
        System(CalChDistance(0), 611);
        System(CalChGain(0), -43);
        System(CalChDelay(0), 289);
        System(CalChInverted(0), c.inverted);
        // The status starts as not measured and changes after the wizard has opened, so the texts
        // have to come from an update of the display and not from its creation.
        System(CalChStatus(0), CAL_NOT_MEASURED);
        Open(FORMAT_STEREO);
        SystemNow(CalChStatus(0), c.status);
        const W::ChannelDisplay& d = wizard->Display(0);
        EXPECT_EQ(d.Name().Text(), "L");
        EXPECT_EQ(d.Gain().Text(), c.gain);
        EXPECT_EQ(d.Delay().Text(), c.delay);
        EXPECT_EQ(d.Distance().Text(), c.distance);
        EXPECT_EQ(d.DistanceUnit().Text(), c.unitText);
        EXPECT_EQ(d.Status().IsVisible(), c.statusShown);
        // A hidden status line has no promised text, so the text is compared only where the line
        // is shown.
        if (c.statusShown)
            EXPECT_EQ(d.Status().Text(), c.statusText);
        EXPECT_EQ(d.Inv().IsVisible(), c.invShown);
        wizard.reset();
    }
}

// With one sub a finished point lights the next one at once. With two, the first sub's end leaves
// all fields dark until the second sub starts the same point, and the second sub's end lights the
// first sub's next point.
TEST_F(AutoCalTest, SubFieldsHighlightWalkForOneAndTwoSubs)
{
    // Each step: the point reported (sub, point, status), then the point fields lit (colour index
    // 3), the first sub's three then the second's.
    struct Step {
        int32_t sub, point, status;
        const char* lit;
    };
    const struct {
        const char* name;
        int32_t format;
        std::vector<Step> steps;
    } cases[] = {
        {"one sub", FORMAT_2_1,
         {{0, 0, 1, "100"}, {0, 0, 2, "010"}, {0, 1, 1, "010"}, {0, 1, 2, "001"}, {0, 2, 1, "001"},
          {0, 2, 2, "000"}}},
        {"two subs", FORMAT_2_2,
         {{0, 0, 1, "100000"}, {0, 0, 2, "000000"}, {1, 0, 1, "000100"}, {1, 0, 2, "010000"},
          {0, 1, 1, "010000"}, {0, 1, 2, "000000"}, {1, 1, 1, "000010"}, {1, 1, 2, "001000"},
          {0, 2, 1, "001000"}, {0, 2, 2, "000000"}, {1, 2, 1, "000001"}, {1, 2, 2, "000000"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.format);
        W::PanelSub& sub = wizard->Sub();
        const int32_t subs = c.format == FORMAT_2_2 ? 2 : 1;
        ASSERT_EQ(sub.Subs(), subs);
        // The fields count their points from 1 while the reports count from 0, so Field(0, 1)
        // belongs to point 0.
        EXPECT_EQ(sub.Field(0, 1)->ColorIndex(), COLOR_FACE);   // the first point is next at start
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "sub " << s.sub << " point " << s.point << " status " << s.status);
            SystemNow(CalSubPointStatus(s.sub, s.point), s.status);
            // One digit for each field, the first sub's three and then the second's. In the
            // two-sub case "010000" therefore means the first sub's second point.
            std::string lit;
            for (int32_t i = 0; i < subs; ++i)
                for (int32_t j = 1; j <= 3; ++j)
                    lit += sub.Field(i, j)->ColorIndex() == COLOR_FACE ? '1' : '0';
            EXPECT_EQ(lit, s.lit);
        }
        // The next point, lit ahead of its measurement, shows its value only once it runs.
        wizard.reset();
        // The reported points are taken back after the wizard is gone, so the next format begins
        // with nothing measured and its first point lit.
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t j = 0; j < 3; ++j)
                System(CalSubPointStatus(i, j), 0);
        ball.DistributeChangedParams();
    }
}

TEST_F(AutoCalTest, SubMeasurementDoneShowsTheResultsACancelledOneDoesNot)
{
    Reach(W::AUTOCAL_SUB_RUNNING);
    Press(W::ID_CAL);   // cancel
    EXPECT_EQ(wizard->State(), W::AUTOCAL_SUB_READY);
    EXPECT_EQ(wizard->Sub().Text(0)->Text(), "Multi Point Sub Calibration");
    EXPECT_FALSE(wizard->Sub().Result(0)->IsVisible());
    Press(W::ID_CAL);
    // In the 2.2 set channel 2 is the first sub. Its gain of -60 in steps of 0.05 dB is the -3.00
    // dB expected in the first result.
    SystemNow(CalChGain(2), -60);
    // The unit ends the measurement without any point having been reported, and this still counts
    // as done. Only the operator's cancel goes back to the ready state with its results hidden.
    SystemNow(CAL_SUB_RUN, 0);
    EXPECT_EQ(wizard->State(), W::AUTOCAL_SUB_DONE);
    EXPECT_EQ(wizard->Sub().Text(0)->Text(), "Sub calibration done");
    EXPECT_EQ(wizard->Sub().Text(1)->Text(), "Resulting gain");
    EXPECT_EQ(wizard->Sub().Text(5)->Text(), "Press Next to continue or Cal to re-calibrate.");
    EXPECT_TRUE(wizard->Sub().Result(0)->IsVisible());
    EXPECT_TRUE(wizard->Sub().Result(1)->IsVisible());
    EXPECT_EQ(wizard->Sub().Result(0)->Value().Text(), "-3.00 dB");
}

// The bar is 4 pixels high for each dB, starting from the panel's height less 8 at 0 dB: 190 - 8 =
// 182, and -20 dB takes off 80 to give 102. It is held between 0 and the height less 4, so +6 dB,
// which would give 206, stays at 186.
TEST_F(AutoCalTest, GainBarFollowsTheMeasuredGainInsideItsPanel)
{
    const struct {
        const char* name;
        int32_t gain;   // 0.05 dB
        int32_t height;
    } cases[] = {
        {"0 dB: 8 pixels short of the panel", 0, 182},
        {"-20 dB", -400, 102},
        {"-40 dB", -800, 22},
        {"-45 dB", -900, 2},
        {"-50 dB: nothing, never negative", -1000, 0},
        {"-80 dB", -1600, 0},
        {"+1 dB: up to the panel's inner edge", 20, 186},
        {"+6 dB: kept inside", 120, 186},
    };
    Open(FORMAT_STEREO);
    const W::GainPanel& panel = wizard->Gain();
    // All expected heights are worked out for a panel of 190 pixels, so another height stops the
    // test.
    ASSERT_EQ(panel.Height(), 190);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(W::GainBarHeight(c.gain, 190), c.height);
        SystemNow(CAL_MEASURE_GAIN, c.gain);
        const UiRect bar = panel.Bar().GetRect();
        EXPECT_TRUE(panel.Bar().IsVisible());
        // The bar stands 2 pixels above the panel's lower edge and grows upwards. At its greatest
        // height of 186 its top lies at 2, the same margin as on the left. With a height of 0 it
        // still counts as visible.
        EXPECT_EQ(bar.bottom, 188);
        EXPECT_EQ(bar.bottom - bar.top, c.height);
        EXPECT_EQ(bar.left, 2);
    }
}

// The step panels are rebuilt for the new channels while the wizard stays open, so the buttons and
// fields are fetched anew after each change instead of being kept. The change is tried both
// upwards and downwards.
TEST_F(AutoCalTest, StepPanelsFollowAFormatChangeWhileTheWizardIsOpen)
{
    Open(FORMAT_2_1);
    EXPECT_EQ(wizard->Sub().Subs(), 1);
    EXPECT_EQ(wizard->Subs(), 1);
    EXPECT_NE(wizard->Inv().InvertButton(1), nullptr);
    EXPECT_EQ(wizard->Inv().InvertButton(3), nullptr);
    OutNow(BASE, FORMAT_5_1);
    EXPECT_EQ(wizard->Sub().Subs(), 1);
    EXPECT_NE(wizard->Inv().InvertButton(4), nullptr);
    EXPECT_NE(wizard->Size().SizeField(5), nullptr);
    EXPECT_TRUE(wizard->Display(5).IsVisible());
    EXPECT_TRUE(wizard->Results().Display(5)->IsVisible());
    OutNow(BASE, FORMAT_2_2);
    EXPECT_EQ(wizard->Sub().Subs(), 2);
    EXPECT_EQ(wizard->Subs(), 2);
    // Going from six channels to four hides the surplus display; it can still be asked for.
    EXPECT_FALSE(wizard->Display(4).IsVisible());
}

TEST_F(AutoCalTest, PhaseCheckMarksAnInvertedChannelAndItsButtonToggles)
{
    Open(FORMAT_STEREO);
    SystemNow(CalChStatus(1), CAL_DONE);
    SystemNow(CalChInverted(1), 1);
    Press(W::ID_NEXT);
    Press(W::ID_NEXT);
    ASSERT_EQ(wizard->State(), W::AUTOCAL_PHASE);
    // The panel is drawn once before InversionShown is asked, as the check concerns what the
    // drawing showed.
    Render(wizard->Inv());
    EXPECT_TRUE(wizard->Inv().InversionShown());
    ParamButton* inv = wizard->Inv().InvertButton(1);
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->Text(0), "Inv");
    EXPECT_EQ(inv->Text(1), "R");
    ball.writes.clear();
    inv->SendNotify(NOTIFY_ACTIVATED, 0);
    // Only writes to this channel's phase are compared, and there must be exactly one, turning the
    // phase from 0 to 1.
    EXPECT_EQ(ball.WritesTo({CalChPhase(1)}), (std::vector<Write>{{CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChPhase(1), 1}}));
}

TEST_F(AutoCalTest, SizeFieldPicksItsChannelAndFaderOneCarriesItsSize)
{
    Open(FORMAT_2_1);
    for (int k = 0; k < 3; ++k)
        Press(W::ID_NEXT);   // level, sub, phase
    // The fourth press leaves the phase check for the size step.
    Press(W::ID_NEXT);
    ASSERT_EQ(wizard->State(), W::AUTOCAL_SIZE);
    EXPECT_EQ(Override(0).address, (ParamAddress{4, 0, BASE + 3}));
    W::PanelSpkSize::SpeakerSizeField* field = wizard->Size().SizeField(1);
    ASSERT_NE(field, nullptr);
    // A click on a field does two things: it selects the channel on the set and it puts that
    // channel's size on fader 1. Fader 0 holds the channel selection during the whole step.
    field->OnLButtonDown(0, 5, 5);
    ball.DistributeChangedParams();
    EXPECT_EQ(ball.GetParamValue(4, 0, BASE + 3), 1);
    EXPECT_EQ(Override(1).address, (ParamAddress{CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChSize(1)}));
    // The sub's field is disabled and fader 1 carries nothing for it.
    EXPECT_TRUE(wizard->Size().SizeField(2)->IsDisabled());
    wizard->Size().SizeField(2)->OnLButtonDown(0, 5, 5);
    ball.DistributeChangedParams();
    // The empty address means that the wizard still holds the fader with nothing on it, so the
    // size of the channel picked before does not stay there.
    EXPECT_EQ(Override(1).address, (ParamAddress{255, 255, -1}));
}

// The left channel is never reported as measured, so its values come from the set itself: -120 in
// steps of 0.05 dB is -6.00 and 150 in hundredths is 1.50 ms. The right one shows its calibration
// results, with -20 read as -1.00 and 25 as 0.25.
TEST_F(AutoCalTest, ResultsShowTheSetsValuesForChannelsNotMeasured)
{
    Report(7, 0, 1673, 80);
    Out(BASE + 30 + 2, -120);   // L's Level at sweet spot 0: -6 dB
    Out(BASE + 30 + 1, 150);    // its Delay: 1.5 ms
    Open(FORMAT_STEREO);
    SystemNow(CalChStatus(1), CAL_DONE);
    SystemNow(CalChGain(1), -20);
    SystemNow(CalChDelay(1), 25);
    SystemNow(CalChSize(1), 2);
    // Stereo has no sub step, so four presses lead through level, phase and size to the results. A
    // set with a sub would need five.
    for (int k = 0; k < 4; ++k)
        Press(W::ID_NEXT);
    ASSERT_EQ(wizard->State(), W::AUTOCAL_RESULTS);
    const W::ApplyDisplay* l = wizard->Results().Display(0);
    EXPECT_EQ(l->Gain().Text(), "-6.00");
    EXPECT_EQ(l->Delay().Text(), "1.50");
    EXPECT_EQ(l->Status().Text(), "Not Measured");
    const W::ApplyDisplay* r = wizard->Results().Display(1);
    EXPECT_EQ(r->Gain().Text(), "-1.00");
    EXPECT_EQ(r->Delay().Text(), "0.25");
    EXPECT_EQ(r->Size().Text(), "Large");
    EXPECT_EQ(r->Status().Text(), "Done 80 dB(A)");
}

// There is no check after the last press: the test is the teardown that follows, with the page's
// wizard still open and one step on its way. The fixture's own wizard stays empty here.
TEST_F(AutoCalTest, ABallDeletedWithTheWizardOpenTearsDownCleanly)
{
    OutNow(BASE, FORMAT_2_2);
    ShowFrame();
    SpeakerSetPage* set = Frame().GetSpeakerSetPage(0);
    ASSERT_NE(set, nullptr);
    PressTab(*set);
    PressTab(set->Cal());
    UiBall* button = FindPlace(&set->Cal(), SpeakerSetPage::CalPage::ID_WIZARD);
    ASSERT_NE(button, nullptr);
    button->SendNotify(NOTIFY_ACTIVATED, 0);
    ASSERT_NE(set->Cal().Wizard(), nullptr);
    set->Cal().Wizard()->Button(W::ID_NEXT).SendNotify(NOTIFY_ACTIVATED, 0);
}

// No page or wizard is opened. Names and value texts come from the parameter group, which has to
// look up the format of the set being shown; the same value 2 reads "Large" for a main channel and
// "Sub" for a sub.
TEST_F(AutoCalTest, CalibratedSizesAreNamedAfterTheShownSetsChannelsAndASubReadsSub)
{
    OutNow(BASE, FORMAT_2_2);
    Report(3, 0, 597, 0);   // set 1 shown
    ball.DistributeChangedParams();
    ParamGroupBase* group = ball.GetParamGroup(CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP);
    ASSERT_NE(group, nullptr);
    const struct {
        int32_t channel;
        const char* name;
        const char* text;   // of the value 2
    } cases[] = {
        {0, "Left", "Large"},
        {1, "Right", "Large"},
        {2, "Sub Left", "Sub"},
        {3, "Sub Right", "Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        Param* param = group->GetParam(CalChSize(c.channel));
        ASSERT_NE(param, nullptr);
        EXPECT_STREQ(group->GetParamName(&ball, param), c.name);
        EXPECT_EQ(group->GetValueText(&ball, param, 2), c.text);
    }
}

}   // namespace

}   // namespace SpeakerSetPage_AutoCalPanelTestLocal
