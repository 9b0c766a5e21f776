/*
 * Checks that the Pyrite editor's Main, Model and Print pages follow the engine's status and the
 * model, link, mode and play parameters, and that their buttons write parameters back. The fixture
 * seeds a few values and starts the editor; a test then changes a parameter and distributes it, or
 * notifies a button, and reads widgets or values. Much of the work concerns the Model page, which
 * picks its visible tabs and sub-page from model, link and mode and remembers a sub-page per
 * model. Because of that memory, the order of changes and presses inside a test matters.
 */
#include "algorithms/eq_fx_surround/AlgoPyriteBall.h"

#include "algorithms/eq_fx_surround/ParamGroupPyrite.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoPyriteBallTestLocal {

namespace {

using P = ParamGroupPyrite;
using Model = AlgoPyriteBall::ModelPage;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = P::ALGORITHM;

class PyriteEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        // The seeds are set before Start. Trim End at 100 gives the loop some length, as the two
        // loop points bound each other.
        seeds = {{P::TRIM_END, 100}, {P::HI_XOVER_1, 24}, {P::HI_XOVER_2, 24}};
        Start(std::make_unique<ParamGroupPyrite>(TYPE, GROUP), std::make_unique<AlgoPyriteBall>(1, TYPE, GROUP));
        pyrite = static_cast<AlgoPyriteBall*>(editor.get());
    }
    // A value that reaches the editor as the device's changes do.
    void Change(int32_t id, int32_t value)
    {
        // The first call stores the value and the second tells the widgets; without the second, a
        // test would read widgets that have not followed yet.
        device->ChangeParamValue(TYPE, GROUP, id, value);
        device->DistributeChangedParams();
    }
    void Press(UiBall& button) { button.GetParent()->Notify(NOTIFY_ACTIVATED, &button, 0); }
    void ShowTab(FlipPageBall& page) { Press(page.Tab()); }
    // A ParamButton gets the notification itself, whereas Press sends it to the button's parent.
    void Toggle(ParamButton& button) { button.Notify(NOTIFY_ACTIVATED, &button, 0); }
    std::vector<AlgoPyriteBall::StatusPanel*> Panels()
    {
        return {&pyrite->Main().Status(), &pyrite->Model().Status(), &pyrite->Print().Status()};
    }
    // Looks the button up by its answer id, so a test need not know its place in the dialog, and
    // passes over places that hold no button. An id that is not found marks the test as failed
    // without stopping it.
    void Answer(int32_t id)
    {
        DialogBall& dialog = pyrite->Model().Question().Dialog();
        for (int32_t place = 0; place < dialog.ButtonCount(); ++place) {
            if (dialog.Button(place) && dialog.Button(place)->GetId() == id) {
                Press(*dialog.Button(place));
                return;
            }
        }
        ADD_FAILURE() << "no answer " << id;
    }
    // Walks the ids from BASIC_1 to MTYPE_2, which have to be consecutive: 1000 and 1001 for
    // basic, 1002 to 1004 for multiband, 1005 and 1006 for multitype.
    std::set<int32_t> VisibleTabs()
    {
        std::set<int32_t> tabs;
        for (int32_t sub = Model::BASIC_1; sub <= Model::MTYPE_2; ++sub)
            if (pyrite->Model().SubPage(sub).Tab().IsVisible())
                tabs.insert(sub);
        return tabs;
    }
    // Collects a set rather than the first hit, so comparing it with a one-element set also proves
    // that no second sub-page is left showing.
    std::set<int32_t> ShownSubPages()
    {
        std::set<int32_t> shown;
        for (int32_t sub = Model::BASIC_1; sub <= Model::MTYPE_2; ++sub)
            if (pyrite->Model().SubPage(sub).IsVisible())
                shown.insert(sub);
        return shown;
    }

    AlgoPyriteBall* pyrite = nullptr;
};

TEST_F(PyriteEditorTest, FaderPageOneHoldsTheSetupTrimsAndLoopPoints)
{
    EXPECT_EQ(editor->m_FaderPageCount, 2);
    // The loop points bound each other, so the harness's walk of every fader to both ends would
    // leave Trim End no room; the map and the task's assignments are checked here.
    const int32_t ids[] = {P::MODEL, P::MODE, P::INPUT_1, P::INPUT_2, P::TRIM_START, P::TRIM_END};
    editor->SetFaderPage(1);
    for (int fader = 0; fader < 6; ++fader) {
        SCOPED_TRACE(fader);
        ParamAddress address;
        ASSERT_TRUE(editor->GetFaderParam(fader, address));
        EXPECT_EQ(address, (ParamAddress{TYPE, GROUP, ids[fader]}));
        // The task has to hold the same address that the editor's own map gives, or the fader
        // would move another parameter.
        EXPECT_EQ(task->GetFaderAssign(fader).address, address);
    }
    editor->SetFaderPage(0);
    ParamAddress address;
    EXPECT_FALSE(editor->GetFaderParam(2, address));
}

