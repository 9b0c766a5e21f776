// The frame loudness shell and the Zoisite editor, fed with meter words as a frame engine sends
// them: word 2 a descriptor tag, word 3 its value.
#include "algorithms/loudness/AlgoZoisiteBall.h"

#include "algorithms/loudness/ParamGroupZoisite.h"
#include "tests/algorithms/loudness/FrameGaugeTestKit.h"

#include "device/loudness/GaugeUnits.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoZoisiteBallTestLocal {

namespace {

using namespace GaugeBase;
using namespace framegauge;
using Z = ParamGroupZoisite;
using Shell = FrameGaugeBall;

// The answer depends on both the frame type and its firmware word. For types 2 and 5 the limit
// itself is still too old: 0x532 has no true-peak parameters and 0x533 has them. A type that is no
// frame gets none, however high its word.
TEST(FrameGaugeShell, TruePeakParamsByFrameAndFirmware)
{
    const struct { const char* name; int32_t type, word; bool has; } cases[] = {
        {"Condor at 0x532", 2, 0x532, false},  {"Condor past 0x532", 2, 0x533, true},
        {"Condor edition 12", 12, 0x600, true}, {"Condor edition 11 old", 11, 0x400, false},
        {"Kite at 0x331", 5, 0x331, false},    {"Kite past 0x331", 5, 0x332, true},
        {"Merlin gen 2", 8, 0x332, true},      {"not a frame", 9, 0x900, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shell::HasTruePeakParams(c.type, c.word), c.has);
    }
}

TEST(FrameGaugeShell, DescriptorTagsSelectKinds)
{
    // Tags -1 to -5 map to kind 31 - tag, so -1 gives 32 and -5 gives 36. Whatever lies outside
    // that span must give 0: -6 may not run on to 37, and tag 0, which carries the measuring
    // state, is no kind of its own.
    const struct { int16_t tag; int kind; } cases[] = {
        {-1, 32}, {-2, 33}, {-3, 34}, {-4, 35}, {-5, 36}, {0, 0}, {-6, 0}, {1, 0}, {-32768, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Shell::KindOfTag(c.tag), c.kind);
    }
}

TEST(ZoisiteStats, PeakToLoudnessRatio)
{
    // The ratio is peak less program loudness in tenths: -10 - (-230) = 220 reads 22.0. It needs
    // state 2 and a program loudness above -1000, the mark for no value, so -999 still counts. The
    // row with -5 tenths checks that the minus sign survives although the whole part is 0.
    const struct { const char* name; int32_t state, program, peak; const char* text; } cases[] = {
        {"positive", 2, -230, -10, "22.0"},
        {"negative", 2, -230, -250, "-2.0"},
        {"below one", 2, -230, -235, "-0.5"},
        {"not measured yet", 1, -230, -10, "-"},
        {"no program loudness", 2, -1000, -10, "-"},
        {"at the edge of a value", 2, -999, -999, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlgoZoisiteBall::StatsPage::PlrText(c.state, c.program, c.peak), c.text);
    }
}

TEST(ZoisiteRadarView, ScaleLabels)
{
    using View = AlgoZoisiteBall::RadarMeterPage::RadarViewPanel;
    // A reference stands for -36 + reference / 2, so 26 is -23, 27 is -22.5 and 60 is -6. Range 0
    // puts the top label 9 above it in steps of 3, range 1 puts it 18 above in steps of 6. In LU
    // the reference itself reads 0, whatever its number. Labels above 0 are red and 0 itself is
    // white, hence two reds for +12, +6, 0, -6.
    const struct {
        const char* name;
        int32_t unit, reference, range;
        const char* texts[4];
        int reds;   // the first `reds` labels in 0x0000FF
    } cases[] = {
        {"LKFS -23 at +18", UNIT_LKFS, 26, 1, {"-5", "-11", "-17", "-23"}, 0},
        {"LU at +9", UNIT_LU, 26, 0, {"+9", "+6", "+3", "0"}, 3},
        {"LU at +18", UNIT_LU, 0, 1, {"+18", "+12", "+6", "0"}, 3},
        {"LUFS half way", UNIT_LUFS, 27, 0, {"-13.5", "-16.5", "-19.5", "-22.5"}, 0},
        {"LUFS above zero", UNIT_LUFS, 60, 1, {"+12", "+6", "0", "-6"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i) {
            std::string text;
            UiColor color = 0;
            // An assertion and not an expectation, since text and color mean nothing after a
            // refusal.
            ASSERT_TRUE(View::LabelText(c.unit, c.reference, c.range, i, text, color));
            EXPECT_EQ(text, c.texts[i]) << i;
            EXPECT_EQ(color, i < c.reds ? 0x0000FFu : 0xFFFFFFu) << i;
        }
    }
    std::string text = "kept";
    UiColor color = 0;
    // Unit 3 is not a known unit: the call refuses and must leave the caller's text as it was.
    EXPECT_FALSE(View::LabelText(3, 26, 0, 0, text, color));
    EXPECT_EQ(text, "kept");
}

using ZoisiteTest = EditorTest<AlgoZoisiteBall, ParamGroupZoisite>;

// On old firmware a single section serves, as tall as the page allows, with no engine blocks below
// it. Here the section follows a setting kept by the device host, not a parameter of the group.
TEST_F(ZoisiteTest, OldCondorShowsOneTallSectionUnderTheSetting)
{
    Frame(CONDOR, 4, CONDOR_OLD);
    EXPECT_FALSE(editor->HasTruePeakParams());
    EXPECT_TRUE(editor->SectionCreated(Shell::SECTION_51_VIEW));
    // Starts at 1 because section 0 is the one that old frames do have.
    for (int i = 1; i < Shell::SECTIONS; ++i)
        EXPECT_FALSE(editor->SectionCreated(i)) << i;
    EXPECT_EQ(editor->TruePeakSection(0).Height(), HEIGHT - 20);
    EXPECT_EQ(editor->TruePeakSection(0).StripCount(), 6u);
    // A block that was not created is known by its missing parent, which says more than a hidden
    // one would.
    for (int i = 0; i < Shell::MAX_ENGINES; ++i)
        EXPECT_FALSE(editor->Block(i).GetParent()) << i;
    EXPECT_TRUE(editor->TruePeakSection(0).IsVisible());

    // The setup page's "On" button switches the setting and the section.
    auto& setup = editor->Setup();
    EXPECT_TRUE(setup.OnButton().IsSelected());
    // The press is passed to the setup page with its own button as the sender. One press has to
    // change the host's setting, the button and the section together.
    setup.Notify(NOTIFY_ACTIVATED, &setup.OnButton(), 0);
    EXPECT_FALSE(deviceHost.tpMeters);
    EXPECT_FALSE(setup.OnButton().IsSelected());
    EXPECT_FALSE(editor->TruePeakSection(0).IsVisible());
    EXPECT_FALSE(setup.HasAlertPanel());
    EXPECT_FALSE(editor->StatsView().HasProgramId());
}

TEST_F(ZoisiteTest, NewFramesChooseTheSectionByTpMetersAndPresetView)
{
    // TP_METERS picks 5.1, stereo or none, and PRESET_VIEW picks the variant that leaves room for
    // the engine blocks. The blocks follow PRESET_VIEW alone, so they stay up with the meters off.
    // A shown value of -1 matches no section, so all must be hidden.
    const struct { const char* name; int32_t tp, view; int shown; bool blocks; } cases[] = {
        {"5.1 with preset view", Shell::TP_51, 1, Shell::SECTION_51_VIEW, true},
        {"5.1 without", Shell::TP_51, 0, Shell::SECTION_51, false},
        {"stereo with preset view", Shell::TP_STEREO, 1, Shell::SECTION_STEREO_VIEW, true},
        {"stereo without", Shell::TP_STEREO, 0, Shell::SECTION_STEREO, false},
        {"off", Shell::TP_OFF, 1, -1, true},
    };
    Frame(CONDOR, 4, CONDOR_NEW);
    ASSERT_TRUE(editor->HasTruePeakParams());
    // The sections with preset view give up height to the blocks, here for four engines; those
    // without keep the full height less 20.
    const int32_t shortHeight = Shell::ShortSectionHeight(HEIGHT, 4);
    EXPECT_EQ(editor->TruePeakSection(Shell::SECTION_51_VIEW).Height(), shortHeight);
    EXPECT_EQ(editor->TruePeakSection(Shell::SECTION_STEREO).Height(), HEIGHT - 20);
    EXPECT_EQ(editor->TruePeakSection(Shell::SECTION_STEREO).StripCount(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before Own reports its change, so that the editor finds both new values when it
        // chooses the section.
        device->Set(Z::TP_METERS, c.tp);
        Own(Z::PRESET_VIEW, c.view);   // a change of the ball's own link
        for (int i = 0; i < Shell::SECTIONS; ++i)
            EXPECT_EQ(editor->TruePeakSection(i).IsVisible(), i == c.shown) << i;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(editor->Block(i).IsVisible(), c.blocks) << i;
    }
}

TEST_F(ZoisiteTest, EngineBlocksSitBelowTheSectionOnePerEngine)
{
    // Blocks are stacked up from the bottom edge, 45 high each, with the last engine lowest. With
    // two engines block 0 starts at HEIGHT - 90 and block 1 at HEIGHT - 45.
    const struct { const char* name; int32_t type, engines, version; int blocks; } cases[] = {
        {"four engines", CONDOR, 4, CONDOR_NEW, 4},
        {"two engines", CONDOR, 2, CONDOR_NEW, 2},
        {"old Kite has blocks too", KITE, 3, 0x300, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame(c.type, c.engines, c.version);
        EXPECT_EQ(editor->EngineCount(), c.engines);
        for (int i = 0; i < Shell::MAX_ENGINES; ++i) {
            // Stops before the rectangle of a block that should be there but is not gets measured.
            ASSERT_EQ(editor->Block(i).GetParent() != nullptr, i < c.blocks) << i;
            if (i < c.blocks) {
                EXPECT_EQ(editor->Block(i).GetRect().top, HEIGHT - 45 * (c.engines - i)) << i;
                EXPECT_EQ(editor->Block(i).GetRect().left, WIDTH - 130) << i;
            }
        }
        EXPECT_EQ(editor->TruePeakSection(0).Height(), Shell::ShortSectionHeight(HEIGHT, c.engines));
    }
    // The last row's frame is still up, so this is block 0 of three engines, 135 above the bottom.
    EXPECT_EQ(editor->Block(0).GetRect().top, HEIGHT - 45 * 3);
}

TEST_F(ZoisiteTest, EngineBlocksNameAlgorithmAndPreset)
{
    Frame(CONDOR, 3, CONDOR_NEW, [](FrameDevice<ParamGroupZoisite>& d) {
        // Parameter 32 of group 0 holds an engine's algorithm number, and engine types count from
        // 1 while blocks count from 0: type 1 with 6 is block 0 and reads Jade.
        d.values[{1, 0, 32}] = 6;
        d.values[{2, 0, 32}] = 46;
        d.presets[1] = "Vocal Plate";
        d.presets[2] = "Loudness R128";
        // Engine 3 has a preset name but no algorithm set, so its block must show neither line.
        d.presets[3] = "stale name";
    });
    const struct { int block; const char* algorithm; const char* preset; } cases[] = {
        {0, "Jade", "Vocal Plate"}, {1, "Zoisite", "Loudness R128"}, {2, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(editor->Block(c.block).AlgorithmLine(), c.algorithm);
        EXPECT_EQ(editor->Block(c.block).PresetLine(), c.preset);
    }
    // A changed engine stamp redraws; the tick reports it.
    device->engineStamps[3] = 5;
    EXPECT_TRUE(editor->Tick(1, 0));
}

TEST_F(ZoisiteTest, TabsShowPagesAndTheResetButton)
{
    Frame(CONDOR, 4, CONDOR_NEW);
    EXPECT_TRUE(editor->Radar().IsVisible());
    EXPECT_TRUE(editor->ResetButton().IsVisible());
    // The page numbers are this table's own: 0 main, 1 setup, 2 stats, 3 radar. Pressing the tab
    // of the page already shown must keep that page, and the reset button belongs to stats and
    // radar only.
    const struct { const char* name; int32_t tab; int page; bool reset; } cases[] = {
        {"stats", Shell::TAB_STATS, 2, true}, {"main", Shell::TAB_MAIN, 0, false},
        {"main again", Shell::TAB_MAIN, 0, false}, {"setup", Shell::TAB_SETUP, 1, false},
        {"radar", Shell::TAB_RADAR, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tab(c.tab);
        EXPECT_EQ(editor->Main().IsVisible(), c.page == 0);
        EXPECT_EQ(editor->Setup().IsVisible(), c.page == 1);
        EXPECT_EQ(editor->StatsView().IsVisible(), c.page == 2);
        EXPECT_EQ(editor->Radar().IsVisible(), c.page == 3);
        EXPECT_EQ(editor->ResetButton().IsVisible(), c.reset);
    }
}

TEST_F(ZoisiteTest, FaderPageOneOnly)
{
    Frame(CONDOR, 4, CONDOR_NEW);
    ParamAddress address;
    EXPECT_FALSE(editor->GetFaderParam(0, address));
    editor->m_FaderPage = 1;
    // The ids in fader order. They are reachable on fader page 1 only, which is why the same call
    // fails before m_FaderPage is set.
    const int32_t ids[] = {Z::LOUDNESS_UNIT, Z::LU_REFERENCE, Z::LOW_LEVEL_BELOW, Z::RADAR_RESOLUTION,
                           Z::PEAK_INDICATOR, Z::ALERT_INDICATOR};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(editor->GetFaderParam(f, address));
        EXPECT_EQ(address, (ParamAddress{framegauge::TYPE, Z::ALGORITHM, ids[f]}));
    }
    EXPECT_FALSE(editor->GetFaderParam(6, address));
}

// The statistics fields take the pair their kind's tag names, less the target in LU.
TEST_F(ZoisiteTest, DescriptorTagsRouteToTheirFields)
{
    Frame(CONDOR, 4, CONDOR_NEW);
    Tab(Shell::TAB_STATS);
    auto& stats = editor->StatsView();
    // The fields are not in tag order: -4 is kind 35 and lands in field 1, while -2 is kind 33 and
    // lands in field 2. The last row sends the program loudness again, so -225 is what the later
    // checks build on.
    const struct { const char* name; int16_t tag, value; int field; } cases[] = {
        // Fields: 0 program (32), 1 max (35), 2 range (33), 3 true peak (36), 4 sliding (34).
        {"program loudness", -1, -230, 0},
        {"range", -2, 87, 2},
        {"sliding loudness", -3, -241, 4},
        {"maximum", -4, -200, 1},
        {"true-peak maximum", -5, -12, 3},
        {"a new program value", -1, -225, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // There is room for one tag and value at a time, so each pair has to be delivered with
        // Data before the next is written.
        device->Pair(c.tag, c.value);
        Data();
        EXPECT_EQ(stats.Field(c.field).GetValue(), c.value);
    }
    // The state (tag 0) reaches the program and range fields only.
    EXPECT_EQ(stats.Field(0).Text(), "--");
    // The program field already holds -225 but showed only dashes, because no state had come.
    // State 2 is what lets the number appear.
    device->Pair(0, 2);
    Data();
    EXPECT_EQ(stats.Field(0).GetState(), 2);
    EXPECT_EQ(stats.Field(2).GetState(), 2);
    EXPECT_EQ(stats.Field(2).Text(), "8.7");
    EXPECT_EQ(stats.Field(0).Text(), "-22.5");
    EXPECT_EQ(stats.Field(1).Text(), "-20.0");
    EXPECT_EQ(stats.Field(3).Text(), "-1.2");
    EXPECT_EQ(stats.Field(4).Text(), "-24.1");
    // Unknown tags and a repeated count change nothing.
    device->Pair(-7, 55);
    // The first call delivers an unknown tag and the second finds no new pair. Neither may put 55
    // into a field.
    Data();
    Data();
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(stats.Field(i).GetValue(), 55) << i;
    // PLR from the same pairs: true-peak maximum less program loudness.
    EXPECT_EQ(stats.PlrValue().Text(), "21.3");
}

TEST_F(ZoisiteTest, TargetInLuOffsetsTheLoudnessFields)
{
    Frame(CONDOR, 4, CONDOR_NEW, [](FrameDevice<ParamGroupZoisite>& d) {
        d.Set(Z::LOUDNESS_UNIT, UNIT_LU);
        d.Set(Z::LU_REFERENCE, 26);   // -23 LUFS
    });
    Tab(Shell::TAB_STATS);
    auto& stats = editor->StatsView();
    device->Pair(-1, -230);
    Data();
    // The target is -230 in tenths, so -230 - (-230) leaves 0. The field stores the value after
    // the offset, not the word as sent.
    EXPECT_EQ(stats.Field(0).GetValue(), 0);
    device->Pair(-2, 87);   // the range is never offset
    Data();
    // A range is a distance between two levels, so a target does not shift it.
    EXPECT_EQ(stats.Field(2).GetValue(), 87);
    device->Pair(-3, -1000);   // no value stays no value
    Data();
    // Subtracting the target here would give -770, which would pass for a measured value.
    EXPECT_EQ(stats.Field(4).GetValue(), -1000);
}

TEST_F(ZoisiteTest, ReadoutsFollowTheirSelection)
{
    Frame(CONDOR, 4, CONDOR_NEW, [](FrameDevice<ParamGroupZoisite>& d) {
        // Chosen as two kinds that arrive under different tags, so a pair that reached the wrong
        // read-out would show up in the values below.
        d.Set(Z::DESCRIPTOR_1, SELECT_RANGE);
        d.Set(Z::DESCRIPTOR_2, SELECT_SLIDING);
    });
    // Leaves the radar and comes back, so the modes are checked on a page that has been shown
    // again.
    Tab(Shell::TAB_STATS);
    Tab(Shell::TAB_RADAR);
    auto& radar = editor->Radar();
    EXPECT_EQ(radar.Readout(0).GetDisplayMode(), SELECT_RANGE);
    EXPECT_EQ(radar.Readout(1).GetDisplayMode(), SELECT_SLIDING);
    device->Pair(-2, 64);
    Data();
    device->Pair(-3, -190);
    Data();
    device->Pair(-1, -230);   // program loudness: neither read-out shows it
    Data();
    // The program pair came last, yet both read-outs must still hold the values of their own
    // kinds.
    EXPECT_EQ(radar.Readout(0).GetValue(), 64);
    EXPECT_EQ(radar.Readout(1).GetValue(), -190);
    EXPECT_EQ(radar.ReadoutCaption(0).Text(), "Range LU");
    // "Off" blanks the read-out and forgets its value.
    device->Set(Z::DESCRIPTOR_2, SELECT_OFF);
    // Set alone only stores the value; the change has to be reported before the radar page follows
    // it.
    device->Changed(&device->group, Z::DESCRIPTOR_2);
    EXPECT_EQ(radar.Readout(1).Text(), " ");
    // -1000 is the mark for no value, so an old reading cannot return when the read-out is
    // switched on again.
    EXPECT_EQ(radar.Readout(1).GetValue(), -1000);
}

TEST_F(ZoisiteTest, KiteRowsOnlyOnNewKiteFirmware)
{
    // The words are decimal here. The alert panel begins exactly at 798, which is below the 0x332
    // (818) at which a Kite gains true-peak parameters, so the two do not come together. The
    // program id is there at 797 and not at 329, and a Condor gets neither, however new it is.
    const struct { const char* name; int32_t type, word; bool alert, programId; } cases[] = {
        {"Kite at 798", KITE, 798, true, true},
        {"Kite at 797", KITE, 797, false, true},
        {"Kite at 329", KITE, 329, false, false},
        {"Condor never", CONDOR, 0x900, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame(c.type, 4, c.word);
        EXPECT_EQ(editor->Setup().HasAlertPanel(), c.alert);
        EXPECT_EQ(editor->StatsView().HasProgramId(), c.programId);
    }
}

TEST_F(ZoisiteTest, RadarLabelsFollowUnitAndRange)
{
    Frame(CONDOR, 4, CONDOR_NEW, [](FrameDevice<ParamGroupZoisite>& d) {
        d.Set(Z::LOUDNESS_UNIT, UNIT_LKFS);
        d.Set(Z::LU_REFERENCE, 26);
        d.Set(Z::MOMENTARY_RANGE, 1);
    });
    auto& view = editor->Radar().View();
    EXPECT_EQ(view.UnitCaption().Text(), "LKFS");
    // Reference 26 is -23 and range 1 adds 18 at the top, which gives -5, then -11 one step of 6
    // lower.
    EXPECT_EQ(view.ScaleLabel(0).Text(), "-5");
    EXPECT_EQ(view.ScaleLabel(1).Text(), "-11");
    Own(Z::MOMENTARY_RANGE, 0);
    // With range 0 the top is only 9 above the reference: -23 + 9 = -14.
    EXPECT_EQ(view.ScaleLabel(0).Text(), "-14");
}

// A recalled preset may carry words outside a parameter's range; the read-outs show what the value
// fields show: the value held to the range.
TEST_F(ZoisiteTest, ReadoutsHoldOutOfRangeWordsToTheirRangeAsTheFieldsDo)
{
    // The rows beyond the range must read like its nearest end: unit 52 shows the highest choice,
    // LKFS, and -3 the lowest, LUFS. Each parameter is held to its own range, so 103 reads 8 min
    // for the sliding loudness and 106 reads 10 sec for the maximum.
    const struct { const char* name; int32_t unit, sliding, max; const char* unitText, *slidingText, *maxText; } cases[] = {
        {"in range", UNIT_LU, 4, 0, "LU", "Sliding Loudness 30 sec", "Loudness Max 0.4 sec"},
        {"above", 52, 103, 106, "LKFS", "Sliding Loudness 8 min", "Loudness Max 10 sec"},
        {"below", -3, -1, -9, "LUFS", "Sliding Loudness 3 sec", "Loudness Max 0.4 sec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame(CONDOR, 4, CONDOR_NEW, [&](FrameDevice<ParamGroupZoisite>& d) {
            d.Set(Z::LOUDNESS_UNIT, c.unit);
            d.Set(Z::SLIDING_LOUDNESS, c.sliding);
            d.Set(Z::LOUDNESS_MAX, c.max);
        });
        Tab(Shell::TAB_STATS);
        // Fetched again in each round, after Frame has set up the row's device and editor.
        auto& stats = editor->StatsView();
        for (int i = 0; i < StatsPage::UNIT_CAPTIONS; ++i)
            EXPECT_EQ(stats.UnitCaption(i).Text(), c.unitText) << i;
        // The range caption stays LU in each row, whatever unit the other captions take.
        EXPECT_EQ(stats.RangeCaption().Text(), "LU");
        EXPECT_EQ(stats.RowCaption(4).Text(), c.slidingText);
        EXPECT_EQ(stats.RowCaption(1).Text(), c.maxText);
        // The radar page must agree with the statistics even though its tab is not the one shown.
        EXPECT_EQ(editor->Radar().View().UnitCaption().Text(), c.unitText);
    }
}

}  // namespace

}  // namespace AlgoZoisiteBallTestLocal
