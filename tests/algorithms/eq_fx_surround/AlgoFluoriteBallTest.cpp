// The Fluorite watermark editor on the fader harness: its group's differences from the table, the
// state and flag fields' colours and explanation lines, and Embed locking the settings and keeping
// them off the faders.
#include "algorithms/eq_fx_surround/AlgoFluoriteBall.h"
#include "algorithms/eq_fx_surround/ColorParamField.h"
#include "algorithms/eq_fx_surround/ParamGroupFluorite.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "platform/winapi.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoFluoriteBallTestLocal {

namespace {

using F = ParamGroupFluorite;
constexpr uint8_t TYPE = 1;   // engine 1 of a frame

// Asks the group with a null device, so the ranges and texts checked here come from the group
// alone and not from values of other parameters.
TEST(ParamGroupFluoriteTest, DiffersFromItsTableOnlyWhereItSays)
{
    ParamGroupFluorite group{TYPE, F::ALGORITHM};
    // The group's own maximum for the flag is 1, yet the editor tests below also feed it 2, 9 and
    // 15, which a device value may reach.
    EXPECT_EQ(group.GetParamMax(nullptr, F::FLAG), 1);
    EXPECT_EQ(group.GetParamMin(nullptr, F::IN_GAIN), -720);
    // Ids 5 and 6 have a range but no Param: a null from GetParam does not mean that the range
    // calls have no answer.
    const struct { int32_t id, minimum, maximum; } unlisted[] = {{5, 0, 1}, {6, 0, 15}};
    for (const auto& u : unlisted) {
        SCOPED_TRACE(u.id);
        EXPECT_EQ(group.GetParam(u.id), nullptr);
        EXPECT_EQ(group.GetParamMin(nullptr, u.id), u.minimum);
        EXPECT_EQ(group.GetParamMax(nullptr, u.id), u.maximum);
    }
    EXPECT_EQ(group.GetParam(7), nullptr);

    // The alternative text is the shorter one and differs only where the long text was cut down,
    // as in states 3 and 4; elsewhere both calls must agree. The gain's text is taken from
    // ParamFormat, so this case follows the common level format.
    const struct {
        const char* name;
        int32_t id, value;
        std::string text, alt;
    } texts[] = {
        {"a state, short and long", F::STATE, 3, "Electronic Sell Through", "Electr. Sell Through"},
        {"the last state", F::STATE, 4, "No Internet Redistribution", "No Internet Redist."},
        {"a state alike in both", F::STATE, 0, "No Home Use", "No Home Use"},
        {"the gain", F::IN_GAIN, -600, ParamFormat::FormatLevelDb(-600), ParamFormat::FormatLevelDb(-600)},
        {"the frame rate", F::FRAMES_PS, 3, "29.97 fps", "29.97 fps"},
        {"the flag", F::FLAG, 1, "AACS", "AACS"},
        {"Embed", F::EMBED, 1, "1", "1"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        const Param* param = group.GetParam(t.id);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(group.GetValueText(nullptr, param, t.value), t.text);
        EXPECT_EQ(group.GetValueTextAlt(nullptr, param, t.value), t.alt);
    }
    EXPECT_EQ(group.GetParam(F::EMBED)->GetDef()->discrete, 0);
    EXPECT_EQ(group.GetParam(F::IN_GAIN)->GetDef()->discrete, 1);
}

// Takes the group and the editor from the frame's factories by algorithm number, so the tests also
// show that this number leads to the Fluorite editor.
class FluoriteEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(frameexpect::MakeGroup(F::ALGORITHM, TYPE), frameexpect::MakeEditor(F::ALGORITHM, TYPE));
    }
    // The cast is dereferenced at once, so the factory has to have made an AlgoFluoriteBall.
    AlgoFluoriteBall& Editor() { return *dynamic_cast<AlgoFluoriteBall*>(editor.get()); }
    // Reads all explanation lines from top to bottom. A line that does not exist becomes "(none)",
    // so a comparison fails with a readable text instead of dereferencing null.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int k = 0; k < AlgoFluoriteBall::EXPLANATION_LINES; ++k) {
            StaticBall* line = Editor().ExplanationLine(k);
            lines.push_back(line ? line->Text() : "(none)");
        }
        return lines;
    }
};

