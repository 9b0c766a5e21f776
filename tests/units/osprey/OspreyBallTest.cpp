// The Osprey's device ball: headless for its groups, pages, words and the spreading of changes;
// against the simulated unit (tests/sim/avocet_unit.py --family osprey) on 127.0.0.2 on the manual
// clock for its dialogs, its version and retrieval messages and its levels.
#include "units/osprey/OspreyBall.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/AlgoBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/events/RecallEvent.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "device/params/ParamLink.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WatchedClock.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "ui/widgets/PanelBall.h"
#include "units/osprey/OspreySyncTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace OspreyBallTestLocal {

namespace {

// Feeds an Osprey ball with parameter values and checks what it answers, shows and warns of.
// Headless tests call Bind for a ball, set a word with Report as if the unit had sent it, and let
// DistributeChangedParams carry changes on to pages and editors. Link tests use the same ball:
// StartUnit binds it and starts the simulator, then PassUntil moves the clock and spreads changes
// until a condition holds. A finished reading is not enough there, as its messages and board rows
// come with a later spreading. The helpers share the ball, the simulator and the list of dialog
// modes seen.
class OspreyBallTest : public avocettest::UnitBallTest<OspreyBall> {
protected:
    OspreyBallTest() : UnitBallTest("0001_Osprey_1") {}
};

TEST_F(OspreyBallTest, ParamGroupsByTypeAndGroupAndAWarningForTheOthers)
{
    Bind();
    SysLogCapture log;
    const struct { const char* name; uint8_t type, group; bool found; } cases[] = {
        { "system group 1", 0, 1, true },
        { "system group 0", 0, 0, false },
        { "scene", 1, 0, false },
        { "routing", 2, 0, false },
        { "engine 1 group 0", 3, 0, true },
        { "engine 1 Spinel", 3, 1, true },
        { "engine 2 general", 4, 9, true },
        { "engine 2 group 2", 4, 2, false },
        { "no third engine", 5, 9, false },
    };
    // The log is not cleared inside the loop, so the expected count runs on: five of the nine
    // cases find nothing and it ends at 5. A found case leaves it unchanged, which also proves
    // that a successful lookup writes no warning.
    size_t warnings = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ball->GetParamGroup(c.type, c.group) != nullptr, c.found);
        warnings += c.found ? 0 : 1;
        EXPECT_EQ(log.Count("Warning: OspreyBall::GetParamGroup(..) returning NULL"), warnings) << log.All();
    }
    // Groups 0 and 9 of an engine type must be the very same object, so a change reported under
    // either number reaches the same parameters; the two engines must still have separate ones.
    EXPECT_EQ(ball->GetParamGroup(3, 0), ball->GetParamGroup(3, 9));
    EXPECT_NE(ball->GetParamGroup(3, 9), ball->GetParamGroup(4, 9));
    // Engine 2's block starts at 387: its Spinel fader is 422, its user faders 413..418.
    EXPECT_NE(ball->GetParamGroup(4, 1)->GetParam(387 + 35), nullptr);
    // Parameter ids are absolute, not offsets in the engine's block: engine 1's Spinel group must
    // not answer to engine 2's 422.
    EXPECT_EQ(ball->GetParamGroup(3, 1)->GetParam(387 + 35), nullptr);
    EXPECT_NE(ball->GetParamGroup(4, 9)->GetParam(413), nullptr);
    // The unit's marks of the scene, routing and system group 0 reach no widget and write no line.
    log.Clear();
    // The log was cleared just above because the lookups have already left five warnings, and the
    // count of 0 expected below would fail on them.
    Report(1, 0, 60, 5);
    Report(2, 0, 130, 5);
    Report(0, 0, 12, 1);
    ball->DistributeChangedParams();
    EXPECT_EQ(log.Count("returning NULL"), 0u) << log.All();
}

