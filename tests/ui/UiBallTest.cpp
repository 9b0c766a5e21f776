/*
 * Drives a small tree of UiBall objects, mostly through a headless host, and checks exactly which
 * calls each ball receives and in what order. Probe overrides the virtual handlers and appends a
 * line per call to a log shared by the whole tree, so a test acts on root and then compares that
 * log with a full expected list. TreeTest builds the tree, paints it and clears the log, so its
 * tests start with nothing pending. Comparisons cover the whole log, which is why tests clear it
 * between steps. The tests on plain UiBall objects at the end need no host and check ownership,
 * the child limit, geometry and clipping.
 */
#include "ui/UiBall.h"

#include "hosts/headless/UiHostHeadless.h"
#include "ui/Surface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace UiBallTestLocal {

namespace {

using Log = std::vector<std::string>;

// A ball that writes what reaches it into a shared log; leaves handle input, inner balls route it.
class Probe : public UiBall {
public:
    // The log is held by reference, so it must outlive the probe.
    Probe(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~Probe() override
    {
        // The flag lives outside the probe, so a test can still read it after a parent has deleted
        // the object.
        if (m_destroyed)
            *m_destroyed = true;
    }

    // True makes the probe a leaf that logs and consumes input; false makes it pass input silently
    // to UiBall, which routes it to the children.
    bool handlesInput = true;
    bool handlesDoubleClick = false;
    bool handlesNotify = false;
    bool* m_destroyed = nullptr;
    bool tickAnswer = false;

    void OnDestroy() override { Note("destroy"); }
    void OnCaptureGained() override { Note("gained"); }
    void OnCaptureLost() override { Note("lost"); }
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseLeave() override { Note("leave"); }
    bool Tick(uint32_t count, uint32_t now) override
    {
        Note("tick");
        // The base runs first, so the children are ticked even when tickAnswer is true.
        return UiBall::Tick(count, now) || tickAnswer;
    }
    // The log line carries the argument only, so tests give each notification a different number
    // to tell them apart.
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        Note("notify " + std::to_string(argument));
        if (handlesNotify)
            return true;
        return UiBall::Notify(code, sender, argument);
    }
    // A leaf stops at Mouse, which returns true. For a router Mouse returns false without logging,
    // and the base call then hands the event on in the child's own coordinates.
    bool OnMouseMove(uint32_t f, int32_t x, int32_t y) override { return Mouse("move", x, y) || (!handlesInput && UiBall::OnMouseMove(f, x, y)); }
    bool OnLButtonDown(uint32_t f, int32_t x, int32_t y) override { return Mouse("down", x, y) || (!handlesInput && UiBall::OnLButtonDown(f, x, y)); }
    bool OnLButtonUp(uint32_t f, int32_t x, int32_t y) override { return Mouse("up", x, y) || (!handlesInput && UiBall::OnLButtonUp(f, x, y)); }
    bool OnLButtonDblClk(uint32_t f, int32_t x, int32_t y) override
    {
        if (handlesInput && handlesDoubleClick)
            return Mouse("dblclk", x, y);
        // Refusing here is what lets the routing balls turn the double click into a press.
        if (handlesInput)
            return false;
        return UiBall::OnLButtonDblClk(f, x, y);
    }
    bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t data) override
    {
        if (!handlesInput)
            return UiBall::OnKeyDown(key, repeat, data);
        Note("key " + std::to_string(key));
        return true;
    }

private:
    void Note(const std::string& what) { m_log.push_back(m_name + " " + what); }
    bool Mouse(const char* what, int32_t x, int32_t y)
    {
        // Routers leave no line, so an input line in the log names the ball that finally took it.
        if (!handlesInput)
            return false;
        Note(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }

    Log& m_log;
    std::string m_name;
};

// root 200 x 100 with a left panel (0..100) holding a button at (10, 10, 30 x 20) and a right leaf.
class TreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.Create(1, 0, 0, 200, 100, 0, true, nullptr));
        ASSERT_TRUE(host.AttachRoot(&root));
        // Only these two route input; button and right keep the default and act as leaves.
        root.handlesInput = panel.handlesInput = false;
        ASSERT_TRUE(panel.Create(2, 0, 0, 100, 100, 0, true, &root));
        ASSERT_TRUE(button.Create(3, 10, 10, 30, 20, 0, true, &panel));
        ASSERT_TRUE(right.Create(4, 100, 0, 100, 100, 0, true, &root));
        // Painting empties the dirty list that creation filled; the invalidation test relies on
        // starting with none.
        host.Paint();
        log.clear();
    }

    // Declaration order matters. Members are destroyed in reverse, so the children leave before a
    // parent that would delete the ones it owns, and the log goes last because every probe refers
    // to it.
    Log log;
    UiHostHeadless host{ 200, 100 };
    Probe root{ log, "root" };
    Probe panel{ log, "panel" };
    Probe button{ log, "button" };
    Probe right{ log, "right" };
};

}  // namespace

