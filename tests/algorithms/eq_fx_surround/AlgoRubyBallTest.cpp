/*
 * Drives the Ruby editor with notifications, parameter changes and mouse events, then checks what
 * reaches the faders, pages, buttons, meter strips and the device. The fixture hands a parameter
 * group and its editor to the harness, and the tests read results back from the editor, the task
 * and the parameter values. The EQ group and the fader sub-page are state kept by the editor, so a
 * test that opens several sub-pages must drop each one before opening the next. After a press that
 * sends a parameter, DistributeChangedParams has to run before the button's selected or lit look
 * is read.
 */
#include "algorithms/eq_fx_surround/AlgoRubyBall.h"

#include "algorithms/eq_fx_surround/ParamGroupRuby.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoRubyBallTestLocal {

namespace {

using R = ParamGroupRuby;

// Goes to both the parameter group and the editor, as GROUP does: the editor addresses parameters
// by this pair, so the two objects must be built with the same values.
constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = R::ALGORITHM;
// Marks a fader that is expected to show no parameter; short so that the id tables below stay
// readable.
constexpr int32_t N = algotest::NO_FADER_PARAM;

class RubyEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupRuby>(TYPE, GROUP), std::make_unique<AlgoRubyBall>(1, TYPE, GROUP));
        // The cast holds because Start was just given an AlgoRubyBall. The pointer owns nothing
        // and is valid only as long as the harness keeps the editor.
        ruby = static_cast<AlgoRubyBall*>(editor.get());
    }
    // Sends the activation straight to the button's parent, so no mouse position, capture or
    // visibility takes part in the press.
    void Press(UiBall& button) { button.GetParent()->Notify(NOTIFY_ACTIVATED, &button, 0); }
    void PressTab(int32_t tab) { Press(ruby->Page(tab).Tab()); }
    void PressEq(int32_t g, int k) { ruby->EqPage(g).Notify(NOTIFY_ACTIVATED, &ruby->EqPage(g).Button(k), 0); }
    // Searches by id because a button's place in the dialog is not fixed here. A place may be
    // empty, hence the null test before GetId; the result is null when no button has the id.
    ButtonBall* DialogButton(int32_t id)
    {
        DialogBall& dialog = ruby->Question().Dialog();
        for (int32_t place = 0; place < dialog.ButtonCount(); ++place)
            if (dialog.Button(place) && dialog.Button(place)->GetId() == id)
                return dialog.Button(place);
        return nullptr;
    }
    void Answer(int32_t id)
    {
        ButtonBall* button = DialogButton(id);
        // A failed assertion leaves only Answer, not the calling test, which then runs on with the
        // question unanswered.
        ASSERT_NE(button, nullptr);
        ruby->Notify(NOTIFY_ACTIVATED, button, 0);
    }

    AlgoRubyBall* ruby = nullptr;
};

TEST_F(RubyEditorTest, FaderPagesNameTheLevelsAndMovesSendTheirEnds)
{
    EXPECT_EQ(editor->m_FaderPageCount, 3);
    // The ids come in the order L, C, R, SL, SR, LFE, each one above that channel's mode id: L has
    // mode 1 and level 2, C has mode 7 and level 8. Page 2 holds the ids one higher again.
    CheckPage(1, {2, 8, 5, 14, 17, 11});
    CheckPage(2, {3, 9, 6, 15, 18, 12});
}

