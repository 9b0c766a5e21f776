/*
 * Drives an editor for ParamGroupLarimar through a test harness: the fixture builds device and
 * editor, and the tests press tabs and buttons, move faders and feed in parameter values. Results
 * are read back as the ids on the faders, the visibility and place of widgets, and the messages
 * collected in task->sent. A press sends a message first; the widgets follow once
 * DistributeChangedParams has run. Many tests walk a table whose rows build on the state the row
 * before left behind, above all the visible page and m_FaderSubPage, so the order of rows matters.
 */
#include "algorithms/dynamics/AlgoLarimarBall.h"

#include "algorithms/dynamics/ParamGroupLarimar.h"
#include "device/meters/MeterStrip.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/TablePageProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AlgoLarimarBallTestLocal {

namespace {

using L = ParamGroupLarimar;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = L::ALGORITHM;
// Marks a fader without a parameter in the sub-page tables; the fader page tables write -1 there.
constexpr int32_t N = algotest::NO_FADER_PARAM;
// The explicit color a lit Mute button must carry; an unlit one must report UiTheme::NO_COLOR.
constexpr UiColor LIT = 0x00B8E0;

// Starts a fresh device and editor for each test and offers presses by tab and by group number.
// The page helpers go through larimar, so they work only between Start and Stop.
class LarimarEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupLarimar>(TYPE, GROUP), std::make_unique<AlgoLarimarBall>(1, TYPE, GROUP));
        // The cast holds because Start was given an AlgoLarimarBall just above. The harness keeps
        // the ownership; larimar is only a typed view of the same editor.
        larimar = static_cast<AlgoLarimarBall*>(editor.get());
        // As the engine page tells the editor it is shown.
        larimar->Notify(NOTIFY_PAGE_ACTIVE, larimar, 1);
    }
    // Maps a tab constant to its page. TAB_MAIN has no case of its own: it takes the default, and
    // so would a mistyped value, which then presses Main instead of failing here.
    FlipPageBall& Page(int32_t tab)
    {
        switch (tab) {
        case AlgoLarimarBall::TAB_LINK: return larimar->Link();
        case AlgoLarimarBall::TAB_EXP: return larimar->Expander();
        case AlgoLarimarBall::TAB_COMP: return larimar->Compressor();
        case AlgoLarimarBall::TAB_LIMIT: return larimar->Limit();
        case AlgoLarimarBall::TAB_OUTPUT: return larimar->Output();
        default: return larimar->MainPage();
        }
    }
    void PressTab(int32_t tab) { Press(Page(tab).Tab()); }
    // Replaces the harness's device factory so that a test can choose the frame type. deviceType
    // is read at the moment the device is made, so it has to be set before Start.
    std::unique_ptr<algotest::EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        return std::make_unique<algotest::EngineDevice>(std::move(group), deviceType);
    }
    // Picks the page whose group buttons a press should reach. The expander is the fallback, even
    // when neither dynamics page is visible, so show the wanted page before calling PressGroup.
    AlgoLarimarBall::ExpandPage& DynPage()
    {
        return larimar->Compressor().IsVisible() ? larimar->Compressor() : larimar->Expander();
    }
    // Works as a toggle: pressing the button of the group that is already on switches it off.
    // Callers that need a group on must know the current m_FaderSubPage.
    void PressGroup(int k) { Press(DynPage().Groups().Button(k)); }

    // Points into the editor held by the harness and goes stale when that editor is replaced; take
    // it again after each Start.
    AlgoLarimarBall* larimar = nullptr;
    int32_t deviceType = 2;
};

TEST_F(LarimarEditorTest, FaderPagesNameTheirParametersAndMovesSendTheirEnds)
{
    // The crossovers bound each other's range, and a fader on an inverted range sends nothing.
    // Ordered values, 5 below 20, let both crossover faders move and send.
    Set({{L::XOVER_LO, 5}, {L::XOVER_HI, 20}});
    CheckFaderPages(7, {
        {1, {0, 1, 2, 3, 5, -1}},
        {2, {96, 97, 98, 99, 100, -1}},
        {3, {101, 102, 103, 104, 105, -1}},
        {4, {71, 72, 73, 75, 76, 77}},
        {5, {85, 86, 87, 88, 89, 90}},
        {6, {91, 92, 93, -1, -1, -1}},
    });
}