TEST_F(FluoriteEditorTest, StateAndFlagColourTheirFieldsAndFillTheirLines)
{
    // All cases run in one editor, each on what the one before left. The flag starts at 0 so that
    // the later case with flag 1 is a real change.
    Change(F::FLAG, 0);
    const std::string flag0a = "This content does not meet all AACS requirements for marking as";
    // The number of strings in a case decides how many lines are compared. The empty strings
    // matter: state 4 follows state 3, so its last two lines must have been cleared of the older
    // text.
    const struct {
        const char* name;
        int32_t id, value;
        UiColor color;
        std::vector<std::string> lines;   // the id's own lines: 1..4 for the state, 5 and 6 for the flag
    } cases[] = {
        {"state 0: one line", F::STATE, 0, 0x8080F0,
         {"This content is not authorized for use in consumer products.", "", "", ""}},
        {"state 1: four lines", F::STATE, 1, 0xD2FAFA,
         {"This content is authorized for consumer use only in Approved",
          "Protected Formats and in combination with a digital signature.",
          "The Approved Protected Formats for this state are AACS, Microsoft",
          "DRM 10+, CPPM/CPRM, MagicGate, and VCPS only."}},
        {"state 2", F::STATE, 2, 0xFAE61A,
         {"This content is authorized for consumer use only in Approved",
          "Protected Formats and not in clear text. The Approved Protected",
          "Formats for this state are CSS, AACS, Microsoft DRM 10+, CPPM/CPRM,", "MagicGate, and VCPS only."}},
        {"state 3", F::STATE, 3, 0x90EE90,
         {"This content is authorized for consumer use in Approved Protected",
          "Formats on hard discs and may be in clear text on optical discs.",
          "The Approved Protected Formats for this state are AACS, Microsoft",
          "DRM 10+, CPPM/CPRM, MagicGate, and VCPS only."}},
        {"state 4: two lines", F::STATE, 4, 0xFACE79,
         {"This content is authorized for consumer use, but redistribution", "outside the home is prohibited.", "",
          ""}},
        {"a state past the table: the field's own colour, no lines", F::STATE, 5, UiTheme::NO_COLOR, {"", "", "", ""}},
        {"a negative state", F::STATE, -1, UiTheme::NO_COLOR, {"", "", "", ""}},
        {"flag 1", F::FLAG, 1, 0x8080F0,
         {"This content meets all AACS requirements for marking as AACS AWM",
          "Compliant Content, and is marked subject to AACS licenses."}},
        {"flag 0", F::FLAG, 0, 0x90EE90, {flag0a, "AACS AWM Compliant Content."}},
        {"a flag past the lines: the colour of every flag but 0", F::FLAG, 9, 0x8080F0, {"", ""}},
        {"the flag's top", F::FLAG, 15, 0x8080F0, {"", ""}},
        {"flag 2", F::FLAG, 2, 0x8080F0, {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Change(c.id, c.value);
        // The cast gives null both for a missing field and for one that is not a ColorParamField,
        // and the ASSERT stops the test in either case.
        auto* field = dynamic_cast<ColorParamField*>(Editor().Field(c.id));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetFieldColor(), c.color);
        EXPECT_EQ(field->GetColor(), c.color);
        const std::vector<std::string> lines = Lines();
        const size_t first = c.id == F::STATE ? 0 : 4;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(first),
                                           lines.begin() + static_cast<long>(first + c.lines.size())),
                  c.lines);
    }
}

// The explanation lines are 310 wide, the panel's width less 10 each side: every state's and
// flag's longest line fits whole (at 300 the longest lost its comma).
TEST_F(FluoriteEditorTest, ExplanationLinesHoldTheirLongestText)
{
    // The widths mean something only while the explanation lines are drawn in this same font.
    Font* font = UiTheme::Current()->GetFont(UiTheme::FONT_BOLD_9);
    int32_t widest = 0;
    // A failed ASSERT returns from the lambda alone, which is why it returns nothing. The greatest
    // width is kept across the calls, for the check at the end.
    const auto measure = [&] {
        for (int k = 0; k < AlgoFluoriteBall::EXPLANATION_LINES; ++k) {
            StaticBall* line = Editor().ExplanationLine(k);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->Width(), 310);
            // The rectangle is 1000 wide, far more than a line, so the text is measured at its
            // full length and not held to the 310 it has to fit.
            const UiTextSize size = UiMeasureText(line->Text().c_str(), UiRect(0, 0, 1000, 14), DT_SINGLELINE, font);
            EXPECT_LE(size.width, line->Width()) << line->Text();
            widest = std::max(widest, size.width);
        }
    };
    // States 0 to 4 and flags 0 and 1 are the values that have texts; others leave their lines
    // empty and would add nothing to the measure.
    for (int32_t state = 0; state <= 4; ++state) {
        Change(F::STATE, state);
        measure();
    }
    for (int32_t flag = 0; flag <= 1; ++flag) {
        Change(F::FLAG, flag);
        measure();
    }
    // Also guards the loops above: had the lines been empty, each would have fitted and the test
    // would have shown nothing.
    EXPECT_GT(widest, 300) << "the longest line needs more than the old 300";
}

