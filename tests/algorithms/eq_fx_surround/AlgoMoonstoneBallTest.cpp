/*
 * Checks how the Moonstone editor turns button presses, mouse clicks, fader moves and parameter
 * changes into visible widgets, fader assignments and sent messages. The fixture seeds the
 * parameters, starts a device with a new parameter group and editor, and clears the message log,
 * so what a test reads back comes from its own actions. The tests then act through the fixture's
 * helpers and compare widgets, parameter values or the log. Channels, bands and link buttons count
 * from 0 in the calls but from 1 in the texts, so channel index 3 is "Ch.4".
 */
#include "algorithms/eq_fx_surround/AlgoMoonstoneBall.h"

#include "algorithms/eq_fx_surround/ParamGroupMoonstone.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AlgoMoonstoneBallTestLocal {

using M = ParamGroupMoonstone;
using Ed = AlgoMoonstoneBall;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = M::ALGORITHM;
constexpr int32_t NO_PARAM = -2;
constexpr int SELECTOR_FADER = 5;
// The fader position that reaches the selector's last entry; with four entries, position 75, about
// a third of it, reaches entry 1.
constexpr uint8_t TOP = 224;

// A channel's link parameter holds 0 for no group, 1 for Link A, 2 for Link B and 3 for Link C, so
// a channel is in one group at most.
int32_t LinkId(int32_t channel)
{
    return M::ChannelId(M::LINK, channel);
}

// Runs one device and editor at a time. Begin replaces both, so widget references taken before a
// Begin must not be used after it.
class MoonstoneEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Begin({});
    }
    // A fresh device and editor whose channels start in these link groups (channel 1 first); every
    // band on as a bell with a gain of its own.
    void Begin(const std::vector<int32_t>& links)
    {
        Stop();
        seeds.clear();
        for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
            for (int32_t k = 0; k < M::BAND_COUNT; ++k) {
                seeds[M::BandId(c, k, M::SWITCH)] = 1;
                seeds[M::BandId(c, k, M::CURVE)] = 7;
                seeds[M::BandId(c, k, M::FREQ)] = 150 + 200 * k;
                // Differs between the bands of a channel and between the channels of a band, and
                // is nowhere 0. Channel 6's band 5 gets 5 * 5 + 5 = 30, the value the compare test
                // expects back.
                seeds[M::BandId(c, k, M::GAIN)] = 5 * (k + 1) + c;
            }
        }
        // A list shorter than the channel count leaves the other link parameters unseeded, as
        // SetUp's empty list does.
        for (size_t c = 0; c < links.size(); ++c)
            seeds[LinkId(static_cast<int32_t>(c))] = links[c];
        Start(std::make_unique<M>(TYPE, GROUP), std::make_unique<Ed>(1, TYPE, GROUP));
        moon = static_cast<Ed*>(editor.get());
        moon->Notify(NOTIFY_PAGE_ACTIVE, moon, 1);   // as the frame shows a new editor
        // Whatever the start has sent must not count as the result of a test's own actions.
        task->sent.clear();
    }
    FaderRow Faders()
    {
        FaderRow row{};
        for (int f = 0; f < FADER_COUNT; ++f)
            row[static_cast<size_t>(f)] = Fader(f);
        return row;
    }
    void Press(UiBall& button) { button.GetParent()->Notify(NOTIFY_ACTIVATED, &button, 0); }
    // Goes through the button's own mouse handlers, then distributes the changed parameters so
    // that lamps and colours have followed before the test looks.
    void Click(ButtonBall& button)
    {
        button.OnLButtonDown(0, 1, 1);
        button.OnLButtonUp(0, 1, 1);
        device->DistributeChangedParams();
    }
    // Reads the log in sending order as pairs of id and value. Messages that are not parameter
    // messages, or that belong to another group, are left out, and the log is not cleared.
    std::vector<std::pair<int32_t, int32_t>> Sent()
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& bytes : task->sent) {
            if (const auto p = algotest::ReadParamMessage(bytes); p && p->group == GROUP)
                out.emplace_back(p->id, p->value);
        }
        return out;
    }
    bool FaderOverridden()
    {
        FaderAssignment held;
        return device->GetFaderOverride(SELECTOR_FADER, held);
    }
    // The selector's fader moved to the entry's place, then one idle tick.
    void SlideSelector(uint8_t position)
    {
        Move(SELECTOR_FADER, position);
        moon->Selector().Tick(0, 0);
    }

    Ed* moon = nullptr;
};

TEST_F(MoonstoneEditorTest, FaderPagesNameTheInputAndOutputGains)
{
    EXPECT_EQ(editor->m_FaderPageCount, 3);
    CheckPage(1, {1, 24, 47, 70, 93, 116});
    CheckPage(2, {2, 25, 48, 71, 94, 117});
}