TEST_F(OspreyBallTest, TabsShowTheirPagesAndTheFaderSelectorFollows)
{
    // An engine of -1 stands for no engine page shown. The last row gives a start page the Osprey
    // does not have and expects the same result as the Frame page, not an empty ball.
    const struct { const char* name; int32_t start; int engine; bool selector; } cases[] = {
        { "Frame", 0, -1, false },
        { "E2", 2, 1, true },
        { "E1", 1, 0, true },
        { "a Plover's M1 is no Osprey page", 3, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bind(c.start);
        for (int e = 0; e < OspreyBall::OSPREY_ENGINES; ++e)
            EXPECT_EQ(ball->GetEnginePageOf(e).IsVisible(), e == c.engine) << e;
        EXPECT_EQ(ball->IsPageShown(AvocetUnitBall::SYSTEM_PAGE_ID), c.engine < 0);
        // With no engine page shown the selection falls back to engine 0, hence the max: -1
        // becomes 0, while 1 stays 1.
        EXPECT_EQ(ball->GetSelectedEngine(), std::max(c.engine, 0));
        EXPECT_EQ(ball->GetFaderSelector().IsEnabled(), c.selector);
    }
    // The tabs in the header: library, Frame, E1, E2.
    struct Press { const char* name; FlipPageBall::FlipButtonBall* tab; int32_t x, page; int engine; bool selector; };
    // The rows depend on their order, as the presses act on one ball. Frame keeps engine 1
    // selected because E2 was pressed before it, and Library keeps engine 0 because of E1. The tab
    // pointers belong to the ball left by the last Bind, so the table has to be built after the
    // loop above.
    const Press presses[] = {
        { "E2", &ball->GetEnginePageOf(1).Tab(), 584, 1005, 1, true },
        { "Frame", &ball->GetFramePage().Tab(), 452, 1001, 1, false },
        { "E1", &ball->GetEnginePageOf(0).Tab(), 528, 1004, 0, true },
        { "Library", &ball->GetLibrary().Tab(), 376, 1000, 0, false },
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        // A tab's ball lies 4 pixels left of and above its point.
        EXPECT_EQ(p.tab->GetRect().left, p.x - 4);
        EXPECT_EQ(p.tab->GetRect().top, OspreyBall::TAB_Y - 4);
        ball->Notify(NOTIFY_ACTIVATED, p.tab, 0);
        // All four pages are asked after each press, so a page that stays visible under the new
        // one is caught as well as a page that fails to appear.
        for (int32_t page : {1000, 1001, 1004, 1005})
            EXPECT_EQ(ball->IsPageShown(page), page == p.page) << page;
        EXPECT_EQ(ball->GetSelectedEngine(), p.engine);
        EXPECT_EQ(ball->GetFaderSelector().IsEnabled(), p.selector);
    }
    EXPECT_EQ(ball->GetEngineCount(), 2);
    EXPECT_EQ(ball->GetTypeName(), "Osprey");
}

TEST_F(OspreyBallTest, WordsOfTheFamily)
{
    Bind();
    RecallEvent event;
    const struct { int column; uint8_t kind; const char* text; } texts[] = {
        { 0, 0, "<Invalid recall event>" }, { 1, 0, "System" }, { 1, 1, "Engine" }, { 1, 2, "<Invalid>" },
        { 1, 3, "<Invalid>" }, { 1, 200, "<Invalid>" }, { 2, 0, "<Empty bank>" }, { 3, 0, "<Blank recall event>" },
        { 4, 0, "<Osprey param group>" }, { 5, 0, "<Osprey param no>" }, { 6, 0, "<Osprey param value>" },
        { 7, 0, "<Unrecognized event>" },
    };
    for (const auto& t : texts) {
        // One event object serves every row and only its kind changes. Column 1 is the one tested
        // with several kinds: 0 and 1 have words, while 2, 3 and 200 must give the invalid text
        // and not run past a table's end.
        event.m_kind = t.kind;
        EXPECT_EQ(ball->GetEventFieldText(event, t.column), t.text) << t.column << " kind " << int(t.kind);
    }
    // The version is packed a byte to each part, so 0x010700 is 1.7.0. That release itself does
    // not count as newer; 0x010701 is the first value that does.
    Report(0, 1, 2004, 0x010700);
    EXPECT_FALSE(ball->HasNewerSoftware());
    Report(0, 1, 2004, 0x010701);
    EXPECT_TRUE(ball->HasNewerSoftware());
    EXPECT_STREQ(ball->GetAlgorithmName(1), "Spinel");
    EXPECT_STREQ(ball->GetAlgorithmName(0), "Empty");
    EXPECT_STREQ(ball->GetEmptyEngineText(0), "Bypassed");
    // One step up from kind 0 is expected to land on 3, not on 1.
    EXPECT_EQ(ball->StepEventKind(0, 1), 3);
    EXPECT_EQ(ball->GetIoBypassParam(), 39);
    EXPECT_EQ(ball->GetStatusParamId(), 39);
    // There is no button 7 in this list, so the index printed on a failure is not the button's
    // number: index 6 is button 8 and index 7 is the last preset type.
    const uint8_t types[] = {ball->GetLibraryButtonType1(), ball->GetLibraryButtonType2(), ball->GetLibraryButtonType3(),
                             ball->GetLibraryButtonType4(), ball->GetLibraryButtonType5(), ball->GetLibraryButtonType6(),
                             ball->GetLibraryButtonType8(), ball->GetLastPresetType()};
    const uint8_t expected[] = {0, 1, 2, 3, 4, 0, 0, 4};
    for (size_t i = 0; i < std::size(types); ++i)
        EXPECT_EQ(types[i], expected[i]) << i;
    EXPECT_FALSE(ball->HasLoudnessLog(0));
    // Labels: label n from 502 + 4n.
    ball->SetParamString(0, 1, 502 + 4, 505 + 4, "Dialog");
    EXPECT_STREQ(ball->ReadChannelLabel(1), "Dialog");
    // Reboot: the unit's word 2002 and the wait.
    ball->Reboot();
    // The reboot leaves its request in the parameter store, where it can be checked without a
    // unit, and puts up the timed dialog at once.
    EXPECT_EQ(ball->GetParamValue(0, 1, 2002), 1);
    EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_TIMED_WAIT);
    EXPECT_EQ(ball->GetDialogText(), "Rebooting the Osprey");
    EXPECT_EQ(ball->GetTimedWaitLength(), 8000u);
}

