/*
 * Tests the Heron's top-level ball: which parameter group an address finds, how reported changes
 * reach stamps, faders, editors and page covers, and how the library and the dialogs act. Report()
 * hands over a value as if the unit had sent it, and the engine pages take it up when
 * DistributeChangedParams() runs. Direct calls such as SetEngineAlgorithm() show their effect
 * without that tick. Engines are indexed from 0, while parameter types 3 to 6 stand for engines 1
 * to 4.
 */
#include "units/heron/HeronBall.h"

#include "device/AlgoBall.h"
#include "device/loudness/AlgoGaugeLogPage.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "device/params/ParamLink.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/heron/HeronLibraryBasePage.h"
#include "units/heron/HeronSyncTask.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HeronBallTestLocal {

namespace {

class HeronBallTest : public avocettest::UnitBallTest<HeronBall> {
protected:
    HeronBallTest() : UnitBallTest("0001_Heron_1") {}
    void SetUp() override
    {
        UnitBallTest::SetUp();
        Bind();
    }
};

TEST_F(HeronBallTest, ParamGroupsByTypeAndGroup)
{
    SysLogCapture log;
    // A lookup has three outcomes: a group, a quiet null, or a null with a warning. The quiet
    // nulls include addresses asked for in normal running, such as the meter engines' group 0;
    // found and warns are never both true.
    const struct { const char* name; uint8_t type, group; bool found; bool warns; } cases[] = {
        { "system", 0, 1, true, false },
        { "engine 1 general", 3, 9, true, false },
        { "engine 1 without algorithm", 3, 0, true, false },
        { "engine 2 without algorithm", 4, 0, true, false },
        { "engine 4 general", 6, 9, true, false },
        { "engine 3 has no group 0, asked in every reading", 5, 0, false, false },
        { "engine 4 has no group 0, asked in every reading", 6, 0, false, false },
        { "engine 3, Hematite's group", 5, 1, false, true },
        { "engine 1, Hematite", 3, 1, true, false },
        { "engine 2, Hematite", 4, 1, true, false },
        { "engine 1, Hessonite", 3, 3, true, false },
        { "engine 2, Hessonite", 4, 3, true, false },
        { "engine 3 runs no Hessonite", 5, 3, false, true },
        { "engine 3, loudness meter", 5, 2, true, false },
        { "engine 4, loudness meter", 6, 2, true, false },
        { "engine 1 runs no loudness meter", 3, 2, false, true },
        { "scene", 1, 0, false, false },
        { "routing", 2, 0, false, false },
        { "no type", 255, 0, false, false },
        { "system group 0", 0, 0, false, true },
        { "scene group 1", 1, 1, false, true },
        { "past the engines", 7, 9, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        ParamGroupBase* group = ball->GetParamGroup(c.type, c.group);
        EXPECT_EQ(group != nullptr, c.found);
        // Types 3 to 6 are engines and the group reports that same type, which tells engine 1's
        // Hematite group from engine 2's although both are group 1.
        if (group && c.type >= 3)
            EXPECT_EQ(group->GetPresetType(), c.type);
        EXPECT_EQ(log.CountExact("Warning: HeronBall::GetParamGroup(..) returning NULL"), c.warns ? 1u : 0u);
    }
    // The group number alone does not settle the ids: 217 is in engine 3's general group, but 318,
    // from engine 1's block, is not. Likewise 290 is found in engine 4's loudness group and not in
    // engine 3's, though both are group 2.
    EXPECT_EQ(ball->GetParamGroup(5, 9)->GetParam(217) != nullptr, true);
    EXPECT_EQ(ball->GetParamGroup(5, 9)->GetParam(318), nullptr);
    EXPECT_NE(ball->GetParamGroup(4, 1)->GetParam(508), nullptr);
    EXPECT_NE(ball->GetParamGroup(6, 2)->GetParam(290), nullptr);
    EXPECT_EQ(ball->GetParamGroup(5, 2)->GetParam(290), nullptr);
}

TEST_F(HeronBallTest, ChangesMoveStampsCountsFadersAndWidgets)
{
    // After type, group and id come the kind whose stamp moves (-1 for none) and three flags, the
    // first true for fader words and the last for label texts. In an engine's block, offsets 0 and
    // 23 move the stamp, 24 and 31 the faders, and 32 nothing. Engine 2's block starts at 456, so
    // 480 is its offset 24.
    const ChangeCase cases[] = {
        { "scene name", 1, 0, 78, 1, false, false, false },
        { "scene, last stamped", 1, 0, 101, 1, false, false, false },
        { "scene, fader words", 1, 0, 102, -1, true, false, false },
        { "scene, last fader word", 1, 0, 104, -1, true, false, false },
        { "scene, past them", 1, 0, 105, -1, false, false, false },
        { "routing, first", 2, 0, 115, 2, false, true, false },
        { "routing, fader words", 2, 0, 139, -1, true, true, false },
        { "routing, past the fader words", 2, 0, 150, -1, false, true, false },
        { "routing, last", 2, 0, 191, -1, false, true, false },
        { "engine 1, offset 0", 3, 9, 318, 3, false, false, false },
        { "engine 1, offset 23", 3, 9, 341, 3, false, false, false },
        { "engine 2, offset 24", 4, 9, 480, -1, true, false, false },
        { "engine 3, user fader", 5, 9, 192 + 31, -1, true, false, false },
        { "engine 4, offset 32", 6, 9, 255 + 32, -1, false, false, false },
        { "label text", 0, 1, 620, -1, false, false, true },
        { "last label text", 0, 1, 811, -1, false, false, true },
        { "before the labels", 0, 1, 600, -1, false, false, false },
    };
    CheckWhatChangesMove(cases);
}

TEST_F(HeronBallTest, ANewAlgorithmReplacesTheEditorOnceOnTheNextTick)
{
    // The algorithm sits at offset 25 of each engine's block: 318 + 25 = 343, 456 + 25 = 481, 192
    // + 25 = 217 and 255 + 25 = 280.
    const struct { const char* name; int engine; uint8_t type; int32_t id; int32_t algorithm; } cases[] = {
        { "engine 1 runs Hematite", 0, 3, 343, 1 },
        { "engine 2 runs Hessonite", 1, 4, 481, 3 },
        { "engine 3 runs the loudness meter", 2, 5, 217, 2 },
        { "engine 4 runs nothing again", 3, 6, 280, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.algorithm == 0)
            Report(c.type, 9, c.id, 2);   // something first, so that 0 is a change
        // Delivers the preparing 2 for engine 4, so that its page really runs the loudness meter
        // before 0 is reported.
        ball->DistributeChangedParams();
        Report(c.type, 9, c.id, c.algorithm);
        // The report alone must change nothing yet. The old pointer is kept just for comparison
        // and never followed, as the next tick replaces the editor.
        AlgoBall* before = ball->GetEditor(c.engine);
        EXPECT_EQ(ball->GetEnginePageOf(c.engine).GetAlgorithm(), c.algorithm == 0 ? 2 : 0);
        ball->DistributeChangedParams();
        AlgoBall* after = ball->GetEditor(c.engine);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
        EXPECT_EQ(after->m_ParamGroup, c.algorithm);
        EXPECT_EQ(ball->GetEnginePageOf(c.engine).GetAlgorithm(), c.algorithm);
        // A tick without a new value must leave the editor in place; rebuilding it each time would
        // throw away its state.
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetEditor(c.engine), after);
    }
    // Engine 2 still runs 3 from the loop. The low bits of 0x8001 would name algorithm 1, so
    // keeping 3 shows that the whole value is refused.
    ball->SetEngineAlgorithm(1, 0x8001);   // bit 15: no type
    EXPECT_EQ(ball->GetEnginePageOf(1).GetAlgorithm(), 3);
    ball->SetEngineAlgorithm(4, 1);        // no fifth engine
}

TEST(HeronEnginePageLook, ResetStatesOnBothProcessingEngines)
{
    // 2044 = 0..18: which engine the reset covers; from 10 on a reset of the engines themselves.
    const struct { int32_t reset; bool e1, e2; } cases[] = {
        {0, false, false}, {1, false, false}, {2, false, false}, {3, false, false}, {4, true, false},
        {5, false, true}, {6, true, true}, {7, true, false}, {8, false, true}, {9, true, true},
        {10, false, false}, {11, false, false}, {12, false, false}, {13, true, false}, {14, false, true},
        {15, true, true}, {16, true, false}, {17, false, true}, {18, true, true},
    };
    for (const auto& c : cases) {
        for (int engine : {0, 1}) {
            for (bool lock : {false, true}) {
                SCOPED_TRACE(testing::Message() << "2044 = " << c.reset << ", engine " << engine + 1 << ", lock " << lock);
                const bool covers = engine == 0 ? c.e1 : c.e2;
                const HeronEnginePage::StateLook look = HeronEnginePage::LookOf(c.reset, lock, engine);
                EXPECT_EQ(look.led, covers);
                EXPECT_EQ(look.amberBoth, covers && c.reset >= 10);
                // Under the lock the button works only for an engine covered by a code from 10 on.
                // With 13, engine 1 stays active and engine 2 does not; with 4, both are inactive.
                EXPECT_EQ(look.active, (covers && c.reset >= 10) || !lock);
                EXPECT_EQ(look.colorIndex, lock ? 4 : 3);
            }
        }
    }
    EXPECT_FALSE(HeronEnginePage::LookOf(15, false, 2).led);   // the metering engines have no button
}

TEST(HeronBallMessages, SoftwareVersionTexts)
{
    const std::string update = "Please update the device software.";
    const std::string helm = "Please update the Hv Helm software.";
    const std::string newer = "but not all functions may work as expected.";
    const std::string older = "are not supported.";
    // With conflict set, the layouts are judged against 40: a status or control below it asks for
    // a device update, one above it for a Helm update, and 40 with 40 gives no text. With flag
    // set, shownBefore silences the notice about newer software but not the one for status 36.
    const struct {
        const char* name;
        bool conflict, flag, unitNewer, shownBefore;
        int32_t status, control;
        std::string part;   // empty: no message
    } cases[] = {
        { "older layout on the unit", true, false, false, false, 36, 40, update },
        { "older control layout", true, false, false, false, 40, 38, update },
        { "both at 40", true, false, false, false, 40, 40, "" },
        { "a newer layout", true, false, false, false, 41, 40, helm },
        { "control 41", true, false, false, false, 40, 41, helm },
        { "no flag, no message", false, false, true, false, 40, 40, "" },
        { "newer software", false, true, true, false, 39, 40, newer },
        { "newer software, told before", false, true, true, true, 39, 40, "" },
        { "software without 16 channels", false, true, false, true, 36, 40, older },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = c.shownBefore;
        const std::string text = HeronBall::VersionMessage(c.conflict, c.flag, c.unitNewer, c.status, c.control, shown);
        // An empty part needs its own check, since find() of an empty string succeeds in any text.
        if (c.part.empty())
            EXPECT_EQ(text, "");
        else
            EXPECT_NE(text.find(c.part), std::string::npos) << text;
    }
    EXPECT_EQ(HeronBall::FailedStageMessage("Hv_Heron_1", 9),
              "Error retrieving data from 'Hv_Heron_1'\n(Error code:9)\n\nTo prevent data corruption\ncontrols are "
              "disabled.\nPlease check if newer Helm or\ndevice software is available.");
}

TEST_F(HeronBallTest, NewerSoftwareAboveItsVersionAndEventTexts)
{
    // 83456 itself is not newer: the comparison is strict, so one more is the first value that
    // counts.
    Report(0, 1, 2004, 83456);
    EXPECT_FALSE(ball->HasNewerSoftware());
    Report(0, 1, 2004, 83457);
    EXPECT_TRUE(ball->HasNewerSoftware());
    RecallEvent event;
    // Event kinds share the parameter types' numbers, so 4 is engine 2, and 7, one past engine 4,
    // is invalid. An unknown field gets a different text from an unknown kind.
    event.m_kind = 4;
    EXPECT_EQ(ball->GetEventFieldText(event, 1), "Engine 2");
    event.m_kind = 7;
    EXPECT_EQ(ball->GetEventFieldText(event, 1), "<Invalid>");
    EXPECT_EQ(ball->GetEventFieldText(event, 9), "<Unrecognized event>");
    // Three steps down from kind 3 end at 0 and not below it. One step up from 0 lands on 3, so
    // kinds 1 and 2 are passed over.
    EXPECT_EQ(ball->StepEventKind(3, -3), 0);
    EXPECT_EQ(ball->StepEventKind(0, 1), 3);
}

}  // namespace

