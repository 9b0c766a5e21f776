/*
 * Drives the button widgets through the fixture's root: mouse events and ticks go in at the root,
 * and the notifications that come out are read from root.log or counted with root.Count. The first
 * three tests on the tick and the mouse cover placement, auto-repeat and capture, later ones
 * inactive buttons, drawing, split halves and the senders of the notifications. Tests on time set
 * a manual clock before the press, since a repeat is measured from it, and call UiTickDemand::Take
 * once beforehand to drop demand raised earlier. Drawing tests create buttons without a parent and
 * look at the rendered pixels.
 */
#include "ui/widgets/ButtonBall.h"

#include "platform/posix/TickClock.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/InvisibleButtonBall.h"
#include "ui/widgets/PixButtonBall.h"
#include "ui/widgets/SplitButtonBall.h"

#include <cstring>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ButtonBallTestLocal {

using ButtonTest = KitTest;

// The button's rectangle is larger than the skin's face: it starts 4 pixels before the given
// position and is 10 wider and higher. A face placed at x 100 therefore gives a left edge of 96
// and a right edge of 106 plus the face width.
TEST_F(ButtonTest, CreatePlacesTheFaceAndClearsTheOwnedFlag)
{
    ButtonBall button;
    ASSERT_TRUE(button.Create(7, "OK", 100, 50, 4, 3, &root));
    EXPECT_FALSE(button.IsOwned());
    const int32_t fw = theme.GetSkin(4).face.Width(), fh = theme.GetSkin(4).face.Height();
    ASSERT_GT(fw, 0);
    EXPECT_EQ(button.GetRect(), UiRect(96, 46, 96 + fw + 10, 46 + fh + 10));
    EXPECT_EQ(button.ButtonFont(), theme.GetFont(UiTheme::FONT_BUTTON));
}

// Held on the manual clock: the press, then a repeat on the first tick strictly after 700 ms and
// every 150 ms after that repeat; without auto-repeat only the press. A held repeating button
// keeps the wake-up timer running; nothing else does.
TEST_F(ButtonTest, AutoRepeatOnTheTick)
{
    // Ticks are milliseconds after the press and counts are running totals that include the press
    // itself. In the second row 701 fires the first repeat, 851 is exactly 150 later and does not
    // fire, 852 does, and the next is due after 1002. With 10 ms ticks the repeat at 710 moves the
    // following one to 870, because the wait starts anew from the tick that fired.
    const struct { const char* name; bool repeat; std::vector<uint32_t> ticks; std::vector<int> counts; } cases[] = {
        {"off", false, {701, 1000, 1500}, {1, 1, 1}},
        {"strictly after", true, {700, 701, 851, 852, 1002, 1003}, {1, 2, 2, 3, 3, 4}},
        {"one second at 10 ms ticks", true, {10, 700, 710, 850, 860, 870, 1000}, {1, 1, 2, 2, 2, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock must stand at 50000 before the press, as the ticks below carry times counted
        // from that value.
        ScopedManualClock clock(50000);
        root.log.clear();
        ButtonBall button;
        ASSERT_TRUE(button.Create(5, "Step", 10, 10, 4, 3, &root));
        button.m_autoRepeat = c.repeat;
        ASSERT_TRUE(root.OnLButtonDown(1, 30, 30));
        // Takes away whatever demand the press raised, so that the checks in the loop see just
        // what each tick asks for.
        UiTickDemand::Take();
        for (size_t n = 0; n < c.ticks.size(); ++n) {
            SCOPED_TRACE(c.ticks[n]);
            root.Tick(static_cast<uint32_t>(n), 50000 + c.ticks[n]);
            EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &button), c.counts[n]);
            // Demand has to be raised again on each tick while the button is held: one Take uses
            // it up.
            EXPECT_EQ(UiTickDemand::Take(), c.repeat);
        }
        root.OnLButtonUp(1, 30, 30);
        // At 2000 ms after the press another repeat would be long overdue in both repeating rows,
        // so an unchanged count shows that the release ended it.
        root.Tick(99, 52000);   // released: no more repeats
        EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &button), c.counts.back());
        EXPECT_FALSE(UiTickDemand::Take());
    }
}

