/*
 * Exercises the loudness meter editors of a Kestrel's engines M1 and M2 through a KestrelBall. The
 * first fixture hands parameter, system and meter values to the ball and reads the result from the
 * editors' widgets; the second links the ball to a simulated unit and also checks which radar
 * history reads the unit receives. The tests number M1 as 2 and M2 as 3, and an engine's preset
 * type and meter module are that number plus 3, so 5 and 6. Meter values are followed by
 * DeviceData before a widget is read.
 */
#include "units/kestrel/meters/KestrelAlgoGaugeBall.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/PlrStatsPage.h"
#include "device/loudness/UnitRadarView.h"
#include "device/params/Param.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/NetSim.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/units/UnitGaugeFixture.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelParamGroupGauge.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace KestrelAlgoGaugeBallTestLocal {

using G = KestrelParamGroupGauge;
using Editor = KestrelAlgoGaugeBall;
// Indexed by engine number less 2, so M1's base has to come first.
constexpr int32_t kKestrelBases[2] = {G::M1_BASE, G::M2_BASE};

// A Kestrel whose meter engines M1 and M2 run the loudness meter.
class KestrelGaugeFixture : public unitgauge::Fixture<KestrelBall, Editor> {
protected:
    KestrelGaugeFixture() : Fixture("0001_Kestrel_1", Editor::ALGORITHM, G::GROUP, kKestrelBases) {}
    // The loudness unit sits in type 4, group 0, outside the meters' own groups. 0 shows absolute
    // values and 1 shows them relative to the reference.
    void Unit(int32_t value) { Report(4, 0, Editor::LOUDNESS_UNIT, value); }
};

TEST_F(KestrelGaugeFixture, EachMeterGetsItsEditorOnItsOwnIdsModuleGroupAndTheUnitWideUnit)
{
    // The group that holds the unit-wide parameters; the loudness unit's role must lead here for
    // both editors.
    ParamGroupBase* out = ball.GetParamGroup(4, 0);
    ASSERT_NE(out, nullptr);
    for (int e : {2, 3}) {
        SCOPED_TRACE(e);
        Editor* editor = Of(e);
        const int32_t base = kKestrelBases[e - 2];
        EXPECT_EQ(editor->IdBase(), base);
        EXPECT_EQ(editor->IsM2(), e == 3);
        EXPECT_EQ(editor->m_ParamGroup, G::GROUP);
        EXPECT_EQ(editor->m_PresetType, 3 + e);
        EXPECT_EQ(editor->m_DynMeterModule, 3 + e);
        // The name takes eight parameters, base + 1 to base + 8.
        EXPECT_EQ(editor->m_NameFirstId, base + 1);
        EXPECT_EQ(editor->GetNameLastParamId(), base + 8);
        EXPECT_EQ(editor->LeftPanelWidth(), 60);
        EXPECT_EQ(editor->LeftPanel().Width(), 60);
        EXPECT_EQ(editor->ShownPage(), 3);   // the radar first
        const GaugeBase::GaugeIdMap& map = editor->GetIdMap();
        // The unit's role has a fixed id with its own type and group, while the reference and side
        // gain below move with the meter's base.
        EXPECT_EQ(map[GaugeBase::ROLE_UNIT], 689);
        EXPECT_EQ(map[GaugeBase::ROLE_UNIT_TYPE], 4);
        EXPECT_EQ(map[GaugeBase::ROLE_UNIT_GROUP], 0);
        EXPECT_EQ(map[GaugeBase::ROLE_REFERENCE], base + 35);
        EXPECT_EQ(map[GaugeBase::ROLE_SIDE_GAIN], base + 55);
        // -1 marks a role that this meter does not have: roles 24 and 26 belong to M1, the audio
        // format to M2.
        EXPECT_EQ(map[24], e == 2 ? base + 50 : -1);
        EXPECT_EQ(map[26], e == 2 ? base + 52 : -1);
        EXPECT_EQ(map[GaugeBase::ROLE_AUDIO_FORMAT], e == 3 ? base + 53 : -1);
        // Pointers are compared, so the role has to resolve to the group's own parameter object
        // and not to another one with an equal value.
        EXPECT_EQ(editor->RoleParam(GaugeBase::ROLE_UNIT), out->GetParam(689));
        EXPECT_EQ(editor->RoleParam(GaugeBase::ROLE_REFERENCE), ball.GetParamGroup(3 + e, G::GROUP)->GetParam(base + 35));
        // The Main page's last Loudness field is the meter's own Audio Format.
        EXPECT_EQ(editor->KestrelMain().Field(6).GetParam(), editor->RoleParam(GaugeBase::ROLE_AUDIO_FORMAT));
    }
}