namespace {

// The pages reach from below the status bar down to the fader row, so an editor gets the whole
// height its bottom-anchored meters and rows are laid out for.
TEST_F(HeronBallTest, PagesReachFromTheStatusBarToTheFaderRow)
{
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ball->GetEnginePageOf(e).GetRect(), UiRect(0, 62, 640, 438));
    }
    // The side columns end 184 pixels above the page area's bottom (438): over the fader selector.
    EXPECT_EQ(ball->GetEditAreaHeight(), 438 - 184);
}

TEST_F(HeronBallTest, TheRemoteLockCoversEveryEnginePage)
{
    const auto covered = [this] {
        int pages = 0;
        for (int e = 0; e < HeronBall::ENGINES; ++e)
            pages += ball->GetEnginePageOf(e).IsCovered() ? 1 : 0;
        return pages;
    };
    ball->DistributeChangedParams();
    EXPECT_EQ(covered(), 0);
    Report(0, 1, HeronSyncTask::REMOTE_LOCK, 1);
    ball->DistributeChangedParams();
    EXPECT_EQ(covered(), HeronBall::ENGINES);
    // An editor's page that withdraws the side panel keeps its page uncovered.
    ball->SetEnginePanelAllowed(1, false);
    // No tick lies between: allowing or withdrawing a panel changes the cover at once, whereas the
    // lock's value waits for DistributeChangedParams().
    EXPECT_EQ(covered(), HeronBall::ENGINES - 1);
    ball->SetEnginePanelAllowed(1, true);
    Report(0, 1, HeronSyncTask::REMOTE_LOCK, 0);
    ball->DistributeChangedParams();
    EXPECT_EQ(covered(), 0);
}

