/*
 * Presses the Jade editor's tabs and buttons and checks the parameters on the faders, the
 * captions, the visible panels, the meter ids and the drawn EQ curve. A press acts on three pieces
 * of editor state: m_FaderSubPage (0 to 4 from the EQ buttons, 5 to 9 from the dynamics groups, -1
 * for none), m_EqChannel and m_DynChannel. Faders and Assigned are compared separately, the
 * editor's answer and what the device took. The input mode decides which channel choices may
 * stand, so tests set it before pressing Swap, and earlier presses shape what later ones do.
 */
#include "algorithms/dynamics/AlgoJadeBall.h"

#include "algorithms/dynamics/ParamGroupJade.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoJadeBallTestLocal {

namespace {

using J = ParamGroupJade;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = J::ALGORITHM;
constexpr int32_t N = algotest::NO_FADER_PARAM;
// The same index serves the EQ page's row and the fader groups of both dynamics pages.
constexpr int32_t SWAP = 5;
// The modes link the channels to different degrees. STEREO links everything, MS_LINKED links the
// dynamics but leaves the EQ's channels apart, and DUAL_MONO and MS_UNLINKED keep both apart.
constexpr int32_t STEREO = 0, DUAL_MONO = 1, MS_LINKED = 2, MS_UNLINKED = 3;

class JadeEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupJade>(TYPE, GROUP), std::make_unique<AlgoJadeBall>(1, TYPE, GROUP));
        jade = static_cast<AlgoJadeBall*>(editor.get());
        // As the engine page tells the editor it is shown.
        jade->Notify(NOTIFY_PAGE_ACTIVE, jade, 1);
    }
    void PressTab(int32_t tab) { Press(jade->Page(tab).Tab()); }
    // Button k of the EQ page's row, or of the visible dynamics page's fader groups.
    void PressEq(int k) { Press(jade->Eq().Button(k)); }
    // Needs the Exp. or Comp. tab open first. DynPage falls back to the expander whenever the
    // compressor is hidden, so from another tab this would press a button of a page that is not
    // shown.
    void PressGroup(int k) { Press(DynPage().Groups().Button(k)); }
    AlgoJadeBall::ExpandPage& DynPage() { return jade->Compressor().IsVisible() ? jade->Compressor() : jade->Expander(); }

    // Borrowed from `editor`, typed for the calls that only this editor has.
    AlgoJadeBall* jade = nullptr;
};

TEST_F(JadeEditorTest, FaderPagesNameTheirParametersAndMovesSendTheirEnds)
{
    // With the channels apart each page can name the parameters of both.
    Set({{J::INPUT_MODE, DUAL_MONO}});
    EXPECT_EQ(editor->m_FaderPageCount, 4);
    CheckPage(1, {0, 1, 80, 81, 78, 79});
    CheckPage(2, {72, 73, 74, 75, 78, 79});
    CheckPage(3, {151, 148, 149, 150, 78, 79});
}

