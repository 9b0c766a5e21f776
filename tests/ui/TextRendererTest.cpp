/*
 * Tests where text is placed, how 1-bit glyph bitmaps are reduced to coverage bytes, and what
 * UiMeasureText and UiDrawText produce. The placement and coverage tests call static TextRenderer
 * functions on plain numbers; the others use TextFixture, which holds a headless host and the
 * fonts for the length of a test. Drawing goes into zeroed canvases in memory, mostly in white at
 * full opacity, so that a colour byte equals the coverage. Expected pixels come from a second way
 * of drawing the same text: another face, a larger canvas or one untiled bitmap.
 */
#include "ui/TextRenderer.h"

#include "hosts/headless/UiHostHeadless.h"
#include "platform/winapi.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace TextRendererTestLocal {

namespace {

// Members are destroyed in reverse order, so the host outlives the Font objects. m_store owns the
// fonts, while m_fonts holds plain pointers to the same objects for the release in TearDown.
class TextFixture : public testing::Test {
protected:
    void TearDown() override
    {
        // Releasing happens here because the host and the Font objects are all still alive at this
        // point.
        for (Font* f : m_fonts)
            f->Release();
    }
    Font& Make(const char* face, int32_t size, uint32_t style, bool smoothed)
    {
        // Each font has its own allocation, so a reference returned earlier stays valid when the
        // vector grows; several tests hold two fonts at once.
        m_store.emplace_back(std::make_unique<Font>(face, size, style, 0.0, smoothed));
        m_fonts.push_back(m_store.back().get());
        // An invalid font is reported but still returned, so the calling test goes on with it.
        EXPECT_TRUE(m_store.back()->IsValid()) << face;
        return *m_store.back();
    }
    static ImageView Canvas(int32_t w, int32_t h, bool alpha = false)
    {
        ImageView v;
        v.Create(alpha, w, h, false);
        // Whole rows are cleared by RowStep, the same span Bytes copies. On a canvas with alpha
        // the zeros mean fully transparent.
        std::memset(v.Pixels(), 0, static_cast<size_t>(v.RowStep()) * h);
        return v;
    }
    static std::vector<uint8_t> Bytes(const ImageView& v)
    {
        // The result is a copy, so a snapshot taken before drawing does not change with the
        // canvas.
        return std::vector<uint8_t>(v.Pixels(), v.Pixels() + static_cast<size_t>(v.RowStep()) * v.Height());
    }
    // Columns of the canvas that hold any lit pixel: first and last.
    static std::pair<int, int> InkColumns(const ImageView& v)
    {
        // Both stay -1 on a blank canvas. Only the first byte of a pixel is examined, which suits
        // white text on a canvas without alpha.
        int first = -1, last = -1;
        for (int x = 0; x < v.Width(); ++x)
            for (int y = 0; y < v.Height(); ++y)
                if (v.PixelAt(x, y)[0]) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One lit pixel settles the column, so the scan moves on to the next one.
                    break;
                }
        return { first, last };
    }

    UiHostHeadless host{ 16, 16 };
    std::vector<std::unique_ptr<Font>> m_store;
    std::vector<Font*> m_fonts;
};

