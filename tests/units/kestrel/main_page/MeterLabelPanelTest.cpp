/*
 * Steps a label panel through its six layouts and compares texts, positions and visibility with a
 * table. The panel sits on a bare parent ball with its own screen and theme, so no device is
 * needed. One panel serves all the layouts in turn, which also shows that changing the layout
 * hides the one before.
 */
#include "units/kestrel/main_page/MeterLabelPanel.h"

#include "hosts/headless/UiHostHeadless.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace MeterLabelPanelTestLocal {

namespace {

// The six layouts as the description lists them: headings with their underlines, and the letters
// at x 0, 8, 16 ...
TEST(KestrelMeterLabelPanel, LayoutsShowTheirHeadingsUnderlinesAndLetters)
{
    // The screen and the theme come before the balls that use them; being declared first, they are
    // also destroyed last.
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    UiTheme::SetCurrent(&theme);
    UiBall parent;
    ASSERT_TRUE(parent.Create(1, 0, 0, 300, 100, 0, true, nullptr));
    MeterLabelPanel panel;
    ASSERT_TRUE(panel.Create(3, 3, 160, 32, COLOR_NONE, 0, &parent));
    // Has to be checked before the first ShowLayout call below.
    EXPECT_EQ(panel.GetLayout(), MeterLabelPanel::FIRST_LAYOUT);
    struct Heading { const char* text; int x, underlineX, width; };
    // Headings left out of a row are zeroed, so their text is null and the slot must be hidden.
    // The heading's x and its underline's x are separate because they can differ: "Si" starts at
    // 34, its line at 32.
    const struct { int layout; Heading headings[3]; const char* letters; } cases[] = {
        { 0, {{"Fr", 2, 0, 14}}, "LR" },
        { 1, {{"Frnt", 0, 0, 22}}, "LRS" },
        { 2, {{"Fr", 2, 0, 14}, {"Sb", 16, 16, 14}}, "LRLR" },
        { 3, {{"Front", 0, 0, 30}, {"Bk", 32, 32, 14}}, "LRCSLR" },
        { 4, {{"Frnt", 0, 0, 22}, {"Sb", 24, 24, 14}, {"Bk", 40, 40, 14}}, "LRCLRLR" },
        { 5, {{"Front", 0, 0, 30}, {"Si", 34, 32, 14}, {"Bk", 48, 48, 14}}, "LRC1LRLR" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout));
        panel.ShowLayout(c.layout);
        for (int n = 0; n < 3; ++n) {
            const Heading& h = c.headings[n];
            const StaticBall& heading = panel.Heading(c.layout, n);
            const StaticBall& underline = panel.Underline(c.layout, n);
            EXPECT_EQ(heading.IsVisible(), h.text != nullptr) << n;
            EXPECT_EQ(underline.IsVisible(), h.text != nullptr) << n;
            if (!h.text)
                continue;
            EXPECT_EQ(heading.Text(), h.text);
            EXPECT_EQ(heading.GetRect(), UiRect(h.x, 0, h.x + 30, 11));
            // The heading's box is 30 wide whatever its text, while the line below it is one pixel
            // high and has its own width: "Bk" in layout 3 runs from 32 to 46.
            EXPECT_EQ(underline.GetRect(), UiRect(h.underlineX, 11, h.underlineX + h.width, 12));
        }
        const std::string letters = c.letters;
        // Goes through all eight slots, not just the used ones: layout 0 has two letters, so slots
        // 2 to 7 must be hidden.
        for (int n = 0; n < 8; ++n) {
            const StaticBall& letter = panel.Letter(c.layout, n);
            const bool used = n < static_cast<int>(letters.size());
            EXPECT_EQ(letter.IsVisible(), used) << n;
            if (used) {
                EXPECT_EQ(letter.Text(), letters.substr(static_cast<size_t>(n), 1));
                // Letters stand 8 apart in boxes 10 wide, so neighbours overlap by 2: letter 2
                // covers x 16 to 26.
                EXPECT_EQ(letter.GetRect(), UiRect(8 * n, 13, 8 * n + 10, 24));
            }
        }
        // Every other layout is hidden whole.
        for (int other = 0; other < 6; ++other)
            if (other != c.layout) {
                // Each layout has at least one heading and one letter, so slot 0 would give away a
                // layout left showing.
                EXPECT_FALSE(panel.Heading(other, 0).IsVisible());
                EXPECT_FALSE(panel.Letter(other, 0).IsVisible());
            }
    }
    UiTheme::SetCurrent(nullptr);
}

}  // namespace

}  // namespace MeterLabelPanelTestLocal
