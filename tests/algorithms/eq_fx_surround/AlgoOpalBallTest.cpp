/*
 * Checks the Opal editor's pages, fader pages, lamps, sample-rate links and meters on a device
 * that also carries the system parameter group. The fixture adds that group and starts the editor,
 * which opens on the Mix page; the tests then press tabs or change parameters and read the widgets
 * back. State builds up inside a test: the tab steps and the lamp cases run on one editor, so a
 * row starts from what the rows before it left behind.
 */
#include "algorithms/eq_fx_surround/AlgoOpalBall.h"

#include "algorithms/eq_fx_surround/ParamGroupOpal.h"
#include "device/meters/MeterStrip.h"
#include "device/widgets/BitTransIndicator.h"
#include "mainframe/ParamGroupSysGeneral.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoOpalBallTestLocal {

namespace {

using O = ParamGroupOpal;
using Lamp = BitTransIndicator::Variant;

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = O::ALGORITHM;

class OpalEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        // Has to be in place before Start: the sample rate that the editor and its delay pages
        // watch is a parameter of this group.
        otherGroups.push_back(std::make_unique<ParamGroupSysGeneral>());
        Start(std::make_unique<ParamGroupOpal>(TYPE, GROUP), std::make_unique<AlgoOpalBall>(0, TYPE, GROUP));
        opal = static_cast<AlgoOpalBall*>(editor.get());
    }
    void PressTab(int k)
    {
        FlipPageBall::FlipButtonBall& tab = opal->Page(k)->Tab();
        tab.GetParent()->Notify(NOTIFY_ACTIVATED, &tab, 0);
    }
    // Gives the index of the single visible page, -1 when none is visible and 99 when several are.
    // With pages 0 and 2 visible the value goes from -1 to 0 and then to 99, which no step
    // expects.
    int ShownPage()
    {
        int shown = -1;
        for (int k = 0; k < opal->PageCount(); ++k)
            if (opal->Page(k)->IsVisible())
                shown = shown < 0 ? k : 99;
        return shown;
    }

    AlgoOpalBall* opal = nullptr;
};