TEST_F(TreeTest, CapturedChildGetsInputOverTheHoveredOne)
{
    root.OnMouseMove(0, 15, 15);
    EXPECT_EQ(log, (Log{ "panel enter", "button enter", "button move 5,5" }));
    // Each level records its own direct child, so the capture climbs: panel holds button, root
    // holds panel, and the host captures the mouse.
    button.GetParent()->SetCapture(&button);
    EXPECT_TRUE(host.IsMouseCaptured());
    EXPECT_EQ(root.GetCaptured(), &panel);
    log.clear();

    // Over the right leaf the press still goes to the captured button (in its coordinates), and the
    // hover moves on.
    EXPECT_TRUE(root.OnLButtonDown(1, 150, 50));
    // Keys follow the capture too, although the press has just moved the hover to right.
    EXPECT_TRUE(root.OnKeyDown(65, 1, 1));
    EXPECT_EQ(root.GetHovered(), &right);
    // Hover changes come before the press itself, leaving from the inside out. The press at 150,50
    // becomes 140,40 because button sits at 10,10 inside a panel at 0,0.
    EXPECT_EQ(log, (Log{ "button leave", "panel leave", "right enter", "button down 140,40", "button key 65" }));

    log.clear();
    button.ReleaseCapture();
    EXPECT_FALSE(host.IsMouseCaptured());
    EXPECT_EQ(root.GetCaptured(), nullptr);
    EXPECT_EQ(log, (Log{ "button lost", "panel lost" }));
    // With the capture gone, the key goes to right, which the earlier press left hovered.
    EXPECT_TRUE(root.OnKeyDown(66, 1, 1));
    EXPECT_EQ(log.back(), "right key 66");
}

TEST_F(TreeTest, HidingTheCaptureHolderReleasesTheWholeChain)
{
    panel.SetCapture(&button);
    ASSERT_TRUE(host.IsMouseCaptured());
    log.clear();
    // The hidden ball is the holder's parent, not the holder itself; that is enough to free every
    // level, and the innermost ball is told first.
    panel.SetVisible(false);
    EXPECT_FALSE(host.IsMouseCaptured());
    EXPECT_EQ(root.GetCaptured(), nullptr);
    EXPECT_EQ(panel.GetCaptured(), nullptr);
    EXPECT_EQ(log, (Log{ "button lost", "panel lost" }));
}

// A ball gives back only a capture it holds: not its sibling's, and not without a parent. Given
// back, the chain above it lets go too.
TEST_F(TreeTest, OnlyTheHolderReleasesItsOwnCapture)
{
    root.SetCapture(&right);
    log.clear();
    // Root's capture belongs to right, so panel has nothing to give back, and button has nothing
    // because panel holds no capture at all. A refused release must not send any "lost" call.
    EXPECT_FALSE(panel.ReleaseOwnCapture());
    EXPECT_FALSE(button.ReleaseOwnCapture());
    EXPECT_EQ(root.GetCaptured(), &right);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(right.ReleaseOwnCapture());
    EXPECT_EQ(root.GetCaptured(), nullptr);
    EXPECT_FALSE(host.IsMouseCaptured());
    EXPECT_FALSE(right.ReleaseOwnCapture());

    panel.SetCapture(&button);
    log.clear();
    EXPECT_TRUE(button.ReleaseOwnCapture());
    EXPECT_EQ(root.GetCaptured(), nullptr);
    EXPECT_FALSE(host.IsMouseCaptured());
    EXPECT_EQ(log, (Log{ "button lost", "panel lost" }));

    UiBall lone;
    EXPECT_FALSE(lone.ReleaseOwnCapture());
}