// Sub-page k is button 1000 + k of the EQ page of group g: the group's ids, the gain that its
// band's filter uses (the notch depth, or nothing for a cut) and the group's combined filters.
TEST_F(RubyEditorTest, SubPagesFollowTheGroupAndTheBandFilters)
{
    struct Case {
        const char* name;
        int32_t group, subPage;
        std::map<int32_t, int32_t> front;   // Front-block ids, moved to the case's group
        std::array<int32_t, 6> ids;
    };
    // A group's band ids lie 32 above those of the group before: the Lo frequency is 23 for Front
    // and 55 for Center. The combined filters take four ids per group instead, 147 + 4 * group +
    // band, so Surround Mid2 is 147 + 12 + 2 = 161. Sub-pages 3 and 4 show two bands, each as
    // frequency, gain and filter; a cut empties only the gain, as in 142, N, 162.
    const Case cases[] = {
        {"Front frequencies", 0, 0, {}, {23, 32, 39, 46, N, N}},
        {"LFE gains, Lo notch", 2, 1, {{20, 1}}, {86, 94, 101, 108, N, N}},
        {"LFE gains, Lo cut", 2, 1, {{20, 3}}, {N, 94, 101, 108, N, N}},
        {"Center gains, shelves keep their gain", 1, 1, {{20, 2}, {43, 2}}, {53, 62, 69, 76, N, N}},
        {"Surround types", 3, 2, {}, {159, 160, 161, 162, N, N}},
        {"Center Lo and Mid1, Mid1 notch", 1, 3, {{29, 1}}, {55, 53, 151, 64, 63, 152}},
        {"Surround Mid2 and Hi, Hi cut", 3, 4, {{43, 3}}, {135, 133, 161, 142, N, 162}},
        {"Front Mid2 and Hi, Hi notch", 0, 4, {{43, 1}}, {39, 37, 149, 46, 45, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filters are set before the sub-page opens, so that the first assignment already
        // depends on them.
        for (const auto& [id, value] : c.front)
            Set({{R::InGroup(id, c.group), value}});
        PressEq(c.group, c.subPage);
        ASSERT_EQ(ruby->m_EqGroup, c.group);
        ASSERT_EQ(ruby->m_FaderSubPage, c.subPage);
        for (int fader = 0; fader < 6; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
        // Read from the task's side, a fader without a parameter has id -1, so N is translated
        // before comparing.
        EXPECT_EQ(task->GetFaderAssign(0).address.id, c.ids[0] == N ? -1 : c.ids[0]) << "the device took them";
        // Puts the filters back to 0, or a notch or cut would carry over into later cases of the
        // same group.
        for (const auto& [id, value] : c.front)
            Set({{R::InGroup(id, c.group), 0}});
        // Needed because pressing a latched button drops its sub-page: the two LFE cases both use
        // sub-page 1, and the second press would otherwise close it.
        ruby->SetFaderSubPage(-1);
    }
    // Each group and filter on the Gain sub-page: the filter's gain of the group, nothing for a cut.
    for (int32_t g = 0; g < R::GROUP_COUNT; ++g) {
        for (int32_t t = 0; t < 4; ++t) {
            SCOPED_TRACE(testing::Message() << "group " << g << " filter " << t);
            for (int b = 0; b < 4; ++b)
                Set({{R::InGroup(R::FILTER[b], g), t}});
            // Set directly, without a button, and before SetFaderSubPage, which works out the
            // faders from the group.
            ruby->m_EqGroup = static_cast<int16_t>(g);
            ruby->SetFaderSubPage(1);
            for (int b = 0; b < 4; ++b) {
                // Filter values 0 and 2 both fall through to the band's ordinary gain; only the
                // notch and the cut differ.
                const int32_t want = t == R::FILTER_CUT ? N : R::InGroup(t == R::FILTER_NOTCH ? R::DEPTH[b] : R::GAIN[b], g);
                EXPECT_EQ(Fader(b), want) << "band " << b;
            }
            ruby->SetFaderSubPage(-1);
        }
    }
}

TEST_F(RubyEditorTest, EqButtonsLatchTheirSubPageAndDropItAgain)
{
    PressTab(AlgoRubyBall::TAB_LFE);
    PressEq(R::LFE, 1);
    EXPECT_EQ(ruby->m_FaderSubPage, 1);
    EXPECT_TRUE(ruby->EqPage(R::LFE).Button(1).IsSelected());
    PressEq(R::LFE, 1);
    EXPECT_EQ(ruby->m_FaderSubPage, -1);
    EXPECT_FALSE(ruby->EqPage(R::LFE).Button(1).IsSelected());
    EXPECT_EQ(ruby->m_EqGroup, R::LFE) << "the group stays when the sub-page is dropped";

    PressTab(AlgoRubyBall::TAB_SURROUND);
    PressEq(R::SURROUND, 0);
    EXPECT_EQ(ruby->m_EqGroup, R::SURROUND);
    EXPECT_EQ(ruby->m_FaderSubPage, 0);
    EXPECT_TRUE(ruby->EqPage(R::SURROUND).Button(0).IsSelected());
    PressEq(R::SURROUND, 3);
    EXPECT_FALSE(ruby->EqPage(R::SURROUND).Button(0).IsSelected());
    EXPECT_TRUE(ruby->EqPage(R::SURROUND).Button(3).IsSelected());
    PressTab(AlgoRubyBall::TAB_LEVELS);
    EXPECT_EQ(ruby->m_FaderSubPage, -1) << "leaving the EQ page drops the sub-page";
}

// A filter change works out again every fader but those showing a filter of the editor's group.
TEST_F(RubyEditorTest, FilterChangeReassignsTheFadersThatFollowIt)
{
    PressTab(AlgoRubyBall::TAB_CENTER);
    PressEq(R::CENTER, 3);   // "Lo": 55 53 151 64 62 152
    ASSERT_EQ(task->GetFaderAssign(1).address.id, 53);
    // Emptied after the page is set up, so that the list holds only the masks caused by the filter
    // change.
    device->faderMasks.clear();
    Change(R::InGroup(R::FILTER[0], R::CENTER), R::FILTER_NOTCH);
    // Bit n stands for fader n, counted from 0. 0x1B is binary 011011: bits 2 and 5 are clear, the
    // two faders that show filters 151 and 152.
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{0x1B}) << "faders 2 and 5 show the combined filters";
    EXPECT_EQ(task->GetFaderAssign(1).address.id, 54) << "the Lo gain fader shows the notch depth";

    // The group's own filter put on fader 0 by hand is kept as well.
    FaderAssignment filter;
    // Fader 0 showed the Lo frequency until now; with a filter of the same group on it, it joins
    // the faders that are left alone. The mask loses bit 0 and becomes 0x1A, binary 011010.
    filter.address = ParamAddress{TYPE, GROUP, R::InGroup(R::FILTER[1], R::CENTER)};
    device->SetFaderOverride(0, &filter, DeviceBaseBall::FADER_STYLE_NORMAL);
    device->faderMasks.clear();
    Change(R::InGroup(R::FILTER[1], R::CENTER), R::FILTER_NOTCH);
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{0x1A});
    // Mid1 has now become a notch too, so its fader goes from gain 62 to depth 63.
    EXPECT_EQ(task->GetFaderAssign(4).address.id, 63);

    // Another group's filter changes nothing on this page; the levels page's faders are all redone.
    device->SetFaderOverride(0, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
    ruby->SetFaderSubPage(-1);
    ruby->SetFaderPage(1);
    device->faderMasks.clear();
    Change(R::InGroup(R::FILTER[0], R::CENTER), R::FILTER_CUT);
    // All six bits are set, since no fader of the levels page shows a filter that would have to be
    // kept.
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{0x3F});
    device->faderMasks.clear();
    Change(R::InGroup(R::FILTER[0], R::LFE), R::FILTER_CUT);
    EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{0x3F}) << "the LFE page hears its own filters";
}

