// The Heron's labels page: the label ids of 16-channel units, stepping through both columns and
// the stored label an empty one shows.
#include "units/heron/HeronSystemPage.h"

#include "tests/device/avocet/SetupPageSteps.h"
#include "tests/units/heron/HeronPageFixture.h"
#include "ui/UiNotify.h"

#include <gtest/gtest.h>

namespace HeronLabelsPageTestLocal {

using herontest::HeronPageTest;
using Labels = HeronSystemPage::LabelsPage;
using avocettest::Press;

class HeronLabelsTest : public HeronPageTest {
protected:
    Labels& OpenLabels(int32_t channels)
    {
        ball.GetSystemGroup().AddIOParams(1);
        System(HeronBall::BOARD, 1);
        System(2004, channels == 16 ? HeronBall::NEWER_SOFTWARE + 1 : 0);
        ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
        ball.GetSystemPage().ApplyConfiguration();
        return avocettest::ShowLabels(avocettest::ShowSetup(ball.GetSystemPage().GetSystemPage()).Labels(), channels);
    }
    std::string Label(int32_t first) { return ball.GetParamString(0, 1, first, first + 3); }
};

TEST_F(HeronLabelsTest, InputNineIsWrittenAfterTheFirstThirtyTwoIds)
{
    Labels& page = OpenLabels(16);
    EXPECT_EQ(Labels::AdjustLabelParamId(0, 8), 684);
    for (int i = 0; i < 8; ++i)
        Press(page, Labels::ID_DOWN);
    ASSERT_EQ(page.SelectedColumn(), 0);
    ASSERT_EQ(page.SelectedRow(), 8);
    page.Field().SetText("Mic 9");
    page.Notify(NOTIFY_EDIT_DONE, &page.Field(), 0);
    EXPECT_EQ(Label(684), "Mic 9");
    EXPECT_EQ(Label(652), "");   // output 1's label stays as it was
    // Sixteen rows fit the list.
    EXPECT_LE(page.RowHeight() * 16 + 4, page.List(0).Height());
}

TEST_F(HeronLabelsTest, StepsRunThroughBothColumns)
{
    Labels& page = OpenLabels(8);
    const struct {
        const char* name;
        int32_t button, column, row;
    } steps[] = {
        {"up from input 1 stays", Labels::ID_UP, 0, 0},
        {"down", Labels::ID_DOWN, 0, 1},
        {"up", Labels::ID_UP, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Press(page, s.button);
        EXPECT_EQ(page.SelectedColumn(), s.column);
        EXPECT_EQ(page.SelectedRow(), s.row);
    }
    for (int i = 0; i < 7; ++i)
        Press(page, Labels::ID_DOWN);
    EXPECT_EQ(page.SelectedRow(), 7);
    Press(page, Labels::ID_DOWN);   // from the last input to output 1
    EXPECT_EQ(page.SelectedColumn(), 1);
    EXPECT_EQ(page.SelectedRow(), 0);
    Press(page, Labels::ID_UP);   // back to the last input
    EXPECT_EQ(page.SelectedColumn(), 0);
    EXPECT_EQ(page.SelectedRow(), 7);
    for (int i = 0; i < 20; ++i)
        Press(page, Labels::ID_DOWN);
    EXPECT_EQ(page.SelectedColumn(), 1);
    EXPECT_EQ(page.SelectedRow(), 7);   // the last output stays
}

TEST_F(HeronLabelsTest, AnEmptyLabelShowsTheStoredLabelOfItsOwnChannel)
{
    Labels& page = OpenLabels(16);
    // The device ball keeps the labels it read: output 1 as label 8, input 9 as label 16.
    ball.SetParamString(0, 1, 652, 655, "OUT1");
    ball.SetParamString(0, 1, 684, 687, "IN9");
    ball.ReadChannelLabel(8);
    ball.ReadChannelLabel(16);
    ball.SetParamString(0, 1, 652, 655, "");
    ball.SetParamString(0, 1, 684, 687, "");
    EXPECT_EQ(page.RowText(1, 0), "OUT1");
    EXPECT_EQ(page.RowText(0, 8), "IN9");
    ball.SetParamString(0, 1, 652, 655, "Main L");
    EXPECT_EQ(page.RowText(1, 0), "Main L");
}

}  // namespace HeronLabelsPageTestLocal