TEST_F(OspreyBallTest, AChaseRecallsTheLastSystemThenTheLastEnginePreset)
{
    Bind();
    CheckChaseRecallsTheLastSystemThenTheLastEnginePreset({4});
}

// 16 channels only on the AES board with software above 1.7.0.
TEST_F(OspreyBallTest, ChannelCountByBoardAndSoftware)
{
    Bind();
    // Neither condition is enough alone: the first row has the software without the board, the
    // second the board with 1.7.0 exactly. The last row shows that the version is compared as a
    // whole, since 2.0.0 has a lower middle and last part than 1.7.1 and still counts as newer.
    const struct { const char* name; int32_t board, software, channels; } cases[] = {
        { "SDI, newer software", 0, 0x010701, 8 },
        { "AES, software 1.7.0", 1, 0x010700, 8 },
        { "AES, newer software", 1, 0x010701, 16 },
        { "AES, 2.0.0", 1, 0x020000, 16 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(0, 1, 2012, c.board);
        Report(0, 1, 2004, c.software);
        // The cases share one ball, so the channels are set up again once both words are in; the
        // count then belongs to this row and not to the one before.
        ball->InitChannels();
        EXPECT_EQ(ball->GetChannelCount(), c.channels);
        // A channel counts as enabled whatever the number of channels. Even the first one past the
        // end and channel 100 answer true, so callers have to keep to GetChannelCount themselves.
        for (int channel : {0, c.channels - 1, c.channels, 100})
            EXPECT_TRUE(ball->IsChannelEnabled(channel)) << channel;
    }
}

// The Spinel editor keeps the user's fader assignments in its engine's block, relative to it.
TEST_F(OspreyBallTest, AUserFaderIsKeptRelativeToTheSpinelEditorsEngine)
{
    Bind();
    // The editors are made by hand with an engine index and a parameter type: engine 1 with type 4
    // is E2, engine 0 with type 3 is E1. The group number is what sets a Spinel editor apart from
    // the empty one.
    AvocetAlgoNoneBall spinel2(1, 4, OspreyParamGroupSpinel::GROUP, "Spinel");
    AvocetAlgoNoneBall general1(0, 3, 0, "none");
    // Fader 2, counted from 0, lives in word 413 + 2 = 415. Assigning id 427 to it stores 427 -
    // 387 = 40. The clearing value -1 is stored as it is; made relative it would turn into -388
    // and no longer mean an empty fader.
    const struct { const char* name; AlgoBall* editor; int fader; int32_t id; uint8_t type; int32_t word, stored; bool kept; } cases[] = {
        { "E2's fader 3", &spinel2, 2, 387 + 40, 4, 413 + 2, 40, true },
        { "E2's fader 6 cleared", &spinel2, 5, -1, 4, 413 + 5, -1, true },
        { "E1's empty editor keeps none", &general1, 0, 298 + 35, 3, 324, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The word starts at 7, a value no row stores, so an assignment that is ignored can be
        // told from one that wrote something.
        Report(c.type, 9, c.word, 7);
        ball->SetUserFaderParam(c.editor, c.fader, c.id);
        EXPECT_EQ(ball->GetParamValue(c.type, 9, c.word), c.kept ? c.stored : 7);
    }
}

// Which stamps, counts, fader refreshes and widgets a change of the unit moves.
TEST_F(OspreyBallTest, ChangesMoveStampsCountsFadersAndWidgets)
{
    Bind();
    // The number after the id is the stamp expected to move, with -1 for none; the three flags
    // stand for fader words, route words and label texts. Rows sit on both sides of each border:
    // in the scene 81 still stamps and 82 refreshes faders, in the routing 118 gives way to 119
    // and 121 to 122. Moving a range by one word makes at least one of these rows fail.
    const ChangeCase cases[] = {
        { "scene, first", 1, 0, 58, 1, false, false, false },
        { "scene, last stamped", 1, 0, 81, 1, false, false, false },
        { "scene, fader words", 1, 0, 82, -1, true, false, false },
        { "scene, last fader word", 1, 0, 89, -1, true, false, false },
        { "scene, past them", 1, 0, 90, -1, false, false, false },
        { "routing, first general word", 2, 0, 95, 2, false, false, false },
        { "routing, last stamped", 2, 0, 118, 2, false, false, false },
        { "routing, fader words", 2, 0, 119, -1, true, false, false },
        { "routing, last general word", 2, 0, 121, -1, true, false, false },
        { "routing, first route", 2, 0, 122, -1, false, true, false },
        { "routing, last route", 2, 0, 171, -1, false, true, false },
        { "engine 1, offset 0", 3, 9, 298, 3, false, false, false },
        { "engine 1, offset 23", 3, 9, 321, 3, false, false, false },
        { "engine 2, user fader", 4, 9, 387 + 31, -1, true, false, false },
        { "engine 2, offset 33", 4, 9, 387 + 33, -1, false, false, false },
        { "engine 2, Spinel fader", 4, 1, 387 + 35, -1, false, false, false },
        { "label text", 0, 1, 493, -1, false, false, true },
        { "last label text", 0, 1, 661, -1, false, false, true },
        { "before the labels", 0, 1, 482, -1, false, false, false },
    };
    // The scene and routing blocks' words reach no parameter of the ball's groups.
    CheckWhatChangesMove(cases, [](OspreyBall& b, const ChangeCase& c) -> Param* {
        return c.type == 1 || c.type == 2 ? nullptr : GroupParam(b, c);
    });
}

// A changed algorithm word (323, 412) puts that algorithm's editor on its engine's page.
TEST_F(OspreyBallTest, AChangedAlgorithmWordSwapsTheEnginesEditor)
{
    Bind(2);
    for (int e = 0; e < OspreyBall::OSPREY_ENGINES; ++e) {
        SCOPED_TRACE(e);
        const auto type = static_cast<uint8_t>(3 + e);
        const int32_t selector = (e == 0 ? 298 : 387) + 25;
        EXPECT_EQ(ball->GetEnginePageOf(e).GetAlgorithm(), OspreyEnginePage::SPINEL);
        // Report alone does not touch the page. The editor is exchanged when the ball spreads the
        // change, so each new value needs its DistributeChangedParams before the page is asked.
        Report(type, 9, selector, 0);
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetEnginePageOf(e).GetAlgorithm(), 0);
        // The other engine's page must not follow. While E1 is tested, E2 still has its Spinel;
        // while E2 is tested, E1 is empty because the previous turn ended by setting it to 0.
        EXPECT_EQ(ball->GetEnginePageOf(1 - e).GetAlgorithm(), e == 0 ? OspreyEnginePage::SPINEL : 0);
        Report(type, 9, selector, 1);
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetEnginePageOf(e).GetAlgorithm(), OspreyEnginePage::SPINEL);
        // This turn ends on the empty editor on purpose: the next one relies on finding 0 there,
        // which also tells the two pages apart.
        Report(type, 9, selector, 0);
        ball->DistributeChangedParams();
    }
}

