/*
 * Checks how link and adaptive shape the Topaz editor: link takes away the right channel's gain
 * and delay, and adaptive decides whether profile or release can be used. The rule is tested first
 * as a plain function, then through the fader pages, then through the visible and disabled state
 * of the widgets. Seeds give the group its starting values and have to be set before the editor is
 * started, while Change alters a value under a running editor. The last tests cover the limiter
 * lamps, the reduction row and the meter column.
 */
#include "algorithms/dynamics/AlgoTopazBall.h"

#include "algorithms/dynamics/ParamGroupTopaz.h"
#include "device/meters/MeterStrip.h"
#include "device/widgets/BitTransIndicator.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoTopazBallTestLocal {

namespace {

using T = ParamGroupTopaz;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = T::ALGORITHM;
constexpr int32_t N = FADER_NONE;

class TopazEditorTest : public algotest::AlgoFaderHarness {
protected:
    // Unlinked and adaptive unless the seeds say otherwise.
    void StartTopaz()
    {
        // Starting is kept apart from SetUp so that a test can stop the editor, put in other seeds
        // and start it again.
        Start(std::make_unique<ParamGroupTopaz>(TYPE, GROUP), std::make_unique<AlgoTopazBall>(1, TYPE, GROUP));
        topaz = static_cast<AlgoTopazBall*>(editor.get());
    }
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        seeds = {{T::ADAPTIVE, 1}};
        StartTopaz();
    }
    std::array<int32_t, 6> Faders()
    {
        // The editor is expected to answer true for all six faders, even for one left without a
        // parameter; only the id, equal to N, tells that the fader is empty.
        std::array<int32_t, 6> ids{};
        for (int fader = 0; fader < 6; ++fader) {
            ParamAddress address;
            EXPECT_TRUE(topaz->GetFaderParam(fader, address));
            ids[static_cast<size_t>(fader)] = address.id;
        }
        return ids;
    }
    std::vector<BitTransIndicator*> Lamps()
    {
        // The order in which the widgets are collected matters to callers, because the lamp test
        // picks the fader's lamp by its index.
        std::vector<BitTransIndicator*> lamps;
        algotest::CollectWidgets(topaz, lamps);
        return lamps;
    }

    AlgoTopazBall* topaz = nullptr;
};

TEST(TopazFaderRules, DropWhatLinkOrAdaptiveHidesOrDisables)
{
    struct Case { int32_t id, link, adaptive, expected; };
    // Link matters to the right side alone, and adaptive to profile and release alone. Any
    // adaptive value but 0 counts as on, which the case with 5 pins down: profile is kept there
    // just as it is with 1.
    const Case cases[] = {
        {T::GAIN_R, 0, 1, T::GAIN_R}, {T::GAIN_R, 1, 1, N},     {T::DELAY_R, 1, 0, N},
        {T::DELAY_R, 0, 0, T::DELAY_R}, {T::GAIN_L, 1, 0, T::GAIN_L}, {T::DELAY_L, 1, 1, T::DELAY_L},
        {T::PROFILE, 0, 0, N},       {T::PROFILE, 0, 1, T::PROFILE}, {T::PROFILE, 1, 5, T::PROFILE},
        {T::RELEASE, 0, 1, N},       {T::RELEASE, 1, 0, T::RELEASE}, {T::FADER, 1, 0, T::FADER},
        {T::THRESHOLD, 1, 1, T::THRESHOLD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " link " << c.link << " adaptive " << c.adaptive);
        EXPECT_EQ(AlgoTopazBall::CheckFaderId(c.id, c.link, c.adaptive), c.expected);
    }
}

// Page 0 is the device's default (as the frame offers it for Topaz: 9 13 1 3 4 6), pages 1 and 2
// the map with the default where the map has none; a parameter that is hidden or disabled leaves
// its fader empty wherever it comes from.
TEST_F(TopazEditorTest, FadersFollowLinkAndAdaptiveOnEveryPage)
{
    // With these defaults, link empties fader 1 (id 13), adaptive on empties fader 4 (id 4) and
    // adaptive off empties fader 3 (id 3). Page 2 brings its own ids 5 and 6 for the first two
    // faders and falls back to 1 3 4 6 for the rest, so link removes nothing there.
    device->defaultIds = {{0, 9}, {1, 13}, {2, 1}, {3, 3}, {4, 4}, {5, 6}};
    struct Case {
        const char* name;
        int32_t page, link, adaptive;
        std::array<int32_t, 6> ids;
    };
    const Case cases[] = {
        {"defaults, linked, adaptive", 0, 1, 1, {9, N, 1, 3, N, 6}},
        {"defaults, unlinked, adaptive", 0, 0, 1, {9, 13, 1, 3, N, 6}},
        {"defaults, unlinked, release", 0, 0, 0, {9, 13, 1, N, 4, 6}},
        {"page 1 linked", 1, 1, 0, {9, N, 1, N, 4, 6}},
        {"page 1 unlinked", 1, 0, 0, {9, 13, 1, N, 4, 6}},
        {"page 2 linked", 2, 1, 1, {5, 6, 1, 3, N, 6}},
        {"page 2 unlinked, release", 2, 0, 0, {5, 6, 1, N, 4, 6}},
    };
    EXPECT_EQ(topaz->m_FaderPageCount, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Change(T::LINK, c.link);
        Change(T::ADAPTIVE, c.adaptive);
        // The page is set after both values, so the faders are assigned with the link and adaptive
        // state of this case already in place.
        topaz->SetFaderPage(c.page);
        EXPECT_EQ(Faders(), c.ids);
        // Faders asks the editor, whereas this reads what the task was handed. Fader 1 is a
        // telling choice because its id differs with both link and page: N, 13 or 6.
        EXPECT_EQ(task->GetFaderAssign(1).address.id, c.ids[1]) << "the device was given the rule's answer";
    }
}

