/*
 * Checks the blending code by comparing canvases with a slow per-pixel reference, with literal
 * values, or with another route to the same result. Px holds colours by meaning, and ReadCanvas
 * and WriteCanvas translate it to and from each memory layout, so one expectation serves both byte
 * orders. Expected is the reference for image blits, partial fills and the scalar row blends; the
 * vector rows are then compared with the scalar bytes. Later tests cover clipping, tiling phase,
 * premultiplied images and the small byte helpers.
 */
#include "ui/Blend.h"

#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace BlendTestLocal {

namespace {

// A pixel as its colour means it: alpha (255 when the memory has none) and red, green, blue.
struct Px {
    int a, r, g, b;
    // Alpha takes part in the comparison, so a pixel expected on a canvas without alpha must carry
    // 255, the value ReadCanvas reports there.
    bool operator==(const Px&) const = default;
};

// Lets the test framework print a pixel as numbers when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Px& p)
{
    return os << "(" << p.a << "; " << p.r << ", " << p.g << ", " << p.b << ")";
}

Px ReadCanvas(const ImageView& v, int x, int y)
{
    const uint8_t* p = v.PixelAt(x, y);
    // Alpha is the first byte of a pixel that has one. Stepping past it leaves p[0] to p[2] as the
    // colour bytes in both layouts.
    const int a = v.HasAlpha() ? *p++ : 255;
    return v.IsSwapped() ? Px{ a, p[2], p[1], p[0] } : Px{ a, p[0], p[1], p[2] };
}

// The inverse of ReadCanvas; the alpha of `px` is dropped when the canvas has no room for it.
void WriteCanvas(ImageView& v, int x, int y, const Px& px)
{
    uint8_t* p = v.PixelAt(x, y);
    if (v.HasAlpha())
        *p++ = static_cast<uint8_t>(px.a);
    p[0] = static_cast<uint8_t>(v.IsSwapped() ? px.b : px.r);
    p[1] = static_cast<uint8_t>(px.g);
    p[2] = static_cast<uint8_t>(v.IsSwapped() ? px.r : px.b);
}

// The blend rules written out per pixel, independently of the row loops.
Px Expected(const Px& s, bool srcAlpha, const Px& d, bool dstAlpha, int o)
{
    if (o == 0)
        return d;
    // Opacity becomes a factor out of 256, so that 255 gives K = 256 and T returns its argument
    // unchanged. The division cuts: 128 gives 128 and 254 gives 254.
    const int K = 256 * o / 255;
    auto T = [K](int i) { return i * K / 256; };
    const int sc[3] = { s.r, s.g, s.b };
    int dc[3] = { d.r, d.g, d.b };
    Px out = d;
    if (!dstAlpha) {
        for (int c = 0; c < 3; ++c) {
            if (!srcAlpha) {
                // An opaque source moves each channel by a share of the distance, cut towards
                // zero. At opacity 128, 0 towards 255 moves by 127 and gives 127, while 255
                // towards 0 also moves by 127 and gives 128.
                const int x = sc[c] - dc[c];
                const int m = (x < 0 ? -x : x) * K / 256;
                dc[c] = (o == 255) ? sc[c] : dc[c] + (x < 0 ? -m : m);
            } else {
                // The source's own alpha is scaled by the opacity first. The p >> 8 and + 1 below
                // correct a division by 256 to nearly one by 255: with a = 128, 0 towards 255
                // gives (32640 + 127 + 1) >> 8 = 128, and with a = 255 it reaches 255 exactly. For
                // a negative p the shift rounds down, so 255 towards 0 at a = 128 gives 127.
                const int a = T(s.a);
                const int p = a * (sc[c] - dc[c]);
                dc[c] = ((p + 256 * dc[c] + (p >> 8) + 1) >> 8) & 0xFF;
            }
        }
        return Px{ d.a, dc[0], dc[1], dc[2] };
    }
    // An opaque source at full opacity replaces the pixel and makes it fully opaque, whatever
    // alpha the canvas had.
    if (!srcAlpha && o == 255)
        return Px{ 255, s.r, s.g, s.b };
    const int da = d.a;
    // An opaque image enters with the opacity itself as its alpha, not with T(255), which would be
    // one less at 128.
    const int sa = srcAlpha ? T(s.a) : o;
    // P is the overlap of the two alphas, taken off their sum. The two kinds of source round it
    // differently, so the branches cannot be merged without changing results.
    const int P = srcAlpha ? (da * sa + da * sa / 256 + 1) >> 8 : T(da);
    // Rounding can push the sum past a byte: an opaque source at 254 over alpha 164 gives 254 +
    // 164 - 162 = 256, which the limit holds at 255. Stored unlimited it would become 0.
    const int na = std::min(255, sa + da - P);   // an alpha never wraps
    out.a = na;
    // The result alpha is zero when both alphas are; the test avoids a division by zero and leaves
    // the canvas colour as it was.
    if (na != 0) {
        // w is the source's share of the resulting alpha, with 65536 for the whole. Over an empty
        // canvas pixel sa equals na, so the share is whole and the source colour is taken exactly.
        const int w = sa * 65536 / na;
        for (int c = 0; c < 3; ++c)
            dc[c] = dc[c] + (((sc[c] - dc[c]) * w) >> 16);
    }
    out.r = dc[0];
    out.g = dc[1];
    out.b = dc[2];
    return out;
}

enum class Kind { RGB, RGBA, PAL, PAL_ALPHA };

// The image under test together with what its pixels mean, palette already resolved, so that
// Expected needs to know nothing of the source's format.
struct Scene {
    ImageBuffer image;
    std::vector<Px> src;   // logical source pixels
};

// A one-row image of n pixels with random colours; alphas cover 0, 255 and the values between.
void MakeSource(Kind kind, int n, std::mt19937& rng, Scene& scene)
{
    const bool paletted = kind == Kind::PAL || kind == Kind::PAL_ALPHA;
    const bool alpha = kind == Kind::RGBA || kind == Kind::PAL_ALPHA;
    // The palette is stored as three planes of 256 bytes: the red of an index is at index, the
    // green at 256 + index, the blue at 512 + index.
    uint8_t palette[768];
    for (auto& b : palette)
        b = static_cast<uint8_t>(rng());
    // ASSERT_TRUE leaves the function by a plain return, which is why MakeSource returns void and
    // hands its result back through `scene`.
    ASSERT_TRUE(scene.image.Create(paletted ? 1 : 0, alpha, n, 1, paletted ? palette : nullptr));
    scene.src.clear();
    for (int x = 0; x < n; ++x) {
        uint8_t* p = scene.image.PixelAt(x, 0);
        // The first two pixels pin the extreme alphas, which random bytes might miss. Without an
        // alpha channel the value is still recorded in `src`, but Expected does not use it for an
        // opaque source.
        const int a = x == 0 ? 0 : x == 1 ? 255 : static_cast<uint8_t>(rng());
        if (alpha)
            *p++ = static_cast<uint8_t>(a);
        if (paletted) {
            const uint8_t index = static_cast<uint8_t>(rng());
            *p = index;
            scene.src.push_back(Px{ a, palette[index], palette[256 + index], palette[512 + index] });
        } else {
            p[0] = static_cast<uint8_t>(rng());
            p[1] = static_cast<uint8_t>(rng());
            p[2] = static_cast<uint8_t>(rng());
            scene.src.push_back(Px{ a, p[0], p[1], p[2] });
        }
    }
}

}  // namespace