// VersionMessage is called on the class, so no ball or fixture is needed. It chooses a text from
// the two table versions and the software's age, and the flag passed with them carries over
// whether the notice was already given.
TEST(OspreyBallMessages, VersionTextsBySoftwareAndTables)
{
    const std::string device = "Please update the device software.";
    const std::string helm = "Please update the Hv Helm software.";
    const std::string notice = "For the time being, you can go ahead and control the unit\nbut not all functions";
    const std::string sixteen = "Not all functions may work as expected and 16 channels\nare not supported.";
    // The flag matters to just one text. The notice for an older table is held back once it is
    // set, as in the 2/1 row, while the 16 channels message comes again even then. A conflict
    // leaves the flag as it was.
    const struct {
        const char* name;
        int32_t control, status;
        bool newer, shownBefore;
        std::string part;
        bool shownAfter;
    } cases[] = {
        { "2/2, newer software", 2, 2, true, false, "", false },
        { "1/2, newer software", 1, 2, true, false, notice, true },
        { "2/1, newer software, told since binding", 2, 1, true, true, "", true },
        { "2/2, software 1.7.0: the 16 channels", 2, 2, false, false, sixteen, true },
        { "2/2, software 1.7.0, told before: again", 2, 2, false, true, sixteen, true },
        { "1/1, older software: the 16 channels", 1, 1, false, false, sixteen, true },
        { "3/2: newer control tables", 3, 2, true, false, helm, false },
        { "2/3, older software: the conflict alone", 2, 3, false, false, helm, false },
        { "1/3: one older than served", 1, 3, true, false, device, false },
        { "0/5", 0, 5, true, false, device, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both versions must be known, that is above 0, and one must exceed 2. So 3/2 is a
        // conflict, but 0/5 is not one here; its control version of 0 is added in the call below
        // and leads to the device text.
        const bool conflict = c.control > 0 && c.status > 0 && (c.control > 2 || c.status > 2);
        // A conflict rules out the older-table notice: 1/3 has a control version of 1, yet it must
        // give the conflict's text alone.
        const bool older = !conflict && (c.control == 1 || c.status == 1);
        bool shown = c.shownBefore;
        // The call takes the status version before the control version, the reverse of the table's
        // columns. Swapping them would go unnoticed in rows such as 2/2 but would mix up 1/3 and
        // 3/2.
        const std::string text = OspreyBall::VersionMessage(conflict || c.control == 0, older, c.newer, c.status,
                                                            c.control, shown);
        // An empty part means that no text at all may come. It needs its own branch because a
        // search for an empty string succeeds in any text.
        if (c.part.empty())
            EXPECT_EQ(text, "");
        else
            EXPECT_NE(text.find(c.part), std::string::npos) << text;
        EXPECT_EQ(shown, c.shownAfter);
        // The device's name belongs to the notices for a usable unit; the texts for a conflict or
        // a control version of 0 do without it.
        if (!text.empty())
            EXPECT_EQ(text.find("Osprey") != std::string::npos, !conflict && c.control != 0) << text;
    }
}

// ---- against the simulated unit ----

class OspreyBallLink : public OspreyBallTest, protected SimulatedUnitLink {
protected:
    // Without the simulator's script these tests are skipped, not failed. The skip returns from
    // here, so the base set-up does not run.
    void SetUp() override
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        OspreyBallTest::SetUp();
    }
    // The ball goes before the simulator, so its task is ended while the unit is still there and
    // not in the middle of noticing a lost link.
    void TearDown() override
    {
        OspreyBallTest::TearDown();
        ball.reset();
        sim.Stop();
    }
    // The simulated unit with `extra` options, the ball bound to it; the task's thread runs.
    void StartUnit(const std::vector<std::string>& extra)
    {
        Bind();
        StartSimulatedUnit("osprey", extra, *ball);
        // A failed ASSERT inside the starting helper returns from that helper alone, so the
        // failure has to be looked up here before going on.
        if (HasFatalFailure())
            return;
        // PassUntil hands this thread id to the clock helper, and it is 0 until the task's thread
        // has come up. Moving time before that would leave the helper without a thread to watch.
        ASSERT_TRUE(WaitFor([&] { return ball->GetOspreyTask()->GetThreadId() != 0; }));
    }
    // Moves time on in steps, the ball spreading after each, until `done`; the dialog modes seen.
    bool PassUntil(const std::function<bool()>& done, uint32_t ms = 60000, uint32_t step = 100)
    {
        return PassSpreading(*ball, static_cast<pid_t>(ball->GetOspreyTask()->GetThreadId()), done, ms, step, [&] {
            // A mode is added when it differs from the last one, so a dialog that stays up for
            // many steps gives a single entry and the list reads as the order of changes.
            if (modes.empty() || modes.back() != ball->GetDialogMode())
                modes.push_back(ball->GetDialogMode());
        });
    }
    bool PassUntilRead() { return PassUntil([&] { return ball->GetOspreyTask()->IsRequestDone(); }); }
    // The messages shown after the reading, each closed with OK.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> shown;
        // OK on one message can bring up the next, so the dialog is asked again after each press.
        // The limit of 4 ends the loop if a message does not close.
        for (int i = 0; i < 4 && ball->GetDialogMode() == DeviceDialog::DIALOG_ERROR; ++i) {
            shown.push_back(ball->GetDialogText());
            ball->Notify(NOTIFY_ACTIVATED, ball->GetDialog().Button(0), 0);
        }
        return shown;
    }

    // Filled by PassUntil and kept from one call to the next, so a test that starts a second unit
    // has to clear it first.
    std::vector<int32_t> modes;
};

