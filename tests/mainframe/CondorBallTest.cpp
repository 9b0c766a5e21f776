/*
 * Builds a frame's ball under a root that records activations, feeds it parameter values or a
 * whole scene message, and checks what the ball shows afterwards. Values go into the frame task's
 * mirror under its mutex; one distribution then carries them to stamps, editors and bound buttons.
 * Presses are imitated by sending NOTIFY_ACTIVATED, either straight to the frame or from a
 * dialog's button, and the root shows which of them the frame let through. Tests that build
 * several frames shut each one down and delete it before making the next.
 */
#include "mainframe/CondorBall.h"

#include "algorithms/loudness/AlgoBerylBall.h"
#include "algorithms/loudness/AlgoZirconBall.h"
#include "comm/sysex/SysEx.h"
#include "device/AlgoNoneBall.h"
#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "device/params/ParamGroupBase.h"
#include "hosts/headless/UiHostHeadless.h"
#include "device/loudness/AlgoGaugeLogPage.h"
#include "mainframe/FrameMirror.h"
#include "mainframe/SyncTask.h"
#include "mainframe/SystemPageSWUpdateBase.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "tests/device/DeviceTestKit.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace CondorBallTestLocal {

namespace {

// One parameter as SetParamValue takes it. In these tests type 0 is the scene, 1 to 4 the engines,
// 5 the routing and 6 the system, so engine index 1 is addressed as type 2.
struct Value {
    uint8_t type, group;
    int32_t id, value;
};

// A root that keeps the ids of the activations passed up to it.
class ActivationRoot : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        // Only activations with a sender are recorded, since the id is read from it; every
        // notification still goes on to UiBall, whose result is returned unchanged.
        if (code == NOTIFY_ACTIVATED && sender)
            activated.push_back(sender->GetId());
        return UiBall::Notify(code, sender, argument);
    }
    std::vector<int32_t> activated;
};

// A frame's ball on a 640 x 480 root, its task's thread running without services (the link never
// gets past connecting), values put into its mirror as the link would.
class CondorBallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme is the fixture's own member and is only lent to UiTheme, which is why TearDown
        // has to take it back before the fixture is destroyed.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
    }
    void TearDown() override
    {
        // Tests that loop over cases have already deleted their ball here, hence the null check.
        // Otherwise the ball is shut down first, then deleted while the theme is still current.
        if (ball)
            ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    CondorBall& Make(int32_t type, const char* name = "0001_Condor_1")
    {
        // The new ball is created before reset() deletes the old one, so two would exist for a
        // moment if a test called Make again without first shutting down and resetting its ball.
        // The 0 is the slot, which the not-detected test expects back when the frame is removed.
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, name, type)));
        EXPECT_NE(ball, nullptr);
        return *ball;
    }
    // Stores the values as the link does (task mutex held), then runs one root tick's distribution.
    void Receive(std::initializer_list<Value> values)
    {
        SyncTask* task = ball->GetFrameTask();
        {
            // The key lives only in this inner block, so the mutex is released before the
            // distribution below runs. Keep that call outside the block.
            Mutex::Key key(task->GetMutex());
            for (const Value& v : values)
                task->SetParamValue(v.type, v.group, v.id, v.value);
        }
        ball->DistributeChangedParams();
    }
    // The scene block as the frame sends it, engine e running algorithms[e], then one distribution.
    void ReceiveScene(const std::array<int32_t, FrameMirror::ENGINES>& algorithms)
    {
        // All bytes that are not an algorithm number stay zero, so two blocks made from the same
        // algorithms are identical, which the test of a repeated scene depends on.
        std::vector<uint8_t> data(FrameMirror::SCENE_SIZE, 0);
        for (size_t e = 0; e < algorithms.size(); ++e) {
            // The algorithm is a 16-bit number with its high byte first, at bytes 34 and 35 of the
            // engine's part of the block: 43 is stored as 0 and 43, while 300 would be 1 and 44.
            data[FrameMirror::ENGINE_OFFSET[e] + 34] = static_cast<uint8_t>(algorithms[e] >> 8);
            data[FrameMirror::ENGINE_OFFSET[e] + 35] = static_cast<uint8_t>(algorithms[e]);
        }
        SyncTask* task = ball->GetFrameTask();
        // The buffer is first given the length computed for this much data, then cut to the length
        // BankData reports as written, so that DispatchSysEx gets exactly one message. The unit
        // and model bytes come from the task itself, so the message is addressed to it.
        std::vector<uint8_t> message(SysEx::BankDataLength(data.size()));
        message.resize(SysEx::BankData(message, {task->GetUnitByte(), task->GetModelByte()},
                                       FrameMirror::TYPE_SCENE, 0, data));
        {
            Mutex::Key key(task->GetMutex());
            task->DispatchSysEx(message.data(), static_cast<int>(message.size()));
        }
        ball->DistributeChangedParams();
    }
    // Tells three states apart: the placeholder editor gives its own text, another editor gives
    // "(an editor)", and an engine without one gives "(none)". A wrong engine index therefore
    // shows up as text instead of a crash.
    std::string EditorText(int32_t engine)
    {
        auto* none = dynamic_cast<AlgoNoneBall*>(ball->GetEditor(engine));
        return none ? none->GetText() : std::string(ball->GetEditor(engine) ? "(an editor)" : "(none)");
    }

    // Members are destroyed in reverse order, so the ball would go before the root, host, theme
    // and screen it is used with. Keep the ball last when adding members.
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    ActivationRoot root;
    std::unique_ptr<CondorBall> ball;
};

