/*
 * Tests the Cobalt processing editor by starting it on engine 0 or 1, feeding it values and
 * reading back its answers, its visible fields and the parameters the device assigned to the
 * faders. StartEngine comes first in each test, because Base() then gives that engine's id base
 * (318 or 456) and the expected ids are built on it. Input arrives as system parameters, user
 * fader assignments, fader moves or meter readings. The remote loudness state is covered both as
 * seeded at the start and as a change while the editor is open.
 */
#include "units/plover/DeviceAlgoCobaltBall.h"

#include "device/widgets/ParamField.h"
#include "tests/units/plover/ProcessingEditorHarness.h"
#include "units/plover/PloverParamGroupCobalt.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace DeviceAlgoCobaltBallTestLocal {

using C = PloverParamGroupCobalt;
// Reported for a fader that drives nothing. The fader rows below write -1 for it, and
// CheckCobaltPage translates.
constexpr int32_t NONE = algotest::NO_FADER_PARAM;
// System parameter ids, the same for both engines, so they are used as they stand while the
// group's offsets need Base() added.
constexpr int32_t GPI = 2043, SDI = 2090, BOARD = 2012;

class DeviceAlgoCobaltBallTest : public ploverprocessing::EditorHarness<C, DeviceAlgoCobaltBall> {
protected:
    // The lookup runs on each call with the current Base(), so after a switch of engines the same
    // call searches for that engine's id.
    ParamField* LoudnCorrect() { return AlgoTableBall::FindField(edit->Page(0), Base() + C::LOUDN_CORRECT); }

    // Fader page `page` against `ids` (-1: none): what the editor answers, what the device hands
    // the task, and a move of each fader to both ends lands on its parameter.
    void CheckCobaltPage(int32_t page, const FaderRow& ids)
    {
        SCOPED_TRACE(testing::Message() << "fader page " << page);
        edit->SetFaderPage(page);
        for (int fader = 0; fader < FADER_COUNT; ++fader) {
            SCOPED_TRACE(testing::Message() << "fader " << fader);
            const int32_t id = ids[static_cast<size_t>(fader)];
            EXPECT_EQ(Fader(fader), id < 0 ? NONE : id);
            EXPECT_EQ(Assigned()[static_cast<size_t>(fader)], id < 0 ? NONE : id);
            if (id < 0)
                continue;
            // A fatal failure leaves just this function: the rest of this page is skipped, and the
            // caller still goes on to its next page.
            ASSERT_NE(device->Group()->GetParam(id), nullptr);
            // Where the two end values differ, at least one of the moves has to change the
            // parameter, so a fader that reaches nothing cannot pass by a value that happened to
            // fit.
            for (const bool top : {true, false}) {
                Move(fader, top ? 224 : 0);
                EXPECT_EQ(Value(id), EndValue(id, top));
            }
        }
    }

};

TEST_F(DeviceAlgoCobaltBallTest, FaderPagesDriveTheirParametersOnBothEngines)
{
    // The same rows run on both bases, so an editor that kept engine 0's ids would fail in the
    // second round.
    for (int engine : {0, 1}) {
        SCOPED_TRACE(engine);
        StartEngine(engine);
        const int32_t b = Base();
        EXPECT_EQ(b, engine == 0 ? 318 : 456);
        // The count of four includes the user page 0, which has its own test below; the rows here
        // cover pages 1 to 3.
        EXPECT_EQ(edit->m_FaderPageCount, 4);
        CheckCobaltPage(1, {b + C::AUDIO_DELAY, b + C::TARGET_LEVEL, b + C::MAX_REDUCTION, b + C::MAX_BOOST, b + C::FADER, -1});
        CheckCobaltPage(2, {b + C::CORRECTION, b + C::FREEZE_LEVEL, b + C::FREEZE_HOLD, b + C::AVG_RATE, b + C::SLOW_WINDOW,
                      b + C::PRE_PROCESS});
        // Link sits on two neighbouring faders, 2 and 3, and both must move the one parameter.
        // Faders 4 and 5 stay empty.
        CheckCobaltPage(3, {b + C::GAIN_TRIM, b + C::THRESHOLD, b + C::LINK, b + C::LINK, -1, -1});
    }
}