TEST_F(MoonstoneEditorTest, LinkButtonsWorkOnlyWhileLinkingIsLatched)
{
    Ed::MainPage& main = moon->Main();
    EXPECT_EQ(main.LinkButton(1, 3).Text(0), "Ch.4");
    Click(main.LinkButton(1, 3));
    EXPECT_TRUE(Sent().empty()) << "not latched: nothing happens";

    Press(main.LinkingButton());
    EXPECT_TRUE(main.LinkingButton().IsSelected());
    Click(main.LinkButton(1, 3));   // channel 4 joins Link B
    Click(main.LinkButton(1, 1));   // channel 2 too
    // The value is the button's group index plus one: LinkButton(1, 3) writes 2 to channel 4's
    // link parameter.
    EXPECT_EQ(Value(LinkId(3)), 2);
    EXPECT_TRUE(main.LinkButton(1, 3).IsLit());
    EXPECT_EQ(main.LinkButton(1, 3).ExplicitColor(), Ed::LINK_LIT_COLOR);
    EXPECT_FALSE(main.LinkButton(0, 3).IsLit());
    EXPECT_EQ(main.LinkButton(0, 3).ExplicitColor(), UiTheme::NO_COLOR);
    // A channel has a single link parameter, so writing 1 over 2 joins Link A and leaves Link B in
    // one step.
    Click(main.LinkButton(0, 3));   // and moves to Link A
    EXPECT_EQ(Value(LinkId(3)), 1);
    Click(main.LinkButton(0, 3));   // a lit button leaves the group
    EXPECT_EQ(Value(LinkId(3)), 0);

    Press(main.LinkingButton());
    task->sent.clear();
    Click(main.LinkButton(2, 0));
    EXPECT_TRUE(Sent().empty()) << "released again";
}

// SelectChannel settles on the lowest-numbered channel of the group that the requested one belongs
// to. With links {0, 2, 0, 2, 0, 0} a request for index 3 ends at index 1, and the caption names
// Link B. An index outside the channels falls back to 0.
TEST_F(MoonstoneEditorTest, SelectingAChannelShowsItsGroupsFirstChannel)
{
    const struct {
        const char* name;
        std::vector<int32_t> links;
        int32_t select, selected;
        const char* caption;
    } cases[] = {
        {"an unlinked channel", {0, 0, 0, 0, 0, 0}, 3, 3, "Channel 4 Band Select"},
        {"channel 4 with channel 2 in Link B", {0, 2, 0, 2, 0, 0}, 3, 1, "Link B Band Select"},
        {"the group's first channel itself", {0, 0, 1, 0, 0, 1}, 2, 2, "Link A Band Select"},
        {"the last channel of Link C", {0, 0, 0, 0, 3, 3}, 5, 4, "Link C Band Select"},
        {"a channel outside the six", {0, 0, 0, 0, 0, 0}, 6, 0, "Channel 1 Band Select"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.links);
        // The strips and the fader sub-page follow the selection on this page; on the Main page
        // the strip is hidden and the sub-page is -1.
        Press(moon->Eq().Tab());
        moon->SelectChannel(c.select);
        EXPECT_EQ(moon->SelectedChannel(), c.selected);
        EXPECT_EQ(moon->Eq().Caption().Text(), c.caption);
        for (int32_t ch = 0; ch < M::CHANNEL_COUNT; ++ch) {
            EXPECT_EQ(moon->Eq().Graph(ch).IsVisible(), ch == c.selected) << "graph " << ch;
            EXPECT_EQ(moon->Strip(ch).IsVisible(), ch == c.selected) << "strip " << ch;
            EXPECT_EQ(moon->Eq().Band(ch, 2).IsVisible(), ch == c.selected) << "band buttons " << ch;
        }
        EXPECT_EQ(editor->m_FaderSubPage, c.selected);
    }
}

