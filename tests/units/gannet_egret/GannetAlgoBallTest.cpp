/*
 * Checks which parameter each of six faders gets from a GannetAlgoBall, and what the editor shows,
 * as sub page, channel and mode change. Tests write parameter values by id with Set, then call the
 * method that takes them in, such as SetFaderSubPage or UpdateChannelMode, and read the faders or
 * widgets afterwards. Parameter 2 is the channel mode on which titles, meters, channel selection
 * and fader validation depend. The last test needs no editor: it compares the kit's gain table
 * with rows written out here.
 */
#include "units/gannet_egret/GannetAlgoBall.h"

#include "device/multiband/IoliteFiveBandGain.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "units/gannet_egret/GannetParamGroupAlgo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace GannetAlgoBallTestLocal {

namespace {

// Expected for a fader without a parameter, which the sub-tables mark with a negative id.
constexpr int32_t NONE = algotest::NO_FADER_PARAM;

class GannetAlgoBallTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<GannetParamGroupAlgo>(), std::make_unique<GannetAlgoBall>());
        // The harness keeps ownership in editor; this is a typed view of the object handed to
        // Start one line above, which is why the static_cast holds.
        gannet = static_cast<GannetAlgoBall*>(editor.get());
    }

    GannetAlgoBall* gannet = nullptr;
};