TEST_F(TopazEditorTest, LinkHidesTheRightSideAndAdaptiveSwapsProfileAndRelease)
{
    BitTransIndicator* lampR = topaz->GainRLamp();
    ASSERT_NE(lampR, nullptr);
    // The pointers are compared, so the lamp must watch the group's own parameter object and not
    // another one with the same id.
    EXPECT_EQ(lampR->GetParam(), device->Group()->GetParam(T::GAIN_R));
    struct Step { const char* name; int32_t id, value; bool rightShown, profileOn; };
    // The steps run in order on one editor and build on each other: adaptive goes off while link
    // is still on, so the right side stays hidden in that step. An id of -1 changes nothing and
    // checks the starting state.
    const Step steps[] = {
        {"start: unlinked, adaptive", -1, 0, true, true},
        {"link", T::LINK, 1, false, true},
        {"adaptive off", T::ADAPTIVE, 0, false, false},
        {"unlink", T::LINK, 0, true, false},
        {"adaptive on", T::ADAPTIVE, 1, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Clearing the record first lets the comparison below prove that one change asks for
        // exactly one refresh, and that it covers all faders.
        device->faderMasks.clear();
        if (s.id >= 0) {
            Change(s.id, s.value);
            EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{DeviceBaseBall::ALL_FADERS});
        }
        EXPECT_EQ(topaz->Field(T::GAIN_R)->IsVisible(), s.rightShown);
        EXPECT_EQ(lampR->IsVisible(), s.rightShown);
        EXPECT_EQ(topaz->Field(T::DELAY_R)->IsVisible(), s.rightShown);
        EXPECT_TRUE(topaz->Field(T::GAIN_L)->IsVisible());
        // Profile and release stay on the page and are only disabled, and exactly one of them is
        // usable at each step.
        EXPECT_EQ(topaz->Field(T::PROFILE)->IsDisabled(), !s.profileOn);
        EXPECT_EQ(topaz->Field(T::RELEASE)->IsDisabled(), s.profileOn);
    }
}

TEST_F(TopazEditorTest, AnEditorMadeLinkedStartsWithTheRightSideHidden)
{
    // The running editor has to go first, since this test is about the state an editor takes from
    // its seeds when it is made, with no Change to trigger an update.
    Stop();
    seeds = {{T::LINK, 1}, {T::ADAPTIVE, 0}};
    StartTopaz();
    EXPECT_FALSE(topaz->Field(T::GAIN_R)->IsVisible());
    EXPECT_FALSE(topaz->Field(T::DELAY_R)->IsVisible());
    EXPECT_TRUE(topaz->Field(T::PROFILE)->IsDisabled());
    EXPECT_FALSE(topaz->Field(T::RELEASE)->IsDisabled());
}

// The three lamps test the raw gain word: -612 is a whole 6 dB step only after the matrix mapping.
TEST_F(TopazEditorTest, ThreeLimiterLampsOnTheGainsTestTheRawWord)
{
    const std::vector<BitTransIndicator*> lamps = Lamps();
    ASSERT_EQ(lamps.size(), 3u);
    std::vector<int32_t> ids;
    for (BitTransIndicator* lamp : lamps) {
        ASSERT_NE(lamp->GetParam(), nullptr);
        ids.push_back(lamp->GetParam()->GetId());
        EXPECT_EQ(lamp->GetVariant(), BitTransIndicator::Variant::LIMITER);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{T::GAIN_L, T::GAIN_R, T::FADER}));
    struct Case { int32_t value; bool lit; };
    // The lit values are whole multiples of 60: -600 is ten steps and lights the lamp, while -612
    // leaves 12 over and -35 is less than one step, so both stay dark.
    const Case cases[] = {{0, true}, {-60, true}, {-35, false}, {-612, false}, {-600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Change(T::FADER, c.value);
        EXPECT_EQ(lamps[2]->IsLit(), c.lit);
    }
}

TEST_F(TopazEditorTest, ReductionRowSoftClipLampsAndMeterColumn)
{
    MeterSection& row = topaz->Reduction().Row();
    ASSERT_EQ(row.StripCount(), 2u);
    EXPECT_EQ(row.MeterType(), 15);
    EXPECT_EQ(row.Strip(0)->MeterId(), 1);
    EXPECT_EQ(row.Strip(1)->MeterId(), 2);
    EXPECT_FALSE(row.HasHeader());
    EXPECT_EQ(topaz->Reduction().Caption(1).Text(), "Gain Red. R");
    for (int k = 0; k < 2; ++k) {
        // The soft clip lamps take meter ids 3 and 4, directly after ids 1 and 2 of the reduction
        // strips.
        EXPECT_EQ(topaz->SoftClipLamp(k).MeterId(), 3 + k);
        EXPECT_EQ(topaz->SoftClipLamp(k).MeterType(), MeterStrip::TYPE_LED);
    }
    MeterSection& inOut = topaz->InOutMeters();
    ASSERT_EQ(inOut.StripCount(), 4u);
    EXPECT_EQ(inOut.Strip(2)->MeterId(), 8) << "the first output";
    EXPECT_TRUE(inOut.Strip(0)->HasSecondary());
    EXPECT_EQ(topaz->m_ChannelMask[0], 255);
    EXPECT_EQ(topaz->GetInputName(7), "Thru");
    EXPECT_EQ(topaz->GetOutputName(1), "R");
}

}  // namespace

}  // namespace AlgoTopazBallTestLocal
