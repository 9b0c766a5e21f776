/*
 * Drives an algorithm editor widget on a test device and checks what it does to faders, marks,
 * channel labels and the preset name. The base fixture builds a chain from the device through an
 * engine page to the editor and its fields, so a touch on a field travels up to the editor, which
 * changes device state that the tests read back. Attaching has to come before the editor's
 * children are created. A second fixture adds a name label and a range of name parameters, and
 * checks when the name is read and written.
 */
#include "device/AlgoBall.h"

#include "device/AlgoNoneBall.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "tests/device/DeviceTestKit.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoBallTestLocal {

namespace {

using namespace devtest;

// An editor with two fader pages, attached under a page of the test device, with a fader button
// and two fields; a child records the downward notifications it gets.
class RecordingPage : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        // Codes with the NOTIFY_UP bit travel towards the root. Leaving them out means that one
        // entry in the record is one notification sent down by the editor.
        if (!(code & NOTIFY_UP))
            received.emplace_back(code, argument);
        // The base still gets every code, so recording changes neither the result nor the further
        // delivery.
        return UiBall::Notify(code, sender, argument);
    }
    std::vector<std::pair<UiNotify, intptr_t>> received;
};

// Members are destroyed in reverse order, so the page, fields and button go before the editor they
// sit on, and the editor goes before its engine page.
class AlgoBallTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        FaderField::CreateRow(device.get());
        enginePage.CreateMember(1, 0, 62, 640, 378, device.get());
        // A failed ASSERT only leaves SetUp, but GoogleTest then skips the test body, so no test
        // runs on a detached editor.
        ASSERT_TRUE(editor.Attach(&enginePage));
        // Two pages make 1 the last valid page index, which the clamping test relies on.
        editor.m_FaderPageCount = 2;
        button.Create(100, "Fader", 4, 300, 4, 1, &editor);
        editor.SetFaderButton(&button);
        level.Create(device->P(P_LEVEL), 70, 10, 200, &editor);
        five.Create(device->P(P_FIVE), 70, 70, 200, &editor);
        page.CreateMember(1, 0, 0, 10, 10, &editor);
        // Fader 0 gets a default parameter and fader 1 has none, so tests can compare a fader that
        // shows something with an empty one.
        device->defaults[0] = device->Address(P_HUNDRED);
    }
    // Presses at a point inside the field. The field announces the touch to its parents and the
    // editor decides which fader takes the parameter.
    void Touch(ParamField& field) { field.OnLButtonDown(1, 10, 10); }

    UiBall enginePage;
    AlgoBall editor{1, TestDevice::TYPE, TestDevice::GROUP};
    ButtonBall button;
    ParamField level, five;
    RecordingPage page;
};

TEST_F(AlgoBallTest, AttachFillsTheParentAndRegisters)
{
    EXPECT_EQ(editor.GetId(), 13);
    // The page lies at y 62 and is 640 by 378. The editor's rectangle is in the page's own
    // coordinates, so it starts at 0, 0 and has that size.
    EXPECT_EQ(editor.GetRect(), UiRect(0, 0, 640, 378));
    // The editor is a member of the fixture and not a heap object, so its parent must not take
    // ownership of it.
    EXPECT_FALSE(editor.IsOwned());
    EXPECT_EQ(FindAlgoBall(&level), &editor);
    EXPECT_EQ(FindAlgoBall(&editor), &editor);
    // The search runs upwards from the widget it is given, so a page above the editor does not
    // find it.
    EXPECT_EQ(FindAlgoBall(&enginePage), nullptr);
    EXPECT_EQ(editor.GetDevice(), device.get());
}

