/*
 * Paints small trees of balls into a screen held in memory and checks the result by single pixels,
 * painted areas and paint counts. The fixture first fills its images, then attaches the root and
 * hangs a panel with three children below it; the tests paint that scene and read it back directly
 * or through a saved PNG. The remaining tests build their own hosts, for the current-host pointer,
 * the choice between image number and image name, and a ball that keeps its picture in a surface.
 * Expected rectangles are in screen coordinates, the sum of the offsets down the tree.
 */
#include "hosts/headless/UiHostHeadless.h"

#include "hosts/headless/PngWriter.h"
#include "tests/support/TestPaths.h"
#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/Surface.h"
#include "ui/UiBackground.h"
#include "ui/UiBall.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace UiHostHeadlessTestLocal {

namespace {

// A panel: a body colour, a two-pixel frame, a half-transparent highlight under the top edge and
// a tiled strip along the bottom; then its children.
class PanelLike : public UiBall {
public:
    // The strip is borrowed and is still empty at this point in the fixture; SetUp fills it before
    // the first paint.
    explicit PanelLike(const ImageBuffer* strip) : m_strip(strip) {}

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        const int32_t w = Width(), h = Height();
        UiFillRect(x, y, canvas, nullptr, UiRgb(200, 210, 225), 255);
        // The edges overlap in the corners, which does no harm because they are opaque.
        const UiRect edges[4] = { { 0, 0, w, 2 }, { 0, h - 2, w, h }, { 0, 0, 2, h }, { w - 2, 0, w, h } };
        for (const UiRect& e : edges)
            UiFillRect(x, y, canvas, &e, UiRgb(40, 50, 90), 255);
        // The highlight starts inside the frame, since at opacity 128 it would lighten the frame's
        // colour.
        const UiRect shine(2, 2, w - 2, 8);
        UiFillRect(x, y, canvas, &shine, UiRgb(255, 255, 255), 128);
        // With the panel 100 high and the strip 3 high, the tiles start at y 95, just above the
        // bottom frame.
        UiBlitTiledX(*this, *m_strip, x, y, canvas, 2, h - 2 - m_strip->Height(), 255);
        return UiBall::Draw(x, y, canvas);
    }

    int draws = 0;

private:
    const ImageBuffer* m_strip;
};

// A ball that shows one image.
class Picture : public UiBall {
public:
    explicit Picture(const ImageBuffer* image, int opacity = 255) : m_image(image), m_opacity(opacity) {}
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        UiDrawImage(*m_image, x, y, canvas, m_opacity);
        return true;
    }

private:
    const ImageBuffer* m_image;
    int m_opacity;
};

// A red disc with a soft edge: alpha falls off over the last pixels of the radius.
void MakeDisc(ImageBuffer& image, int size)
{
    // ASSERT_TRUE needs a function that returns void, so the image comes back through the
    // parameter.
    ASSERT_TRUE(image.Create(ImageBuffer::FORMAT_TRUE_COLOR, true, size, size));
    const int c = size / 2, r2 = (size / 2) * (size / 2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = image.PixelAt(x, y);
            const int d2 = (x - c) * (x - c) + (y - c) * (y - c);
            // For size 40, r2 is 400 and the divisor 100: a squared distance up to 300 gives 255,
            // 350 gives 127 and 400 gives 0. The size must be at least 4, or the divisor becomes
            // 0.
            const int a = d2 >= r2 ? 0 : std::min(255, (r2 - d2) * 255 / (r2 / 4));
            p[0] = static_cast<uint8_t>(a);
            p[1] = 220;
            // The value stays within a byte up to x 71; at size 40 it ends at 157.
            p[2] = static_cast<uint8_t>(40 + x * 3);
            p[3] = 30;
        }
}

// Stripes through a palette of four colours.
void MakeStripes(ImageBuffer& image, int size)
{
    uint8_t palette[768] = {};
    const uint8_t colors[4][3] = { { 250, 200, 0 }, { 0, 120, 60 }, { 20, 20, 20 }, { 240, 240, 240 } };
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            palette[c * 256 + i] = colors[i][c];
    ASSERT_TRUE(image.Create(ImageBuffer::FORMAT_PALETTED, false, size, size, palette));
    // The stripes run diagonally, four pixels wide: (0, 0) takes colour 0 and (5, 3) takes colour
    // 2.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            *image.PixelAt(x, y) = static_cast<uint8_t>(((x + y) / 4) % 4);
}

// The screen pixel (x, y) as red, green, blue.
std::vector<int> ScreenRgb(const UiHostHeadless& host, int x, int y)
{
    // The screen stores blue first, so the bytes are turned round here.
    const uint8_t* p = host.Screen().PixelAt(x, y);
    return { p[2], p[1], p[0] };
}

