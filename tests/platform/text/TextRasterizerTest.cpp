#include "platform/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace TextRasterizerTestLocal {

namespace {

struct Bitmap {
    int width, height, stride;
    std::vector<uint8_t> bits;
    Bitmap(int w, int h) : width(w), height(h), stride((w + 7) / 8), bits(static_cast<size_t>(stride) * h) {}
    bool At(int x, int y) const { return bits[static_cast<size_t>(y) * stride + x / 8] & (0x80 >> (x % 8)); }
    int Count() const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y);
        return n;
    }
};

}  // namespace

TEST(TextRasterizer, FindsTheMappedFaces)
{
    TextRasterizer r;
    ASSERT_TRUE(r.IsReady());
    const struct { const char* face; uint32_t style; const char* file; } cases[] = {
        {"Helvetica", 0, "LiberationSans-Regular"},
        {"Helvetica", TextRasterizer::STYLE_BOLD, "LiberationSans-Bold"},
        {"Helvetica", TextRasterizer::STYLE_ITALIC, "LiberationSans-Italic"},
        {"Courier New", 0, "LiberationMono-Regular"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        TextRasterizer::FontFace* f = r.CreateFont(c.face, 16, c.style);
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f->File().find(c.file), std::string::npos) << f->File();
        r.DeleteFont(f);
    }
    EXPECT_EQ(r.CreateFont("", 16, 0), nullptr);
    EXPECT_EQ(r.CreateFont("Helvetica", 0, 0), nullptr);
}

TEST(TextRasterizer, MeasuresOneLine)
{
    TextRasterizer r;
    TextRasterizer::FontFace* f = r.CreateFont("Helvetica", 20, 0);
    ASSERT_NE(f, nullptr);
    int w = 0, h = 0;
    r.Measure(f, "", 0, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    int w1, h1, w2, h2;
    r.Measure(f, "Hello", 5, w1, h1);
    r.Measure(f, "Hello Hello", 11, w2, h2);
    EXPECT_GT(w1, 20);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(h1, f->Height());
    EXPECT_GE(h1, 20);
    EXPECT_LE(h1, 26);
    int ws;
    r.Measure(f, " ", 1, ws, h);
    EXPECT_EQ(w2, 2 * w1 + ws);

    TextRasterizer::FontFace* mono = r.CreateFont("Courier New", 20, 0);
    ASSERT_NE(mono, nullptr);
    int wi, wm;
    r.Measure(mono, "iiii", 4, wi, h);
    r.Measure(mono, "MMMM", 4, wm, h);
    EXPECT_EQ(wi, wm);
    r.DeleteFont(mono);
    r.DeleteFont(f);
}

TEST(TextRasterizer, RendersOnTheBaselineAndClips)
{
    TextRasterizer r;
    TextRasterizer::FontFace* f = r.CreateFont("Helvetica", 32, 0);
    ASSERT_NE(f, nullptr);
    Bitmap full(200, 60);
    r.Render(f, "Ag", 2, 10, 5, full.bits.data(), full.stride, full.width, full.height);
    ASSERT_GT(full.Count(), 50);
    // "A" stands on the baseline: ink in the row just above it, none far below except the "g".
    const int baseline = 5 + f->Ascent();
    bool inkAbove = false;
    for (int x = 10; x < 30; ++x)
        inkAbove |= full.At(x, baseline - 1);
    EXPECT_TRUE(inkAbove);

    // The same text placed partly outside a smaller bitmap lands at the same pixels.
    Bitmap part(40, 30);
    r.Render(f, "Ag", 2, 10 - 20, 5 - 10, part.bits.data(), part.stride, part.width, part.height);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            ASSERT_EQ(part.At(x, y), full.At(x + 20, y + 10)) << x << "," << y;

    // The second drawing of a text uses the glyph cache and gives the same bits.
    Bitmap again(200, 60);
    r.Render(f, "Ag", 2, 10, 5, again.bits.data(), again.stride, again.width, again.height);
    EXPECT_EQ(again.bits, full.bits);
    r.DeleteFont(f);
}

TEST(TextRasterizer, Utf8AndStrayBytes)
{
    const struct { const char* name; std::string text; std::vector<uint32_t> cps; } cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two-byte", "\xC3\xA9", {0xE9}},
        {"three-byte", "\xE2\x82\xAC", {0x20AC}},
        {"stray continuation", "\x80x", {0x80, 'x'}},
        {"cut short", "a\xC3", {'a', 0xC3}},
        {"bad continuation", "\xC3(", {0xC3, '('}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> got;
        for (int i = 0; i < static_cast<int>(c.text.size());)
            got.push_back(TextRasterizer::NextCodePoint(c.text.data(), static_cast<int>(c.text.size()), i));
        EXPECT_EQ(got, c.cps);
    }
}

TEST(TextRasterizer, UnderlineRunsUnderTheText)
{
    TextRasterizer r;
    TextRasterizer::FontFace* plain = r.CreateFont("Helvetica", 20, 0);
    TextRasterizer::FontFace* under = r.CreateFont("Helvetica", 20, TextRasterizer::STYLE_UNDERLINE);
    ASSERT_TRUE(plain && under);
    Bitmap a(100, 30), b(100, 30);
    r.Render(plain, "ab", 2, 0, 0, a.bits.data(), a.stride, a.width, a.height);
    r.Render(under, "ab", 2, 0, 0, b.bits.data(), b.stride, b.width, b.height);
    EXPECT_GT(b.Count(), a.Count());
    r.DeleteFont(plain);
    r.DeleteFont(under);
}

namespace {

// The columns of a bitmap that hold a set pixel.
std::vector<bool> InkColumns(const Bitmap& b)
{
    std::vector<bool> ink(static_cast<size_t>(b.width), false);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.At(x, y))
                ink[static_cast<size_t>(x)] = true;
    return ink;
}

}  // namespace