// The buttons of the EQ page and of the fader groups put their sub-page on the faders, moved to the
// visible dynamics page, the channels Swap chose and the bands' filter types; the device takes them.
TEST_F(JadeEditorTest, SubPagesFollowTheVisiblePageTheSwappedChannelAndTheFilters)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t tab;
        bool swap;
        int button;
        std::map<int32_t, int32_t> values;
        std::array<int32_t, 6> ids;
    };
    // Dynamics ids move by fixed steps. From expander to compressor the first three faders go up
    // by 15 and the fourth by 5: 12 becomes 27, 154 becomes 159. From channel 1 to 2 they go up by
    // 30 and 10: 27 becomes 57, 159 becomes 169. In the EQ rows a filter type of 3 is a cut, which
    // leaves the gain fader empty, and 1 is a notch, which puts the depth there, so Mid1 of
    // channel 2 gives 128 in place of 127.
    const Case cases[] = {
        {"expander thresholds", STEREO, AlgoJadeBall::TAB_EXP, false, 0, {}, {12, 13, 14, 154, N, N}},
        {"compressor thresholds", STEREO, AlgoJadeBall::TAB_COMP, false, 0, {}, {27, 28, 29, 159, N, N}},
        {"compressor thresholds of channel 2", DUAL_MONO, AlgoJadeBall::TAB_COMP, true, 0, {},
         {57, 58, 59, 169, N, N}},
        {"expander releases of channel 2", MS_UNLINKED, AlgoJadeBall::TAB_EXP, true, 4, {}, {54, 55, 56, 168, N, N}},
        {"compressor gains", STEREO, AlgoJadeBall::TAB_COMP, false, 1, {}, {30, 31, 32, 160, N, N}},
        {"EQ gains, Lo cut", STEREO, AlgoJadeBall::TAB_EQ, false, 1, {{85, 3}}, {N, 95, 102, 109, N, N}},
        {"EQ gains, Lo notch gives its depth", STEREO, AlgoJadeBall::TAB_EQ, false, 1, {{85, 1}},
         {87, 95, 102, 109, N, N}},
        {"EQ gains of channel 2", DUAL_MONO, AlgoJadeBall::TAB_EQ, true, 1, {{85, 3}}, {118, 127, 134, 141, N, N}},
        {"channel 2 reads its own filter types", DUAL_MONO, AlgoJadeBall::TAB_EQ, true, 1, {{117, 3}, {126, 1}},
         {N, 128, 134, 141, N, N}},
        {"EQ frequencies of channel 2", MS_UNLINKED, AlgoJadeBall::TAB_EQ, true, 0, {}, {120, 129, 136, 143, N, N}},
        {"combined filters of channel 2", DUAL_MONO, AlgoJadeBall::TAB_EQ, true, 2, {}, {178, 179, 180, 181, N, N}},
        {"Lo and Mid1, Mid1 cut", STEREO, AlgoJadeBall::TAB_EQ, false, 3, {{94, 3}}, {88, 86, 174, 97, N, 175}},
        {"Mid2 and Hi of channel 2, Hi notch", DUAL_MONO, AlgoJadeBall::TAB_EQ, true, 4, {{140, 1}},
         {136, 134, 180, 143, 142, 181}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        // The mode comes before any Swap press: Stereo hides Swap and puts both channel choices
        // back to channel 1.
        Change(J::INPUT_MODE, c.mode);
        PressTab(c.tab);
        const bool eq = c.tab == AlgoJadeBall::TAB_EQ;
        // Swap goes before the sub-page button here; the next test presses it with a sub-page
        // already on the faders.
        if (c.swap)
            eq ? PressEq(SWAP) : PressGroup(SWAP);
        EXPECT_EQ(eq ? jade->m_EqChannel : jade->m_DynChannel, c.swap ? 1 : 0);
        eq ? PressEq(c.button) : PressGroup(c.button);
        // EQ buttons count from 0 and fader groups from 5, so group button 4, the releases, is
        // sub-page 9.
        ASSERT_EQ(jade->m_FaderSubPage, (eq ? 0 : 5) + c.button);
        EXPECT_EQ(Faders(), c.ids);
        EXPECT_EQ(Assigned(), c.ids);
        // Filled with ones beforehand. The answer has to be true even in the rows where fader 5
        // carries nothing, so an empty place still belongs to the sub-page.
        ParamAddress empty{1, 1, 1};
        EXPECT_TRUE(jade->GetFaderParam(5, empty)) << "a sub-page answers for every fader";
        // Swap flips, so a second press restores channel 1. Left on channel 2, the next row that
        // wants it would flip back to channel 1 and fail.
        if (c.swap)
            eq ? PressEq(SWAP) : PressGroup(SWAP);
        // Leaving for Main drops the sub-page. Two rows in a row press the compressor's button 0,
        // and on a button still lit the second press would switch the sub-page off.
        PressTab(AlgoJadeBall::TAB_MAIN);
        // Types left behind would spoil later rows: 85 still at 3 would empty the Lo gain fader,
        // where the Lo and Mid1 row expects 86.
        for (const auto& [id, value] : c.values)
            Set({{id, 0}});
    }
}