// The Hessonite engines' LED button: made for the algorithm, lit while the reset covers its engine.
TEST_F(HeronBallTest, TheHessoniteButtonLightsWhileTheResetCoversItsEngine)
{
    ball->SetEngineAlgorithm(0, 3);
    ball->SetEngineAlgorithm(1, 3);
    // Engine 3 is given the algorithm too, so the missing button below is due to the kind of
    // engine and not to an algorithm that was never set.
    ball->SetEngineAlgorithm(2, 3);
    ASSERT_NE(ball->GetEnginePageOf(0).GetHessoniteButton(), nullptr);
    ASSERT_NE(ball->GetEnginePageOf(1).GetHessoniteButton(), nullptr);
    EXPECT_EQ(ball->GetEnginePageOf(2).GetHessoniteButton(), nullptr);   // no Hessonite on a metering engine
    EXPECT_EQ(ball->GetEnginePageOf(0).GetHessoniteButton()->GetLedColor(), HeronEnginePage::RESET_LED);
    // 13 covers engine 1 and is from 10 on, so its button works under the lock. 14 covers engine
    // 2, which leaves engine 1's button dark and inactive.
    const struct { const char* name; int32_t reset, lock; bool first, second, firstActive; } cases[] = {
        {"no reset", 0, 0, false, false, true},
        {"engine 1", 4, 0, true, false, true},
        {"engine 2", 5, 0, false, true, true},
        {"both", 6, 0, true, true, true},
        {"engine 1 itself, under the lock", 13, 1, true, false, true},
        {"engine 2 itself, under the lock", 14, 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report(0, 1, 2044, c.reset);
        Report(0, 1, HeronSyncTask::REMOTE_LOCK, c.lock);
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetEnginePageOf(0).GetHessoniteButton()->IsLedLit(), c.first);
        EXPECT_EQ(ball->GetEnginePageOf(1).GetHessoniteButton()->IsLedLit(), c.second);
        EXPECT_EQ(ball->GetEnginePageOf(0).GetHessoniteButton()->IsInactive(), !c.firstActive);
    }
    ball->SetEngineAlgorithm(0, 1);
    EXPECT_EQ(ball->GetEnginePageOf(0).GetHessoniteButton(), nullptr);
}

