/*
 * Tests the loudness-meter editor that a Heron shows for its engines 3 and 4. The fixture tests
 * write parameters, system values or meter values through the fixture's helpers and then read the
 * widgets of the editor that Of() returns. Engines are indexed from 0 here, so 2 and 3 are engines
 * 3 and 4. New meter values are followed by DeviceData() before a readout is checked.
 */
#include "units/heron/HeronAlgoGaugeBall.h"

#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/params/Param.h"
#include "tests/units/UnitGaugeFixture.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronParamGroupGauge.h"
#include "units/heron/HeronSyncTask.h"

#include <gtest/gtest.h>

#include <string>

namespace HeronAlgoGaugeBallTestLocal {

using G = HeronParamGroupGauge;
using Editor = HeronAlgoGaugeBall;
using Sections = GaugeBase::GaugeTruePeakSections;
using unitgauge::kBases;

// A Heron whose meter engines 3 and 4 run the loudness meter.
class GaugeFixture : public unitgauge::Fixture<HeronBall, Editor> {
protected:
    GaugeFixture() : Fixture("0001_Heron_1", 2, G::GROUP) {}
};

TEST_F(GaugeFixture, EachMeterEngineGetsItsEditorOnItsOwnIdsAndModule)
{
    for (int e : {2, 3}) {
        SCOPED_TRACE(e);
        Editor* editor = Of(e);
        const int32_t base = kBases[e - 2];
        EXPECT_EQ(editor->IdBase(), base);
        // The module is 5 for engine 3 and 6 for engine 4, the same number as the engine's
        // parameter type.
        EXPECT_EQ(editor->m_DynMeterModule, 3 + e);
        EXPECT_EQ(editor->m_NameFirstId, base + 1);
        EXPECT_EQ(editor->GetNameLastParamId(), base + 8);
        EXPECT_EQ(editor->GetIdMap()[GaugeBase::ROLE_REFERENCE], base + G::LU_REFERENCE);
        EXPECT_EQ(editor->GetIdMap()[GaugeBase::ROLE_PRESET_VIEW], base + G::PRESETS);
        EXPECT_EQ(editor->GetIdMap()[GaugeBase::ROLE_TIME_REFERENCE], -1);
        EXPECT_EQ(editor->ShownPage(), 3);   // the radar first
        EXPECT_EQ(editor->GetInputName(3), "LFE");
    }
    // An absolute id: the loop above takes its expectations from kBases, so a wrong base shared
    // with that table would pass there.
    EXPECT_EQ(Of(3)->GetIdMap()[GaugeBase::ROLE_REFERENCE], 290);
    // Engines 1 and 2 never get the loudness meter's editor.
    ball.SetEngineAlgorithm(0, 2);
    EXPECT_EQ(dynamic_cast<Editor*>(ball.GetEditor(0)), nullptr);
}

TEST_F(GaugeFixture, ResetAndPauseFollowTheResetStateAndTheRemoteLock)
{
    // The engines each reset state names: 1..3 and 10..12 the meters, 7 and 16 also M1, 8 and 17 also M2.
    const struct { int32_t code; bool m1, m2; } names[] = {
        {0, false, false}, {1, true, false},  {2, false, true},  {3, true, true},   {4, false, false},
        {5, false, false}, {6, false, false}, {7, true, false},  {8, false, true},  {9, true, true},
        {10, true, false}, {11, false, true}, {12, true, true},  {13, false, false}, {14, false, false},
        {15, false, false}, {16, true, false}, {17, false, true}, {18, true, true},
    };
    for (int e : {2, 3})
        Press(e, Editor::TAB_STATS);
    for (int32_t lock : {0, 1}) {
        System(Editor::REMOTE_LOCK, lock);
        for (const auto& c : names) {
            System(Editor::RESETTING, c.code);
            for (int e : {2, 3}) {
                SCOPED_TRACE("2044 = " + std::to_string(c.code) + ", 2046 = " + std::to_string(lock) + ", engine " +
                             std::to_string(e + 1));
                const bool named = e == 2 ? c.m1 : c.m2;
                // From 10 on, a named engine's reset button stays usable under the lock. With the
                // lock at 1, state 7 lights engine 3's button but leaves it inactive, while 16
                // lights it and keeps it active; engine 4's button is dark and inactive in both.
                const bool remote = named && c.code >= 10;
                EXPECT_EQ(Of(e)->ResetButton().IsLedLit(), named);
                EXPECT_EQ(Of(e)->ResetButton().IsInactive(), lock != 0 && !remote);
                EXPECT_EQ(AvocetUnitEnginePage::LookOf(c.code, lock != 0, e).amberBoth, remote);
                EXPECT_EQ(Of(e)->PauseButton().IsInactive(), lock != 0);
            }
        }
    }
}

TEST_F(GaugeFixture, TruePeakSectionAndEngineBlocksFollowTpMetersAndPresets)
{
    Editor* editor = Of(2);
    ASSERT_EQ(editor->Sections().At(Sections::SECTION_STEREO).StripCount(), 2u);
    ASSERT_EQ(editor->Sections().At(Sections::SECTION_51_VIEW).StripCount(), 6u);
    EXPECT_EQ(editor->Sections().At(Sections::SECTION_51_VIEW).Height(), Sections::ShortHeight(editor->Height(), 4));
    // TP_METERS picks none, 5.1 or stereo, and PRESETS picks between the plain section and its
    // view variant; shown is the section's index, with -1 for none. The engine blocks follow
    // PRESETS alone, so they are visible even with the true-peak meters off.
    const struct { const char* name; int32_t tp, presets; int shown; bool blocks; } cases[] = {
        {"off, preset view", 0, 1, -1, true},
        {"off", 0, 0, -1, false},
        {"5.1, preset view", 1, 1, Sections::SECTION_51_VIEW, true},
        {"5.1", 1, 0, Sections::SECTION_51, false},
        {"stereo, preset view", 2, 1, Sections::SECTION_STEREO_VIEW, true},
        {"stereo: the tall section, no blocks", 2, 0, Sections::SECTION_STEREO, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(2, G::TP_METERS, c.tp);
        Own(2, G::PRESETS, c.presets);
        // Comparing every section also catches one left visible from the previous case. With shown
        // at -1 no index matches, so all must be hidden.
        for (int i = 0; i < Sections::SECTIONS; ++i)
            EXPECT_EQ(editor->Sections().At(i).IsVisible(), i == c.shown) << i;
        for (int i = 0; i < Editor::ENGINES; ++i)
            EXPECT_EQ(editor->Block(i).IsVisible(), c.blocks) << i;
        // Engine 4's editor follows its own parameters only.
        EXPECT_FALSE(Of(3)->Sections().At(Sections::SECTION_STEREO).IsVisible() && c.shown != Sections::SECTION_STEREO);
    }
}

TEST(HeronGaugeTime, LockedOnly)
{
    // Of the four lock values tried, only 2 gives a time. 90061 seconds are 86400 + 3661, one day
    // plus 01:01:01, and the day part is left out when it is zero.
    const struct { int32_t lock; uint32_t seconds; const char* text; } cases[] = {
        {2, 90061, "1 - 01:01:01"}, {2, 3661, "01:01:01"}, {2, 0, "00:00:00"},
        {1, 3661, "--:--:--"},      {3, 3661, "--:--:--"}, {0, 90061, "--:--:--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Editor::FormatGaugeTime(c.lock, c.seconds), c.text) << c.lock << " " << c.seconds;
}

TEST_F(GaugeFixture, StatsShowTimePlrAndProgramIdFromTheEnginesMeters)
{
    Editor* editor = Of(2);
    ball.GetSystemGroup().AddIOParams(0);   // the SDI board's rows, the lock among them
    ShowEngine(2);
    Press(2, Editor::TAB_STATS);
    Own(2, G::PROG_ID, 417);
    EXPECT_EQ(editor->Stats().ProgramId().Text(), "417");
    // Meters 10 and 13 are in tenths: -230 reads -23.0, and the PLR is meter 13 minus meter 10,
    // -1.5 - (-23.0) = 21.5. Meter 15 is the time in seconds, and meter 18 at 2 lets the PLR show.
    Meter(2, 15, 3661);
    Meter(2, 18, 2);
    Meter(2, 10, -230);
    Meter(2, 13, -15);
    DeviceData();
    EXPECT_EQ(editor->Stats().Time().Text(), "--:--:--");   // the unit's clock is not locked
    EXPECT_EQ(editor->Stats().PlrValue().Text(), "21.5");
    EXPECT_EQ(editor->Stats().Field(0).Text(), "-23.0");
    // No new DeviceData() follows: the 3661 seconds are kept, and the lock change alone turns the
    // dashes into a time.
    System(Editor::LOCK, 2);
    EXPECT_EQ(editor->Stats().Time().Text(), "01:01:01");
    Meter(2, 18, 1);   // not measuring
    // The new value would make the PLR 21.6, so the dash below comes from state 1 and is neither a
    // new result nor the old 21.5.
    Meter(2, 13, -14);
    DeviceData();
    EXPECT_EQ(editor->Stats().PlrValue().Text(), "-");
    // Engine 4's page reads its own module.
    EXPECT_NE(Of(3)->Stats().PlrValue().Text(), "21.5");
}

TEST_F(GaugeFixture, FaderPages)
{
    Editor* editor = Of(3);
    const int32_t base = kBases[1];
    editor->SetFaderPage(1);
    const int32_t page1[] = {G::LOUDNESS_UNIT, G::LU_REFERENCE, G::LOW_LEVEL_BELOW, G::RADAR_RESOLUTION,
                             G::PEAK_INDICATOR, G::ALERT_INDICATOR};
    for (int n = 0; n < 6; ++n) {
        ParamAddress a;
        ASSERT_TRUE(editor->GetFaderParam(n, a)) << n;
        EXPECT_EQ(a.id, base + page1[n]) << n;
        EXPECT_EQ(a.group, G::GROUP);
        EXPECT_EQ(a.type, 6);
    }
    // Page 0 takes its faders from the user-fader words at base + 26 onwards. Each word holds an
    // offset from the engine's base, not an absolute id.
    editor->SetFaderPage(0);
    Report(6, 9, base + 26, G::M_THRESHOLD);   // user fader 1 on M Threshold
    Report(6, 9, base + 27, -1);
    Report(6, 9, base + 28, 7);                // an offset without a row
    ParamAddress a;
    ASSERT_TRUE(editor->GetFaderParam(0, a));
    EXPECT_EQ(a.id, base + G::M_THRESHOLD);
    // An unassigned fader (-1) and an offset without a row both still return true, with id -1, so
    // a caller must test the id as well as the result.
    ASSERT_TRUE(editor->GetFaderParam(1, a));
    EXPECT_EQ(a.id, -1);
    ASSERT_TRUE(editor->GetFaderParam(2, a));
    EXPECT_EQ(a.id, -1);
}

TEST_F(GaugeFixture, TabsShowTheResetButtonAndWithdrawTheGpiCover)
{
    TabsUnderTheGpiLock();
}

TEST_F(GaugeFixture, SetResetWritesTheResetParameter)
{
    Editor* editor = Of(3);
    editor->SetReset(true);
    EXPECT_TRUE(editor->IsResetting());
    editor->SetReset(false);
    EXPECT_FALSE(editor->IsResetting());
}

}  // namespace HeronAlgoGaugeBallTestLocal

namespace HeronAlgoGaugeBallTestLocal {

TEST_F(GaugeFixture, TheRadarFollowsItsEnginesModule)
{
    ShowEngine(2);
    Meter(2, 23, -2300);
    Meter(2, 22, 1);
    Meter(2, 15, 61);
    DeviceData();
    EXPECT_EQ(Of(2)->Radar().View().CurrentPosition(), 1);
    EXPECT_EQ(Of(3)->Radar().View().CurrentPosition(), 0);
    EXPECT_EQ(Of(2)->Radar().View().TimeText().Text(), "--:--:--");   // 2078 reads 0
}

}  // namespace HeronAlgoGaugeBallTestLocal

namespace HeronAlgoGaugeBallTestLocal {

TEST_F(GaugeFixture, LongTermReadoutsShowTheMeterTheirDescriptorNames)
{
    ShowEngine(2);
    Meter(2, 18, 2);
    // The index is the descriptor's selection and the values are in tenths: selection 0 reads
    // meter 12, so 85 shows as 8.5. Selection 4 has no meter and shows a single space.
    const int32_t meters[] = {85, -231, -219, -185, 0, -16};   // meters 12, 10, 14, 11, -, 13
    const int ids[] = {12, 10, 14, 11, -1, 13};
    for (int i = 0; i < 6; ++i)
        if (ids[i] > 0)
            Meter(2, ids[i], meters[i]);
    const struct { int32_t selection; const char* text; } cases[] = {
        {0, "8.5"}, {1, "-23.1"}, {2, "-21.9"}, {3, "-18.5"}, {4, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        Own(2, G::DESCRIPTOR_1, c.selection);
        DeviceData();
        EXPECT_EQ(Of(2)->Radar().Readout(0).Text(), c.text);
    }
}

}  // namespace HeronAlgoGaugeBallTestLocal