TEST(Blend, EveryRuleInBothByteOrdersAtTheEdgeOpacities)
{
    // A fixed seed gives the same pixels on every run, so a failure can be repeated. The order of
    // the draws is part of that: a new draw changes all later data.
    std::mt19937 rng(7);
    const Kind kinds[] = { Kind::RGB, Kind::RGBA, Kind::PAL, Kind::PAL_ALPHA };
    const char* kindNames[] = { "rgb", "rgba", "paletted", "paletted+alpha" };
    constexpr int N = 300;   // more than one expansion chunk of a paletted row
    for (int k = 0; k < 4; ++k) {
        Scene scene;
        MakeSource(kinds[k], N, rng, scene);
        const bool srcAlpha = kinds[k] == Kind::RGBA || kinds[k] == Kind::PAL_ALPHA;
        for (bool dstAlpha : { false, true }) {
            for (bool swap : { false, true }) {
                // Opacity 0 must change nothing and 255 is the full blend; 1 and 254 are their
                // neighbours, where rounding and alpha overflow show, and 128 is the middle.
                for (int o : { 0, 1, 128, 254, 255 }) {
                    SCOPED_TRACE(testing::Message() << kindNames[k] << (dstAlpha ? " onto alpha" : " onto rgb")
                                                    << (swap ? " swapped" : " normal") << " opacity " << o);
                    ImageView canvas;
                    ASSERT_TRUE(canvas.Create(dstAlpha, N, 1, swap));
                    std::vector<Px> before;
                    for (int x = 0; x < N; ++x) {
                        // On an alpha canvas pixel 2 starts with alpha 0, the empty case, apart
                        // from pixels 0 and 1 whose source alphas are pinned. Braced initialisers
                        // are evaluated from left to right, so the random draws keep their order.
                        Px d{ dstAlpha ? (x == 2 ? 0 : static_cast<uint8_t>(rng())) : 255, static_cast<uint8_t>(rng()),
                              static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()) };
                        WriteCanvas(canvas, x, 0, d);
                        // The blit overwrites the canvas, so the starting pixels are kept for
                        // computing what each one should become.
                        before.push_back(d);
                    }
                    scene.image.Blit(0, 0, nullptr, canvas, o);
                    for (int x = 0; x < N; ++x) {
                        const Px want = Expected(scene.src[x], srcAlpha, before[x], dstAlpha, o);
                        ASSERT_EQ(ReadCanvas(canvas, x, 0), want)
                            << "pixel " << x << " source " << scene.src[x] << " canvas " << before[x];
                    }
                }
            }
        }
    }
}

