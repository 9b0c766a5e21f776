/*
 * Checks the debug page: a list of the last 500 log lines, tied to an arrow slider that picks the
 * selected row. The fixture builds the container in DEVELOP mode and shows the page before each
 * test, so the tests start from a log holding just its start line. They add lines through the
 * container, then read back row texts, selection and scroll position. Redraw is judged by
 * comparing painted pixels, which depends on the order of Tick and Paint.
 */
#include "shell/HelmDebugPage.h"

#include "tests/shell/PagesFixture.h"

#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace HelmDebugPageTestLocal {

namespace {

using namespace pagestest;

class DebugPageTest : public PagesTest {
protected:
    void SetUp() override
    {
        Build("DEVELOP");
        pages->ShowPage(Page());
    }
    HelmDebugPage& Page() { return pages->DebugPage(); }
    std::string Row(int32_t row) { return Page().List().GetItemText(row); }
    // The list's bottom visible row on the screen, as bytes.
    std::string BottomRowPixels()
    {
        // Reads what was last painted, so call Paint first. Pixels take three bytes each, hence
        // the factor on both the left offset and the width.
        ListBoxBall& list = Page().List();
        const UiRect r = OnScreen(list);
        const int32_t top = r.top + (list.VisibleRows() - 1) * HelmDebugPage::ROW_HEIGHT;
        std::string bytes;
        for (int32_t y = top; y < top + HelmDebugPage::ROW_HEIGHT; ++y)
            bytes.append(reinterpret_cast<const char*>(screen.Screen().Row(y) + r.left * 3), r.Width() * 3);
        return bytes;
    }
};

}  // namespace

TEST_F(DebugPageTest, LayoutShowsWholeRowsAndTheNewestLineSelected)
{
    ListBoxBall& list = Page().List();
    // 416 % 18 is 2, so the bottom lies at 416 and the height is 414, exactly 23 rows of 18
    // pixels.
    EXPECT_EQ(list.GetRect(), UiRect(0, 2, 580, 418 - (416 % 18)));
    EXPECT_EQ(list.Height() % HelmDebugPage::ROW_HEIGHT, 0);
    EXPECT_EQ(list.GetCount(), 500);
    EXPECT_EQ(list.m_selected, 499);
    EXPECT_EQ(list.m_firstRow, 500 - list.VisibleRows());
    EXPECT_EQ(Page().Slider().Slider().Value(), 499);
    EXPECT_EQ(Page().Slider().GetRect(), UiRect(640 - 55 - 4, 0, 640 - 55 - 4 + 60, 418 - 8 + 10));
    EXPECT_EQ(Page().Tab().Text(0), "Debug");
}

TEST_F(DebugPageTest, RowsShowTheLastFiveHundredLinesNewestAtTheBottom)
{
    // The added column is a running total, not a count per case, so the cases must stay in
    // ascending order.
    const struct { const char* name; int added; int32_t row; std::string text; } cases[] = {
        {"nothing logged: newest", 0, 499, "Application started"},
        {"nothing logged: above", 0, 498, ""},
        {"nothing logged: oldest", 0, 0, ""},
        {"three lines: newest", 3, 499, "line 3"},
        {"three lines: first", 3, 497, "line 1"},
        {"three lines: the start", 3, 496, "Application started"},
        {"500 lines: the start is gone", 500, 0, "line 1"},
        {"500 lines: newest", 500, 499, "line 500"},
        {"501 lines: oldest", 501, 0, "line 2"},
    };
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (; added < c.added; ++added)
            pages->AddDebugLine(("line " + std::to_string(added + 1)).c_str());
        EXPECT_EQ(Row(c.row), c.text);
    }
}

TEST_F(DebugPageTest, LinesAreIgnoredOutsideTheDebugModes)
{
    for (const char* mode : {"", "SERVICE", "TESTSERVER"}) {
        SCOPED_TRACE(mode);
        // SetUp has already built a DEVELOP container, so it is torn down before each rebuild.
        TearDown();
        settings.Clear();
        Build(mode);
        EXPECT_FALSE(pages->IsDebugLaidOut());
        pages->AddDebugLine("not kept");
        EXPECT_EQ(Row(499), "Application started");
    }
    TearDown();
    Build("DEBUGSERVER");
    pages->AddDebugLine("kept");
    EXPECT_EQ(Row(499), "kept");
}

TEST_F(DebugPageTest, SliderAndListSelectionFollowEachOther)
{
    ArrowSliderBall& slider = Page().Slider();
    ListBoxBall& list = Page().List();

    Press(slider.FirstArrow());   // one step up from the bottom
    EXPECT_EQ(slider.Slider().Value(), 498);
    EXPECT_EQ(list.m_selected, 498);

    slider.SetValue(10);
    Press(slider.FirstArrow());
    EXPECT_EQ(list.m_selected, 9);
    EXPECT_EQ(list.m_firstRow, 9);   // scrolled up to show it

    // With row 9 at the top, a press inside the third visible row selects 9 + 2 = 11.
    Press(list, 20, HelmDebugPage::ROW_HEIGHT * 2 + 5);   // the third visible row
    EXPECT_EQ(list.m_selected, 11);
    EXPECT_EQ(slider.Slider().Value(), 11);
}

TEST_F(DebugPageTest, ALineFromAnotherThreadIsDrawnAtTheNextTick)
{
    // Settles redraws still pending, so that a later difference in pixels can come just from the
    // new line.
    Tick();
    screen.Paint();
    const std::string before = BottomRowPixels();

    std::thread writer([this] { pages->AddDebugLine("from the automation thread"); });
    // Joining first makes the read of the row below free of a race with the writer.
    writer.join();
    EXPECT_EQ(Row(499), "from the automation thread");

    screen.Paint();
    EXPECT_EQ(BottomRowPixels(), before);   // nothing asked for a redraw yet
    Tick();
    screen.Paint();
    EXPECT_NE(BottomRowPixels(), before);
    Dump("debug_page.png");
}

TEST_F(DebugPageTest, ColourChangeRestoresTheSelectionColour)
{
    // Any value other than the expected 1 would do here; it shows that the scheme change really
    // resets the index.
    Page().List().m_selColorIndex = 4;
    root->SetColorScheme(2);
    EXPECT_EQ(Page().List().m_selColorIndex, 1);
}

}  // namespace HelmDebugPageTestLocal