// The Comp. tab moves the faders of a fader group to the compressor at once; Exp. moves them back;
// every other tab drops the sub-page; the lit button again drops it and the page returns.
TEST_F(JadeEditorTest, TabsAndLitButtonsKeepOrDropTheSubPage)
{
    Change(J::INPUT_MODE, DUAL_MONO);
    // Page 2 is chosen so that its parameters can be recognised when the sub-page goes away
    // further down.
    editor->SetFaderPage(2);
    PressTab(AlgoJadeBall::TAB_EXP);
    PressGroup(0);
    EXPECT_EQ(Assigned(), (std::array<int32_t, 6>{12, 13, 14, 154, N, N}));
    PressTab(AlgoJadeBall::TAB_COMP);
    EXPECT_EQ(jade->m_FaderSubPage, 5);
    EXPECT_EQ(Assigned(), (std::array<int32_t, 6>{27, 28, 29, 159, N, N}));
    EXPECT_TRUE(jade->Compressor().Groups().Button(0).IsSelected());
    // Swap keeps sub-page 5 and only changes the channel, and the choice is shared by both
    // dynamics pages: back on Exp. the faders show 42, not 12.
    PressGroup(SWAP);
    EXPECT_EQ(Assigned(), (std::array<int32_t, 6>{57, 58, 59, 169, N, N}));
    PressTab(AlgoJadeBall::TAB_EXP);
    EXPECT_EQ(Assigned(), (std::array<int32_t, 6>{42, 43, 44, 164, N, N}));

    PressGroup(4);
    EXPECT_EQ(jade->m_FaderSubPage, 9);
    EXPECT_TRUE(DynPage().Groups().Button(4).IsSelected());
    EXPECT_FALSE(DynPage().Groups().Button(0).IsSelected());
    // The second press on the lit button ends the sub-page, and page 2 returns to the faders.
    PressGroup(4);
    EXPECT_EQ(jade->m_FaderSubPage, -1);
    EXPECT_EQ(Assigned(), (std::array<int32_t, 6>{72, 73, 74, 75, 78, 79}));

    for (const int32_t tab : {AlgoJadeBall::TAB_MAIN, AlgoJadeBall::TAB_EQ, AlgoJadeBall::TAB_NORM,
                              AlgoJadeBall::TAB_OUTPUT}) {
        SCOPED_TRACE(tab);
        PressTab(AlgoJadeBall::TAB_EXP);
        // Pressed afresh in each round, since the tab of the round before has dropped the
        // sub-page. Group button 2 gives 5 + 2 = 7.
        PressGroup(2);
        ASSERT_EQ(jade->m_FaderSubPage, 7);
        PressTab(tab);
        EXPECT_EQ(jade->m_FaderSubPage, -1);
    }
    PressTab(AlgoJadeBall::TAB_EQ);
    PressEq(1);
    EXPECT_TRUE(jade->Eq().Button(1).IsSelected());
    PressEq(1);
    EXPECT_EQ(jade->m_FaderSubPage, -1);
    // A sub-page is needed here, or the -1 after hiding would prove nothing.
    PressEq(3);
    jade->Notify(NOTIFY_PAGE_ACTIVE, jade, 0);
    EXPECT_EQ(jade->m_FaderSubPage, -1) << "hiding the editor drops the sub-page";
}

