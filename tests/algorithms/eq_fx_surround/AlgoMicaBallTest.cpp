/*
 * Drives the Mica equaliser editor on the fader harness and checks both what it shows, such as
 * faders, buttons and texts, and which parameter messages it sends. SetUp seeds two channels of
 * five bands, starts the group with the editor and clears the sent messages, so a test sees only
 * its own. Change plays a value coming from the device, Press a click on a button, and Sent reads
 * back what went out since the last clear. Many expected numbers come from the seeds, such as the
 * left gains of 10 to 50.
 */
#include "algorithms/eq_fx_surround/AlgoMicaBall.h"

#include "algorithms/eq_fx_surround/ParamGroupMica.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AlgoMicaBallTestLocal {

using M = ParamGroupMica;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = M::ALGORITHM;
// Differs from -1, which the fader pages use for an empty place, so a fader without an address in
// this group can be told apart.
constexpr int32_t NO_PARAM = -2;
constexpr int32_t N1 = FADER_NONE;

class MicaEditorTest : public algotest::AlgoFaderHarness {
protected:
    // Tests that run several cases call Stop and then this again, to give each case a new editor
    // with the same seeds.
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        // The left channel's bands on as a frame starts them: an LF shelf, three bells, an HF shelf.
        const int32_t curves[] = {0, 7, 7, 7, 1};
        const int32_t freqs[] = {150, 400, 600, 800, 950};
        // The left gains become 10, 20, 30, 40 and 50. The right channel gets the same curves and
        // frequencies but no switches or gains, so the reset and copy tests can tell the channels
        // apart.
        for (int32_t k = 0; k < M::BAND_COUNT; ++k) {
            seeds[M::BandId(0, k, M::SWITCH)] = 1;
            seeds[M::BandId(0, k, M::CURVE)] = curves[k];
            seeds[M::BandId(0, k, M::FREQ)] = freqs[k];
            seeds[M::BandId(0, k, M::GAIN)] = 10 * (k + 1);
            seeds[M::BandId(1, k, M::CURVE)] = curves[k];
            seeds[M::BandId(1, k, M::FREQ)] = freqs[k];
        }
        Start(std::make_unique<ParamGroupMica>(TYPE, GROUP), std::make_unique<AlgoMicaBall>(1, TYPE, GROUP));
        mica = static_cast<AlgoMicaBall*>(editor.get());
        mica->Notify(NOTIFY_PAGE_ACTIVE, mica, 1);   // as the frame shows a new editor
        // Drops whatever the start itself sent; the tests that compare Sent with a full list rely
        // on this.
        task->sent.clear();
    }
    // Sets the value in the device and then hands the change out, which is when the editor hears
    // of it.
    void Change(int32_t id, int32_t value)
    {
        device->ChangeParamValue(TYPE, GROUP, id, value);
        device->DistributeChangedParams();
    }
    int32_t Fader(int fader)
    {
        ParamAddress address;
        mica->GetFaderParam(fader, address);
        // An address of another type or group counts as no parameter, as does one that
        // GetFaderParam did not fill for this group.
        return address.type == TYPE && address.group == GROUP ? address.id : NO_PARAM;
    }
    FaderRow Faders()
    {
        FaderRow row{};
        for (int f = 0; f < FADER_COUNT; ++f)
            row[static_cast<size_t>(f)] = Fader(f);
        return row;
    }
    // The click goes straight to the button's parent as a notification, with no mouse position
    // involved.
    void Press(UiBall& button) { button.GetParent()->Notify(NOTIFY_ACTIVATED, &button, 0); }
    // The (id, value) pairs the editor sent to the frame since the last clear, in order.
    std::vector<std::pair<int32_t, int32_t>> Sent()
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& bytes : task->sent) {
            // Messages that do not decode as a parameter, or that belong to another group, are
            // passed over.
            if (const auto p = algotest::ReadParamMessage(bytes); p && p->group == GROUP)
                out.emplace_back(p->id, p->value);
        }
        return out;
    }
    // Finds the button by its id, not its place, since a place may be empty, and notifies the
    // editor as the dialog's click would. It returns at once, so the dialog is not read again
    // after the answer.
    void Answer(int32_t id)
    {
        DialogBall& dialog = mica->Question().Dialog();
        for (int32_t place = 0; place < dialog.ButtonCount(); ++place) {
            if (dialog.Button(place) && dialog.Button(place)->GetId() == id) {
                mica->Notify(NOTIFY_ACTIVATED, dialog.Button(place), 0);
                return;
            }
        }
        ADD_FAILURE() << "no dialog button " << id;
    }

    AlgoMicaBall* mica = nullptr;
};