// A popup takes the capture when shown (input goes to it wherever the pointer is) and gives it
// back when hidden; a detached member leaves its parent and stays alive.
TEST_F(TreeTest, PopupCaptureAndDetach)
{
    Probe popup{ log, "popup" };
    // CreateMember leaves the ball not owned, which suits a local object that its parent must not
    // delete.
    ASSERT_TRUE(popup.CreateMember(5, 120, 10, 50, 50, &root));
    EXPECT_FALSE(popup.IsOwned());
    popup.SetVisible(false);
    log.clear();
    popup.ShowPopup(true);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(root.GetCaptured(), &popup);
    EXPECT_TRUE(host.IsMouseCaptured());
    // No mouse move is sent in this test, so the key reaches popup through the capture and not
    // through a hover.
    EXPECT_TRUE(root.OnKeyDown(65, 1, 1));
    EXPECT_EQ(log.back(), "popup key 65");
    popup.ShowPopup(false);
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_EQ(root.GetCaptured(), nullptr);
    EXPECT_FALSE(host.IsMouseCaptured());

    // Detach answers null when it has just left a parent, and the ball itself when there was no
    // parent to leave, as the second call shows. The two children that remain are panel and right.
    EXPECT_EQ(popup.Detach(), nullptr);
    EXPECT_EQ(popup.GetParent(), nullptr);
    EXPECT_EQ(root.GetChildCount(), 2u);
    EXPECT_EQ(popup.Detach(), &popup);
    // A detached ball can be created again. The rectangle gives edges, not sizes: 10,20 to 40,70
    // is 30 wide and 50 high.
    ASSERT_TRUE(popup.CreateInRect(6, UiRect(10, 20, 40, 70), &root));
    EXPECT_EQ(popup.GetRect(), UiRect(10, 20, 40, 70));
    EXPECT_FALSE(popup.IsOwned());
}

TEST_F(TreeTest, RightReleaseArrivesAsLeftReleaseAndRightPressDoesNothing)
{
    root.OnMouseMove(0, 15, 15);
    log.clear();
    // The right press is neither handled nor logged, while the release below reaches button
    // through its left-button handler.
    EXPECT_FALSE(root.OnRButtonDown(2, 15, 15));
    EXPECT_TRUE(root.OnRButtonUp(0, 15, 15));
    EXPECT_EQ(log, (Log{ "button up 5,5" }));
}

TEST_F(TreeTest, UnhandledDoubleClickActsAsAPress)
{
    root.OnMouseMove(0, 15, 15);
    log.clear();
    // Button refuses the double click, so the same point is sent again as a press: 15,16 less
    // button's offset of 10,10 gives 5,6.
    EXPECT_TRUE(root.OnLButtonDblClk(1, 15, 16));
    EXPECT_EQ(log, (Log{ "button down 5,6" }));
    log.clear();
    button.handlesDoubleClick = true;
    EXPECT_TRUE(root.OnLButtonDblClk(1, 15, 16));
    EXPECT_EQ(log, (Log{ "button dblclk 5,6" }));
    log.clear();
    // Button covers 10..40 by 10..30, so 60,60 misses it, and both the double click and the press
    // that replaces it find no taker.
    root.OnMouseMove(0, 60, 60);   // over the panel only: nobody handles it
    EXPECT_FALSE(root.OnLButtonDblClk(1, 60, 60));
}