TEST_F(CondorBallTest, EachEditionHasItsEnginesPagesAndGroups)
{
    const struct {
        const char* name;
        int32_t type;
        const char* typeName;
        int32_t engines;
    } cases[] = {
        {"Condor", DEVICE_CONDOR, "Condor Ebony", 4},
        {"CondorX", DEVICE_CONDORX, "Condor Ebony", 4},
        {"Condor GEN2", DEVICE_CONDOR_GEN2, "Condor Ebony GEN2", 4},
        {"Kite", DEVICE_KITE, "Kite", 4},
        {"Kite GEN2", DEVICE_KITE_GEN2, "Kite GEN2", 4},
        {"Merlin", DEVICE_MERLIN, "Merlin", 2},
        {"Merlin GEN2", DEVICE_MERLIN_GEN2, "Merlin GEN2", 3},
        {"Condor Ivory", DEVICE_CONDOR_ALT, "Condor Ivory", 4},
        {"Condor Ivory GEN2", DEVICE_CONDOR_ALT_GEN2, "Condor Ivory GEN2", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CondorBall& frame = Make(c.type);
        EXPECT_EQ(frame.GetTypeName(), c.typeName);
        EXPECT_EQ(frame.GetEngineCount(), c.engines);
        // The loop runs to 4 for every edition, so engines an edition lacks are checked too: on a
        // Merlin, indices 2 and 3 must have no page, no parameter group and no editor.
        for (int32_t e = 0; e < 4; ++e) {
            SCOPED_TRACE("engine " + std::to_string(e));
            const bool valid = e < c.engines;
            EXPECT_EQ(frame.GetEnginePage(e) != nullptr, valid);
            EXPECT_EQ(frame.GetParamGroup(static_cast<uint8_t>(e + 1), 0) != nullptr, valid);
            // Every valid engine starts with the empty editor: the algorithm is not known yet.
            EXPECT_EQ(EditorText(e), valid ? "Unused engine" : "(none)");
        }
        // The engine tabs end at x 640, the frame and library tabs further left.
        const int32_t lastTab = frame.GetEnginePage(c.engines - 1)->Tab().GetRect().left + 4;
        // Each engine tab takes 56 pixels, and the rectangle starts 4 pixels left of the position
        // meant here. The last tab is thus at 584 whatever the engine count. With four engines the
        // frame tab is at 640 - 224 - 76 = 340 and the library tab at 264; with two they are at
        // 452 and 376.
        EXPECT_EQ(lastTab, 640 - 56);
        EXPECT_EQ(frame.GetFramePage().Tab().GetRect().left + 4, 640 - 56 * c.engines - 76);
        EXPECT_EQ(frame.GetLibraryPage().Tab().GetRect().left + 4, 640 - 56 * c.engines - 152);
        EXPECT_EQ(frame.GetErrorLevel(), 100) << "not connected";
        EXPECT_EQ(frame.GetWarningLevel(), 0) << "not connected";
        frame.Shutdown();
        ball.reset();
    }
}

TEST_F(CondorBallTest, AnswersOnlyTheFramesGroups)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    // Type and group together select a group, and gaps must answer null: the system has groups 0,
    // 1, 11 to 14 and 127 among those tried. Routing has none here, although the distribution test
    // stores values under type 5, group 1.
    const struct {
        const char* name;
        uint8_t type, group;
        bool present;
    } cases[] = {
        {"scene general", 0, 0, true},   {"scene other", 0, 1, false},   {"engine general", 1, 0, true},
        {"last engine", 4, 0, true},     {"no group: 11", 1, 11, false}, {"no group: 45", 1, 45, false},
        {"past the table", 1, 50, false}, {"routing 0", 5, 0, false},     {"routing grid", 5, 1, false},
        {"system general", 6, 0, true},  {"MIDI", 6, 1, true},           {"card 0", 6, 11, true},
        {"card 3", 6, 14, true},         {"past the cards", 6, 15, false}, {"global", 6, 127, true},
        {"system other", 6, 2, false},   {"no module", 7, 0, false},     {"high type", 200, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParamGroupBase* group = frame.GetParamGroup(c.type, c.group);
        ASSERT_EQ(group != nullptr, c.present);
        if (group) {
            // A group that exists must also carry the address it was asked for; finding some group
            // is not enough.
            EXPECT_EQ(group->GetPresetType(), c.type);
            EXPECT_EQ(group->GetGroup(), c.group);
        }
    }
}

TEST_F(CondorBallTest, DistributionMovesTheCountersAndRebuildsEditors)
{
    const struct {
        const char* name;
        std::initializer_list<Value> values;
        // The stamps expected after a single distribution on a new frame. Engine values count one
        // by one, so a name character and the algorithm together give 2, whereas two cells of the
        // routing grid give 1. A card's type and a channel label move the I/O stamp but not the
        // system's own, although they arrive under type 6.
        uint32_t module2, module6, io, routing;
        const char* editor2;   // engine 1's editor afterwards
    } cases[] = {
        {"a name character", {{2, 0, 3, 65}}, 1, 0, 0, 0, "Unused engine"},
        {"the algorithm (Kernite, with an editor)", {{2, 0, 32, 5}}, 1, 0, 0, 0, "(an editor)"},
        {"the algorithm (Talc) and a name character", {{2, 0, 5, 66}, {2, 0, 32, 36}}, 2, 0, 0, 0, "(an editor)"},
        {"a card type", {{6, 12, 0, 3}}, 0, 0, 1, 0, "Unused engine"},
        {"a card setting", {{6, 12, 10, 1}}, 0, 0, 0, 0, "Unused engine"},
        {"a channel label", {{6, 30, 4, 65}}, 0, 0, 1, 0, "Unused engine"},
        {"the routing grid", {{5, 1, 7, 3}, {5, 1, 8, 3}}, 0, 0, 0, 1, "Unused engine"},
        {"the system's name", {{6, 0, 1, 70}}, 0, 1, 0, 0, "Unused engine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CondorBall& frame = Make(DEVICE_CONDOR);
        Receive(c.values);
        // Stamps are asked for by type while editors go by engine index, so type 2 here and
        // EditorText(1) below concern the same engine.
        EXPECT_EQ(frame.GetEngineChangeStamp(2), c.module2);
        EXPECT_EQ(frame.GetEngineChangeStamp(6), c.module6);
        EXPECT_EQ(frame.GetIoStamp(), c.io);
        EXPECT_EQ(frame.GetRoutingStamp(), c.routing);
        EXPECT_EQ(EditorText(1), c.editor2);
        // All the cases that touch an engine address the second one, so the first must keep its
        // placeholder editor.
        EXPECT_EQ(EditorText(0), "Unused engine");
        frame.Shutdown();
        ball.reset();
    }
}

// A scene block the frame sends again unchanged (after every recall, for one) keeps each engine's
// editor and the page the operator was on; a changed algorithm replaces that engine's editor only.
TEST_F(CondorBallTest, ASceneBlockSentAgainKeepsTheEditorsAndTheirPages)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    ReceiveScene({43, 17, 0, 43});   // Zircon, Obsidian, none, Zircon
    // The addresses are kept to tell an editor that stayed from one that was rebuilt with the same
    // class, which a dynamic_cast alone could not show.
    AlgoBall* before[FrameMirror::ENGINES] = {};
    for (int e = 0; e < FrameMirror::ENGINES; ++e)
        before[e] = frame.GetEditor(e);
    auto* zircon = dynamic_cast<AlgoZirconBall*>(before[0]);
    ASSERT_NE(zircon, nullptr);
    ASSERT_NE(dynamic_cast<AlgoZirconBall*>(before[3]), nullptr);
    // A bare ball with the right id is enough to act as the pressed tab, because the editor is
    // notified directly with it as the sender. Choosing Setup moves the editor off the page it
    // would show when rebuilt, which is what makes the later visibility checks meaningful.
    UiBall tab;
    tab.SetId(AlgoZirconBall::TAB_SETUP);
    zircon->Notify(NOTIFY_ACTIVATED, &tab, 0);
    ASSERT_TRUE(zircon->Setup().IsVisible());
    const uint32_t stamp1 = frame.GetEngineChangeStamp(1);

    ReceiveScene({43, 17, 0, 43});
    for (int e = 0; e < FrameMirror::ENGINES; ++e)
        EXPECT_EQ(frame.GetEditor(e), before[e]) << e;
    EXPECT_TRUE(zircon->Setup().IsVisible());
    EXPECT_FALSE(zircon->Radar().IsVisible());
    EXPECT_EQ(frame.GetEngineChangeStamp(1), stamp1) << "nothing of engine 1 changed";

    // Only the last number differs, 43 becoming 48, so the loop covers the first three engines and
    // the fourth is checked for no longer being a Zircon editor.
    ReceiveScene({43, 17, 0, 48});   // engine 4 now runs Garnet
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(frame.GetEditor(e), before[e]) << e;
    EXPECT_EQ(dynamic_cast<AlgoZirconBall*>(frame.GetEditor(3)), nullptr) << "rebuilt for the new algorithm";
    // This reads through the pointer taken after the first block, which is valid only as long as
    // engine 1's editor has not been replaced.
    EXPECT_TRUE(zircon->Setup().IsVisible());
}

TEST_F(CondorBallTest, BoundBypassButtonFollowsTheScene)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    ParamButton* bypass = frame.GetBypassButton(2);
    ASSERT_NE(bypass, nullptr);
    EXPECT_FALSE(bypass->IsLit());
    // Nothing presses the button: scene value 34 alone must light the button of engine index 2,
    // and its return to 0 must put it out again.
    Receive({{0, 0, 34, 1}});
    EXPECT_TRUE(bypass->IsLit());
    Receive({{0, 0, 34, 0}});
    EXPECT_FALSE(bypass->IsLit());
}