TEST(Blend, HandWorkedValues)
{
    // The results are literals, so a mistake shared by Expected and the row loops would still show
    // here. In the case at 254 the alpha is held at 255, the share becomes 254 * 65536 / 255 =
    // 65278, and red goes from 39 by (63 * 65278) >> 16 = 62 to 101.
    const struct { const char* name; Px s; bool srcAlpha; Px d; bool dstAlpha; int o; Px want; } cases[] = {
        { "opaque at 128 stops at 127",        { 255, 255, 255, 255 }, false, { 255, 0, 0, 0 },    false, 128, { 255, 127, 127, 127 } },
        { "opaque at 128 downwards",           { 255, 0, 0, 0 },       false, { 255, 255, 255, 255 }, false, 128, { 255, 128, 128, 128 } },
        { "alpha 255 gives the source",        { 255, 200, 100, 0 },   true,  { 255, 10, 20, 30 },  false, 255, { 255, 200, 100, 0 } },
        { "alpha 0 keeps the canvas",          { 0, 200, 100, 0 },     true,  { 255, 10, 20, 30 },  false, 255, { 255, 10, 20, 30 } },
        { "alpha 128 rounds up",               { 128, 255, 0, 255 },   true,  { 255, 0, 255, 0 },   false, 255, { 255, 128, 127, 128 } },
        { "over an empty canvas pixel",        { 200, 90, 80, 70 },    true,  { 0, 1, 2, 3 },       true,  255, { 200, 90, 80, 70 } },
        { "over with a transparent source",    { 0, 90, 80, 70 },      true,  { 77, 1, 2, 3 },      true,  255, { 77, 1, 2, 3 } },
        { "opaque at 254 never wraps the alpha",{ 255, 102, 249, 248 }, false, { 164, 39, 86, 16 }, true, 254, { 255, 101, 248, 247 } },
        { "opaque over an alpha canvas at 255",{ 255, 9, 8, 7 },       false, { 10, 1, 2, 3 },      true,  255, { 255, 9, 8, 7 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer image;
        ASSERT_TRUE(image.Create(0, c.srcAlpha, 1, 1));
        uint8_t* p = image.PixelAt(0, 0);
        if (c.srcAlpha)
            *p++ = static_cast<uint8_t>(c.s.a);
        p[0] = static_cast<uint8_t>(c.s.r);
        p[1] = static_cast<uint8_t>(c.s.g);
        p[2] = static_cast<uint8_t>(c.s.b);
        // The expected pixel is the same for both byte orders, because the swap concerns only
        // where red and blue are stored.
        for (bool swap : { false, true }) {
            ImageView canvas;
            ASSERT_TRUE(canvas.Create(c.dstAlpha, 1, 1, swap));
            WriteCanvas(canvas, 0, 0, c.d);
            image.Blit(0, 0, nullptr, canvas, c.o);
            EXPECT_EQ(ReadCanvas(canvas, 0, 0), c.want) << (swap ? "swapped" : "normal");
        }
    }
}

TEST(Blend, OpaqueBlitOntoASwappedCanvasExchangesTheOuterBytes)
{
    ImageBuffer image;
    ASSERT_TRUE(image.Create(0, false, 2, 1));
    // Raw bytes are compared here instead of going through WriteCanvas and ReadCanvas, since a
    // wrong order made in both helpers would cancel out.
    const uint8_t bytes[6] = { 1, 2, 3, 4, 5, 6 };
    std::memcpy(image.Pixels(), bytes, 6);
    ImageView canvas;
    ASSERT_TRUE(canvas.Create(false, 2, 1, true));
    image.Blit(0, 0, nullptr, canvas, 255);
    const uint8_t want[6] = { 3, 2, 1, 6, 5, 4 };
    EXPECT_EQ(std::memcmp(canvas.Pixels(), want, 6), 0);
}

TEST(Blend, FillBelowFullOpacityActsAsAnOpaqueSourcePixel)
{
    for (bool dstAlpha : { false, true }) {
        for (bool swap : { false, true }) {
            for (int o : { 1, 128, 254 }) {
                SCOPED_TRACE(testing::Message() << dstAlpha << swap << " opacity " << o);
                ImageView canvas;
                ASSERT_TRUE(canvas.Create(dstAlpha, 3, 1, swap));
                // An empty, a partly transparent and an opaque pixel. On a canvas without alpha
                // the first value of each is replaced by 255.
                const Px before[3] = { { 0, 0, 0, 0 }, { 100, 50, 200, 250 }, { 255, 255, 255, 255 } };
                for (int x = 0; x < 3; ++x)
                    WriteCanvas(canvas, x, 0, dstAlpha ? before[x] : Px{ 255, before[x].r, before[x].g, before[x].b });
                UiFillRect(0, 0, canvas, nullptr, UiRgb(10, 128, 240), o);
                for (int x = 0; x < 3; ++x) {
                    Px d = dstAlpha ? before[x] : Px{ 255, before[x].r, before[x].g, before[x].b };
                    // The fill follows the rule of an image with alpha, given alpha 255, and not
                    // that of an opaque image. At opacity 128 its alpha is therefore T(255) = 127,
                    // where an opaque image would enter an alpha canvas with 128.
                    EXPECT_EQ(ReadCanvas(canvas, x, 0), Expected({ 255, 10, 128, 240 }, true, d, dstAlpha, o)) << x;
                }
            }
        }
    }
}

// Many rectangles in one call give what one call per rectangle gives, in every canvas format and at
// every kind of opacity, for rectangles that overlap, cross the canvas's edges or lie outside it.
TEST(Blend, FillRectsEqualsOneFillPerRectangle)
{
    // Besides overlapping rectangles there is one reaching in from negative coordinates, one
    // wholly outside and, last, one of zero width.
    std::vector<UiRect> few = {
        { 2, 1, 3, 9 }, { 3, 4, 9, 6 }, { 5, 5, 7, 12 }, { -3, -2, 2, 2 }, { 30, 30, 40, 40 }, { 8, 0, 12, 3 },
        { 4, 4, 4, 9 },
    };
    // A batch large enough for the narrow rectangles' lookup table: overlapping 2 x 2 blocks.
    std::vector<UiRect> many = few;
    // The blocks step one column each time and one row every third time, so neighbours share
    // pixels; together with the first seven the batch has 31 rectangles.
    for (int i = 0; i < 24; ++i)
        many.emplace_back(i % 9, i / 3, i % 9 + 2, i / 3 + 2);
    const struct { const char* name; bool alpha, swap; } formats[] = {
        { "rgb", false, false }, { "bgr", false, true }, { "argb", true, false }, { "abgr", true, true },
    };
    std::mt19937 rng(5);
    for (const auto& f : formats) {
        for (const int o : { 0, 1, 96, 160, 254, 255 }) {
            SCOPED_TRACE(std::string(f.name) + " opacity " + std::to_string(o));
            // Both canvases start with the same random pixels, alpha included, so a difference at
            // the end can come only from the fills.
            ImageView one, batch;
            ASSERT_TRUE(one.Create(f.alpha, 10, 10, f.swap));
            ASSERT_TRUE(batch.Create(f.alpha, 10, 10, f.swap));
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    const Px px{ static_cast<int>(rng() & 0xFF), static_cast<int>(rng() & 0xFF),
                                 static_cast<int>(rng() & 0xFF), static_cast<int>(rng() & 0xFF) };
                    WriteCanvas(one, x, y, px);
                    WriteCanvas(batch, x, y, px);
                }
            // Odd opacities, 1 and 255, take the short list; the even ones take the long list, so
            // both sizes run at partial opacity.
            const std::vector<UiRect>& rects = o % 2 ? few : many;
            for (const UiRect& r : rects)
                UiFillRect(1, 1, one, &r, UiRgb(200, 30, 90), o);
            // Below full opacity a pixel under two rectangles must be blended twice, as in the
            // loop above, so the batch cannot simply fill the union. With the origin (1, 1),
            // rectangle (2, 1) to (3, 9) covers canvas column 1.
            UiFillRects(1, 1, batch, rects.data(), static_cast<int32_t>(rects.size()), UiRgb(200, 30, 90), o);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    ASSERT_EQ(ReadCanvas(batch, x, y), ReadCanvas(one, x, y)) << x << "," << y;
        }
    }
}

// A row blend of `n` pixels from `source` (`sourceBytes` each: alpha first when 4, opaque when 3)
// onto the 3-byte `canvas`, both from `offset` on: the scalar path's pixels follow the rule written
// out per pixel, and every path of `paths` gives the scalar path's bytes, the guard bytes included.
using RowBlend = void (*)(const uint8_t*, uint8_t*, int32_t, int32_t, bool, BlendSimd);
void ExpectRowOnEveryPath(RowBlend blend, size_t sourceBytes, const std::vector<uint8_t>& source,
                          const std::vector<uint8_t>& canvas, size_t offset, int n, int opacity, bool swap,
                          const std::vector<BlendSimd>& paths)
{
    std::vector<uint8_t> scalar = canvas;
    // The scalar result comes first because it serves twice: it is checked against Expected and is
    // then the reference for the other paths.
    blend(source.data() + offset, scalar.data() + offset, n, opacity, swap, BlendSimd::SCALAR);
    const bool alpha = sourceBytes == 4;
    for (int i = 0; i < n; ++i) {
        const uint8_t* sp = &source[offset + static_cast<size_t>(i) * sourceBytes];
        const uint8_t* dp = &canvas[offset + static_cast<size_t>(i) * 3];
        const uint8_t* got = &scalar[offset + static_cast<size_t>(i) * 3];
        // Source bytes are in red, green, blue order whatever `swap` says; only the canvas bytes
        // change places.
        const Px src = alpha ? Px{ sp[0], sp[1], sp[2], sp[3] } : Px{ 255, sp[0], sp[1], sp[2] };
        const Px dst = swap ? Px{ 255, dp[2], dp[1], dp[0] } : Px{ 255, dp[0], dp[1], dp[2] };
        const Px shown = swap ? Px{ 255, got[2], got[1], got[0] } : Px{ 255, got[0], got[1], got[2] };
        ASSERT_EQ(shown, Expected(src, alpha, dst, false, opacity)) << "pixel " << i;
    }
    for (BlendSimd simd : paths) {
        SCOPED_TRACE(static_cast<int>(simd));
        // Each path starts from the untouched canvas, since blending onto an earlier result would
        // compare something else.
        std::vector<uint8_t> vector = canvas;
        blend(source.data() + offset, vector.data() + offset, n, opacity, swap, simd);
        ASSERT_EQ(vector, scalar);
    }
}

// Every instruction-set path of the alpha-image row blend gives the scalar path's bytes, which
// follow the rule written out per pixel; rows are exact-size heap blocks at odd offsets, so a path
// that reads or writes past its pixels fails here (under the address sanitizer) or changes a guard.
TEST(Blend, AlphaRowOnEveryInstructionSetEqualsTheScalarRow)
{
    std::mt19937 rng(11);
    const struct { const char* name; int kind; } alphas[] = {
        { "random", 0 }, { "all 0", 1 }, { "all 255", 2 }, { "every alpha", 3 }, { "0 and 255 mixed", 4 },
    };
    // Kind 3 uses the position as alpha and wraps after 255, so a row of 256 pixels or more meets
    // every value, while shorter rows meet only the low ones.
    auto alphaOf = [&](int kind, int i) -> uint8_t {
        switch (kind) {
        case 1: return 0;
        case 2: return 255;
        case 3: return static_cast<uint8_t>(i);
        case 4: return (rng() & 1) ? 255 : 0;
        default: return static_cast<uint8_t>(rng());
        }
    };
    // Lengths on and beside 8, 16 and 256, with odd ones between, leave different remainders for a
    // path that works in blocks, so its tail is exercised too.
    const int counts[] = { 1, 2, 3, 5, 6, 7, 8, 9, 11, 15, 16, 17, 23, 31, 33, 256, 257, 721 };
    // Paths are taken up to the best one reported for this machine, so the order of the BlendSimd
    // values matters. Running a path the processor lacks would end the test program with an
    // illegal instruction.
    std::vector<BlendSimd> paths = { BlendSimd::SCALAR };
    for (BlendSimd simd : { BlendSimd::SSE2, BlendSimd::AVX2 })
        if (simd <= UiBlendSimdBest())
            paths.push_back(simd);
    for (const auto& a : alphas)
        for (const int n : counts)
            for (const int opacity : { 1, 77, 128, 254, 255 })
                for (const bool swap : { false, true }) {
                    // The offset of 0 to 3 bytes shifts the rows off their alignment. The source
                    // has no spare bytes after its last pixel, while the canvas has five that must
                    // come out unchanged by comparison with the scalar row.
                    const size_t offset = static_cast<size_t>(rng() % 4), guard = 5;
                    std::vector<uint8_t> source(offset + static_cast<size_t>(n) * 4);
                    for (int i = 0; i < n; ++i) {
                        uint8_t* p = &source[offset + static_cast<size_t>(i) * 4];
                        p[0] = alphaOf(a.kind, i);
                        for (int c = 1; c < 4; ++c)
                            p[c] = static_cast<uint8_t>(rng());
                    }
                    std::vector<uint8_t> canvas(offset + static_cast<size_t>(n) * 3 + guard);
                    for (uint8_t& b : canvas)
                        b = static_cast<uint8_t>(rng());
                    SCOPED_TRACE(std::string(a.name) + ", " + std::to_string(n) + " pixels, opacity " +
                                 std::to_string(opacity) + (swap ? ", swapped" : ""));
                    // An ASSERT inside the helper ends only the helper. This wrapper ends the test
                    // as well, so one fault is not reported again for the rest of the 900
                    // combinations.
                    ASSERT_NO_FATAL_FAILURE(
                        ExpectRowOnEveryPath(UiAlphaBlendRow43, 4, source, canvas, offset, n, opacity, swap, paths));
                }
}

// The same for the opaque-image row blend, whose vector path works on 32 pixels at a time and
// exchanges the byte order inside its registers.
TEST(Blend, OpaqueRowOnEveryInstructionSetEqualsTheScalarRow)
{
    std::mt19937 rng(13);
    // Lengths one below, at and one above 32, 64 and 96 cover whole steps with no tail, a tail of
    // one pixel and the longest tail.
    const int counts[] = { 1, 2, 31, 32, 33, 63, 64, 65, 95, 96, 97, 257, 721 };
    std::vector<BlendSimd> paths;
    for (BlendSimd simd : { BlendSimd::SSE2, BlendSimd::AVX2 })
        if (simd <= UiBlendSimdBest())
            paths.push_back(simd);
    for (const int n : counts)
        for (const int opacity : { 1, 77, 128, 254 })
            for (const bool swap : { false, true }) {
                const size_t offset = static_cast<size_t>(rng() % 4), guard = 5;
                std::vector<uint8_t> source(offset + static_cast<size_t>(n) * 3);
                for (uint8_t& b : source)
                    b = static_cast<uint8_t>(rng());
                std::vector<uint8_t> canvas(offset + static_cast<size_t>(n) * 3 + guard);
                for (uint8_t& b : canvas)
                    b = static_cast<uint8_t>(rng());
                // Equal bytes and the extremes take the step's edges.
                for (int i = 0; i < n; i += 5)
                    canvas[offset + static_cast<size_t>(i) * 3] = source[offset + static_cast<size_t>(i) * 3 + (swap ? 2 : 0)];
                // Pixel 0 gets the largest rise, red from 0 to 255, and pixel 1 the largest fall,
                // green from 255 to 0. Green is the middle byte, so it needs no swap. The length
                // check keeps index 4 inside the row: with one pixel it would lie past the source.
                if (n > 3) {
                    source[offset] = 255;
                    canvas[offset + (swap ? 2 : 0)] = 0;
                    source[offset + 4] = 0;
                    canvas[offset + 4] = 255;
                }
                SCOPED_TRACE(std::to_string(n) + " pixels, opacity " + std::to_string(opacity) + (swap ? ", swapped" : ""));
                ASSERT_NO_FATAL_FAILURE(
                    ExpectRowOnEveryPath(UiOpaqueBlendRow33, 3, source, canvas, offset, n, opacity, swap, paths));
            }
}

TEST(Blend, PremultipliedTiledCompositing)
{
    ImageBuffer image;
    ASSERT_TRUE(image.Create(0, true, 2, 1));
    // The colours are already multiplied by alpha, so the source is added as it is to the canvas
    // scaled by (255 - alpha) / 255. The transparent pixel carries white to show that its colour
    // is ignored: added in, it would turn the canvas white.
    const uint8_t px[8] = { 128, 50, 60, 70, 0, 255, 255, 255 };   // the second pixel is transparent
    std::memcpy(image.Pixels(), px, 8);
    ImageView rgb;
    ASSERT_TRUE(rgb.Create(false, 2, 1, false));
    WriteCanvas(rgb, 0, 0, { 255, 100, 200, 0 });
    WriteCanvas(rgb, 1, 0, { 255, 1, 2, 3 });
    image.BlitPremultipliedTiled(0, 0, rgb);
    // With alpha 128 the canvas keeps 127 / 255: red is 49 + 50 = 99, green 99 + 60 = 159, blue 0
    // + 70.
    EXPECT_EQ(ReadCanvas(rgb, 0, 0), (Px{ 255, 100 * 127 / 255 + 50, 200 * 127 / 255 + 60, 70 }));
    EXPECT_EQ(ReadCanvas(rgb, 1, 0), (Px{ 255, 1, 2, 3 }));

    ImageView rgba;
    ASSERT_TRUE(rgba.Create(true, 1, 1, true));
    WriteCanvas(rgba, 0, 0, { 200, 100, 200, 0 });
    image.BlitPremultipliedTiled(0, 0, rgba);
    // The canvas alpha follows the same rule as the colours: 200 * 127 / 255 + 128 = 227.
    EXPECT_EQ(ReadCanvas(rgba, 0, 0), (Px{ 200 * 127 / 255 + 128, 100 * 127 / 255 + 50, 200 * 127 / 255 + 60, 70 }));
}

TEST(Blend, SinglePixelOperations)
{
    ImageView canvas;
    ASSERT_TRUE(canvas.Create(false, 2, 2, true));
    WriteCanvas(canvas, 1, 1, { 255, 100, 0, 255 });
    // Opacity 51 is a fifth of 255, so the divisions come out even: red is (20400 + 10200) / 255 =
    // 120, green 51 and blue 204.
    UiBlendPixel(UiRgb(200, 255, 0), canvas, 1, 1, 51);
    EXPECT_EQ(ReadCanvas(canvas, 1, 1), (Px{ 255, (100 * 204 + 200 * 51) / 255, 255 * 51 / 255, 255 * 204 / 255 }));
    const std::vector<uint8_t> snapshot(canvas.Pixels(), canvas.Pixels() + 12);
    // One point just beyond each edge. Both coordinates need their own check: x = 2 in row 0 could
    // otherwise reach the next row's memory, and the others lie before or after the pixels.
    for (auto [x, y] : { std::pair{ -1, 0 }, { 2, 0 }, { 0, -1 }, { 0, 2 } }) {
        UiBlendPixel(UiRgb(1, 2, 3), canvas, x, y, 255);
        UiSetPixel(canvas, x, y, 1, 2, 3);
        UiBlendPixelRgb(canvas, x, y, 1, 2, 3, 4);
    }
    EXPECT_EQ(std::vector<uint8_t>(canvas.Pixels(), canvas.Pixels() + 12), snapshot);

    UiBlendPixelAt(UiRgb(255, 255, 255), 10, 20, canvas, 10, 21, 255);   // ball point -> canvas (0, 1)
    EXPECT_EQ(ReadCanvas(canvas, 0, 1), (Px{ 255, 255, 255, 255 }));
    UiSetPixel(canvas, 0, 0, 10, 20, 30);
    EXPECT_EQ(ReadCanvas(canvas, 0, 0), (Px{ 255, 10, 20, 30 }));
    // The colours are passed on a scale of 255 times their value: 25500 gives 100 and 255 gives 1.
    // With a last argument of 0 nothing of the old (10, 20, 30) is left.
    UiBlendPixelRgb(canvas, 0, 0, 255 * 100, 0, 255, 0);
    EXPECT_EQ(ReadCanvas(canvas, 0, 0), (Px{ 255, 100, 0, 1 }));
}

namespace {

// Fills the canvas with a marker so untouched pixels can be told apart.
void Mark(ImageView& canvas)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            WriteCanvas(canvas, x, y, { 255, 1, 1, 1 });
}

// Each image pixel's colour tells its own column and row, so a blit that is off by one or out of
// phase shows wrong numbers. The tiling test fills its image with the same colours.
Px ImagePx(int x, int y)
{
    return Px{ 255, 10 + x, 20 + y, 30 };
}

}  // namespace

