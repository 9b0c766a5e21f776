/*
 * Runs the Wren's multiband editor on the unit's own parameter group and checks which parameters
 * its six faders are given. The tests set parameter values, choose a fader sub-table and read the
 * faders back; sub-table -1 stands for the user's own assignment. What a fader gets also depends
 * on the channel mode, the link, the filter types and the channel selected on the EQ page, so
 * these are set before the sub-table is chosen. The last tests cover the tabs and the labels.
 */
#include "units/wren_finch/WrenAlgoBall.h"

#include "algorithms/dynamics/AlgoIoliteBall.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "units/wren_finch/WrenParamGroupAlgo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace WrenAlgoBallTestLocal {

namespace {

// Expected of a fader that has no parameter assigned. One whose parameter was dropped by the
// validation is expected to hold -1.
constexpr int32_t NONE = algotest::NO_FADER_PARAM;

class WrenAlgoBallTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<WrenParamGroupAlgo>(), std::make_unique<WrenAlgoBall>());
        // The harness keeps the editor, and this is just a typed view of it. It can be taken only
        // after Start.
        wren = static_cast<WrenAlgoBall*>(editor.get());
    }
    void ShowTab(int32_t tab) { wren->Notify(NOTIFY_ACTIVATED, &wren->Page(tab).Tab(), 0); }
    // Parametric filters on every band of both channels, so no gain fader is taken away.
    void Parametric() { Set({{65, 20}, {73, 20}, {77, 20}, {81, 20}, {89, 20}, {93, 20}}); }

    WrenAlgoBall* wren = nullptr;
};

// Mode 1 is used because, without the link, it drops none of the ids in the validation test below.
// Each fader must then hold exactly the id in the frame's table, a negative entry means no
// parameter, and every other id must exist in the Wren's group.
TEST_F(WrenAlgoBallTest, EverySubTableIsTheFramesOnTheUnitsGroup)
{
    Set({{2, 1}});
    Parametric();
    for (int32_t s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        wren->SetFaderSubPage(s);
        for (int fader = 0; fader < 6; ++fader) {
            const int32_t id = AlgoIoliteBall::FADER_SUB_PAGES[static_cast<size_t>(s)][static_cast<size_t>(fader)];
            EXPECT_EQ(Fader(fader), id < 0 ? NONE : id) << fader;
            if (id >= 0)
                EXPECT_NE(device->Group()->GetParam(id), nullptr) << fader;
        }
    }
}

TEST_F(WrenAlgoBallTest, NoSubTableGivesTheUsersAssignment)
{
    // Fader 0 is given id 228 and fader 1 id 39, while fader 2 is left without an entry.
    device->defaultIds = {{0, 228}, {1, 39}};
    Set({{2, 0}});
    EXPECT_EQ(wren->m_FaderSubPage, -1);
    EXPECT_EQ(Fader(0), 228);
    EXPECT_EQ(Fader(1), -1);   // a second-channel threshold in "Stereo"
    EXPECT_EQ(Fader(2), NONE);
}

// A dropped parameter makes the call return true and sets the address's id to -1; a kept one
// leaves the id alone. Id 109 shows the link at work: in mode 1 it is kept with link 0 and dropped
// with link 1. Id 39 shows the mode: kept in 2, dropped in 0.
TEST_F(WrenAlgoBallTest, ValidationByConfigurationAndLink)
{
    struct Case { int32_t mode, link, id; bool dropped; };
    const Case cases[] = {
        {4, 0, 1, true},    {5, 0, 1, true},     {3, 0, 1, false},   {1, 0, 10, false},  {0, 0, 10, true},
        {2, 0, 10, true},   {0, 0, 39, true},    {4, 0, 63, true},   {5, 0, 96, true},   {2, 0, 39, false},
        {1, 0, 133, false}, {0, 0, 129, true},   {0, 0, 128, false}, {0, 0, 106, true},  {3, 0, 106, false},
        {1, 1, 109, true},  {1, 1, 111, true},   {1, 0, 109, false}, {0, 1, 108, false}, {0, 0, 115, true},
        {2, 0, 115, true},  {1, 0, 115, false},  {4, 0, 115, false}, {0, 0, 0, false},   {5, 0, 224, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " link " << c.link << " id " << c.id);
        Set({{2, c.mode}, {113, c.link}});
        // Built anew for each case, as the call may overwrite the id.
        ParamAddress address{WrenParamGroupAlgo::TYPE, WrenParamGroupAlgo::GROUP, c.id};
        EXPECT_EQ(wren->ValidateFaderParam(address), c.dropped);
        EXPECT_EQ(address.id, c.dropped ? -1 : c.id);
    }
}