// The library's name and comment keyboards write the current preset's text of the kind shown; a
// recall goes into the event list.
TEST_F(HeronBallTest, LibraryTextsReachTheKindsTextIdsAndARecallIsRecorded)
{
    AvocetLibraryBasePage* page = ball->GetLibrary().GetRecallPage();
    ASSERT_NE(page, nullptr);
    // first is the id right after the block's offset 0, for names and comments alike: 318 + 1 =
    // 319 for engine 1, 192 + 1 = 193 for meter 1.
    const struct { const char* name; uint8_t kind; int32_t user; int32_t first; const char* text; } cases[] = {
        {"scene name", 1, AvocetLibraryBasePage::ID_NAME, 79, "Morning"},
        {"routing comment", 2, AvocetLibraryBasePage::ID_INFO, 116, "Studio B outputs, all sixteen of them"},
        {"engine 1 name", 3, AvocetLibraryBasePage::ID_NAME, 319, "Speech"},
        {"engine 2 name", 4, AvocetLibraryBasePage::ID_NAME, 457, "Music"},
        {"meter 1 comment", 5, AvocetLibraryBasePage::ID_INFO, 193, "EBU R128"},
        {"meter 2 name", 6, AvocetLibraryBasePage::ID_NAME, 256, "ATSC A/85"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind must be chosen first, because OnNameEntered() gets only the field and the text
        // and writes to the kind shown.
        ball->SetLibraryPresetType(c.kind);
        page->OnNameEntered(c.user, c.text);
        EXPECT_EQ(ball->GetParamString(c.kind, 0, c.first, c.first + HeronLibraryBasePage::TEXT_PARAMS - 1), c.text);
    }
    AvocetPresetHeader header;
    header.m_presetType = 3;
    header.m_bankNumber = 32;
    header.m_presetNumber = 12;
    header.m_used = 1;
    ball->SetLibraryPresetType(3);   // the list shows the kind selected
    page->OnAction(header);
    ASSERT_EQ(deviceHost.recalls.size(), 1u);
    // The outer parentheses keep the commas of the template arguments from splitting the macro's
    // arguments; the arrays let one check compare slot, kind and number.
    EXPECT_EQ((std::array<int32_t, 3>{deviceHost.recalls[0].slot, deviceHost.recalls[0].kind,
                                      deviceHost.recalls[0].number}),
              (std::array<int32_t, 3>{0, 3, 12}));
}

}  // namespace

