// The Garnet editor on the frame loudness shell: its reference level, fader validation, peak
// titles by clock mode and the annoyance read-outs fed with the frame's tag and value words.
#include "algorithms/loudness/AlgoGarnetBall.h"

#include "algorithms/loudness/ParamGroupGarnet.h"
#include "tests/algorithms/loudness/FrameGaugeTestKit.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoGarnetBallTestLocal {

namespace {

using namespace GaugeBase;
using namespace framegauge;
using G = ParamGroupGarnet;
using Shell = FrameGaugeBall;
using View = AlgoGarnetBall::RadarMeterPage::RadarViewPanel;

TEST(GarnetRadarView, ScaleLabelsFromTheReference)
{
    // Reference levels are stored in half decibels, and the labels start 18 above the reference
    // and fall by 6. Calibrated 171 is 85.5, giving 103.5, 97.5, 91.5; digital -13 is -6.5, giving
    // 11.5, 5.5, -0.5. Both levels are filled in each row, so a label taken from the wrong one
    // shows up.
    const struct { const char* name; int32_t scale, cal, dig; const char* texts[3]; } cases[] = {
        {"digital -18 dBFS", G::SCALE_DIGITAL_FS, 171, -36, {"0", "-6", "-12"}},
        {"calibrated 85.5 dB SPL", G::SCALE_CALIBRATED, 171, -36, {"103.5", "97.5", "91.5"}},
        {"calibrated 85 dB SPL", G::SCALE_CALIBRATED, 170, -36, {"103", "97", "91"}},
        {"digital -6.5 dBFS", G::SCALE_DIGITAL_FS, 170, -13, {"11.5", "5.5", "-0.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(View::LabelText(c.scale, c.cal, c.dig, i), c.texts[i]) << i;
    }
}

TEST(GarnetRadarView, FadesItsOwnPalette)
{
    // At position 0 the colour is untouched; it then falls with the cube of the position and is
    // black at 359.
    EXPECT_EQ(View::FadeOf(3, 0), 0x00CAFCu);
    EXPECT_EQ(View::FadeOf(0, 359), 0u);
    // The grey 159 becomes 138.96, which is rounded to 139, or 0x8B. Cutting the fraction off
    // would give 0x8A.
    EXPECT_EQ(View::FadeOf(2, 180), 0x8B8B8Bu);   // 159 x (1 - 180^3/359^3) = 138.96
    // Index 4 and position -1 both give 0 instead of a colour.
    EXPECT_EQ(View::FadeOf(4, 0), 0u);
    EXPECT_EQ(View::FadeOf(0, -1), 0u);
}

using GarnetTest = EditorTest<AlgoGarnetBall, ParamGroupGarnet>;

TEST_F(GarnetTest, ReferenceLevelFollowsScale)
{
    // Frame() comes before anything that touches the editor, here and in the tests below.
    Frame(CONDOR, 4, CONDOR_NEW);
    // The reference field that does not belong to the scale is disabled. One editor serves both
    // rows, so the second also proves that the state of the first is undone.
    const struct { const char* name; int32_t scale; bool calDisabled, digDisabled; const char* unit; } cases[] = {
        {"digital", G::SCALE_DIGITAL_FS, true, false, "dBFS"},
        {"calibrated", G::SCALE_CALIBRATED, false, true, "dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(G::SCALE, c.scale);
        EXPECT_EQ(editor->Main().CalField().IsDisabled(), c.calDisabled);
        EXPECT_EQ(editor->Main().DigField().IsDisabled(), c.digDisabled);
        EXPECT_EQ(editor->StatsView().AnnoyanceUnit().Text(), c.unit);
    }
}

TEST_F(GarnetTest, ValidateFaderParamSwapsTheReferenceLevels)
{
    Frame(CONDOR, 4, CONDOR_NEW);
    const uint8_t own = G::ALGORITHM;
    // Scale 1 is digital and 0 calibrated. A reference level of the other scale is swapped for the
    // fitting one, and the result says whether the address was rewritten. The last row repeats the
    // first with type 3 and must stay as it is.
    const struct { const char* name; int32_t scale; ParamAddress in, out; bool changed; } cases[] = {
        {"cal on digital scale", 1, {TYPE, own, G::CAL_REF_LEVEL}, {TYPE, own, G::DIG_REF_LEVEL}, true},
        {"dig on calibrated scale", 0, {TYPE, own, G::DIG_REF_LEVEL}, {TYPE, own, G::CAL_REF_LEVEL}, true},
        {"cal on calibrated scale", 0, {TYPE, own, G::CAL_REF_LEVEL}, {TYPE, own, G::CAL_REF_LEVEL}, false},
        {"another parameter", 1, {TYPE, own, G::SCALE}, {TYPE, own, G::SCALE}, false},
        {"another engine's group", 1, {3, own, G::CAL_REF_LEVEL}, {3, own, G::CAL_REF_LEVEL}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->Set(G::SCALE, c.scale);
        // Validation rewrites the address it is given, so it gets a copy and the table row stays
        // intact.
        ParamAddress a = c.in;
        EXPECT_EQ(editor->ValidateFaderParam(a), c.changed);
        EXPECT_EQ(a, c.out);
    }
}

TEST_F(GarnetTest, FaderTableAndDeviceDefaults)
{
    // The device is given a default for the sixth fader, an address in group 0 outside Garnet's
    // own group.
    Frame(CONDOR, 4, CONDOR_NEW, [](FrameDevice<ParamGroupGarnet>& d) {
        d.faderDefaults[5] = ParamAddress{TYPE, 0, 34};
        d.Set(G::SCALE, G::SCALE_DIGITAL_FS);
    });
    editor->m_FaderPage = 1;
    // Faders 0 to 4 come from the editor's table, with the digital reference second because the
    // scale is digital. The table has nothing for fader 5, so the device's default shows through.
    const ParamAddress expected[] = {
        {TYPE, G::ALGORITHM, G::SCALE},           {TYPE, G::ALGORITHM, G::DIG_REF_LEVEL},
        {TYPE, G::ALGORITHM, G::LOW_LEVEL_BELOW}, {TYPE, G::ALGORITHM, G::RADAR_RESOLUTION},
        {TYPE, G::ALGORITHM, G::PEAK_INDICATOR},  {TYPE, 0, 34},
    };
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ParamAddress a;
        EXPECT_TRUE(editor->GetFaderParam(f, a));
        EXPECT_EQ(a, expected[f]);
    }
}

TEST_F(GarnetTest, ScaleChangeMovesFadersShowingTheReference)
{
    // Fader 1 sits on a reference level and fader 2 on the scale itself, so the test can tell
    // which of them is moved.
    Frame(CONDOR, 4, CONDOR_NEW, [](FrameDevice<ParamGroupGarnet>& d) {
        d.faderDefaults[1] = ParamAddress{TYPE, G::ALGORITHM, G::CAL_REF_LEVEL};
        d.faderDefaults[2] = ParamAddress{TYPE, G::ALGORITHM, G::SCALE};
    });
    // 0x3F covers all six faders. The masks this records are cleared, so the list then holds just
    // what the scale change causes.
    device->UpdateFaders(0x3F);
    device->faderMasks.clear();
    Own(G::SCALE, G::SCALE_DIGITAL_FS);
    // The next line reads the first entry, which must exist.
    ASSERT_FALSE(device->faderMasks.empty());
    // Bit 1 alone: the fader showing the reference is updated, while fader 2, which shows the
    // scale, is not in this mask.
    EXPECT_EQ(device->faderMasks[0], 1u << 1);
}

TEST_F(GarnetTest, ClockModeTitlesThePeakSections)
{
    const struct { const char* name; int32_t clock; const char* section; const char* stats; } cases[] = {
        {"normal", 0, "True-Peak Input", "True-Peak Max"},
        {"double", 1, "Sample Peak", "Sample Peak Max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is set up anew for each row, so no title is left over from the clock mode
        // before.
        Frame(CONDOR, 4, CONDOR_NEW);
        // The clock mode belongs to the device's system group and not to Garnet's, so the change
        // is announced for that group.
        device->SetSystem(Shell::CLOCK_MODE_ID, c.clock);
        device->Changed(&device->system, Shell::CLOCK_MODE_ID);
        for (int i = 0; i < Shell::SECTIONS; ++i)
            EXPECT_EQ(editor->TruePeakSection(i).Title(), c.section) << i;
        EXPECT_EQ(editor->StatsView().PeakCaption().Text(), c.stats);
    }
}

TEST_F(GarnetTest, AnnoyanceAndPeakFromTheFramesTags)
{
    Frame(CONDOR, 4, CONDOR_NEW);
    Tab(Shell::TAB_STATS);
    auto& stats = editor->StatsView();
    // Each row builds on the one before. Tag -1 fills the first field and tag -5 the second, which
    // reads -1000, no value, until then. Tags -2 and -3 must leave both alone, so 654 and -31 stay
    // to the end.
    const struct { const char* name; int16_t tag, value; int16_t annoyance, peak; } cases[] = {
        {"annoyance level", -1, 654, 654, -1000},
        {"peak maximum", -5, -31, 654, -31},
        {"range is not Garnet's", -2, 99, 654, -31},
        {"sliding is not Garnet's", -3, 11, 654, -31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->Pair(c.tag, c.value);
        Data();
        EXPECT_EQ(stats.Field(0).GetValue(), c.annoyance);
        EXPECT_EQ(stats.Field(1).GetValue(), c.peak);
    }
    device->Pair(0, 2);
    Data();
    EXPECT_EQ(stats.Field(0).Text(), "65.4");   // Garnet's values carry no sign
    // The radar page's "Leq (M)" takes the annoyance level whatever its selection.
    Tab(Shell::TAB_RADAR);
    // A value other than the earlier 654 shows that the read-out is fed while the radar page is
    // open.
    device->Pair(-1, 700);
    Data();
    EXPECT_EQ(editor->Radar().Readout().GetValue(), 700);
    EXPECT_EQ(editor->Radar().View().UnitCaption().Text(), "TASA");
}

}  // namespace

}  // namespace AlgoGarnetBallTestLocal
