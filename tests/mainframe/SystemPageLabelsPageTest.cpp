/*
 * Drives the labels page of a frame's ball through its own handlers: presses select a channel, the
 * two arrow parts step the selection, and a finished edit writes the label to the task. The
 * frame's side is played by the test, which sets values in the task under its mutex and then has
 * the ball distribute them. The checks follow a label both ways, from the field into the task's
 * parameter groups, and from those groups to the row text and the channel's name.
 */
#include "mainframe/SystemPageLabelsPage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameChannelNames.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageLabelsPageTestLocal {

namespace {

using LabelsPage = SystemPage::IOPage::LabelsPage;

// A frame's ball on a 640 x 480 root, its labels page made and shown.
class LabelsPageTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, possibly with no ball
    // made.
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));
        ball.reset(static_cast<CondorBall*>(CreateCondorBall({}, &root, 0, "0001_Condor_1", DEVICE_CONDOR)));
        ASSERT_NE(ball, nullptr);
        ball->SetVisible(true);
    }
    // The ball is shut down and freed while the root, host and theme still exist. The current
    // theme is cleared last because it points at a member of this fixture.
    void TearDown() override
    {
        if (ball)
            ball->Shutdown();
        ball.reset();
        UiTheme::SetCurrent(nullptr);
    }
    LabelsPage& Page() { return ball->GetSystemPage().IO().LabelsEditor(); }
    // Values as the frame's link delivers them, then handed to the ball.
    void Receive(uint8_t group, int32_t id, int32_t value)
    {
        SyncTask* task = ball->GetFrameTask();
        {
            // The key lives only in the inner block, so the mutex is released before the ball
            // distributes the values.
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(CondorBall::SYSTEM, group, id, value);
        }
        ball->DistributeChangedParams();
    }
    // Writes one character per id and zero for every id past the text, so a shorter label leaves
    // no tail of a longer one. "Kick" fills ids 0 to 3 and clears the rest.
    void ReceiveLabel(uint8_t group, const char* text)
    {
        SyncTask* task = ball->GetFrameTask();
        {
            Mutex::Key key(task->GetMutex());
            for (int32_t id = 0; id <= FrameChannelNames::LABEL_LAST_ID; ++id)
                task->SetParamValue(CondorBall::SYSTEM, group, id,
                                    static_cast<uint8_t>(id < static_cast<int32_t>(std::strlen(text)) ? text[id] : 0));
            // the frame's record that a label changed: a value past the label text of group 21
            task->SetParamValue(CondorBall::SYSTEM, CondorBall::LABELS_GROUP, FrameChannelNames::LABEL_LAST_ID + 1,
                                ++labelChanges);
        }
        ball->DistributeChangedParams();
    }
    // Hands the page the notification directly, with the part as its sender, so no mouse position
    // is needed.
    void Press(UiBall& part) { Page().Notify(NOTIFY_ACTIVATED, &part, 0); }

    UiHostHeadless screen{640, 480};
    UiTheme theme;
    devtest::FakeDeviceHost host;
    UiBall root;
    std::unique_ptr<CondorBall> ball;
    // Raised before each write, so successive labels in a test report 1, 2, 3 and the value
    // differs every time.
    int32_t labelChanges = 0;
};

