#include "ui/widgets/ListBoxBall.h"

#include "tests/ui/widgets/KitFixture.h"

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ListBoxBallTestLocal {

namespace {

// A list whose rows are named after their number; it counts the selection changes.
class NumberList : public ListBoxBall {
public:
    std::string GetItemText(int32_t row) override { return "Row " + std::to_string(row); }
    void OnSelChange(int32_t row) override
    {
        changes.push_back(row);
        ListBoxBall::OnSelChange(row);
    }
    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override
    {
        drawnRows.push_back(rowRect);
        ListBoxBall::DrawItem(row, rowRect, region, x, y, canvas);
    }
    std::vector<int32_t> changes;
    std::vector<UiRect> drawnRows;
};

// Records the rectangles its child invalidates.
class RecordingParent : public UiBall {
public:
    void Invalidate(const UiRect* rect, bool updateNow, bool force) override
    {
        if (rect)
            rects.push_back(*rect);
        UiBall::Invalidate(rect, updateNow, force);
    }
    std::vector<UiRect> rects;
};

}  // namespace

class ListBoxTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(parent.CreateMember(2, 0, 0, 800, 600, &root));
        ASSERT_TRUE(list.CreateMember(3, 100, 50, 300, 120, &parent));   // 4 rows of 30
        list.SetCount(10);
        parent.rects.clear();
    }
    RecordingParent parent;
    NumberList list;
};

TEST_F(ListBoxTest, ScrollKeepsTheLastPageFull)
{
    EXPECT_EQ(list.VisibleRows(), 4);
    const struct { int32_t count, row, first; } cases[] = {
        {10, 9, 6}, {10, 3, 3}, {10, -5, 0}, {10, 6, 6}, {10, 100, 6}, {4, 2, 0}, {3, 1, 0}, {0, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " rows, to " << c.row);
        list.SetCount(c.count);
        list.ScrollTo(0);
        list.ScrollTo(c.row);
        EXPECT_EQ(list.m_firstRow, c.first);
    }
}