// The input mode relabels tabs, buttons and meter titles, resets a channel that the mode links,
// and keeps the channel-2 sub-page of a dynamics page only while the channels are apart.
TEST_F(JadeEditorTest, InputModeRelabelsTabsButtonsAndMeters)
{
    struct Case {
        int32_t mode;
        const char* eqLine1;   // of "Freq"
        const char* swap;      // null: Swap hidden
        const char* tab1;
        const char* tab2;      // null: hidden
        const char* reduction1;
        bool trimDisabled;
    };
    // MS_LINKED is the row to watch. The EQ counts as apart, so its button reads M and its Swap
    // shows, while the dynamics are linked, so there is one tab reading M / S and no second one.
    const Case cases[] = {
        {STEREO, "Freq", nullptr, "L / R", nullptr, "Left", true},
        {DUAL_MONO, "Left", "L / R", "Left", "Right", "Left", false},
        {MS_LINKED, "M", "M / S", "M / S", nullptr, "M", false},
        {MS_UNLINKED, "M", "M / S", "M", "S", "M", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Change(J::INPUT_MODE, c.mode);
        ButtonBall& freq = jade->Eq().Button(0);
        EXPECT_EQ(freq.Text(0), c.eqLine1);
        // Once a channel name takes the first line, the button's own word moves to the second; in
        // Stereo it stays on the first.
        EXPECT_EQ(freq.Text(1), c.mode == STEREO ? "" : "Freq");
        EXPECT_EQ(jade->Eq().Button(SWAP).IsVisible(), c.swap != nullptr);
        if (c.swap)
            EXPECT_EQ(jade->Eq().Button(SWAP).Text(1), c.swap);
        for (AlgoJadeBall::ExpandPage* page : {&jade->Expander(), &jade->Compressor()}) {
            EXPECT_EQ(page->Channel(0).Tab().Text(0), c.tab1);
            EXPECT_EQ(page->Channel(1).Tab().IsVisible(), c.tab2 != nullptr);
            if (c.tab2)
                EXPECT_EQ(page->Channel(1).Tab().Text(0), c.tab2);
        }
        // Narrower than the EQ's condition above, which holds in every mode but Stereo.
        const bool groupsApart = c.mode == DUAL_MONO || c.mode == MS_UNLINKED;
        EXPECT_EQ(jade->Expander().Groups().Button(SWAP).IsVisible(), groupsApart);
        EXPECT_EQ(jade->Compressor().Groups().Button(1).Text(0), groupsApart ? c.tab1 : "Gain");
        EXPECT_EQ(jade->Reduction(0).Title(), c.reduction1);
        EXPECT_EQ(jade->Norm().SecondTrim()->IsDisabled(), c.trimDisabled);
    }

    // Swapped channels fall back to channel 1 when the mode links them (the EQ's only in Stereo).
    Change(J::INPUT_MODE, DUAL_MONO);
    // Both channel choices are moved to channel 2 under DUAL_MONO so that each can be seen falling
    // back at its own step: the dynamics at MS_LINKED, the EQ not before STEREO.
    PressTab(AlgoJadeBall::TAB_EQ);
    PressEq(SWAP);
    EXPECT_EQ(jade->m_EqChannel, 1);
    EXPECT_EQ(jade->Eq().Button(0).Text(0), "Right");
    EXPECT_EQ(jade->Eq().View().GetSelectedChannel(), 1);
    // The first index is the channel. The switches of both channels exist throughout, and only
    // those of the selected one show.
    EXPECT_TRUE(jade->Eq().BandSwitch(1, 0).IsVisible());
    EXPECT_FALSE(jade->Eq().BandSwitch(0, 0).IsVisible());
    PressTab(AlgoJadeBall::TAB_EXP);
    PressGroup(SWAP);
    EXPECT_EQ(jade->m_DynChannel, 1);
    Change(J::INPUT_MODE, MS_LINKED);
    EXPECT_EQ(jade->m_DynChannel, 0);
    EXPECT_EQ(jade->m_EqChannel, 1) << "the EQ stays apart in M/S";
    EXPECT_EQ(jade->Eq().Button(0).Text(0), "S");
    Change(J::INPUT_MODE, STEREO);
    EXPECT_EQ(jade->m_EqChannel, 0);
    EXPECT_EQ(jade->Eq().View().GetSelectedChannel(), 0);
    EXPECT_TRUE(jade->Eq().BandSwitch(0, 0).IsVisible());

    // The channel-2 sub-page stays while the channels are apart and gives way when they are not.
    EXPECT_EQ(jade->Expander().Channel(0).Tab().Text(0), "L / R");
    Change(J::INPUT_MODE, MS_UNLINKED);
    Press(jade->Expander().Channel(1).Tab());
    ASSERT_TRUE(jade->Expander().Channel(1).IsVisible());
    // Going from one mode with separate channels to another must not close the channel-2 page,
    // only rename its tab from S to Right.
    Change(J::INPUT_MODE, DUAL_MONO);
    EXPECT_TRUE(jade->Expander().Channel(1).IsVisible());
    EXPECT_EQ(jade->Expander().Channel(1).Tab().Text(0), "Right");
    Change(J::INPUT_MODE, STEREO);
    EXPECT_FALSE(jade->Expander().Channel(1).IsVisible());
    EXPECT_TRUE(jade->Expander().Channel(0).IsVisible());
}

// A mode change re-evaluates every fader but one that shows the mode; an EQ filter change re-assigns
// the frequency and gain faders of the Lo and Hi sub-pages only.
TEST_F(JadeEditorTest, ModeAndFilterChangesReassignOnlyTheFadersThatFollowThem)
{
    editor->SetFaderPage(1);
    FaderAssignment mode;
    mode.address = ParamAddress{TYPE, GROUP, J::INPUT_MODE};
    // Fader 3 now shows the mode itself. The override stays in force until the null below removes
    // it.
    device->SetFaderOverride(3, &mode, DeviceBaseBall::FADER_STYLE_NORMAL);
    // Cleared after the override, so the list holds only what the mode change causes.
    device->faderMasks.clear();
    Change(J::INPUT_MODE, DUAL_MONO);
    // 0x37 is binary 110111: faders 0, 1, 2, 4 and 5, without the overridden fader 3. Comparing
    // the whole list also demands exactly one re-assignment. With the override gone the mask is
    // 0x3F, all six.
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{0x37});
    device->SetFaderOverride(3, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
    device->faderMasks.clear();
    Change(J::INPUT_MODE, MS_UNLINKED);
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{0x3F});

    struct Case { int button; int32_t filterId; std::vector<uint32_t> masks; };
    // Id 101 is Mid2's filter type on channel 1, 133 the one on channel 2. 0x1B is binary 011011,
    // the frequency and gain faders 0, 1, 3 and 4; faders 2 and 5 carry the combined filters and
    // stay. The mask depends neither on the changed band being on the sub-page nor on its channel
    // being the selected one. Buttons 0 to 2 expect no re-assignment.
    const Case cases[] = {
        {0, 101, {}}, {1, 101, {}}, {2, 101, {}},
        {3, 101, {0x1B}}, {4, 101, {0x1B}}, {4, 133, {0x1B}},
    };
    PressTab(AlgoJadeBall::TAB_EQ);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.filterId);
        PressEq(c.button);
        // The button press assigns faders too, so its masks are thrown away before the change
        // under test.
        device->faderMasks.clear();
        Change(c.filterId, 1);
        EXPECT_EQ(device->faderMasks, c.masks);
        Change(c.filterId, 0);
        // Presses the lit button again to end the sub-page; otherwise the next row with button 4
        // would switch it off instead of on.
        PressEq(c.button);
    }
    PressEq(4);
    Change(101, 1);
    // Mid2's second fader gives the depth, 103, where its gain, 102, would stand without the
    // notch; Hi keeps its gain, 109.
    EXPECT_EQ(Assigned(), (std::array<int32_t, 6>{104, 103, 176, 111, 109, 177})) << "Mid2 shows its notch depth";
}

