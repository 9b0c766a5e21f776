/*
 * Checks the Hessonite editor inside a whole Heron ball that is built on a headless screen, with
 * engines 1 and 2 both running the algorithm. A test puts a value into the sync task and spreads
 * it at once, then looks at what the editor made of it: fader addresses, indicators in place of
 * fields, page visibility or meter sections. The ball also records the fader refreshes, so a test
 * can tell which faders a change touched. The rules that empty or swap a fader are tested a second
 * time as a plain function, without a ball.
 */
#include "units/heron/DeviceAlgoHessoniteBall.h"

#include "device/AlgoTableBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronParamGroupHessonite.h"
#include "units/heron/HeronSyncTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace DeviceAlgoHessoniteBallTestLocal {

using H = HeronParamGroupHessonite;
using Editor = DeviceAlgoHessoniteBall;
constexpr int32_t GPI = 2043;
// First id of the Hessonite's parameters on each engine, indexed from 0: offset 41, Format Conv.,
// is id 359 on engine 1 and 497 on engine 2.
constexpr int32_t kBases[] = {318, 456};

// Records the fader refreshes an editor asks for.
class CountingHeron : public HeronBall {
public:
    using HeronBall::HeronBall;
    // Notes the mask and still does the real refresh, so the ball behaves as it would without the
    // recording. The list only grows; a test empties it before the step it wants to watch.
    void UpdateFaders(uint32_t mask) override
    {
        masks.push_back(mask);
        HeronBall::UpdateFaders(mask);
    }
    std::vector<uint32_t> masks;
};

// A Heron whose engines 1 and 2 run the Hessonite.
class HessoniteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current theme is global and points into this fixture, so it is set before the first
        // ball is created.
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 730, 0, true, nullptr));
        ASSERT_TRUE(ball.Create(&root));
        ball.SetVisible(true);
        // Algorithm 3 is the Hessonite; the assertion below ends the test if the ball made no such
        // editor.
        ball.SetEngineAlgorithm(0, 3);
        ball.SetEngineAlgorithm(1, 3);
        for (int e : {0, 1})
            ASSERT_NE(Of(e), nullptr);
    }
    void TearDown() override
    {
        // The ball shuts down while the theme is still current. The pointer is cleared afterwards
        // because the theme goes away with the fixture.
        ball.Shutdown();
        UiTheme::SetCurrent(nullptr);
    }
    // Null when the engine's editor is missing or of another type. The ball keeps the ownership.
    Editor* Of(int engine) { return dynamic_cast<Editor*>(ball.GetEditor(engine)); }
    // The unit reports a value, and the next tick spreads it.
    void Report(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        HeronSyncTask* task = ball.GetHeronTask();
        {
            // Held only for the write; the key is released before the values are spread.
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(type, group, id, value);
        }
        ball.DistributeChangedParams();
    }
    void System(int32_t id, int32_t value) { Report(0, 1, id, value); }
    void Own(int engine, int32_t offset, int32_t value)
    {
        // Engine index 0 reports under type 3 and index 1 under type 4, each with ids from its own
        // base.
        Report(static_cast<uint8_t>(3 + engine), H::GROUP, kBases[engine] + offset, value);
    }
    ParamField* Field(int engine, int32_t offset) { return AlgoTableBall::FindField(Of(engine), kBases[engine] + offset); }
    // Gives the six faders of a page as offsets: -2 where the editor names no parameter, -1 for
    // the none address. The editor is left on that page.
    std::vector<int32_t> FaderOffsets(int engine, int page)
    {
        Editor* editor = Of(engine);
        editor->SetFaderPage(page);
        std::vector<int32_t> offsets;
        for (int n = 0; n < 6; ++n) {
            ParamAddress a;
            // The sign is tested before the base is subtracted, as a negative id is a mark and not
            // a number to shift.
            offsets.push_back(editor->GetFaderParam(n, a) ? (a.id < 0 ? -1 : a.id - kBases[engine]) : -2);
        }
        return offsets;
    }

    UiHostHeadless screen{640, 730};
    UiTheme theme;
    devtest::FakeDeviceHost deviceHost;
    RecordingRoot root;
    // Declared last and so destroyed first, while its root, the device host and the theme still
    // exist.
    CountingHeron ball{0, "0001_Heron_1"};
};