TEST_F(FluoriteEditorTest, EmbedLocksTheSettingsAndTakesThemOffTheFaders)
{
    editor->SetFaderPage(1);
    const std::array<int32_t, FADER_COUNT> free = {F::IN_GAIN, F::STATE, F::FLAG, algotest::NO_FADER_PARAM,
                                                   algotest::NO_FADER_PARAM, algotest::NO_FADER_PARAM};
    // When locked, the three faders of the page answer -1, while the other three answer
    // NO_FADER_PARAM in both states.
    const std::array<int32_t, FADER_COUNT> none = {-1, -1, -1, algotest::NO_FADER_PARAM, algotest::NO_FADER_PARAM,
                                                   algotest::NO_FADER_PARAM};
    EXPECT_EQ(Faders(), free);
    // The lock goes on and off twice, so that something left behind by the first round would show
    // in the second.
    const struct {
        const char* name;
        int32_t embed;
        bool locked;
    } steps[] = {{"on", 1, true}, {"off", 0, false}, {"on again", 1, true}, {"off again", 0, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Emptied at each step, so a mask found afterwards comes from this change of Embed.
        device->faderMasks.clear();
        Change(F::EMBED, s.embed);
        // The frame rate is locked as well, although it is not on the fader page read here.
        for (int32_t id : {F::STATE, F::FLAG, F::IN_GAIN, F::FRAMES_PS})
            EXPECT_EQ(Editor().Field(id)->IsDisabled(), s.locked) << "id " << id;
        EXPECT_EQ(Faders(), s.locked ? none : free);
        EXPECT_FALSE(device->faderMasks.empty()) << "the faders were not re-assigned";
        // The assignment held by the task must follow too, not just the ids that the editor names.
        for (int fader = 0; fader < 3; ++fader)
            EXPECT_EQ(task->GetFaderAssign(fader).IsDeviceParam(), !s.locked) << "fader " << fader;
    }
}

TEST_F(FluoriteEditorTest, PagesAboutLinesAndBadges)
{
    AlgoTableBall& table = Editor();
    // The pages are dereferenced by index below, so a wrong count has to end the test here.
    ASSERT_EQ(table.PageCount(), 3);
    EXPECT_EQ(table.Page(0)->Tab().Text(0), "Main");
    EXPECT_EQ(table.Page(1)->Tab().Text(0), "Setup");
    EXPECT_EQ(table.Page(2)->Tab().Text(0), "About");
    EXPECT_EQ(Editor().AboutLine(0).GetParent(), table.Page(2));
    EXPECT_EQ(Editor().AboutLine(14).GetRect().top, 210);
    EXPECT_EQ(editor->m_FaderPageCount, 2);
    // A skip ends the whole test, so the checks that need no artwork stand before this loop.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        if (!Editor().BadgeImage(k).IsValid())
            GTEST_SKIP() << "no artwork in this build";
        EXPECT_EQ(Editor().BadgeImage(k).Height(), 40);
        // Both badges end 5 pixels above the editor's lower edge, and the second starts where the
        // first stops.
        EXPECT_EQ(Editor().Badge(k).GetRect().bottom, editor->Height() - 5);
    }
    EXPECT_EQ(Editor().Badge(1).GetRect().left, Editor().Badge(0).GetRect().right);
}

TEST_F(FluoriteEditorTest, AColourSchemeChangeRetintsTheWordmark)
{
    // A reference, not a copy: the same image is read before and after the tint.
    ImageBuffer& wordmark = Editor().BadgeImage(1);
    if (!wordmark.IsValid())
        GTEST_SKIP() << "no artwork in this build";
    // The colour bytes of the first pixel, in the image's byte order.
    const auto firstPixel = [&wordmark] {
        // The bytes are copied out, so the colour taken before the change is still there to
        // compare after the image is rewritten.
        const uint8_t* p = wordmark.PixelAt(0, 0);
        return std::vector<uint8_t>(p, p + 3);
    };
    const UiColor before = theme.Color(COLOR_TEXT);
    const std::vector<uint8_t> tinted = firstPixel();
    int32_t scheme = 1;
    // Each round sets a scheme and then compares its text colour, stopping at the first that
    // differs. The bound is tested first, so schemes 1 to 7 are tried and 8 is never set; if none
    // differs, the ASSERT below reports it.
    while (scheme < 8 && (theme.SetColorScheme(scheme), theme.Color(COLOR_TEXT) == before))
        ++scheme;
    ASSERT_NE(theme.Color(COLOR_TEXT), before) << "every scheme has the same text colour";
    // A new scheme in the theme leaves the image as it was; the tint changes when the editor is
    // notified.
    EXPECT_EQ(firstPixel(), tinted) << "re-tinted before it was told";
    editor->Notify(NOTIFY_COLORS_CHANGED, nullptr, 0);
    EXPECT_NE(firstPixel(), tinted);
}

}  // namespace

}  // namespace AlgoFluoriteBallTestLocal
