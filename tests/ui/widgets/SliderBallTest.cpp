#include "ui/widgets/SliderBall.h"

#include "platform/posix/TickClock.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/widgets/ArrowSliderBall.h"

// This file's own names, apart from those of the files compiled with it.
namespace SliderBallTestLocal {

using SliderTest = KitTest;

// Pointer position p (coordinate along the slider minus 4) to value.
TEST_F(SliderTest, ValueMapping)
{
    const struct { const char* name; int32_t first, second, length; int32_t p; int32_t value; } cases[] = {
        // 0..2 on a 260-pixel slider: the range gets one more step, the track 201 pixels.
        {"small range, start", 0, 2, 260, 0, 0},
        {"small range, p 25", 0, 2, 260, 25, 0},
        {"small range, p 26", 0, 2, 260, 26, 0},
        {"small range, p 91", 0, 2, 260, 91, 0},
        {"small range, p 92", 0, 2, 260, 92, 1},
        {"small range, p 158", 0, 2, 260, 158, 1},
        {"small range, p 159", 0, 2, 260, 159, 2},
        {"small range, p 225", 0, 2, 260, 225, 2},
        {"small range, p 226", 0, 2, 260, 226, 2},
        // A range longer than the track: no extra step.
        {"large range, middle", 0, 1000, 260, 125, 500},
        {"large range, just past 25", 0, 1000, 260, 26, 5},
        {"large range, end", 0, 1000, 260, 226, 1000},
        {"negative range", -100, 100, 260, 125, 0},
        // Either end may be the larger; every value of a reversed small range stays reachable.
        {"reversed, p 25", 2, 0, 260, 25, 2},
        {"reversed, p 92", 2, 0, 260, 92, 1},
        {"reversed, p 159", 2, 0, 260, 159, 0},
        {"reversed, past the end", 2, 0, 260, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SliderBall slider;
        ASSERT_TRUE(slider.Create(3, 4, 4, c.length - 10, 50, 3, &root));
        ASSERT_EQ(slider.Length(), c.length);
        slider.SetRange(c.first, c.second, c.first, true);
        EXPECT_EQ(slider.ValueAt(c.p), c.value);
    }
}

TEST_F(SliderTest, EqualEndsIgnoreThePointerAndPutTheKnobAt6)
{
    SliderBall slider;
    ASSERT_TRUE(slider.Create(3, 4, 4, 250, 50, 3, &root));
    slider.SetRange(5, 5, 9, true);
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(slider.KnobOffset(), 6);
    root.OnLButtonDown(1, 100, 20);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED), 0);
    EXPECT_EQ(slider.Value(), 5);
}

TEST_F(SliderTest, SetValueClampsForEitherOrder)
{
    SliderBall slider;
    ASSERT_TRUE(slider.Create(3, 4, 4, 250, 50, 3, &root));
    const struct { int32_t first, second, value, stored; } cases[] = {
        {0, 100, 150, 100}, {0, 100, -5, 0}, {100, 0, 150, 100}, {100, 0, -5, 0}, {-10, -20, 0, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.second << " <- " << c.value);
        slider.SetRange(c.first, c.second, c.value, true);
        EXPECT_EQ(slider.Value(), c.stored);
        slider.SetValue(c.value);
        EXPECT_EQ(slider.Value(), c.stored);
    }
}

TEST_F(SliderTest, DragNotifiesEveryMoveAndReleasesOnce)
{
    SliderBall slider;
    ASSERT_TRUE(slider.Create(3, 4, 4, 250, 50, 3, &root));   // ball 0..260
    slider.SetRange(0, 2, 0, true);
    root.OnLButtonDown(1, 100, 20);        // p = 96: value 1
    EXPECT_TRUE(slider.IsDragging());
    EXPECT_EQ(slider.Value(), 1);
    root.OnMouseMove(1, 100, 20);          // same value still notifies
    root.OnMouseMove(1, 400, 20);          // beyond the end
    EXPECT_EQ(slider.Value(), 2);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &slider), 3);
    root.OnLButtonUp(1, 400, 20);
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_EQ(root.Count(NOTIFY_RELEASED, &slider), 1);
    root.OnMouseMove(1, 30, 20);
    EXPECT_EQ(slider.Value(), 2);
}