TEST_F(WrenAlgoBallTest, EqGainFollowsFilterClassAndSelectMovesToTheSecondChannel)
{
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> values;
        int32_t subPage;
        bool select;
        std::array<int32_t, 6> ids;
    };
    // The second channel's ids lie 16 above the first's: gain 75 becomes 91. Within a band the
    // filter type comes first, the gain 2 above it and the depth 3 above it. So a notch on type 65
    // moves the fader from 67 to 68, and one on type 89 moves it from 91 to 92. A cut has neither,
    // and its fader stays empty.
    const Case cases[] = {
        {"cut on Lo", {{2, 2}, {65, 38}}, 1, false, {NONE, 75, 79, NONE, NONE, NONE}},
        {"notch on Lo: its depth", {{2, 2}, {65, 5}}, 1, false, {68, 75, 79, NONE, NONE, NONE}},
        {"Select: the second channel's frequencies", {{2, 2}}, 0, true, {82, 90, 94, NONE, NONE, NONE}},
        {"Select: the second channel's Hi", {{2, 2}}, 4, true, {90, 91, 89, 94, 95, 93}},
        {"Select with a notch on the second Mid", {{2, 2}, {89, 3}}, 1, true, {83, 92, 95, NONE, NONE, NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the filters that an earlier case changed, before this case sets its own.
        Parametric();
        Set(c.values);
        wren->UpdateChannelMode();
        // The selection carries over from case to case and the button toggles it, so it is pressed
        // only when the channel differs.
        if (wren->EqPage().SelectedChannel() != (c.select ? 1 : 0))
            Press(wren->EqPage().Button(5));
        ASSERT_EQ(wren->EqPage().SelectedChannel(), c.select ? 1 : 0);
        wren->SetFaderSubPage(c.subPage);
        EXPECT_EQ(Faders(), c.ids);
    }
}

TEST_F(WrenAlgoBallTest, SixTabsTheFiveBandPageKeepsItsGroupAndLoudnessShowsTheCorrection)
{
    ASSERT_EQ(wren->LastTab(), 1005);
    ShowTab(1005);
    EXPECT_TRUE(wren->IoPage().IsVisible());
    EXPECT_FALSE(wren->Page(1000).IsVisible());
    for (int32_t id = 224; id <= 231; ++id)
        EXPECT_EQ(wren->IoPage().Field(id).GetParam(), device->Group()->GetParam(id)) << id;
    wren->SetFaderSubPage(7);
    ShowTab(1003);
    EXPECT_EQ(wren->m_FaderSubPage, 7);
    EXPECT_FALSE(wren->IoPage().IsVisible());
    ShowTab(1001);
    EXPECT_EQ(wren->m_FaderSubPage, -1);
    EXPECT_TRUE(wren->GainCorrection().IsVisible());
    // Tab 1001 has just reset the sub-table to -1. It is set again so that the check after tab
    // 1005 shows a reset of its own.
    wren->SetFaderSubPage(7);
    ShowTab(1005);
    EXPECT_EQ(wren->m_FaderSubPage, -1);
    EXPECT_FALSE(wren->GainCorrection().IsVisible());
}

TEST_F(WrenAlgoBallTest, ChannelLabelsForTheFirstThreeModesAndAFixedTitle)
{
    auto& main = static_cast<MultibandMainPage&>(wren->Page(1000));
    EXPECT_EQ(main.AlgorithmName().Text(), "MultiBand");
    // Modes 1 and 3 name the first input "A", the others "L".
    const struct { int32_t mode; const char* left; } cases[] = {
        {1, "A"}, {3, "A"}, {2, "L"}, {4, "L"}, {0, "L"}, {5, "L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Set({{2, c.mode}});
        wren->UpdateChannelMode();
        EXPECT_EQ(wren->GetInputName(0), c.left);
        // The strip title keeps its "L" and "R" even in the modes whose input is called "A".
        EXPECT_EQ(wren->StripTitle().Text(), "L    5 Band Gain    R");
    }
    EXPECT_EQ(wren->SmallMeters().StripCount(), 0u);
}

}  // namespace

}  // namespace WrenAlgoBallTestLocal
