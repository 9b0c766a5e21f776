/*
 * Puts the Iolite editor on the fader harness and checks which parameter ids the faders carry,
 * what the captions read, which pages and controls show and where the meter strips lie. SetUp
 * builds a fresh editor for each test; the test writes values with Set, picks a page, sub-page or
 * tab, and compares the outcome with a table row. In the tables -2 marks a fader for which the
 * sub-page has no parameter, and -1 one whose parameter validation took off. Values and the
 * selected channel last from row to row within a test.
 */
#include "algorithms/dynamics/AlgoIoliteBall.h"

#include "algorithms/dynamics/ParamGroupIolite.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/LimiterColumnCheck.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoIoliteBallTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = ParamGroupIolite::ALGORITHM;

class IoliteEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        // Group and editor share one type and group number: validation answers only for addresses
        // of the editor's own group.
        Start(std::make_unique<ParamGroupIolite>(TYPE, GROUP), std::make_unique<AlgoIoliteBall>(0, TYPE, GROUP));
        iolite = static_cast<AlgoIoliteBall*>(editor.get());
    }

    // Borrowed from `editor`, which keeps ownership; null until SetUp has run.
    AlgoIoliteBall* iolite = nullptr;
};

TEST_F(IoliteEditorTest, FaderPagesNameTheirParametersAndMovesSendTheirEnds)
{
    // Mode 1 keeps both channels in use. In mode 0 validation would take 115 off, and the fourth
    // fader of page 1 would read -1.
    Set({{2, 1}});
    EXPECT_EQ(editor->m_FaderPageCount, 4);
    CheckPage(1, {0, 1, 114, 115, FADER_NONE, FADER_NONE});
    CheckPage(2, {110, 111, 108, 109, FADER_NONE, FADER_NONE});
    CheckPage(3, {64, 13, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE});
}