// First() is the older of the two chosen bands and Second() the newer; choosing a third drops the
// older. From bands 1 and 5, a press on band 2 leaves First() at 4 and Second() at 1. The choice
// is carried along when another channel is selected.
TEST_F(MoonstoneEditorTest, TheBandChoiceMovesWithTheSelectedChannel)
{
    Press(moon->Eq().Tab());
    EqFaderSetBall& first = moon->Strip(0);
    Press(first.BandButton(1));   // bands 5 and 2 chosen: band 1 dropped
    ASSERT_EQ(first.First(), 4);
    moon->SelectChannel(3);
    EqFaderSetBall& now = moon->Strip(3);
    EXPECT_EQ(now.First(), 4);
    EXPECT_EQ(now.Second(), 1);
    for (int k = 0; k < EqFaderSetBall::BANDS; ++k)
        EXPECT_EQ(now.BandButton(k).IsSelected(), k == 1 || k == 4) << "band " << k;
    EXPECT_EQ(editor->m_FaderSubPage, 3);
    // Band 2, then band 5 of channel 4: frequency, gain, curve.
    const FaderRow expected{M::BandId(3, 1, M::FREQ), M::BandId(3, 1, M::GAIN), M::BandId(3, 1, M::CURVE),
                            M::BandId(3, 4, M::FREQ), M::BandId(3, 4, M::GAIN), M::BandId(3, 4, M::CURVE)};
    // The faders go by band number, not by order of choice: band 2 takes the first three although
    // band 5 was chosen before it.
    EXPECT_EQ(Faders(), expected);
    Change(M::BandId(3, 4, M::CURVE), 19);   // a low-pass has no gain
    EXPECT_EQ(Fader(4), NO_PARAM);
    EXPECT_EQ(now.BandButton(1).Text(0), "207") << "the strip shows its own channel's frequencies";

    // Pressing a chosen band takes it out of the choice. With both gone, First() is -1 and the
    // sub-page is given up.
    Press(now.BandButton(1));
    Press(now.BandButton(4));   // nothing chosen: the fader pages apply
    EXPECT_EQ(editor->m_FaderSubPage, -1);
    // An empty choice is carried over like any other, so channel 1 does not get its earlier bands
    // back.
    moon->SelectChannel(0);
    EXPECT_EQ(moon->Strip(0).First(), -1);
    EXPECT_EQ(editor->m_FaderSubPage, -1);
}

// Zoom works as an Eq view even from the Main page: it activates the selector and hands the faders
// sub-page 0, channel 1's. Leaving zoom restores the state of the page beneath, and a tab pressed
// while zoomed ends the zoom.
TEST_F(MoonstoneEditorTest, PagesAndZoomHandTheSelectorAndTheFaders)
{
    const struct {
        const char* name;
        std::vector<int> presses;   // 0 Main, 1 Eq, 2 Levels, 4 Zoom
        bool selector;
        int32_t subPage;
        bool strip, large;
    } cases[] = {
        {"the Main page at the start", {}, false, -1, false, false},
        {"the Eq page", {1}, true, 0, true, false},
        {"the Levels page", {1, 2}, false, -1, false, false},
        {"zoom from the Main page", {4}, true, 0, true, true},
        {"zoom off back on the Main page", {4, 4}, false, -1, false, false},
        {"zoom off back on the Eq page", {1, 4, 4}, true, 0, true, false},
        {"a tab while zoomed", {4, 2}, false, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin({});
        for (const int p : c.presses) {
            if (p == 4)
                Press(moon->ZoomButton());
            else
                Press(p == 0 ? moon->Main().Tab() : p == 1 ? moon->Eq().Tab() : moon->Levels().Tab());
        }
        EXPECT_EQ(moon->Selector().IsActive(), c.selector);
        EXPECT_EQ(editor->m_FaderSubPage, c.subPage);
        EXPECT_EQ(moon->Strip(0).IsVisible(), c.strip);
        EXPECT_EQ(moon->LargeGraph(0).IsVisible(), c.large);
        EXPECT_EQ(moon->ScaleButton().IsVisible(), c.large);
        EXPECT_EQ(moon->InputMeters().IsVisible(), !c.large);
    }
}

TEST_F(MoonstoneEditorTest, TheSelectorsFaderPicksChannelsAndGroupsUntilTheEqPageIsLeft)
{
    // Linked channels share one entry, which makes four: channel 1, the group 2,4,5, channel 3 and
    // channel 6. That is why the override's maximum is 3.
    Begin({0, 2, 0, 2, 2, 0});
    moon->Selector().OnLButtonDown(0, 5, 5);
    EXPECT_FALSE(moon->Selector().InFaderMode()) << "inactive on the Main page";
    Press(moon->Eq().Tab());
    moon->Selector().OnLButtonDown(0, 5, 5);
    ASSERT_TRUE(moon->Selector().InFaderMode());
    FaderAssignment held;
    ASSERT_TRUE(device->GetFaderOverride(SELECTOR_FADER, held));
    EXPECT_EQ(held.maximum, 3);

    SlideSelector(TOP);   // entry 3: channel 6
    EXPECT_EQ(moon->SelectedChannel(), 5);
    SlideSelector(75);    // entry 1: the group of 2, 4, 5
    EXPECT_EQ(moon->SelectedChannel(), 1);
    EXPECT_EQ(moon->Eq().Caption().Text(), "Link B Band Select");
    EXPECT_EQ(moon->Selector().EntryText(moon->Selector().CurrentEntry()), "2,4,5");

    Press(moon->Levels().Tab());
    EXPECT_FALSE(moon->Selector().InFaderMode());
    EXPECT_FALSE(FaderOverridden()) << "the sixth fader has its parameter back";
    EXPECT_EQ(Fader(SELECTOR_FADER), NO_PARAM) << "the fader page's default holds";

    Press(moon->Eq().Tab());
    moon->Selector().OnLButtonDown(0, 5, 5);
    ASSERT_TRUE(FaderOverridden());
    // Hiding the editor has to give the fader back too, though the Eq page is still the chosen
    // one. Otherwise the fader would stay bound to a selector that is out of sight.
    moon->Notify(NOTIFY_PAGE_ACTIVE, moon, 0);   // the editor hidden
    EXPECT_FALSE(FaderOverridden());
    EXPECT_EQ(editor->m_FaderSubPage, -1);
}

// The stored state has channels 2 and 4 in Link A. Afterwards both are unlinked and one gain goes
// from its seeded 30 to -40, so Compare has three differing parameters to send and sends no
// others.
TEST_F(MoonstoneEditorTest, CompareSwapsTheLinkGroupsTooAndSelectsAgain)
{
    Press(moon->Eq().Tab());
    Change(LinkId(1), 1);
    Change(LinkId(3), 1);
    Press(moon->Eq().MemButton());
    Change(LinkId(1), 0);
    Change(LinkId(3), 0);
    Change(M::BandId(5, 4, M::GAIN), -40);
    Change(M::SCALE, 2);
    // With the links cleared, channel 4 stands alone and stays selected, so the later move to
    // index 1 is the work of Compare.
    moon->SelectChannel(3);
    ASSERT_EQ(moon->SelectedChannel(), 3);
    task->sent.clear();
    Press(moon->Eq().Compare());
    EXPECT_EQ(Sent(), (std::vector<std::pair<int32_t, int32_t>>{{LinkId(1), 1}, {LinkId(3), 1}, {M::BandId(5, 4, M::GAIN), 30}}));
    EXPECT_EQ(Value(M::SCALE), 2) << "the scale is not compared";
    EXPECT_EQ(moon->SelectedChannel(), 1) << "channel 4 is now in channel 2's group";
    EXPECT_EQ(moon->Eq().Caption().Text(), "Link A Band Select");
}

TEST_F(MoonstoneEditorTest, ResetZeroesTheThirtyBandGainsAndNothingElse)
{
    Press(moon->Eq().Tab());
    Press(moon->Eq().ResetButton());
    // Six channels of five bands; each seeded gain is above 0, so each reset is a real change with
    // a message of its own.
    EXPECT_EQ(Sent().size(), 30u);
    for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
        for (int32_t k = 0; k < M::BAND_COUNT; ++k) {
            EXPECT_EQ(Value(M::BandId(c, k, M::GAIN)), 0);
            EXPECT_EQ(Value(M::BandId(c, k, M::SWITCH)), 1);
            EXPECT_EQ(Value(M::BandId(c, k, M::FREQ)), 150 + 200 * k);
        }
    }
}