// A first click that hides the button under the pointer and shows another in its place (a page's
// "Page" button): a quick second click comes as a double click, and goes to the one now there.
TEST_F(TreeTest, ADoubleClickGoesWhereAPressWouldWhenTheHoveredChildWasReplaced)
{
    Probe other{ log, "other" };
    // Created invisible on the same rectangle as button, so that the two can be swapped in place.
    ASSERT_TRUE(other.Create(5, 10, 10, 30, 20, 0, false, &panel));
    root.OnMouseMove(0, 15, 15);
    button.SetVisible(false);
    other.SetVisible(true);
    log.clear();
    EXPECT_TRUE(root.OnLButtonDblClk(1, 15, 16));
    // Hiding button emptied the hover up to root, and no mouse move followed. The double click
    // therefore has to find the hover again, which gives the two "enter" lines, before other takes
    // it as a press.
    EXPECT_EQ(log, (Log{ "panel enter", "other enter", "other down 5,6" }));
}

TEST_F(TreeTest, DisabledOrHiddenChildrenAreNotHovered)
{
    button.SetEnabled(false);
    root.OnMouseMove(0, 15, 15);
    EXPECT_EQ(panel.GetHovered(), nullptr);
    button.SetEnabled(true);
    // The hover is looked up again on this move, and the enabled button is now found.
    root.OnMouseMove(0, 16, 15);
    EXPECT_EQ(panel.GetHovered(), &button);
    log.clear();
    button.SetVisible(false);
    EXPECT_EQ(panel.GetHovered(), nullptr);
    // The pointer is still over panel, but hiding the hovered child clears the hover at each level
    // above it, inner ball first.
    EXPECT_EQ(root.GetHovered(), nullptr);
    EXPECT_EQ(log, (Log{ "button leave", "panel leave" }));
}

TEST_F(TreeTest, NotificationsTravelByDirectionAndVisibility)
{
    // Upward: climbs until a ball handles it; nobody handling it ends false at the root.
    EXPECT_FALSE(button.SendNotify(NOTIFY_ACTIVATED, 7));
    EXPECT_EQ(log, (Log{ "button notify 7", "panel notify 7", "root notify 7" }));
    log.clear();
    panel.handlesNotify = true;
    EXPECT_TRUE(button.SendNotify(NOTIFY_RELEASED, 8));
    EXPECT_EQ(log, (Log{ "button notify 8", "panel notify 8" }));
    panel.handlesNotify = false;

    // Downward with the visible-only bit skips hidden balls and what lies below them.
    panel.SetVisible(false);
    log.clear();
    // Button itself is not hidden, but it lies below the hidden panel and is skipped with it.
    root.SendNotify(NOTIFY_PAGE_ACTIVE, 1);
    EXPECT_EQ(log, (Log{ "root notify 1", "right notify 1" }));
    log.clear();
    // This code lacks the visible-only bit, so the hidden branch is reached as well, each parent
    // before its children.
    root.SendNotify(NOTIFY_COLORS_CHANGED, 2);
    EXPECT_EQ(log, (Log{ "root notify 2", "panel notify 2", "button notify 2", "right notify 2" }));
    // Two names for one value: a receiver cannot tell them apart by the code.
    EXPECT_EQ(NOTIFY_PARAM_UNAVAILABLE, NOTIFY_PARAM_TOUCHED);
    EXPECT_EQ(NOTIFY_PARAM_TOUCHED, 0x80000012u);
}

TEST_F(TreeTest, TickRunsLastToFirstOverVisibleEnabledChildren)
{
    right.tickAnswer = true;
    // Right was added last and ticks first. Its true answer makes root's result true but does not
    // stop panel and button from ticking.
    EXPECT_TRUE(root.Tick(0, 0));
    EXPECT_EQ(log, (Log{ "root tick", "right tick", "panel tick", "button tick" }));
    log.clear();
    // Right would still answer true, so the false result below proves that a disabled child is not
    // asked.
    right.SetEnabled(false);
    button.SetVisible(false);
    EXPECT_FALSE(root.Tick(0, 0));
    EXPECT_EQ(log, (Log{ "root tick", "panel tick" }));
}