TEST_F(GannetAlgoBallTest, SubTablesDifferFromTheWrensWhereTheGannetsDo)
{
    // Under these values the faders show the sub-tables unchanged, which the loop over all sixteen
    // relies on.
    Set({{2, 1}, {65, 20}, {73, 20}, {77, 20}});
    // In sub pages 5 to 14 the five band ids lie 5 apart and the sixth fader takes the "All"
    // parameter. The second channel lies 25 higher for the bands and 5 higher for "All": page 5
    // starts at 14 and ends at 126, page 10 starts at 39 and ends at 131.
    const struct { int32_t subPage; std::array<int32_t, 6> ids; } cases[] = {
        {0, {66, 74, 78, NONE, NONE, NONE}},   {3, {66, 67, NONE, NONE, NONE, NONE}},
        {4, {74, 75, NONE, 78, 79, NONE}},     {5, {14, 19, 24, 29, 34, 126}},
        {9, {18, 23, 28, 33, 38, 130}},        {10, {39, 44, 49, 54, 59, 131}},
        {14, {43, 48, 53, 58, 63, 135}},       {15, {5, 6, 7, 8, NONE, NONE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subPage);
        gannet->SetFaderSubPage(c.subPage);
        EXPECT_EQ(Faders(), c.ids);
    }
    // Every sub-table reaches the faders as it stands, each id a parameter of the group.
    ASSERT_EQ(GannetAlgoBall::FaderSubPages().size(), 16u);
    for (int32_t s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        gannet->SetFaderSubPage(s);
        const FaderRow& row = GannetAlgoBall::FaderSubPages()[static_cast<size_t>(s)];
        for (int fader = 0; fader < 6; ++fader) {
            const int32_t id = row[static_cast<size_t>(fader)];
            EXPECT_EQ(Fader(fader), id < 0 ? NONE : id) << fader;
            // The negative id is tested first, so GetParam is asked only for real entries.
            EXPECT_TRUE(id < 0 || device->Group()->GetParam(id) != nullptr) << fader;
        }
    }
}

TEST_F(GannetAlgoBallTest, ValidationTakesTheSecondAllSetAt131)
{
    // The edge lies between 130, the last "All" id of the first channel, and 131, the first of the
    // second. Second-channel ids are dropped in modes 0 and 4 but kept in 1 and 2, band ids such
    // as 63 included.
    const struct { int32_t mode, id; bool dropped; } cases[] = {
        {0, 131, true}, {0, 135, true}, {0, 129, false}, {0, 130, false}, {4, 133, true}, {1, 135, false},
        {0, 63, true},  {2, 63, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " id " << c.id);
        Set({{2, c.mode}});
        ParamAddress address{GannetParamGroupAlgo::TYPE, GannetParamGroupAlgo::GROUP, c.id};
        EXPECT_EQ(gannet->ValidateFaderParam(address), c.dropped);
    }
}

TEST_F(GannetAlgoBallTest, StereoWideShowsMidSideMetersTitleAndSelect)
{
    // The rows run in this order on one editor, and the order is part of the test, since visible
    // meter sections carry over. Mode 1 follows 0 and still shows lr; mode 3 follows 2 and still
    // shows ms although its title reads L and R.
    const struct { int32_t mode; const char* title; bool lr, ms, select; const char* eqLetter; } cases[] = {
        {2, "M    5 Band Gain    S", false, true, true, "M"},
        {0, "L    5 Band Gain    R", true, false, false, ""},
        {1, "L    5 Band Gain    R", true, false, true, "A"},   // "Dual Mono" keeps the sections as they were
        {2, "M    5 Band Gain    S", false, true, true, "M"},
        {3, "L    5 Band Gain    R", false, true, true, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Set({{2, c.mode}});
        gannet->UpdateChannelMode();
        EXPECT_EQ(gannet->StripTitle().Text(), c.title);
        EXPECT_EQ(gannet->Correction().IsVisible(), c.lr);
        EXPECT_EQ(gannet->MidSideCorrection().IsVisible(), c.ms);
        EXPECT_EQ(gannet->EqPage().Button(5).IsVisible(), c.select);
        if (*c.eqLetter)
            EXPECT_EQ(gannet->EqPage().Button(0).Text(0), c.eqLetter);
    }
    ASSERT_EQ(gannet->MidSideCorrection().StripCount(), 2u);
    // Ids 81, 89 and 93 are the second channel's counterparts of 65, 73 and 77, each 16 higher.
    Set({{2, 2}, {81, 20}, {89, 20}, {93, 20}});
    gannet->UpdateChannelMode();
    Press(gannet->EqPage().Button(5));
    EXPECT_EQ(gannet->EqPage().SelectedChannel(), 1);
    EXPECT_EQ(gannet->EqPage().View().GetSelectedChannel(), 1);
    EXPECT_EQ(gannet->EqPage().Button(5).Text(1), "M / S");
    gannet->SetFaderSubPage(4);
    // Sub page 4 now follows the selected channel: 74, 75, 78 and 79 each move up by 16, and the
    // empty faders stay empty.
    EXPECT_EQ(Faders(), (std::array<int32_t, 6>{90, 91, NONE, 94, 95, NONE}));
    // Mode 0 hides the select button, so the editor has to fall back to channel 0 by itself;
    // otherwise the second channel would stay selected with no button to leave it.
    Set({{2, 0}});
    gannet->UpdateChannelMode();
    EXPECT_EQ(gannet->EqPage().SelectedChannel(), 0);
}

TEST_F(GannetAlgoBallTest, LimitPageCarriesEmphasisAndHfOffset)
{
    MultibandLimitPage& limit = gannet->LimitPage();
    // Pointers are compared, so the control must be bound to the group's own parameter object and
    // not merely to one with the same id.
    EXPECT_EQ(limit.Lower(0).GetParam(), device->Group()->GetParam(124));
    EXPECT_EQ(limit.Lower(1).GetParam(), device->Group()->GetParam(125));
    // The limiter panel grows by the third row and the output panel starts below it.
    EXPECT_EQ(limit.Lower(0).GetParent()->GetRect().bottom, 240);
    EXPECT_EQ(limit.OutputB().GetParent()->GetRect().top, 240);
}

// The Gannet's band-gain table, row by row as the unit states it, is the one the kit computes with.
TEST(GannetFiveBandGain, TableIsTheKitsRowByRow)
{
    // Only the ratios are listed for the first half of the table, because offset and floor are the
    // same in all of its rows: 0 and -200.
    const float offRatios[23] = {1.0f, 1.03f, 1.06f, 1.12f, 1.18f, 1.25f, 1.32f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f,
                                 1.9f, 2.0f, 2.5f, 3.2f, 4.0f, 5.6f, 8.0f, 16.0f, 32.0f, 64.0f, 128.0f};
    const IoliteFiveBandGainRow on[23] = {
        {1.0f, -200.0f, 0.0f},    {1.06f, -13.74f, -2.0f}, {1.18f, -13.74f, -2.0f}, {1.32f, -13.74f, -2.0f},
        {1.5f, -13.74f, -2.0f},   {1.7f, -13.74f, -2.0f},  {2.0f, -13.74f, -2.0f},  {2.5f, -13.74f, -2.0f},
        {3.2f, -13.74f, -2.0f},   {4.0f, -13.74f, -2.0f},  {4.0f, -12.04f, -2.5f},  {4.0f, -10.69f, -3.0f},
        {4.0f, -9.59f, -3.5f},    {4.0f, -8.66f, -4.0f},   {4.0f, -7.87f, -4.5f},   {4.0f, -7.18f, -5.0f},
        {5.6f, -7.18f, -5.0f},    {8.0f, -7.18f, -5.0f},   {16.0f, -7.18f, -5.0f},  {32.0f, -7.18f, -5.0f},
        {128.0f, -7.18f, -5.0f},  {128.0f, -6.57f, -5.5f}, {128.0f, -6.02f, -6.02f},
    };
    for (size_t r = 0; r < 23; ++r) {
        SCOPED_TRACE(r);
        const IoliteFiveBandGainRow& kitOff = IoliteFiveBandGainTable[0][r];
        // Floats are compared exactly, here and below. That works because both sides are constants
        // and nothing is computed, so a literal has to be written with the same value as in the
        // kit.
        EXPECT_EQ(kitOff.ratio, offRatios[r]);
        EXPECT_EQ(kitOff.offset, 0.0f);
        EXPECT_EQ(kitOff.floor, -200.0f);
        const IoliteFiveBandGainRow& kitOn = IoliteFiveBandGainTable[1][r];
        EXPECT_EQ(kitOn.ratio, on[r].ratio);
        EXPECT_EQ(kitOn.offset, on[r].offset);
        EXPECT_EQ(kitOn.floor, on[r].floor);
    }
}

}  // namespace

}  // namespace GannetAlgoBallTestLocal