TEST_F(AlgoBallTest, FaderSelectModeNeedsPageZeroNoSubTableAndALatchedButton)
{
    // The first row meets all three conditions and each later row breaks just one of them. A sub
    // value of -1 stands for no sub-table.
    const struct { const char* name; int page; int sub; bool latched; bool mode; } cases[] = {
        {"latched on page 0", 0, -1, true, true},
        {"not latched", 0, -1, false, false},
        {"page 1", 1, -1, true, false},
        {"a sub-table", 0, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.m_FaderPage = c.page;
        editor.m_FaderSubPage = c.sub;
        button.SetSelected(c.latched);
        EXPECT_EQ(editor.IsFaderSelectMode(), c.mode);
    }
    // An editor that was never given a fader button must answer false and not reach for the
    // button.
    AlgoBall bare(0, 3, 7);
    EXPECT_FALSE(bare.IsFaderSelectMode());
}

TEST_F(AlgoBallTest, TouchingTwiceInFaderSelectModeAssignsThenUnassigns)
{
    // In this mode a touch goes to the user assignment of the selected fader, here fader 2: first
    // P_LEVEL, then P_FIVE, then nothing.
    editor.SetFaderMode(true);
    editor.SelectFader(2, false);
    Touch(level);
    EXPECT_EQ(device->userFaders[2], P_LEVEL);
    EXPECT_TRUE(device->P(P_LEVEL)->IsSelected());
    Touch(five);   // another field moves the mark
    EXPECT_EQ(device->userFaders[2], P_FIVE);
    EXPECT_FALSE(device->P(P_LEVEL)->IsSelected());
    EXPECT_TRUE(device->P(P_FIVE)->IsSelected());
    Touch(five);
    // An emptied assignment is -1 because 0 is a valid parameter id.
    EXPECT_EQ(device->userFaders[2], -1);
    EXPECT_FALSE(device->P(P_FIVE)->IsSelected());
    // The touches went to fader 2, so no override may be left on the fader reserved for touches.
    FaderAssignment held;
    EXPECT_FALSE(device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, held));
}

TEST_F(AlgoBallTest, OutsideFaderSelectModeATouchGoesOnTheLastFader)
{
    Touch(level);
    FaderAssignment held;
    ASSERT_TRUE(device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, held));
    EXPECT_EQ(held.address, device->Address(P_LEVEL).address);
    // A touch outside the mode sets only a passing override; the user assignments stay untouched.
    EXPECT_TRUE(device->userFaders.empty());
    Touch(level);
    EXPECT_FALSE(device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, held));
}

TEST_F(AlgoBallTest, FaderModeMovesTheHighlightAndTheMark)
{
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);   // fader 0 shows P_HUNDRED
    Touch(level);                                       // on the last fader
    editor.SetFaderMode(true);
    FaderAssignment held;
    EXPECT_FALSE(device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, held));   // cleared
    // Entering the mode selects fader 0 here: its field is highlighted and the parameter it shows
    // is marked.
    EXPECT_EQ(device->GetFaderField(0)->GetLink().GetHighlight(), 1);
    EXPECT_TRUE(device->P(P_HUNDRED)->IsSelected());
    editor.SelectFader(3, false);
    EXPECT_EQ(device->GetFaderField(0)->GetLink().GetHighlight(), 0);
    EXPECT_EQ(device->GetFaderField(3)->GetLink().GetHighlight(), 1);
    // Fader 3 shows no parameter, so the mark leaves P_HUNDRED and goes nowhere else.
    EXPECT_FALSE(device->P(P_HUNDRED)->IsSelected());
    EXPECT_EQ(editor.m_SelectFader, 3);
    editor.SetFaderMode(false);
    EXPECT_EQ(device->GetFaderField(3)->GetLink().GetHighlight(), 0);
    EXPECT_FALSE(button.IsSelected());
}

TEST_F(AlgoBallTest, OutsideFaderSelectModeSelectFaderTogglesFineOrMovesTheStrip)
{
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    editor.SelectFader(0, false);
    EXPECT_TRUE(device->GetFaderField(0)->IsFine());
    // P_HUNDRED has 101 values, for which a fine fader moves a window of 10.
    EXPECT_EQ(device->GetFaderAssignment(0).window, 10);
    editor.SelectFader(1, false);   // shows nothing: nothing to make fine
    EXPECT_FALSE(device->GetFaderField(1)->IsFine());
    editor.SelectFader(0, false);
    EXPECT_FALSE(device->GetFaderField(0)->IsFine());

    // With a slot selected on the strip, choosing another fader asks the host to move there. Fader
    // 4 differs from slot 2, so one selection is recorded and fader 4 does not turn fine.
    deviceHost.selectedSlot = 2;
    editor.SelectFader(2, false);   // already the strip's fader
    EXPECT_TRUE(deviceHost.selections.empty());
    editor.SelectFader(4, false);
    ASSERT_EQ(deviceHost.selections.size(), 1u);
    EXPECT_EQ(deviceHost.selections[0].first, 4);
    EXPECT_FALSE(device->GetFaderField(4)->IsFine());
}