TEST_F(KestrelGaugeFixture, TruePeakSectionsFollowTpMetersAndM2sAudioFormat)
{
    // M1 names no Audio Format: its "True-Peak Input" section shows whatever TP Meters reads.
    for (int32_t tp : {0, 1}) {
        // Both values of TP Meters must leave M1 as it is, with its input section shown and the
        // other section and the dBTP label hidden.
        Own(2, G::TP_METERS, tp);
        EXPECT_TRUE(Of(2)->InputSection().IsVisible());
        EXPECT_FALSE(Of(2)->FrontSideBackSection().IsVisible());
        EXPECT_FALSE(Of(2)->DbtpLabel().IsVisible());
    }
    // On M2, TP Meters 0 hides both sections whatever the format is. With 1 the format chooses: 0
    // shows the input section, 1 the front, side and back one. The row with 2 shows that the input
    // section does not depend on the value being exactly 1.
    const struct { int32_t tp, format; bool input, frontSideBack; } cases[] = {
        {0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false}, {1, 1, false, true}, {2, 0, true, false},
    };
    Editor* m2 = Of(3);
    // The input section has six strips and the other one eight, which is why the format decides
    // between them and they are not shown together.
    ASSERT_EQ(m2->InputSection().StripCount(), 6u);
    ASSERT_EQ(m2->FrontSideBackSection().StripCount(), 8u);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tp) + "/" + std::to_string(c.format));
        Own(3, G::TP_METERS, c.tp);
        Own(3, G::AUDIO_FORMAT, c.format);
        EXPECT_EQ(m2->InputSection().IsVisible(), c.input);
        EXPECT_EQ(m2->FrontSideBackSection().IsVisible(), c.frontSideBack);
        // The dBTP label and the three title lines belong to the eight-strip section and must come
        // and go with it.
        EXPECT_EQ(m2->DbtpLabel().IsVisible(), c.frontSideBack);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m2->TitleLine(i).IsVisible(), c.frontSideBack) << i;
    }
}

TEST_F(KestrelGaugeFixture, ResetAndPauseFollowTheResetStateAndTheRemoteLock)
{
    for (int e : {2, 3})
        Press(e, Editor::TAB_STATS);
    // 10045: 1/7 name M1, 2/8 M2, 3/9 both; ten and more (less nine) the unit's own reset.
    const struct { int32_t code, lock; int engine; bool lit, inactive; } cases[] = {
        {16, 1, 2, true, false}, {7, 1, 2, true, true},   {7, 0, 2, true, false}, {16, 1, 3, false, true},
        {17, 1, 3, true, false}, {12, 1, 3, true, false}, {3, 0, 2, true, false}, {4, 1, 2, false, true},
    };
    // Code 16 less nine is 7, which names M1: its button is lit and stays active under the lock,
    // while M2's is unlit and inactive. Plain code 7 lights M1's button too, but leaves it
    // inactive while the lock is on. Code 12 less nine is 3, naming both engines, so M2 is lit.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.lock) + "/" + std::to_string(c.engine));
        System(Editor::KESTREL_REMOTE_LOCK, c.lock);
        System(Editor::KESTREL_RESETTING, c.code);
        EXPECT_EQ(Of(c.engine)->ResetButton().IsLedLit(), c.lit);
        EXPECT_EQ(Of(c.engine)->ResetButton().IsInactive(), c.inactive);
        // Pause follows the lock alone; the reset code has no influence on it.
        EXPECT_EQ(Of(c.engine)->PauseButton().IsInactive(), c.lock != 0);
    }
    // The unit's old words of the four-engine units move nothing here.
    System(Editor::KESTREL_REMOTE_LOCK, 0);
    // The last case left the Kestrel's own lock on, so it is cleared first. Otherwise Pause would
    // be inactive already and the other lock word could not be judged.
    System(UnitGaugeBall::REMOTE_LOCK, 1);
    EXPECT_FALSE(Of(2)->PauseButton().IsInactive());
}