TEST_F(CondorBallTest, BerylNeedsANewFrame)
{
    const struct {
        const char* name;
        // The version packs the major number above the low byte: 3.32 is 3 * 256 + 32 = 800, and
        // 3.33 is 801, the first one accepted.
        int32_t version;
        const char* editor;
        bool error;
    } cases[] = {
        {"3.32: too old", 800, "Unused engine", true},
        {"3.33", 801, "(an editor)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CondorBall& frame = Make(DEVICE_KITE);
        // The version has to be in the mirror before the editor is asked for, because the choice
        // between Beryl's editor and the error is made in CreateAlgoBall.
        Receive({{6, 127, 64, c.version}});
        // The editor is built directly: a received algorithm would also run the dialog step, which
        // shows this unlinked frame as not detected over the error.
        frame.CreateAlgoBall(0, 42);
        EXPECT_EQ(EditorText(0), c.editor);
        EXPECT_EQ(dynamic_cast<AlgoBerylBall*>(frame.GetEditor(0)) != nullptr, !c.error);
        EXPECT_EQ(frame.GetDialogMode() == DeviceBaseBall::DIALOG_ERROR, c.error);
        if (c.error) {
            // Type 1, id 32 is the algorithm of engine index 0, the engine the editor was asked
            // for.
            EXPECT_EQ(frame.GetParamValue(1, 0, 32), 0) << "the engine goes back to no algorithm";
        }
        frame.Shutdown();
        ball.reset();
    }
}

TEST_F(CondorBallTest, StartPageOpensAnExistingEngineOrTheFrame)
{
    const struct {
        const char* name;
        // The start page counts engines from 1 and uses 0 for the frame, so 2 opens engine index
        // 1. A number past the edition's engines falls back to the frame page, as 3 does on a
        // Merlin with its two engines.
        int32_t type, startPage;
        int32_t engine;   // the engine page shown; -1 the frame page
    } cases[] = {
        {"frame", DEVICE_CONDOR, 0, -1},
        {"E2 of four", DEVICE_CONDOR, 2, 1},
        {"E4 of four", DEVICE_KITE, 4, 3},
        {"E3 of a Merlin", DEVICE_MERLIN, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Make, as the page is chosen while the ball is being built; nothing after that
        // call asks for a page.
        host.startPage = c.startPage;
        CondorBall& frame = Make(c.type);
        EXPECT_EQ(frame.GetFramePage().IsVisible(), c.engine < 0);
        for (int32_t e = 0; e < frame.GetEngineCount(); ++e)
            EXPECT_EQ(frame.GetEnginePage(e)->IsVisible(), e == c.engine) << "engine " << e;
        // With the frame page open no engine page is visible, yet an engine is still selected:
        // index 0.
        EXPECT_EQ(frame.GetSelectedEngine(), c.engine < 0 ? 0 : c.engine);
        frame.Shutdown();
        ball.reset();
    }
}

TEST_F(CondorBallTest, PageButtonsSwitchPagesAndTheSelectedEngine)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    // The frame recognises a page change by its sender, so passing the page's own tab is the same
    // as pressing it.
    frame.Notify(NOTIFY_ACTIVATED, &frame.GetEnginePage(3)->Tab(), 0);
    EXPECT_TRUE(frame.GetEnginePage(3)->IsVisible());
    EXPECT_FALSE(frame.GetFramePage().IsVisible());
    EXPECT_EQ(frame.GetSelectedEngine(), 3);
    frame.Notify(NOTIFY_ACTIVATED, &frame.GetLibraryPage().Tab(), 0);
    EXPECT_TRUE(frame.GetLibraryPage().IsVisible());
    EXPECT_FALSE(frame.GetEnginePage(3)->IsVisible());
    EXPECT_EQ(frame.GetSelectedEngine(), 3) << "the library keeps the selected engine";
}

// The engine tabs use the normal button skin; the caption's clock shows while the automation's
// Read or Write is on, and only then, and reads the automation's time code.
TEST_F(CondorBallTest, EngineTabsAndTheClockWhileReadOrWriteIsOn)
{
    // The time code is fed before the frame exists; the clock's text at the end shows its first
    // three fields, 10:20:30, without the fourth.
    host.timecode.Feed(Timecode::Make(10, 20, 30, 0), 1000);
    CondorBall& frame = Make(DEVICE_CONDOR);
    for (int32_t e = 0; e < frame.GetEngineCount(); ++e) {
        SCOPED_TRACE(e);
        ASSERT_NE(frame.GetEnginePage(e), nullptr);
        EXPECT_EQ(frame.GetEnginePage(e)->Tab().Style(), SKIN_NORMAL);
    }
    devtest::CheckClockShowsWhileReadOrWrite(host, frame, frame.GetClock());
    EXPECT_EQ(frame.GetClock().Text(), "10:20:30");
}

TEST_F(CondorBallTest, ALongNameIsShortenedInTheSmallestFont)
{
    CondorBall& frame = Make(DEVICE_CONDOR, "0001_Condor_1");
    // The name alone does not change the caption; UpdateCaption has to follow each SetDeviceName.
    frame.SetDeviceName("A frame whose name is far too long for the caption's box");
    frame.UpdateCaption();
    const std::string shown = frame.GetCaptionText().Text();
    // Must stop the test when it fails: with fewer than three characters, size() - 3 would wrap
    // around and substr would throw.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // The full name has 56 characters, so a result under 40 shows that it was really cut and did
    // not just get dots added.
    EXPECT_LT(shown.size(), 40u);
    // A short name set afterwards must appear whole, without dots left over from the shortening
    // before it.
    frame.SetDeviceName("Short");
    frame.UpdateCaption();
    EXPECT_EQ(frame.GetCaptionText().Text(), "Short");
}

}  // namespace