// Not detected without services, connecting, retrieving, then closed: a unit with the program's
// tables and newer software has nothing to tell.
TEST_F(OspreyBallLink, TheDialogsFollowTheLinkFromNotDetectedToClosed)
{
    // This first ball has no unit behind it, which is what not detected needs. StartUnit binds
    // again below, and the rest of the test runs on that ball.
    Bind();
    ball->DistributeChangedParams();
    EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_NOT_DETECTED);
    StartUnit({"--sw-version", "0x010701"});
    // The list starts with the mode already seen above. If the new ball still shows it during the
    // first steps, nothing is added, so the expected list is the same however long that lasts.
    modes.push_back(DeviceDialog::DIALOG_NOT_DETECTED);
    // Both conditions are needed: the task can be done with its request while the retrieving
    // dialog is still up, as the dialog changes when the ball spreads.
    ASSERT_TRUE(PassUntil([&] {
        return ball->GetOspreyTask()->IsRequestDone() && ball->GetDialogMode() == DeviceDialog::DIALOG_NONE;
    })) << log.All();
    const std::vector<int32_t> expected = {DeviceDialog::DIALOG_NOT_DETECTED, DeviceDialog::DIALOG_CONNECTING,
                                           DeviceDialog::DIALOG_RETRIEVING, DeviceDialog::DIALOG_NONE};
    EXPECT_EQ(modes, expected);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(log.Count("returning NULL"), 0u) << log.All();
}

