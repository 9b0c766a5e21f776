#include "ui/ImageBuffer.h"

#include "ui/ImageView.h"

#include <gtest/gtest.h>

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