TEST_F(MoonstoneEditorTest, BandButtonsKeepTheGainLineForEveryCurve)
{
    Press(moon->Eq().Tab());
    EqBandTextButton& band = moon->Eq().Band(2, 0);
    EXPECT_EQ(band.Lines(), (std::array<std::string, 3>{"47.3 Hz", "1.4 dB", "Q 1.00"}));
    // The filter's name replaces the Q line while the gain line stays, unlike the strip, whose
    // gain fader goes empty for a low-pass.
    Change(M::BandId(2, 0, M::CURVE), 21);
    EXPECT_EQ(band.Lines(), (std::array<std::string, 3>{"47.3 Hz", "1.4 dB", "24dB LPF"}));
}

TEST_F(MoonstoneEditorTest, ScaleCyclesAndEachLargeGraphDrawsItsOwnChannel)
{
    Press(moon->ZoomButton());
    for (const int32_t want : {1, 2, 0}) {
        Press(moon->ScaleButton());
        EXPECT_EQ(Value(M::SCALE), want);
    }
    moon->SelectChannel(4);
    EXPECT_FALSE(moon->LargeGraph(0).IsVisible());
    EXPECT_TRUE(moon->LargeGraph(4).IsVisible());
    EqGraphBall& graph = moon->LargeGraph(4);
    // The counter tells how many bands the last render had to work out: five the first time, none
    // after a change in another channel, one after a change in a band of its own. Without this
    // first render the later counts would not stand for the changes alone.
    Render(graph);
    EXPECT_EQ(graph.Curve(0).LastRecomputedBands(), 5);
    Change(M::BandId(3, 2, M::GAIN), -20);   // another channel's band
    Render(graph);
    EXPECT_EQ(graph.Curve(0).LastRecomputedBands(), 0);
    Change(M::BandId(4, 2, M::GAIN), -20);
    Render(graph);
    EXPECT_EQ(graph.Curve(0).LastRecomputedBands(), 1);
}

}  // namespace AlgoMoonstoneBallTestLocal