class HeadlessScene : public testing::Test {
protected:
    void SetUp() override
    {
        MakeDisc(disc, 40);
        MakeStripes(stripes, 24);
        ASSERT_TRUE(strip.Create(ImageBuffer::FORMAT_TRUE_COLOR, false, 6, 3));
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 3; ++y) {
                uint8_t* p = strip.PixelAt(x, y);
                // Equal channels give grey, three dark columns and then three light ones, which
                // makes the tiling visible at single pixels.
                p[0] = p[1] = p[2] = static_cast<uint8_t>(x < 3 ? 90 : 160);
            }
        ASSERT_TRUE(root.Create(1, 0, 0, 160, 120, 0, true, nullptr));
        root.SetBackground(nullptr);   // the default checkerboard
        ASSERT_TRUE(host.AttachRoot(&root));
        // The balls are members of the fixture and not heap objects, so the tree must not own
        // them.
        panel.SetOwned(false);
        ASSERT_TRUE(panel.Create(2, 10, 10, 140, 100, 0, true, &root));
        discBall.SetOwned(false);
        ASSERT_TRUE(discBall.Create(3, 12, 16, 40, 40, 0, true, &panel));
        stripesBall.SetOwned(false);
        ASSERT_TRUE(stripesBall.Create(4, 70, 20, 24, 24, 0, true, &panel));
        veil.SetOwned(false);
        UiBackground blue;
        blue.cellSize = 1;
        blue.color1 = UiRgb(30, 60, 200);
        // The veil is created last and overlaps the disc; on screen it covers (50, 50) to (110,
        // 80).
        ASSERT_TRUE(veil.Create(5, 40, 40, 60, 30, 0, true, &panel));
        veil.SetBackground(&blue);
    }

    UiHostHeadless host{ 160, 120 };
    ImageBuffer disc, stripes, strip;
    UiBall root;
    PanelLike panel{ &strip };
    Picture discBall{ &disc };
    Picture stripesBall{ &stripes };
    UiBall veil;
};

}  // namespace

TEST_F(HeadlessScene, PaintsTheTreeOnceAndOnlyWhatChangedAfterwards)
{
    EXPECT_TRUE(host.Paint());
    EXPECT_EQ(host.PaintCount(), 1);
    // Each screen pixel counts once, although the balls overlap.
    EXPECT_EQ(host.PaintedPixels(), 160 * 120);
    EXPECT_FALSE(host.Paint()) << "nothing is dirty any more";

    // Checkerboard outside the panel, the frame, the body, the palette, the strip, the blue veil.
    EXPECT_EQ(ScreenRgb(host, 0, 0), (std::vector<int>{ 255, 255, 255 }));
    EXPECT_EQ(ScreenRgb(host, 16, 0), (std::vector<int>{ 255, 128, 128 }));
    EXPECT_EQ(ScreenRgb(host, 10, 60), (std::vector<int>{ 40, 50, 90 }));
    EXPECT_EQ(ScreenRgb(host, 120, 80), (std::vector<int>{ 200, 210, 225 }));
    // This is the stripes' own pixel (0, 0), at 10 + 70 and 10 + 20, and so palette colour 0.
    EXPECT_EQ(ScreenRgb(host, 80, 30), (std::vector<int>{ 250, 200, 0 }));
    // The strip's first tile starts at x 10 + 2 and y 10 + 95; three pixels further on its light
    // half begins.
    EXPECT_EQ(ScreenRgb(host, 12, 105), (std::vector<int>{ 90, 90, 90 }));
    EXPECT_EQ(ScreenRgb(host, 15, 105), (std::vector<int>{ 160, 160, 160 }));
    // Row 70 lies below the disc, which ends at 66, so only the veil over the panel shows.
    EXPECT_EQ(ScreenRgb(host, 60, 70), (std::vector<int>{ 30, 60, 200 }));

    const std::string path = (testpaths::BinaryDir() / "headless-scene.png").string();
    ASSERT_TRUE(host.SavePng(path));

    // A small invalidation repaints just its area; an update-now one paints at once.
    host.ResetCounters();
    stripesBall.Invalidate();
    // Invalidate has only marked the area; the idle tick does the painting.
    EXPECT_EQ(host.PaintCount(), 0);
    EXPECT_TRUE(host.OnIdle(0));
    EXPECT_EQ(host.PaintedPixels(), 24 * 24);
    EXPECT_EQ(host.LastPainted(), UiRect(80, 30, 104, 54));
    const UiRect corner(0, 0, 4, 4);
    discBall.Invalidate(&corner, true);
    EXPECT_EQ(host.PaintCount(), 2);
    // The corner moves by the panel's 10, 10 and the disc's 12, 16.
    EXPECT_EQ(host.LastPainted(), UiRect(22, 26, 26, 30));
    EXPECT_FALSE(host.OnIdle(1)) << "nothing to paint, and the tick reports no change";
}

