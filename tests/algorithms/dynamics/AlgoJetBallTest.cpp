/*
 * Checks the Jet editor on the fader harness: the ids its pages and sub-pages put on the faders,
 * which of them validation drops, and how captions and fields follow the configuration, id 2, and
 * the limiter link, id 112. The tests write values with Set, ask the editor or one of its pages to
 * refresh where captions depend on them, and compare with table rows. As an expected id, -2 is a
 * place the sub-page leaves empty and -1 a parameter that is out of use. Values last between rows,
 * so the loops reset what a later row could trip over.
 */
#include "algorithms/dynamics/AlgoJetBall.h"

#include "algorithms/dynamics/ParamGroupJet.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace AlgoJetBallTestLocal {

namespace {

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = ParamGroupJet::ALGORITHM;

class JetEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupJet>(TYPE, GROUP), std::make_unique<AlgoJetBall>(0, TYPE, GROUP));
        jet = static_cast<AlgoJetBall*>(editor.get());
    }
    // Brings the EQ page to `channel`, 0 or 1, by pressing its flip button only if needed. The
    // ASSERT leaves just this helper, so a caller runs on after a failure.
    void SelectChannel(int32_t channel)
    {
        if (jet->EqPage().SelectedChannel() != channel)
            jet->EqPage().Notify(NOTIFY_ACTIVATED, &jet->EqPage().Button(5), 0);
        ASSERT_EQ(jet->EqPage().SelectedChannel(), channel);
    }

    AlgoJetBall* jet = nullptr;
};