TEST(TextRenderer, PlacesTheBoxByTheAlignmentFlags)
{
    // The box placed below is 30 x 10. Centred, its left edge is 10 + (100 - 30) / 2 = 45 and its
    // top 20 + (40 - 10) / 2 = 35; aligned right or bottom it starts at 110 - 30 = 80 or 60 - 10 =
    // 50.
    const UiRect r(10, 20, 110, 60);   // 100 x 40
    const struct {
        const char* name;
        uint32_t flags;
        UiRect want;
    } cases[] = {
        { "top left", 0, { 10, 20, 40, 30 } },
        { "centred", DT_CENTER, { 45, 20, 75, 30 } },
        { "right", DT_RIGHT, { 80, 20, 110, 30 } },
        { "centre wins over right", DT_CENTER | DT_RIGHT, { 45, 20, 75, 30 } },
        { "vcentre needs single line", DT_VCENTER, { 10, 20, 40, 30 } },
        { "vcentre", DT_VCENTER | DT_SINGLELINE, { 10, 35, 40, 45 } },
        { "bottom", DT_BOTTOM | DT_SINGLELINE, { 10, 50, 40, 60 } },
        { "bottom needs single line", DT_BOTTOM, { 10, 20, 40, 30 } },
        { "vcentre wins over bottom", DT_VCENTER | DT_BOTTOM | DT_SINGLELINE, { 10, 35, 40, 45 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextRenderer::AlignTextRect(r, 30, 10, c.flags), c.want);
    }
    // Here the spare space is 5 - 8 = -3, and half of it is rounded towards zero to -1. The box
    // keeps its full size of 8 and so overhangs on both sides.
    EXPECT_EQ(TextRenderer::AlignTextRect(UiRect(0, 0, 5, 5), 8, 8, DT_CENTER | DT_VCENTER | DT_SINGLELINE),
              UiRect(-1, -1, 7, 7))
        << "a box larger than the rectangle";
}

TEST(TextRenderer, CoverageCountsBitsOfEachBlock)
{
    // Scale 4: one output row from four bit rows; output pixels 0..3 with 16, 8, 1 and 0 bits set.
    const uint8_t bits[4][2] = { { 0xFF, 0x80 }, { 0xFC, 0x00 }, { 0xF0, 0x00 }, { 0xF0, 0x00 } };
    // The rows are 8 bytes apart although only two bytes of each carry bits, which tests that the
    // stride is used rather than the width.
    uint8_t rows[4 * 8] = {};
    for (int r = 0; r < 4; ++r)
        std::memcpy(rows + r * 8, bits[r], 2);
    // The filler 9 proves that an uncovered pixel is written as 0 and not skipped.
    uint8_t coverage[4] = { 9, 9, 9, 9 };
    TextRenderer::DownsampleCoverage(rows, 8, 4, 4, 1, coverage);
    // Each set bit counts 16, so a full block would reach 256 and has to be capped at 255 to fit a
    // byte.
    EXPECT_EQ(coverage[0], 255) << "16 of 16";
    EXPECT_EQ(coverage[1], 6 * 16) << "4 + 2 + 0 + 0 of 16";
    EXPECT_EQ(coverage[2], 16);
    EXPECT_EQ(coverage[3], 0);

    // At scale 1 each bit becomes 0 or 255, highest bit first: 0xA5 is 10100101, and the ninth
    // pixel comes from the top bit of the second byte.
    const uint8_t line[2] = { 0xA5, 0x80 };
    uint8_t plain[9] = {};
    TextRenderer::DownsampleCoverage(line, 2, 1, 9, 1, plain);
    const uint8_t want[9] = { 255, 0, 255, 0, 0, 255, 0, 255, 255 };
    EXPECT_EQ(0, std::memcmp(plain, want, 9));
}

TEST_F(TextFixture, MeasuresOneLineAtTheOutputScale)
{
    Font& plain = Make("Courier New", 14, 0, false);
    Font& smooth = Make("Helvetica", 12, 0, true);
    const UiRect r(0, 0, 500, 50);
    // Empty text measures 0 in both directions; it does not keep the height of a line.
    EXPECT_EQ(UiMeasureText("", r, 0, &plain).width, 0);
    EXPECT_EQ(UiMeasureText("", r, 0, &plain).height, 0);
    const UiTextSize one = UiMeasureText("a", r, 0, &plain);
    const UiTextSize ten = UiMeasureText("aaaaaaaaaa", r, 0, &plain);
    EXPECT_GT(one.width, 0);
    EXPECT_EQ(ten.width, 10 * one.width) << "advances add up";
    EXPECT_EQ(ten.height, one.height) << "always one line's height";
    const auto* face = static_cast<TextRasterizer::FontFace*>(smooth.Handle());
    const UiTextSize s = UiMeasureText("Helm", r, 0, &smooth);
    // The face behind a smoothed font works at four times the output size, so its height is
    // divided by 4 to compare with the measured one.
    EXPECT_EQ(s.height, face->Height() / 4);
    EXPECT_NEAR(s.height, 14, 2);
}

TEST_F(TextFixture, ALeadingWWidensOnlyPlainHelvetica)
{
    // Arial is the same face on this platform, so any difference is the W rule: the box grows by
    // one pixel and the right-aligned line moves one pixel right.
    const struct {
        const char* name;
        const char* text;
        uint32_t style;
        int shift;
    } cases[] = {
        { "plain Helvetica", "Wave", 0, 1 },
        { "bold Helvetica", "Wave", Font::STYLE_BOLD, 0 },
        { "no leading W", "aWave", 0, 0 },
        { "lower-case w", "wave", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Font& helvetica = Make("Helvetica", 16, c.style, true);
        Font& arial = Make("Arial", 16, c.style, true);
        ImageView a = Canvas(120, 30), b = Canvas(120, 30);
        UiDrawText(0, 0, a, c.text, UiRect(10, 2, 120, 30), 0, UiRgb(255, 255, 255), &helvetica, 255);
        UiDrawText(0, 0, b, c.text, UiRect(10, 2, 120, 30), 0, UiRgb(255, 255, 255), &arial, 255);
        const auto inkA = InkColumns(a), inkB = InkColumns(b);
        // Without any ink both results would be -1, and the cases with no shift would pass on
        // blank canvases.
        ASSERT_GE(inkB.first, 0);
        // The left edge is the rectangle's, where an overhanging W would be cut; compare the right.
        EXPECT_EQ(inkA.second, inkB.second + c.shift);
    }
}

// The whole line rasterised at once into one large bitmap: the reference for the tiles.
std::vector<uint8_t> ReferenceCoverage(TextRenderer& renderer, const Font& font, const char* text, const UiRect& rect,
                                       uint32_t flags, int32_t w, int32_t h)
{
    auto* face = static_cast<TextRasterizer::FontFace*>(font.Handle());
    const int s = font.Scale();
    int rawW = 0, rawH = 0;
    renderer.Rasterizer().Measure(face, text, static_cast<int>(std::strlen(text)), rawW, rawH);
    // The size is rounded down to output pixels before aligning and then scaled up again, so the
    // box can be narrower than the raw line. At scale 4 a raw width of 103 gives a box of 25, or
    // 100 raw pixels.
    UiRect box = TextRenderer::AlignTextRect(rect, rawW / s, rawH / s, flags);
    box.Scale(s);
    // The bits of a row are rounded up to whole bytes, with one spare: 1500 pixels at scale 4 need
    // 750 bytes and get 751.
    const int stride = (s * w + 7) / 8 + 1;
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * s * h, 0);
    // The line is placed from the right edge of the box, so the raw pixels lost in rounding hang
    // out on the left: a raw width of 103 starts 3 raw pixels before the box.
    renderer.Rasterizer().Render(face, text, static_cast<int>(std::strlen(text)), box.right - rawW, box.top,
                                 bits.data(), stride, s * w, s * h);
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
    TextRenderer::DownsampleCoverage(bits.data(), stride, s, w, h, coverage.data());
    return coverage;
}

TEST_F(TextFixture, LargeTextIsDrawnInTilesWithoutSeams)
{
    const struct {
        const char* name;
        const char* text;
        int32_t size;
        bool smoothed;
    } cases[] = {
        { "wide and tall, smoothed", "Helm gMjq 0123456789", 150, true },
        { "wide, not smoothed", "The quick brown fox jumps over the lazy dog, twice over.", 24, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Font& font = Make("Helvetica", c.size, 0, c.smoothed);
        const UiRect rect(3, 5, 1500, 300);
        const UiTextSize size = UiMeasureText(c.text, rect, 0, &font);
        // Guards the case itself: a short line might fit into one tile and leave no seam to check.
        ASSERT_TRUE(size.width > 256);
        const int32_t w = 1500, h = 300;
        ImageView canvas = Canvas(w, h);
        UiDrawText(0, 0, canvas, c.text, rect, 0, UiRgb(255, 255, 255), &font, 255);
        // The reference is not clipped to the rectangle, so the loop below expects black left of x
        // = 3 and above y = 5 whatever the reference holds there.
        const std::vector<uint8_t> want = ReferenceCoverage(host.Text(), font, c.text, rect, 0, w, h);
        int lit = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* p = canvas.PixelAt(x, y);
                // White over black at full opacity leaves the coverage itself.
                const uint8_t expect = (x >= rect.left && y >= rect.top) ? want[static_cast<size_t>(y) * w + x] : 0;
                ASSERT_EQ(p[0], expect) << x << "," << y;
                ASSERT_EQ(p[1], expect);
                lit += p[0] != 0;
            }
        // Two blank pictures would also match pixel for pixel; the count makes sure that text was
        // drawn.
        EXPECT_GT(lit, 1000);
        if (c.smoothed) {
            EXPECT_GT(size.height, 128) << "several bands of tiles";
        }
    }
}

TEST_F(TextFixture, ClippedTextLandsWhereItWouldInALargerCanvas)
{
    Font& font = Make("Helvetica", 20, Font::STYLE_BOLD, true);
    const char* text = "Clipped at the edges";
    const UiRect rect(-15, 4, 400, 40);
    ImageView large = Canvas(400, 60);
    // The large canvas starts at -20 and so shows x from -20 to 379. The text rectangle starts at
    // -15, which is canvas column 5. Opacity 200 and three different colour values bring blending
    // and byte order into the comparison.
    UiDrawText(-20, 0, large, text, rect, DT_VCENTER | DT_SINGLELINE, UiRgb(200, 100, 50), &font, 200);
    // Each view has to lie inside the large canvas, because its pixels are looked up there at v.x
    // + 20. The right edge case just fits: 300 + 20 + 80 = 400.
    const struct {
        const char* name;
        int32_t x, y, w, h;
    } views[] = {
        { "left part", -20, 0, 60, 60 },
        { "middle, cut through glyphs", 37, 13, 71, 9 },
        { "right edge", 300, 0, 80, 60 },
        { "below the text", 0, 45, 50, 10 },
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        ImageView small = Canvas(v.w, v.h);
        UiDrawText(v.x, v.y, small, text, rect, DT_VCENTER | DT_SINGLELINE, UiRgb(200, 100, 50), &font, 200);
        for (int32_t y = 0; y < v.h; ++y)
            for (int32_t x = 0; x < v.w; ++x)
                ASSERT_EQ(0, std::memcmp(small.PixelAt(x, y), large.PixelAt(v.x + 20 + x, v.y + y), 3)) << x << "," << y;
    }
}

TEST_F(TextFixture, SmoothedTextIsAntiAliasedAndPlainTextIsNot)
{
    const struct {
        const char* name;
        bool smoothed;
        bool grey;
    } cases[] = { { "smoothed", true, true }, { "plain", false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Font& font = Make("Helvetica", 14, 0, c.smoothed);
        ImageView canvas = Canvas(100, 20);
        UiDrawText(0, 0, canvas, "Around", UiRect(0, 0, 100, 20), 0, UiRgb(255, 255, 255), &font, 255);
        // Grey means strictly between 0 and 255. Full pixels are required in both cases, since a
        // blank canvas would otherwise pass as plain text.
        bool anyGrey = false, anyFull = false;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                const uint8_t v = canvas.PixelAt(x, y)[0];
                anyGrey |= v != 0 && v != 255;
                anyFull |= v == 255;
            }
        EXPECT_EQ(anyGrey, c.grey);
        EXPECT_TRUE(anyFull);
    }
}

// The debug page's numbers in its unsmoothed 13-pixel font: every digit stands apart from the next.
TEST_F(TextFixture, UnsmoothedDigitsStandApart)
{
    const char* texts[] = { "0007", "00460000", "0000004D", "1104" };
    Font& font = Make("Helvetica", 13, 0, false);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ImageView canvas = Canvas(120, 20);
        UiDrawText(0, 0, canvas, text, UiRect(2, 0, 120, 20), 0, UiRgb(255, 255, 255), &font, 255);
        // Runs of lit columns: one per glyph when no two neighbours touch.
        int runs = 0;
        bool inRun = false;
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            bool lit = false;
            for (int32_t y = 0; y < canvas.Height(); ++y)
                lit |= canvas.PixelAt(x, y)[0] != 0;
            // A run is counted at its first lit column, so "0007" must give 4; two touching digits
            // would merge and give 3.
            runs += lit && !inRun;
            inRun = lit;
        }
        EXPECT_EQ(runs, static_cast<int>(std::strlen(text)));
    }
}