TEST_F(AlgoBallTest, FaderPagesClampAndEndFaderSelectMode)
{
    editor.SetFaderMode(true);
    // The result tells whether the page changed, so asking for the current page gives false.
    EXPECT_FALSE(editor.SetFaderPage(0));   // unchanged
    // Earlier steps may have flushed already, so only the growth from here on counts.
    const int flushes = device->flushes;
    EXPECT_TRUE(editor.SetFaderPage(5));    // beyond the count: the last page
    EXPECT_EQ(editor.m_FaderPage, 1);
    EXPECT_FALSE(button.IsSelected());
    EXPECT_FALSE(button.IsVisible());
    EXPECT_GT(device->flushes, flushes);
    EXPECT_EQ(device->selectorRedraws, 1);
    // With two pages, 7 is clamped to 1, which is already the current page, so nothing changes. In
    // the same way -3 becomes 0 below.
    EXPECT_FALSE(editor.SetFaderPage(7));
    EXPECT_TRUE(editor.SetFaderPage(-3));
    EXPECT_EQ(editor.m_FaderPage, 0);
    EXPECT_TRUE(button.IsVisible());
    // With no pages at all there is no index to clamp to, and the call must leave the page alone.
    editor.m_FaderPageCount = 0;
    EXPECT_FALSE(editor.SetFaderPage(1));
}

TEST_F(AlgoBallTest, SubTablesHideTheButtonAndTellThePages)
{
    editor.SetFaderMode(true);
    // The editor starts at -1, no sub-table, so this is no change and sends nothing to the pages.
    EXPECT_FALSE(editor.SetFaderSubPage(-1));
    EXPECT_TRUE(editor.SetFaderSubPage(2));
    EXPECT_FALSE(button.IsSelected());
    EXPECT_FALSE(button.IsVisible());
    ASSERT_EQ(page.received.size(), 1u);
    // The cast makes both pairs the same type, which the comparison needs.
    EXPECT_EQ(page.received[0], std::make_pair(static_cast<UiNotify>(NOTIFY_SUBPAGE_CHANGED), intptr_t{2}));
    EXPECT_EQ(editor.m_FaderPage, 0);
    EXPECT_TRUE(editor.SetFaderSubPage(-1));
    EXPECT_TRUE(button.IsVisible());
    // Going back to -1 is a change as well, so the pages hear of it a second time.
    EXPECT_EQ(page.received.size(), 2u);
}

TEST_F(AlgoBallTest, HidingFreesTheLastFaderAndEndsFaderSelectMode)
{
    editor.Notify(NOTIFY_PAGE_ACTIVE, &enginePage, 1);
    // Being shown twice in a row tells the device once; the repeated hide further down is dropped
    // in the same way.
    editor.Notify(NOTIFY_PAGE_ACTIVE, &enginePage, 1);
    EXPECT_EQ(device->shownCalls, std::vector<bool>{true});
    Touch(level);
    editor.SetFaderMode(true);
    Touch(five);
    // Hiding has to undo everything the touches left behind: the latched button, the mark, the
    // highlight and the override.
    editor.Notify(NOTIFY_PAGE_ACTIVE, &enginePage, 0);
    EXPECT_FALSE(button.IsSelected());
    EXPECT_FALSE(device->P(P_FIVE)->IsSelected());
    EXPECT_EQ(device->GetFaderField(0)->GetLink().GetHighlight(), 0);
    FaderAssignment held;
    EXPECT_FALSE(device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, held));
    EXPECT_EQ(device->shownCalls, (std::vector<bool>{true, false}));
    editor.Notify(NOTIFY_PAGE_ACTIVE, &enginePage, 0);
    EXPECT_EQ(device->shownCalls.size(), 2u);
    // Shown again on a fader page other than 0: the button stays hidden, unlatched.
    editor.m_FaderPage = 1;
    // Latches the button directly while the page is 1, a combination that SetFaderPage does not
    // leave behind, so showing the editor has to correct it.
    button.SetSelected(true);
    editor.Notify(NOTIFY_PAGE_ACTIVE, &enginePage, 1);
    EXPECT_FALSE(button.IsSelected());
    EXPECT_FALSE(button.IsVisible());
}

TEST_F(AlgoBallTest, ChangesAndTouchesStopAtTheEditor)
{
    // Set-up may have logged notifications already, so the log is emptied before counting.
    root.log.clear();
    EXPECT_TRUE(editor.Notify(NOTIFY_PARAM_CHANGED, &level, 0));
    Touch(level);
    EXPECT_EQ(root.Count(NOTIFY_PARAM_CHANGED), 0);
    EXPECT_EQ(root.Count(NOTIFY_PARAM_TOUCHED), 0);
}