TEST_F(TreeTest, InvalidationReachesTheRootsDirtyList)
{
    Surface* surface = root.GetSurface();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->DirtyList().empty());
    const UiRect r(1, 2, 5, 6);
    button.Invalidate(&r);
    // The rectangle is given in button's coordinates and arrives in root's: button's offset of
    // 10,10 turns 1,2,5,6 into 11,12,15,16.
    EXPECT_EQ(surface->DirtyList(), std::vector<UiRect>{ UiRect(11, 12, 15, 16) });
    // A null rectangle empties the whole list.
    surface->RemoveDirtyRect(nullptr);

    // An invisible ancestor stops it; hiding a ball still reports its area.
    panel.SetVisible(false);
    EXPECT_EQ(surface->DirtyList(), std::vector<UiRect>{ UiRect(0, 0, 100, 100) });
    surface->RemoveDirtyRect(nullptr);
    button.Invalidate(&r);
    EXPECT_TRUE(surface->DirtyList().empty());

    // Moving a ball dirties its old and new place; update-now paints at once.
    panel.SetVisible(true);
    // Showing panel dirtied its area; painting and resetting the counters leaves only the effect
    // of the move to be measured.
    host.Paint();
    host.ResetCounters();
    button.Move(50, 60);
    EXPECT_EQ(host.PaintCount(), 1);
    // The 30 x 20 button is painted at once in its new place, while the old place only waits in
    // the dirty list for the next paint.
    EXPECT_EQ(host.LastPainted(), UiRect(50, 60, 80, 80));
    EXPECT_EQ(surface->DirtyList(), std::vector<UiRect>{ UiRect(10, 10, 40, 30) });
}

TEST(UiBall, DestroyingAParentDeletesOwnedChildrenAndUnlinksTheOthers)
{
    Log log;
    bool ownedGone = false, grandchildGone = false;
    auto* parent = new Probe(log, "parent");
    ASSERT_TRUE(parent->Create(1, 0, 0, 50, 50, 0, true, nullptr));
    auto* owned = new Probe(log, "owned");
    owned->m_destroyed = &ownedGone;
    ASSERT_TRUE(owned->Create(2, 0, 0, 10, 10, 0, true, parent));
    auto* grandchild = new Probe(log, "grandchild");
    grandchild->m_destroyed = &grandchildGone;
    ASSERT_TRUE(grandchild->Create(3, 0, 0, 5, 5, 0, true, owned));
    Probe member(log, "member");
    ASSERT_TRUE(member.Create(4, 10, 10, 10, 10, 0, true, parent));
    // Member is a local object, so ownership must be given up before the parent is deleted, or the
    // parent would delete it.
    member.SetOwned(false);

    delete parent;
    EXPECT_TRUE(ownedGone);
    EXPECT_TRUE(grandchildGone);
    EXPECT_EQ(member.GetParent(), nullptr);
    // Parent has no line here: its Probe part is already gone when the base destructor runs, so a
    // virtual call made there no longer reaches the override. Member was only unlinked.
    EXPECT_EQ(log, (Log{ "owned destroy", "grandchild destroy" }));

    // A not-owned child destroyed first simply leaves its parent.
    UiBall other;
    ASSERT_TRUE(other.Create(5, 0, 0, 5, 5, 0, true, nullptr));
    {
        // The inner scope destroys the child while its parent is still alive.
        Probe temporary(log, "temporary");
        ASSERT_TRUE(temporary.Create(6, 0, 0, 1, 1, 0, true, &other));
        EXPECT_EQ(other.GetChildCount(), 1u);
    }
    EXPECT_EQ(other.GetChildCount(), 0u);
}