TEST_F(DeviceAlgoCobaltBallTest, TheUserPageTakesTheEnginesAssignmentsOrTheEmptyAddress)
{
    StartEngine(1);
    // Assignments are offsets from the engine's base: on engine 1 an offset of 61 would give 517
    // and 25 would give 481, yet both must yield the empty address, as -1 does.
    const struct { const char* name; int32_t offset; bool empty; } cases[] = {
        { "none assigned", -1, true },
        { "an offset past the group", 61, true },
        { "an engine-general offset", 25, true },
        { "Target Level", C::TARGET_LEVEL, false },
        { "the first offset", C::BYPASS, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserFader(2, c.offset);
        edit->SetFaderPage(0);
        // Starts out non-empty, so a call that returns true without writing the address fails in
        // the empty cases too.
        ParamAddress address{1, 1, 1};
        EXPECT_TRUE(edit->GetFaderParam(2, address));
        const ParamAddress want = c.empty ? ParamAddress{} : ParamAddress{Type(), Number(), 456 + c.offset};
        EXPECT_EQ(address, want);
    }
}

// 2043 alone takes Loudn. Correct off the faders; the Main page's indicator also follows 2090
// while the unit has the SDI board (2012 = 0).
TEST_F(DeviceAlgoCobaltBallTest, TheRemoteLoudnessStateEmptiesTheFaderAndShowsOffRem)
{
    // The off columns are about the fader, the shown columns about the Main page, split by engine.
    // GPI 17 sets both for engine 0, SDI 4 sets just the indicator, and SDI 6 with board 1 sets
    // neither.
    const struct { const char* name; int32_t gpi, sdi, board; bool off0, off1, shown0, shown1; } cases[] = {
        { "normal", 0, 0, 0, false, false, false, false },
        { "GPI loudness off E1", 17, 0, 0, true, false, true, false },
        { "GPI loudness off E2", 18, 0, 0, false, true, false, true },
        { "GPI loudness off both", 19, 0, 0, true, true, true, true },
        { "GPI all off E1", 20, 0, 0, true, false, true, false },
        { "GPI all off E2", 21, 0, 0, false, true, false, true },
        { "GPI all off both", 22, 0, 0, true, true, true, true },
        { "GPI format off both", 16, 0, 0, false, false, false, false },
        { "SDI loudness off E1", 0, 4, 0, false, false, true, false },
        { "SDI all off both", 0, 9, 0, false, false, true, true },
        { "SDI on an AES board", 0, 6, 1, false, false, false, false },
    };
    for (const auto& c : cases) {
        for (int engine : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", engine " << engine);
            StartEngine(engine, {{GPI, c.gpi}, {SDI, c.sdi}, {BOARD, c.board}});
            // Leaving for another tab first makes the step to Main a real page change, whichever
            // page the editor opened on.
            ShowTab(DeviceAlgoCobaltBall::LIMIT);
            ShowTab(DeviceAlgoCobaltBall::MAIN);
            const bool off = engine == 0 ? c.off0 : c.off1;
            const bool shown = engine == 0 ? c.shown0 : c.shown1;
            ParamAddress address{Type(), Number(), Base() + C::LOUDN_CORRECT};
            // The address is changed in place: true comes with the id set to -1, false with the id
            // left as it was.
            EXPECT_EQ(edit->ValidateFaderParam(address), off);
            EXPECT_EQ(address.id, off ? -1 : Base() + C::LOUDN_CORRECT);
            EXPECT_EQ(edit->IsRemoteOffShown(), shown);
            ASSERT_NE(LoudnCorrect(), nullptr);
            EXPECT_EQ(LoudnCorrect()->IsVisible(), !shown);
            // The control: Target Level keeps its fader in every row, including those that
            // withdraw Loudn. Correct.
            ParamAddress other{Type(), Number(), Base() + C::TARGET_LEVEL};
            EXPECT_FALSE(edit->ValidateFaderParam(other));
        }
    }
}

TEST_F(DeviceAlgoCobaltBallTest, AGpiChangeReevaluatesTheFadersOnLoudnCorrect)
{
    StartEngine(0);
    UserFader(0, C::LOUDN_CORRECT);
    UserFader(1, C::TARGET_LEVEL);
    // 0x3F has bits 0 to 5 set, one for each of the six faders, so both assignments are in place
    // before the state changes.
    device->UpdateFaders(0x3F);
    EXPECT_EQ(Assigned()[0], 318 + C::LOUDN_CORRECT);
    // Cleared so that the masks found below come from the GPI change and not from the setup.
    device->faderMasks.clear();
    System(GPI, 19);
    ASSERT_FALSE(device->faderMasks.empty());
    // Mask 1 is bit 0 alone: fader 0 holds Loudn. Correct and is evaluated again, while fader 1
    // with Target Level is left out.
    EXPECT_EQ(device->faderMasks.back(), 1u);
    EXPECT_EQ(Assigned()[0], NONE);
    EXPECT_EQ(Assigned()[1], 318 + C::TARGET_LEVEL);
    EXPECT_TRUE(edit->IsRemoteOffShown());
    System(GPI, 0);
    EXPECT_EQ(Assigned()[0], 318 + C::LOUDN_CORRECT);
    EXPECT_FALSE(edit->IsRemoteOffShown());
    EXPECT_TRUE(LoudnCorrect()->IsVisible());
}

TEST_F(DeviceAlgoCobaltBallTest, MeterTwentySixPicksTheLevelPanelAndTheTabsTheGainRow)
{
    StartEngine(1);
    const uint8_t module = edit->MeterModule();
    EXPECT_EQ(module, 4);
    // Sources 0 and 1 belong to the main input panel, 2 and 3 to the aux panel. The last row
    // returns to 1, so the switch is checked in both directions.
    const struct { int32_t source; bool aux; } sources[] = {{0, false}, {1, false}, {2, true}, {3, true}, {1, false}};
    uint32_t stamp = 0;
    for (const auto& s : sources) {
        SCOPED_TRACE(s.source);
        Meters().meters[{module, DeviceAlgoCobaltBall::INPUT_SOURCE_METER}] = s.source;
        // The stamp rises with each value, 1 to 5, so no two readings carry the same one.
        Meters().stamps[{module, DeviceAlgoCobaltBall::INPUT_SOURCE_METER}] = ++stamp;
        edit->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        EXPECT_EQ(edit->IsAuxInputShown(), s.aux);
    }
    // ALC comes twice because choosing the tab already shown must keep the gain row, not toggle
    // it.
    const struct { int tab; bool gain; } tabs[] = {
        {DeviceAlgoCobaltBall::ALC, true}, {DeviceAlgoCobaltBall::ALC, true}, {DeviceAlgoCobaltBall::LIMIT, true},
        {DeviceAlgoCobaltBall::MAIN, false},
    };
    EXPECT_FALSE(edit->IsGainRowShown());
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        ShowTab(t.tab);
        EXPECT_EQ(edit->ShownPage(), t.tab);
        EXPECT_TRUE(edit->Page(t.tab)->IsVisible());
        EXPECT_EQ(edit->IsGainRowShown(), t.gain);
    }
}

}  // namespace DeviceAlgoCobaltBallTestLocal