TEST_F(TextFixture, TextOnACanvasWithAlphaIsComposedOver)
{
    // Without smoothing a pixel is either fully covered or untouched, so the first inked pixel
    // must hold the exact text colour behind an alpha of 255.
    Font& font = Make("Helvetica", 14, Font::STYLE_BOLD, false);
    ImageView canvas = Canvas(60, 20, true);   // transparent black
    UiDrawText(0, 0, canvas, "IIII", UiRect(0, 0, 60, 20), 0, UiRgb(10, 20, 30), &font, 255);
    bool found = false;
    for (int32_t y = 0; y < 20 && !found; ++y)
        for (int32_t x = 0; x < 60 && !found; ++x) {
            const uint8_t* p = canvas.PixelAt(x, y);
            if (p[0]) {
                found = true;
                EXPECT_EQ(p[0], 255);
                EXPECT_EQ(p[1], 10);
                EXPECT_EQ(p[2], 20);
                EXPECT_EQ(p[3], 30);
            }
        }
    // Without this a blank canvas would pass, as the checks in the loop run only at an inked
    // pixel.
    EXPECT_TRUE(found);
}

TEST_F(TextFixture, NothingIsDrawnForEmptyTextOrAnEmptyArea)
{
    Font& font = Make("Helvetica", 14, 0, true);
    ImageView canvas = Canvas(50, 20);
    const std::vector<uint8_t> blank = Bytes(canvas);
    // Four calls must each leave the canvas as it was: empty text, a rectangle of zero width, a
    // rectangle starting at x = 60 beyond the 50-pixel canvas, and a null font.
    UiDrawText(0, 0, canvas, "", UiRect(0, 0, 50, 20), 0, UiRgb(255, 255, 255), &font, 255);
    UiDrawText(0, 0, canvas, "abc", UiRect(0, 0, 0, 20), 0, UiRgb(255, 255, 255), &font, 255);
    UiDrawText(0, 0, canvas, "abc", UiRect(60, 0, 100, 20), 0, UiRgb(255, 255, 255), &font, 255);
    UiDrawText(0, 0, canvas, "abc", UiRect(0, 0, 50, 20), 0, UiRgb(255, 255, 255), nullptr, 255);
    EXPECT_EQ(Bytes(canvas), blank);
}

TEST_F(TextFixture, ShadowIsBlackUnderTheOffsetText)
{
    Font& font = Make("Helvetica", 16, Font::STYLE_BOLD, false);
    ImageView canvas = Canvas(80, 30);
    // A mid-grey ground differs from both the white text and the black shadow, so each can be
    // counted by its exact value.
    std::memset(canvas.Pixels(), 128, static_cast<size_t>(canvas.RowStep()) * 30);
    // The shadow is offset by 3 pixels to the right and none down, so it stays visible beside the
    // stem of the letter. The font is unsmoothed and the opacities are full, which keeps the
    // values at exactly 255 and 0.
    host.DrawTextShadow(0, 0, canvas, "I", UiRect(4, 4, 80, 30), 0, UiRgb(255, 255, 255), &font, 255, 3, 0, 255);
    int white = 0, black = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            const uint8_t v = canvas.PixelAt(x, y)[0];
            white += v == 255;
            black += v == 0;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, 10) << "the shadow shows right of the stem";
}

}  // namespace

}  // namespace TextRendererTestLocal