TEST_F(MicaEditorTest, FaderPagesNameTheGainsAndMovesSendTheirEnds)
{
    EXPECT_EQ(editor->m_FaderPageCount, 4);
    // The gain of band k, counted from 0, in channel ch has id 8 + 4k + 22ch: the left channel
    // runs from 8 to 24 and the right from 30 to 46.
    CheckPage(1, {3, 4, 25, 26, -1, -1});
    CheckPage(2, {8, 12, 16, 20, 24, -1});
    CheckPage(3, {30, 34, 38, 42, 46, -1});
}

// The strip starts with bands 1 and 5 on sub-page 0; each row is a sequence of presses from there.
TEST_F(MicaEditorTest, StripChoosesAtMostTwoBandsInBandOrder)
{
    // first and second keep the order in which the bands were chosen, while the faders follow band
    // order. Pressing 0, 4, 3, 1 drops both starting bands and then chooses 3 and 1, so first is 3
    // and second is 1, yet band button 1 has faders 1 to 3.
    const struct {
        const char* name;
        std::vector<int> presses;   // band buttons 0..4, 5 the channel button
        int first, second, subPage;
        FaderRow faders;
    } cases[] = {
        {"bands 1 and 5 at the start", {}, 0, 4, 0, {7, 8, 6, 23, 24, 22}},
        {"a third band drops the first chosen", {1}, 4, 1, 0, {11, 12, 10, 23, 24, 22}},
        {"bands 2 and 4: band 2 on faders 1..3, band 4 on 4..6", {0, 4, 3, 1}, 3, 1, 0, {11, 12, 10, 19, 20, 18}},
        {"dropping the first keeps the second where it was", {0}, 4, -1, 0, {N1, N1, N1, 23, 24, 22}},
        {"dropping the last band leaves the fader pages", {0, 4}, -1, -1, -1, {N1, N1, N1, N1, N1, N1}},
        {"the right channel's row", {5, 2}, 4, 2, 1, {37, 38, 36, 45, 46, 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice of bands would carry over to the next row, so each row starts with a new
        // editor.
        Stop();
        SetUp();
        Press(mica->Main().Tab());
        Press(mica->Eq().Tab());
        EqFaderSetBall& strip = mica->Strip();
        for (const int k : c.presses)
            Press(k == 5 ? strip.ChannelButton() : strip.BandButton(k));
        EXPECT_EQ(strip.First(), c.first);
        EXPECT_EQ(strip.Second(), c.second);
        EXPECT_EQ(editor->m_FaderSubPage, c.subPage);
        // With no band chosen the sub-page is -1 and the faders belong to the ordinary page again,
        // so the row's fader list is not compared.
        if (c.subPage >= 0) {
            FaderRow expected = c.faders;
            // The table marks an empty fader with FADER_NONE, but Faders reports it as NO_PARAM,
            // so the expected row is translated first.
            for (int32_t& id : expected)
                id = id == N1 ? NO_PARAM : id;
            EXPECT_EQ(Faders(), expected);
        }
        // The lit buttons must be exactly the chosen bands; a -1 in first or second matches no
        // button.
        for (int k = 0; k < EqFaderSetBall::BANDS; ++k)
            EXPECT_EQ(strip.BandButton(k).IsSelected(), k == c.first || k == c.second) << "band " << k;
    }
}

TEST_F(MicaEditorTest, AFilterCurveEmptiesItsGainFaderUntilTheCurveChangesBack)
{
    Press(mica->Eq().Tab());
    ASSERT_EQ(editor->m_FaderSubPage, 0);
    // Cleared so that the mask looked for below can only come from the change of curve.
    device->faderMasks.clear();
    Change(M::BandId(0, 0, M::CURVE), 18);   // band 1: 12 dB high-pass
    EXPECT_EQ(Faders(), (FaderRow{7, NO_PARAM, 6, 23, 24, 22}));
    EXPECT_NE(std::find(device->faderMasks.begin(), device->faderMasks.end(), EqFaderSetBall::GAIN_FADERS),
              device->faderMasks.end());
    // Index 1 is the second fader, where the gain of band 1 was; the bell curve below brings id 8
    // back to it.
    EXPECT_EQ(device->GetFaderAssignment(1).address.id, -1);
    Change(M::BandId(0, 0, M::CURVE), 5);   // a bell again
    EXPECT_EQ(device->GetFaderAssignment(1).address.id, 8);
}

TEST_F(MicaEditorTest, BandTextsDropTheirUnitAndTheGainLineOfAFilter)
{
    Press(mica->Eq().Tab());
    EXPECT_EQ(mica->Strip().BandButton(2).Text(0), "1300");   // frequency step 600
    EXPECT_EQ(mica->Strip().BandButton(0).Text(0), "47.3");
    // The third band was seeded with gain 30, which reads 6.0 dB. Its lines are frequency, gain
    // and Q; a filter curve empties the gain line and puts its type in place of the Q.
    AlgoMicaBall::ParamTextButton& band = mica->Eq().Band(0, 2);
    EXPECT_EQ(band.Lines(), (std::array<std::string, 3>{"1300 Hz", "6.0 dB", "Q 1.00"}));
    Change(M::BandId(0, 2, M::CURVE), 19);
    EXPECT_EQ(band.Lines(), (std::array<std::string, 3>{"1300 Hz", "", "12dB LPF"}));
    Change(M::BandId(0, 2, M::FREQ), 1023);
    EXPECT_EQ(mica->Strip().BandButton(2).Text(0), "29500");
}

TEST_F(MicaEditorTest, CompareButtonSwapsTheStoredSettingWithTheDevicesOne)
{
    Press(mica->Eq().Tab());
    EqCompareButton& ab = mica->Eq().Compare();
    // The stored setting equals the device's at the start, so a swap has nothing to send.
    Press(ab);
    EXPECT_TRUE(Sent().empty()) << "A/B right after the start does nothing";
    EXPECT_EQ(ab.ColorIndex(), COLOR_FACE);

    Change(8, -50);   // the frame's gain moves
    EXPECT_TRUE(ab.IsDifferent());
    EXPECT_EQ(ab.ExplicitColor(), EqCompareButton::DIFFERENT_COLOR);
    task->sent.clear();
    // The stored gain of 10 goes to the device and the device's -50 takes its place in the store,
    // so a second press brings -50 back.
    Press(ab);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int32_t, int32_t>>{{8, 10}}));
    EXPECT_EQ(Value(8), 10);
    EXPECT_EQ(ab.Stored(8), -50);
    // The editor now hears of its own change; the two settings still differ, so the button keeps
    // its colour.
    device->DistributeChangedParams();
    EXPECT_EQ(ab.ExplicitColor(), EqCompareButton::DIFFERENT_COLOR);

    Press(mica->Eq().Compare());   // back again
    EXPECT_EQ(Value(8), -50);
    // Mem makes the stored setting equal to the device's, which is why the next press sends
    // nothing.
    Press(mica->Eq().MemButton());
    EXPECT_FALSE(ab.IsDifferent());
    EXPECT_EQ(ab.ColorIndex(), COLOR_FACE);
    task->sent.clear();
    Press(ab);
    EXPECT_TRUE(Sent().empty()) << "A/B right after Mem does nothing";
}