TEST(Blend, FillsAndBlitsClipAtEveryEdge)
{
    // The canvas shows ball area (10, 20) .. (18, 26).
    const int X0 = 10, Y0 = 20, W = 8, H = 6;
    ImageBuffer image;
    ASSERT_TRUE(image.Create(0, false, 4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = image.PixelAt(x, y);
            const Px v = ImagePx(x, y);
            p[0] = static_cast<uint8_t>(v.r), p[1] = static_cast<uint8_t>(v.g), p[2] = static_cast<uint8_t>(v.b);
        }
    // Placed at x 8, the image covers ball columns 8 to 11 and the canvas starts at 10, so canvas
    // columns 0 and 1 must show image columns 2 and 3. At x 18 or y 17 it only touches the edge
    // and nothing may be drawn.
    const struct { const char* name; int x, y; } places[] = {
        { "inside", 12, 22 }, { "over the left edge", 8, 22 }, { "over the right edge", 16, 22 },
        { "over the top edge", 12, 18 }, { "over the bottom edge", 12, 25 }, { "over a corner", 7, 18 },
        { "beyond the right", 18, 22 }, { "beyond the top", 12, 17 }, { "far away", -100, -100 },
    };
    for (bool swap : { false, true }) {
        for (const auto& place : places) {
            SCOPED_TRACE(testing::Message() << place.name << (swap ? " swapped" : ""));
            ImageView canvas;
            ASSERT_TRUE(canvas.Create(false, W, H, swap));
            Mark(canvas);
            // The rectangle has the image's size, so it serves as the fill's shape and as the test
            // for which pixels the blit must reach.
            const UiRect rect(place.x, place.y, place.x + 4, place.y + 3);
            UiFillRect(X0, Y0, canvas, &rect, UiRgb(9, 8, 7), 255);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool in = rect.Contains(x + X0, y + Y0);
                    ASSERT_EQ(ReadCanvas(canvas, x, y), (in ? Px{ 255, 9, 8, 7 } : Px{ 255, 1, 1, 1 })) << x << "," << y;
                }
            // Marking again wipes the fill, so that pixels the blit misses cannot pass on
            // leftovers.
            Mark(canvas);
            UiBlitImage(image, X0, Y0, canvas, place.x, place.y, 255);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool in = rect.Contains(x + X0, y + Y0);
                    ASSERT_EQ(ReadCanvas(canvas, x, y),
                              (in ? ImagePx(x + X0 - place.x, y + Y0 - place.y) : Px{ 255, 1, 1, 1 }))
                        << x << "," << y;
                }
        }
    }
}