TEST_F(HeadlessScene, PngDecodesToTheScreenPixels)
{
    host.Paint();
    testpaths::TempDir dir;
    const std::string png = dir.File("scene.png");
    ASSERT_TRUE(host.SavePng(png));
    // The raw output has three bytes per pixel and no header, and error text is dropped so that it
    // cannot mix with the test's output.
    const std::string command = "convert '" + png + "' -depth 8 rgb:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint8_t> decoded;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        decoded.insert(decoded.end(), buffer, buffer + n);
    const int status = pclose(pipe);
    // Only a failed command without any output skips the test; partial output goes on to the size
    // check and fails there.
    if (status != 0 && decoded.empty())
        GTEST_SKIP() << "ImageMagick is not installed";
    ASSERT_EQ(decoded.size(), 160u * 120u * 3u);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const std::vector<int> want = ScreenRgb(host, x, y);
            // Rows follow each other without padding, so pixel (2, 1) starts at byte 486.
            const uint8_t* got = &decoded[(y * 160 + x) * 3];
            ASSERT_EQ((std::vector<int>{ got[0], got[1], got[2] }), want) << x << "," << y;
        }
}

TEST(UiHostHeadless, IsTheCurrentHostWhileItLives)
{
    EXPECT_EQ(UiHost::Current(), nullptr);
    {
        UiHostHeadless host(10, 10);
        EXPECT_EQ(UiHost::Current(), &host);
        UiBall root;
        ASSERT_TRUE(root.Create(1, 0, 0, 5, 5, 0, true, nullptr));
        ASSERT_TRUE(host.AttachRoot(&root));
        EXPECT_EQ(root.GetRect(), UiRect(0, 0, 10, 10)) << "the root takes the screen's size";
        EXPECT_TRUE(root.IsSurfaceSwapped());
        int32_t x = -1, y = -1;
        host.SetPointerPos(3, 4);
        EXPECT_TRUE(host.GetPointerPos(&root, x, y));
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
        root.SetHostFlag(7);
        EXPECT_EQ(host.Flags(), 7u);
        // The root is declared after the host and destroyed before it, so the link is ended while
        // both exist.
        host.DetachRoot();
    }
    EXPECT_EQ(UiHost::Current(), nullptr);
}

TEST(UiHost, LoadImageChoosesResourceOrNameByItsDigits)
{
    // The two loaders return different results, so the return value of LoadImage shows the route
    // as well as the recorded text.
    struct Recorder : UiHost {
        std::string last;
        bool LoadImageByName(ImageBuffer&, const char* name) override
        {
            last = std::string("name ") + name;
            return false;
        }
        bool LoadImageFromResource(ImageBuffer&, int32_t number) override
        {
            last = "resource " + std::to_string(number);
            return true;
        }
    } host;
    ImageBuffer image;
    EXPECT_TRUE(host.LoadImage(image, "213"));
    EXPECT_EQ(host.last, "resource 213");
    // Leading digits are not enough: one letter makes the whole text a name.
    EXPECT_FALSE(host.LoadImage(image, "21a"));
    EXPECT_EQ(host.last, "name 21a");
    // The plain host has no loader of its own and answers a text measurement with width -1.
    UiHost base;
    EXPECT_FALSE(base.LoadImage(image, "logo"));
    EXPECT_EQ(base.MeasureText("x", UiRect(), 0, nullptr).width, -1);
}

namespace {

class Counting : public UiBall {
public:
    int draws = 0;
    UiRect last;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        ++draws;
        // x and y place the canvas within the ball, so the rectangle is in the ball's own
        // coordinates.
        last = UiRect(x, y, x + canvas.Width(), y + canvas.Height());
        UiFillRect(x, y, canvas, nullptr, UiRgb(0, 200, 0), 255);
        return true;
    }
};

}  // namespace

TEST(UiHostHeadless, ACachedBallRedrawsOnlyItsOwnDirtyPart)
{
    UiHostHeadless host(40, 30);
    UiBall root;
    ASSERT_TRUE(root.Create(1, 0, 0, 40, 30, 0, true, nullptr));
    ASSERT_TRUE(host.AttachRoot(&root));
    Counting cached;
    cached.SetOwned(false);
    ASSERT_TRUE(cached.Create(2, 10, 5, 20, 20, 0, true, &root));
    ASSERT_TRUE(cached.CreateSurface(false, false));
    host.Paint();
    EXPECT_EQ(cached.draws, 1);
    EXPECT_EQ(cached.last, UiRect(0, 0, 20, 20));
    EXPECT_EQ(ScreenRgb(host, 15, 10), (std::vector<int>{ 0, 200, 0 }));

    // The root repaints the area, the ball's picture comes from its surface.
    const UiRect all(0, 0, 40, 30);
    root.Invalidate(&all);
    EXPECT_TRUE(host.Paint());
    // The count stays at 1 because the surface already holds the picture.
    EXPECT_EQ(cached.draws, 1);
    // This is the ball's last pixel, 10 + 19 and 5 + 19, so the whole picture was copied back.
    EXPECT_EQ(ScreenRgb(host, 29, 24), (std::vector<int>{ 0, 200, 0 }));

    const UiRect part(2, 3, 6, 7);
    cached.Invalidate(&part);
    EXPECT_TRUE(host.Paint());
    EXPECT_EQ(cached.draws, 2);
    EXPECT_EQ(cached.last, part);
    // The same part on screen, moved by the ball's position 10, 5.
    EXPECT_EQ(host.LastPainted(), UiRect(12, 8, 16, 12));
}

}  // namespace UiHostHeadlessTestLocal
