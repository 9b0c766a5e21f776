/*
 * Draws panels, static balls and a warning indicator and compares single pixels with the expected
 * colours. The fixture's Render draws one ball alone onto a black canvas of its own size, so the
 * coordinates count from the ball's top left corner and black stands for a place left unpainted.
 */
#include "ui/widgets/PanelBall.h"

#include "tests/ui/widgets/KitFixture.h"
#include "ui/widgets/StaticBall.h"
#include "ui/widgets/StaticWarnIndicator.h"

// This file's own names, apart from those of the files compiled with it.
namespace PanelBallTestLocal {

using PanelTest = KitTest;

namespace {

UiColor PixelAt(const ImageView& canvas, int32_t x, int32_t y)
{
    // A place without a pixel gives a value different from 0, so that it cannot pass for an
    // unpainted black one.
    const uint8_t* p = canvas.PixelAt(x, y);
    return p ? UiRgb(p[0], p[1], p[2]) : 0xFFFFFFFF;
}

}  // namespace

// The fill starts 20 pixels inside every bordered edge, whatever the border images' size.
TEST_F(PanelTest, BordersInsetTheFillBy20)
{
    PanelBall panel;
    // With all four edges bordered, the fill of this 100 by 80 panel covers columns 20 to 79 and
    // rows 20 to 59.
    ASSERT_TRUE(panel.Create(0, 0, 100, 80, 4, 15, &root));
    EXPECT_FALSE(panel.IsOwned());
    panel.SetColor(0x3366CC);
    // Without border images only the inset fill shows.
    for (UiTheme::Image edge : {UiTheme::IMAGE_BORDER_LEFT, UiTheme::IMAGE_BORDER_TOP, UiTheme::IMAGE_BORDER_RIGHT,
                                UiTheme::IMAGE_BORDER_BOTTOM})
        theme.GetImage(edge).Free();
    // The first two checks take opposite corners of the fill, the other four the nearest pixel
    // outside each edge.
    ImageView canvas = Render(panel);
    EXPECT_EQ(PixelAt(canvas, 20, 20), 0x3366CCu);
    EXPECT_EQ(PixelAt(canvas, 79, 59), 0x3366CCu);
    EXPECT_EQ(PixelAt(canvas, 19, 40), 0u);
    EXPECT_EQ(PixelAt(canvas, 50, 60), 0u);
    EXPECT_EQ(PixelAt(canvas, 80, 40), 0u);
    EXPECT_EQ(PixelAt(canvas, 50, 19), 0u);
}

TEST_F(PanelTest, NoColourDrawsOnlyChildren)
{
    PanelBall panel;
    ASSERT_TRUE(panel.Create(0, 0, 50, 50, UiTheme::NO_INDEX, 0, &root));
    EXPECT_TRUE(IsBlack(Render(panel)));
    // This panel has no borders, so the fill reaches (10, 10), which an inset of 20 would leave
    // black.
    panel.SetColorIndex(2);
    EXPECT_EQ(PixelAt(Render(panel), 10, 10), theme.Color(2));
}

TEST_F(PanelTest, StaticBallFillsImagesAndLabels)
{
    StaticBall box;
    ASSERT_TRUE(box.Create(0, 0, 10, 10, 3, &root));
    EXPECT_EQ(box.GetId(), 1);
    EXPECT_EQ(PixelAt(Render(box), 5, 5), theme.Color(3));
    box.SetOpacity(0);
    EXPECT_TRUE(IsBlack(Render(box)));

    StaticBall text;
    ASSERT_TRUE(text.CreateText(0, 0, 40, 20, "", nullptr, 0x25, 5, &root));
    EXPECT_TRUE(text.IsTextBall());
    EXPECT_TRUE(IsBlack(Render(text)));   // a text ball never fills its background
}

TEST_F(PanelTest, IndicatorLamps)
{
    // The theme's entry 4 is known only at run time, so a flag selects it and the lamp value of
    // that row goes unused.
    const struct { const char* name; bool useEntry4; UiColor lamp; } cases[] = {
        {"no lamp", false, 0}, {"faint lamp", true, 0}, {"lit lamp", false, 0x2828FF},
    };
    UiColor lampPixel[3] = {};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StaticWarnIndicator indicator;
        ASSERT_TRUE(indicator.Create(0, 0, 200, "Level", "-23.0", c.useEntry4 ? theme.Color(4) : c.lamp, &root));
        EXPECT_EQ(indicator.Height(), 50);
        const ImageView canvas = Render(indicator);
        EXPECT_EQ(PixelAt(canvas, 0, 0), theme.Color(3));
        EXPECT_EQ(PixelAt(canvas, 2, 2), theme.Color(4));
        lampPixel[n++] = PixelAt(canvas, 200 - 15 + 3, 9 + 3);   // the middle of the 7x7 lamp
    }
    // The lamp pixels are stored in table order and compared here, as each case expects something
    // else. Lamp 0 leaves the background, entry 4 still gives a visible lamp, and 0x2828FF has its
    // red in the lowest byte.
    EXPECT_EQ(lampPixel[0], theme.Color(4));
    EXPECT_NE(lampPixel[1], theme.Color(4));
    EXPECT_EQ(UiColorRed(lampPixel[2]), 0xFF);
}

}  // namespace PanelBallTestLocal
