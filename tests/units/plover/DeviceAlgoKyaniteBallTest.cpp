/*
 * Tests the Kyanite processing editor: how remote states and Input Content change its fields and
 * indicators, which parameters its fader pages carry, and how its graph panel follows parameters
 * and meters. StartKyanite seeds the values, starts the engine and then notifies the editor, so
 * the pages are up to date before a test looks at them. The remote states are checked first as a
 * pure calculation and then on the pages of a running editor. Later tests change values with
 * Report or through the meter table, to show that an open page follows without being opened again.
 */
#include "units/plover/DeviceAlgoKyaniteBall.h"

#include "device/widgets/ParamField.h"
#include "tests/units/plover/ProcessingEditorHarness.h"
#include "units/plover/PloverParamGroupKyanite.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace DeviceAlgoKyaniteBallTestLocal {

using K = PloverParamGroupKyanite;
using Editor = DeviceAlgoKyaniteBall;
// The fader table below holds this value directly for an empty fader, so its entries compare with
// Fader() as they are.
constexpr int32_t NONE = algotest::NO_FADER_PARAM;
constexpr int32_t GPI = 2043, SDI = 2090, BOARD = 2012;

class DeviceAlgoKyaniteBallTest : public ploverprocessing::EditorHarness<K, Editor> {
protected:
    // With Input Content `inputContent`, and the pages told of the seeded system values.
    void StartKyanite(int engine, const std::map<int32_t, int32_t>& system = {}, int32_t inputContent = 0)
    {
        // The id is worked out from the argument, because Base() follows the engine only once
        // StartEngine has run. Assigning the map also drops the seed of an earlier call, which
        // matters in loops that start one engine after another.
        seeds = {{(engine == 1 ? 456 : 318) + K::INPUT_CONTENT, inputContent}};
        StartEngine(engine, system);
        edit->Notify(NOTIFY_PARAM_CHANGED, edit, 0);
    }
    // Gives null when the page has no field for that id, so callers assert on the result before
    // using it.
    ParamField* FieldAt(int page, int32_t offset) { return AlgoTableBall::FindField(edit->Page(page), Base() + offset); }
};