// Answers pressed in the ball's own dialog; its task has no services, so a closing answer that steps
// the dialog again ends in the not-detected dialog.
TEST_F(CondorBallTest, DialogAnswersMoveTheTasksStates)
{
    using Upload = SystemPage::SWUpdateBase;
    using GaugeLog = AlgoGaugeLogPage;
    using D = DeviceBaseBall;
    constexpr int16_t UPLOAD_IDLE = Upload::UPLOAD_STATE_IDLE;
    constexpr int16_t LOG_IDLE = GaugeLog::UPLOAD_GAUGELOG_STATE_IDLE;
    // Which dialog is open when the button is pressed. The same answer means different things in
    // each: No declines in the log question, counts as OK in a failure and ends the upload in a
    // message.
    enum Open { MESSAGE, QUESTION, FAILURE, WAIT };
    const struct {
        const char* name;
        Open open;
        // Both states are given for every case, so a press that should move one of them is also
        // checked for leaving the other alone.
        int16_t upload, gaugeLog;   // the task's states before the press
        int32_t button;
        int32_t mode;               // the dialog mode after it
        int16_t uploadAfter, gaugeLogAfter;
        // True only where the frame lets the activation go on to its parent. Handling a press and
        // passing it on are separate matters: declining the log question changes the state and
        // still reaches the root, while Yes in another dialog changes nothing and does not.
        bool passedOn;              // the root saw the press
    } cases[] = {
        {"upload: Yes shows the log", MESSAGE, Upload::UPLOAD_STATE_RESULT, LOG_IDLE, DialogBall::ID_YES, D::DIALOG_MESSAGE,
         Upload::UPLOAD_STATE_DISPLAY_LOG, LOG_IDLE, false},
        {"upload: No ends it", MESSAGE, Upload::UPLOAD_STATE_RESULT, LOG_IDLE, DialogBall::ID_NO, D::DIALOG_NONE, UPLOAD_IDLE,
         LOG_IDLE, false},
        {"upload: OK after an error closes; the tick steps", MESSAGE, Upload::UPLOAD_STATE_ERROR, LOG_IDLE,
         DialogBall::ID_OK, D::DIALOG_NONE, UPLOAD_IDLE, LOG_IDLE, false},
        {"upload: OK to the reboot waits for the frame", MESSAGE, Upload::UPLOAD_STATE_USER_REBOOTING, LOG_IDLE,
         DialogBall::ID_OK, D::DIALOG_MESSAGE, Upload::UPLOAD_STATE_RECONNECTING, LOG_IDLE, false},
        {"log question: Yes shows the header", QUESTION, UPLOAD_IDLE, LOG_IDLE, DialogBall::ID_YES, D::DIALOG_QUESTION,
         UPLOAD_IDLE, GaugeLog::GAUGELOG_STATE_DISPLAY_LOG, false},
        {"log question: No declines, closes and goes on", QUESTION, UPLOAD_IDLE, LOG_IDLE, DialogBall::ID_NO, D::DIALOG_NONE,
         UPLOAD_IDLE, GaugeLog::UPLOAD_GAUGELOG_STATE_DISPLAY_DECLINED, true},
        {"log question: OK after an error, then the step", QUESTION, UPLOAD_IDLE, GaugeLog::UPLOAD_GAUGELOG_STATE_ERROR,
         DialogBall::ID_OK, D::DIALOG_NOT_DETECTED, UPLOAD_IDLE, LOG_IDLE, false},
        {"failure: OK closes and steps", FAILURE, UPLOAD_IDLE, LOG_IDLE, DialogBall::ID_OK, D::DIALOG_NOT_DETECTED,
         UPLOAD_IDLE, LOG_IDLE, false},
        {"failure: No counts as OK", FAILURE, UPLOAD_IDLE, LOG_IDLE, DialogBall::ID_NO, D::DIALOG_NOT_DETECTED, UPLOAD_IDLE,
         LOG_IDLE, false},
        {"another dialog: OK is not the frame's", WAIT, UPLOAD_IDLE, LOG_IDLE, DialogBall::ID_OK, D::DIALOG_TRANSFER,
         UPLOAD_IDLE, LOG_IDLE, true},
        {"another dialog: Yes is swallowed", WAIT, UPLOAD_IDLE, LOG_IDLE, DialogBall::ID_YES, D::DIALOG_TRANSFER,
         UPLOAD_IDLE, LOG_IDLE, false},
    };
    // One frame serves all the cases, so each must set both states, close the previous dialog and
    // open its own before the press.
    CondorBall& frame = Make(DEVICE_CONDOR);
    SyncTransfer& transfer = frame.GetFrameTask()->GetTransfer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transfer.m_uploadState.store(c.upload);
        transfer.m_gaugeLogState.store(c.gaugeLog);
        frame.CloseDialog();
        switch (c.open) {
        case MESSAGE: frame.ShowMessage("Upload finished", DialogBall::SYMBOL_INFORMATION, c.button, 0); break;
        case QUESTION: frame.ShowQuestion("Show the log header?", DialogBall::SYMBOL_INFORMATION, c.button, 0); break;
        case FAILURE:
            frame.ShowMessage("Copy failed", DialogBall::SYMBOL_WARNING, c.button, 0);
            // A failure is an ordinary message whose mode is changed afterwards. ShowMessage comes
            // first because it opens the dialog in the message mode, which this line then
            // replaces.
            frame.SetDialogMode(D::DIALOG_ERROR);
            break;
        // The wait dialog is given a button with the case's id, so that an answer can be pressed
        // in a dialog whose answers are not the frame's to handle.
        case WAIT: frame.ShowTransferWait("Format card"); frame.GetDialog().SetButton(0, c.button, "Press", 3); break;
        }
        ButtonBall* pressed = frame.GetDialog().Button(0);
        ASSERT_NE(pressed, nullptr);
        // Checks that the dialog really put the wanted answer on its first button; otherwise the
        // case would be testing another answer.
        ASSERT_EQ(pressed->GetId(), c.button);
        // Cleared after the dialog is set up, so that only this press can appear in the list.
        root.activated.clear();
        pressed->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(frame.GetDialogMode(), c.mode);
        EXPECT_EQ(transfer.m_uploadState.load(), c.uploadAfter);
        EXPECT_EQ(transfer.m_gaugeLogState.load(), c.gaugeLogAfter);
        // Compares the whole list, so a press passed on twice fails as well as one that is missing
        // or should have been kept.
        EXPECT_EQ(root.activated, c.passedOn ? std::vector<int32_t>{c.button} : std::vector<int32_t>{});
    }
    // The last cases may leave other states behind when the table changes, so both go back to idle
    // before TearDown shuts the ball down.
    transfer.m_uploadState.store(UPLOAD_IDLE);
    transfer.m_gaugeLogState.store(LOG_IDLE);
}