// After the reading: the software messages the unit's versions and software word call for, the
// retrieval error of a stage left unanswered (the system status, stage 7).
TEST_F(OspreyBallLink, TheMessagesAfterTheReading)
{
    // Each part stands for one message expected, in order, and an empty list for none. Every row
    // but the fourth and fifth keeps both tables within what the program serves, so its software
    // word or fault alone decides the text.
    const struct { const char* name; std::vector<std::string> options; std::vector<std::string> parts; } cases[] = {
        { "2/2, software 1.7.1", {"--sw-version", "0x010701"}, {} },
        { "1/2, software 1.7.1", {"--control-version", "1", "--sw-version", "0x010701"},
          {"Please update this Osprey at your convenience.\nFor the time being, you can go ahead and control the unit\nbut"} },
        { "2/2, software 1.7.0", {"--sw-version", "0x010700"}, {"and 16 channels\nare not supported."} },
        { "control 3", {"--control-version", "3", "--sw-version", "0x010701"}, {"Please update the Hv Helm software."} },
        { "control 1 with status 3", {"--control-version", "1", "--status-version", "3"},
          {"Please update the device software."} },
        { "the system status withheld", {"--sw-version", "0x010701", "--fault", "status:2 mute always"},
          {"'\n(Error code:7)\n\nTo prevent data corruption"} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartUnit(c.options));
        ASSERT_TRUE(PassUntilRead()) << log.All();
        // The reading ends in the task; its messages are put up by this spreading, so collecting
        // them earlier could find none.
        ball->DistributeChangedParams();
        const std::vector<std::string> shown = Messages();
        // The sizes must match before the loop, which indexes the expected parts by the messages
        // shown. The first message is printed to tell which one came unasked.
        ASSERT_EQ(shown.size(), c.parts.size()) << (shown.empty() ? "" : shown[0]);
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_NE(shown[i].find(c.parts[i]), std::string::npos) << shown[i];
        EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_NONE);
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_NONE) << "each message once per reading";
        // Every row needs a unit with other options, so ball and simulator are taken down in the
        // same order as in TearDown and the mode list is emptied for the next start.
        ball->Shutdown();
        ball.reset();
        sim.Stop();
        modes.clear();
    }
}