TEST_F(KestrelGaugeFixture, StatsAndSetupWithdrawTheGpiCoverMainAndRadarGiveItBack)
{
    // The shared fixture carries out the check; the tabs that withdraw the cover are what the
    // Kestrel adds.
    TabsUnderTheGpiLock({Editor::TAB_STATS, Editor::TAB_SETUP});
}

TEST_F(KestrelGaugeFixture, At96kHzTheShownEditorIsCoveredAndUncoveredWhenHidden)
{
    ShowEngine(3);
    EXPECT_FALSE(Of(3)->IsCovered());
    System(KestrelBall::SAMPLERATE_DOMAIN, 1);
    // The page is left and shown again after the sample rate domain changes, and the cover is
    // checked on that new showing.
    ball.ShowPage(KestrelBall::MAIN_PAGE_ID);
    ShowEngine(3);
    EXPECT_TRUE(Of(3)->IsCovered());
    EXPECT_EQ(Of(3)->GetChild(Of(3)->GetChildCount() - 1), &Of(3)->Cover());   // over everything
    EXPECT_EQ(Of(3)->Cover().Width(), 640);
    // Leaving the page takes the cover off although the domain still reads 1.
    ball.ShowPage(KestrelBall::MAIN_PAGE_ID);
    EXPECT_FALSE(Of(3)->IsCovered());
    System(KestrelBall::SAMPLERATE_DOMAIN, 0);
    ShowEngine(3);
    EXPECT_FALSE(Of(3)->IsCovered());
    // At the normal rate the cover is not merely hidden: it has no parent, so it is no longer
    // among the editor's children.
    EXPECT_EQ(Of(3)->Cover().GetParent(), nullptr);
}

TEST_F(KestrelGaugeFixture, StatsShowPlrAndTheTimeUnderTheClockStatus)
{
    ShowEngine(3);
    Press(3, Editor::TAB_STATS);
    Editor* editor = Of(3);
    EXPECT_FALSE(editor->Stats().HasProgramId());
    // Readings are in tenths and PLR is true peak less program loudness: -10 - (-230) = 220 gives
    // "22.0". A negative result is kept: -105 - (-100) = -5 gives "-0.5". State 1, or a program
    // loudness of -1000, gives a dash.
    const struct { int32_t state, program, truePeak; const char* plr; } cases[] = {
        {2, -230, -10, "22.0"}, {2, -100, -105, "-0.5"}, {1, -230, -10, "-"}, {2, -1000, -10, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plr);
        Meter(3, 18, c.state);
        Meter(3, 10, c.program);
        Meter(3, 13, c.truePeak);
        DeviceData();
        EXPECT_EQ(editor->Stats().PlrValue().Text(), c.plr);
    }
    // 10087: 2 locked and 3 freewheeling show the time, the others dashes.
    const struct { int32_t lock, seconds; const char* text; } times[] = {
        {2, 65, "00:01:05"}, {3, 66, "00:01:06"}, {1, 67, "--:--:--"}, {2, 90061, "1 - 01:01:01"},
    };
    // The seconds differ from row to row, so a text left over from the row before cannot pass.
    // 90061 is 86400 + 3661, which shows as one day and 01:01:01.
    for (const auto& t : times) {
        SCOPED_TRACE(t.text);
        System(Editor::CLOCK_STATUS, t.lock);
        Meter(3, 15, t.seconds);
        DeviceData();
        EXPECT_EQ(editor->Stats().Time().Text(), t.text);
    }
}

