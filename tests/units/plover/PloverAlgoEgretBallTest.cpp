/*
 * Tests the loudness meter editor on the Plover's two meter engines, "M1" and "M2", which have the
 * engine indexes 2 and 3. The fixture puts parameters, system values and meters into a simulated
 * ball, and the tests read the editor's buttons, sections and texts. Meter values are set first
 * and then taken in by a DeviceData tick, so a reading checked before the tick would be an old
 * one. The last test replays a file of events on editors that record their history requests, and
 * compares requests, radar values and position after each event.
 */
#include "units/plover/PloverAlgoEgretBall.h"

#include "device/params/Param.h"
#include "tests/support/TestPaths.h"
#include "tests/units/UnitGaugeFixture.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverEnginePage.h"
#include "units/plover/PloverParamGroupEgret.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace PloverAlgoEgretBallTestLocal {

using G = PloverParamGroupEgret;
using Editor = PloverAlgoEgretBall;
using Sections = GaugeBase::GaugeTruePeakSections;
using unitgauge::kBases;   // "M1" and "M2"

// The editor with the history requests it makes recorded instead of sent.
class AskingEditor : public PloverAlgoEgretBall {
public:
    using PloverAlgoEgretBall::PloverAlgoEgretBall;
    // Answers true, as for a request that went out, so the view carries on while no history
    // arrives unless the test supplies it through the meters.
    bool RequestRadarHistory(int32_t first, int32_t count) override
    {
        asked.emplace_back(first, count);
        return true;
    }
    // Requests in the order they were made, as first position and count. The radar test empties it
    // after each comparison, so it holds what one event caused.
    std::vector<std::pair<int32_t, int32_t>> asked;
};

// A Plover whose meter engines "M1" and "M2" run the loudness meter.
class EgretFixture : public unitgauge::Fixture<PloverBall, Editor> {
protected:
    EgretFixture() : Fixture("0001_Plover_1", Editor::ALGORITHM, G::GROUP) {}
};

TEST_F(EgretFixture, EachMeterEngineGetsItsEditorOnItsOwnIdsModuleAndGroup)
{
    for (int e : {2, 3}) {
        SCOPED_TRACE(e);
        Editor* editor = Of(e);
        // The engine index starts at 2 for "M1", the table of bases at 0, hence e - 2.
        const int32_t base = kBases[e - 2];
        EXPECT_EQ(editor->IdBase(), base);
        EXPECT_EQ(editor->m_ParamGroup, G::GROUP);
        // Preset type and meter module are both three above the engine index: 5 for "M1" and 6 for
        // "M2".
        EXPECT_EQ(editor->m_PresetType, 3 + e);
        EXPECT_EQ(editor->m_DynMeterModule, 3 + e);
        // The name takes the eight ids from base + 1 to base + 8.
        EXPECT_EQ(editor->m_NameFirstId, base + 1);
        EXPECT_EQ(editor->GetNameLastParamId(), base + 8);
        EXPECT_EQ(editor->GetIdMap()[GaugeBase::ROLE_UNIT], base + G::LOUDNESS_UNIT);
        EXPECT_EQ(editor->GetIdMap()[GaugeBase::ROLE_PRESET_VIEW], base + G::PRESETS);
        EXPECT_EQ(editor->ShownPage(), 3);   // the radar first
        EXPECT_EQ(editor->GetInputName(0), "L");
        EXPECT_EQ(editor->GetInputName(1), "R");
        EXPECT_EQ(editor->GetInputName(2), "");
        // The ball serves the engine's group 5 with the editor's rows.
        ParamGroupBase* group = ball.GetParamGroup(static_cast<uint8_t>(3 + e), G::GROUP);
        ASSERT_NE(group, nullptr);
        EXPECT_NE(group->GetParam(base + G::M_THRESHOLD), nullptr);
        // Compares pointers: the editor's role and the ball's group must share one parameter
        // object, or a change made through one would not be seen through the other.
        EXPECT_EQ(editor->RoleParam(GaugeBase::ROLE_REFERENCE), group->GetParam(base + G::LU_REFERENCE));
    }
    // The processing engines never get the loudness meter's editor or group.
    ball.SetEngineAlgorithm(0, Editor::ALGORITHM);
    // The algorithm is set on engine 0 first, so the check is that the ball turns it down there
    // and not merely that nobody asked.
    EXPECT_EQ(dynamic_cast<Editor*>(ball.GetEditor(0)), nullptr);
    // Module 3 is engine 0's, by the same rule of index plus three.
    EXPECT_EQ(ball.GetParamGroup(3, G::GROUP), nullptr);
}