// A press captures the mouse, so the release reaches the button wherever the pointer is. The place
// of the release decides whether NOTIFY_RELEASED is sent; the pressed look and the capture end
// either way.
TEST_F(ButtonTest, ReleaseInsideSendsReleasedOutsideOnlyRestoresTheLook)
{
    ButtonBall button;
    ASSERT_TRUE(button.Create(5, "A", 10, 10, 4, 3, &root));
    root.OnLButtonDown(1, 30, 30);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(root.GetCaptured(), &button);
    root.OnLButtonUp(1, 30, 30);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(root.Count(NOTIFY_RELEASED, &button), 1);

    // The log is not cleared between the two presses, so the counts below are totals: two
    // activations, but still the one release from the first round.
    root.OnLButtonDown(1, 30, 30);
    root.OnMouseMove(1, 500, 500);
    root.OnLButtonUp(1, 500, 500);   // captured: the button gets it, outside itself
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(root.GetCaptured(), nullptr);
    EXPECT_EQ(root.Count(NOTIFY_RELEASED, &button), 1);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &button), 2);
}

// An inactive button still consumes the press, so it does not fall through to what lies behind,
// but it neither looks pressed nor notifies.
TEST_F(ButtonTest, InactiveButtonIgnoresPresses)
{
    ButtonBall button;
    ASSERT_TRUE(button.Create(5, "A", 10, 10, 4, 3, &root));
    button.SetInactive(true);
    EXPECT_TRUE(root.OnLButtonDown(1, 30, 30));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(root.log.empty());
}

// A child that takes presses itself.
class GreedyChild : public UiBall {
public:
    // Consumes the press without notifying, so an entry in the log could come from the button
    // alone.
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
};

TEST_F(ButtonTest, PressTakenByAChildSendsNothing)
{
    ButtonBall button;
    ASSERT_TRUE(button.Create(5, "A", 10, 10, 4, 3, &root));
    GreedyChild child;
    // The child covers the button's top left corner, where the press at 10, 10 lands.
    ASSERT_TRUE(child.Create(9, 0, 0, 20, 20, 0, true, &button));
    // The child is a local variable, so its parent must not own it. ButtonBall::Create clears this
    // flag itself; after a plain UiBall::Create the test does it.
    child.SetOwned(false);
    EXPECT_TRUE(root.OnLButtonDown(1, 10, 10));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(root.log.empty());
}

// Colour index 999 on an inactive button means no tint at all, not an entry past the table.
TEST_F(ButtonTest, InactiveWithNoColourDrawsNoTint)
{
    // Neither button has a caption or a parent, so the rendered pixels come from the skin and its
    // tint. The grey one is the control: it proves that a tint would show up in the result.
    ButtonBall none, grey;
    ASSERT_TRUE(none.Create(5, nullptr, 4, 4, 4, UiTheme::NO_INDEX, nullptr));
    ASSERT_TRUE(grey.Create(6, nullptr, 4, 4, 4, 3, nullptr));
    none.SetInactive(true);
    grey.SetInactive(true);
    EXPECT_TRUE(IsBlack(Render(none)));
    EXPECT_FALSE(IsBlack(Render(grey)));
    none.SetSelected(true);
    EXPECT_TRUE(IsBlack(Render(none)));
}

// The prepared images of colour indices 3 and 1 look like the skin drawn directly.
TEST_F(ButtonTest, PreparedImagesMatchTheSkin)
{
    for (int32_t style = 0; style < UiTheme::SKIN_COUNT; ++style) {
        for (int32_t index : {3, 1}) {
            // SetSelected gives the pressed look without a mouse press, which a button without a
            // parent could not receive.
            for (bool down : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "style " << style << " index " << index << " down " << down);
                ButtonBall button;
                ASSERT_TRUE(button.Create(5, nullptr, 4, 4, style, index, nullptr));
                button.SetSelected(down);
                const ImageView prepared = Render(button);
                ImageView direct;
                direct.Create(false, button.Width(), button.Height(), false);
                // The layers are blended over what the canvas already holds, so it has to start
                // black, 3 bytes to a pixel, to be comparable with the rendered image.
                for (int32_t y = 0; y < direct.Height(); ++y)
                    std::memset(direct.Row(y), 0, static_cast<size_t>(direct.Width()) * 3);
                button.DrawSkin(0, 0, direct, down);
                int worst = 0;
                for (int32_t y = 0; y < direct.Height(); ++y)
                    for (int32_t x = 0; x < direct.Width() * 3; ++x)
                        worst = std::max(worst, std::abs(direct.Row(y)[x] - prepared.Row(y)[x]));
                EXPECT_LE(worst, 3);   // one rounding per blended layer
            }
        }
    }
}