// The reduction panel shows on Norm. and with a fader-group sub-page; zoom shifts the two band
// sections' range together and leaves the normaliser's lamps.
TEST_F(JadeEditorTest, ReductionPanelFollowsThePagesAndZoomShiftsBothSections)
{
    EXPECT_FALSE(jade->ReductionPanel().IsVisible());
    struct Step { const char* name; int32_t tab; int subTab; bool visible; };
    // A step with tab -1 presses a sub-tab of the expander instead: 0 for the fader groups, 1 for
    // channel 1. The two dynamics pages remember their sub-tabs separately, so Comp. still opens
    // on its groups after Exp. went to channel 1, and Exp. comes back on channel 1 with the panel
    // hidden.
    const Step steps[] = {
        {"Norm.", AlgoJadeBall::TAB_NORM, -1, true},
        {"EQ", AlgoJadeBall::TAB_EQ, -1, false},
        {"Exp. fader groups", AlgoJadeBall::TAB_EXP, -1, true},
        {"Exp. channel 1", -1, 1, false},
        {"Comp. fader groups", AlgoJadeBall::TAB_COMP, -1, true},
        {"Exp. still on channel 1", AlgoJadeBall::TAB_EXP, -1, false},
        {"Exp. fader groups again", -1, 0, true},
        {"Output", AlgoJadeBall::TAB_OUTPUT, -1, false},
        {"Main", AlgoJadeBall::TAB_MAIN, -1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.tab >= 0)
            PressTab(s.tab);
        else
            Press(s.subTab == 0 ? jade->Expander().Groups().Tab() : jade->Expander().Channel(s.subTab - 1).Tab());
        EXPECT_EQ(jade->ReductionPanel().IsVisible(), s.visible);
    }

    // The button is a toggle: the three presses switch zoom on, off and on again, and both
    // sections have to follow each one.
    for (const int16_t shift : {1, 0, 1}) {
        Press(jade->ZoomButton());
        EXPECT_EQ(jade->ZoomButton().IsSelected(), shift == 1);
        EXPECT_EQ(jade->Reduction(0).RangeShift(), shift);
        EXPECT_EQ(jade->Reduction(1).RangeShift(), shift);
        EXPECT_EQ(jade->NormLamps().RangeShift(), 0);
    }
}