// The remote states over 2043 (GPI), 2090 (SDI data, only on the SDI board: 2012 = 0), Input
// Content and the engine: the flags, and what the Kyanite and Adv pages show for them.
TEST_F(DeviceAlgoKyaniteBallTest, TheRemoteStatesDriveTheFlagsFieldsAndIndicators)
{
    // A forced state outranks Input Content: GPI 3 enables Normalized Level on E2 although the
    // content is 0, and GPI 6 disables it there although the content is 1. Codes that name the
    // other engine leave the content in charge. The two text columns matter just in rows whose
    // input or profile flag is set.
    const struct {
        const char* name; int engine; int32_t gpi, sdi, board, content;
        bool loudness, input, profile, levelEnabled; const char* inputText; const char* profileText;
    } cases[] = {
        { "nothing forced, Not Norm.", 0, 0, 0, 0, 0, false, false, false, false, "", "" },
        { "nothing forced, Normalized", 0, 0, 0, 0, 1, false, false, false, true, "", "" },
        { "not normalised on E2", 1, 6, 0, 0, 1, false, true, false, false, "Not Norm.", "" },
        { "E2's not normalised leaves E1 alone", 0, 6, 0, 0, 1, false, false, false, true, "", "" },
        { "normalised on E2 whatever Input Content", 1, 3, 0, 0, 0, false, true, false, true, "Normalized", "" },
        { "E2's normalised leaves E1 alone", 0, 3, 0, 0, 0, false, false, false, false, "", "" },
        { "normalised on both", 0, 4, 0, 0, 0, false, true, false, true, "Normalized", "" },
        { "not normalised on both", 1, 7, 0, 0, 1, false, true, false, false, "Not Norm.", "" },
        { "profile B on E2", 1, 12, 0, 0, 1, false, false, true, true, "", "Profile B" },
        { "profile B on E2 leaves E1 alone", 0, 12, 0, 0, 1, false, false, false, true, "", "" },
        { "profile A on both, E1", 0, 10, 0, 0, 1, false, false, true, true, "", "Profile A" },
        { "profile A on both, E2", 1, 10, 0, 0, 1, false, false, true, true, "", "Profile A" },
        { "GPI loudness off E1", 0, 17, 0, 0, 1, true, false, false, true, "", "" },
        { "GPI all off on both", 1, 22, 0, 0, 1, true, false, false, true, "", "" },
        { "GPI format off: no Kyanite flag", 0, 14, 0, 0, 1, false, false, false, true, "", "" },
        { "up-mix: no Kyanite flag", 0, 25, 0, 0, 1, false, false, false, true, "", "" },
        { "SDI loudness off E2", 1, 0, 5, 0, 1, true, false, false, true, "", "" },
        { "SDI all off both", 0, 0, 9, 0, 1, true, false, false, true, "", "" },
        { "SDI format off: no Kyanite flag", 0, 0, 3, 0, 1, false, false, false, true, "", "" },
        { "SDI data on the AES board is ignored", 0, 0, 6, 1, 1, false, false, false, true, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments run board, SDI, GPI, whereas the table's columns run gpi, sdi, board. All
        // three are plain integers, so a mixed-up order would still compile.
        const Editor::RemoteState s = Editor::RemoteStateOf(c.board, c.sdi, c.gpi, c.content, c.engine);
        EXPECT_EQ(s.loudness, c.loudness);
        EXPECT_EQ(s.inputContent, c.input);
        EXPECT_EQ(s.profile, c.profile);
        EXPECT_EQ(s.normalizedLevelEnabled, c.levelEnabled);

        // The same row again through a started editor, so a failure here with the flags above
        // correct points at the pages and not at the calculation.
        StartKyanite(c.engine, {{GPI, c.gpi}, {SDI, c.sdi}, {BOARD, c.board}}, c.content);
        ShowTab(Editor::KYANITE);
        ParamField* content = FieldAt(Editor::KYANITE, K::INPUT_CONTENT);
        ParamField* level = FieldAt(Editor::KYANITE, K::NORMALIZED_LEVEL);
        ASSERT_NE(content, nullptr);
        ASSERT_NE(level, nullptr);
        // Field and indicator exchange places: exactly one of the two is visible in any state.
        EXPECT_EQ(content->IsVisible(), !c.input);
        EXPECT_EQ(edit->InputContentIndicator().IsVisible(), c.input);
        if (c.input)
            EXPECT_EQ(edit->InputContentIndicator().Value(), c.inputText);
        // The level field is disabled, not hidden, so it stays on the page in both cases.
        EXPECT_EQ(level->IsDisabled(), !c.levelEnabled);
        ShowTab(Editor::ADVANCED);
        ParamField* profile = FieldAt(Editor::ADVANCED, K::PROFILE_AB);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->IsVisible(), !c.profile);
        EXPECT_EQ(edit->ProfileIndicator().IsVisible(), c.profile);
        if (c.profile)
            EXPECT_EQ(edit->ProfileIndicator().Value(), c.profileText);
        ShowTab(Editor::MAIN);
        // One flag covers both sources here: GPI 17 on E1 and SDI 5 on E2 each bring up the
        // indicator.
        EXPECT_EQ(edit->IsRemoteOffShown(), c.loudness);
        // With SDI 5 on E2 the loudness flag is set but the fader keeps its parameter, so false is
        // expected. Testing sdi against 0 is enough to tell the sources apart, because no row sets
        // loudness from GPI while SDI carries a code.
        ParamAddress correct{Type(), Number(), Base() + K::LOUDN_CORRECT};
        // The faders follow the GPI state alone.
        EXPECT_EQ(edit->ValidateFaderParam(correct), c.loudness && c.sdi == 0);
    }
}

TEST_F(DeviceAlgoKyaniteBallTest, InputContentEnablesNormalizedLevelAtOnce)
{
    // Input Content 0 with nothing forced is the state in which the level field starts disabled.
    StartKyanite(0, {{GPI, 0}}, 0);
    ShowTab(Editor::KYANITE);
    ParamField* level = FieldAt(Editor::KYANITE, K::NORMALIZED_LEVEL);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsDisabled());
    // The same field pointer is checked before and after, with no tab change between, so the page
    // itself has to react to the report.
    Report(Type(), Number(), Base() + K::INPUT_CONTENT, 1);
    EXPECT_FALSE(level->IsDisabled());
    // The GPI state's change reaches the page without a new activation.
    Report(0, 1, GPI, 5);
    // Input Content still reads 1, which alone would leave the field enabled, so the disabling
    // comes from the GPI code.
    EXPECT_TRUE(level->IsDisabled());
    EXPECT_TRUE(edit->InputContentIndicator().IsVisible());
}