// Small 1-bit glyphs often fill their whole advance: drawn without smoothing, two neighbours still
// keep a clear column between their pixels, and the measured width is where the next text goes.
TEST(TextRasterizer, UnsmoothedDigitsNeverTouch)
{
    const struct { const char* face; int pixels; uint32_t style; } fonts[] = {
        {"Helvetica", 9, 0}, {"Helvetica", 10, 0}, {"Helvetica", 11, 0}, {"Helvetica", 12, 0},
        {"Helvetica", 13, 0}, {"Courier New", 11, TextRasterizer::STYLE_BOLD},
    };
    TextRasterizer r;
    for (const auto& font : fonts) {
        SCOPED_TRACE(::testing::Message() << font.face << " " << font.pixels);
        TextRasterizer::FontFace* f = r.CreateFont(font.face, font.pixels, font.style, true);
        ASSERT_NE(f, nullptr);
        for (char a = '0'; a <= '9'; ++a) {
            for (char b = '0'; b <= '9'; ++b) {
                const char pair[2] = {a, b};
                SCOPED_TRACE(std::string(pair, 2));
                int pairWidth = 0, secondWidth = 0, h = 0;
                r.Measure(f, pair, 2, pairWidth, h);
                r.Measure(f, pair + 1, 1, secondWidth, h);
                const int second = pairWidth - secondWidth;   // the second glyph's pen
                Bitmap both(40, 30), first(40, 30), last(40, 30);
                r.Render(f, pair, 2, 2, 0, both.bits.data(), both.stride, both.width, both.height);
                r.Render(f, pair, 1, 2, 0, first.bits.data(), first.stride, first.width, first.height);
                r.Render(f, pair + 1, 1, 2 + second, 0, last.bits.data(), last.stride, last.width, last.height);
                // The pair is the two glyphs where the measure put them, and no pixel is shared.
                for (size_t k = 0; k < both.bits.size(); ++k) {
                    ASSERT_EQ(both.bits[k], first.bits[k] | last.bits[k]) << "byte " << k;
                    ASSERT_EQ(first.bits[k] & last.bits[k], 0) << "byte " << k;
                }
                const std::vector<bool> left = InkColumns(first), right = InkColumns(last);
                int leftEnd = -1, rightStart = both.width;
                for (int x = 0; x < both.width; ++x) {
                    if (left[static_cast<size_t>(x)])
                        leftEnd = x;
                    if (right[static_cast<size_t>(x)] && rightStart == both.width)
                        rightStart = x;
                }
                EXPECT_GE(rightStart - leftEnd, 2) << "columns " << leftEnd << " and " << rightStart;
            }
        }
        r.DeleteFont(f);
    }
}

// Smoothed text is drawn four times larger and scaled down: its glyphs keep the font's advances.
TEST(TextRasterizer, GlyphsKeepTheirAdvancesUnlessKeptApart)
{
    TextRasterizer r;
    TextRasterizer::FontFace* plain = r.CreateFont("Helvetica", 13, 0);
    TextRasterizer::FontFace* apart = r.CreateFont("Helvetica", 13, 0, true);
    ASSERT_TRUE(plain && apart);
    int one = 0, four = 0, apartFour = 0, h = 0;
    r.Measure(plain, "0", 1, one, h);
    r.Measure(plain, "0000", 4, four, h);
    r.Measure(apart, "0000", 4, apartFour, h);
    EXPECT_EQ(four, 4 * one);
    EXPECT_GE(apartFour, four);
    EXPECT_LE(apartFour, four + 3);   // at most one column between neighbours
    r.DeleteFont(plain);
    r.DeleteFont(apart);
}

// Kept apart, only digits move: a field's name in the regular 11 font is as wide as the font's
// advances make it and fits the name area of a 100-pixel field beside its drag handle (83 pixels
// for a discrete, 86 for a continuous parameter).
TEST(TextRasterizer, WordsKeptApartKeepTheFontsAdvances)
{
    const struct { const char* text; int area; } cases[] = {
        {"Reference Level", 83}, {"Look-ahead Dly", 86}, {"Phase Inv.", 83}, {"Delay Unit", 83},
    };
    TextRasterizer r;
    TextRasterizer::FontFace* plain = r.CreateFont("Helvetica", 11, 0);
    TextRasterizer::FontFace* apart = r.CreateFont("Helvetica", 11, 0, true);
    ASSERT_TRUE(plain && apart);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int length = static_cast<int>(std::strlen(c.text));
        int plainWidth = 0, apartWidth = 0, h = 0;
        r.Measure(plain, c.text, length, plainWidth, h);
        r.Measure(apart, c.text, length, apartWidth, h);
        EXPECT_EQ(apartWidth, plainWidth);
        EXPECT_LE(apartWidth, c.area);
    }
    r.DeleteFont(plain);
    r.DeleteFont(apart);
}

}  // namespace TextRasterizerTestLocal