// Both channels' band switches look on while their band is on.
TEST_F(JadeEditorTest, BandSwitchesShowTheirLitState)
{
    // Eight switches in all, reached by index without pressing Swap.
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(testing::Message() << "channel " << c << ", band " << b);
            CheckLitLook(jade->Eq().BandSwitch(c, b));
        }
}

TEST_F(JadeEditorTest, MetersReadTheirIdsOnTheirModules)
{
    struct Case {
        const char* name;
        MeterSection* section;
        bool levels;
        std::vector<int32_t> ids;
    };
    // Ids count separately on each module, so 8 and 9 of the output meters are not the 8 of the
    // normaliser's lamps or the 9 of the soft clip's.
    const Case cases[] = {
        {"input", &jade->InputMeters(), true, {0, 1}},
        {"limiter lamps", &jade->LimiterLamps(), false, {11, 12}},
        {"soft-clip lamps", &jade->SoftClipLamps(), false, {9, 10}},
        {"output", &jade->OutputMeters(), true, {8, 9}},
        {"normaliser lamps", &jade->NormLamps(), false, {7, 8}},
        {"band reduction 1", &jade->Reduction(0), false, {1, 2, 3}},
        {"band reduction 2", &jade->Reduction(1), false, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.section->Module(), c.levels ? editor->m_LevelMeterModule : editor->m_DynMeterModule);
        std::vector<int32_t> ids;
        for (size_t k = 0; k < c.section->StripCount(); ++k)
            ids.push_back(c.section->Strip(k)->MeterId());
        // Comparing whole lists checks the number and order of the strips as well as their ids.
        EXPECT_EQ(ids, c.ids);
        for (size_t k = 0; k < c.section->StripCount(); ++k) {
            const UiRect& r = c.section->Strip(k)->GetRect();
            // A strip has to have some height and lie fully inside its section; a section too low
            // for its strips would read the right ids and still not show them.
            EXPECT_TRUE(r.top >= 0 && r.bottom <= c.section->Height() && r.top < r.bottom) << "strip " << k << " is not shown";
        }
    }
    EXPECT_EQ(jade->Reduction(0).MeterType(), 8);
    EXPECT_EQ(jade->LimiterLamps().ScaleLabel(), "");
    EXPECT_EQ(jade->LimiterLamps().Strip(0)->BrightnessRange(), 96);
}

// Stereo draws channel 1 alone; apart, the other channel is drawn faint behind the selected one.
TEST_F(JadeEditorTest, EqViewDrawsTheUnselectedChannelBehind)
{
    PressTab(AlgoJadeBall::TAB_EQ);
    MultibandEqView& view = jade->Eq().View();
    const auto render = [&] {
        const ImageView canvas = Render(view);
        std::vector<uint8_t> pixels;
        // Three bytes a pixel, copied row by row through Row, so nothing is assumed about how one
        // row follows another in memory. The copy lets each picture be compared with later ones.
        for (int32_t y = 0; y < canvas.Height(); ++y)
            pixels.insert(pixels.end(), canvas.Row(y), canvas.Row(y) + 3 * canvas.Width());
        return pixels;
    };
    // The reference picture, taken before channel 2 gets a curve of its own.
    const std::vector<uint8_t> flat = render();
    // Channel 2's Mid1: a bell of +12 dB at 1 kHz, one octave.
    Set({{125, 1}, {126, 0}, {127, 240}, {129, 136}, {130, 10}});
    EXPECT_EQ(render(), flat) << "Stereo draws channel 2";
    Change(J::INPUT_MODE, DUAL_MONO);
    // Channel 1 is selected and channel 2 lies behind it, which already differs from the Stereo
    // picture.
    const std::vector<uint8_t> behind = render();
    EXPECT_NE(behind, flat);
    PressEq(SWAP);
    const std::vector<uint8_t> front = render();
    EXPECT_NE(front, behind);
    EXPECT_NE(front, flat);
    PressEq(SWAP);
    // Swapping back has to give the same pixels again, so a channel change leaves no trace in the
    // view.
    EXPECT_EQ(render(), behind);
}

}  // namespace

}  // namespace AlgoJadeBallTestLocal
