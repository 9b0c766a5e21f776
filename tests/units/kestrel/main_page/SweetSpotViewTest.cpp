#include "units/kestrel/main_page/SweetSpotView.h"

#include "tests/units/kestrel/main_page/KestrelMainFixture.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace SweetSpotViewTestLocal {

namespace {

using namespace kestrelmain;

class KestrelSweetSpots : public MainPageFixture {
protected:
    void SetUp() override
    {
        MainPageFixture::SetUp();
        // Spots 1 and 3 in use with set 1, at the centre and at (500, -500).
        Report(Task::PRESET_OUT, 1601 + 0, 1);
        Report(Task::PRESET_OUT, 1601 + 10, 1);
        Report(Task::PRESET_OUT, 1604 + 10, 500);
        Report(Task::PRESET_OUT, 1605 + 10, -500);
        Report(Task::PRESET_IN, 597, 0);
        Set(Task::PRESET_IN, 643, 0);
        Show();
    }
    SweetSpotView& Spots() { return Page().SpeakerViews().Speakers().SweetSpots(); }
    // A press in the speaker view's coordinates, as the page routes it.
    void Press(int32_t x, int32_t y) { Page().SpeakerViews().Speakers().OnLButtonDown(0, x + 39, y + 32); }
    void Move(int32_t x, int32_t y) { Page().SpeakerViews().Speakers().OnMouseMove(0, x + 39, y + 32); }
    void Release(int32_t x, int32_t y) { Page().SpeakerViews().Speakers().OnLButtonUp(0, x + 39, y + 32); }
};

TEST_F(KestrelSweetSpots, SpotsStandAtTheirPositionsAndFollowTheSet)
{
    SweetSpotView& spots = Spots();
    EXPECT_EQ(spots.Button(0).GetRect().left, 121 - 12);
    EXPECT_EQ(spots.Button(0).GetRect().top, 121 - 12);
    EXPECT_EQ(spots.Centre(2).x, 1500 * 217 / 1999 + 13);
    EXPECT_EQ(spots.Centre(2).y, 229 - 500 * 217 / 1999);
    EXPECT_TRUE(spots.Button(0).IsVisible());
    EXPECT_FALSE(spots.Button(1).IsVisible());
    EXPECT_TRUE(spots.Button(2).IsVisible());
    Set(Task::PRESET_OUT, 1604 + 10, -1000);
    EXPECT_EQ(spots.Button(2).GetRect().left, 13 - 12);
    Set(Task::PRESET_IN, 597, 3);   // the phones: no spots
    for (int k = 0; k < SweetSpotView::SPOTS; ++k)
        EXPECT_FALSE(spots.Button(k).IsVisible()) << k;
    Set(Task::PRESET_OUT, 1604, 300);   // moves only a hidden button
    EXPECT_FALSE(spots.Button(0).IsVisible());
    Set(Task::PRESET_IN, 597, 0);
    EXPECT_TRUE(spots.Button(0).IsVisible());
    EXPECT_EQ(spots.Button(0).GetRect().left, 1300 * 217 / 1999 + 13 - 12);
}

TEST_F(KestrelSweetSpots, PressSelectsAndDragsOnlyWithEditingOn)
{
    SweetSpotView& spots = Spots();
    const kestrel::ViewPoint c = spots.Centre(2);
    Press(c.x, c.y);
    Release(c.x, c.y);
    ASSERT_EQ(ball->writes.size(), 1u);
    EXPECT_EQ(ball->writes[0], (Write{Task::PRESET_IN, 643, 2}));
    EXPECT_FALSE(spots.IsDragging());

    Set(Task::PRESET_SYSTEM, SweetSpotView::EDITING_SWITCH, 1);
    EXPECT_TRUE(spots.IsEditing());
    ball->writes.clear();
    Press(c.x + 3, c.y + 2);
    EXPECT_TRUE(spots.IsDragging());
    // The press writes the spot's own position back (the offset keeps it in place)...
    ASSERT_EQ(ball->writes.size(), 3u);
    EXPECT_EQ(ball->writes[0], (Write{Task::PRESET_IN, 643, 2}));
    EXPECT_EQ(ball->writes[1].id, 1604 + 10);
    EXPECT_EQ(ball->writes[2].id, 1605 + 10);
    // ...then a move far to the left at the centre's height writes X then Y on the circle's edge.
    ball->writes.clear();
    Move(-400 + 3, 121 + 2);
    ASSERT_EQ(ball->writes.size(), 2u);
    EXPECT_EQ(ball->writes[0], (Write{Task::PRESET_OUT, 1604 + 10, -1000}));
    EXPECT_EQ(ball->writes[1], (Write{Task::PRESET_OUT, 1605 + 10, -1}));
    // Far below: the bottom limit.
    ball->writes.clear();
    Move(c.x + 3, 600);
    ASSERT_EQ(ball->writes.size(), 2u);
    EXPECT_EQ(ball->writes[1].value, -704);
    Release(c.x, 600);
    EXPECT_FALSE(spots.IsDragging());
    ball->writes.clear();
    Move(c.x, c.y);
    EXPECT_TRUE(ball->writes.empty());

    // Editing switched off mid-drag: no more writes, and the release still ends the drag.
    Press(c.x, c.y);
    Set(Task::PRESET_SYSTEM, SweetSpotView::EDITING_SWITCH, 0);
    ball->writes.clear();
    Move(c.x + 20, c.y);
    EXPECT_TRUE(ball->writes.empty());
    Release(c.x + 20, c.y);
    EXPECT_FALSE(spots.IsDragging());
}

}  // namespace

}  // namespace SweetSpotViewTestLocal
