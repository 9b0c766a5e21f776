/*
 * Drives a PloverBall through reported parameters and direct calls, then reads back what its
 * pages, buttons and dialogs show. Bind builds the ball and has to come before any use of it;
 * Report leaves a value pending, and DistributeChangedParams carries it to the engine pages. Many
 * tests are tables run in order on one ball, so a row starts from the state the row before it
 * left, and reordering rows can change what they prove. The version texts are checked without a
 * ball, through a static function.
 */
#include "units/plover/PloverBall.h"

#include "device/AlgoBall.h"
#include "device/DeviceDialog.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "device/params/Param.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/plover/PloverAlgoEgretBall.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace PloverBallTestLocal {

namespace {

class PloverBallTest : public avocettest::UnitBallTest<PloverBall> {
protected:
    PloverBallTest() : UnitBallTest("0001_Plover_1") {}
};

TEST_F(PloverBallTest, ParamGroupsByTypeAndGroup)
{
    Bind();
    SysLogCapture log;
    // Types 3 to 6 stand for engines 1 to 4. A failed lookup has two forms: an algorithm the
    // engine cannot run, or type 255, gives a silent null, while scene, routing, an unexpected
    // group or a type past the engines gives null with a warning.
    const struct { const char* name; uint8_t type, group; bool found; bool warns; } cases[] = {
        { "system group 1", 0, 1, true, false },
        { "system group 0, the same", 0, 0, true, false },
        { "engine 1 general", 3, 9, true, false },
        { "engine 4 general", 6, 9, true, false },
        { "engine 3 group 0", 5, 0, true, false },
        { "engine 1 Cobalt", 3, 4, true, false },
        { "engine 2 Cobalt", 4, 4, true, false },
        { "engine 3 runs no Cobalt", 5, 4, false, false },
        { "engine 1 Kyanite", 3, 7, true, false },
        { "engine 2 Kyanite", 4, 7, true, false },
        { "engine 3 runs no Kyanite", 5, 7, false, false },
        { "engine 3 loudness meter", 5, 5, true, false },
        { "engine 4 loudness meter", 6, 5, true, false },
        { "engine 1 runs no loudness meter", 3, 5, false, false },
        { "scene", 1, 0, false, true },
        { "routing", 2, 0, false, true },
        { "no type", 255, 3, false, false },
        { "an engine's other group", 4, 3, false, true },
        { "past the engines", 7, 9, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        ParamGroupBase* group = ball->GetParamGroup(c.type, c.group);
        EXPECT_EQ(group != nullptr, c.found);
        // A uint8_t promotes to int in std::to_string, so type 255 appears as the digits "255" and
        // not as a character.
        const std::string line = "Warning: PloverBall::GetParamGroup(..) returning NULL (Preset Type: "
                                 + std::to_string(c.type) + ", ParamGroup: " + std::to_string(c.group) + ")";
        EXPECT_EQ(log.CountExact(line), c.warns ? 1u : 0u);
    }
    // Compares pointers: groups 0 and 1 of the system type have to be one object, not two with
    // equal content.
    EXPECT_EQ(ball->GetParamGroup(0, 0), ball->GetParamGroup(0, 1));
    // Engine 3's block: 192..196, 201..204, 217..223; 226 lies past it.
    ParamGroupBase* engine3 = ball->GetParamGroup(5, 9);
    // Takes the first and last id of each of the three runs, so a run that is one too short shows
    // up here.
    for (int32_t id : {192, 196, 201, 204, 217, 223})
        EXPECT_NE(engine3->GetParam(id), nullptr) << id;
    // Probes the gaps between the runs: 197 follows the first run, 205 and 216 are both ends of
    // the second gap, and 226 is beyond the last run.
    for (int32_t id : {197, 205, 216, 226})
        EXPECT_EQ(engine3->GetParam(id), nullptr) << id;
}

TEST_F(PloverBallTest, PagesReachFromTheStatusBarToTheFaderRow)
{
    Bind();
    for (int e = 0; e < PloverBall::ENGINES; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ball->GetEnginePageOf(e).GetRect(), UiRect(0, 62, 640, 438));
    }
}

TEST_F(PloverBallTest, TheDeviceNameIsCentredBeforeTheLibraryTab)
{
    Bind();
    // The header text's box (140, 4, 110 wide); the Library tab begins at x 264.
    const UiRect& title = ball->GetTitle().GetRect();
    EXPECT_EQ(title.left, 140);
    EXPECT_EQ(title.right, 250);
    // 140 + 110 = 250, which leaves 14 before the tab at 264.
    EXPECT_LT(title.right, 264);
}

TEST_F(PloverBallTest, TheAlgorithmSelectorSwapsTheEditorOnce)
{
    Bind();
    // Each id is the algorithm selector of its own engine, and type is the engine index plus 3.
    // The third row leaves M1 without an editor, so the fourth shows that an editor comes back
    // after an unknown algorithm.
    const struct { const char* name; int engine; uint8_t type; int32_t id; int32_t algorithm; bool editor; } cases[] = {
        { "E1 runs Kyanite", 0, 3, 343, 7, true },
        { "E2 runs nothing", 1, 4, 481, 0, true },
        { "M1 runs an unknown algorithm", 2, 5, 217, 9, false },
        { "M1 back to the loudness meter", 2, 5, 217, 5, true },
        { "M2 cannot run Cobalt", 3, 6, 280, 4, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(c.type, 9, c.id, c.algorithm);
        // Read between the report and its distribution: the reported algorithm has not reached the
        // page yet, so this is still the old editor.
        AlgoBall* before = ball->GetEditor(c.engine);
        ball->DistributeChangedParams();
        AlgoBall* after = ball->GetEditor(c.engine);
        EXPECT_EQ(after != nullptr, c.editor);
        if (after) {
            EXPECT_NE(after, before);
            EXPECT_EQ(after->m_ParamGroup, c.algorithm);
        }
        // The page keeps the reported number even where no editor exists for it, as with 9 on M1
        // and 4 on M2.
        EXPECT_EQ(ball->GetEnginePageOf(c.engine).GetAlgorithm(), c.algorithm);
        // With nothing newly reported, a second distribution must keep the same editor object;
        // rebuilding it would lose the state of the page the user has open.
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetEditor(c.engine), after);
    }
    ball->SetEngineAlgorithm(4, 4);   // no fifth engine
    // Valid indexes run from 0 to 3. Neither call has an expectation; the test asks just that an
    // index on either side of the range returns.
    ball->SetEngineAlgorithm(-1, 4);
}

TEST_F(PloverBallTest, TheBypassShowsForTheProcessingAlgorithmsAndTheResetForKyanite)
{
    Bind();
    // Rows of one engine build on each other: E1 goes from Cobalt to Kyanite to nothing, and E2
    // from Kyanite back to Cobalt, which shows the Reset button going away again as well as
    // appearing.
    const struct { const char* name; int engine; int32_t algorithm; bool bypass, reset; } cases[] = {
        { "E1 Cobalt", 0, 4, true, false },
        { "E1 Kyanite", 0, 7, true, true },
        { "E2 Kyanite", 1, 7, true, true },
        { "E2 back to Cobalt", 1, 4, true, false },
        { "E1 nothing", 0, 0, false, false },
        { "M1 loudness meter", 2, 5, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetEngineAlgorithm(c.engine, c.algorithm);
        PloverEnginePage& page = ball->GetEnginePageOf(c.engine);
        EXPECT_EQ(page.IsBypassShown(), c.bypass);
        if (c.bypass)
            EXPECT_EQ(page.GetStateButton().Text(0), "Bypass");   // the Cobalt "Bypass" names it
        EXPECT_EQ(page.GetResetButton() != nullptr, c.reset);
        // The Reset button drives the engine's Kyanite Reset (offset 60 of 318 or 456).
        if (c.reset && page.GetResetButton()) {
            Param* reset = page.GetResetButton()->GetParam();
            ASSERT_NE(reset, nullptr);
            EXPECT_EQ(reset->GetId(), c.engine == 0 ? 378 : 516);
        }
    }
    // The ids follow from the arguments, not from what the page runs: by now E1 runs nothing and
    // E2 runs Cobalt. Both lie 34 past the bases named above, 318 + 34 = 352 and 456 + 34 = 490,
    // and the loudness meter, having no bypass, gives 0.
    EXPECT_EQ(ball->GetEnginePageOf(0).BypassIdOf(0, 4), 352);
    EXPECT_EQ(ball->GetEnginePageOf(1).BypassIdOf(1, 7), 490);
    EXPECT_EQ(ball->GetEnginePageOf(1).BypassIdOf(1, 5), 0);
}

// 2044 says which engines a GPI reset addresses; 2046 that the GPI controls the processing.
TEST_F(PloverBallTest, ResetAndBypassFollowTheGpiState)
{
    Bind();
    // Both engines need Kyanite here, because the Reset button exists for that algorithm alone and
    // the loop dereferences the button of each engine.
    ball->SetEngineAlgorithm(0, 7);
    ball->SetEngineAlgorithm(1, 7);
    // Under GPI control the Bypass is inactive in all three rows, but E1's Reset stays active
    // while E1 itself is in active reset (13) and not while E2 is (14). Note that 6 lights both
    // lamps and 14 only E2's, so the lamps cannot be told from one bit per engine.
    const struct { const char* name; int32_t reset, gpi; bool led1, led2, amber1, active1, bypassActive; } cases[] = {
        { "idle", 0, 0, false, false, false, true, true },
        { "reset history E1", 4, 0, true, false, false, true, true },
        { "both processing engines", 6, 0, true, true, false, true, true },
        { "active reset of E1", 13, 0, true, false, true, true, true },
        { "under GPI control", 0, 1, false, false, false, false, false },
        { "active reset of E1 under GPI control", 13, 1, true, false, true, true, false },
        { "E2 under GPI control", 14, 1, false, true, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are reported before the one distribution, so the pages see the new pair
        // together and not a mix with the previous row.
        Report(0, 1, 2044, c.reset);
        Report(0, 1, 2046, c.gpi);
        ball->DistributeChangedParams();
        PloverEnginePage& e1 = ball->GetEnginePageOf(0);
        ASSERT_NE(e1.GetResetButton(), nullptr);
        EXPECT_EQ(e1.GetResetButton()->IsLedLit(), c.led1);
        EXPECT_EQ(ball->GetEnginePageOf(1).GetResetButton()->IsLedLit(), c.led2);
        EXPECT_EQ(e1.GetResetButton()->IsInactive(), !c.active1);
        // The amber state is asked of the page's rule for engine 0, with the same two values, and
        // not read from the button.
        EXPECT_EQ(AvocetUnitEnginePage::LookOf(c.reset, c.gpi != 0, 0).amberBoth, c.amber1);
        EXPECT_EQ(e1.GetStateButton().IsInactive(), !c.bypassActive);
        // The meter engines' loudness editors open on their Radar page, which keeps the cover off.
        for (int e = 0; e < PloverBall::ENGINES; ++e)
            EXPECT_EQ(ball->GetEnginePageOf(e).IsCovered(), c.gpi != 0 && e < 2) << e;
    }
}

TEST_F(PloverBallTest, TheStartPageShowsItsEngineWithTheFadersOnIt)
{
    // Start value n opens engine index n - 1, so 4 gives index 3. 0 opens the system page, written
    // here as engine -1.
    const struct { const char* name; int32_t start; int engine; bool selector; } cases[] = {
        { "Frame", 0, -1, false },
        { "E4", 4, 3, true },
        { "E2", 2, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass has no ball yet. Later passes shut the old one down before destroying it,
        // since the start page is chosen when Bind builds a new ball.
        if (ball)
            ball->Shutdown();
        ball.reset();
        Bind(c.start);
        for (int e = 0; e < PloverBall::ENGINES; ++e)
            EXPECT_EQ(ball->GetEnginePageOf(e).IsVisible(), e == c.engine) << e;
        EXPECT_EQ(ball->GetSystemPage().IsVisible(), c.engine < 0);
        // The system page has no engine of its own, so the selection rests on index 0 there; max
        // turns -1 into that.
        EXPECT_EQ(ball->GetSelectedEngine(), std::max(c.engine, 0));
        EXPECT_EQ(ball->GetFaderSelector().IsEnabled(), c.selector);
    }
}

TEST(PloverBallMessages, VersionTextsByControlAndStatusTables)
{
    const std::string device = "Please update the device software.";
    const std::string helm = "Please update the Hv Helm software.";
    const std::string notice = "Please update this Plover at your convenience.";
    // The task's rules: control 3 or 4 with status 2 or 3 are served, 3 and 2 being older tables.
    const struct { const char* name; int32_t control, status; bool shownBefore; std::string part; } cases[] = {
        { "4/3: the tables this program knows", 4, 3, false, "" },
        { "3/3: older control tables", 3, 3, false, notice },
        { "4/2: older status tables", 4, 2, false, notice },
        { "4/2, told since binding", 4, 2, true, "" },
        { "4/4: newer status tables", 4, 4, false, helm },
        { "5/3: newer control tables", 5, 3, false, helm },
        { "2/3: older than served", 2, 3, false, device },
        { "4/1: status older than served", 4, 1, false, device },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function takes these two findings ready-made, so the test derives them from the rule
        // above. For 4/2 conflict is false and older true, which gives the notice; for 4/4
        // conflict is true and older false, which gives the Helm text.
        const bool conflict = (c.control != 3 && c.control != 4) || (c.status != 2 && c.status != 3);
        const bool older = c.control == 3 || c.status == 2;
        bool shown = c.shownBefore;
        // Status goes before control, the reverse of the table's columns. Both are int32_t, so a
        // swap would compile unnoticed.
        const std::string text = PloverBall::VersionMessage(conflict, older, c.status, c.control, shown);
        // An empty part needs its own check, because find("") succeeds in any text.
        if (c.part.empty())
            EXPECT_EQ(text, "");
        else
            EXPECT_NE(text.find(c.part), std::string::npos) << text;
        // Giving the notice sets the flag, which keeps it from being repeated; the conflict texts
        // leave the flag as it was.
        EXPECT_EQ(shown, c.shownBefore || c.part == notice);
    }
}

TEST_F(PloverBallTest, AChaseRecallsTheLastSystemThenTheLastEnginePreset)
{
    Bind();
    CheckChaseRecallsTheLastSystemThenTheLastEnginePreset({1});
}

// A slot whose unit has no services (never found, or lost) offers Detect and Remove.
TEST_F(PloverBallTest, WithoutServicesTheNotDetectedDialogShows)
{
    Bind();
    EXPECT_FALSE(ball->HasConnectionPath());
    ball->DistributeChangedParams();
    EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_NOT_DETECTED);
    EXPECT_TRUE(ball->IsDialogShown());
    // The condition still holds on the next pass, and the dialog has to keep its mode.
    ball->DistributeChangedParams();
    EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_NOT_DETECTED);
}

// On a PC the meter engines keep a loudness log beside the editor: its tab shows with the loudness
// meter, an engine that stops running anything goes back to its editor, and the GPI cover stays off
// the log.
TEST_F(PloverBallTest, TheMeterEnginesLogTabFollowsTheLoudnessMeter)
{
    Bind(3);
    ball->SetPortConnection(1, "COM1", 0);   // a path to the unit: the log can be fetched
    // A processing engine has no log page object at all, as opposed to a hidden tab, so callers
    // must expect null.
    EXPECT_EQ(ball->GetEnginePageOf(0).GetLogPage(), nullptr);
    EXPECT_FALSE(ball->HasLoudnessLog(0));
    PloverEnginePage& m1 = ball->GetEnginePageOf(2);
    ASSERT_NE(m1.GetLogPage(), nullptr);
    AvocetEditPage& edit = m1.GetEditPage();
    // The order carries the test: the second row opens the log, 9 leaves it open although its tab
    // is gone, 0 closes it, and the return of the meter brings back the tab without reopening the
    // log.
    const struct { const char* name; int32_t algorithm; bool openLog, tab, log, logShown; } cases[] = {
        { "the loudness meter", 5, false, true, true, false },
        { "its log opened", 5, true, true, true, true },
        { "an unknown algorithm keeps the page", 9, false, false, false, true },
        { "nothing goes back to the editor", 0, false, false, false, false },
        { "the meter again", 5, false, true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetEngineAlgorithm(2, c.algorithm);
        if (c.openLog)
            edit.Notify(NOTIFY_ACTIVATED, &m1.GetLogPage()->Tab(), 0);
        EXPECT_EQ(m1.GetLogPage()->Tab().IsVisible(), c.tab);
        EXPECT_EQ(ball->HasLoudnessLog(2), c.log);
        EXPECT_EQ(m1.GetLogPage()->IsVisible(), c.logShown);
        EXPECT_EQ(edit.GetEditPage().IsVisible(), !c.logShown);
    }
    // The GPI cover: off while the log shows, back with the editor's tab.
    edit.Notify(NOTIFY_ACTIVATED, &m1.GetLogPage()->Tab(), 0);
    Report(0, 1, 2046, 1);
    ball->DistributeChangedParams();
    EXPECT_FALSE(m1.IsCovered());
    // E1 is covered in the same pass, which proves that the GPI state arrived and that the open
    // log is what keeps M1 uncovered.
    EXPECT_TRUE(ball->GetEnginePageOf(0).IsCovered());
    edit.Notify(NOTIFY_ACTIVATED, &edit.GetEditPage().Tab(), 0);
    EXPECT_FALSE(m1.IsCovered());   // the loudness editor's Radar page keeps it off
    auto* gauge = dynamic_cast<PloverAlgoEgretBall*>(m1.GetEditor());
    ASSERT_NE(gauge, nullptr);
    // Leaving Radar for the Main page removes the last reason to stay uncovered: M1's cover needs
    // GPI control, the editor's tab in front and a page other than Radar in it.
    gauge->Notify(NOTIFY_ACTIVATED, &gauge->Main().Tab(), 0);
    EXPECT_TRUE(m1.IsCovered());
    edit.Notify(NOTIFY_ACTIVATED, &m1.GetLogPage()->Tab(), 0);
    EXPECT_FALSE(m1.IsCovered());
}

TEST_F(PloverBallTest, TheControllerHasNoLoudnessLog)
{
    // Set before Bind, so that the ball is built in this mode.
    deviceHost.hardwareMode = 2;
    Bind(3);
    // With the same path to the unit as in the test above, the absent log can be put down to the
    // mode and not to a lack of connection.
    ball->SetPortConnection(1, "COM1", 0);
    for (int e = 0; e < PloverBall::ENGINES; ++e) {
        EXPECT_EQ(ball->GetEnginePageOf(e).GetLogPage(), nullptr) << e;
        EXPECT_FALSE(ball->HasLoudnessLog(e)) << e;
    }
}

TEST_F(PloverBallTest, WordsOfTheFamily)
{
    Bind();
    RecallEvent event;
    EXPECT_EQ(ball->GetEventFieldText(event, 4), "<Plover param group>");
    EXPECT_EQ(ball->GetEventFieldText(event, 6), "<Plover param value>");
    Report(0, 1, 2004, 0x010000);
    EXPECT_FALSE(ball->HasNewerSoftware());
    // One above 0x010000 counts as newer and 0x010000 itself does not, so the limit is exclusive.
    // The answer follows the report without a distribution in between.
    Report(0, 1, 2004, 0x010001);
    EXPECT_TRUE(ball->HasNewerSoftware());
    EXPECT_EQ(ball->GetWarningLevel(), 0);   // no link running
    EXPECT_EQ(ball->GetTypeName(), "Plover");
}

}  // namespace

}  // namespace PloverBallTestLocal