TEST_F(HessoniteFixture, TheEngineEditorIsMadeForTheAlgorithmAndReadsItsModule)
{
    for (int e : {0, 1}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Of(e)->IdBase(), kBases[e]);
        EXPECT_EQ(Of(e)->MeterModule(), 3 + e);
        // The graph reads the same module as the meters, 3 on engine 1 and 4 on engine 2.
        EXPECT_EQ(Of(e)->Graph().Panel().Graph().Module(), 3 + e);
        EXPECT_EQ(Of(e)->ShownPage(), Editor::GRAPH);
        EXPECT_EQ(Of(e)->m_NameFirstId, kBases[e] + 1);
        EXPECT_EQ(Of(e)->GetInputName(3), "LFE");
        // Every field of every page found its parameter.
        EXPECT_NE(Field(e, H::TOTAL_DELAY), nullptr);
        EXPECT_NE(Field(e, H::DECORRELATE_TONE), nullptr);
        EXPECT_NE(Field(e, H::PROFILE_AB), nullptr);
        EXPECT_NE(Field(e, H::DOWNMIX_WEIGHT_LFE), nullptr);
    }
    // Total Delay is for reading only: the field is disabled and offers no handle to drag.
    EXPECT_TRUE(Field(0, H::TOTAL_DELAY)->IsDisabled());
    EXPECT_FALSE(Field(0, H::TOTAL_DELAY)->HasDragHandle());
}