// Every page's status panel follows the engine's status word; an unknown one reads as a number,
// negative values included (compared as unsigned 16 bits).
TEST_F(PyriteEditorTest, StatusPanelsShowTheEnginesStatus)
{
    const struct {
        int32_t value;
        const char* text;
        UiColor color;
    } cases[] = {
        {0, "No Print", 0x3232C0},  {1, "Recording", 0x00B8E0}, {2, "Calculating", 0x00B8E0},
        {3, "Error", 0x3232C0},     {4, "Running", UiTheme::NO_COLOR}, {7, "Err: 7", 0x3232C0},
        {-1, "Err: -1", 0x3232C0},  {-32768, "Err: -32768", 0x3232C0},
    };
    // Starts from a status other than the table's first, so that the first row, 0, is a change and
    // not a repeat.
    Change(P::STATUS, 4);
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&pyrite->Main()), static_cast<FlipPageBall*>(&pyrite->Model()),
                               static_cast<FlipPageBall*>(&pyrite->Print())}) {
        ShowTab(*page);
        ASSERT_TRUE(page->IsVisible());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            Change(P::STATUS, c.value);
            // The three panels are read on each change, so those on the pages not in front must
            // follow as well.
            for (AlgoPyriteBall::StatusPanel* panel : Panels())
                EXPECT_EQ(panel->StatusText().Text(), c.text);
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Colours are checked on the plain lookup, with no widget involved. Unknown statuses share
        // the colour of No Print and Error, while Running sets no colour of its own.
        const AlgoPyriteBall::StatusLook look = AlgoPyriteBall::LookOf(c.value);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.color, c.color);
    }
}

TEST_F(PyriteEditorTest, TheMidSideListenButtonShowsOnlyInMidSideMode)
{
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&pyrite->Model()), static_cast<FlipPageBall*>(&pyrite->Print()),
                               static_cast<FlipPageBall*>(&pyrite->Main())}) {
        ShowTab(*page);
        // The panel of the page in front is found by its parent, as Panels() lists them in a fixed
        // order that differs from the order of this loop.
        AlgoPyriteBall::StatusPanel* own = nullptr;
        for (AlgoPyriteBall::StatusPanel* panel : Panels())
            if (panel->GetParent() == page)
                own = panel;
        ASSERT_NE(own, nullptr);
        EXPECT_FALSE(own->ListenMidSide().IsVisible());
        EXPECT_TRUE(own->ListenRemoved().IsVisible());
        Change(P::MODE, 1);
        // This holds for the panels on the two other pages too, so IsVisible speaks here for the
        // widget's own state and not for its page.
        for (AlgoPyriteBall::StatusPanel* panel : Panels())
            EXPECT_TRUE(panel->ListenMidSide().IsVisible());
        Change(P::MODE, 0);
        for (AlgoPyriteBall::StatusPanel* panel : Panels())
            EXPECT_FALSE(panel->ListenMidSide().IsVisible());
    }
}

TEST_F(PyriteEditorTest, PlayEnablesTheLoopPointsAndHidesCapture)
{
    AlgoPyriteBall::PrintPage& print = pyrite->Print();
    ShowTab(print);
    ParamButton* capture = print.Button(AlgoPyriteBall::PrintPage::CAPTURE_BUTTON);
    ParamField* start = print.TrimField(AlgoPyriteBall::PrintPage::TRIM_START_FIELD);
    ParamField* end = print.TrimField(AlgoPyriteBall::PrintPage::TRIM_END_FIELD);
    ASSERT_TRUE(capture && start && end);
    // Off, on and off again covers both directions. The loop points can be edited during play and
    // are disabled otherwise; Capture does the reverse and shows while play is off.
    for (int32_t play : {0, 1, 0}) {
        SCOPED_TRACE(play);
        Change(P::PLAY, play);
        EXPECT_EQ(start->IsDisabled(), play == 0);
        EXPECT_EQ(end->IsDisabled(), play == 0);
        EXPECT_EQ(capture->IsVisible(), play == 0);
    }
    // The buttons send their switches.
    Toggle(*print.Button(AlgoPyriteBall::PrintPage::CALCULATE_BUTTON));
    EXPECT_EQ(Value(P::CALCULATE), 1);
}