// The meter engines have their loudness-log page on a PC; the answers to the log transfer's
// questions (dialog mode 12) go into its state word.
// On a PC the meter engines carry an amber lamp in their tab for meter 17 of their own meter
// kind; the processing engines, and every engine on a controller, carry none.
TEST_F(HeronBallTest, TheMeterEnginesTabsCarryTheirLampOnAPcOnly)
{
    const struct { int engine; bool lamp; uint8_t kind; } cases[] = {
        {0, false, 0}, {1, false, 0}, {2, true, 5}, {3, true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        MeterStrip& lamp = ball->GetEnginePageOf(c.engine).GetMeter();
        // Every engine page returns its lamp by reference, so a parent is what tells whether the
        // lamp is in use.
        ASSERT_EQ(lamp.GetParent() != nullptr, c.lamp);
        if (!c.lamp)
            continue;
        EXPECT_EQ(lamp.GetParent(), &ball->GetEnginePageOf(c.engine).Tab());
        EXPECT_EQ(lamp.MeterType(), MeterStrip::TYPE_LAMP);
        EXPECT_EQ(lamp.Module(), c.kind);
        EXPECT_EQ(lamp.MeterId(), 17);
        EXPECT_EQ(lamp.LampColor(), 0x00B8E0u);
    }
    // Set before the second ball is created, so that one is built for a controller; the fixture's
    // own ball already exists.
    deviceHost.hardwareMode = 1;
    avocettest::CountingUnitBall<HeronBall> controller{1, "0002_Heron_2"};
    ASSERT_TRUE(controller.Create(&root));
    for (int e = 0; e < HeronBall::ENGINES; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(controller.GetEnginePageOf(e).GetMeter().GetParent(), nullptr);
    }
    controller.Shutdown();
}

TEST_F(HeronBallTest, TheLogTransfersQuestionsAnswerIntoItsState)
{
    for (int e = 0; e < HeronBall::ENGINES; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ball->GetEnginePageOf(e).GetLogPage() != nullptr, e >= 2);
    }
    using Page = AlgoGaugeLogPage;
    // place is the button pressed, counted from 0, so Yes and OK are 0 and No is 1. open tells
    // whether a dialog is still shown after the answer.
    const struct { const char* name; int32_t first, second; int place; int16_t before, after; bool open; } cases[] = {
        { "Yes shows the header", DialogBall::ID_YES, DialogBall::ID_NO, 0, Page::UPLOAD_GAUGELOG_STATE_RESULT,
          Page::GAUGELOG_STATE_DISPLAY_LOG, true },
        { "No declines it", DialogBall::ID_YES, DialogBall::ID_NO, 1, Page::UPLOAD_GAUGELOG_STATE_RESULT,
          Page::UPLOAD_GAUGELOG_STATE_DISPLAY_DECLINED, false },
        { "OK after an error", DialogBall::ID_OK, 0, 0, Page::UPLOAD_GAUGELOG_STATE_ERROR,
          Page::UPLOAD_GAUGELOG_STATE_IDLE, false },
    };
    std::atomic<int16_t>& state = ball->GetHeronTask()->GetTransfer().m_gaugeLogState;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.store(c.before);
        ball->ShowQuestion("Finished", DialogBall::SYMBOL_INFORMATION, c.first, c.second);
        ASSERT_EQ(ball->GetDialogMode(), DeviceBaseBall::DIALOG_QUESTION);
        ButtonBall* button = ball->GetDialog().Button(c.place);
        ASSERT_NE(button, nullptr);
        button->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(state.load(), c.after);
        EXPECT_EQ(ball->IsDialogShown(), c.open);
        // Yes leaves a dialog shown, so it is closed here; otherwise the next case would start
        // with it still open.
        ball->CloseDialog();
    }
    state.store(Page::UPLOAD_GAUGELOG_STATE_IDLE);
}

}  // namespace HeronBallTestLocal