TEST_F(AlgoBallTest, ChannelLayoutsSetMaskAndLabels)
{
    using Setter = void (AlgoBall::*)(int);
    // Each row names a layout method, the mask it must set and its eight labels. Bit i is set
    // exactly where label i is not empty: 5.0 gives 1 + 2 + 4 + 16 + 32 = 55, without bit 3 for
    // the LFE.
    const struct { const char* name; Setter set; uint8_t mask; std::vector<std::string> labels; } cases[] = {
        {"mono", &AlgoBall::SetChannelsMono, 1, {"1", "", "", "", "", "", "", ""}},
        {"stereo", &AlgoBall::SetChannelsStereo, 3, {"L", "R", "", "", "", "", "", ""}},
        {"dual stereo", &AlgoBall::SetChannelsDualStereo, 15, {"L", "R", "L", "R", "", "", "", ""}},
        {"LCR", &AlgoBall::SetChannelsLCR, 7, {"L", "R", "C", "", "", "", "", ""}},
        {"5.0", &AlgoBall::SetChannels50, 55, {"L", "R", "C", "", "SL", "SR", "", ""}},
        {"5.1", &AlgoBall::SetChannels51, 63, {"L", "R", "C", "LFE", "SL", "SR", "", ""}},
        {"6.0", &AlgoBall::SetChannels60, 119, {"L", "R", "C", "", "SL", "SR", "SC", ""}},
        {"8 numbered", &AlgoBall::SetChannels8Numbered, 255, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"5.1 + stereo", &AlgoBall::SetChannels51Stereo, 255, {"L", "R", "C", "LFE", "SL", "SR", "L", "R"}},
        {"5.1 + 7 8", &AlgoBall::SetChannels51Plus78, 255, {"L", "R", "C", "LFE", "SL", "SR", "7", "8"}},
    };
    AlgoBall algo(0, 3, 1);
    int32_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills all eight places of set 1 first, so a layout that failed to clear its unused
        // labels would leave a number behind.
        algo.SetChannels8Numbered(1);
        (algo.*c.set)(1);   // over a full layout: the unlabelled places come out empty
        (algo.*c.set)(0);
        // Three layout calls were made in this pass, and each one raises the counter.
        count += 3;
        EXPECT_EQ(algo.m_ChannelSetCount, count);
        for (int set = 0; set < 2; ++set) {
            EXPECT_EQ(algo.m_ChannelMask[set], c.mask);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(algo.m_ChannelLabels[set][i], c.labels[static_cast<size_t>(i)]);
                EXPECT_EQ((c.mask >> i) & 1, c.labels[static_cast<size_t>(i)].empty() ? 0 : 1);
            }
        }
    }
    algo.SetChannels51(0);
    algo.SetChannelsStereo(1);
    EXPECT_EQ(algo.GetInputName(3), "LFE");
    // The index wraps around the eight labels: 11 - 8 and -5 + 8 both give place 3.
    EXPECT_EQ(algo.GetInputName(11), "LFE");
    EXPECT_EQ(algo.GetInputName(-5), "LFE");
    EXPECT_EQ(algo.GetOutputName(9), "R");
    algo.SetChannelsStereo(2);   // no such set
    // The two valid calls above are counted; the one for set 2 is ignored and leaves the counter
    // alone.
    EXPECT_EQ(algo.m_ChannelSetCount, count + 2);
}

TEST_F(AlgoBallTest, NameRangeEndsAtItsLastId)
{
    editor.m_NameFirstId = 10;
    editor.m_NameLength = 32;
    // The last id belongs to the range: 10 + 32 - 1 = 41.
    EXPECT_EQ(editor.GetNameLastParamId(), 41);
}

TEST_F(AlgoBallTest, DefaultFaderParamComesFromTheDevice)
{
    ParamAddress address;
    editor.GetDefaultFaderParam(0, address);
    EXPECT_EQ(address, device->Address(P_HUNDRED).address);
    ParamAddress none;
    editor.GetDefaultFaderParam(1, none);
    EXPECT_TRUE(none.IsNone());
}