TEST_F(DeviceAlgoKyaniteBallTest, FaderPagesOnBothEngines)
{
    for (int engine : {0, 1}) {
        SCOPED_TRACE(engine);
        StartKyanite(engine);
        const int32_t b = Base();
        EXPECT_EQ(b, engine == 0 ? 318 : 456);
        // The user page 0 counts as one of the three; the table holds the other two.
        EXPECT_EQ(edit->m_FaderPageCount, 3);
        EXPECT_EQ(edit->m_ParamGroup, 7);
        // Link stands on faders 2 and 3 of page 2, so both must answer with the same id.
        const struct { int32_t page; std::array<int32_t, 6> ids; } pages[] = {
            {1, {b + K::AUDIO_DELAY, NONE, NONE, NONE, NONE, NONE}},
            {2, {b + K::GAIN_TRIM, b + K::THRESHOLD, b + K::LINK, b + K::LINK, NONE, NONE}},
        };
        for (const auto& p : pages) {
            SCOPED_TRACE(p.page);
            edit->SetFaderPage(p.page);
            for (int fader = 0; fader < FADER_COUNT; ++fader)
                EXPECT_EQ(Fader(fader), p.ids[static_cast<size_t>(fader)]) << fader;
        }
        // The user page takes the engine's assignments in group 7.
        UserFader(1, K::LOUDNESS_TARGET);
        // The loop above leaves the editor on page 2, so the user page has to be selected before
        // its assignment can be read.
        edit->SetFaderPage(0);
        EXPECT_EQ(Fader(1), b + K::LOUDNESS_TARGET);
    }
}

TEST_F(DeviceAlgoKyaniteBallTest, OpensOnTheGraphAndTheGainRowFollowsThePages)
{
    StartKyanite(1);
    // Read before the first ShowTab, since this is about the page the editor opens on by itself.
    EXPECT_EQ(edit->ShownPage(), Editor::GRAPH);
    EXPECT_TRUE(edit->Page(Editor::GRAPH)->IsVisible());
    EXPECT_FALSE(edit->IsGainRowShown());
    EXPECT_EQ(edit->GraphPanel().GetParent(), edit->Page(Editor::GRAPH));
    EXPECT_EQ(edit->GraphPanel().Graph().Module(), 4);
    // Graph and Main go without the gain row. Both follow a page that has it, so the row must
    // really be taken away and not just stay hidden.
    const struct { int tab; bool gain; } tabs[] = {
        {Editor::KYANITE, true}, {Editor::ADVANCED, true}, {Editor::GRAPH, false}, {Editor::LIMIT, true},
        {Editor::MAIN, false},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        ShowTab(t.tab);
        EXPECT_EQ(edit->ShownPage(), t.tab);
        EXPECT_EQ(edit->IsGainRowShown(), t.gain);
    }
    // Total Delay is shown, not edited.
    ParamField* total = FieldAt(Editor::MAIN, K::TOTAL_DELAY);
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->IsDisabled());
}

// The panel on the B'fly page reads the engine's own meters and parameters.
TEST_F(DeviceAlgoKyaniteBallTest, TheGraphFollowsBypassAndTheEnginesMeters)
{
    StartKyanite(1);
    DipperGraphPanel& panel = edit->GraphPanel();
    EXPECT_FALSE(panel.IsCovered());
    // Bypass covers the panel and hides its Out label; setting it back to 0 must lift the cover
    // again.
    Report(Type(), Number(), 456 + K::BYPASS, 1);
    EXPECT_TRUE(panel.IsCovered());
    EXPECT_FALSE(panel.OutLabel().IsVisible());
    Report(Type(), Number(), 456 + K::BYPASS, 0);
    EXPECT_FALSE(panel.IsCovered());

    Report(Type(), Number(), 456 + K::LOUDNESS_TARGET, -45);
    // The target counts in halves: -45 / 2 = -22.5, which is what this scale text shows.
    EXPECT_EQ(panel.ScaleText(2, true).Text(), "-22.5");
    // Meter 36 holds seconds: 3725 = 3600 + 2 * 60 + 5, shown as 01:02:05. Meter 37 at 1 shows the
    // profile B mark, and 5000 on meter 52 becomes -50.0 in the history, a hundredth with the sign
    // turned.
    for (const auto& [meter, value] : std::map<int, int32_t>{{36, 3725}, {37, 1}, {52, 5000}}) {
        Meters().meters[{4, meter}] = value;
        ++Meters().stamps[{4, meter}];
    }
    Meters().meters[{3, 37}] = 0;   // the other engine's meters are not this one's
    // Editor, panel and graph are each given the notice directly, so the checks do not depend on
    // one passing it to the next.
    edit->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    panel.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    panel.Graph().Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_EQ(panel.ElapsedText().Text(), "01:02:05");
    EXPECT_TRUE(panel.ProfileBMark().IsVisible());
    EXPECT_FLOAT_EQ(panel.Graph().WingHistory(0)[0], -50.0f);
    // The stamp is left as it was, so the mark has to follow the meter's value and not wait for a
    // new stamp.
    Meters().meters[{4, 37}] = 0;
    panel.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_FALSE(panel.ProfileBMark().IsVisible());
}

}  // namespace DeviceAlgoKyaniteBallTestLocal