// The two columns act as one run of 32 channels, column * 16 + row. Next on input 16 goes from 15
// to 16, which is column 1, row 0. Rows count from 0, the labels from 1.
TEST_F(LabelsPageTest, PreviousAndNextRunAcrossBothColumnsAndStopAtTheEnds)
{
    const struct {
        const char* name;
        int32_t column, row;
        bool next;
        int32_t wantColumn, wantRow;
        const char* wantLabel;
    } cases[] = {
        {"previous on input 1 stays", 0, 0, false, 0, 0, "Input 1 label"},
        {"next on output 16 stays", 1, 15, true, 1, 15, "Output 16 label"},
        {"next on input 16 goes to output 1", 0, 15, true, 1, 0, "Output 1 label"},
        {"previous on output 1 goes to input 16", 1, 0, false, 0, 15, "Input 16 label"},
        {"next within inputs", 0, 3, true, 0, 4, "Input 5 label"},
        {"previous within outputs", 1, 9, false, 1, 8, "Output 9 label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelsPage& page = Page();
        // select by a press in the column's row
        const UiRect panel = page.Column(c.column).GetRect();
        // The rows start 4 pixels below the panel's top; the extra 2 lands inside the wanted row.
        page.OnLButtonDown(0, panel.left + 40, panel.top + 4 + LabelsPage::ROW_HEIGHT * c.row + 2);
        ASSERT_EQ(page.SelectedColumn(), c.column);
        ASSERT_EQ(page.SelectedRow(), c.row);
        Press(c.next ? page.UpDown().SecondPart() : page.UpDown().FirstPart());
        EXPECT_EQ(page.SelectedColumn(), c.wantColumn);
        EXPECT_EQ(page.SelectedRow(), c.wantRow);
        EXPECT_EQ(page.Field().Label(), c.wantLabel);
    }
}

// The expected row is (below - 4) / ROW_HEIGHT, held within 0 to 15: 3 pixels still gives row 0,
// and the place of a seventeenth row gives 15.
TEST_F(LabelsPageTest, APressPicksTheColumnAndRowFromItsDistanceBelowTheTop)
{
    LabelsPage& page = Page();
    const struct {
        const char* name;
        int32_t column, below;
        int32_t wantRow;
    } cases[] = {
        {"3 pixels below the top: row 1", 0, 3, 0},
        {"just inside the second row", 1, 4 + LabelsPage::ROW_HEIGHT, 1},
        {"last pixel of the first row", 1, 4 + LabelsPage::ROW_HEIGHT - 1, 0},
        {"below the sixteenth row: row 16", 0, 4 + LabelsPage::ROW_HEIGHT * 16 + 2, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UiRect panel = page.Column(c.column).GetRect();
        // The point must lie inside the panel, or the last case would not show that space below
        // the rows selects row 16.
        ASSERT_LT(panel.top + c.below, panel.bottom);
        page.OnLButtonDown(0, panel.left + 40, panel.top + c.below);
        EXPECT_EQ(page.SelectedColumn(), c.column);
        EXPECT_EQ(page.SelectedRow(), c.wantRow);
    }
    // a press between the columns changes nothing
    const int32_t column = page.SelectedColumn(), row = page.SelectedRow();
    const UiRect left = page.Column(0).GetRect();
    const UiRect right = page.Column(1).GetRect();
    // Only a real gap between the columns can be pressed.
    if (left.right < right.left) {
        page.OnLButtonDown(0, left.right, left.top + 50);
        EXPECT_EQ(page.SelectedColumn(), column);
        EXPECT_EQ(page.SelectedRow(), row);
    }
}

// The group is 21 + 20 * column + row, so output 16 is 21 + 20 + 15 = 56, and the same row of the
// other column lies 20 away.
TEST_F(LabelsPageTest, ATypedLabelIsWrittenToItsChannelsGroupAndShownOnceTheFrameHasIt)
{
    const struct {
        const char* name;
        int32_t column, row;
        uint8_t group;
        const char* text;
    } cases[] = {
        {"input 1", 0, 0, 21, "Vocal L"},
        {"input 16", 0, 15, 36, "Talkback"},
        {"output 1", 1, 0, 41, "Main Left"},
        {"output 16, twenty characters", 1, 15, 56, "ABCDEFGHIJKLMNOPQRST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelsPage& page = Page();
        const UiRect panel = page.Column(c.column).GetRect();
        page.OnLButtonDown(0, panel.left + 40, panel.top + 4 + LabelsPage::ROW_HEIGHT * c.row + 2);
        SyncTask* task = ball->GetFrameTask();
        const uint8_t other = static_cast<uint8_t>(c.column == 0 ? c.group + 20 : c.group - 20);
        const std::string otherBefore =
            task->GetParamString(CondorBall::SYSTEM, other, 0, FrameChannelNames::LABEL_LAST_ID);
        page.Field().SetText(c.text);
        // Ends the edit by hand; the task must hold the text as soon as this returns.
        page.Notify(NOTIFY_EDIT_DONE, &page.Field(), 0);
        EXPECT_EQ(task->GetParamString(CondorBall::SYSTEM, c.group, 0, FrameChannelNames::LABEL_LAST_ID), c.text);
        // the other column's group of the same row is untouched
        EXPECT_EQ(task->GetParamString(CondorBall::SYSTEM, other, 0, FrameChannelNames::LABEL_LAST_ID), otherBefore);
        ReceiveLabel(c.group, c.text);
        EXPECT_EQ(page.RowText(c.column, c.row), c.text);
        // Channel numbers run through both columns from 0, so output 16 is 1 * 16 + 15 = 31.
        EXPECT_EQ(ball->GetChannelLabel(c.column * 16 + c.row), c.text);
    }
}

// A row shows its label first, then the card's name in angle brackets, then <None>. The card
// covers channels 9 to 16 in left and right pairs, from 5 L at row 8 to 8 R at row 15, so input 1
// stays unnamed.
TEST_F(LabelsPageTest, AnUnlabelledChannelShowsItsCardNameOrNone)
{
    LabelsPage& page = Page();
    EXPECT_EQ(page.RowText(0, 8), "<None>") << "no card, no label";
    Receive(FrameChannelNames::FIRST_CARD_GROUP + 1, 0, FrameChannelNames::CARD_TRELLIS);
    EXPECT_EQ(page.RowText(0, 8), "<AES/EBU5 L>") << "a Trellis card in slot A names inputs 9 to 16";
    EXPECT_EQ(page.RowText(1, 15), "<AES/EBU8 R>");
    EXPECT_EQ(page.RowText(0, 0), "<None>");
    ReceiveLabel(FrameChannelNames::FIRST_INPUT_LABEL_GROUP + 8, "Kick");
    EXPECT_EQ(page.RowText(0, 8), "Kick");
}

TEST_F(LabelsPageTest, TheFieldTakesAtMostTwentyCharacters)
{
    EXPECT_EQ(Page().Field().MaxLength(), 20);
}

}  // namespace

}  // namespace SystemPageLabelsPageTestLocal