TEST_F(SliderTest, FixedSliderIgnoresPressesButStillDrawsItsBar)
{
    SliderBall slider;
    ASSERT_TRUE(slider.Create(3, 4, 4, 250, 50, 3, &root));
    slider.SetRange(0, 100, 50, true);
    slider.SetMovable(false);
    slider.SetTrackColorIndex(UiTheme::NO_INDEX);
    EXPECT_FALSE(root.OnLButtonDown(1, 100, 20));
    EXPECT_TRUE(root.log.empty());
    EXPECT_FALSE(IsBlack(Render(slider)));
}

// The owner sees the inner slider as the sender; the arrows stop at the ends.
TEST_F(SliderTest, ArrowSliderSteps)
{
    ScopedManualClock clock(1000);
    ArrowSliderBall arrows;
    ASSERT_TRUE(arrows.Create(40, 10, 10, 300, 50, 3, &root));
    EXPECT_FALSE(arrows.IsOwned());
    EXPECT_EQ(arrows.Slider().GetId(), 40);
    EXPECT_EQ(arrows.FirstArrow().GetId(), 1);
    arrows.SetRange(0, 10, 2, true);
    EXPECT_EQ(arrows.FirstArrow().ColorIndex(), 3);
    const UiRect first = arrows.FirstArrow().GetRect();
    const int32_t fx = arrows.GetRect().left + first.left + 20, fy = arrows.GetRect().top + first.top + 20;

    // Hold the first arrow: the press and each repeat step down by one until the end.
    root.OnLButtonDown(1, fx, fy);
    EXPECT_EQ(arrows.Slider().Value(), 1);
    root.Tick(1, 1701);
    EXPECT_EQ(arrows.Slider().Value(), 0);
    EXPECT_EQ(arrows.FirstArrow().ColorIndex(), 0);   // nothing left to step
    root.Tick(2, 1852);
    EXPECT_EQ(arrows.Slider().Value(), 0);
    root.OnLButtonUp(1, fx, fy);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &arrows.Slider()), 2);
    EXPECT_EQ(root.Count(NOTIFY_RELEASED), 0);   // an arrow's release is swallowed
    EXPECT_EQ(root.log.size(), 2u);

    // At the first end a press sends nothing.
    root.log.clear();
    root.OnLButtonDown(1, fx, fy);
    root.OnLButtonUp(1, fx, fy);
    EXPECT_TRUE(root.log.empty());

    // The second arrow steps up.
    const UiRect second = arrows.SecondArrow().GetRect();
    const int32_t sx = arrows.GetRect().left + second.left + 20, sy = arrows.GetRect().top + second.top + 20;
    root.OnLButtonDown(1, sx, sy);
    root.OnLButtonUp(1, sx, sy);
    EXPECT_EQ(arrows.Slider().Value(), 1);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &arrows.Slider()), 1);
    EXPECT_EQ(arrows.FirstArrow().ColorIndex(), 3);
}

TEST_F(SliderTest, ArrowSliderLayoutFollowsItsShape)
{
    ArrowSliderBall horizontal, vertical;
    ASSERT_TRUE(horizontal.Create(40, 10, 10, 300, 50, 3, &root));
    ASSERT_TRUE(vertical.Create(41, 400, 10, 50, 300, 3, &root));
    EXPECT_EQ(horizontal.GetRect(), UiRect(6, 6, 316, 66));
    EXPECT_EQ(horizontal.Slider().GetRect(), UiRect(54, 0, 54 + 202, 60));
    EXPECT_EQ(vertical.Slider().GetRect(), UiRect(0, 54, 60, 54 + 202));
    EXPECT_TRUE(horizontal.Slider().IsHorizontal());
    EXPECT_FALSE(vertical.Slider().IsHorizontal());
}

}  // namespace SliderBallTestLocal