// The system group's board rows come on the UI thread once a reading is done, and follow the board
// the unit reports when it comes back with the other one; the channel count follows.
TEST_F(OspreyBallLink, TheBoardRowsFollowTheBoardOfEachReading)
{
    ASSERT_NO_FATAL_FAILURE(StartUnit({"--board", "aes", "--sw-version", "0x010701"}));
    OspreyParamGroupSysGlobal& system = ball->GetSystemGroup();
    // StartUnit has waited for the thread and not for a reading, so the board is still unknown,
    // which is -1.
    EXPECT_EQ(system.GetIoKind(), -1);
    ASSERT_TRUE(PassUntilRead()) << log.All();
    ball->DistributeChangedParams();
    EXPECT_EQ(system.GetIoKind(), AvocetParamGroupSysGlobal::IO_AES);
    ASSERT_NE(system.GetParam(2078), nullptr);
    EXPECT_EQ(system.GetParam(2078)->GetDef()->name, std::string("AES 15/16"));
    EXPECT_EQ(system.GetParamMax(ball.get(), 43), 7);
    ball->InitChannels();
    EXPECT_EQ(ball->GetChannelCount(), 16);
    // The first reading has left IsRequestDone true. Without this count the wait below would be
    // over at once, with the old board still in place.
    const uint32_t readings = ball->GetOspreyTask()->GetReadingsEnded();
    // A search from the end limited to position 0 is a test for the beginning: the simulator's
    // answer must start with OK.
    EXPECT_EQ(sim.Command("osprey-board sdi").rfind("OK", 0), 0u);
    ASSERT_TRUE(PassUntil([&] {
        return ball->GetOspreyTask()->GetReadingsEnded() > readings && ball->GetOspreyTask()->IsRequestDone();
    })) << log.All();
    ball->DistributeChangedParams();
    EXPECT_EQ(system.GetIoKind(), AvocetParamGroupSysGlobal::IO_SDI);
    // The same group object is asked as before, so this shows that the AES row was taken out and
    // not just joined by the SDI ones.
    EXPECT_EQ(system.GetParam(2078), nullptr);
    ASSERT_NE(system.GetParam(2079), nullptr);
    EXPECT_EQ(system.GetParam(2079)->GetDef()->name, std::string("Input Status"));
    ball->InitChannels();
    EXPECT_EQ(ball->GetChannelCount(), 8);
}