TEST(UiBall, AFullParentRefusesWithoutOrphaningTheChild)
{
    UiBall full, old;
    ASSERT_TRUE(full.Create(1, 0, 0, 100, 100, 0, true, nullptr));
    ASSERT_TRUE(old.Create(2, 0, 0, 100, 100, 0, true, nullptr));
    std::vector<std::unique_ptr<UiBall>> children;
    for (int i = 0; i < 256; ++i) {
        children.push_back(std::make_unique<UiBall>());
        // The unique_ptr deletes these balls, so full must not own them.
        children.back()->SetOwned(false);
        ASSERT_TRUE(children.back()->Create(10 + i, 0, 0, 1, 1, 0, true, &full)) << i;
    }
    UiBall child;
    child.SetOwned(false);
    ASSERT_TRUE(child.Create(3, 0, 0, 1, 1, 0, true, &old));

    // Room is checked before the child leaves its old parent, so a refusal changes neither side.
    EXPECT_FALSE(full.AddChild(&child));
    EXPECT_EQ(full.GetChildCount(), 256u);
    EXPECT_EQ(child.GetParent(), &old) << "a refused child stays where it was";
    EXPECT_EQ(old.GetChildCount(), 1u);
    EXPECT_FALSE(child.Create(3, 0, 0, 1, 1, 0, true, &full));
    EXPECT_EQ(child.GetParent(), &old) << "Create refuses a full parent the same way";

    // Re-adding one of the 256 moves it to the end; a freed slot takes the newcomer.
    EXPECT_TRUE(full.AddChild(children[5].get()));
    EXPECT_EQ(full.GetChild(255), children[5].get());
    full.RemoveChild(children[0].get());
    EXPECT_TRUE(full.AddChild(&child));
    EXPECT_EQ(child.GetParent(), &full);
    EXPECT_EQ(old.GetChildCount(), 0u);

    EXPECT_FALSE(full.AddChild(nullptr));
    // Child now sits in full, so adding full to it would close a loop.
    EXPECT_FALSE(child.AddChild(&full)) << "a ball cannot hold its own ancestor";
    EXPECT_FALSE(full.AddChild(&full));
}

TEST(UiBall, CreateValidatesAndFullSizeFollowsTheParent)
{
    UiBall parent, page;
    // A first argument of 0 is refused.
    EXPECT_FALSE(parent.Create(0, 0, 0, 10, 10, 0, true, nullptr));
    ASSERT_TRUE(parent.Create(1, 5, 5, 300, 200, LAYOUT_X_RIGHT, true, nullptr));
    EXPECT_EQ(parent.GetRect(), UiRect(0, 0, 300, 200)) << "no parent: the word is ignored";
    page.SetOwned(false);
    ASSERT_TRUE(page.CreateFullSize(2, &parent));
    EXPECT_EQ(page.GetRect(), UiRect(0, 0, 300, 200));
    // The page was given no size of its own, so it takes each new size of its parent.
    parent.Resize(400, 150);
    EXPECT_EQ(page.GetRect(), UiRect(0, 0, 400, 150));
    EXPECT_EQ(page.GetVisibleRect(), UiRect(0, 0, 400, 150));
    // Arguments are in ten-thousandths of the ball's size: 2500 of a width of 400 is 100, and 5000
    // of a height of 150 is 75.
    EXPECT_EQ(page.ScaleX(2500), 100);
    EXPECT_EQ(page.ScaleY(5000), 75);
}

TEST(UiBall, VisibleRectangleIsClippedToTheParent)
{
    UiBall parent, child;
    ASSERT_TRUE(parent.Create(1, 0, 0, 50, 40, 0, true, nullptr));
    child.SetOwned(false);
    ASSERT_TRUE(child.Create(2, 30, -10, 40, 30, 0, true, &parent));
    EXPECT_EQ(child.GetRect(), UiRect(30, -10, 70, 20));
    // The child spans 30..70 by -10..20 and the parent 50 by 40, so the right edge is cut to 50
    // and the top to 0.
    EXPECT_EQ(child.GetVisibleRect(), UiRect(30, 0, 50, 20));
    EXPECT_EQ(parent.HitTestChildren(35, -5), nullptr) << "outside the visible part";
    EXPECT_EQ(parent.HitTestChildren(35, 5), &child);
}

TEST(UiBall, AWholeBallInvalidationMarksItsOwnSurface)
{
    UiBall root;
    ASSERT_TRUE(root.Create(1, 0, 0, 30, 20, 0, true, nullptr));
    ASSERT_TRUE(root.CreateSurface(false, true));
    // Emptied first, so that what is found afterwards comes from SetBackground alone. Even a null
    // background marks the whole ball.
    root.GetSurface()->RemoveDirtyRect(nullptr);
    root.SetBackground(nullptr);
    EXPECT_EQ(root.GetSurface()->DirtyList(), std::vector<UiRect>{ UiRect(0, 0, 30, 20) });
}

}  // namespace UiBallTestLocal
