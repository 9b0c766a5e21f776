// The Olivine editor on a frame's engine: the link state as the processor holds it when the editor
// opens and as it changes, the Link button and its question, the fields that follow Link and the
// output format, Fr. Restriction's range, the speaker layouts, meters and fader pages.
#include "algorithms/reverb/AlgoOlivineBall.h"
#include "algorithms/reverb/ParamGroupOlivine.h"
#include "algorithms/reverb/ScapeSpeakerBall.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/reverb/ScapeProbe.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/support/TestPaths.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/StaticBall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace AlgoOlivineBallTestLocal {

namespace {

using O = ParamGroupOlivine;

constexpr uint8_t TYPE = 3;
// The id of a field that the tests expect to be disabled while Link is on.
constexpr int32_t SURR_HI_CUT = 48;


// There is no SetUp here: a test calls Open itself, because the values the processor holds must be
// in place before the editor is built.
class OlivineEditor : public algotest::AlgoFaderHarness {
protected:
    void Open(std::map<int32_t, int32_t> values = {})
    {
        // Stop comes first so that one test can open the editor several times, and the seeds are
        // set before Start so that the new editor finds them when it opens.
        Stop();
        seeds = std::move(values);
        Start(std::make_unique<O>(TYPE, O::ALGORITHM), std::make_unique<AlgoOlivineBall>(0, TYPE, O::ALGORITHM));
    }
    AlgoOlivineBall& Editor() { return *dynamic_cast<AlgoOlivineBall*>(editor.get()); }
    // Gives null when no field of the editor is bound to the id, so callers check before using it.
    ParamField* FieldOf(int32_t id) { return AlgoTableBall::FindField(editor.get(), id); }
    // Finds the button by its id instead of its place, then sends the editor the notification a
    // press would send. It stops at the first match, and an id the dialog lacks is recorded as a
    // failure without ending the test.
    void Answer(int32_t id)
    {
        DialogBall& dialog = Editor().Question().Dialog();
        for (int32_t place = 0; place < dialog.ButtonCount(); ++place) {
            // A place in the dialog can be empty, so the button is tested for null before its id
            // is read.
            if (dialog.Button(place) && dialog.Button(place)->GetId() == id) {
                Editor().Notify(NOTIFY_ACTIVATED, dialog.Button(place), 0);
                return;
            }
        }
        ADD_FAILURE() << "no dialog button " << id;
    }
    // The Front sub-page's title, when it is wide enough to show it whole.
    std::string FrontTitle()
    {
        // The title is the first static text found two levels down, in a panel of the Front
        // sub-page. If there is no sub-page or no such text the result is "(none)", which fails
        // the caller's comparison with a readable message.
        UiBall* front = Editor().ColorTabs().SubPage(0);
        for (size_t i = 0; front && i < front->GetChildCount(); ++i) {
            UiBall* panel = front->GetChild(i);
            for (size_t j = 0; j < panel->GetChildCount(); ++j) {
                auto* title = dynamic_cast<StaticBall*>(panel->GetChild(j));
                if (!title)
                    continue;
                // Measured in a rectangle 1000 wide so that the title's own width cannot limit the
                // result. A text wider than its widget comes back with "(clipped) " in front and
                // so never equals the expected title.
                const UiTextSize size = UiMeasureText(title->Text().c_str(), UiRect(0, 0, 1000, 100), TEXT_TOP_LEFT,
                                                      title->TextFont());
                return size.width <= title->Width() ? title->Text() : "(clipped) " + title->Text();
            }
        }
        return "(none)";
    }
    void PressLink() { Editor().Notify(NOTIFY_ACTIVATED, &Editor().LinkButton(), 0); }
    // The Color page as linked or not: the Surr tab, the Front tab's second line and the button.
    void ExpectLinked(bool linked)
    {
        AlgoTableBall::TablePage* surr = Editor().ColorTabs().SubPage(1);
        // A fatal check in a helper leaves the helper alone, so the calling test goes on after it.
        ASSERT_NE(surr, nullptr);
        EXPECT_EQ(surr->Tab().IsVisible(), !linked);
        EXPECT_EQ(Editor().LinkButton().IsSelected(), linked);
        // The Front sub-page must be the shown one in both states, as the Surr tab is hidden when
        // linked.
        EXPECT_EQ(Editor().ColorTabs().Shown(), 0);
        EXPECT_EQ(Editor().ColorTabs().SubPage(0)->Tab().IsVisible(), true);
        EXPECT_EQ(FrontTitle(), linked ? "Reverb Front/Surround" : "Reverb Front");
        ASSERT_NE(FieldOf(SURR_HI_CUT), nullptr);
        EXPECT_EQ(FieldOf(SURR_HI_CUT)->IsDisabled(), linked);
    }
};

TEST_F(OlivineEditor, ALinkTheProcessorHoldsShowsWhenTheEditorOpens)
{
    // Both states are opened from seeds with no change sent afterwards, so the editor must read
    // the link state itself when it opens.
    const struct { const char* what; int32_t link; } cases[] = {{"linked", 1}, {"unlinked", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open({{O::LINK, c.link}});
        ExpectLinked(c.link == 1);
    }
}

// Follows the value and the display through a refused question, an accepted one, an unlink and a
// change from outside.
TEST_F(OlivineEditor, LinkAsksFirstAndUnlinkDoesNot)
{
    Open();
    ExpectLinked(false);
    PressLink();
    EXPECT_TRUE(Editor().Question().IsShown());
    // While the question is open the parameter must still be 0; it is written on Yes.
    EXPECT_EQ(Value(O::LINK), 0);
    Answer(DialogBall::ID_NO);
    EXPECT_FALSE(Editor().Question().IsShown());
    EXPECT_EQ(Value(O::LINK), 0);
    ExpectLinked(false);

    PressLink();
    Answer(DialogBall::ID_YES);
    EXPECT_FALSE(Editor().Question().IsShown());
    EXPECT_EQ(Value(O::LINK), 1);
    ExpectLinked(true);

    PressLink();   // latched: unlinks at once
    EXPECT_FALSE(Editor().Question().IsShown());
    EXPECT_EQ(Value(O::LINK), 0);
    ExpectLinked(false);

    // No button is pressed here, so the tabs, title and button have to follow the parameter
    // itself.
    Change(O::LINK, 1);   // from the processor
    ExpectLinked(true);
}

TEST_F(OlivineEditor, FieldsAndRangesFollowTheOutputFormat)
{
    Open({{O::OUTPUT_FORMAT, 1}});
    ParamGroupBase* g = device->Group();
    ASSERT_NE(FieldOf(O::SURR_RESTRICTION), nullptr);
    ASSERT_NE(FieldOf(O::CENTER_SURR), nullptr);
    // Format 1 appears before and after format 0, so the two fields must be switched back as well
    // as over. The first row repeats the seeded format and keeps what the editor opened with.
    const struct { const char* what; int32_t format, restrictionMax; bool surrOff, centerSurrOff; } cases[] = {
        {"6.1 as opened", 1, 1, true, false}, {"5.1", 0, 3, false, true}, {"6.1 again", 1, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Change(O::OUTPUT_FORMAT, c.format);
        EXPECT_EQ(g->GetParamMax(device.get(), O::FR_RESTRICTION), c.restrictionMax);
        EXPECT_EQ(FieldOf(O::SURR_RESTRICTION)->IsDisabled(), c.surrOff);
        EXPECT_EQ(FieldOf(O::CENTER_SURR)->IsDisabled(), c.centerSurrOff);
    }
    uint8_t group = 0;
    int32_t id = 0;
    // The format changes the restriction's maximum between 1 and 3, so it has to name that
    // parameter as a dependant for its field to be refreshed.
    ASSERT_TRUE(g->GetRangeDependency(O::OUTPUT_FORMAT, 0, group, id));
    EXPECT_EQ(id, O::FR_RESTRICTION);
    ASSERT_TRUE(g->GetRangeDependency(O::LOCATION_TYPE, 1, group, id));
    EXPECT_EQ(id, O::VARIATION);
    Change(O::LOCATION_TYPE, 2);
    EXPECT_EQ(g->GetParamMax(device.get(), O::MASTER_DECAY), 240);
}

TEST_F(OlivineEditor, SpeakersMetersAndFaders)
{
    Open();
    ScapeSpeakerBall* speakers = scapeprobe::Find<ScapeSpeakerBall>(Editor().Page(1));
    ASSERT_NE(speakers, nullptr);
    // Centre values 2 and 3 are used on purpose: a layout with a centre is chosen for them as it
    // would be for 1. Format 2 has no layout.
    const struct { int32_t format, centre, image; } cases[] = {
        {0, 0, UiTheme::IMAGE_209}, {0, 3, UiTheme::IMAGE_210}, {1, 0, UiTheme::IMAGE_206},
        {1, 2, UiTheme::IMAGE_207}, {2, 0, ScapeSpeakerBall::NO_IMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << "/" << c.centre);
        Change(O::OUTPUT_FORMAT, c.format);
        Change(O::CENTER_CHANNEL, c.centre);
        EXPECT_EQ(speakers->CurrentImage(), c.image);
    }
    // Offsets from the meter base in strip order, the same for input and output. Offset 3 is left
    // out, and 6 stands between 4 and 5.
    const int meters[] = {0, 2, 1, 4, 6, 5};
    for (int k = 0; k < 2; ++k) {
        MeterSection* section = Editor().Meters(k);
        ASSERT_EQ(section->StripCount(), 6u);
        for (size_t s = 0; s < 6; ++s)
            EXPECT_EQ(section->Strip(s)->MeterId(), (k == 0 ? editor->m_InMeterBase : editor->m_OutMeterBase) + meters[s]);
    }
    EXPECT_EQ(editor->m_FaderPageCount, 13);
    // Pages count from 0, so 12 is the last of 13. It is partly filled: the fourth fader has no
    // parameter.
    editor->SetFaderPage(12);
    EXPECT_EQ(Fader(0), 54);
    EXPECT_EQ(Fader(2), 56);
    EXPECT_EQ(Fader(3), algotest::NO_FADER_PARAM);
}

TEST_F(OlivineEditor, Renders)
{
    const std::filesystem::path dir = testpaths::BinaryDir() / "dumps";
    std::filesystem::create_directories(dir);
    // Linked, 6.1 and with a centre from the start, so the pictures show the disabled fields and
    // the joint Front/Surround title.
    Open({{O::LINK, 1}, {O::OUTPUT_FORMAT, 1}, {O::CENTER_CHANNEL, 1}});
    for (int k = 0; k < Editor().PageCount(); ++k) {
        Editor().ShowPage(k);
        const ImageView canvas = Render(*editor);
        EXPECT_FALSE(IsBlack(canvas));
        EXPECT_TRUE(gaugetest::WritePpm(canvas, dir / ("olivine_" + std::to_string(k) + ".ppm")));
    }
}

}  // namespace

}  // namespace AlgoOlivineBallTestLocal
