// The Chert editor: its fader pages (from chert_param_group.expected), the Assignment faders that
// follow No of Channels, the crossover faders that an inverted range leaves alone, the Rev page's
// Assignment field, the tabs and the eight-strip meters.
#include "algorithms/reverb/AlgoChertBall.h"
#include "algorithms/reverb/ParamGroupChert.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace AlgoChertBallTestLocal {

namespace {

using C = ParamGroupChert;

// Drives the Chert editor on a simulated engine and looks at what reaches the faders, the pages
// and the device. A test may fill the seeds first, then calls StartChert, which builds group and
// editor together, and then alters values through Change so that the bound widgets react before
// anything is checked. The fader tests go through the task's assignments and its list of sent
// messages; the others read the visibility, lamps and meter ids of the editor's own balls.
constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = C::ALGORITHM;

// The harness owns the editor and device; chert is a borrowed view of that same editor, usable
// only after StartChert.
class ChertEditorTest : public algotest::AlgoFaderHarness {
protected:
    // The editor as the frame's algorithm table makes it, with its group.
    void StartChert()
    {
        Start(frameexpect::MakeGroup(GROUP, TYPE), frameexpect::MakeEditor(GROUP, TYPE));
        chert = dynamic_cast<AlgoChertBall*>(editor.get());
        ASSERT_NE(chert, nullptr);
    }
    void Change(int32_t id, int32_t value)
    {
        // The write alone is not enough for the tests: the changed parameters are distributed at
        // once so that the editor has followed by the time Change returns.
        device->ChangeParamValue(TYPE, GROUP, id, value);
        device->DistributeChangedParams();
    }
    AlgoChertBall* chert = nullptr;
};

TEST_F(ChertEditorTest, FaderPagesNameTheirParametersAndAMoveSendsTheirEnds)
{
    seeds = {{C::LO_XOVER, 40}, {C::MID_XOVER, 120}, {C::HI_XOVER, 200}};   // in order, so each can move
    StartChert();
    const auto faders = frameexpect::Faders(frameexpect::Read("tests/algorithms/reverb/chert_param_group.expected"));
    ASSERT_EQ(faders.size(), 1u);
    CheckFaderPages(faders.at(GROUP).count, faders.at(GROUP).pages);
}

// A recall that broke Lo <= Mid <= Hi leaves Mid X Over an inverted range: its fader sends nothing.
TEST_F(ChertEditorTest, AnInvertedCrossoverRangeIsNeitherClampedIntoNorSent)
{
    // Mid runs from Lo to Hi, here from 150 down to 120, so no value satisfies both ends and the
    // stored 100 lies outside either way.
    seeds = {{C::LO_XOVER, 150}, {C::MID_XOVER, 100}, {C::HI_XOVER, 120}};
    StartChert();
    editor->SetFaderPage(3);
    ASSERT_EQ(task->GetFaderAssign(1).address, (ParamAddress{TYPE, GROUP, C::MID_XOVER}));
    // Counted after the page is set, so that only messages caused by the moves below can raise it.
    const size_t sent = task->sent.size();
    for (const uint8_t position : {224, 0, 112}) {
        SCOPED_TRACE(testing::Message() << "position " << int(position));
        Move(1, position);
        EXPECT_EQ(Value(C::MID_XOVER), 100);
    }
    EXPECT_EQ(task->sent.size(), sent);
}

TEST_F(ChertEditorTest, AssignmentFadersFollowNoOfChannels)
{
    StartChert();
    // Rows 32 to 34 stand in for one another: whichever comes in, the address leaves as 32 plus
    // the configuration, held to 0..2. With 2 channels configured as the value, 33 becomes 34; a
    // value of 7 also gives 34, and -3 gives 32. The result is true for such a row even if the
    // address stays the same, and false with the address untouched for rows 31 and 35 or another
    // engine.
    const struct { const char* name; int32_t channels; ParamAddress in, out; bool validated; } cases[] = {
        {"5-16 keeps 32", 0, {TYPE, GROUP, 32}, {TYPE, GROUP, 32}, true},
        {"22.2 takes 33", 1, {TYPE, GROUP, 32}, {TYPE, GROUP, 33}, true},
        {"16-32 takes 34", 2, {TYPE, GROUP, 33}, {TYPE, GROUP, 34}, true},
        {"a word past the configurations: the last, no reserved row", 7, {TYPE, GROUP, 32}, {TYPE, GROUP, 34}, true},
        {"a negative word: the first", -3, {TYPE, GROUP, 34}, {TYPE, GROUP, 32}, true},
        {"No of Channels itself", 2, {TYPE, GROUP, 31}, {TYPE, GROUP, 31}, false},
        {"a reserved row", 2, {TYPE, GROUP, 35}, {TYPE, GROUP, 35}, false},
        {"another engine's 32", 2, {2, GROUP, 32}, {2, GROUP, 32}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Change(C::CHANNELS, c.channels);
        ParamAddress address = c.in;
        EXPECT_EQ(chert->ValidateFaderParam(address), c.validated);
        EXPECT_EQ(address, c.out);
    }

    // A fader showing an Assignment moves to the new configuration's at once; the others stay.
    Change(C::CHANNELS, 0);
    // The override below puts row 32 on fader 2 by hand, whatever the page itself assigns there.
    editor->SetFaderPage(1);
    FaderAssignment chosen;
    chosen.address = ParamAddress{TYPE, GROUP, 32};
    device->SetFaderOverride(2, &chosen, DeviceBaseBall::FADER_STYLE_NORMAL);
    ASSERT_EQ(task->GetFaderAssign(2).address.id, 32);
    // Drops the updates caused by the setup, so the mask found below must come from the change of
    // configuration.
    device->faderMasks.clear();
    Change(C::CHANNELS, 2);
    EXPECT_EQ(task->GetFaderAssign(2).address, (ParamAddress{TYPE, GROUP, 34}));
    EXPECT_EQ(task->GetFaderAssign(0).address, (ParamAddress{TYPE, GROUP, C::IN_LEVEL}));
    // The mask has to be exactly bit 2, the value 4; an update that also covered other faders
    // would not match.
    EXPECT_NE(std::find(device->faderMasks.begin(), device->faderMasks.end(), 1u << 2), device->faderMasks.end());
}

TEST_F(ChertEditorTest, RevPageShowsTheAssignmentOfTheCurrentConfiguration)
{
    StartChert();
    chert->Notify(NOTIFY_ACTIVATED, &chert->Page(3)->Tab(), 0);
    // Starting and ending on 1 makes the field for that configuration appear, disappear and appear
    // again.
    for (const int32_t channels : {1, 2, 0, 1}) {
        SCOPED_TRACE(testing::Message() << "No of Channels " << channels);
        Change(C::CHANNELS, channels);
        for (int k = 0; k < 3; ++k) {
            ParamField* field = chert->Reverb().Assignment(k);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetParam()->GetId(), C::ASSIGNMENT + k);
            EXPECT_EQ(field->IsVisible(), k == channels) << "Assignment " << 32 + k;
        }
    }
}

TEST_F(ChertEditorTest, TabsShowOnePageAndTheShownTabChangesNothing)
{
    StartChert();
    EXPECT_TRUE(chert->Page(0)->IsVisible());
    for (const int k : {1, 4, 2, 3, 0}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(chert->Notify(NOTIFY_ACTIVATED, &chert->Page(k)->Tab(), 0));
        for (int i = 0; i < AlgoChertBall::PAGES; ++i)
            EXPECT_EQ(chert->Page(i)->IsVisible(), i == k) << i;
    }
    // On the Grid page a second press of its tab leaves the operator's grab alone.
    chert->Notify(NOTIFY_ACTIVATED, &chert->Page(1)->Tab(), 0);
    // Copied from the host's current state so that nothing but the grab switch differs from what
    // opening the page left.
    JoystickState grabbed = host.joystick;
    grabbed.grabSwitch = 1;
    host.SetJoystickPosition(0, grabbed);
    chert->Notify(NOTIFY_ACTIVATED, &chert->Page(1)->Tab(), 0);
    EXPECT_EQ(host.joystick.grabSwitch, 1);
}

// Ch. n lit means channel n is in output group 1.
TEST_F(ChertEditorTest, GroupSwitchesLightForTheChannelsOfGroupOne)
{
    StartChert();
    std::vector<ParamButton*> switches;
    // Walks the whole tree under the page with an explicit stack, since the buttons may sit at any
    // depth. The order found does not matter because each button is identified by its parameter
    // id.
    std::vector<UiBall*> stack{chert->Page(2)};
    while (!stack.empty()) {
        UiBall* ball = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < ball->GetChildCount(); ++i)
            stack.push_back(ball->GetChild(i));
        if (auto* button = dynamic_cast<ParamButton*>(ball))
            switches.push_back(button);
    }
    // Without this count the loop below would pass on an empty list.
    ASSERT_EQ(switches.size(), 8u);
    // Channels 1 to 4 go into group 1 and channels 5 to 8 into group 0, so both lit and dark
    // switches are checked.
    for (int32_t ch = 0; ch < 8; ++ch)
        Change(C::GROUP_CH1 + ch, ch < 4 ? 1 : 0);
    for (ParamButton* button : switches) {
        const int32_t id = button->GetParam()->GetId();
        SCOPED_TRACE(id);
        EXPECT_EQ(button->IsLit(), id < C::GROUP_CH1 + 4);
    }
}

TEST_F(ChertEditorTest, EightStripMetersOfTheEnginesModule)
{
    StartChert();
    // Strip labels restart at 1 in each section but meter ids run on: the output strip labelled 4
    // has index 3 and meter id 8 + 3 = 11.
    const struct { MeterSection* section; const char* title; uint8_t first; } meters[] = {
        {&chert->InputMeters(), "Input", 0},
        {&chert->OutputMeters(), "Output", 8},
    };
    for (const auto& m : meters) {
        SCOPED_TRACE(m.title);
        EXPECT_EQ(m.section->Module(), 2) << "engine index 0 + 2";
        ASSERT_EQ(m.section->StripCount(), 8u);
        for (size_t s = 0; s < 8; ++s) {
            EXPECT_EQ(m.section->Strip(s)->Label(), std::to_string(s + 1));
            EXPECT_EQ(m.section->Strip(s)->MeterId(), m.first + static_cast<int>(s));
        }
    }
    // Indexes count from 0 and names from 1.
    EXPECT_EQ(chert->GetInputName(7), "8");
    EXPECT_EQ(chert->GetOutputName(0), "1");
}

}  // namespace

}  // namespace AlgoChertBallTestLocal
