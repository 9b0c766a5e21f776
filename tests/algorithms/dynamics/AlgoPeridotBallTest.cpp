/*
 * Checks the Peridot editor from the outside: which parameter id each of the six faders gets for a
 * page and sub-page, which ids validation refuses, and which fields, notes and meter letters the
 * editor shows. The fixture starts a parameter group together with the editor, and the tests put
 * values into the group with Set before they question the editor. Two values steer most of the
 * cases: 2 is the channel mode and 113 links the limiter thresholds.
 */
#include "algorithms/dynamics/AlgoPeridotBall.h"

#include "algorithms/dynamics/ParamGroupPeridot.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

namespace AlgoPeridotBallTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = ParamGroupPeridot::ALGORITHM;

class PeridotEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupPeridot>(TYPE, GROUP), std::make_unique<AlgoPeridotBall>(0, TYPE, GROUP));
        // The cast holds because Start was just given an AlgoPeridotBall. The pointer only borrows
        // the object that editor owns, so it must not outlive that editor.
        peridot = static_cast<AlgoPeridotBall*>(editor.get());
    }

    AlgoPeridotBall* peridot = nullptr;
};

TEST_F(PeridotEditorTest, FaderPagesAndSubPagesNameItsIds)
{
    // The ids use two negative values: -2 stands where the page has no entry for the fader, -1
    // where there is an entry but the mode or the link takes it away, such as 109 once 113 is 1.
    struct Case { const char* name; std::map<int32_t, int32_t> values; int32_t page, subPage; std::array<int32_t, 6> ids; };
    const Case cases[] = {
        {"inputs and outputs", {{2, 1}}, 1, -1, {0, 1, 114, 115, -2, -2}},
        {"thresholds and emphasis", {{2, 1}}, 2, -1, {108, 109, 123, -2, -2, -2}},
        {"the linked limiter's second threshold is off", {{2, 1}, {113, 1}}, 2, -1, {108, -1, 123, -2, -2, -2}},
        {"EQ and compressor bypass", {{2, 1}}, 3, -1, {64, 13, -2, -2, -2, -2}},
        {"channel A's releases end with its All release", {{2, 1}}, 0, 9, {18, 23, 28, 33, 38, 129}},
        {"channel B's thresholds end with its All threshold", {{2, 1}}, 0, 10, {39, 44, 49, 54, 59, 130}},
        {"channel B in stereo is out of use", {{2, 0}}, 0, 14, {-1, -1, -1, -1, -1, -1}},
        {"crossovers", {{2, 0}}, 0, 15, {5, 6, 7, 8, -2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        // The sub-page is cleared before the page changes, so that a sub-page chosen by the case
        // before cannot decide the faders of this one.
        peridot->SetFaderSubPage(-1);
        peridot->SetFaderPage(c.page);
        peridot->SetFaderSubPage(c.subPage);
        for (int fader = 0; fader < 6; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
    }
}

TEST_F(PeridotEditorTest, ValidationDropsTheSecondChannelAndTheLinkedThreshold)
{
    struct Case { int32_t id; std::map<int32_t, int32_t> values; bool dropped; };
    const Case cases[] = {
        {130, {{2, 0}}, true},  {134, {{2, 5}}, true},  {134, {{2, 1}}, false}, {129, {{2, 0}}, false},
        {109, {{113, 1}}, true}, {109, {{113, 0}}, false}, {111, {{2, 0}, {113, 1}}, false},
        {115, {{2, 2}}, true},  {115, {{2, 3}}, false}, {10, {{2, 1}}, false},  {10, {{2, 3}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A case lists only the values it needs, so mode and link go back to 0 first. Otherwise
        // the link of 1 set for id 111 could still hold when the 115 cases run.
        Set({{2, 0}, {113, 0}});
        Set(c.values);
        ParamAddress a{TYPE, GROUP, c.id};
        EXPECT_EQ(peridot->ValidateFaderParam(a), c.dropped);
        // A refused address has its id overwritten with -1, while an accepted one must come back
        // untouched: 109 becomes -1 when linked, 111 stays 111 under the same link.
        EXPECT_EQ(a.id, c.dropped ? -1 : c.id);
    }
}

TEST_F(PeridotEditorTest, LoudnessPageHasNoMeasureFieldButItsNotes)
{
    MultibandLoudnessPage& loudness = peridot->LoudnessPage();
    // Field 8 can still be reached as an object, so the missing parent is what shows that it was
    // left off the page.
    EXPECT_EQ(loudness.Field(8).GetParent(), nullptr);
    for (int k : {0, 7, 9, 10})
        EXPECT_NE(loudness.Field(k).GetParent(), nullptr) << k;
    std::vector<StaticBall*> texts;
    algotest::CollectWidgets(&loudness, texts);
    int notes = 0;
    for (StaticBall* t : texts)
        notes += t->Text() == "Target and Freeze Level" || t->Text() == "are relative to Ref Level";
    EXPECT_EQ(notes, 2);
}

TEST_F(PeridotEditorTest, LinkedLimiterHidesTheSecondThresholdOnly)
{
    MultibandLimitPage& limit = peridot->LimitPage();
    // Linked comes first and unlinked second, so the second pass also proves that a hidden field
    // comes back.
    for (int32_t link : {1, 0}) {
        SCOPED_TRACE(link);
        Set({{113, link}, {2, 1}});
        limit.UpdateChannelMode();
        EXPECT_TRUE(limit.Field(0).IsVisible());
        EXPECT_EQ(limit.Field(1).IsVisible(), link == 0);
        EXPECT_TRUE(limit.Field(2).IsVisible());
        EXPECT_TRUE(limit.Field(3).IsVisible());
    }
}

// The small two-strip section exists in the meter column and its letters follow the channel mode.
TEST_F(PeridotEditorTest, SmallMetersAreMadeAndLetteredByTheChannelMode)
{
    MeterSection& small = peridot->SmallMeters();
    ASSERT_EQ(small.GetParent(), peridot);
    EXPECT_EQ(small.StripCount(), 2u);
    const struct { int32_t mode; const char* left; const char* right; } cases[] = {
        {0, "L", "R"}, {1, "A", "B"}, {2, "L", "R"}, {4, "A", "B"},
    };
    // One section serves all the cases, so the letters have to change back from A and B to L and R
    // as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Set({{2, c.mode}});
        peridot->UpdateChannelMode();
        EXPECT_EQ(small.LeftLabel(), c.left);
        EXPECT_EQ(small.RightLabel(), c.right);
    }
}

}  // namespace

}  // namespace AlgoPeridotBallTestLocal