TEST_F(CondorBallTest, NotDetectedDialogDetectsOrFreesTheSlot)
{
    CondorBall& frame = Make(DEVICE_CONDOR);
    ball->DistributeChangedParams();   // no services: the step shows the not-detected dialog
    ASSERT_EQ(frame.GetDialogMode(), DeviceBaseBall::DIALOG_NOT_DETECTED);
    // Both buttons are fetched before either is pressed, and the second press relies on the dialog
    // still being there after Detect.
    ButtonBall* detect = frame.GetDialog().Button(0);
    ButtonBall* remove = frame.GetDialog().Button(1);
    ASSERT_TRUE(detect && remove);
    ASSERT_EQ(detect->GetId(), DeviceBaseBall::ID_DETECT);
    ASSERT_EQ(remove->GetId(), DeviceBaseBall::ID_REMOVE);
    detect->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(host.detects, 1);
    // Detect must reach the host once and leave the slot alone; only Remove frees it.
    EXPECT_TRUE(host.removedSlots.empty());
    remove->SendNotify(NOTIFY_ACTIVATED, 0);
    // Slot 0 is the one Make gave the ball, and it must be freed exactly once.
    EXPECT_EQ(host.removedSlots, std::vector<int32_t>{0});
    EXPECT_TRUE(root.activated.empty()) << "both answers are the frame's";
}

}  // namespace CondorBallTestLocal