TEST_F(KestrelGaugeFixture, FadersComeFromGroupNineOnThePageOfUserFadersOnly)
{
    Editor* editor = Of(3);
    // M2's preset type, 3 + 3.
    const uint8_t type = 6;
    // A user fader's entry is at base + 26 + fader number, and its value is a row counted from the
    // same base. Fader 1 therefore leads to M2_BASE + RADAR_RESOLUTION, in the meter's own group
    // and not in group 9.
    Report(type, 9, G::M2_BASE + 26 + 1, G::RADAR_RESOLUTION);
    Report(type, 9, G::M2_BASE + 26 + 2, -1);
    Report(type, 9, G::M2_BASE + 26 + 3, 38);   // no row
    ParamAddress a;
    ASSERT_TRUE(editor->GetFaderParam(1, a));
    EXPECT_EQ(a.type, type);
    EXPECT_EQ(a.group, G::GROUP);
    EXPECT_EQ(a.id, G::M2_BASE + G::RADAR_RESOLUTION);
    // An unassigned fader (-1) and one with an unknown row (38) still return true, with id -1. A
    // true result alone does not mean that there is a parameter to move.
    for (int fader : {2, 3}) {
        ASSERT_TRUE(editor->GetFaderParam(fader, a));
        EXPECT_EQ(a.id, -1) << fader;
    }
    EXPECT_EQ(editor->m_FaderPageCount, 1);
    // With one page in all, index 1 lies past the end; there the lookup itself returns false.
    editor->m_FaderPage = 1;
    EXPECT_FALSE(editor->GetFaderParam(1, a));
    EXPECT_FALSE(editor->ValidateFaderParam(a));
}

TEST_F(KestrelGaugeFixture, SetupsGainWeightingAppliesToA71FormatOnly)
{
    ShowEngine(3);
    Own(3, G::TP_METERS, 1);
    Press(3, Editor::TAB_SETUP);
    Editor::SetupPage& setup = Of(3)->KestrelSetup();
    EXPECT_TRUE(setup.OnButton().IsSelected());
    // The back gain field must be bound to the parameter its role names; the loop below then
    // watches whether it can be edited.
    EXPECT_EQ(setup.Field(Editor::SetupPage::BACK_FIELD).GetParam(), Of(3)->RoleParam(GaugeBase::ROLE_BACK_GAIN));
    // The formats alternate twice, so the fields are seen to be disabled again after being
    // enabled, not just in their first state.
    for (int32_t format : {0, 1, 0, 1}) {
        Own(3, G::AUDIO_FORMAT, format);
        EXPECT_EQ(setup.Field(Editor::SetupPage::BACK_FIELD).IsDisabled(), format != 1) << format;
        EXPECT_EQ(setup.Field(Editor::SetupPage::SIDE_FIELD).IsDisabled(), format != 1) << format;
    }
}