TEST_F(HessoniteFixture, FaderPagesAfterValidation)
{
    // In the lists -1 is a fader emptied by validation and -2 one the page does not use. The
    // weights' page is not in id order: its second and third faders carry offsets 85 and 84. Under
    // the down-mix target each entry is six higher, 83 becoming 89.
    const struct { const char* name; int32_t gpi, target, content; int page; std::vector<int32_t> offsets; } cases[] = {
        { "page 1: faders 5 and 6 have none", 0, 0, 0, 1, {35, 36, 37, 41, -2, -2} },
        { "page 1, format bypassed for E1", 14, 0, 0, 1, {35, 36, 37, -1, -2, -2} },
        { "page 1, format bypassed for E2 only", 15, 0, 0, 1, {35, 36, 37, 41, -2, -2} },
        { "page 1, up-mix for both keeps Format Conv.", 25, 0, 0, 1, {35, 36, 37, 41, -2, -2} },
        { "page 2, 5.1 target", 0, 0, 0, 2, {83, 85, 84, 86, 87, 88} },
        { "page 2, down-mix target", 0, 1, 0, 2, {89, 91, 90, 92, 93, 94} },
        { "page 3", 0, 0, 0, 3, {43, 44, 45, 46, 47, -2} },
        { "page 4", 0, 0, 0, 4, {66, 67, 68, 69, 70, 71} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are written for every case, so nothing carries over from the case
        // before.
        System(GPI, c.gpi);
        Own(0, H::TARGET, c.target);
        Own(0, H::INPUT_CONTENT, c.content);
        EXPECT_EQ(FaderOffsets(0, c.page), c.offsets);
    }
    ParamAddress address;
    // Set directly, to put the editor on pages outside 0 to 4. GetFaderParam has to refuse both
    // ends instead of reading beyond its map.
    Of(0)->m_FaderPage = 5;   // past the map
    EXPECT_FALSE(Of(0)->GetFaderParam(0, address));
    Of(0)->m_FaderPage = -1;
    EXPECT_FALSE(Of(0)->GetFaderParam(0, address));
}

TEST_F(HessoniteFixture, PageZeroTakesTheEnginesStoredFaders)
{
    // Each entry meets another rule: Loudn. Correct gives way to the GPI state, the down-mix
    // weight 89 turns into 83 under target 0, and Normalized Level needs normalised input. In
    // Gain, offset 35, passes unchanged.
    const int32_t stored[] = {H::LOUDN_CORRECT, H::DOWNMIX_WEIGHT_FIRST, -1, 10, H::NORMALIZED_LEVEL, H::IN_GAIN};
    for (int n = 0; n < 6; ++n)
        Report(3, Editor::ENGINE_GENERAL, 318 + Editor::USER_FADER_OFFSET + n, stored[n]);
    System(GPI, 17);   // loudness bypassed for E1
    // Offset 10 is no parameter of the group: the none address; -1 is no fader.
    EXPECT_EQ(FaderOffsets(0, 0), (std::vector<int32_t>{-1, 83, -2, -1, -1, 35}));
    // With normalised input and no bypass, the first fader gets 39 back and the fifth 117. The
    // stored values were not written again, so validation must leave them as they are.
    Own(0, H::INPUT_CONTENT, 1);
    System(GPI, 0);
    EXPECT_EQ(FaderOffsets(0, 0), (std::vector<int32_t>{39, 83, -2, -1, 117, 35}));
}

TEST(HessoniteFaderRules, ValidationByOffsetAndState)
{
    // The function changes the offset in place and returns whether it did, so `changed` is true
    // exactly where `result` differs from `offset`. The engine is an index: E2's states act on
    // engine 1 here.
    const struct { const char* name; int32_t offset, gpi, engine, target, content, result; bool changed; } cases[] = {
        { "loudness bypassed for E1", 39, 17, 0, 0, 0, -1, true },
        { "loudness bypassed for E1, engine 2", 39, 17, 1, 0, 0, 39, false },
        { "all bypassed for both", 39, 22, 1, 0, 0, -1, true },
        { "format bypassed for E2", 41, 15, 1, 0, 0, -1, true },
        { "format kept under the up-mix", 41, 23, 0, 0, 0, 41, false },
        { "profile A for both", 110, 10, 0, 0, 0, -1, true },
        { "profile B for E2", 110, 12, 1, 0, 0, -1, true },
        { "profile B for E2, engine 1", 110, 12, 0, 0, 0, 110, false },
        { "input content forced normalised", 113, 2, 0, 0, 0, -1, true },
        { "input content forced not normalised for both", 113, 7, 1, 0, 0, -1, true },
        { "normalized level: forced normalised", 117, 3, 1, 0, 0, 117, false },
        { "normalized level: forced not normalised", 117, 5, 0, 0, 1, -1, true },
        { "normalized level: input normalised", 117, 0, 0, 0, 1, 117, false },
        { "normalized level: input not normalised", 117, 0, 0, 0, 0, -1, true },
        { "normalized level: another engine's state", 117, 6, 0, 0, 0, -1, true },
        { "a 5.1 weight under the down-mix target", 88, 0, 0, 1, 0, 94, true },
        { "a down-mix weight under the 5.1 target", 89, 0, 0, 0, 0, 83, true },
        { "a 5.1 weight under the 5.1 target", 83, 0, 0, 0, 0, 83, false },
        { "a plain parameter", 35, 20, 0, 1, 0, 35, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t offset = c.offset;
        // Works on a copy, because the call overwrites its argument.
        EXPECT_EQ(Editor::ValidateOffset(offset, c.gpi, c.engine, c.target, c.content), c.changed);
        EXPECT_EQ(offset, c.result);
    }
}

TEST_F(HessoniteFixture, TargetReevaluatesExactlyTheFadersThatCarryWeights)
{
    // Bit n stands for fader n + 1. Page 1 has Format Conv. as its fourth fader, hence 0x08, and
    // all six weights of page 2 give 0x3F.
    const struct { const char* name; int page; uint32_t mask; } cases[] = {
        { "the weights' page", 2, 0x3F },
        { "Format Conv. on fader 4", 1, 0x08 },
        { "trims and limiter", 3, 0 },
    };
    int32_t target = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Of(0)->SetFaderPage(c.page);
        // Emptied after the page is chosen, so that requests made by SetFaderPage do not count.
        ball.masks.clear();
        // Turns Target over in each case, 1, 0, 1, so that every report is a real change.
        target = 1 - target;
        Own(0, H::TARGET, target);
        // The expected mask has to turn up once but need not be the only one. Where it is 0, an
        // empty list passes too.
        const bool asked = std::find(ball.masks.begin(), ball.masks.end(), c.mask) != ball.masks.end();
        EXPECT_EQ(asked || (c.mask == 0 && ball.masks.empty()), true);
        // No request may name a fader outside the expected ones, so the check is exact even when
        // several masks arrive.
        for (uint32_t m : ball.masks)
            EXPECT_EQ(m & ~c.mask, 0u);
    }
}

TEST_F(HessoniteFixture, TheGpiStateHidesTheFieldsItForces)
{
    const struct {
        const char* name;
        int32_t gpi;
        // Indexed by engine: 20 names E1 and touches the first entry only, 24 names E2 and touches
        // the second.
        bool formatOff[2], loudnessOff[2];
        const char* formatText;
    } cases[] = {
        { "bypass all for E1", 20, {true, false}, {true, false}, "Off (Rem)" },
        { "up-mix for E2", 24, {false, true}, {false, false}, "Osprey" },
        { "normal", 0, {false, false}, {false, false}, "Off (Rem)" },
        { "bypass loudness for both", 19, {false, false}, {true, true}, "Off (Rem)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        System(GPI, c.gpi);
        for (int e : {0, 1}) {
            SCOPED_TRACE(e);
            Editor::MainPage& main = Of(e)->Main();
            // Indicator and field share one place, so exactly one of them is to be visible.
            EXPECT_EQ(main.FormatIndicator().IsVisible(), c.formatOff[e]);
            EXPECT_EQ(Field(e, H::FORMAT_CONV)->IsVisible(), !c.formatOff[e]);
            EXPECT_EQ(main.LoudnessIndicator().IsVisible(), c.loudnessOff[e]);
            EXPECT_EQ(Field(e, H::LOUDN_CORRECT)->IsVisible(), !c.loudnessOff[e]);
            if (c.formatOff[e])
                EXPECT_EQ(main.FormatIndicator().Value(), c.formatText);
        }
    }
    // The up-mix of E2 also hides E2's Detect.
    System(GPI, 24);
    EXPECT_TRUE(Of(1)->Format().Setup().DetectIndicator().IsVisible());
    EXPECT_FALSE(Field(1, H::DETECT)->IsVisible());
    EXPECT_FALSE(Of(0)->Format().Setup().DetectIndicator().IsVisible());
}

TEST_F(HessoniteFixture, SdiControlCountsOnlyOnTheSdiBoard)
{
    // On board 1 the SDI value is stored but must not hide anything.
    System(2012, 1);
    System(2090, 7);   // processing off for E1
    Of(0)->ShowPage(Editor::MAIN);
    EXPECT_FALSE(Of(0)->Main().FormatIndicator().IsVisible());
    // The value 7 is still in place and is not sent again. Once the board is 0 and its rows exist,
    // showing Main anew has to pick it up.
    System(2012, 0);
    ball.GetSystemGroup().AddIOParams(0);   // the SDI board's rows
    Of(0)->ShowPage(Editor::GRAPH);
    Of(0)->ShowPage(Editor::MAIN);
    EXPECT_TRUE(Of(0)->Main().FormatIndicator().IsVisible());
    EXPECT_TRUE(Of(0)->Main().LoudnessIndicator().IsVisible());
    System(2090, 0);   // followed from now on
    EXPECT_FALSE(Of(0)->Main().FormatIndicator().IsVisible());
}

TEST_F(HessoniteFixture, KyanitePageFollowsTheNormalisationAndProfileStates)
{
    const struct {
        const char* name;
        int32_t gpi, content;
        bool forced[2];
        const char* text[2];
        // Whether Normalized Level can be set: yes when forced to normalised, no when forced the
        // other way, otherwise as the engine's own input content says. In the second case E2 is
        // off in spite of content 1, while E1, which the state does not name, is on.
        bool levelEnabled[2];
    } cases[] = {
        { "not normalised for E2", 6, 0, {false, true}, {"", "Not Norm."}, {false, false} },
        { "not normalised for E2, E1 normalised input", 6, 1, {false, true}, {"", "Not Norm."}, {true, false} },
        { "normalised for E1", 2, 0, {true, false}, {"Normalized", ""}, {true, false} },
        { "normalised for both", 4, 0, {true, true}, {"Normalized", "Normalized"}, {true, true} },
        { "not normalised for both", 7, 1, {true, true}, {"Not Norm.", "Not Norm."}, {false, false} },
        { "normal, normalised input", 0, 1, {false, false}, {"", ""}, {true, true} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both engines get the same content, so a difference between them comes from the GPI state
        // alone.
        Own(0, H::INPUT_CONTENT, c.content);
        Own(1, H::INPUT_CONTENT, c.content);
        System(GPI, c.gpi);
        for (int e : {0, 1}) {
            SCOPED_TRACE(e);
            DipperPageSet& page = Of(e)->Dipper();
            EXPECT_EQ(page.InputIndicator().IsVisible(), c.forced[e]);
            EXPECT_EQ(Field(e, H::INPUT_CONTENT)->IsVisible(), !c.forced[e]);
            if (c.forced[e])
                EXPECT_EQ(page.InputIndicator().Value(), c.text[e]);
            EXPECT_EQ(!Field(e, H::NORMALIZED_LEVEL)->IsDisabled(), c.levelEnabled[e]);
        }
    }
    // Seen from engine 1 only. The list ends with 0, so the field must come back after a forced
    // profile.
    const struct { int32_t gpi; bool forced; const char* text; } profiles[] = {
        {10, true, "Profile A"}, {13, true, "Profile B"}, {8, true, "Profile A"}, {0, false, ""},
    };
    for (const auto& p : profiles) {
        SCOPED_TRACE(p.gpi);
        System(GPI, p.gpi);
        EXPECT_EQ(Of(0)->Dipper().ProfileIndicator().IsVisible(), p.forced);
        EXPECT_EQ(Field(0, H::PROFILE_AB)->IsVisible(), !p.forced);
        if (p.forced)
            EXPECT_EQ(Of(0)->Dipper().ProfileIndicator().Value(), p.text);
    }
}

TEST_F(HessoniteFixture, TabsShowPagesTheGainRowAndTheSidePanel)
{
    Editor* editor = Of(0);
    System(HeronSyncTask::REMOTE_LOCK, 1);
    ball.ShowPage(HeronEnginePage::FIRST_PAGE_ID);
    // The graph page is shown first and keeps the engine's side panel uncovered.
    EXPECT_FALSE(ball.GetEnginePageOf(0).IsCovered());
    // Only the graph page leaves the side panel uncovered. It comes after covering pages and
    // before Format, so both uncovering and covering again are seen.
    const struct { int tab; bool gainRow; bool covered; } cases[] = {
        {Editor::DIPPER, true, true}, {Editor::MAIN, false, true}, {Editor::LIMIT, true, true},
        {Editor::GRAPH, false, false}, {Editor::FORMAT, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Editor::TAB_TEXTS[c.tab]);
        FlipPageBall* page = editor->PageAt(c.tab);
        // Pressed through the tab's notification, which the editor must report as handled.
        EXPECT_TRUE(editor->Notify(NOTIFY_ACTIVATED, &page->Tab(), 0));
        EXPECT_TRUE(page->IsVisible());
        EXPECT_EQ(editor->Meters().IsGainRowShown(), c.gainRow);
        EXPECT_EQ(ball.GetEnginePageOf(0).IsCovered(), c.covered);
    }
    // Hiding the editor allows the panel again.
    editor->ShowPage(Editor::GRAPH);
    EXPECT_FALSE(ball.GetEnginePageOf(0).IsCovered());
    editor->Notify(NOTIFY_PAGE_ACTIVE, editor, 0);
    EXPECT_TRUE(ball.GetEnginePageOf(0).IsCovered());
}

TEST_F(HessoniteFixture, OspreyRowsAndWeightPanelsFollowTheirSwitches)
{
    Editor::FormatPage::OspreyPage& osprey = Of(0)->Format().Osprey();
    // With row 1 showing, the press below has to write 0.
    Own(0, H::MUTE_SOLO_ROW, 1);
    EXPECT_FALSE(Field(0, H::LEVEL_FIRST) == nullptr);
    UiBall* select = FindPlace(&osprey, Editor::FormatPage::OspreyPage::SELECT_ID);
    ASSERT_NE(select, nullptr);
    // The select button writes the other row.
    EXPECT_TRUE(osprey.Notify(NOTIFY_ACTIVATED, select, 0));
    // Read back from the ball itself, so the write must have reached engine 1's own id.
    EXPECT_EQ(ball.GetParamValue(3, H::GROUP, 318 + H::MUTE_SOLO_ROW), 0);
    Own(0, H::TARGET, 1);
    // The parent is the panel around each set of weights; Target shows one panel and hides the
    // other.
    EXPECT_FALSE(Field(0, H::WEIGHT_FIRST)->GetParent()->IsVisible());
    EXPECT_TRUE(Field(0, H::DOWNMIX_WEIGHT_FIRST)->GetParent()->IsVisible());
    Own(0, H::TARGET, 0);
    EXPECT_TRUE(Field(0, H::WEIGHT_FIRST)->GetParent()->IsVisible());
    EXPECT_FALSE(Field(0, H::DOWNMIX_WEIGHT_FIRST)->GetParent()->IsVisible());
}

}  // namespace DeviceAlgoHessoniteBallTestLocal

namespace DeviceAlgoHessoniteBallTestLocal {

// The column's sections read the engine's module; another processing editor's stage changes only
// the stage section's title and flags.
TEST_F(HessoniteFixture, TheMeterColumnAndAnotherStagesColumn)
{
    AvocetMeterColumn& column = Of(1)->Meters();
    // Section 3 belongs to the processing stage and bears its name; the expected module 4 is that
    // of engine index 1.
    const struct { size_t section; const char* title; size_t strips; } cases[] = {
        {0, "", 8}, {1, "Output", 6}, {2, "", 6}, {3, "Kyanite", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(column.SectionAt(c.section).Title(), c.title);
        EXPECT_EQ(column.SectionAt(c.section).StripCount(), c.strips);
        EXPECT_EQ(column.SectionAt(c.section).Module(), 4);
    }
    EXPECT_FALSE(column.SectionAt(0).HasHeader());
    EXPECT_TRUE(column.SectionAt(1).HasHeader());
    EXPECT_EQ(column.GainRow().StripCount(), 1u);

    AvocetMeterColumn other;
    UiBall host;
    ASSERT_TRUE(host.Create(1, 0, 0, 567, 378, 0, true, &root));
    // A second column on the same ball, made with an ALC stage for module 3. Only the stage
    // section takes the new title; Output stays, and the gain row starts hidden.
    ASSERT_TRUE(other.Create(AvocetMeterColumn::Stage{"ALC", 0, "ALC Gain"}, &ball, 3, &host));
    EXPECT_EQ(other.SectionAt(3).Title(), "ALC");
    EXPECT_EQ(other.SectionAt(1).Title(), "Output");
    EXPECT_FALSE(other.IsGainRowShown());
    // The fixture's root outlives this local ball, so the ball leaves its parent before it goes
    // out of scope.
    host.Detach();
}

}  // namespace DeviceAlgoHessoniteBallTestLocal