TEST_F(EgretFixture, ResetAndPauseFollowTheResetStateUnderTheGpiLock)
{
    for (int e : {2, 3})
        Press(e, Editor::TAB_STATS);
    // 2044: 1/7 name M1, 2/8 M2, 3/9 both; ten and more (less nine) the same, as the unit's own reset.
    const struct { int32_t code, lock; int engine; bool lit, amber, inactive; } cases[] = {
        {16, 1, 2, true, true, false},    // M1's own reset: lit, amber both ways, active under the lock
        {7, 1, 2, true, false, true},     // M1 named, not its own: lit, inactive under the lock
        {7, 0, 2, true, false, false},
        {16, 1, 3, false, false, true},
        {17, 1, 3, true, true, false},
        {8, 0, 3, true, false, false},
        {12, 1, 2, true, true, false},
        {12, 1, 3, true, true, false},
        {4, 0, 2, false, false, false},
        {0, 1, 3, false, false, true},
    };
    // 16 - 9 = 7 names M1 as its own reset, 17 - 9 = 8 names M2, and 12 - 9 = 3 names both. Under
    // the lock the reset button stays active just for an engine whose own reset is running, so 7
    // with lock 1 leaves M1 lit but inactive.
    for (const auto& c : cases) {
        SCOPED_TRACE("2044 = " + std::to_string(c.code) + ", 2046 = " + std::to_string(c.lock) + ", engine index " +
                     std::to_string(c.engine));
        // Both values persist from row to row, so each row writes the two of them and does not
        // lean on the one before.
        System(Editor::REMOTE_LOCK, c.lock);
        System(Editor::RESETTING, c.code);
        ParamLEDButton& reset = Of(c.engine)->ResetButton();
        EXPECT_EQ(reset.IsLedLit(), c.lit);
        EXPECT_EQ(reset.IsInactive(), c.inactive);
        // Pause looks at the lock alone; the reset code makes no difference to it.
        EXPECT_EQ(Of(c.engine)->PauseButton().IsInactive(), c.lock != 0);
    }
}

