/*
 * Drives the multiband pages as a user would, without a device behind them. A test writes
 * parameter values into the fixture's map, asks the page to update its labels or mode, and then
 * looks at texts, visibility and the selected channel. Button presses are sent as notifications,
 * and their effect is read from the editor's m_FaderSubPage, which the pages share. Parameter 2 is
 * the channel mode throughout, and a change to it shows up once the page's update method has been
 * called.
 */
#include "device/AlgoBall.h"
#include "device/multiband/MultibandEqPage.h"
#include "device/multiband/MultibandFiveBandPage.h"
#include "device/multiband/MultibandLimitPage.h"
#include "device/multiband/MultibandLoudnessPage.h"
#include "device/multiband/MultibandMainPage.h"
#include "tests/ui/widgets/KitFixture.h"

#include <gtest/gtest.h>

#include <map>

// This file's own names, apart from those of the files compiled with it.
namespace MultibandPagesTestLocal {

namespace {

// The kit's pages under a bare editor (no device): values come from the test's map through the
// reader the pages are given, the fader sub-page is the editor's own.
class MultibandPagesTest : public KitTest {
protected:
    // The base fixture must come first, because the editor is created under its root.
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(editor.CreateMember(AlgoBall::BALL_ID, 0, 0, 800, 600, &root));
    }
    // The reader captures the fixture rather than a copy of the map, so a page sees values written
    // after it was created. Pages are locals of the tests and therefore die before the map they
    // read.
    MultibandPanel::ParamReader Reader()
    {
        return [this](int32_t id) {
            const auto it = values.find(id);
            return it == values.end() ? 0 : it->second;
        };
    }
    // Sends the page the notification of an activated button directly, so no mouse input or hit
    // testing is involved.
    void Press(UiBall& page, ButtonBall& button) { page.Notify(NOTIFY_ACTIVATED, &button, 0); }

    const UiRect rect{70, 0, 450, 440};
    std::map<int32_t, int32_t> values;
    AlgoBall editor{0, 1, 2};
};

TEST_F(MultibandPagesTest, FiveBandPageShowsOneStereoCompressorAndForcesIt)
{
    MultibandFiveBandPage page;
    // The map is still empty, so mode 0 is read and the page opens in stereo.
    page.CreatePage(1002, 14, 120, rect, &editor, nullptr, Reader());
    EXPECT_TRUE(page.Comp(0).IsVisible());
    EXPECT_FALSE(page.Comp(1).IsVisible());

    values[2] = 1;
    page.UpdateChannelLabels();
    page.Notify(NOTIFY_ACTIVATED, &page.Comp(1).Tab(), 0);
    EXPECT_EQ(page.ActiveComp(), 1);
    EXPECT_TRUE(page.Comp(1).IsVisible());
    // With two channels the first line is the channel letter and the second the function. In
    // stereo there is no letter, so the function moves up to the first line, as checked below for
    // Thresh.
    EXPECT_EQ(page.Comp(1).Button(2).Text(0), "B");
    EXPECT_EQ(page.Comp(1).Button(2).Text(1), "Ratio");

    // Compressor B is the active one at this moment. Returning to stereo hides its tab, so the
    // page must also switch back to A, or the user would be left on a page with no way off it.
    values[2] = 0;
    page.UpdateChannelLabels();
    EXPECT_EQ(page.ActiveComp(), 0);
    EXPECT_TRUE(page.Comp(0).IsVisible());
    EXPECT_FALSE(page.Comp(1).IsVisible());
    EXPECT_EQ(page.Comp(0).Tab().Text(0), "L / R");
    EXPECT_FALSE(page.Comp(1).Tab().IsVisible());
    EXPECT_EQ(page.Comp(0).Button(0).Text(0), "Thresh");
    EXPECT_EQ(page.Comp(0).Button(0).Text(1), "");

    values[2] = 2;
    page.UpdateChannelLabels();
    EXPECT_EQ(page.Comp(0).Tab().Text(0), "M");
    EXPECT_EQ(page.Comp(1).Tab().Text(0), "S");
    EXPECT_TRUE(page.Comp(1).Tab().IsVisible());
    // Xovers serves both channels, so it carries no letter even in a two-channel mode.
    EXPECT_EQ(page.Comp(1).Button(5).Text(0), "Xovers");
    EXPECT_EQ(page.Comp(1).Button(5).Text(1), "");
}

// A button whose first line is empty draws no text at all: a frame's channel-mode word outside 0..5
// must still give the EQ and 5Band group buttons their channel letter.
TEST_F(MultibandPagesTest, GroupButtonsKeepALabelForAModeWordOutsideTheModes)
{
    MultibandEqPage eq;
    MultibandFiveBandPage fiveBand;
    eq.CreatePage(1002, 14, 120, rect, &editor, nullptr, Reader());
    fiveBand.CreatePage(1003, 14, 176, rect, &editor, nullptr, Reader());
    // One word above the valid modes and one below, so both ends are covered.
    for (int32_t word : {30, -2}) {
        SCOPED_TRACE(word);
        values[2] = word;
        eq.UpdateChannelLabels();
        fiveBand.UpdateChannelLabels();
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(eq.Button(k).Text(0).empty());
            EXPECT_FALSE(fiveBand.Comp(0).Button(k).Text(0).empty());
        }
    }
}