// Model x link x mode x the sub-page pressed before -> the tabs shown, their texts, the titles and
// the sub-page shown.
TEST_F(PyriteEditorTest, ModelPageFollowsModelLinkAndMode)
{
    // The rows run on one editor and each model remembers its sub-page, so a row that presses
    // nothing has to come before any press in the same model. That is how the first rows for
    // models 0 and 1 reach 1000 and 1002.
    const struct Case {
        const char* name;
        int32_t model, link, mode, pressed;   // pressed: -1 none
        std::set<int32_t> tabs;
        const char* first;    // channel-1 tab text
        const char* second;   // channel-2 tab text
        const char* title1;   // the model's channel-1 title
        const char* title2;
        int32_t shown;
    } cases[] = {
        {"basic stereo", 0, 0, 0, -1, {1000, 1001}, "Left", "Right", "Basic Noise Reduction - Left",
         "Basic Noise Reduction - Right", 1000},
        {"basic right", 0, 0, 0, 1001, {1000, 1001}, "Left", "Right", "Basic Noise Reduction - Left",
         "Basic Noise Reduction - Right", 1001},
        {"basic right, linked", 0, 1, 0, 1001, {1000}, "L & R", "Right", "Basic Noise Reduction - L & R",
         "Basic Noise Reduction - Right", 1000},
        {"multiband stereo", 1, 0, 0, -1, {1002, 1003, 1004}, "Left", "Right", "Multiband Noise Reduction - Left",
         "Multiband Noise Reduction - Right", 1002},
        {"multiband xover, linked", 1, 1, 0, 1004, {1002, 1004}, "L & R", "Right",
         "Multiband Noise Reduction - L & R", "Multiband Noise Reduction - Right", 1004},
        {"multiband M/S", 1, 0, 1, 1003, {1002, 1003, 1004}, "M", "S", "Multiband Noise Reduction - Mid",
         "Multiband Noise Reduction - Side", 1003},
        {"multitype M/S linked", 2, 1, 1, 1006, {1005}, "M/S", "S", "Multitype Noise Reduction - M/S",
         "Multitype Noise Reduction - Side", 1005},
        {"multitype stereo", 2, 0, 0, 1006, {1005, 1006}, "Left", "Right", "Multitype Noise Reduction - Left",
         "Multitype Noise Reduction - Right", 1006},
    };
    Model& page = pyrite->Model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTab(pyrite->Main());
        // The link goes off first because the press below may need channel 2's tab, which is
        // hidden while the channels are linked.
        Change(P::LINK, 0);
        Change(P::MODEL, c.model);
        Change(P::MODE, c.mode);
        ShowTab(page);
        if (c.pressed >= 0)
            Press(page.SubPage(c.pressed).Tab());
        // Linking has to come after the press: "basic right, linked" has 1001 open at this point
        // and must fall back to 1000, whereas the crossover page 1004 serves both channels and
        // stays.
        Change(P::LINK, c.link);
        EXPECT_EQ(VisibleTabs(), c.tabs);
        EXPECT_EQ(page.Channel(c.model, 0).Tab().Text(0), c.first);
        // Linking renames the first channel's tab; the second keeps its own text although it is
        // hidden.
        EXPECT_EQ(page.Channel(c.model, 1).Tab().Text(0), c.second);
        EXPECT_EQ(page.Channel(c.model, 0).Title().Text(), c.title1);
        EXPECT_EQ(page.Channel(c.model, 1).Title().Text(), c.title2);
        EXPECT_EQ(ShownSubPages(), std::set<int32_t>{c.shown});
        EXPECT_EQ(page.LinkButton().IsSelected(), c.link != 0);
    }
}