TEST_F(IoliteEditorTest, SubPagesFollowTheSelectedChannelAndTheFilterClass)
{
    struct Case {
        const char* name;
        int32_t subPage;
        bool channelB;
        std::map<int32_t, int32_t> values;
        std::array<int32_t, 6> ids;
    };
    // Lo's filter type is id 65 on channel A and 81 on B. With 65 at 38, a cut, Lo has no gain and
    // fader 0 gives -2; at 5, a notch, it gives the depth, 68. The third band works alike: 77 at
    // 20 gives 79, at 5 gives 80.
    const Case cases[] = {
        {"Gain with a Bessel cut on Lo", 1, false, {{2, 1}, {65, 38}, {73, 20}, {77, 5}}, {-2, 75, 80, -2, -2, -2}},
        {"Gain with a notch on Lo gives its depth", 1, false, {{2, 1}, {65, 5}, {73, 20}, {77, 20}}, {68, 75, 79, -2, -2, -2}},
        {"Gain on channel B, parametric", 1, true, {{2, 1}, {81, 20}, {89, 20}, {93, 39}}, {83, 91, -2, -2, -2, -2}},
        {"Hi on channel B", 4, true, {{2, 1}, {89, 20}, {93, 20}}, {90, 91, 89, 94, 95, 93}},
        {"Xovers whatever the channel", 15, true, {{2, 1}}, {5, 6, 7, 8, -2, -2}},
        {"second compressor's ratios", 12, false, {{2, 1}}, {41, 46, 51, 56, 61, 131}},
        {"second compressor in stereo is out of use", 12, false, {{2, 0}}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        // Button 5 flips the channel, so it is pressed only when the row wants the other one; the
        // choice of the previous row still stands here.
        if (iolite->EqPage().SelectedChannel() != (c.channelB ? 1 : 0))
            iolite->EqPage().Notify(NOTIFY_ACTIVATED, &iolite->EqPage().Button(5), 0);
        ASSERT_EQ(iolite->EqPage().SelectedChannel(), c.channelB ? 1 : 0);
        iolite->SetFaderSubPage(c.subPage);
        for (int fader = 0; fader < 6; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
        // Filter types go back to 0 on both channels so that a cut or notch does not leak into the
        // next row. The mode needs no reset, as each row sets id 2.
        Set({{65, 0}, {73, 0}, {77, 0}, {81, 0}, {89, 0}, {93, 0}});
    }
}

TEST_F(IoliteEditorTest, ValidationTakesUnusedChannelsOffTheFaders)
{
    struct Case { std::map<int32_t, int32_t> values; int32_t page; std::array<int32_t, 4> ids; };
    // Mode 4 takes off id 1 and keeps 115; modes 0 and 2 do the reverse. The link, 113, takes off
    // 111 and 109, and the last row has to clear it because the 1 of the row before would
    // otherwise stay.
    const Case cases[] = {
        {{{2, 0}}, 1, {0, 1, 114, -1}},
        {{{2, 4}}, 1, {0, -1, 114, 115}},
        {{{2, 2}}, 1, {0, 1, 114, -1}},
        {{{2, 1}, {113, 1}}, 2, {110, -1, 108, -1}},
        {{{2, 1}, {113, 0}}, 2, {110, 111, 108, 109}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Set(c.values);
        iolite->SetFaderPage(c.page);
        for (int fader = 0; fader < 4; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
    }
    ParamAddress all{TYPE, GROUP, 130};
    Set({{2, 5}});
    // True means the parameter was dropped, and the address, passed by reference, comes back with
    // id -1.
    EXPECT_TRUE(iolite->ValidateFaderParam(all));
    EXPECT_EQ(all.id, -1);
    // The mode is still 5, in which 130 was just dropped, so the foreign group alone makes this
    // answer false.
    ParamAddress other{TYPE, static_cast<uint8_t>(GROUP + 1), 130};
    EXPECT_FALSE(iolite->ValidateFaderParam(other));
}

TEST_F(IoliteEditorTest, ChannelModeRelabelsTitleAndChannels)
{
    struct Case { int32_t mode; const char* title; const char* left; };
    const Case cases[] = {
        {0, "L    5 Band Gain    R", "L"}, {2, "M    5 Band Gain    S", "L"}, {3, "A    5 Band Gain    B", "A"},
        {9, "A    5 Band Gain    B", "A"},   // held to 5, as the field shows it
        {-4, "L    5 Band Gain    R", "L"},  // held to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Set({{2, c.mode}});
        iolite->UpdateChannelMode();
        EXPECT_EQ(iolite->StripTitle().Text(), c.title);
        EXPECT_EQ(iolite->GetInputName(0), c.left);
    }
}

// A frame word outside the channel modes relabels the Main page as the Configuration field shows it
// (held to 0..5), not as the created captions of no mode.
TEST_F(IoliteEditorTest, ChannelModeOutsideItsRangeRelabelsAsTheFieldShowsIt)
{
    struct Case { int32_t word; const char* phaseA; bool phaseBShown, inputBShown; };
    // The second row is the yardstick for the first: 30 is held to 5, so both must look alike. -7
    // is held to 0, where both channels show and the first caption names its side.
    const Case cases[] = {{30, "Inv", false, false}, {5, "Inv", false, false}, {-7, "Inv L", true, true}};
    auto& main = static_cast<MultibandMainPage&>(iolite->Page(AlgoIoliteBall::TAB_MAIN));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Set({{2, c.word}});
        iolite->UpdateChannelMode();
        EXPECT_EQ(main.PhaseA().Text(0), "Phase");
        EXPECT_EQ(main.PhaseA().Text(1), c.phaseA);
        EXPECT_EQ(main.PhaseB().IsVisible(), c.phaseBShown);
        EXPECT_EQ(main.InputB().IsVisible(), c.inputBShown);
    }
}

// The band-gain, limiter and L/R sections of the meter column have no label row: their strips start
// near the top and lie inside their sections.
TEST_F(IoliteEditorTest, MeterColumnSectionsHaveNoLabelRow)
{
    const struct { const char* name; MeterSection& section; int32_t top; } cases[] = {
        {"band gains", iolite->Strip(), 6},
        {"limiter", iolite->Limiter(), 7},
        {"L and R", iolite->SmallMeters(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.section.HasHeader());
        // An empty section would skip the loop below and pass unnoticed.
        ASSERT_GT(c.section.StripCount(), 0u);
        for (size_t n = 0; n < c.section.StripCount(); ++n) {
            // Strip rectangles are relative to their section, so the bottom is compared with the
            // section's height and not with its place in the column.
            const UiRect r = c.section.Strip(n)->GetRect();
            EXPECT_EQ(r.top, c.top) << n;
            EXPECT_LE(r.bottom, c.section.Height()) << n;
        }
    }
}

TEST_F(IoliteEditorTest, TabsSwitchPagesAndTheGainCorrectionFollowsLoudness)
{
    EXPECT_TRUE(iolite->Page(AlgoIoliteBall::TAB_MAIN).IsVisible());
    EXPECT_FALSE(iolite->GainCorrection().IsVisible());
    // A sub-page goes on first so that the -1 read later proves a tab change dropped it. It is
    // read after two tab changes, so the test does not tell which of them did.
    iolite->SetFaderSubPage(7);
    iolite->Notify(NOTIFY_ACTIVATED, &iolite->Page(AlgoIoliteBall::TAB_FIVE_BAND).Tab(), 0);
    EXPECT_TRUE(iolite->Page(AlgoIoliteBall::TAB_FIVE_BAND).IsVisible());
    EXPECT_FALSE(iolite->Page(AlgoIoliteBall::TAB_MAIN).IsVisible());
    iolite->Notify(NOTIFY_ACTIVATED, &iolite->Page(AlgoIoliteBall::TAB_LOUDNESS).Tab(), 0);
    EXPECT_EQ(iolite->m_FaderSubPage, -1);
    EXPECT_TRUE(iolite->GainCorrection().IsVisible());
    iolite->Notify(NOTIFY_ACTIVATED, &iolite->Page(AlgoIoliteBall::TAB_LIMIT).Tab(), 0);
    EXPECT_FALSE(iolite->GainCorrection().IsVisible());
}

TEST_F(IoliteEditorTest, LimiterNumbersEndAboveTheLevelTitle)
{
    // The limiter's strips start 7 below its top, as the section test above pins, so with the
    // helper's 24 the level meters may begin no higher than 31 below the limiter's top.
    ExpectLimiterBetween(iolite->Limiter(), iolite->Strip(), iolite->InOut());
}

}  // namespace

}  // namespace AlgoIoliteBallTestLocal