// The strip on the select page: its level bars follow the router levels the unit sends, and its
// engine lines name the engines' presets the unit reports.
TEST_F(OspreyBallLink, TheStripFollowsTheUnitsLevelsAndNames)
{
    ASSERT_NO_FATAL_FAILURE(StartUnit({"--sw-version", "0x010701"}));
    ASSERT_TRUE(PassUntilRead()) << log.All();
    PanelBall place;
    ASSERT_TRUE(place.Create(0, 0, 200, 75, COLOR_PANEL, 0, &root));
    ball->CreateMonitor(&place);
    ASSERT_NE(ball->GetMonitor(), nullptr);
    MeterStrip& bar = ball->GetMonitor()->GetStrip(0, 0);   // input 1
    std::vector<int32_t> pixels;
    // Two levels are sent and their bar positions compared with each other, so the test does not
    // depend on the pixels a level comes to.
    for (const int32_t level : {-400, -50}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(sim.Command("osprey-level input 1 " + std::to_string(level)).rfind("OK", 0), 0u);
        EXPECT_TRUE(PassUntil([&] {
            ball->GetMonitor()->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
            return ball->GetMeterValue(2, 1) == level;
        }, 5000)) << ball->GetMeterValue(2, 1);
        // The value may have arrived after the monitor's last notice in the wait. One more notice
        // makes the bar take it up before its position is read.
        ball->GetMonitor()->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        pixels.push_back(bar.PixelPosition());
    }
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_NE(pixels[1], pixels[0]) << "input 1's bar moves with its level";
    ASSERT_EQ(sim.Command("osprey-text E1 name Upmix One").rfind("OK", 0), 0u);
    EXPECT_TRUE(PassUntil([&] { return ball->GetParamString(3, 9, 299, 306) == "Upmix One"; }, 5000))
        << ball->GetParamString(3, 9, 299, 306);
}

// The levels by the unit's status words, with the link running and the unit read.
TEST_F(OspreyBallLink, ErrorAndWarningLevels)
{
    ASSERT_NO_FATAL_FAILURE(StartUnit({"--sw-version", "0x010701"}));
    ASSERT_TRUE(PassUntilRead()) << log.All();
    // Word 26 says how a missing power supply counts, 2 as an error and 1 as a warning; with 2025
    // at 3 both are on and neither comes. Bypass turns the sync error of its row into a warning of
    // 100, and being clock master warns on the AES board alone.
    const struct { const char* name; std::vector<std::pair<int32_t, int32_t>> words; int32_t error, warning; } cases[] = {
        { "all well", {}, 0, 0 },
        { "power 1 set to error", {{26, 2}, {2025, 1}}, 100, 0 },
        { "power 2 set to warn", {{26, 1}, {2025, 2}}, 0, 100 },
        { "power both on, set to error", {{26, 2}, {2025, 3}}, 0, 0 },
        { "sync error", {{2026, 3}}, 100, 0 },
        { "alert error", {{2027, 3}}, 100, 0 },
        { "signal error", {{2028, 3}}, 100, 0 },
        { "the unit bypassed: no error", {{39, 1}, {2026, 3}}, 0, 100 },
        { "sync warning", {{2026, 2}}, 0, 100 },
        { "alert warning", {{2027, 2}}, 0, 100 },
        { "signal warning", {{2028, 2}}, 0, 100 },
        { "silence", {{2029, 1}}, 0, 100 },
        { "clock master on the AES board", {{2012, 1}, {41, 1}}, 0, 100 },
        { "clock master on the SDI board", {{2012, 0}, {41, 1}}, 0, 0 },
    };
    // Written in this order before each row, so nothing is left over from the row before. Word
    // 2025 is listed twice and ends at 3, both supplies on.
    const std::vector<std::pair<int32_t, int32_t>> well = {{26, 0}, {2025, 0}, {2025, 3}, {2026, 1}, {2027, 1},
                                                           {2028, 1}, {2029, 0}, {39, 0}, {41, 0}, {2012, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [id, value] : well)
            Report(0, 1, id, value);
        for (const auto& [id, value] : c.words)
            Report(0, 1, id, value);
        EXPECT_EQ(ball->GetErrorLevel(), c.error);
        EXPECT_EQ(ball->GetWarningLevel(), c.warning);
    }
    // The link gone: an error, no warning.
    sim.Stop();
    // The loss is noticed as the clock moves on, not at the moment the simulator stops. The last
    // row ended with both levels at 0, so the 100 below comes from the link.
    ASSERT_TRUE(PassUntil([&] { return ball->GetOspreyTask()->GetComState() != AvocetSyncTask::COMSTATE_RUNNING; }))
        << log.All();
    EXPECT_EQ(ball->GetErrorLevel(), 100);
    EXPECT_EQ(ball->GetWarningLevel(), 0);
}

}  // namespace

}  // namespace OspreyBallTestLocal