TEST_F(ListBoxTest, SelectionScrollsIntoView)
{
    const struct { const char* name; int32_t row, selected, first; } steps[] = {
        {"row 7 from the top", 7, 7, 4},
        {"row 2 above", 2, 2, 2},
        {"row 5, still visible", 5, 5, 2},
        {"beyond the end", 42, 9, 6},
        {"negative", -3, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        list.SetSelection(s.row);
        EXPECT_EQ(list.m_selected, s.selected);
        EXPECT_EQ(list.m_firstRow, s.first);
    }
}

TEST_F(ListBoxTest, SelectingAVisibleRowRedrawsOnlyTheTwoRows)
{
    list.SetSelection(1);
    parent.rects.clear();
    list.SetSelection(3);
    ASSERT_EQ(parent.rects.size(), 2u);
    EXPECT_EQ(parent.rects[0], UiRect(100, 80, 400, 110));    // old row 1
    EXPECT_EQ(parent.rects[1], UiRect(100, 140, 400, 170));   // new row 3
    // With the indicator on and rows hidden, the rows are narrower.
    list.m_scrollIndicator = 1;
    parent.rects.clear();
    list.SetSelection(0);
    ASSERT_EQ(parent.rects.size(), 2u);
    EXPECT_EQ(parent.rects[1], UiRect(100, 50, 384, 80));
}

TEST_F(ListBoxTest, VirtualCountKeepsFirstRowAndSelectionInRange)
{
    const struct { const char* name; int32_t from, first, selected, count, newFirst, newSelected; bool redraw; } cases[] = {
        {"shrinking below the selection", 10, 4, 7, 6, 2, 5, true},
        {"growing a full list keeps its rows", 10, 2, 3, 50, 2, 3, false},
        {"growing a list that did not fill its window", 2, 0, 1, 3, 0, 1, true},
        {"all fit", 10, 6, 9, 3, 0, 2, true},
        {"empty", 10, 6, 9, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetCount(c.from);
        list.m_firstRow = c.first;
        list.m_selected = c.selected;
        parent.rects.clear();
        list.SetCount(c.count);
        EXPECT_EQ(list.GetCount(), c.count);
        EXPECT_EQ(list.m_firstRow, c.newFirst);
        EXPECT_EQ(list.m_selected, c.newSelected);
        EXPECT_EQ(!parent.rects.empty(), c.redraw);
    }
    // The same count again changes nothing and draws nothing.
    list.SetCount(10);
    parent.rects.clear();
    list.SetCount(10);
    EXPECT_TRUE(parent.rects.empty());
    // A full list that stays full and keeps its rows does not redraw.
    list.m_firstRow = 2;
    list.m_selected = 3;
    list.SetCount(12);
    EXPECT_TRUE(parent.rects.empty());
}

TEST_F(ListBoxTest, ItemsAndPresses)
{
    int a = 0, b = 0, c = 0;
    NumberList items;
    ASSERT_TRUE(items.CreateMember(4, 450, 50, 300, 120, &parent));
    EXPECT_EQ(items.GetSelectedItem(), nullptr);
    root.OnLButtonDown(1, 460, 60);   // an empty list: the press selects row 0 and changes nothing
    EXPECT_EQ(items.m_selected, 0);
    EXPECT_TRUE(items.changes.empty());
    items.InsertItem(0, &b);
    items.InsertItem(0, &a);
    items.InsertItem(99, &c);
    EXPECT_EQ(items.GetCount(), 3);
    EXPECT_EQ(items.GetItem(0), &a);
    EXPECT_EQ(items.GetItem(2), &c);
    EXPECT_EQ(items.GetItem(3), nullptr);
    root.OnLButtonDown(1, 460, 50 + 35);   // row 1
    EXPECT_EQ(items.GetSelectedItem(), &b);
    root.OnLButtonDown(1, 460, 50 + 119);  // below the last row: the last row
    EXPECT_EQ(items.GetSelectedItem(), &c);
    root.OnLButtonDown(1, 460, 50 + 100);  // the same row again: no change
    EXPECT_EQ(items.changes, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(root.Count(NOTIFY_SELECTION_CHANGED, &items), 2);
    items.SetCount(5);                     // virtual: the items are dropped
    EXPECT_EQ(items.GetItem(0), nullptr);
}

TEST_F(ListBoxTest, IndicatorOnlyWhenRowsAreHidden)
{
    list.m_scrollIndicator = 1;
    for (int32_t count : {10, 4}) {
        SCOPED_TRACE(count);
        list.SetCount(count);
        list.m_selColorIndex = 999;
        const ImageView canvas = Render(list);
        const uint8_t* edge = canvas.Row(60) + (300 - 1) * 3;   // the indicator's outer column
        const UiColor entry = theme.Color(4);
        const bool drawn = edge[0] == UiColorRed(entry) && edge[1] == UiColorGreen(entry) && edge[2] == UiColorBlue(entry);
        EXPECT_EQ(drawn, count == 10);
    }
}

// A row keeps clear of the indicator whether or not the repainted area reaches the indicator.
TEST_F(ListBoxTest, RowsStopAtTheIndicatorInAnyRepaintedArea)
{
    list.m_scrollIndicator = 1;
    for (int32_t left : {0, 250}) {
        SCOPED_TRACE(left);
        list.drawnRows.clear();
        ImageView canvas;
        canvas.Create(false, 60, 120, false);
        list.Draw(left, 0, canvas);   // ball columns left..left+59: only the second reaches the indicator
        ASSERT_EQ(list.drawnRows.size(), 4u);
        for (const UiRect& row : list.drawnRows)
            EXPECT_EQ(row.right, 300 - list.m_indicatorWidth);
    }
}

// The indicator's thumb follows the count: a list that shows it redraws when the count changes,
// also when its rows stay as they are.
TEST_F(ListBoxTest, TheIndicatorRedrawsWhenTheCountChanges)
{
    const struct { const char* name; bool indicator; int32_t from, count; bool redraw; } cases[] = {
        {"full list grows", true, 10, 50, true},
        {"exactly full list grows: the indicator appears", true, 4, 5, true},
        {"full list shrinks and stays full", true, 50, 10, true},
        {"full list shrinks to fit: the indicator goes", true, 10, 4, true},
        {"without an indicator the rows shown are the same", false, 10, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.m_scrollIndicator = c.indicator ? 1 : 0;
        list.SetCount(c.from);
        list.m_firstRow = 0;
        list.m_selected = 0;
        parent.rects.clear();
        list.SetCount(c.count);
        EXPECT_EQ(!parent.rects.empty(), c.redraw);
    }
    // What the redraw shows: a shorter thumb for more rows.
    list.m_scrollIndicator = 1;
    list.SetCount(10);
    const auto thumbRows = [&] {
        const ImageView canvas = Render(list);
        const UiColor entry = theme.Color(4);
        int32_t n = 0;
        for (int32_t y = 0; y < canvas.Height(); ++y) {
            const uint8_t* p = canvas.Row(y) + (300 - 8) * 3;   // the middle of the indicator's column
            n += p[0] == UiColorRed(entry) && p[1] == UiColorGreen(entry) && p[2] == UiColorBlue(entry);
        }
        return n;
    };
    const int32_t before = thumbRows();
    list.SetCount(20);
    EXPECT_LT(thumbRows(), before);
}

}  // namespace ListBoxBallTestLocal
