/*
 * Drives the editor of an eight-channel group through the fader harness: link and filter values
 * are changed as parameters, buttons are pressed by notification, and the tests read back fader
 * assignments, tabs, captions and field visibility. Six link values, ids 0 to 5, decide much of
 * the result: id 0 picks 4 Stereo or 5.1, id 1 links the main channels, ids 2 to 5 link the
 * channel pairs. Channel parameters repeat every 21 ids, so expected numbers are often a channel 0
 * id plus 21 times the channel index. Cases of one table share an editor, so each either undoes
 * its values or sets everything it depends on.
 */
#include "algorithms/eq_fx_surround/AlgoSardBall.h"

#include "algorithms/eq_fx_surround/ParamGroupSard.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AlgoSardBallTestLocal {

namespace {

using G = ParamGroupSard;
using S = SardLinkState;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = G::ALGORITHM;
// Expected where an EQ sub-page gives a fader nothing to control; E is for a fader whose parameter
// a link has taken away.
constexpr int32_t N = algotest::NO_FADER_PARAM;
constexpr int32_t E = -1;   // emptied: the editor's own address with no id

// For channel index c, add 21 * c to these ids: 6 bypass, 7 and 8 input and output level, 9 and 10
// the delay pair, then four ids per EQ band from 11 on: filter, frequency, gain, notch depth. The
// third channel's bypass is thus 6 + 42 = 48 and its Lo filter 11 + 42 = 53.
class SardEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        StartSard();
    }
    void StartSard()
    {
        Start(std::make_unique<ParamGroupSard>(TYPE, GROUP), std::make_unique<AlgoSardBall>(1, TYPE, GROUP));
        // The editor is handed over by move, so this is only a typed, borrowed pointer to it. It
        // has to be fetched again whenever Start installs another editor.
        sard = static_cast<AlgoSardBall*>(editor.get());
    }
    // The activation goes straight to the button's parent, so the button must already sit in one.
    // The bypass presses further down go through the button's own mouse handlers instead.
    void Press(UiBall& button) { button.GetParent()->Notify(NOTIFY_ACTIVATED, &button, 0); }
    void PressEq(AlgoSardBall::EQChannelSubPage& page, int k) { page.Notify(NOTIFY_ACTIVATED, &page.Button(k), 0); }
    // The six link values as the device reports them, each reaching the editor.
    void Link(const std::array<int32_t, 6>& values)
    {
        // One change per id, in ascending order, so the editor passes through states in between:
        // on the way from 4 Stereo to linked 5.1 it first sees 5.1 alone. Check results only after
        // the whole call.
        for (int32_t id = 0; id < 6; ++id)
            Change(id, values[static_cast<size_t>(id)]);
    }
    std::string Labels(int set)
    {
        // Joins the eight names of one set with single spaces, so that a whole set compares as one
        // string.
        std::string out;
        for (int c = 0; c < 8; ++c)
            out += (c ? " " : "") + sard->m_ChannelLabels[set][c];
        return out;
    }

    AlgoSardBall* sard = nullptr;
};