TEST_F(OpalEditorTest, MixPageFirstAndTheReductionRowWithSetupMixAndOutputOnly)
{
    struct Step { const char* name; int press; int shown; bool row; };
    const Step steps[] = {
        {"fresh", -1, AlgoOpalBall::MIX, true},
        {"Input", AlgoOpalBall::INPUT, AlgoOpalBall::INPUT, false},
        {"Input again", AlgoOpalBall::INPUT, AlgoOpalBall::INPUT, false},
        {"Output", AlgoOpalBall::OUTPUT, AlgoOpalBall::OUTPUT, true},
        {"Aux", AlgoOpalBall::AUX, AlgoOpalBall::AUX, false},
        {"Setup", AlgoOpalBall::SETUP, AlgoOpalBall::SETUP, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The first step presses nothing, so it checks the page a fresh editor opens with.
        if (s.press >= 0)
            PressTab(s.press);
        EXPECT_EQ(ShownPage(), s.shown);
        EXPECT_EQ(opal->Reduction().Row().IsVisible(), s.row);
        EXPECT_EQ(opal->Reduction().Caption(0).IsVisible(), s.row);
        EXPECT_EQ(opal->Reduction().Caption(1).IsVisible(), s.row);
    }
}

// The Setup page's name box is labelled "Setup"; the Main Mix panel ends 50 pixels above the page's
// bottom, under the strips laid over it.
TEST_F(OpalEditorTest, SetupNameBoxAndMainMixPanel)
{
    EXPECT_EQ(opal->Page(AlgoOpalBall::SETUP)->NameBox().Label(), "Setup");
    UiBall* mix = opal->Page(AlgoOpalBall::MIX);
    // The children are reached by index, so their order counts: child 0 is the panel, and child 1
    // stands 10 pixels in from its left edge.
    ASSERT_GE(mix->GetChildCount(), 7u);
    const UiRect& panel = mix->GetChild(0)->GetRect();
    EXPECT_EQ(panel.bottom - panel.top, mix->Height() - 60);
    EXPECT_EQ(mix->GetChild(1)->GetRect().left, panel.left + 10);
}

// The count includes page 0. The two aux mixes alternate in the ids, so page 2 takes the even ids
// and page 3 the odd one after each; 46 and 47 are passed over.
TEST_F(OpalEditorTest, FaderPagesAreTheMainMixAndTheTwoAuxMixes)
{
    EXPECT_EQ(opal->m_FaderPageCount, 4);
    CheckPage(1, {30, 31, 32, 33, 34, 35});
    CheckPage(2, {36, 38, 40, 42, 44, 48});
    CheckPage(3, {37, 39, 41, 43, 45, 49});
}

// Page 0 answers the device's default for every fader, true even where the device has none.
TEST_F(OpalEditorTest, FaderPageZeroIsTheDevicesDefault)
{
    // Five of the six faders get a default. The last has none and must still answer true, with -1
    // as its id.
    device->defaultIds = {{0, 30}, {1, 31}, {2, 32}, {3, 33}, {4, 34}};
    opal->SetFaderPage(0);
    const int32_t expected[] = {30, 31, 32, 33, 34, -1};
    for (int fader = 0; fader < 6; ++fader) {
        SCOPED_TRACE(fader);
        ParamAddress address;
        EXPECT_TRUE(opal->GetFaderParam(fader, address));
        EXPECT_EQ(address.id, expected[fader]);
    }
}

// Nine lamps on the Mix page: both sides of the stereo channels, the mono channels' pans and the
// master; a balance leaning away from a side darkens that side's lamp.
TEST_F(OpalEditorTest, MixLampsReadTheirFaderAndTheirChannelsBalance)
{
    std::vector<BitTransIndicator*> lamps;
    algotest::CollectWidgets(opal->Page(AlgoOpalBall::MIX), lamps);
    // Lamps are compared by position, so the rows below follow the order in which the widgets are
    // collected. Side 1 is the left lamp of a stereo channel, side 2 the right one and 0 a lamp
    // without a side; a balance id of -1 marks the master, which has no balance.
    struct Want { int32_t gain, balance, side; Lamp variant; };
    const Want want[] = {
        {30, 19, 1, Lamp::BALANCE}, {30, 19, 2, Lamp::BALANCE}, {31, 20, 1, Lamp::BALANCE},
        {31, 20, 2, Lamp::BALANCE}, {32, 21, 1, Lamp::BALANCE}, {32, 21, 2, Lamp::BALANCE},
        {33, 22, 0, Lamp::BALANCE}, {34, 23, 0, Lamp::BALANCE}, {35, -1, 0, Lamp::MATRIX},
    };
    ASSERT_EQ(lamps.size(), std::size(want));
    for (size_t i = 0; i < lamps.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(lamps[i]->GetParam(), nullptr);
        EXPECT_EQ(lamps[i]->GetParam()->GetId(), want[i].gain);
        EXPECT_EQ(lamps[i]->GetBalanceId(), want[i].balance);
        EXPECT_EQ(lamps[i]->GetSide(), want[i].side);
        EXPECT_EQ(lamps[i]->GetVariant(), want[i].variant);
    }
    // The changes add up, as nothing is reset between rows: lamp 2 stays dark from the third row
    // on because channel 2 still leans right. A positive balance leans left and darkens the right
    // lamp (index 3); a negative one darkens the left lamp (index 2), and a single step of -1 is
    // enough.
    struct Case { const char* name; int32_t id, value; std::vector<bool> lit; };
    const Case cases[] = {
        {"all at 0 dB and centred", -1, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"channel 2 leans left", 20, 20, {1, 1, 1, 0, 1, 1, 1, 1, 1}},
        {"channel 2 leans right", 20, -1, {1, 1, 0, 1, 1, 1, 1, 1, 1}},
        {"pan 5 off centre", 23, 5, {1, 1, 0, 1, 1, 1, 1, 0, 1}},
        {"fader 1 at -3.5 dB", 30, -35, {0, 0, 0, 1, 1, 1, 1, 0, 1}},
        {"master at -66 dB", 35, -612, {0, 0, 0, 1, 1, 1, 1, 0, 1}},
        {"master off", 35, -720, {0, 0, 0, 1, 1, 1, 1, 0, 1}},
        {"master at -114.5 dB", 35, -709, {0, 0, 0, 1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.id >= 0)
            Change(c.id, c.value);
        for (size_t i = 0; i < lamps.size(); ++i)
            EXPECT_EQ(lamps[i]->IsLit(), c.lit[i]) << "lamp " << i;
    }
}

TEST_F(OpalEditorTest, TheSampleRateIsWatchedByTheEditorAndTheDelayPages)
{
    ParamGroupBase* system = device->GetParamGroup(O::RATE_TYPE, O::RATE_GROUP);
    ASSERT_NE(system, nullptr);
    UiBall* const owners[] = {opal, opal->Page(AlgoOpalBall::INPUT), opal->Page(AlgoOpalBall::OUTPUT)};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Comparing pointers shows that the three links watch the device's own parameter object,
        // not another with the same id.
        EXPECT_EQ(opal->RateLink(k).GetParam(), system->GetParam(O::RATE_ID));
        EXPECT_EQ(opal->RateLink(k).GetOwner(), owners[k]);
    }
    // A rate that reaches the device changes what the delay fields read.
    Param* delay = device->Group()->GetParam(O::DELAY_1);
    // With units 0 the field reads in samples. The value 8000 stays the same while the rate
    // changes, so the text doubles from 16000 to 32000.
    Change(O::DELAY_UNITS, 0);
    const std::string before = device->Group()->GetValueText(device.get(), delay, 8000);
    // The rate belongs to the system group, so it is written by its full address and then
    // distributed.
    device->ChangeParamValue(O::RATE_TYPE, O::RATE_GROUP, O::RATE_ID, 5);
    device->DistributeChangedParams();
    EXPECT_EQ(before, "16000 smp");
    EXPECT_EQ(device->Group()->GetValueText(device.get(), delay, 8000), "32000 smp");
}

TEST_F(OpalEditorTest, ChannelLabelsAndMeters)
{
    // Indices run over single signals, not channels: three stereo inputs fill 0 to 5, so 4 is the
    // left side of input 3 and 7 is the mono input 5.
    EXPECT_EQ(opal->GetInputName(4), "3L");
    EXPECT_EQ(opal->GetInputName(7), "5");
    EXPECT_EQ(opal->GetOutputName(5), "Aux 1 R");
    ASSERT_EQ(opal->InputMeters().StripCount(), 8u);
    ASSERT_EQ(opal->OutputMeters().StripCount(), 8u);
    EXPECT_EQ(opal->InputMeters().Strip(2)->Label(), " - 2");
    EXPECT_EQ(opal->InputMeters().Strip(7)->MeterId(), 7);
    // The output meters' ids follow the inputs': output strip 7 has 8 + 7 = 15.
    EXPECT_EQ(opal->OutputMeters().Strip(7)->MeterId(), 15);
    // The pairs stand 3 pixels further apart than the strips of a pair.
    const auto gap = [](MeterSection& s, size_t i) { return s.Strip(i + 1)->GetRect().left - s.Strip(i)->GetRect().left; };
    // Strips 1 and 2 belong to different pairs, so their gap is the wider one. Strips 6 and 7 are
    // the two mono inputs and stand as close together as a pair.
    EXPECT_EQ(gap(opal->InputMeters(), 1), gap(opal->InputMeters(), 0) + 3);
    EXPECT_EQ(gap(opal->InputMeters(), 6), gap(opal->InputMeters(), 0));
    EXPECT_EQ(gap(opal->OutputMeters(), 5), gap(opal->OutputMeters(), 0) + 3);
    EXPECT_EQ(opal->Reduction().Row().MeterType(), 15);
    EXPECT_EQ(opal->Reduction().Caption(0).Text(), "Gain Red. L");
}

}  // namespace

}  // namespace AlgoOpalBallTestLocal