TEST(Blend, SourceRectanglesAndOffsetsOutsideDrawNothing)
{
    ImageBuffer image;
    ASSERT_TRUE(image.Create(0, false, 4, 3));
    image.Fill(UiRgb(50, 60, 70));
    // A source rectangle that reaches outside the image is refused as a whole, not cut to fit: (1,
    // 1) to (5, 3) draws nothing though most of it lies inside. An offset outside the source is
    // refused too.
    const struct { const char* name; UiRect r; int sx, sy; bool draws; } cases[] = {
        { "whole",              { 0, 0, 4, 3 },  0, 0, true },
        { "part",               { 1, 1, 3, 3 },  1, 1, true },
        { "reaches beyond",     { 1, 1, 5, 3 },  0, 0, false },
        { "starts before",      { -1, 0, 2, 3 }, 0, 0, false },
        { "empty",              { 2, 1, 2, 3 },  0, 0, false },
        { "offset past width",  { 0, 0, 4, 3 },  4, 0, false },
        { "negative offset",    { 0, 0, 4, 3 },  0, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageView canvas;
        ASSERT_TRUE(canvas.Create(false, 2, 2, false));
        Mark(canvas);
        image.Blit(c.sx, c.sy, &c.r, canvas, 255);
        // The image has one colour, so this tells only whether something was drawn, not which
        // source pixel. The corner is enough, being the first pixel a draw would touch.
        EXPECT_EQ(ReadCanvas(canvas, 0, 0), (c.draws ? Px{ 255, 50, 60, 70 } : Px{ 255, 1, 1, 1 }));
    }
}

TEST(Blend, TilingKeepsThePhaseOfTheBallCoordinates)
{
    ImageBuffer image;
    ASSERT_TRUE(image.Create(0, false, 3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = image.PixelAt(x, y);
            p[0] = static_cast<uint8_t>(10 + x), p[1] = static_cast<uint8_t>(20 + y), p[2] = 30;
        }
    // The % operator keeps the sign of the dividend, so negative ball coordinates need the second
    // step: -7 with 3 gives -1, then 2, which is the image column shown at canvas column 0 for the
    // origin (-7, 5).
    auto mod = [](int a, int m) { return ((a % m) + m) % m; };
    const struct { int x0, y0; } origins[] = { { 0, 0 }, { 4, -1 }, { -7, 5 }, { 3, 2 } };
    for (const auto& o : origins) {
        SCOPED_TRACE(testing::Message() << "origin " << o.x0 << "," << o.y0);
        ImageView canvas;
        ASSERT_TRUE(canvas.Create(false, 7, 5, true));
        UiDrawImageTiled(image, o.x0, o.y0, canvas, 255);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(ReadCanvas(canvas, x, y), ImagePx(mod(x + o.x0, 3), mod(y + o.y0, 2))) << x << "," << y;
    }

    // Across a ball from (2, 1) to its right edge, one image high; down from (1, 2) to its bottom.
    UiBall ball;
    ASSERT_TRUE(ball.Create(1, 0, 0, 12, 9, 0, true, nullptr));
    ImageView canvas;
    ASSERT_TRUE(canvas.Create(false, 10, 8, false));
    Mark(canvas);
    // Here the pattern starts at the given point and not at the ball's origin: ball column 5 shows
    // image column (5 - 2) % 3 = 0.
    UiBlitTiledX(ball, image, 1, 0, canvas, 2, 1, 255);   // canvas shows ball (1, 0) .. (11, 8)
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const int bx = x + 1, by = y;
            const bool in = bx >= 2 && bx < 12 && by >= 1 && by < 3;
            ASSERT_EQ(ReadCanvas(canvas, x, y), (in ? ImagePx((bx - 2) % 3, by - 1) : Px{ 255, 1, 1, 1 })) << x << "," << y;
        }
    Mark(canvas);
    // The start row 2 lies above the canvas, whose first row is ball row 3, so the first row shown
    // is image row 1. The ball ends at row 9, so canvas rows 6 and 7 must keep the marker.
    UiBlitTiledY(ball, image, 0, 3, canvas, 1, 2, 255);   // canvas shows ball (0, 3) .. (10, 11)
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const int bx = x, by = y + 3;
            const bool in = bx >= 1 && bx < 4 && by >= 2 && by < 9;
            ASSERT_EQ(ReadCanvas(canvas, x, y), (in ? ImagePx(bx - 1, (by - 2) % 2) : Px{ 255, 1, 1, 1 })) << x << "," << y;
        }
}

