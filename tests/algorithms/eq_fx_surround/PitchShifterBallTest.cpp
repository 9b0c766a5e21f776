// The Galena and Gypsum editors on the fader harness: their fader maps, the mode that links the
// second pitch to the first, the effect switch, and the step controls that send pitch values.
#include "algorithms/eq_fx_surround/AlgoGalenaBall.h"
#include "algorithms/eq_fx_surround/AlgoGypsumBall.h"
#include "algorithms/eq_fx_surround/ParamGroupGalena.h"
#include "algorithms/eq_fx_surround/ParamGroupGypsum.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace PitchShifterBallTestLocal {

namespace {

using G = ParamGroupGalena;
using Y = ParamGroupGypsum;
constexpr uint8_t TYPE = 1;   // engine 1 of a frame
// The plus-minus sign as its two UTF-8 bytes, so the text doesn't depend on the encoding the
// compiler assumes for this file.
constexpr const char* PLUS_MINUS = "\xC2\xB1";

// Runs either editor through one fixture, reaching it by their common base PitchShifterBall.
// StartOn must come first in a test, since the other helpers work on the editor it creates.
class PitchShifterTest : public algotest::AlgoFaderHarness {
protected:
    void StartOn(int32_t number, std::map<int32_t, int32_t> values = {})
    {
        // Tests call this repeatedly in one fixture, so the previous editor is stopped first. The
        // seeds are set before Start so that the new editor comes up on them.
        Stop();
        seeds = std::move(values);
        Start(frameexpect::MakeGroup(number, TYPE), frameexpect::MakeEditor(number, TYPE));
    }
    // The cast's result is dereferenced unchecked, so the running editor has to be a
    // PitchShifterBall.
    PitchShifterBall& Editor() { return *dynamic_cast<PitchShifterBall*>(editor.get()); }
    PitchStepControls& Steps() { return Editor().Steps(); }
    bool Disabled(int32_t id)
    {
        ParamField* field = Editor().Field(id);
        // ASSERT can't be used in a function that returns a value, so a missing field is reported
        // here and then counts as not disabled.
        EXPECT_NE(field, nullptr) << "id " << id;
        return field && field->IsDisabled();
    }
    void ShowTab(int k) { Press(Editor().Page(k)->Tab()); }
    // The upper (up) or lower half of step button k: factor 0, adjust 1 of the first pitch; 2, 3 of the second.
    void PressStep(int k, bool up)
    {
        SplitButtonBall& button = Steps().Button(k);
        Press(up ? button.FirstPart() : button.SecondPart());
    }
    // Joins the four button texts with bars, in the order first factor, first adjust, second
    // factor, second adjust.
    std::string Texts()
    {
        std::string out;
        for (int k = 0; k < 4; ++k)
            out += (k ? "|" : "") + Steps().Button(k).Text(0);
        return out;
    }
};

TEST_F(PitchShifterTest, FaderPagesNameTheirParameters)
{
    const struct {
        const char* name;
        int32_t number, count;
        // Keyed by page number, with six fader slots to a page; -1 fills a slot that has no
        // parameter. Page 0 is not listed for either editor.
        std::map<int32_t, FaderRow> pages;
    } cases[] = {
        {"Galena", G::ALGORITHM, 5,
         {{1, {14, 15, -1, -1, -1, -1}}, {2, {18, 19, 22, 23, 20, 21}}, {3, {4, 5, 0, 1, 2, 3}},
          {4, {6, 7, 8, 9, -1, -1}}}},
        {"Gypsum", Y::ALGORITHM, 4, {{1, {4, 5, 10, 3, 11, -1}}, {2, {0, 2, 1, -1, -1, -1}}, {3, {6, 7, 8, 9, -1, -1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOn(c.number);
        CheckFaderPages(c.count, c.pages);
    }
}

TEST_F(PitchShifterTest, TheLinkingModeDisablesTheSecondChannelAtOnce)
{
    const struct {
        const char* name;
        int32_t number, modeId, linked, split;
        // Followers must be disabled while the mode links the pitches; the free ones must stay
        // enabled in both modes. Galena's right input level is among the free ones although it
        // belongs to the second channel.
        std::vector<int32_t> followers;
        std::vector<int32_t> free;
    } cases[] = {
        {"Galena: Stereo Linked", G::ALGORITHM, G::PITCH_MODE, G::MODE_LINKED, G::MODE_DUAL,
         {G::PITCH_R, G::MAX_DELAY_R, G::SPLICE_R, G::WET_LEVEL_R, G::DRY_LEVEL_R},
         {G::PITCH_L, G::MAX_DELAY_L, G::SPLICE_L, G::WET_LEVEL_L, G::DRY_LEVEL_L, G::IN_LEVEL_R}},
        {"Gypsum: Link", Y::ALGORITHM, Y::MODE, Y::MODE_LINK, 1, {Y::PITCH_2, Y::DELAY_2, Y::SPLICE_2},
         {Y::PITCH_1, Y::DELAY_1, Y::SPLICE_1, Y::WET_LEVEL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting in the split mode makes the first switch to linked a real change.
        StartOn(c.number, {{c.modeId, c.split}});
        ShowTab(PitchShifterBall::PAGE_PITCH);
        // Going round twice shows that the fields are released again and that linking still works
        // after a release. The Pitch page stays open throughout, so no change of page can be what
        // updates the fields.
        for (const bool linked : {true, false, true, false}) {
            SCOPED_TRACE(linked ? "linked" : "split");
            Change(c.modeId, linked ? c.linked : c.split);
            for (int32_t id : c.followers)
                EXPECT_EQ(Disabled(id), linked) << "id " << id;
            for (int32_t id : c.free)
                EXPECT_FALSE(Disabled(id)) << "id " << id;
            for (int k = 0; k < 4; ++k) {
                // Buttons and captions 0 and 1 belong to the first pitch and stay visible; 2 and 3
                // are hidden while linked.
                EXPECT_EQ(Steps().Button(k).IsVisible(), k < 2 || !linked) << "button " << k;
                EXPECT_EQ(Steps().Caption(k).IsVisible(), k < 2 || !linked) << "caption " << k;
            }
        }
    }
}

TEST_F(PitchShifterTest, GalenasEffectFieldsFollowTheEffectModeWhenTheirPageIsShown)
{
    // These are the ids on the fader pages 3 and 4 of Galena's map above.
    const std::vector<int32_t> effectFields = {4, 5, 0, 1, 2, 3, 6, 7, 8, 9};
    StartOn(G::ALGORITHM, {{G::EFFECT_MODE, 1}});
    const struct {
        const char* name;
        int32_t effectMode;
        bool disabled;
    } steps[] = {{"Disabled", 1, true}, {"Enabled", 0, false}, {"Disabled again", 1, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Change(G::EFFECT_MODE, s.effectMode);
        // The change is made first, then the Effect page is left and shown again, and the fields
        // are read after that. What they show before the page is reopened is not checked.
        ShowTab(PitchShifterBall::PAGE_MAIN);
        ShowTab(PitchShifterBall::PAGE_EFFECT);
        EXPECT_TRUE(Editor().Page(PitchShifterBall::PAGE_EFFECT)->IsVisible());
        for (int32_t id : effectFields)
            EXPECT_EQ(Disabled(id), s.disabled) << "id " << id;
        // The switch itself must stay usable while the effect is disabled, or the effect could not
        // be turned on again.
        EXPECT_FALSE(Disabled(G::EFFECT_MODE));
    }
}

TEST_F(PitchShifterTest, FactorButtonsStepBetweenOneAndAHundredWithoutLeavingThePage)
{
    StartOn(G::ALGORITHM);
    ShowTab(PitchShifterBall::PAGE_PITCH);
    const std::string adjust = std::string(PLUS_MINUS) + " ";
    // A fresh editor has both factors at 1.
    EXPECT_EQ(Texts(), "1|" + adjust + "1|1|" + adjust + "1");
    const struct {
        const char* name;
        int button;
        bool up;
        int32_t first, second;
    } presses[] = {
        {"left up", 0, true, 10, 1},   {"left up", 0, true, 100, 1}, {"left up at 100", 0, true, 100, 1},
        {"right up", 2, true, 100, 10}, {"left down", 0, false, 10, 10}, {"left down", 0, false, 1, 10},
        {"left down at 1", 0, false, 1, 10},
    };
    // The rows are one sequence on one editor, each starting from the factors the row before left.
    // A press multiplies or divides by ten within 1 to 100, so the left factor goes 1, 10, 100,
    // 100, then 10, 1, 1, while the right one keeps its 10.
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        PressStep(p.button, p.up);
        EXPECT_EQ(Steps().Step(0), p.first);
        EXPECT_EQ(Steps().Step(1), p.second);
        // In the starting unit the adjust text repeats the factor, so both buttons of a pitch show
        // the same number.
        EXPECT_EQ(Texts(), std::to_string(p.first) + "|" + adjust + std::to_string(p.first) + "|"
                               + std::to_string(p.second) + "|" + adjust + std::to_string(p.second));
        EXPECT_TRUE(Editor().Page(PitchShifterBall::PAGE_PITCH)->IsVisible()) << "a step id is no tab";
    }
}

TEST_F(PitchShifterTest, AdjustButtonsSendThePitchOneStepAway)
{
    const struct {
        const char* name;
        int32_t number;
        std::map<int32_t, int32_t> values;
        int factorPresses;   // on the pitch's factor button first
        int button;          // 1: first pitch, 3: second
        bool up;
        // The expected values fit 8192 units to an octave: a cent is 8192 / 1200 = 6.83, so 7; a
        // semitone is 682.67, so 683; one percent is 8192 * log2(1.01) = 117.6, so 118. A pitch at
        // the end of its range, 8191 or Gypsum's 1365, must not move.
        int32_t id, expected;
    } cases[] = {
        {"a cent up", G::ALGORITHM, {}, 0, 1, true, G::PITCH_L, 7},
        {"a cent down", G::ALGORITHM, {}, 0, 1, false, G::PITCH_L, -7},
        {"the right pitch a semitone up", G::ALGORITHM, {{G::PITCH_UNIT, 1}}, 2, 3, true, G::PITCH_R, 683},
        {"one percent up", G::ALGORITHM, {{G::PITCH_UNIT, 2}}, 1, 1, true, G::PITCH_L, 118},
        {"the top stays", G::ALGORITHM, {{G::PITCH_L, 8191}, {G::PITCH_UNIT, 2}}, 1, 1, true, G::PITCH_L, 8191},
        {"Gypsum 1-4 a cent up", Y::ALGORITHM, {}, 0, 1, true, Y::PITCH_1, 7},
        {"Gypsum 5-8 at two semitones stays", Y::ALGORITHM, {{Y::MODE, 1}, {Y::PITCH_2, 1365}}, 2, 3, true,
         Y::PITCH_2, 1365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOn(c.number, c.values);
        ShowTab(PitchShifterBall::PAGE_PITCH);
        // Button - 1 is the factor button of the same pitch. Two presses give 100, which is a full
        // semitone; one press gives 10, which is 1.0 in the percent unit.
        for (int k = 0; k < c.factorPresses; ++k)
            PressStep(c.button - 1, true);
        // Clearing after the factor presses leaves only what the adjust press sends.
        task->sent.clear();
        PressStep(c.button, c.up);
        EXPECT_EQ(Value(c.id), c.expected);
        // A pitch that was not seeded starts at 0. A message is demanded only when the value
        // should move; when it stays, the test checks the value alone.
        if (c.expected != (c.values.count(c.id) ? c.values.at(c.id) : 0)) {
            ASSERT_FALSE(task->sent.empty());
            const auto sent = algotest::ReadParamMessage(task->sent.back());
            ASSERT_TRUE(sent.has_value());
            EXPECT_EQ(sent->id, c.id);
            EXPECT_EQ(sent->value, c.expected);
        }
    }
}

TEST_F(PitchShifterTest, AdjustTextsFollowThePitchUnit)
{
    const std::string pm = PLUS_MINUS;
    // Galena's unit field sits beside the steps and re-labels them at once; Gypsum's sits on the
    // Main page and reaches them when the Pitch page is shown again.
    StartOn(G::ALGORITHM);
    ShowTab(PitchShifterBall::PAGE_PITCH);
    // Raising the first factor to 10 makes the left and right texts differ, so a mix-up of the two
    // pitches would show.
    PressStep(0, true);
    const struct { int32_t unit; const char* left; const char* right; } units[] = {
        {1, "0.10", "0.01"}, {2, "1.0", "0.1"}, {0, "10", "1"},
    };
    // The editor starts in unit 0, so beginning with 1 and ending with 0 makes each row a real
    // change. Factor 10 reads 0.10, then 1.0, then 10.
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        Change(G::PITCH_UNIT, u.unit);
        EXPECT_EQ(Texts(), "10|" + pm + " " + u.left + "|1|" + pm + " " + u.right);
    }

    StartOn(Y::ALGORITHM, {{Y::MODE, 1}});
    ShowTab(PitchShifterBall::PAGE_PITCH);
    Change(Y::PITCH_UNITS, 1);
    // The old text is expected here, as the Pitch page has stayed open since the unit changed.
    EXPECT_EQ(Steps().Button(1).Text(0), pm + " 1");
    ShowTab(PitchShifterBall::PAGE_MAIN);
    ShowTab(PitchShifterBall::PAGE_PITCH);
    // Factor 1 now reads as it did for Galena's second pitch in unit 1.
    EXPECT_EQ(Steps().Button(1).Text(0), pm + " 0.01");
}

}  // namespace

}  // namespace PitchShifterBallTestLocal