TEST_F(RubyEditorTest, LinkingHidesFrontAndSurroundAndRetitlesCenter)
{
    // Starts on a page that linking hides, so that the editor has to move to Center by itself.
    PressTab(AlgoRubyBall::TAB_SURROUND);
    ASSERT_TRUE(ruby->Page(AlgoRubyBall::TAB_SURROUND).IsVisible());
    Change(R::LINK, 1);
    EXPECT_TRUE(ruby->Page(AlgoRubyBall::TAB_CENTER).IsVisible());
    EXPECT_FALSE(ruby->Page(AlgoRubyBall::TAB_SURROUND).IsVisible());
    EXPECT_FALSE(ruby->Page(AlgoRubyBall::TAB_FRONT).Tab().IsVisible());
    EXPECT_FALSE(ruby->Page(AlgoRubyBall::TAB_SURROUND).Tab().IsVisible());
    EXPECT_EQ(ruby->Page(AlgoRubyBall::TAB_CENTER).Tab().Text(0), "Main Ch");
    EXPECT_EQ(ruby->EqPage(R::CENTER).Title().Text(), "Linked Main Channels");

    Change(R::LINK, 0);
    EXPECT_TRUE(ruby->Page(AlgoRubyBall::TAB_CENTER).IsVisible()) << "unlinking stays on the page";
    EXPECT_TRUE(ruby->Page(AlgoRubyBall::TAB_FRONT).Tab().IsVisible());
    EXPECT_TRUE(ruby->Page(AlgoRubyBall::TAB_SURROUND).Tab().IsVisible());
    EXPECT_EQ(ruby->Page(AlgoRubyBall::TAB_CENTER).Tab().Text(0), "Center");
    EXPECT_EQ(ruby->EqPage(R::CENTER).Title().Text(), "Center");

    // Linked while the LFE page is shown: it stays.
    PressTab(AlgoRubyBall::TAB_LFE);
    Change(R::LINK, 1);
    EXPECT_TRUE(ruby->Page(AlgoRubyBall::TAB_LFE).IsVisible());
}