TEST(ImageBuffer, FillKeepsAlphaAndPremultiplyFollowsItsFormula)
{
    ImageBuffer mask;
    ASSERT_TRUE(mask.Create(0, true, 2, 1));
    const uint8_t px[8] = { 0, 1, 2, 3, 200, 4, 5, 6 };
    std::memcpy(mask.Pixels(), px, 8);
    ASSERT_TRUE(mask.Fill(UiRgb(100, 150, 250)));
    const uint8_t filled[8] = { 0, 100, 150, 250, 200, 100, 150, 250 };
    EXPECT_EQ(std::memcmp(mask.Pixels(), filled, 8), 0);

    // A negative opacity is accepted as a call that changes nothing.
    ASSERT_TRUE(mask.Premultiply(-1));
    EXPECT_EQ(std::memcmp(mask.Pixels(), filled, 8), 0);
    ASSERT_TRUE(mask.Premultiply(255));
    // Each product uses the factor plus one and a shift by 8, which keeps 255 as the neutral
    // value. Alpha stays 200 and the colours become 78, 117 and 196. The pixel with alpha 0 keeps
    // its colour, where the formula would have made it 0.
    const int a = (255 * 201) >> 8;   // 200
    const uint8_t want[8] = { 0, 100, 150, 250, static_cast<uint8_t>(a), static_cast<uint8_t>((a * 101) >> 8),
                              static_cast<uint8_t>((a * 151) >> 8), static_cast<uint8_t>((a * 251) >> 8) };
    EXPECT_EQ(std::memcmp(mask.Pixels(), want, 8), 0);

    ImageBuffer rgb;
    ASSERT_TRUE(rgb.Create(0, false, 1, 1));
    // Without an alpha channel there is nothing to multiply by, and the call reports failure.
    EXPECT_FALSE(rgb.Premultiply(128));
    ImageBuffer paletted;
    ASSERT_TRUE(paletted.Create(1, false, 3, 1));
    // In a paletted image the fill value is an index, of which the low byte is stored: 0x123456
    // gives 0x56.
    ASSERT_TRUE(paletted.Fill(0x123456));
    EXPECT_EQ(paletted.PixelAt(2, 0)[0], 0x56);
    // An image that was never created has no pixels to fill, so Fill must return false.
    ImageBuffer none;
    EXPECT_FALSE(none.Fill(0));
}