// The fader groups of the expander and compressor pages share one sub-page table; the faders carry
// the compressor's ids while its page is visible, and the device takes them at once.
TEST_F(LarimarEditorTest, FaderGroupsCarryTheVisiblePagesIds)
{
    // One step of a walk. A -1 leaves the tab or the group as the row before set it, so rows can't
    // be reordered or run alone.
    struct Case {
        const char* name;
        int32_t tab;      // pressed before the button; -1: none
        int button;       // -1: none
        std::array<int32_t, 6> ids;
    };
    // Row one switches group 0 on and expects 31, 32, 33, 96, 30. Row two presses only the
    // compressor tab: the group stays 0, and the same faders now carry 51, 52, 53, 101, 50.
    const Case cases[] = {
        {"expander thresholds", AlgoLarimarBall::TAB_EXP, 0, {31, 32, 33, 96, 30, N}},
        {"the compressor tab moves them", AlgoLarimarBall::TAB_COMP, -1, {51, 52, 53, 101, 50, N}},
        {"and the expander tab back", AlgoLarimarBall::TAB_EXP, -1, {31, 32, 33, 96, 30, N}},
        {"expander ranges", -1, 1, {35, 36, 37, 97, 34, N}},
        {"compressor gains", AlgoLarimarBall::TAB_COMP, -1, {55, 56, 57, 102, 54, N}},
        {"compressor ratios", -1, 2, {59, 60, 61, 103, 58, N}},
        {"compressor attacks", -1, 3, {63, 64, 65, 104, 62, N}},
        {"compressor releases", -1, 4, {67, 68, 69, 105, 66, N}},
        {"expander releases", AlgoLarimarBall::TAB_EXP, -1, {47, 48, 49, 100, 46, N}},
        {"expander attacks", -1, 3, {43, 44, 45, 99, 42, N}},
        {"expander ratios", -1, 2, {39, 40, 41, 98, 38, N}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tab goes first because PressGroup looks for its button on the page that is visible
        // at that moment.
        if (c.tab >= 0)
            PressTab(c.tab);
        if (c.button >= 0)
            PressGroup(c.button);
        EXPECT_EQ(Faders(), c.ids);
        EXPECT_EQ(Assigned(), c.ids);
        // Filled with 1s so that the check below can tell a written answer from an untouched one.
        // For the sixth fader, which has no id here, the call still returns true and writes 255,
        // 255, -1.
        ParamAddress none{1, 1, 1};
        EXPECT_TRUE(larimar->GetFaderParam(5, none)) << "a sub-page answers for every fader";
        EXPECT_EQ(none, (ParamAddress{255, 255, -1}));
        // Exactly the button whose number equals m_FaderSubPage may be lit, on whichever dynamics
        // page is visible. After a change of tab this shows that the other page's buttons took
        // over the shared state.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(DynPage().Groups().Button(k).IsSelected(), k == larimar->m_FaderSubPage) << "button " << k;
    }
}

TEST_F(LarimarEditorTest, TabsAndLitButtonsKeepOrDropTheSubPage)
{
    // Gives the faders a known page to fall back to: once the group is off they must show page 2
    // again, ids 96 to 100.
    larimar->SetFaderPage(2);
    PressTab(AlgoLarimarBall::TAB_EXP);
    PressGroup(0);
    EXPECT_EQ(larimar->m_FaderSubPage, 0);
    PressGroup(0);
    EXPECT_EQ(larimar->m_FaderSubPage, -1) << "the lit button switches the group off";
    EXPECT_FALSE(larimar->Expander().Groups().Button(0).IsSelected());
    EXPECT_EQ(Faders(), (std::array<int32_t, 6>{96, 97, 98, 99, 100, N})) << "back to the fader page";

    // The name does more than label the trace: a step whose name starts with "set" also presses
    // the group button. In the other steps subPage is only the expected value.
    struct Step {
        const char* name;
        int32_t tab;
        int32_t subPage;
    };
    // The steps run as one sequence. Each "set again" comes right after a step that cleared the
    // sub-page, so its press switches a group on; with that group still on, the press would switch
    // it off.
    const Step steps[] = {
        {"set on the compressor page", AlgoLarimarBall::TAB_COMP, 1},
        {"the page already shown changes nothing", AlgoLarimarBall::TAB_COMP, 1},
        {"the expander keeps it", AlgoLarimarBall::TAB_EXP, 1},
        {"the limiter clears it", AlgoLarimarBall::TAB_LIMIT, -1},
        {"set again", AlgoLarimarBall::TAB_EXP, 2},
        {"Main clears it", AlgoLarimarBall::TAB_MAIN, -1},
        {"set again", AlgoLarimarBall::TAB_COMP, 3},
        {"Link clears it", AlgoLarimarBall::TAB_LINK, -1},
        {"set again", AlgoLarimarBall::TAB_EXP, 4},
        {"Output clears it", AlgoLarimarBall::TAB_OUTPUT, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        PressTab(s.tab);
        // With a start position of 0, rfind can match only at the beginning of the name, which
        // makes this a prefix test. Rewording a step's name can therefore change what the step
        // does.
        if (std::string(s.name).rfind("set", 0) == 0)
            PressGroup(s.subPage);
        EXPECT_EQ(larimar->m_FaderSubPage, s.subPage);
        EXPECT_TRUE(Page(s.tab).IsVisible());
    }
    // The last step left the sub-page at -1, so a group is switched on first; otherwise the check
    // after the hide notification would pass without anything being cleared.
    PressTab(AlgoLarimarBall::TAB_COMP);
    PressGroup(0);
    larimar->Notify(NOTIFY_PAGE_ACTIVE, larimar, 0);
    EXPECT_EQ(larimar->m_FaderSubPage, -1) << "hiding the editor clears it";
}

// The reduction meters are shown with the fader-group sub-page and the limiter page; their zoom
// shifts the four sections together.
TEST_F(LarimarEditorTest, ReductionPanelFollowsThePagesAndZoomShiftsAllSections)
{
    EXPECT_FALSE(larimar->ReductionPanel().IsVisible());
    // Either tab is set and subTab is ignored, or tab is -1 and subTab picks a sub-page: 0 fader
    // groups, 1 All/LFE, 2 the bands.
    struct Step {
        const char* name;
        int32_t tab;
        int subTab;   // of the expander page; -1: none
        bool visible;
    };
    // The dynamics pages keep separate sub-pages. All/LFE is chosen on the expander, the
    // compressor still shows its fader groups and so the panel, and going back to the expander
    // hides the panel because All/LFE is still open there.
    const Step steps[] = {
        {"Limit.", AlgoLarimarBall::TAB_LIMIT, -1, true},
        {"Link", AlgoLarimarBall::TAB_LINK, -1, false},
        {"Exp. fader groups", AlgoLarimarBall::TAB_EXP, -1, true},
        {"All/LFE", -1, 1, false},
        {"Comp. fader groups", AlgoLarimarBall::TAB_COMP, -1, true},
        {"Exp. still on All/LFE", AlgoLarimarBall::TAB_EXP, -1, false},
        {"L M H", -1, 2, false},
        {"fader groups again", -1, 0, true},
        {"Output", AlgoLarimarBall::TAB_OUTPUT, -1, false},
        {"Main", AlgoLarimarBall::TAB_MAIN, -1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.tab >= 0)
            PressTab(s.tab);
        else {
            // Sub-tabs are pressed on the expander only, so rows without a tab have to follow a
            // row that left the expander visible.
            AlgoLarimarBall::ExpandPage& page = larimar->Expander();
            Press(s.subTab == 0 ? page.Groups().Tab() : s.subTab == 1 ? page.AllLfe().Tab() : page.Bands().Tab());
        }
        EXPECT_EQ(larimar->ReductionPanel().IsVisible(), s.visible);
    }
    // Three presses show a toggle: on, off, on again. The walk above ended on Main, so the zoom is
    // pressed while the panel is hidden and must work all the same.
    for (const int16_t shift : {1, 0, 1}) {
        Press(larimar->ZoomButton());
        EXPECT_EQ(larimar->ZoomButton().IsSelected(), shift == 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(larimar->Reduction(k).RangeShift(), shift) << "section " << k;
    }
}

TEST_F(LarimarEditorTest, MetersReadTheirIdsOnTheirModules)
{
    // levels chooses the module the ids belong to. The same number can occur on both: 11 is the
    // LFE output on the level module and the left soft-clip lamp on the other.
    struct Case {
        const char* name;
        MeterSection* section;
        bool levels;
        std::vector<int32_t> ids;
        std::vector<std::string> labels;
    };
    const std::vector<std::string> out51 = {"L", "C", "R", "SL", "SR", "LFE"};
    // Strips stand as L, C, R, SL, SR, LFE, while the ids count L, R, C, LFE, SL, SR. From a first
    // id of 17 the strips therefore read 17, 19, 18, 21, 22, 20. The side chains take three ids
    // each, starting at 1, 4 and 7.
    const Case cases[] = {
        {"inputs", &larimar->InputMeters(), true, {0, 2, 1, 4, 5, 3, 6}, {"L", "C", "R", "SL", "SR", "LFE", "Xt"}},
        {"limiter lamps", &larimar->LimiterLamps(), false, {17, 19, 18, 21, 22, 20}, out51},
        {"soft-clip lamps", &larimar->SoftClipLamps(), false, {11, 13, 12, 15, 16, 14}, out51},
        {"outputs", &larimar->OutputMeters(), true, {8, 10, 9, 12, 13, 11}, out51},
        {"side chain 1", &larimar->Reduction(0), false, {1, 2, 3}, {"L", "M", "H"}},
        {"side chain 2", &larimar->Reduction(1), false, {4, 5, 6}, {"L", "M", "H"}},
        {"side chain 3", &larimar->Reduction(2), false, {7, 8, 9}, {"L", "M", "H"}},
        {"LFE", &larimar->Reduction(3), false, {10}, {"LFE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.section->Module(), c.levels ? editor->m_LevelMeterModule : editor->m_DynMeterModule);
        std::vector<int32_t> ids;
        std::vector<std::string> labels;
        for (size_t k = 0; k < c.section->StripCount(); ++k) {
            ids.push_back(c.section->Strip(k)->MeterId());
            labels.push_back(c.section->Strip(k)->Label());
            const UiRect& r = c.section->Strip(k)->GetRect();
            // Coordinates are compared with the section's own height, so a strip has to lie inside
            // it. The last condition also rejects a strip with no height.
            EXPECT_TRUE(r.top >= 0 && r.bottom <= c.section->Height() && r.top < r.bottom) << "strip " << k << " is not shown";
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(labels, c.labels);
    }
    // 127 has the low seven bits set, as many as there are input strips; the seventh, index 6, is
    // the one named "Xt".
    EXPECT_EQ(larimar->m_ChannelMask[0], 127);
    EXPECT_EQ(larimar->GetInputName(6), "Xt");
    EXPECT_EQ(larimar->Reduction(0).MeterType(), 8);
    EXPECT_EQ(larimar->OutputMeters().MeterType(), 0);
    EXPECT_EQ(larimar->LimiterLamps().Strip(0)->BrightnessRange(), 96);
}

// Each field of the Link, dynamics, limiter and Output pages stands where its channel or band
// does: the Control sub-page as the 5.1 speakers, one column per side chain on Feed.
TEST_F(LarimarEditorTest, PagesPlaceEachIdWhereItsChannelOrBandStands)
{
    EXPECT_TRUE(larimar->Link().SubPages().SubPage(0)->IsVisible()) << "Control is shown first";
    UiBall* link = &larimar->Link();
    UiBall* exp = &larimar->Expander();
    UiBall* comp = &larimar->Compressor();
    UiBall* limit = &larimar->Limit();
    UiBall* output = &larimar->Output();
    // On the dynamics pages columns stand 110 apart and rows 55 apart, both from 10. The row is
    // the fader group's number: releases are group 4, so 10 + 4 * 55 = 230, where 100, 46, 49 and
    // 69 stand.
    const algotest::FieldPlace cases[] = {
        {link, 15, 120, 35}, {link, 14, 120, 105}, {link, 12, 10, 125}, {link, 13, 230, 125},
        {link, 16, 30, 215}, {link, 17, 210, 215}, {link, 18, 10, 35}, {link, 21, 10, 215},
        {link, 22, 120, 35}, {link, 24, 120, 155}, {link, 26, 230, 35}, {link, 29, 230, 215},
        {exp, 96, 10, 10}, {exp, 100, 10, 230}, {exp, 30, 120, 10}, {exp, 46, 120, 230},
        {exp, 31, 10, 10}, {exp, 37, 230, 65}, {exp, 49, 230, 230},
        {comp, 101, 10, 10}, {comp, 54, 120, 65}, {comp, 55, 10, 65}, {comp, 69, 230, 230},
        {limit, 70, 10, 35}, {limit, 74, 120, 35}, {limit, 71, 10, 35}, {limit, 73, 230, 35},
        {limit, 75, 10, 35}, {limit, 77, 230, 35},
        {output, 85, 10, 35}, {output, 86, 230, 35}, {output, 87, 120, 35}, {output, 88, 120, 155},
        {output, 89, 10, 155}, {output, 90, 230, 155}, {output, 78, 10, 10},
    };
    algotest::CheckFieldPlaces(cases);
    // The casts give the braced list a single element type. On the expander only the fader groups
    // are measured, since its other sub-pages are shown without the reduction panel.
    for (UiBall* sub : {static_cast<UiBall*>(larimar->Limit().SubPages().SubPage(0)),
                        static_cast<UiBall*>(&larimar->Expander().Groups())})
        EXPECT_EQ(sub->GetRect().bottom, 180) << "above the reduction panel";
    EXPECT_EQ(larimar->Limit().GetRect().bottom, 180);
}

// On Kite and Merlin frames the name box is narrower and the caption and name stand further left.
TEST_F(LarimarEditorTest, NameHeaderNarrowsOnKiteAndMerlinFrames)
{
    const struct {
        const char* name;
        int32_t type, nameWidth, captionX, captionWidth;
    } cases[] = {
        {"Condor", 2, 250, 280, 150}, {"Kite", 5, 210, 240, 190}, {"last Merlin type", 8, 210, 240, 190},
        {"past them", 9, 250, 280, 150},
    };
    // Each row needs its own device. SetUp has already started one, so it is stopped, the type is
    // set for MakeDevice, and only then is the next one started.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        deviceType = c.type;
        Start(std::make_unique<ParamGroupLarimar>(TYPE, GROUP), std::make_unique<AlgoLarimarBall>(1, TYPE, GROUP));
        // Start has put a new editor in place, and the pointer from the previous round no longer
        // refers to a live one.
        larimar = static_cast<AlgoLarimarBall*>(editor.get());
        const UiRect name = larimar->MainPage().AlgorithmName().GetRect();
        EXPECT_EQ(name.left, c.captionX);
        EXPECT_EQ(name.Width(), c.captionWidth);
        // Ties the caption to the name box with a gap of 10: 20 + 250 + 10 = 280, or 20 + 210 + 10
        // = 240 on the narrow frames. The caption's right edge stays at 430 in both, 280 + 150 and
        // 240 + 190.
        EXPECT_EQ(larimar->MainPage().NameBox().GetRect().left + c.nameWidth + 10, c.captionX);
        EXPECT_EQ(larimar->MainPage().AlgorithmName().Text(), "Harness");
    }
}

// A Mute button sends the inverse of its output switch and lights only when the change comes back.
TEST_F(LarimarEditorTest, MuteSendsTheInverseAndLightsWhenTheChangeComesBack)
{
    // Only output 2 starts switched off, so exactly one button, number 2, has to be lit at first.
    Set({{L::OUTPUT_SWITCH, 1}, {L::OUTPUT_SWITCH + 1, 1}, {L::OUTPUT_SWITCH + 2, 0}, {L::OUTPUT_SWITCH + 3, 1},
         {L::OUTPUT_SWITCH + 4, 1}, {L::OUTPUT_SWITCH + 5, 1}});
    PressTab(AlgoLarimarBall::TAB_OUTPUT);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(larimar->Output().Mute(k).IsSelected(), k == 2) << "lit exactly while the output is off";
        EXPECT_EQ(larimar->Output().Mute(k).ExplicitColor(), k == 2 ? LIT : UiTheme::NO_COLOR);
    }
    struct Case {
        const char* name;
        int mute;
        int32_t sent;
    };
    // The second row relies on the first: output 1 was just switched off, so the same button now
    // has to send 1. The third starts from the 0 set at the top.
    const Case cases[] = {{"right front on: mute", 1, 0}, {"right front off: unmute", 1, 1}, {"center off: unmute", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonBall& mute = larimar->Output().Mute(c.mute);
        const bool litBefore = mute.IsSelected();
        // Counted before the press, so the check below demands exactly one new message; it also
        // stops the test before back() could read an empty list.
        const size_t sent = task->sent.size();
        Press(mute);
        ASSERT_EQ(task->sent.size(), sent + 1);
        const std::optional<algotest::SentParam> m = algotest::ReadParamMessage(task->sent.back());
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->id, L::OUTPUT_SWITCH + c.mute);
        EXPECT_EQ(m->value, c.sent);
        EXPECT_EQ(mute.IsSelected(), litBefore) << "not before the change comes back";
        // Delivers the change to the editor. Until this call the button must keep its old state,
        // which is why it is compared with litBefore first.
        device->DistributeChangedParams();
        EXPECT_EQ(mute.IsSelected(), c.sent == 0);
        EXPECT_EQ(mute.ExplicitColor(), c.sent == 0 ? LIT : UiTheme::NO_COLOR);
    }
}

// A recall that put the low crossover above the high one's top, or a compressor threshold below
// the bottom, leaves the partner's range inverted: a fader on it neither clamps nor sends.
TEST_F(LarimarEditorTest, InvertedRangesAfterARecallAreNeitherClampedNorSent)
{
    // recall is written as a whole before the fader moves. id is the parameter whose range the
    // recalled pair inverts, and fader is where it must be found.
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> recall;
        int32_t page;   // -1: the expander's thresholds
        int fader;
        int32_t id;
    };
    const Case cases[] = {
        {"high crossover below a low one of 35", {{L::XOVER_LO, 35}, {L::XOVER_HI, 20}}, 1, 1, L::XOVER_HI},
        {"low crossover under a negative high one", {{L::XOVER_LO, 3}, {L::XOVER_HI, -4}}, 1, 0, L::XOVER_LO},
        {"expander threshold under a negative compressor one", {{31, 40}, {51, -60}}, -1, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.recall);
        if (c.page < 0) {
            PressTab(AlgoLarimarBall::TAB_EXP);
            // The sub-page may still be 0 from an earlier row, and pressing a lit button would
            // switch the group off.
            if (larimar->m_FaderSubPage != 0)
                PressGroup(0);
        } else {
            // A sub-page takes precedence over the fader page, so it has to be cleared or the
            // faders would not carry the ids of c.page.
            larimar->SetFaderSubPage(-1);
            larimar->SetFaderPage(c.page);
        }
        // Without this check, a fader carrying some other parameter would leave the value
        // untouched and the test would pass for the wrong reason.
        ASSERT_EQ(Fader(c.fader), c.id);
        const int32_t before = Value(c.id);
        const size_t sent = task->sent.size();
        for (const uint8_t position : {0, 224, 112}) {
            Move(c.fader, position);
            EXPECT_EQ(task->sent.size(), sent);
            EXPECT_EQ(Value(c.id), before);
        }
    }
}

}  // namespace

}  // namespace AlgoLarimarBallTestLocal