// Faders 0 to 3 carry four levels, faders 4 and 5 the two default ids: 31 = 10 + 21 and 53 = 11 +
// 42. Pages 1 and 2 hold the input levels of channels 1 to 4 and 5 to 8, pages 3 and 4 the output
// levels, so page 2 starts at 7 + 84 = 91. Under the 5.1 main link, page 2 loses 91 and 112 (SL,
// SR) and the default 31, which belongs to R, while 53 on the centre channel stays.
TEST_F(SardEditorTest, FaderPagesAndTheDevicesDefaultsEmptyLinkedChannels)
{
    device->defaultIds = {{4, 31}, {5, 53}};   // channel 2's samples, channel 3's Lo filter
    EXPECT_EQ(editor->m_FaderPageCount, 5);
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> links;
        int32_t page;
        std::array<int32_t, 6> ids;
    };
    const Case cases[] = {
        {"input levels, nothing linked", {}, 1, {7, 28, 49, 70, 31, 53}},
        {"input levels, Link 1 & 2 empties channel 2 and its default", {{2, 1}}, 1, {7, E, 49, 70, E, 53}},
        {"output levels, Link 3 & 4 empties channel 4", {{3, 1}}, 3, {8, 29, 50, E, 31, 53}},
        {"Link 3 & 4 means nothing in 5.1", {{0, 1}, {3, 1}}, 3, {8, 29, 50, 71, 31, 53}},
        {"5.1 main link empties L, R, SL and SR", {{0, 1}, {1, 1}}, 2, {E, E, 133, 154, E, 53}},
        {"Link 7 & 8 empties channel 8", {{5, 1}}, 4, {92, 113, 134, E, 31, 53}},
        {"Link 5 & 6", {{4, 1}}, 2, {91, E, 133, 154, 31, 53}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map hands out its ids in ascending order, so the mode in id 0 is set before the
        // links whose meaning depends on it.
        for (const auto& [id, value] : c.links)
            Set({{id, value}});
        editor->SetFaderPage(c.page);
        for (int fader = 0; fader < 6; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
        // The cases share one device; a link left on would empty faders in the next case.
        for (const auto& [id, value] : c.links)
            Set({{id, 0}});
    }
    // The map's own entries reach the task, and a fader move the device.
    Set({});
    CheckPage(1, {7, 28, 49, 70, 31, 53});
}

// A hand-put fader on a level of channel 2 goes while "Link 1 & 2" is on; channel 3's never does.
TEST_F(SardEditorTest, HandPutFadersOnLinkedChannelsAreEmptied)
{
    editor->SetFaderPage(1);
    // Only levels and delay values of the channel that follows are emptied; its bypass and EQ stay
    // assignable. Under Link 7 & 8, 157 = 10 + 147 goes but 153 = 6 + 147 stays. Channel 3
    // survives even with every switch on, because in 5.1 the linked main channels are worked
    // through the centre.
    const struct { const char* name; std::map<int32_t, int32_t> links; int32_t id; bool emptied; } cases[] = {
        {"channel 2, unlinked", {}, 28, false},
        {"channel 3, unlinked", {}, 49, false},
        {"channel 2, Link 1 & 2", {{2, 1}}, 28, true},
        {"channel 2's delay, Link 1 & 2", {{2, 1}}, 30, true},
        {"channel 3, Link 1 & 2", {{2, 1}}, 49, false},
        {"channel 3, every switch on", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 49, false},
        {"R Surr., main channels linked", {{0, 1}, {1, 1}}, 112, true},
        {"R Surr.'s EQ, main channels linked", {{0, 1}, {1, 1}}, 116, false},
        {"channel 8's samples, Link 7 & 8", {{5, 1}}, 157, true},
        {"channel 8's bypass, Link 7 & 8", {{5, 1}}, 153, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [id, value] : c.links)
            Set({{id, value}});
        if (!c.emptied) {
            CheckOverride(2, c.id, 49);
        } else {
            // The address is passed by reference and rewritten: a result of true comes with the id
            // set to -1, while type and group stay, which is the form E stands for.
            ParamAddress check{TYPE, GROUP, c.id};
            EXPECT_TRUE(editor->ValidateFaderParam(check));
            EXPECT_EQ(check, (ParamAddress{TYPE, GROUP, -1}));
            FaderAssignment chosen;
            chosen.address = ParamAddress{TYPE, GROUP, c.id};
            device->SetFaderOverride(2, &chosen, DeviceBaseBall::FADER_STYLE_NORMAL);
            EXPECT_FALSE(task->GetFaderAssign(2).IsDeviceParam()) << "the hand-put fader is emptied";
            // Takes the override off again, otherwise fader 2 would carry it into the next case.
            device->SetFaderOverride(2, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
        }
        // Same group and id under type 3. It must be turned down even while the link is on, since
        // the links of this editor say nothing about another engine.
        ParamAddress other{static_cast<uint8_t>(TYPE + 1), GROUP, c.id};
        EXPECT_FALSE(editor->ValidateFaderParam(other)) << "another engine's parameter is not ours";
        for (const auto& [id, value] : c.links)
            Set({{id, 0}});
    }
}

TEST_F(SardEditorTest, LinkChangesReevaluateTheFaders)
{
    editor->SetFaderPage(1);
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    EXPECT_EQ(task->GetFaderAssign(1).address, (ParamAddress{TYPE, GROUP, 28}));
    // Drops the masks recorded by the page change and the first update, so that the comparison
    // below sees only what the link change causes.
    device->faderMasks.clear();
    Change(2, 1);
    EXPECT_FALSE(task->GetFaderAssign(1).IsDeviceParam()) << "channel 2's fader empties";
    // Every link control hears of the switch (it marks all the rest); the faders go over once.
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{DeviceBaseBall::ALL_FADERS});
    Change(2, 0);
    EXPECT_EQ(task->GetFaderAssign(1).address, (ParamAddress{TYPE, GROUP, 28}));
}

// Sub-page k is button 1000 + k of an EQ sub-page: channel m_EqChannel's ids, a gain that its
// band's filter uses (the notch depth, or nothing for a cut).
TEST_F(SardEditorTest, SubPagesFollowTheChannelAndTheBandFilters)
{
    struct Case {
        const char* name;
        int16_t channel;
        int32_t subPage;
        std::map<int32_t, int32_t> filters;   // channel 0's filter ids, moved to the case's channel
        std::array<int32_t, 6> ids;
    };
    // Channel 3 shifts the ids by 63: with Lo at 10, a notch, the first gain fader is 14 + 63 =
    // 77; with Lo at 20, a bell, it is 13 + 63 = 76. Channel 7 shifts by 147, and Hi at 39 is a
    // cut, so its fader gets N instead of 25 + 147 = 172. Sub-pages 3 and 4 show two bands each,
    // in the order frequency, gain or depth, filter.
    const Case cases[] = {
        {"channel 0 frequencies", 0, 0, {}, {12, 16, 20, 24, N, N}},
        {"channel 3 gains, Lo a notch", 3, 1, {{11, 10}}, {77, 80, 84, 88, N, N}},
        {"channel 3 gains, Lo a bell", 3, 1, {{11, 20}}, {76, 80, 84, 88, N, N}},
        {"channel 7 gains, Hi a cut, Mid2 a shelf value", 7, 1, {{23, 39}, {19, 35}}, {160, 164, 168, N, N, N}},
        {"channel 5 types", 5, 2, {}, {116, 120, 124, 128, N, N}},
        {"channel 1 Lo and Mid1, Lo a cut", 1, 3, {{11, 38}}, {33, N, 32, 37, 38, 36}},
        {"channel 6 Mid2 and Hi, Hi a notch", 6, 4, {{23, 0}, {19, 20}}, {146, 147, 145, 150, 152, 149}},
        {"no channel chosen yet reads channel 0", -1, 2, {}, {11, 15, 19, 23, N, N}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Before any choice the channel is -1. Holding it at 0 matches the expected fallback and
        // keeps the filter ids below from landing 21 too low.
        const int32_t shift = 21 * std::max<int32_t>(c.channel, 0);
        // Every case starts with bells in all four bands of its channel, so it lists only the
        // filters that differ.
        for (int32_t k = 0; k < 4; ++k)
            Set({{11 + 4 * k + shift, 20}});
        for (const auto& [id, value] : c.filters)
            Set({{id + shift, value}});
        sard->m_EqChannel = c.channel;
        sard->SetFaderSubPage(c.subPage);
        for (int fader = 0; fader < 6; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
        sard->SetFaderSubPage(-1);
    }
}

// The two arrays give the wanted tab visibility of set 0 with its four pages and set 1 with its
// five. The set that the mode does not use expects no tab at all.
struct TabCase {
    const char* name;
    std::array<int32_t, 6> links;
    std::array<bool, 4> stereo;
    std::array<bool, 5> surround;
    const char* center;
    const char* labels;
};
// The order matters, as each case starts from the state the one before it left. The last one goes
// back from linked 5.1 with id 1 still on, which must have no effect in 4 Stereo: "Center" returns
// in place of "Main".
const TabCase kTabCases[] = {
    {"4 Stereo", {0, 0, 0, 0, 0, 0}, {true, true, true, true}, {false, false, false, false, false}, "Center",
     "1 2 3 4 5 6 7 8"},
    {"5.1", {1, 0, 0, 0, 0, 0}, {false, false, false, false}, {true, true, true, true, true}, "Center",
     "L R C LFE SL SR 7 8"},
    {"5.1 with Link Channels", {1, 1, 0, 0, 0, 0}, {false, false, false, false}, {false, true, false, true, true},
     "Main", "L R C LFE SL SR 7 8"},
    {"back to 4 Stereo with Link Channels left on", {0, 1, 0, 0, 0, 0}, {true, true, true, true},
     {false, false, false, false, false}, "Center", "1 2 3 4 5 6 7 8"},
};

// The link mode and switches as the frame reports them: Trim and EQ show the current set's tabs,
// linked main channels leave "Main", "LFE" and "Ch.7&8", and the routing names follow the mode.
TEST_F(SardEditorTest, TabsAndRoutingNamesFollowTheLinkState)
{
    for (const TabCase& c : kTabCases) {
        SCOPED_TRACE(c.name);
        const int32_t before = sard->m_ChannelSetCount;
        const std::string labelsBefore = Labels(0);
        Link(c.links);
        // The count has to grow only when the names really change. Going from 5.1 to 5.1 with Link
        // Channels keeps the same eight names, so nothing is demanded there.
        if (labelsBefore != c.labels)
            EXPECT_GT(sard->m_ChannelSetCount, before) << "the routing pages notice";
        for (int32_t set = 0; set < 2; ++set)
            for (int32_t i = 0; i < S::SET_SIZE[set]; ++i) {
                SCOPED_TRACE(testing::Message() << "set " << set << " page " << i);
                const bool want = set == 0 ? c.stereo[static_cast<size_t>(i)] : c.surround[static_cast<size_t>(i)];
                EXPECT_EQ(sard->Trim().Set(set).SubPage(i)->Tab().IsVisible(), want);
                EXPECT_EQ(sard->Eq().SubPage(set, i).Tab().IsVisible(), want);
            }
        EXPECT_EQ(sard->Trim().Set(1).SubPage(1)->Tab().Text(0), c.center);
        EXPECT_EQ(sard->Eq().SubPage(1, 1).Tab().Text(0), c.center);
        EXPECT_EQ(Labels(0), c.labels);
        EXPECT_EQ(Labels(1), c.labels);
    }
}

// Sub-page 4 keeps its tab under the main link, so nothing forces it away; opening the EQ page
// still has to choose sub-page 1. The test moves to the Main page before linking so that the
// opening itself makes the choice.
TEST_F(SardEditorTest, OpeningTheEqPageUnderLinkedMainChannelsShowsMain)
{
    Link({1, 0, 0, 0, 0, 0});
    Press(sard->Eq().Tab());
    Press(sard->Eq().SubPage(1, 4).Tab());
    EXPECT_EQ(sard->Eq().Shown(1), 4);
    Press(sard->Main().Tab());
    Link({1, 1, 0, 0, 0, 0});
    Press(sard->Eq().Tab());
    EXPECT_EQ(sard->Eq().Shown(1), 1);
    EXPECT_TRUE(sard->Eq().SubPage(1, 1).IsVisible());
    // On the Trim page the shown sub-page stays unless its tab went away.
    Press(sard->Trim().Tab());
    sard->Trim().Set(1).Show(4);
    Link({1, 0, 0, 0, 0, 0});
    // Unlike sub-page 4, sub-page 2 loses its tab when the main link goes on, so here the Trim
    // page does have to move.
    sard->Trim().Set(1).Show(2);
    Link({1, 1, 0, 0, 0, 0});
    EXPECT_EQ(sard->Trim().Set(1).Shown(), 1) << "Surr. went, Main came";
}

TEST_F(SardEditorTest, SecondChannelTrimFieldsShowOnlyWhileThePairIsUnlinked)
{
    Press(sard->Trim().Tab());
    // Each id belongs to the second channel of a pair, and id - 21 is the same value of the first,
    // whose field must stay visible in every case. With Ch.3&4 linked, 71 = 8 + 63 is hidden and
    // 50 = 8 + 42 remains.
    const struct { const char* name; std::array<int32_t, 6> links; int32_t set, page, id; bool shown; } cases[] = {
        {"Ch.1&2 unlinked", {0, 0, 0, 0, 0, 0}, 0, 0, 28, true},
        {"Ch.1&2 linked", {0, 0, 1, 0, 0, 0}, 0, 0, 28, false},
        {"Ch.1&2 linked: its delay", {0, 0, 1, 0, 0, 0}, 0, 0, 31, false},
        {"Ch.3&4 linked", {0, 0, 0, 1, 0, 0}, 0, 1, 71, false},
        {"Front unlinked", {1, 0, 0, 0, 0, 0}, 1, 0, 29, true},
        {"Surr. linked", {1, 0, 0, 0, 1, 0}, 1, 2, 112, false},
        {"Ch.7&8 in 5.1 linked", {1, 0, 0, 0, 0, 1}, 1, 4, 156, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Link(c.links);
        ParamField* field = AlgoTableBall::FindField(sard->Trim().Set(c.set).SubPage(c.page), c.id);
        // A linked field is hidden, not removed, so the lookup must succeed in every case.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->IsVisible(), c.shown);
        EXPECT_TRUE(AlgoTableBall::FindField(sard->Trim().Set(c.set).SubPage(c.page), c.id - 21)->IsVisible());
    }
    // The centre and the LFE have one channel: two fields in each panel.
    std::vector<ParamField*> fields;
    algotest::CollectWidgets(sard->Trim().Set(1).SubPage(1), fields);
    EXPECT_EQ(fields.size(), 4u);
}

TEST_F(SardEditorTest, MainPageButtonsFollowTheLinkState)
{
    const struct { const char* name; std::array<int32_t, 6> links; const char* bypass; const char* links_shown; } cases[] = {
        {"4 Stereo, Link 3 & 4", {0, 0, 0, 1, 0, 0}, "Ch.1 Ch.2 Ch.3&4 - Ch.5 Ch.6 Ch.7 Ch.8", "1&2 3&4 5&6 7&8"},
        {"5.1 Link Channels", {1, 1, 0, 0, 0, 0}, "- - Main - - - Ch.7 Ch.8", "Main 7&8"},
        {"5.1 Link Channels and 7 & 8", {1, 1, 0, 0, 0, 1}, "- - Main - - - Ch.7&8 -", "Main 7&8"},
        {"5.1 Front", {1, 0, 1, 0, 0, 0}, "L&R/Front - Center LFE Left/Sur. Right/Sur. Ch.7 Ch.8",
         "Main Front Surr. 7&8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Link(c.links);
        // A hidden button is written as "-" and a second caption line follows a slash. A linked
        // pair keeps its first button and hides the second; under the main link the centre's
        // button reads "Main" and the other five main channels show none.
        std::string bypass, shown;
        for (int n = 0; n < 8; ++n) {
            ParamButton& b = sard->Main().BypassButton(n);
            const std::string text = b.Text(0) + (b.Text(1).empty() ? "" : "/" + b.Text(1));
            bypass += (n ? " " : "") + (b.IsVisible() ? text : std::string("-"));
        }
        // Each column has one button per mode. Hidden ones add nothing, so the string lists the
        // visible buttons in column order.
        for (int col = 0; col < 4; ++col)
            for (int m = 0; m < 2; ++m)
                if (sard->Main().LinkButton(col, m).IsVisible())
                    shown += (shown.empty() ? "" : " ") + sard->Main().LinkButton(col, m).Text(0);
        EXPECT_EQ(bypass, c.bypass);
        EXPECT_EQ(shown, c.links_shown);
    }
    // A bypass press sets 2, a second press 1.
    ParamButton& bypass = sard->Main().BypassButton(2);
    bypass.OnLButtonDown(1, 10, 10);
    bypass.OnLButtonUp(1, 10, 10);
    EXPECT_EQ(Value(48), 2);
    // The changed value is distributed between the presses, so the second one starts from 2 and
    // returns to 1.
    device->DistributeChangedParams();
    bypass.OnLButtonDown(1, 10, 10);
    bypass.OnLButtonUp(1, 10, 10);
    EXPECT_EQ(Value(48), 1);
}

// The link buttons look on while their link is on; the "Algorithm" caption and name are 145 wide
// right of a 245-wide name box.
TEST_F(SardEditorTest, LinkButtonsShowTheirLitStateAndTheHeaderItsWidths)
{
    for (int c = 0; c < 4; ++c)
        for (int m = 0; m < 2; ++m) {
            SCOPED_TRACE(testing::Message() << "column " << c << ", mode " << m);
            CheckLitLook(sard->Main().LinkButton(c, m));
        }
    const UiRect name = sard->Main().AlgorithmName().GetRect();
    EXPECT_EQ(name.left, 275);
    EXPECT_EQ(name.Width(), 145);
    EXPECT_EQ(sard->Main().NameBox().GetRect().Width(), 245);
}

TEST_F(SardEditorTest, EqButtonsChooseTheChannelAndTheSubPage)
{
    Link({0, 0, 0, 0, 0, 0});
    Press(sard->Eq().Tab());
    // This sub-page covers channel indexes 4 and 5. A press on button 1 therefore sets m_EqChannel
    // to 4, and the select button moves it to 5, which is selection 1 within the pair's view.
    AlgoSardBall::EQChannelSubPage& page = sard->Eq().SubPage(0, 2);   // "Ch.5&6"
    Press(page.Tab());
    EXPECT_EQ(page.Button(0).Text(0), "Ch.5");
    EXPECT_EQ(page.Button(0).Text(1), "Freq.");
    PressEq(page, 1);
    EXPECT_EQ(sard->m_EqChannel, 4);
    EXPECT_EQ(sard->m_FaderSubPage, 1);
    EXPECT_TRUE(page.Button(1).IsSelected());
    device->faderMasks.clear();
    PressEq(page, AlgoSardBall::EQChannelSubPage::SELECT_BUTTON - AlgoSardBall::EQChannelSubPage::FIRST_BUTTON);
    EXPECT_EQ(sard->m_EqChannel, 5);
    EXPECT_EQ(page.View().GetSelectedChannel(), 1);
    EXPECT_EQ(page.Button(0).Text(0), "Ch.6");
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{DeviceBaseBall::ALL_FADERS});
    // The gain sub-page stays latched while the channel changes. Filter 11 + 105 = 116 still holds
    // 0, so the fader gets 14 + 105 = 119 rather than the gain at 118.
    EXPECT_EQ(Fader(0), 13 + 21 * 5 + 1) << "channel 6's Lo gain; its filter 0 is a notch: the depth";
    PressEq(page, 1);
    EXPECT_EQ(sard->m_FaderSubPage, -1) << "a latched button lets go";

    // Linked, the pair works on its first channel and the buttons name no channel.
    Change(4, 1);
    EXPECT_EQ(page.Button(0).Text(0), "Freq.");
    EXPECT_EQ(page.Button(0).Text(1), "");
    EXPECT_FALSE(page.Button(5).IsVisible());
    // Channel index 5 was selected before the link went on, so 4 and a view selection of 0 show
    // that the pair fell back to its first channel.
    PressEq(page, 0);
    EXPECT_EQ(sard->m_EqChannel, 4);
    EXPECT_EQ(page.View().GetSelectedChannel(), 0);
    sard->SetFaderSubPage(-1);
}

TEST_F(SardEditorTest, AFilterChangeReassignsTheFadersThatDoNotShowIt)
{
    // Bells are set first because a filter at 0 is a notch, and fader 1 would then start on the
    // depth, 14, instead of the gain, 13.
    Set({{11, 20}, {15, 20}, {19, 20}, {23, 20}});
    AlgoSardBall::EQChannelSubPage& page = sard->Eq().SubPage(0, 0);
    Press(sard->Eq().Tab());
    PressEq(page, 3);   // Lo and Mid1: 12, 13, 11, 16, 17, 15
    EXPECT_EQ(Fader(1), 13);
    device->faderMasks.clear();
    Change(11, 10);   // Lo becomes a notch
    ASSERT_FALSE(device->faderMasks.empty());
    // Faders 2 and 5 carry the filters 11 and 15 themselves, so their assignment does not depend
    // on a filter's value and they are left out. Fader 1 does depend on it: 13 for a bell, 14 for
    // a notch, nothing for a cut.
    EXPECT_EQ(device->faderMasks.back(), DeviceBaseBall::ALL_FADERS & ~(1u << 2) & ~(1u << 5));
    EXPECT_EQ(task->GetFaderAssign(1).address.id, 14) << "the gain fader took the depth";
    Change(11, 38);
    EXPECT_FALSE(task->GetFaderAssign(1).IsDeviceParam()) << "a cut has no gain";
    sard->SetFaderSubPage(-1);
}

TEST_F(SardEditorTest, MetersReadTheEightChannels)
{
    for (MeterSection* section : {&sard->InputMeters(), &sard->OutputMeters()}) {
        // Comparing addresses tells which section is being checked and so which base its meter ids
        // count from: strip n reads base + n.
        const int base = section == &sard->InputMeters() ? sard->m_InMeterBase : sard->m_OutMeterBase;
        ASSERT_EQ(section->StripCount(), 8u);
        for (size_t n = 0; n < 8; ++n) {
            EXPECT_EQ(section->Strip(n)->Label(), std::to_string(n + 1));
            EXPECT_EQ(section->Strip(n)->MeterId(), base + static_cast<int>(n));
            EXPECT_EQ(section->Strip(n)->SecondaryOffset(), 16);
        }
    }
}

}  // namespace

}  // namespace AlgoSardBallTestLocal