TEST_F(EgretFixture, TruePeakStripsAndEngineBlocksFollowTpMetersAndPresetView)
{
    Editor* editor = Of(2);
    ASSERT_EQ(editor->Sections().At(Sections::SECTION_STEREO).StripCount(), 2u);
    // A shown value of -1 matches no section index, so the loop below then demands that every
    // section is hidden.
    const struct { const char* name; int32_t tp, presets; int shown; bool blocks; } cases[] = {
        {"on, preset view: the short L/R section over the blocks", 1, 1, Sections::SECTION_STEREO_VIEW, true},
        {"on: the tall L/R section alone", 1, 0, Sections::SECTION_STEREO, false},
        {"off, preset view: blocks only", 0, 1, -1, true},
        {"off: nothing", 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(2, G::TP_METERS, c.tp);
        Own(2, G::PRESETS, c.presets);
        // Runs over all sections, so a tall and a short L/R section visible together would fail as
        // well.
        for (int i = 0; i < Sections::SECTIONS; ++i)
            EXPECT_EQ(editor->Sections().At(i).IsVisible(), i == c.shown) << i;
        for (int i = 0; i < Editor::ENGINES; ++i)
            EXPECT_EQ(editor->Block(i).IsVisible(), c.blocks) << i;
    }
}

TEST_F(EgretFixture, StatsPlrFromProgramLoudnessTruePeakAndTheMeasuringState)
{
    Editor* editor = Of(2);
    ShowEngine(2);
    Press(2, Editor::TAB_STATS);
    Own(2, G::PROG_ID, 12);
    EXPECT_EQ(editor->Stats().ProgramId().Text(), "12");
    // PLR is true peak less program loudness, in tenths: -15 - (-230) = 215 gives 21.5, and -35 -
    // (-10) = -25 gives -2.5. It needs measuring state 2 and a usable value on both sides; each
    // row with a dash spoils exactly one of the three.
    const struct { int32_t state, program, truePeak; const char* plr; } cases[] = {
        {2, -230, -15, "21.5"},
        {2, -10, -35, "-2.5"},     // true peak under the program loudness
        {2, -100, -100, "0.0"},
        {1, -230, -16, "-"},       // not measuring
        {2, -1001, -17, "-"},      // no program loudness yet
        {2, -230, -1200, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plr);
        Meter(2, 18, c.state);
        Meter(2, 10, c.program);
        Meter(2, 13, c.truePeak);
        // One tick after all three meters are set, so the text is worked out from one consistent
        // row.
        DeviceData();
        EXPECT_EQ(editor->Stats().PlrValue().Text(), c.plr);
    }
}

TEST_F(EgretFixture, RadarAndStatsWithdrawTheGpiCoverMainAndSetupGiveItBack)
{
    TabsUnderTheGpiLock();
}

TEST_F(EgretFixture, ALongTermReadoutOnOffKeepsTheMeterItShowed)
{
    ShowEngine(2);
    Meter(2, 18, 2);
    // The readout is in tenths, so 85 must appear as 8.5.
    Meter(2, 12, 85);
    Own(2, G::DESCRIPTOR_1, 0);   // Range
    DeviceData();
    ASSERT_EQ(Of(2)->Radar().Readout(0).Text(), "8.5");
    Own(2, G::DESCRIPTOR_1, 4);   // Off
    // A new value after Off shows that the readout still follows meter 12; with the old value, a
    // frozen text would pass too.
    Meter(2, 12, 91);
    DeviceData();
    EXPECT_EQ(Of(2)->Radar().Readout(0).Text(), "9.1");
}

// plover_radar.expected is written by tools/plover_radar_expect.py, a model of the radar view from
// the unit's description: each scenario's events are played on a fresh "M1" editor whose history
// requests are recorded, and what the model says must hold after each event is checked.
TEST_F(EgretFixture, RadarFollowsTheModelsPositionsRequestsAndFractions)
{
    std::ifstream in(testpaths::SourceDir().string() + "/tests/units/plover/plover_radar.expected");
    ASSERT_TRUE(in.good());
    // Not an owner: the engine page holds the editor, and the pointer is replaced when the next
    // scenario installs a new one.
    AskingEditor* editor = nullptr;
    // These four collect what the model expects after the current event. They fill from the Q, F,
    // Z and P lines that follow it, until the next event line settles them.
    std::vector<std::pair<int32_t, int32_t>> expected;
    std::map<int32_t, double> fractions;
    bool zero = false;
    int32_t position = -1;
    std::string event = "none", line;
    size_t checked = 0, scenarios = 0;
    const auto check = [&] {
        // Before the first scenario there is no editor, so the check made on reaching the first
        // event line has nothing to compare.
        if (!editor)
            return;
        SCOPED_TRACE(event);
        // Compares order and number too. Without Q lines the list is empty, and then a single
        // request is a failure.
        EXPECT_EQ(editor->asked, expected);
        auto& view = editor->Radar().View();
        for (const auto& [p, f] : fractions)
            EXPECT_NEAR(view.Value(p) * GaugeBase::RadarViewPanel::POINT_SCALE, f, 1e-6) << "position " << p;
        // A Z line demands zero at the positions that no F line names, so stray points are caught
        // as well as wrong ones.
        for (int32_t p = 0; zero && p < GaugeBase::RADAR_POSITIONS; ++p)
            if (!fractions.count(p))
                EXPECT_EQ(view.Value(p), 0.0f) << "position " << p;
        if (position >= 0)
            EXPECT_EQ(view.CurrentPosition(), position);
        // Counts the expectations compared: one request, two fractions and a position add 1 + 2 +
        // 0 + 1 = 4.
        checked += expected.size() + fractions.size() + (zero ? 1 : 0) + (position >= 0 ? 1 : 0);
        editor->asked.clear();
        expected.clear();
        fractions.clear();
        zero = false;
        position = -1;
    };
    // Counts event lines; the Q, F, P and Z lines are passed over, so the number in the trace is
    // the event's place among the events.
    int32_t sequence = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        int32_t a = 0, b = 0;
        if (kind == "Q") {
            words >> a >> b;
            expected.emplace_back(a, b);
            continue;
        }
        if (kind == "F") {
            double f = 0;
            words >> a >> f;
            fractions[a] = f;
            continue;
        }
        if (kind == "P") {
            words >> position;
            continue;
        }
        if (kind == "Z") {
            zero = true;
            continue;
        }
        // Expectations stand after their event in the file, so the previous event is complete only
        // now. The check has to run before the new event changes the editor.
        check();
        event = line + " (line " + std::to_string(++sequence) + ")";
        if (kind == "S") {
            ++scenarios;
            // A new editor for each scenario keeps radar points and requests of the last one out
            // of this one.
            ball.GetEnginePageOf(2).SetEditor(std::make_unique<AskingEditor>(2));
            editor = dynamic_cast<AskingEditor*>(ball.GetEditor(2));
            ASSERT_NE(editor, nullptr);
            ShowEngine(2);
            // The model starts from a unit whose meters read 0 and whose scale is 0, 0: the view
            // takes that in one tick, then its page is shown again, as the model's first showing.
            for (int m = 22; m <= 32; ++m)
                Meter(2, m, 0);
            // Meters 46 to 405 are 360 values, cleared here because the ball and its meters
            // outlive the editor that was replaced.
            for (int m = 46; m <= 405; ++m)
                Meter(2, m, 0);
            Own(2, G::LU_REFERENCE, 0);
            Own(2, G::RADAR_RESOLUTION, 0);
            DeviceData();
            Press(2, Editor::TAB_MAIN);
            Press(2, Editor::TAB_RADAR);
            ASSERT_EQ(editor->Radar().View().CurrentPosition(), 0);
            // Requests made during the setup are dropped, so they do not count against the
            // scenario's first expectations.
            editor->asked.clear();
            continue;
        }
        // An event before the first S line has no editor to act on and ends the test.
        ASSERT_NE(editor, nullptr);
        if (kind == "R" || kind == "D") {
            words >> a;
            Own(2, kind == "R" ? G::LU_REFERENCE : G::RADAR_RESOLUTION, a);
        } else if (kind == "V") {
            // Leaving for Main and coming back makes the radar page appear anew, which is the
            // event the model means by V.
            Press(2, Editor::TAB_MAIN);
            Press(2, Editor::TAB_RADAR);
        } else if (kind == "M") {
            words >> a >> b;
            Meter(2, a, b);
        } else if (kind == "K") {
            // M lines only put values in place; the view takes them in at a K line, so several
            // meters can change within one tick.
            DeviceData();
        } else {
            // An unknown word stops the replay, as does a blank line, since skipping it would
            // leave editor and model out of step.
            FAIL() << line;
        }
    }
    // No event line follows the last one, so its expectations are settled here.
    check();
    EXPECT_EQ(scenarios, 3u);
    // Guards against a file that is cut short or read wrongly, which could otherwise pass with
    // hardly anything compared.
    EXPECT_GT(checked, 400u);
}

}  // namespace PloverAlgoEgretBallTestLocal
