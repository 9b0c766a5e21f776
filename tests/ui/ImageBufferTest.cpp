#include "ui/ImageBuffer.h"

#include "ui/ImageView.h"

#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ImageBuffer, CreateSetsTheRecordAndRefusesBadArguments)
{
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
        EXPECT_EQ(image.Palette() != nullptr, c.ok && c.format == 1);
    }
}

TEST(ImageBuffer, PixelAtIsNullOutside)
{
    ImageBuffer image;
    EXPECT_EQ(image.PixelAt(0, 0), nullptr);
    ASSERT_TRUE(image.Create(0, true, 4, 3));
    EXPECT_EQ(image.PixelAt(0, 0), image.Pixels());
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
    source.Blit(1, 1, normal, 255);
    EXPECT_EQ(normal.PixelAt(0, 0)[0], 3);
    EXPECT_EQ(normal.PixelAt(0, 0)[2], 1);
    EXPECT_EQ(normal.PixelAt(1, 1)[0], 0) << "only the part from (1, 1) on";

    ImageView same;
    ASSERT_TRUE(same.Create(true, 1, 1, true));
    source.Blit(1, 1, same, 255);
    const uint8_t want[4] = { 255, 1, 2, 3 };
    EXPECT_EQ(std::memcmp(same.Pixels(), want, 4), 0);
    source.Blit(3, 0, same, 255);   // outside: nothing
    EXPECT_EQ(std::memcmp(same.Pixels(), want, 4), 0);

    ImageView sub = normal.SubView(UiRect(1, -5, 9, 1));
    EXPECT_FALSE(sub.Owns());
    EXPECT_EQ(sub.Width(), 1);
    EXPECT_EQ(sub.Height(), 1);
    EXPECT_EQ(sub.Pixels(), normal.PixelAt(1, 0));
    EXPECT_TRUE(normal.SubView(UiRect(2, 0, 4, 2)).IsEmpty());

    ImageView alpha;
    ASSERT_TRUE(alpha.Create(true, 2, 1, false));
    alpha.FillAlpha(77);
    EXPECT_EQ(alpha.PixelAt(1, 0)[0], 77);
    alpha.Clear();
    EXPECT_TRUE(alpha.IsEmpty());
    EXPECT_FALSE(alpha.Create(true, 0, 1, false));
}
