/*
 * Checks the pixel storage of images and canvases: row layout, alpha removal, bounds, sub-views,
 * and the swapped colour order with blue before red. Most tests fill pixels with a pattern
 * computed from the position, run one operation and compare raw bytes, so a byte in the wrong
 * place shows up. With alpha, the alpha byte comes first and the colours start at byte 1; without
 * it they start at byte 0. For the swapped order, the same content is drawn from a normal and a
 * swapped image, and both canvases must come out equal.
 */
#include "ui/ImageBuffer.h"

#include "ui/ImageView.h"

#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <cstring>

// This file's own names, apart from those of the files compiled with it.
namespace ImageBufferTestLocal {

TEST(ImageBuffer, CreateSetsTheRecordAndRefusesBadArguments)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15 and get a stride of
    // 16, and 3 pixels of 2 bytes take 6 and get 8. A refused Create must leave the pixel size and
    // stride at 0.
    const struct { const char* name; int32_t format; bool alpha; int32_t w, h; bool ok; int32_t bpp, stride; } cases[] = {
        { "rgb",            0, false, 5, 2, true,  3, 16 },
        { "rgba",           0, true,  5, 2, true,  4, 20 },
        { "paletted",       1, false, 5, 2, true,  1, 8 },
        { "paletted alpha", 1, true,  3, 2, true,  2, 8 },
        { "bad format",     2, false, 5, 2, false, 0, 0 },
        { "zero width",     0, false, 0, 2, false, 0, 0 },
        { "negative height",0, false, 5, -1, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer image;
        EXPECT_EQ(image.Create(c.format, c.alpha, c.w, c.h), c.ok);
        EXPECT_EQ(image.IsValid(), c.ok);
        EXPECT_EQ(image.BytesPerPixel(), c.bpp);
        EXPECT_EQ(image.Stride(), c.stride);
        // A palette exists exactly when a paletted image was made, so refused formats have none.
        EXPECT_EQ(image.Palette() != nullptr, c.ok && c.format == 1);
    }
}

// An opaque image loses its alpha bytes and keeps its colours; any other image stays as it is.
TEST(ImageBuffer, DropOpaqueAlpha)
{
    // The paletted row is fully opaque and is still refused, because only true colour images can
    // lose their alpha. An image that has no alpha reports false as well, since nothing was
    // dropped.
    const struct { const char* name; int32_t format; bool alpha; uint8_t lastAlpha; bool dropped; } cases[] = {
        { "opaque", ImageBuffer::FORMAT_TRUE_COLOR, true, 255, true },
        { "one translucent pixel", ImageBuffer::FORMAT_TRUE_COLOR, true, 254, false },
        { "no alpha", ImageBuffer::FORMAT_TRUE_COLOR, false, 255, false },
        { "paletted", ImageBuffer::FORMAT_PALETTED, true, 255, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer image;
        ASSERT_TRUE(image.Create(c.format, c.alpha, 3, 2));
        const int32_t bpp = image.BytesPerPixel();
        // Alpha goes into byte 0 as 255 and the other bytes encode their position. The largest
        // value is 20 + 100 + 3 = 123, so nothing wraps and the check below can recompute it.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                for (int32_t b = 0; b < bpp; ++b)
                    image.PixelAt(x, y)[b] = static_cast<uint8_t>(c.alpha && b == 0 ? 255 : 10 * x + 100 * y + b);
        // Only the very last pixel gets the differing alpha, so a scan that stops early would
        // wrongly call the image opaque.
        if (c.alpha)
            image.PixelAt(2, 1)[0] = c.lastAlpha;
        EXPECT_EQ(image.DropOpaqueAlpha(), c.dropped);
        EXPECT_EQ(image.HasAlpha(), c.alpha && !c.dropped);
        EXPECT_EQ(image.BytesPerPixel(), c.dropped ? 3 : bpp);
        EXPECT_EQ(image.Width(), 3);
        EXPECT_EQ(image.Height(), 2);
        if (!c.dropped)
            continue;
        // Each colour byte has moved down by one place, hence the + 1. Byte 2 of pixel (2, 1) was
        // byte 3 before and must still hold 20 + 100 + 3 = 123.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                for (int32_t b = 0; b < 3; ++b)
                    ASSERT_EQ(image.PixelAt(x, y)[b], 10 * x + 100 * y + b + 1) << x << "," << y;
    }
}

// An image kept in the swapped order draws the same bytes as the image it came from, in every blit
// (plain, tiled, premultiplied) onto canvases of either order, and fills with the colour it is given.
TEST(ImageBuffer, SwappedStorageDrawsTheSamePixels)
{
    const struct { const char* name; bool imageAlpha, canvasAlpha, canvasSwap; int32_t opacity; } cases[] = {
        { "rgb onto bgr, copy",     false, false, true,  255 }, { "rgb onto rgb, copy",     false, false, false, 255 },
        { "rgb onto bgr, 100",      false, false, true,  100 }, { "rgb onto abgr, 100",     false, true,  true,  100 },
        { "rgba onto bgr, 200",     true,  false, true,  200 }, { "rgba onto rgb, 255",     true,  false, false, 255 },
        { "rgba onto argb, 255",    true,  true,  false, 255 }, { "rgba onto abgr, 77",     true,  true,  true,  77 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer normal, swapped;
        ASSERT_TRUE(normal.Create(ImageBuffer::FORMAT_TRUE_COLOR, c.imageAlpha, 13, 5));
        ASSERT_TRUE(swapped.Create(ImageBuffer::FORMAT_TRUE_COLOR, c.imageAlpha, 13, 5));
        // Runs over the whole stride, so the padding is filled too: 13 pixels of 3 bytes are 39
        // bytes in a row of 40.
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t i = 0; i < normal.Stride(); ++i)
                normal.Row(y)[i] = swapped.Row(y)[i] = static_cast<uint8_t>(37 * i + 101 * y + 3);
        ASSERT_TRUE(swapped.StoreSwapped(true));
        EXPECT_TRUE(swapped.IsSwapped());
        // Index of the first colour byte, which is 1 when an alpha byte precedes it. Swapping
        // exchanges this byte with the one two places on.
        const int32_t colour = c.imageAlpha ? 1 : 0;
        EXPECT_EQ(swapped.PixelAt(2, 1)[colour], normal.PixelAt(2, 1)[colour + 2]);

        const UiRect part(3, 1, 11, 5);
        auto draw = [&](const ImageBuffer& image, ImageView& canvas, int blit) {
            ASSERT_TRUE(canvas.Create(c.canvasAlpha, 17, 9, c.canvasSwap));
            // A background that differs from byte to byte makes a blend with the wrong channel
            // visible, which a flat one would hide.
            for (int32_t y = 0; y < 9; ++y)
                for (int32_t i = 0; i < 17 * canvas.PixelStep(); ++i)
                    canvas.Row(y)[i] = static_cast<uint8_t>(11 * i + 7 * y);
            // Blit 0 draws an 8 by 4 part, blit 1 tiles from a negative x, and blit 2 tiles from a
            // negative y. The last one takes no opacity, so the table's opacity matters only to
            // the first two.
            if (blit == 0)
                image.Blit(1, 1, &part, canvas, c.opacity);
            else if (blit == 1)
                image.BlitTiled(-4, 2, nullptr, canvas, c.opacity);
            else
                image.BlitPremultipliedTiled(5, -1, canvas);
        };
        for (int blit = 0; blit < 3; ++blit) {
            SCOPED_TRACE(blit);
            ImageView want, got;
            draw(normal, want, blit);
            draw(swapped, got, blit);
            // Compares the whole canvas, background included, with its rows taken as packed: 17
            // pixels follow the previous 17 without padding.
            EXPECT_EQ(std::memcmp(want.Pixels(), got.Pixels(), static_cast<size_t>(17 * 9 * want.PixelStep())), 0);
        }
        ASSERT_TRUE(swapped.Fill(UiRgb(0x10, 0x20, 0x30)));   // stored blue first
        EXPECT_EQ(swapped.PixelAt(0, 0)[colour], 0x30);
        EXPECT_EQ(swapped.PixelAt(0, 0)[colour + 2], 0x10);
        // Turning the swap off converts the stored bytes and not just the flag, so red 0x10
        // returns to the first colour byte.
        ASSERT_TRUE(swapped.StoreSwapped(false));
        EXPECT_FALSE(swapped.IsSwapped());
        EXPECT_EQ(swapped.PixelAt(0, 0)[colour], 0x10);
    }
    ImageBuffer paletted;
    ASSERT_TRUE(paletted.Create(ImageBuffer::FORMAT_PALETTED, false, 2, 2));
    EXPECT_FALSE(paletted.StoreSwapped(true));
    EXPECT_FALSE(paletted.IsSwapped());
}

TEST(ImageBuffer, PixelAtIsNullOutside)
{
    ImageBuffer image;
    EXPECT_EQ(image.PixelAt(0, 0), nullptr);
    ASSERT_TRUE(image.Create(0, true, 4, 3));
    EXPECT_EQ(image.PixelAt(0, 0), image.Pixels());
    // A row is 4 pixels of 4 bytes, so pixel (1, 2) starts at byte 2 * 16 + 4 = 36. Width and
    // height themselves are already outside.
    EXPECT_EQ(image.PixelAt(1, 2), image.Pixels() + 2 * 16 + 4);
    EXPECT_EQ(image.PixelAt(4, 0), nullptr);
    EXPECT_EQ(image.PixelAt(0, 3), nullptr);
    EXPECT_EQ(image.PixelAt(-1, 0), nullptr);
}

TEST(ImageView, SubViewsAndBlitsBetweenViewsHonourTheSwapFlags)
{
    ImageView source;
    ASSERT_TRUE(source.Create(false, 3, 2, true));
    uint8_t* p = source.PixelAt(1, 1);
    p[0] = 1, p[1] = 2, p[2] = 3;   // blue 1, green 2, red 3
    EXPECT_EQ(source.PixelAt(3, 0), nullptr);

    ImageView normal;
    ASSERT_TRUE(normal.Create(false, 2, 2, false));
    // The point is the source pixel that lands on the target's (0, 0). The stored bytes 1, 2, 3
    // arrive reversed in the normal order, and target (1, 1) would need source (2, 2), which
    // doesn't exist.
    source.Blit(1, 1, normal, 255);
    EXPECT_EQ(normal.PixelAt(0, 0)[0], 3);
    EXPECT_EQ(normal.PixelAt(0, 0)[2], 1);
    EXPECT_EQ(normal.PixelAt(1, 1)[0], 0) << "only the part from (1, 1) on";

    ImageView same;
    ASSERT_TRUE(same.Create(true, 1, 1, true));
    source.Blit(1, 1, same, 255);
    // Both views are swapped, so the colour bytes keep their order, and the target's alpha byte,
    // which the source lacks, becomes 255.
    const uint8_t want[4] = { 255, 1, 2, 3 };
    EXPECT_EQ(std::memcmp(same.Pixels(), want, 4), 0);
    source.Blit(3, 0, same, 255);   // outside: nothing
    EXPECT_EQ(std::memcmp(same.Pixels(), want, 4), 0);

    // The rectangle is clipped to the 2 by 2 view: x 1 to 9 becomes 1 to 2 and y -5 to 1 becomes 0
    // to 1, leaving one pixel. The sub-view points into the parent's pixels, so the parent must
    // outlive it.
    ImageView sub = normal.SubView(UiRect(1, -5, 9, 1));
    EXPECT_FALSE(sub.Owns());
    EXPECT_EQ(sub.Width(), 1);
    EXPECT_EQ(sub.Height(), 1);
    EXPECT_EQ(sub.Pixels(), normal.PixelAt(1, 0));
    // A left edge equal to the width leaves nothing after clipping, and the result is an empty
    // view.
    EXPECT_TRUE(normal.SubView(UiRect(2, 0, 4, 2)).IsEmpty());

    ImageView alpha;
    ASSERT_TRUE(alpha.Create(true, 2, 1, false));
    alpha.FillAlpha(77);
    EXPECT_EQ(alpha.PixelAt(1, 0)[0], 77);
    alpha.Clear();
    EXPECT_TRUE(alpha.IsEmpty());
    EXPECT_FALSE(alpha.Create(true, 0, 1, false));
}

}  // namespace ImageBufferTestLocal