TEST(Blend, PlaneCopyAndByteHelpers)
{
    uint8_t src[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    uint8_t dst[8] = {};
    // The steps are in bytes, per pixel and then per row, for each side. Reading starts at value
    // 2, goes 3 on to 5, then 6 down to 8 and 11; writing goes to 0, 2, 4 and 6 and leaves the
    // bytes between untouched.
    UiCopyPlane(dst, 2, 4, src + 1, 3, 6, 2, 2);   // the second byte of each 3-byte pixel
    const uint8_t want[8] = { 2, 0, 5, 0, 8, 0, 11, 0 };
    EXPECT_EQ(std::memcmp(dst, want, 8), 0);
    // The count is in bytes, so the first three, 2, 0 and 5, are inverted: 255 - 2 = 0xFD and 255
    // - 5 = 0xFA.
    UiInvertBytes(dst, 3);
    EXPECT_EQ(dst[0], 0xFD);
    EXPECT_EQ(dst[2], 0xFA);
    uint8_t rows[2 * 8] = {};
    // Two pixels take six bytes of each eight-byte row; the last two bytes must stay 0, so the
    // fill may not run on into the row's padding.
    UiFillRunRgb(rows, 8, 2, 2, 1, 2, 3);
    const uint8_t run[16] = { 1, 2, 3, 1, 2, 3, 0, 0, 1, 2, 3, 1, 2, 3, 0, 0 };
    EXPECT_EQ(std::memcmp(rows, run, 16), 0);
    uint8_t rgba[8] = {};
    // Alpha is written first, ahead of the three colours, matching the layout ReadCanvas expects
    // of an alpha canvas.
    UiFillRowsRgba(rgba, 4, 1, 2, 255, 7, 8, 9);
    const uint8_t four[8] = { 255, 7, 8, 9, 255, 7, 8, 9 };
    EXPECT_EQ(std::memcmp(rgba, four, 8), 0);
}

}  // namespace BlendTestLocal