// The halves send NOTIFY_ACTIVATED under their own names, while NOTIFY_RELEASED comes from the
// split button as a whole. An owner has to look for different senders in the two cases.
TEST_F(ButtonTest, SplitButtonHalves)
{
    // A px or py of 20 is a plain distance from the edge; other values are offsets from the
    // middle. The middle pixel belongs to the second half: with a height of 101 the middle is 50,
    // so y 49 is the upper half and y 50 the lower.
    const struct { const char* name; int32_t style; int32_t px, py; bool first; } cases[] = {
        // Style 11 is taller than wide: upper and lower halves.
        {"tall, just above the middle", 11, 20, -1, true},
        {"tall, one pixel below the middle", 11, 20, +1, false},
        {"tall, on the middle", 11, 20, 0, false},
        // Style 8 is wider than tall: left and right halves.
        {"wide, left", 8, -1, 20, true},
        {"wide, right", 8, 0, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedManualClock clock(1000);
        root.log.clear();
        SplitButtonBall split;
        ASSERT_TRUE(split.Create(21, 22, "Up", 100, 100, c.style, 3, &root));
        EXPECT_EQ(split.GetId(), 1);
        const bool tall = split.Height() > split.Width();
        // The table relies on the shapes of the two skins; if they change, this stops the test
        // before the wrong halves are compared.
        ASSERT_EQ(tall, c.style == 11);
        const int32_t x = c.px == 20 ? 20 : split.Width() / 2 + c.px;
        const int32_t y = c.py == 20 ? 20 : split.Height() / 2 + c.py;
        split.SetInactive(true);   // does not block a split button
        root.OnLButtonDown(1, split.GetRect().left + x, split.GetRect().top + y);
        UiBall* part = c.first ? &split.FirstPart() : &split.SecondPart();
        EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, part), 1);
        EXPECT_EQ(root.Count(NOTIFY_ACTIVATED), 1);
        // Auto-repeat is on by default and repeats from the pressed half, asking for ticks meanwhile.
        UiTickDemand::Take();
        // The press was at 1000, so 1701 is the first millisecond strictly after the 700 ms wait.
        root.Tick(1, 1701);
        EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, part), 2);
        EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &split), 0);
        EXPECT_TRUE(UiTickDemand::Take());
        root.OnLButtonUp(1, split.GetRect().left + x, split.GetRect().top + y);
        EXPECT_FALSE(split.IsFirstPressed() || split.IsSecondPressed() || split.IsPressed());
        // One millisecond later no repeat would be due anyway; what counts here is that the
        // released button stops asking for ticks.
        root.Tick(2, 1702);
        EXPECT_FALSE(UiTickDemand::Take());
        EXPECT_EQ(root.Count(NOTIFY_RELEASED, &split), 1);
    }
}

// Which control sends which notification, with the sender the owner sees.
TEST_F(ButtonTest, NotificationsFromEachButtonKind)
{
    // Declared before the buttons so that it is destroyed after the one that was given its
    // address.
    ImageBuffer picture;
    ASSERT_TRUE(picture.Create(ImageBuffer::FORMAT_TRUE_COLOR, false, 20, 20));
    ButtonBall button;
    PixButtonBall pix;
    InvisibleButtonBall invisible;
    ASSERT_TRUE(button.Create(2, "B", 10, 10, 4, 3, &root));
    ASSERT_TRUE(pix.Create(3, 200, 10, &picture, UiTheme::NO_INDEX, &root));
    ASSERT_TRUE(invisible.Create(4, 300, 10, 40, 40, &root));
    EXPECT_EQ(pix.Width(), 20);
    // The three buttons stand side by side on one root, so a log of exactly two entries also shows
    // that the neighbours stay silent.
    const struct { const char* name; UiBall* ball; int32_t x, y; } cases[] = {
        {"button", &button, 30, 30},
        {"picture button", &pix, 205, 15},
        {"invisible button", &invisible, 310, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.ball->IsOwned());
        root.log.clear();
        root.OnLButtonDown(1, c.x, c.y);
        root.OnLButtonUp(1, c.x, c.y);
        ASSERT_EQ(root.log.size(), 2u);
        EXPECT_EQ(root.log[0].code, NOTIFY_ACTIVATED);
        EXPECT_EQ(root.log[0].sender, c.ball);
        EXPECT_EQ(root.log[1].code, NOTIFY_RELEASED);
        EXPECT_EQ(root.log[1].sender, c.ball);
    }
}

TEST_F(ButtonTest, InvisibleButtonDrawsNothing)
{
    InvisibleButtonBall invisible;
    ASSERT_TRUE(invisible.Create(4, 0, 0, 40, 40, nullptr));
    invisible.SetSelected(true);
    EXPECT_TRUE(IsBlack(Render(invisible)));
}

}  // namespace ButtonBallTestLocal