TEST_F(JetEditorTest, FaderPagesAndSubPagesFollowConfigurationChannelAndFilters)
{
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> values;
        int32_t channel, page, subPage;
        std::array<int32_t, 6> ids;
    };
    // Lo's filter type is id 72 on channel A: 38, a cut, empties fader 0, while 5, a notch, puts
    // the depth there, 75. On channel B type 100 at 39 empties Hi's place in the same way. The
    // Left Mono row shows both markers at once: four frequencies out of use give -1, the two
    // places the sub-page does not fill give -2.
    const Case cases[] = {
        {"inputs and output faders, the frame's defaults beside", {{2, 1}}, 0, 1, -1, {0, 1, 113, 114, 32, 33}},
        {"soft clips and thresholds", {{2, 1}}, 0, 2, -1, {109, 110, 107, 108, 32, 33}},
        {"linked limiter drops channel B's", {{2, 1}, {112, 1}}, 0, 2, -1, {109, -1, 107, -1, 32, 33}},
        {"page 3 leaves the rest to the frame's defaults", {{2, 1}}, 0, 3, -1, {71, 19, 30, 31, 32, 33}},
        {"stereo drops channel B's thresholds", {{2, 0}}, 0, 0, 10, {-1, -1, -1, -1, -1, -1}},
        {"dual mono keeps them", {{2, 1}}, 0, 0, 10, {46, 51, 56, 61, 66, 120}},
        {"A's ratios", {{2, 0}}, 0, 0, 7, {23, 28, 33, 38, 43, 117}},
        {"crossovers", {{2, 1}}, 1, 0, 15, {5, 6, 7, 8, -2, -2}},
        {"gains: a cut on Lo carries nothing", {{2, 1}, {72, 38}, {76, 20}, {80, 20}, {84, 20}}, 0, 0, 1,
         {-2, 78, 82, 86, -2, -2}},
        {"gains: a notch on Lo carries its depth", {{2, 1}, {72, 5}, {76, 20}, {80, 20}, {84, 20}}, 0, 0, 1,
         {75, 78, 82, 86, -2, -2}},
        {"gains of channel B", {{2, 1}, {88, 5}, {92, 20}, {96, 20}, {100, 39}}, 1, 0, 1, {91, 94, 98, -2, -2, -2}},
        {"channel B's Mid2 and Hi", {{2, 1}, {96, 20}, {100, 20}}, 1, 0, 4, {97, 98, 96, 101, 102, 100}},
        {"channel B's EQ in Left Mono is out of use", {{2, 4}, {88, 20}}, 1, 0, 0, {-1, -1, -1, -1, -2, -2}},
    };
    // Parameters the frame itself would put on faders 2 to 5. Pages let them through where they
    // name nothing, so page 3 shows 30 to 33 there; a sub-page does not, and its empty places read
    // -2.
    device->defaultIds = {{2, 30}, {3, 31}, {4, 32}, {5, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        SelectChannel(c.channel);
        jet->SetFaderSubPage(-1);
        jet->SetFaderPage(c.page);
        // The sub-page is set last because it takes the faders over from the page; -1 leaves the
        // page's own parameters on them.
        jet->SetFaderSubPage(c.subPage);
        for (int fader = 0; fader < 6; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
        // Clears the filter types of both channels and the limiter link; the mode is set by each
        // row.
        Set({{72, 0}, {76, 0}, {80, 0}, {84, 0}, {88, 0}, {92, 0}, {96, 0}, {100, 0}, {112, 0}});
    }
}

TEST_F(JetEditorTest, ValidationLooksOnlyAtItsOwnGroup)
{
    struct Case { int32_t id; std::map<int32_t, int32_t> values; bool dropped; };
    // Some rows mark where a dropped range begins: in Stereo 45 stays, while the table above shows
    // 46 dropped; likewise 119 stays and 120 goes. With the link on, 108 and 110 go and their
    // channel A partner 107 stays.
    const Case cases[] = {
        {1, {{2, 4}}, true},    {1, {{2, 3}}, false},  {10, {{2, 0}}, true},  {10, {{2, 1}}, false},
        {114, {{2, 2}}, true},  {114, {{2, 3}}, false}, {46, {{2, 5}}, true},  {70, {{2, 2}}, false},
        {103, {{2, 4}}, true},  {88, {{2, 1}}, false},  {124, {{2, 0}}, true}, {119, {{2, 0}}, false},
        {108, {{112, 1}}, true}, {110, {{112, 1}}, true}, {107, {{112, 1}}, false}, {45, {{2, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Back to Stereo and unlinked before each row, so the link rows are judged in Stereo.
        Set({{2, 0}, {112, 0}});
        Set(c.values);
        ParamAddress a{TYPE, GROUP, c.id};
        EXPECT_EQ(jet->ValidateFaderParam(a), c.dropped);
        EXPECT_EQ(a.id, c.dropped ? -1 : c.id);
    }
    // The last row leaves Stereo set, in which this group's own 46 is out of use; it is kept here
    // only because the group differs.
    ParamAddress other{TYPE, static_cast<uint8_t>(GROUP + 1), 46};
    EXPECT_FALSE(jet->ValidateFaderParam(other));
    EXPECT_EQ(other.id, 46);
}

// Dual Mono to Stereo while channel B's compressor sub-page is shown: the first sub-page comes
// back as "L / R", the second tab hides, and the strip title reads L and R.
TEST_F(JetEditorTest, ConfigurationRelabelsPagesAndTitle)
{
    MultibandFiveBandPage& five = jet->FiveBandPage();
    Set({{2, 1}});
    jet->UpdateChannelMode();
    // Channel B's sub-page has to be open beforehand, or the fallback to the first one could not
    // be seen.
    five.Notify(NOTIFY_ACTIVATED, &five.Comp(1).Tab(), 0);
    ASSERT_EQ(five.ActiveComp(), 1);
    // Only the first row moves the active sub-page. Later modes bring the second tab back but do
    // not reopen its page, so the active one stays 0.
    const struct { int32_t mode; const char* title; const char* tabA; bool second; int active; } cases[] = {
        {0, "L    5 Band Gain    R", "L / R", false, 0},
        {1, "A    5 Band Gain    B", "A", true, 0},
        {2, "M    5 Band Gain    S", "M", true, 0},
        {3, "L    5 Band Gain    R", "L", true, 0},
        {5, "L    5 Band Gain    R", "L", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Set({{2, c.mode}});
        jet->UpdateChannelMode();
        EXPECT_EQ(jet->StripTitle().Text(), c.title);
        EXPECT_EQ(five.Comp(0).Tab().Text(0), c.tabA);
        EXPECT_EQ(five.Comp(1).Tab().IsVisible(), c.second);
        EXPECT_EQ(five.ActiveComp(), c.active);
    }
    EXPECT_EQ(jet->GetInputName(2), "Thru");
    EXPECT_EQ(jet->GetOutputName(3), "Thru");
}

TEST_F(JetEditorTest, RatioButtonsReadSteerInDxp)
{
    // Id 20 at 2 gives Steer, while 0 and 1 give Ratio. In Stereo the word stands on the first
    // line; in the other modes listed the channel letter takes that line and the word moves to the
    // second.
    const struct { int32_t mode, dxp; const char* first; const char* second; } cases[] = {
        {0, 0, "Ratio", ""}, {0, 2, "Steer", ""}, {1, 2, "A", "Steer"}, {1, 1, "A", "Ratio"}, {4, 2, "L", "Steer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.dxp));
        Set({{2, c.mode}, {20, c.dxp}});
        jet->FiveBandPage().UpdateChannelLabels();
        ButtonBall& ratio = jet->FiveBandPage().Comp(0).Button(2);
        EXPECT_EQ(ratio.Text(0), c.first);
        EXPECT_EQ(ratio.Text(1), c.second);
    }
}

TEST_F(JetEditorTest, LinkHidesChannelBLimiterFields)
{
    MultibandLimitPage& limit = jet->LimitPage();
    // Linked comes first, so the second round proves that the hidden fields return. Output B stays
    // hidden in both rounds, as the mode is Stereo throughout.
    for (int32_t link : {1, 0}) {
        SCOPED_TRACE(link);
        Set({{112, link}, {2, 0}});
        limit.UpdateChannelMode();
        EXPECT_EQ(limit.Field(1).IsVisible(), link == 0);   // soft clip B
        EXPECT_EQ(limit.Field(3).IsVisible(), link == 0);   // threshold B
        EXPECT_TRUE(limit.Field(0).IsVisible());
        EXPECT_FALSE(limit.OutputB().IsVisible());
    }
}

// A combined filter that changes re-assigns every fader but one that carries a combined filter.
TEST_F(JetEditorTest, FilterChangeReassignsAllButFilterFaders)
{
    Set({{2, 1}});
    jet->SetFaderSubPage(3);   // Lo and Mid1: frequency, gain, filter
    // Tells the device what each fader carries now, so that it can see that 2 and 5 hold filters
    // when the change below comes.
    for (int fader = 0; fader < 6; ++fader) {
        FaderAssignment a;
        device->GetFaderParam(fader, a);
        device->SendFaderAssignment(fader, a);
    }
    device->faderMasks.clear();
    Change(72, 38);
    // Guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(device->faderMasks.empty());
    // Bits 2 and 5 taken out of 0x3F leave 0x1B: the frequency and gain faders of both bands.
    EXPECT_EQ(device->faderMasks.back(), 0x3Fu & ~((1u << 2) | (1u << 5)));
    EXPECT_EQ(Fader(1), -2);   // the cut's gain is off the fader
}

}  // namespace

}  // namespace AlgoJetBallTestLocal