// Descriptor 1 and 2 count Off, Range, program, sliding and maximum: the read-outs under the radar
// show the meter of the selection, with their captions; a value outside the table is Off.
TEST_F(KestrelGaugeFixture, RadarReadoutsFollowTheKestrelsDescriptorSelections)
{
    const struct { int32_t value, selection; } selections[] = {
        {0, GaugeBase::SELECT_OFF}, {1, GaugeBase::SELECT_RANGE}, {4, GaugeBase::SELECT_MAX}, {5, GaugeBase::SELECT_OFF},
        {-1, GaugeBase::SELECT_OFF},
    };
    // 4 is the highest value listed with a selection of its own; 5 and -1 test the two sides of
    // the table.
    for (const auto& s : selections)
        EXPECT_EQ(GaugeBase::SelectionOfValue(s.value, true), s.selection) << s.value;
    ShowEngine(3);
    // Shown with both descriptors "Off": no captions.
    EXPECT_EQ(Of(3)->Radar().ReadoutCaption(0).Text(), "");
    EXPECT_EQ(Of(3)->Radar().ReadoutCaption(1).Text(), "");
    // Meter 12 is the range, 10 the program loudness and 11 the maximum, in tenths: 85 reads
    // "8.5". The sliding loudness is given no value here, and its row expects a dash.
    Meter(3, 18, 2);
    Meter(3, 12, 85);
    Meter(3, 10, -231);
    Meter(3, 11, -175);
    DeviceData();
    const struct { int32_t selection; const char* text; const char* caption; } cases[] = {
        {1, "8.5", "Range LU"}, {2, "-23.1", "Prog. Loudn. LUFS"}, {4, "-17.5", "Max"}, {0, " ", ""}, {3, "-", "Sliding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        Own(3, G::DESCRIPTOR_1, c.selection);
        DeviceData();
        EXPECT_EQ(Of(3)->Radar().Readout(0).Text(), c.text);
        // rfind with position 0 matches at the very start or not at all, so a caption may go on
        // after the words listed.
        EXPECT_EQ(Of(3)->Radar().ReadoutCaption(0).Text().rfind(c.caption, 0), 0u) << Of(3)->Radar().ReadoutCaption(0).Text();
    }
}

// With the unit-wide unit "LU", the loudness fields show values relative to LU Reference, the
// range and the true peak as they are.
TEST_F(KestrelGaugeFixture, LuShowsTheLoudnessRelativeToTheReference)
{
    ShowEngine(3);
    Press(3, Editor::TAB_STATS);
    // The reference counts in half steps: -46 is -23.0. A program loudness of -230 tenths is also
    // -23.0, hence "0.0" once the unit is LU.
    Own(3, G::LU_REFERENCE, -46);
    Unit(1);
    Meter(3, 18, 2);
    Meter(3, 10, -230);
    Meter(3, 12, 55);
    Meter(3, 13, -15);
    DeviceData();
    GaugeBase::DescrViewField* program = &Of(3)->Stats().Field(0);
    EXPECT_EQ(program->Text(), "0.0");
    EXPECT_EQ(Of(3)->Stats().Field(2).Text(), "5.5");
    EXPECT_EQ(Of(3)->Stats().Field(3).Text(), "-1.5");
    // Back on the absolute unit the same field shows the reading itself, with the reference still
    // at -46.
    Unit(0);
    Meter(3, 10, -215);
    DeviceData();
    EXPECT_EQ(program->Text(), "-21.5");
}

// kestrel_radar.expected is written by tools/kestrel_radar_expect.py from the unit's description:
// radar radii, ring labels, descriptor texts and PLR, each replayed here on M2's editor.
TEST_F(KestrelGaugeFixture, ReadingsFollowTheModel)
{
    std::ifstream in(testpaths::SourceDir().string() + "/tests/units/kestrel/kestrel_radar.expected");
    ASSERT_TRUE(in.good());
    Editor* editor = Of(3);
    ShowEngine(3);
    Press(3, Editor::TAB_STATS);
    Meter(3, 19, 1);   // the sliding loudness is valid: no pulse
    // Kestrel display mode: the Stats row and its meter.
    const std::map<int32_t, std::pair<int, int>> rows = {{1, {2, 12}}, {2, {0, 10}}, {3, {4, 14}}, {4, {1, 11}},
                                                         {5, {3, 13}}};
    // Counts the replayed lines by kind, so that the end of the test can tell whether all four
    // kinds were there.
    std::map<char, int> checked;
    std::string line;
    while (std::getline(in, line)) {
        SCOPED_TRACE(line);
        std::istringstream words(line);
        char kind = 0;
        // An empty line leaves `kind` at 0 and so ends up as an unknown line, which fails the
        // test.
        words >> kind;
        if (kind == 'R') {
            int32_t reference = 0, resolution = 0, value = 0;
            double fraction = 0;
            words >> reference >> resolution >> value >> fraction;
            // The reference is halved because the file, like the parameter, holds it in half
            // steps. The tolerance allows for the fraction having been written as decimal text.
            EXPECT_NEAR(GaugeBase::UnitRadarView::FractionOf(value, reference * 0.5,
                                                             GaugeBase::UnitRadarView::SpacingOf(resolution)),
                        fraction, 1e-6);
        } else if (kind == 'L') {
            // After the unit, reference and range, the line holds a text and a colour for each
            // scale label, in label order.
            int32_t unit = 0, reference = 0, range = 0;
            words >> unit >> reference >> range;
            // The editor needs all three settings before its labels are read, as they decide the
            // texts together.
            Unit(unit);
            Own(3, G::LU_REFERENCE, reference);
            Own(3, G::MOMENTARY_RANGE, range);
            for (int i = 0; i < GaugeBase::RadarViewPanel::SCALE_LABELS; ++i) {
                std::string text;
                uint32_t color = 0;
                words >> text >> color;
                EXPECT_EQ(editor->Radar().View().ScaleLabel(i).Text(), text) << "label " << i;
                std::string made;
                UiColor madeColor = 0;
                // The label maker is also called directly with the same settings. This checks the
                // colour, which the comparison with the drawn label does not cover.
                ASSERT_TRUE(GaugeBase::RadarViewPanel::LoudnessLabelText(unit, reference * 0.5, range, i, made, madeColor));
                EXPECT_EQ(made, text) << "label " << i;
                EXPECT_EQ(madeColor, color) << "label " << i;
            }
        } else if (kind == 'D') {
            int32_t mode = 0, state = 0, value = 0;
            std::string text;
            words >> mode >> state >> value >> text;
            // The file writes a space as an underscore, because reading with >> would end the text
            // at a space.
            for (char& c : text)
                c = c == '_' ? ' ' : c;
            // at() throws for a mode that is not in the table, so a new mode in the file needs a
            // row here first.
            const auto [row, meter] = rows.at(mode);
            Meter(3, 18, state);
            Meter(3, meter, value);
            DeviceData();
            EXPECT_EQ(editor->Stats().Field(row).Text(), text);
        } else if (kind == 'P') {
            int32_t state = 0, program = 0, truePeak = 0;
            std::string text;
            // PLR needs no editor: the text comes from a static function of the state and the two
            // readings.
            words >> state >> program >> truePeak >> text;
            EXPECT_EQ(PlrStatsPage::PlrText(state, program, truePeak), text);
        } else {
            ADD_FAILURE() << "unknown line";
        }
        ++checked[kind];
    }
    // More than five lines of each kind are required, so a cut or empty file cannot pass.
    for (char kind : {'R', 'L', 'D', 'P'})
        EXPECT_GT(checked[kind], 5) << kind;
}

// The simulated Kestrel (tests/sim/avocet_unit.py --family kestrel) on 127.0.0.2 with a Kestrel ball
// bound to its control and meter services, on the manual clock that a pump moves with real time:
// M1's editor on its Radar page, the unit's radar moved by its control lines.
class KestrelGaugeSimTest : public unitgauge::Fixture<KestrelBall, Editor> {
protected:
    KestrelGaugeSimTest() : Fixture("Hv_Kestrel Test", Editor::ALGORITHM, G::GROUP, kKestrelBases) {}

    void SetUp() override
    {
        // The skip comes before anything is created, and TearDown repeats the same test to match.
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the simulators are not there";
        // The base's SetUp is not called: theme, root window and ball are made here, so a step
        // added to the base's setup has to be added here as well if these tests need it.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 660, 730, 0, true, nullptr));
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
        pump.SetStep(1);
        sim.UseScript("avocet_unit.py");
        // Port 0 lets the system pick free ports, so runs do not collide. The ports chosen are
        // asked for below, which is why the services are built after the start.
        ASSERT_TRUE(sim.Start({"--family", "kestrel", "--bind", "127.0.0.2", "--disc-port", "0", "--port", "0",
                               "--meter-port", "0", "--meter-flags", "0", "--meter-ms", "100"}));
        control = std::make_unique<HvcomHvMsg>(servicetest::Record(SERVICE_HVMSG, sim.Port(1, "hvmsg")),
                                               servicetest::SIM_ADDRESS);
        meter = std::make_unique<HvcomHvMsgMeter>(servicetest::Record(SERVICE_HVMSG_METER, sim.Port(1, "hvmeter")),
                                                  servicetest::SIM_ADDRESS);
        ball.SetHvMsgServices(control.get(), meter.get(), nullptr);
        KestrelSyncTask* task = ball.GetKestrelTask();
        ASSERT_NE(task, nullptr);
        // Changed parameters are handed out inside the wait, so the ball can act on what has
        // arrived. The wait ends when the link is synchronized and M1's editor exists.
        ASSERT_TRUE(WaitForWoken(*task, [&] {
            ball.DistributeChangedParams();
            return task->IsSynchronized() && Of(2) != nullptr;
        }, 60000)) << log.All();
        ball.ShowPage(KestrelBall::M1_PAGE_ID);
        ASSERT_EQ(Of(2)->ShownPage(), 3);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp skipped, and then there is no ball or window of this
        // fixture to take down.
        if (!NetSim::Script().empty())
            Fixture::TearDown();
        sim.Stop();
    }
    KestrelSyncTask& Link() { return *ball.GetKestrelTask(); }
    // 5 is M1's meter module, 3 + 2.
    int32_t UnitMeter(int m) { return Link().GetMeterValue(5, m); }
    // The unit's radar takes `steps` at once; the link has its new position and newest points.
    void Jump(int32_t steps, int32_t position)
    {
        // The simulator's answer has to begin with "OK". A failed ASSERT leaves just this helper;
        // the calling test goes on with the failure recorded.
        ASSERT_EQ(sim.Command("kestrel-radar-jump " + std::to_string(steps) + " 1").rfind("OK", 0), 0u);
        // Meter 22 carries the radar position, so reaching `position` shows that the link has
        // received the jump.
        ASSERT_TRUE(WaitForWoken(Link(), [&] { return UnitMeter(22) == position; }, 10000)) << UnitMeter(22);
    }
    // The reads of history entries `first`.. of M1 as the unit receives them.
    static std::vector<std::string> HistoryReads(int32_t first, int32_t count)
    {
        std::vector<std::string> frames;
        for (const std::string& line :
             avocetmodel::ModelLines("kestrel_map.py", "radar 1 " + std::to_string(first) + " " + std::to_string(count) + " 2 5")) {
            unsigned address = 0, words = 0;
            // A line of the model's output counts when it gives both a hexadecimal address and a
            // decimal number of words; other lines are passed over.
            if (std::sscanf(line.c_str(), "%x %u", &address, &words) == 2) {
                char hex[64];
                // The frame is a fixed head of 24 hex digits, then address and word count in eight
                // digits each: 20 words end in 00000014. With its terminator that is 41
                // characters, well within the buffer.
                std::snprintf(hex, sizeof hex, "000600100000000200000004%08x%08x", address, words);
                frames.push_back(hex);
            }
        }
        return frames;
    }
    // Counts over the whole run, not since the last call. A test that expects a new request notes
    // the count first and waits for one more.
    size_t CountReceived(const std::string& frame)
    {
        size_t n = 0;
        for (const std::string& f : avocetmodel::ReceivedFrames(sim))
            n += f == frame;
        return n;
    }
    bool WaitReceived(const std::string& frame, size_t count)
    {
        return WaitForWoken(Link(), [&] { return CountReceived(frame) >= count; }, 10000, 20);
    }
    void Tick()
    {
        // Parameters go out before the meter data, so the editor draws the data with the settings
        // that belong to it.
        ball.DistributeChangedParams();
        DeviceData();
    }

    SysLogCapture log;
    ClockPump pump{0};
    synctest::FakeHost syncHost;
    NetSim sim;
    // Made in SetUp once the ports are known. The ball gets plain pointers, so ownership stays
    // here; being declared after `sim`, both services are destroyed before it.
    std::unique_ptr<HvcomHvMsg> control;
    std::unique_ptr<HvcomHvMsgMeter> meter;
};

TEST_F(KestrelGaugeSimTest, AJumpPastTheNewestTenAsksTheSkippedEntriesAndFillsTheNewest)
{
    // The page asks the whole history once shown.
    Tick();
    const std::vector<std::string> whole = HistoryReads(0, 360);
    ASSERT_FALSE(whole.empty());
    // The first frame of the series stands for the whole request.
    EXPECT_TRUE(WaitReceived(whole.front(), 1)) << log.All();
    Jump(100, 100);
    Tick();
    auto& view = Of(2)->Radar().View();
    ASSERT_EQ(view.CurrentPosition(), 100);
    const std::vector<std::string> skipped = HistoryReads(100, 20);
    // The 20 entries must fit one read, because the counts below follow that single frame.
    ASSERT_EQ(skipped.size(), 1u);
    // Taken before the second jump, so that the request this jump causes can be told from earlier
    // ones.
    const size_t before = CountReceived(skipped[0]);
    Jump(30, 130);
    Tick();
    EXPECT_EQ(view.CurrentPosition(), 130);
    // Of the 30 new positions, the newest ten come with the meters. The 20 before them, 101 to
    // 120, read 0 right after the tick and have to be asked from the unit.
    for (int32_t p = 101; p <= 120; ++p)
        EXPECT_EQ(view.Value(p), 0.0f) << "position " << p;
    const double reference = Of(2)->RoleValue(GaugeBase::ROLE_REFERENCE, 0) * 0.5;
    const double spacing = GaugeBase::UnitRadarView::SpacingOf(Of(2)->RoleValue(GaugeBase::ROLE_RADAR_RESOLUTION, 0));
    // Newer points have lower meter numbers: position 130 is meter 22 + 131 - 130 = 23 and
    // position 121 is meter 32. The view keeps scaled values, so POINT_SCALE turns them back into
    // fractions.
    for (int32_t p = 121; p <= 130; ++p)
        EXPECT_NEAR(view.Value(p) * GaugeBase::RadarViewPanel::POINT_SCALE,
                    GaugeBase::UnitRadarView::FractionOf(UnitMeter(22 + 131 - p), reference, spacing), 1e-6)
            << "position " << p << " from meter " << 22 + 131 - p;
    // The unit sees the 20 entries from 100 asked.
    EXPECT_TRUE(WaitReceived(skipped[0], before + 1)) << log.All();
}

TEST_F(KestrelGaugeSimTest, ChangingRadarResolutionWhileShownReadsTheWholeHistoryAgain)
{
    Tick();
    const std::string first = HistoryReads(0, 360).front();
    ASSERT_TRUE(WaitReceived(first, 1)) << log.All();
    // Counted after the first request has arrived; if it were still on its way, it could pass for
    // the second one.
    const size_t before = CountReceived(first);
    const int32_t resolution = Of(2)->RoleValue(GaugeBase::ROLE_RADAR_RESOLUTION, 0);
    // The new value always differs from the current one, 3 if it was 2 and otherwise 2, so the
    // parameter really changes.
    Link().ChangeParamValueLocked(5, G::GROUP, G::M1_BASE + G::RADAR_RESOLUTION, resolution == 2 ? 3 : 2);
    Tick();
    EXPECT_TRUE(WaitReceived(first, before + 1)) << log.All();
}

}  // namespace KestrelAlgoGaugeBallTestLocal