TEST_F(RubyEditorTest, LinkAsksFirstAndUnlinksAtOnce)
{
    ButtonBall* link = ruby->Main().LinkButton();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Text(0), "Link");
    EXPECT_EQ(link->Text(2), "Channels");

    Press(*link);
    ASSERT_TRUE(ruby->Question().IsShown());
    EXPECT_EQ(ruby->Question().Dialog().Line(0), "If you choose to link the main channels,");
    EXPECT_EQ(ruby->Question().Dialog().Line(4), "Do you wish to link the main channels?");
    EXPECT_NE(DialogButton(DialogBall::ID_YES), nullptr);
    // The first round answers No, to show that neither the press nor the closing of the question
    // changes the parameter.
    Answer(DialogBall::ID_NO);
    EXPECT_FALSE(ruby->Question().IsShown());
    EXPECT_EQ(Value(R::LINK), 0) << "No links nothing";

    Press(*link);
    Answer(DialogBall::ID_YES);
    EXPECT_FALSE(ruby->Question().IsShown());
    EXPECT_EQ(Value(R::LINK), 1);
    EXPECT_FALSE(ruby->Page(AlgoRubyBall::TAB_FRONT).Tab().IsVisible());
    // The tabs have already followed the new value, but the button's selected look is read only
    // after the change is distributed.
    device->DistributeChangedParams();
    EXPECT_TRUE(link->IsSelected());

    // Cleared so that the count below covers the unlinking alone, which must send exactly one
    // message.
    task->sent.clear();
    Press(*link);
    EXPECT_FALSE(ruby->Question().IsShown()) << "unlinking asks nothing";
    EXPECT_EQ(Value(R::LINK), 0);
    EXPECT_EQ(task->sent.size(), 1u);
    EXPECT_TRUE(ruby->Page(AlgoRubyBall::TAB_FRONT).Tab().IsVisible());
    device->DistributeChangedParams();
    EXPECT_FALSE(link->IsSelected());
}

TEST_F(RubyEditorTest, BypassAndMuteSwitchTheChannelModes)
{
    // One mode parameter per channel holds 0 for mute, 1 for normal and 2 for bypass, so a channel
    // can't be muted and bypassed at once.
    const int32_t modes[] = {1, 7, 4, 13, 16, 10};   // L, C, R, SL, SR, LFE
    const char* labels[] = {"L", "C", "R", "SL", "SR", "LFE"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(labels[k]);
        // Starts each channel at normal, so that the first click on Mute is one that switches it
        // on.
        Change(modes[k], 1);
        EXPECT_FALSE(ruby->Main().Mute(k).IsLit());
        ParamButton& bypass = ruby->Main().Bypass(k);
        ParamButton& mute = ruby->Main().Mute(k);
        EXPECT_EQ(bypass.Text(0), "Bypass");
        EXPECT_EQ(mute.Text(1), labels[k]);
        // Checks the button's binding first; with another parameter behind it, the value checks
        // below would say nothing about this channel.
        ASSERT_EQ(mute.GetParam(), device->Group()->GetParam(modes[k]));
        mute.OnLButtonDown(1, 10, 10);
        mute.OnLButtonUp(1, 10, 10);
        EXPECT_EQ(Value(modes[k]), 0);
        device->DistributeChangedParams();
        EXPECT_TRUE(mute.IsLit());
        EXPECT_FALSE(bypass.IsLit());
        // The mute button is lit by now, so the same click takes the mode back from 0 to 1 instead
        // of setting 0 again.
        mute.OnLButtonDown(1, 10, 10);
        mute.OnLButtonUp(1, 10, 10);
        EXPECT_EQ(Value(modes[k]), 1) << "a lit button sets normal";
        bypass.OnLButtonDown(1, 10, 10);
        bypass.OnLButtonUp(1, 10, 10);
        EXPECT_EQ(Value(modes[k]), 2);
    }
}

// Every group's band switches look on while their band is on.
TEST_F(RubyEditorTest, BandSwitchesShowTheirLitState)
{
    for (int32_t g = 0; g < 4; ++g)
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(testing::Message() << "group " << g << ", band " << b);
            CheckLitLook(ruby->EqPage(g).BandSwitch(b));
        }
}

TEST_F(RubyEditorTest, MetersReadTheSixChannelsWithTheirSecondaries)
{
    const std::vector<std::string> labels = {"L", "C", "R", "SL", "SR", "LFE"};
    // Strips are shown in label order but numbered differently: LFE is the last strip yet reads
    // base + 3, while SL and SR read base + 4 and base + 5.
    const std::vector<int> offsets = {0, 2, 1, 4, 5, 3};
    for (MeterSection* section : {&ruby->InputMeters(), &ruby->OutputMeters()}) {
        const int base = section == &ruby->InputMeters() ? ruby->m_InMeterBase : ruby->m_OutMeterBase;
        // Must stop the test on a mismatch, because the loop indexes the strips by the number of
        // labels.
        ASSERT_EQ(section->StripCount(), labels.size());
        for (size_t n = 0; n < labels.size(); ++n) {
            SCOPED_TRACE(labels[n]);
            EXPECT_EQ(section->Strip(n)->Label(), labels[n]);
            EXPECT_EQ(section->Strip(n)->MeterId(), base + offsets[n]);
            EXPECT_TRUE(section->Strip(n)->HasSecondary());
            EXPECT_EQ(section->Strip(n)->SecondaryOffset(), 16);
        }
    }
}

}  // namespace

}  // namespace AlgoRubyBallTestLocal