TEST_F(MultibandPagesTest, CompressorButtonsSetAndClearTheFaderSubPage)
{
    MultibandFiveBandPage page;
    page.CreatePage(1002, 14, 120, rect, &editor, nullptr, Reader());
    page.SetActive(true);
    page.Notify(NOTIFY_ACTIVATED, &page.Comp(1).Tab(), 0);
    MultibandCompPage& b = page.Comp(1);
    // Button 2 of compressor B stands for sub-page 10 + 2 = 12; the second press finds it lit and
    // clears it to -1.
    Press(b, b.Button(2));
    EXPECT_EQ(editor.m_FaderSubPage, 12);
    EXPECT_TRUE(b.Button(2).IsSelected());
    Press(b, b.Button(2));
    EXPECT_EQ(editor.m_FaderSubPage, -1);
    EXPECT_FALSE(b.Button(2).IsSelected());
    Press(page.Comp(0), page.Comp(0).Button(5));
    EXPECT_EQ(editor.m_FaderSubPage, 15);
    // Hiding a compressor page gives the faders back to the fader page.
    page.Comp(0).Notify(NOTIFY_PAGE_ACTIVE, &page.Comp(0), 0);
    EXPECT_EQ(editor.m_FaderSubPage, -1);
}

TEST_F(MultibandPagesTest, EqPageSelectsChannelsAndBandSubPages)
{
    MultibandEqPage page;
    page.CreatePage(1003, 14, 176, rect, &editor, nullptr, Reader());
    page.SetActive(true);
    values[2] = 0;
    page.UpdateChannelLabels();
    // Button 5 switches between the channels, which has no meaning in stereo, so it is hidden
    // there.
    EXPECT_FALSE(page.Button(5).IsVisible());
    EXPECT_EQ(page.Button(3).Text(0), "Lo");

    values[2] = 2;
    page.UpdateChannelLabels();
    EXPECT_TRUE(page.Button(5).IsVisible());
    EXPECT_EQ(page.Button(5).Text(1), "M / S");
    EXPECT_EQ(page.Button(0).Text(0), "M");
    // Each press flips the channel. The page and its view must agree on it, and the letters on the
    // band buttons follow.
    Press(page, page.Button(5));
    EXPECT_EQ(page.SelectedChannel(), 1);
    EXPECT_EQ(page.View().GetSelectedChannel(), 1);
    EXPECT_EQ(page.Button(0).Text(0), "S");
    Press(page, page.Button(5));
    EXPECT_EQ(page.View().GetSelectedChannel(), 0);

    Press(page, page.Button(3));
    EXPECT_EQ(editor.m_FaderSubPage, 3);
    EXPECT_TRUE(page.Button(3).IsSelected());
    Press(page, page.Button(3));
    EXPECT_EQ(editor.m_FaderSubPage, -1);

    // Mode 0 forces channel A.
    Press(page, page.Button(5));
    // The press just before selected channel B, so this change of mode has something to undo.
    values[2] = 0;
    page.UpdateChannelLabels();
    EXPECT_EQ(page.View().GetSelectedChannel(), 0);
}

