/*
 * Tests a page and the tab that belongs to it. AddPage places both on the parent and leaves the
 * page hidden and disabled; SetActive then switches its visibility, its enabled state and the
 * selected look of the tab together, and tells the children with NOTIFY_PAGE_ACTIVE. ShowTab hides
 * and shows the tab and takes an active page with it. The probes stand in for page contents and
 * record what reaches them.
 */
#include "ui/widgets/FlipPageBall.h"

#include "tests/ui/widgets/KitFixture.h"

// This file's own names, apart from those of the files compiled with it.
namespace FlipPageBallTestLocal {

namespace {

// Counts the page notifications that reach it.
class PageProbe : public UiBall {
public:
    // Records the argument, 1 for activated and 0 for deactivated, and lets the base class handle
    // the notification as usual.
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        if (code == NOTIFY_PAGE_ACTIVE)
            received.push_back(argument);
        return UiBall::Notify(code, sender, argument);
    }
    std::vector<intptr_t> received;
};

}  // namespace

using FlipPageTest = KitTest;

TEST_F(FlipPageTest, TabSidesAndSizes)
{
    const int32_t fw = theme.GetSkin(7).face.Width(), fh = theme.GetSkin(7).face.Height();
    ASSERT_GT(fw, 0);
    const UiRect page(200, 150, 500, 400);
    // The sides are bits: 1 left, 2 above, 4 right and 8 below the page; a tab inside the page
    // counts as left. The edge facing the page is stretched to meet it, so both left tabs end at
    // 200 whatever their distance. The right tab starts at 496, 4 inside the page edge at 500, and
    // the 60 in its width is the distance 560 - 500.
    const struct { const char* name; int32_t tx, ty; uint32_t side; UiRect tab; } cases[] = {
        {"left, far away", 20, 160, 1, UiRect(16, 156, 200, 156 + fh + 10)},
        {"left, close", 190, 160, 1, UiRect(186, 156, 200, 156 + fh + 10)},
        {"above", 210, 60, 2, UiRect(206, 56, 206 + fw + 10, 150)},
        {"right", 560, 160, 4, UiRect(496, 156, 496 + fw + 60 + 4, 156 + fh + 10)},
        {"below", 210, 450, 8, UiRect(206, 396, 206 + fw + 10, 396 + fh + 50 + 4)},
        {"inside", 300, 300, 1, UiRect(296, 296, 296 + fw + 4, 296 + fh + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlipPageBall flip;
        ASSERT_TRUE(flip.AddPage(30, "Tab", c.tx, c.ty, 7, 3, page, &root));
        EXPECT_EQ(flip.GetRect(), page);
        EXPECT_EQ(flip.GetId(), 1);
        EXPECT_FALSE(flip.IsVisible());
        EXPECT_FALSE(flip.IsEnabled());
        EXPECT_FALSE(flip.IsOwned());
        EXPECT_FALSE(flip.Tab().IsOwned());
        // The tab is a sibling of the page and not its child, so it stays visible and can be
        // pressed while the page is hidden.
        EXPECT_EQ(flip.Tab().GetParent(), &root);
        EXPECT_EQ(flip.Tab().GetId(), 30);
        EXPECT_EQ(flip.Tab().Sides(), c.side);
        EXPECT_EQ(flip.Tab().GetRect(), c.tab);
        EXPECT_EQ(flip.BackColor(), UiTheme::NO_COLOR);
    }
}

TEST_F(FlipPageTest, PageActiveOnlyOnRealChanges)
{
    FlipPageBall flip;
    ASSERT_TRUE(flip.AddPage(30, "Tab", 10, 10, 4, 3, UiRect(100, 0, 400, 300), &root));
    PageProbe visibleChild, hiddenChild;
    ASSERT_TRUE(visibleChild.Create(2, 0, 0, 10, 10, 0, true, &flip));
    // Created invisible, so it must hear nothing when the page changes.
    ASSERT_TRUE(hiddenChild.Create(3, 0, 0, 10, 10, 0, false, &flip));
    visibleChild.SetOwned(false);
    hiddenChild.SetOwned(false);

    // The steps build on each other and seen is the whole list so far. Activating twice leaves it
    // at {1}, and the deactivation afterwards adds the 0.
    const struct { const char* name; bool on; std::vector<intptr_t> seen; bool visible; } steps[] = {
        {"deactivate an inactive page", false, {}, false},
        {"activate", true, {1}, true},
        {"activate again", true, {1}, true},
        {"deactivate", false, {1, 0}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        flip.SetActive(s.on);
        EXPECT_EQ(visibleChild.received, s.seen);
        EXPECT_TRUE(hiddenChild.received.empty());
        EXPECT_EQ(flip.IsVisible(), s.visible);
        EXPECT_EQ(flip.IsEnabled(), s.on);
        EXPECT_EQ(flip.Tab().IsSelected(), s.on);
    }
}

TEST_F(FlipPageTest, HiddenAncestorChangesStateWithoutNotifying)
{
    UiBall holder;
    // The holder is created invisible, so the page cannot really appear on the screen.
    ASSERT_TRUE(holder.Create(5, 0, 0, 600, 600, 0, false, &root));
    holder.SetOwned(false);
    FlipPageBall flip;
    ASSERT_TRUE(flip.AddPage(30, "Tab", 10, 10, 4, 3, UiRect(100, 0, 400, 300), &holder));
    PageProbe child;
    ASSERT_TRUE(child.Create(2, 0, 0, 10, 10, 0, true, &flip));
    child.SetOwned(false);
    flip.SetActive(true);
    EXPECT_TRUE(flip.IsEnabled());
    // IsVisible reports the page's own flag, not whether its ancestors show it. The children are
    // told nothing, as for them no page came into view.
    EXPECT_TRUE(flip.IsVisible());
    EXPECT_TRUE(child.received.empty());
}

TEST_F(FlipPageTest, ShowTabShowsThePageOnlyWhileActive)
{
    FlipPageBall flip;
    ASSERT_TRUE(flip.AddPage(30, "Tab", 10, 10, 4, 3, UiRect(100, 0, 400, 300), &root));
    flip.ShowTab(false);
    EXPECT_FALSE(flip.Tab().IsVisible());
    flip.ShowTab(true);
    EXPECT_TRUE(flip.Tab().IsVisible());
    EXPECT_FALSE(flip.IsVisible());
    // From here on the page is active. Hiding the tab now hides the page too, but the page stays
    // active, so showing the tab brings both back; before this call it brought back the tab alone.
    flip.SetActive(true);
    flip.ShowTab(false);
    EXPECT_FALSE(flip.IsVisible());
    flip.ShowTab(true);
    EXPECT_TRUE(flip.IsVisible());
}

// The notifications carry the tab as sender, not the page, so an owner has to compare with Tab().
TEST_F(FlipPageTest, TabPressReachesTheOwner)
{
    FlipPageBall flip;
    ASSERT_TRUE(flip.AddPage(30, "Tab", 10, 10, 4, 3, UiRect(100, 0, 400, 300), &root));
    root.OnLButtonDown(1, 30, 30);
    root.OnLButtonUp(1, 30, 30);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &flip.Tab()), 1);
    EXPECT_EQ(root.Count(NOTIFY_RELEASED, &flip.Tab()), 1);
}

TEST_F(FlipPageTest, SelectedTabIsDrawnInTheTabColour)
{
    FlipPageBall flip;
    ASSERT_TRUE(flip.AddPage(30, nullptr, 10, 10, 4, 3, UiRect(100, 0, 400, 300), &root));
    // The tab has no caption and gets its colour directly instead of by index, so pure green in
    // the band can come from nothing but this call.
    flip.Tab().SetTabColor(UiTheme::NO_INDEX, 0x00FF00);
    flip.SetActive(true);
    const ImageView canvas = Render(flip.Tab());
    // The joining band near the page edge is the tab colour (stored red, green, blue).
    const uint8_t* p = canvas.PixelAt(flip.Tab().Width() - 2, 20);
    // The tab lies left of the page, so the band that joins them is at its right edge, where this
    // pixel was taken.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);
}

}  // namespace FlipPageBallTestLocal