TEST_F(AlgoBallTest, UnusedEngineShowsItsTextAndDimsItsTab)
{
    // Declared before the widget attached to it, so it is destroyed after it.
    FlipPageBall enginePage2;
    enginePage2.AddPage(1001, "E2", 4, 64, 4, 3, UiRect(62, 62, 640, 440), device.get());
    AlgoNoneBall none(1, 4);
    ASSERT_TRUE(none.Attach(&enginePage2));
    EXPECT_EQ(none.GetRect(), enginePage2.GetClientRect());
    ASSERT_EQ(none.GetChildCount(), 1u);
    EXPECT_EQ(none.GetChild(0)->GetRect(), none.GetClientRect());
}

}  // namespace

namespace {

using namespace devtest;

// Adds a label bound to the editor's name range, ids 16 to 39, since 16 + 24 - 1 = 39.
class AlgoNameTest : public AlgoBallTest {
protected:
    void SetUp() override
    {
        AlgoBallTest::SetUp();
        editor.m_NameGroup = 2;
        editor.m_NameFirstId = 16;
        editor.m_NameLength = 24;
        // The name has to be in place before SetNameLabel, which reads it straight away.
        device->names[TestDevice::TYPE] = "Hall A";
        label.Create(AlgoBall::NAME_LABEL_ID, "Preset", 24, 300, 10, 250, 3, &editor);
        editor.SetNameLabel(&label);
    }
    using Range = std::tuple<uint8_t, uint8_t, int32_t, int32_t>;
    static Range NameRange() { return Range{TestDevice::TYPE, 2, 16, 39}; }

    EditTextBall label;
};

TEST_F(AlgoNameTest, TheLabelShowsThePresetNameOverTheNameRange)
{
    EXPECT_EQ(label.Text(), "Hall A");
    ASSERT_FALSE(device->stringReads.empty());
    EXPECT_EQ(device->stringReads.back(), NameRange());
}

TEST_F(AlgoNameTest, TheNameIsReadAgainWhenTheEngineChanges)
{
    const struct { const char* name; std::function<void()> step; bool stampMoved; } cases[] = {
        {"tick, same stamp", [this] { editor.Tick(1, 0); }, false},
        {"tick, new stamp", [this] { editor.Tick(2, 0); }, true},
        {"shown, same stamp", [this] { editor.Notify(NOTIFY_PAGE_ACTIVE, &enginePage, 1); }, false},
        {"shown, new stamp", [this] { editor.Notify(NOTIFY_PAGE_ACTIVE, &enginePage, 1); }, true},
    };
    // Without this tick the first row would compare against a stamp the editor had not yet taken.
    editor.Tick(0, 0);   // takes the first stamp
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Room ") + c.name;
        device->names[TestDevice::TYPE] = name;
        if (c.stampMoved)
            ++device->engineStamps[TestDevice::TYPE];
        c.step();
        // The device's name changes in every row, but the label may follow only when the stamp has
        // moved.
        EXPECT_EQ(label.Text() == name, c.stampMoved);
        // Puts back a text that no row uses, so a name left from one row cannot satisfy the next.
        label.SetText("old");
    }
}

TEST_F(AlgoNameTest, TouchingTheLabelOpensTheKeyboardAboveTheFaderRow)
{
    deviceHost.rootHeight = 480;
    ASSERT_TRUE(label.OnLButtonDown(1, 10, 10));
    ASSERT_NE(label.Keypad(), nullptr);
    EXPECT_EQ(label.Keypad()->GetRect().top, 0);
    // The root is 480 high and the fader row takes the lowest 40, which leaves 440 for the
    // keyboard.
    EXPECT_EQ(label.Keypad()->Height(), 480 - 40);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &label), 0);   // consumed by the editor
}

TEST_F(AlgoNameTest, AnEditedNameIsWrittenBackOverTheNameRange)
{
    label.SetText("Plate B");
    // The end of the edit triggers the write: the editor takes the label's text, stores it over
    // the range and lets nothing through to the root.
    label.SendNotify(NOTIFY_EDIT_DONE, 0);
    ASSERT_EQ(device->stringWrites.size(), 1u);
    EXPECT_EQ(device->stringWrites[0], NameRange());
    EXPECT_EQ(device->names[TestDevice::TYPE], "Plate B");
    EXPECT_EQ(root.Count(NOTIFY_EDIT_DONE), 0);
    five.SendNotify(NOTIFY_EDIT_DONE, 0);   // from another sender: consumed, nothing written
    EXPECT_EQ(device->stringWrites.size(), 1u);
    EXPECT_EQ(root.Count(NOTIFY_EDIT_DONE), 0);
}

}  // namespace

}  // namespace AlgoBallTestLocal