TEST_F(MultibandPagesTest, EqViewDrawsChannelBOnlyOutsideStereo)
{
    MultibandEqPage page;
    page.CreatePage(1003, 14, 176, rect, &editor, nullptr, Reader());
    // Channel A flat bells; channel B a +15 dB bell at 1 kHz in its Mid slot.
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t slot : {0, 2, 3}) {
            // Filter 27 falls among the parametric values 17..33, and gain 120 is 0 dB, so the
            // curves start flat.
            const int32_t base = 65 + 16 * c + 4 * slot;
            values[base] = 27;
            values[base + 1] = 136;
            values[base + 2] = 120;
        }
    const auto render = [&] { return Render(page.View()); };
    values[2] = 0;
    const ImageView flatStereo = render();
    values[2 + 0] = 0;
    // Channel B starts at 65 + 16 = 81, its Mid slot 2 adds 8 and the gain adds 2, giving id 91.
    // The value 270 is (270 - 120) / 10 = 15 dB.
    values[81 + 8 + 2] = 270;
    const ImageView boostedStereo = render();
    values[2] = 1;
    const ImageView boostedDual = render();
    // Compares row by row over the pixels' three bytes, so anything between the end of one row and
    // the start of the next does not count. Both canvases must have the same size, which holds as
    // they come from the same view.
    const auto same = [](const ImageView& a, const ImageView& b) {
        for (int32_t y = 0; y < a.Height(); ++y)
            if (!std::equal(a.Row(y), a.Row(y) + a.Width() * 3, b.Row(y)))
                return false;
        return true;
    };
    // Two blank canvases would also compare equal, so the view must first be shown to draw
    // something.
    EXPECT_FALSE(IsBlack(flatStereo));
    EXPECT_TRUE(same(flatStereo, boostedStereo));
    EXPECT_FALSE(same(flatStereo, boostedDual));
}

TEST_F(MultibandPagesTest, MainLoudnessAndLimitPagesFollowModeAndLink)
{
    MultibandMainPage main;
    MultibandLoudnessPage loudness;
    MultibandLimitPage limit;
    main.CreatePage(1000, 14, 8, rect, &editor, "Iolite", nullptr, Reader());
    loudness.CreatePage(1001, 14, 64, rect, &editor, nullptr, Reader());
    limit.CreatePage(1004, 14, 232, rect, &editor, nullptr, Reader());
    struct Case { int32_t mode, link; bool phaseB, inputB, delayB, trimB, outputB, secondLimit; };
    // The second limiter's controls depend on the link alone, the other columns on the mode. The
    // same three pages serve all rows, so controls hidden by mode 4 have to reappear for mode 2.
    // Mode 9 must match mode 5: unclamped, the label lookup would show the B controls again, as it
    // does for 6.
    const Case cases[] = {
        {0, 0, true, true, false, false, false, true},
        {1, 1, true, true, true, true, true, false},
        {4, 0, false, false, false, false, true, true},
        {2, 0, true, true, false, true, false, true},
        {9, 0, false, false, false, false, true, true},   // held to 5, as the Configuration field shows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        values[2] = c.mode;
        values[113] = c.link;
        main.UpdateChannelLabels();
        loudness.UpdateChannelMode();
        limit.UpdateChannelMode();
        EXPECT_EQ(main.PhaseB().IsVisible(), c.phaseB);
        EXPECT_EQ(main.InputB().IsVisible(), c.inputB);
        EXPECT_EQ(main.DelayB().IsVisible(), c.delayB);
        EXPECT_EQ(loudness.Field(10).IsVisible(), c.trimB);
        EXPECT_EQ(limit.OutputB().IsVisible(), c.outputB);
        EXPECT_EQ(limit.ThresholdB().IsVisible(), c.secondLimit);
        EXPECT_EQ(limit.SoftClipB().IsVisible(), c.secondLimit);
    }
    values[2] = 4;
    main.UpdateChannelLabels();
    EXPECT_EQ(main.PhaseA().Text(1), "Inv");
}

}  // namespace

}  // namespace MultibandPagesTestLocal