TEST_F(MicaEditorTest, OneSwapSendsTheComparedIdsInIncreasingOrder)
{
    Press(mica->Eq().Tab());
    // The ids are changed out of order, 46, 3, 27, so the increasing order of the messages comes
    // from the swap and not from the changes.
    Change(46, 20);
    Change(3, -100);
    Change(27, 1);
    Change(2, 2);    // the zoom is not compared
    Change(0, 1);    // nor the links
    task->sent.clear();
    Press(mica->Eq().Compare());
    EXPECT_EQ(Sent(), (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {27, 0}, {46, 0}}));
    EXPECT_EQ(Value(2), 2);
    EXPECT_EQ(Value(0), 1);
}

TEST_F(MicaEditorTest, ResetAndCopyHoldTheRelativeLinkOff)
{
    const struct {
        const char* name;
        int32_t relative;
        int32_t button;
    } cases[] = {
        {"reset, unlinked", 0, AlgoMicaBall::RESET},
        {"reset, relative link on", 1, AlgoMicaBall::RESET},
        {"copy left to right, relative link on", 1, AlgoMicaBall::COPY_TO_RIGHT},
        {"copy right to left", 0, AlgoMicaBall::COPY_TO_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        SetUp();
        Change(M::RELATIVE_LINK, c.relative);
        // Sets the right gain of the third band to 33 against 30 on the left, so the direction of
        // a copy can be seen.
        Change(M::BandId(1, 2, M::GAIN), 33);
        task->sent.clear();
        if (c.button == AlgoMicaBall::RESET) {
            Press(mica->Eq().Tab());
            Press(mica->Eq().ResetButton());
        } else {
            Press(mica->Main().Button(c.button));
        }
        const auto sent = Sent();
        // front and back below may not be called on an empty list.
        ASSERT_FALSE(sent.empty());
        // The link goes off in the first message and on again in the last, so everything between
        // is written while the channels are not linked.
        if (c.relative) {
            EXPECT_EQ(sent.front(), std::make_pair(M::RELATIVE_LINK, 0));
            EXPECT_EQ(sent.back(), std::make_pair(M::RELATIVE_LINK, 1));
        }
        EXPECT_EQ(Value(M::RELATIVE_LINK), c.relative);
        if (c.button == AlgoMicaBall::RESET) {
            for (int32_t ch = 0; ch < 2; ++ch) {
                for (int32_t k = 0; k < M::BAND_COUNT; ++k) {
                    // All gains go to 0 in both channels, while the seeded switches and
                    // frequencies must come through unchanged.
                    EXPECT_EQ(Value(M::BandId(ch, k, M::GAIN)), 0);
                    EXPECT_EQ(Value(M::BandId(ch, k, M::SWITCH)), ch == 0 ? 1 : 0) << "switches stay";
                    EXPECT_NE(Value(M::BandId(ch, k, M::FREQ)), 0) << "frequencies stay";
                }
            }
        } else {
            const bool toRight = c.button == AlgoMicaBall::COPY_TO_RIGHT;
            for (int32_t i = 0; i < M::CHANNEL_SIZE; ++i)
                EXPECT_EQ(Value(M::IN_GAIN + i), Value(M::IN_GAIN + M::CHANNEL_SIZE + i)) << "id " << i;
            // A copy to the right leaves the left gain at its seeded 30; a copy to the left brings
            // over the 33.
            EXPECT_EQ(Value(M::BandId(0, 2, M::GAIN)), toRight ? 30 : 33);
        }
    }
}

TEST_F(MicaEditorTest, AbsoluteLinkAsksFirstAndHidesTheRightChannel)
{
    Press(mica->Main().Button(AlgoMicaBall::ABSOLUTE));
    ASSERT_TRUE(mica->Question().IsShown());
    EXPECT_EQ(mica->Question().Dialog().Line(0), "If you choose to link the channels,");
    // The value stays as it was while the question is open.
    EXPECT_EQ(Value(M::ABSOLUTE_LINK), 0);
    // Button 53 declines and leaves the link off; button 52, used below, accepts and sets it.
    Answer(53);
    EXPECT_FALSE(mica->Question().IsShown());
    EXPECT_EQ(Value(M::ABSOLUTE_LINK), 0);

    Press(mica->Main().Button(AlgoMicaBall::ABSOLUTE));
    Answer(52);
    // The accepted value is handed out here, before the checks of what the editor hides.
    device->DistributeChangedParams();
    EXPECT_EQ(Value(M::ABSOLUTE_LINK), 1);
    EXPECT_TRUE(mica->Main().Button(AlgoMicaBall::ABSOLUTE).IsSelected());
    EXPECT_FALSE(mica->Main().Button(AlgoMicaBall::RELATIVE).IsVisible());
    EXPECT_FALSE(mica->Main().Field(3).IsVisible());
    Press(mica->Eq().Tab());
    EXPECT_FALSE(mica->Strip().ChannelButton().IsVisible());
    EXPECT_EQ(mica->Eq().Caption().Text(), "Band Select");
    Press(mica->Main().Tab());

    Press(mica->Main().Button(AlgoMicaBall::ABSOLUTE));   // unlinking asks nothing
    EXPECT_FALSE(mica->Question().IsShown());
    EXPECT_EQ(Value(M::ABSOLUTE_LINK), 0);
    EXPECT_TRUE(mica->Main().Button(AlgoMicaBall::RELATIVE).IsVisible());

    Change(M::RELATIVE_LINK, 1);   // with the relative link on there is no absolute one
    EXPECT_FALSE(mica->Main().Button(AlgoMicaBall::ABSOLUTE).IsVisible());
}

TEST_F(MicaEditorTest, ZoomViewShowsTheLargeGraphAndTheStrip)
{
    Press(mica->ZoomButton());
    EXPECT_TRUE(mica->LargeGraph().IsVisible());
    EXPECT_TRUE(mica->Strip().IsVisible());
    EXPECT_TRUE(mica->ScaleButton().IsVisible());
    EXPECT_FALSE(mica->InputMeters().IsVisible());
    EXPECT_EQ(editor->m_FaderSubPage, 0);
    // Each press moves the zoom one step on, 0 to 1 to 2, and a third press wraps it back to 0.
    Press(mica->ScaleButton());
    Press(mica->ScaleButton());
    EXPECT_EQ(Value(M::ZOOM), 2);
    Press(mica->ScaleButton());
    EXPECT_EQ(Value(M::ZOOM), 0);
    Press(mica->ZoomButton());
    EXPECT_FALSE(mica->LargeGraph().IsVisible());
    EXPECT_FALSE(mica->Strip().IsVisible()) << "back on the Main page";
    // Leaving the zoom returns to the Main page, which has no strip, so the faders leave the
    // sub-page as well.
    EXPECT_EQ(editor->m_FaderSubPage, -1);
    EXPECT_TRUE(mica->InputMeters().IsVisible());
}

TEST_F(MicaEditorTest, GraphComputesBothChannelsAnewWhenTheSelectedOneChanges)
{
    EqGraphBall& graph = mica->LargeGraph();
    graph.SetVisible(true);
    Render(graph);
    // The count is of the bands computed in the last drawing, so each Render must come before the
    // counts it is meant to explain.
    EXPECT_EQ(graph.Curve(0).LastRecomputedBands(), 5);
    Render(graph);
    EXPECT_EQ(graph.Curve(0).LastRecomputedBands(), 0) << "nothing changed";
    Change(M::BandId(0, 3, M::GAIN), -20);
    Render(graph);
    EXPECT_EQ(graph.Curve(0).LastRecomputedBands(), 1) << "only the changed band";
    EXPECT_EQ(graph.Curve(1).LastRecomputedBands(), 0);
    // A change of the selected channel alters no band value, yet both curves are computed in full,
    // five bands each.
    graph.SetSelectedChannel(1);
    Render(graph);
    EXPECT_EQ(graph.Curve(0).LastRecomputedBands(), 5);
    EXPECT_EQ(graph.Curve(1).LastRecomputedBands(), 5);

    Change(M::ABSOLUTE_LINK, 1);   // linked: one curve, the left one, whatever was selected
    EXPECT_EQ(graph.GetSelectedChannel(), 0);
    // While the channels are linked, a request for the right one is not taken and the selection
    // stays at 0.
    graph.SetSelectedChannel(1);
    EXPECT_EQ(graph.GetSelectedChannel(), 0);
}

}  // namespace AlgoMicaBallTestLocal