// "Right" shown, then linked, then unlinked: the page is "Left", which the model then remembers.
TEST_F(PyriteEditorTest, LinkingForgetsTheSecondChannelsPage)
{
    Model& page = pyrite->Model();
    Change(P::MODEL, 1);
    ShowTab(page);
    Press(page.SubPage(Model::MBAND_2).Tab());
    EXPECT_EQ(ShownSubPages(), std::set<int32_t>{Model::MBAND_2});
    Change(P::LINK, 1);
    EXPECT_EQ(ShownSubPages(), std::set<int32_t>{Model::MBAND_1});
    EXPECT_EQ(page.SubPage(Model::MBAND_1).Tab().Text(0), "L & R");
    // Unlinking brings the second tab back but not its page, since linking has replaced MBAND_2
    // with MBAND_1 as the page in use.
    Change(P::LINK, 0);
    EXPECT_EQ(ShownSubPages(), std::set<int32_t>{Model::MBAND_1});
    EXPECT_EQ(page.SubPage(Model::MBAND_1).Tab().Text(0), "Left");
    EXPECT_TRUE(page.SubPage(Model::MBAND_2).Tab().IsVisible());
    // Each model keeps its own.
    Press(page.SubPage(Model::MBAND_XOVER).Tab());
    Change(P::MODEL, 0);
    Press(page.SubPage(Model::BASIC_2).Tab());
    Change(P::MODEL, 1);
    // Model 1 returns to its crossover page although model 0 was moved to BASIC_2 in between, so
    // one model's presses do not disturb the other's memory.
    EXPECT_EQ(ShownSubPages(), std::set<int32_t>{Model::MBAND_XOVER});
    EXPECT_EQ(page.Remembered(0), Model::BASIC_2);
}

TEST_F(PyriteEditorTest, LinkAsksWithTheModesTextAndUnlinksAtOnce)
{
    Model& page = pyrite->Model();
    ShowTab(page);
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Change(P::MODE, mode);
        Press(page.LinkButton());
        ASSERT_TRUE(page.Question().IsShown());
        EXPECT_EQ(page.Question().Dialog().Line(1), mode ? "for the mid channel will be" : "for the left channel will be");
        EXPECT_EQ(page.Question().Dialog().Line(4), "Do you wish to link channels?");
        // Answering No in both rounds keeps the link off, so the next press asks again. Mode 1 is
        // still set when Yes is given below.
        Answer(DialogBall::ID_NO);
        EXPECT_FALSE(page.Question().IsShown());
        EXPECT_EQ(Value(P::LINK), 0) << "No links nothing";
    }
    Press(page.LinkButton());
    Answer(DialogBall::ID_YES);
    EXPECT_EQ(Value(P::LINK), 1);
    // The value is stored as soon as Yes is pressed, but the button's selected state is read after
    // the change has been distributed.
    device->DistributeChangedParams();
    EXPECT_TRUE(page.LinkButton().IsSelected());

    Press(page.LinkButton());
    EXPECT_FALSE(page.Question().IsShown()) << "unlinking asks nothing";
    EXPECT_EQ(Value(P::LINK), 0);
    device->DistributeChangedParams();
    EXPECT_FALSE(page.LinkButton().IsSelected());
}

TEST_F(PyriteEditorTest, TheCrossoverPageHidesChannelTwoWhileLinked)
{
    Model& page = pyrite->Model();
    Change(P::MODEL, 1);
    ShowTab(page);
    Press(page.SubPage(Model::MBAND_XOVER).Tab());
    Model::MBandXOverPage& xover = page.XOver();
    // Fields 0 and 1 belong to channel 1 and stay; fields 2 and 3 and the second row of band
    // switches belong to channel 2 and are hidden by the link. The page itself stays open
    // throughout.
    for (int32_t link : {0, 1, 0}) {
        SCOPED_TRACE(link);
        Change(P::LINK, link);
        EXPECT_TRUE(xover.IsVisible());
        EXPECT_TRUE(xover.Field(0).IsVisible() && xover.Field(1).IsVisible());
        EXPECT_EQ(xover.Field(2).IsVisible(), link == 0);
        EXPECT_EQ(xover.Field(3).IsVisible(), link == 0);
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(xover.BandSwitch(0, j).IsVisible());
            EXPECT_EQ(xover.BandSwitch(1, j).IsVisible(), link == 0);
        }
    }
    // A band switch is lit while its band is muted; a press unmutes it.
    Change(P::BAND_ON_1 + 1, 0);
    // The lamp is the inverse of the parameter: BAND_ON_1 + 1, channel 1's second band, is 0 here
    // and lights the switch, and the press below writes 1.
    EXPECT_TRUE(xover.BandSwitch(0, 1).IsLit());
    Toggle(xover.BandSwitch(0, 1));
    EXPECT_EQ(Value(P::BAND_ON_1 + 1), 1);
}

}  // namespace

}  // namespace AlgoPyriteBallTestLocal
