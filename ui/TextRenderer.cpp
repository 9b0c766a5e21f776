/*
 * Draws text into a canvas by way of a 1-bit scratch bitmap, a coverage tile and an alpha blend.
 * Both drawing methods measure the line, align a box for it in the caller's rectangle, clip that
 * box to the canvas and walk the clipped area in tiles, with RasterTile filling m_coverage and
 * BlendCoverage consuming it. The buffers are members reused for each tile, so a tile has to be
 * blended before the next is rastered, and calls must not overlap. Measuring and drawing look the
 * font's handle up in m_faces, so a font has to come from this renderer's CreateFont.
 */
#include "ui/TextRenderer.h"

#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/Font.h"
#include "ui/ImageView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Coordinates beyond this would overflow once multiplied by the scale.
constexpr int32_t COORD_LIMIT = 1 << 28;

// The limit leaves room for the largest scale, 4: 2^28 x 4 is 2^30, which fits an int32_t with
// space left for the text's own width.
bool IsSane(const UiRect& r)
{
    return std::abs(r.left) < COORD_LIMIT && std::abs(r.top) < COORD_LIMIT && std::abs(r.right) < COORD_LIMIT &&
           std::abs(r.bottom) < COORD_LIMIT;
}

// Set bits of each 4-bit value.
constexpr uint8_t NIBBLE_BITS[16] = { 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4 };

inline uint8_t CoverageOf(int32_t count)
{
    // Sixteen set bits would give 256, which wraps to 0 in a byte, so a full block is pinned to
    // 255; 8 bits give 128 and 15 give 240.
    return static_cast<uint8_t>(count >= 16 ? 255 : count * 16);
}

}  // namespace

// The buffers fit one full tile: 128 x 512 = 65536 scratch bytes hold 1024 x 512 bits, which is
// 256 x 128 output pixels at scale 4.
TextRenderer::TextRenderer()
    : m_bits(new uint8_t[static_cast<size_t>(SCRATCH_STRIDE) * SCRATCH_HEIGHT]),
      m_coverage(new uint8_t[static_cast<size_t>(TILE_WIDTH) * TILE_HEIGHT]),
      m_source(new uint8_t[static_cast<size_t>(TILE_WIDTH) * TILE_HEIGHT * 4])
{
    m_faces.reserve(64);
}

TextRenderer::~TextRenderer()
{
    for (TextRasterizer::FontFace* face : m_faces)
        m_rasterizer.DeleteFont(face);   // before the library goes
}

bool TextRenderer::CreateFont(Font* font, const char* face, int32_t size, uint32_t style, double angle, bool smoothed)
{
    if (!font)
        return false;
    // The key is stored before the checks because Scale and Face are read back from the record; a
    // call that fails further down leaves the new key behind and sets no handle.
    font->SetKey(face, size, style, angle, smoothed);
    // The size is a character height; a negative one is read as its magnitude. The angle is kept
    // in the record only: the text runs horizontally, as the toolkit draws it.
    const int64_t pixels = static_cast<int64_t>(font->Scale()) * std::abs(static_cast<int64_t>(size));
    // The product is 64-bit so that neither the magnitude of the lowest int32_t nor the scaling
    // overflows. Size -12 at scale 4 asks for 48 pixels; at that scale 1024 is the largest size
    // accepted.
    if (pixels <= 0 || pixels > 4096)
        return false;
    // Text drawn at its own size, without smoothing, keeps its digits apart.
    TextRasterizer::FontFace* made =
        m_rasterizer.CreateFont(font->Face(), static_cast<int>(pixels), style, font->Scale() == 1);
    if (!made)
        return false;
    m_faces.push_back(made);
    font->SetHandle(made);
    return true;
}

void TextRenderer::DeleteFont(Font* font)
{
    if (!font || !font->Handle())
        return;
    // A handle that is not in the list, such as one already deleted through another copy of the
    // record, is only cleared and not passed to the rasterizer.
    auto it = std::find(m_faces.begin(), m_faces.end(), static_cast<TextRasterizer::FontFace*>(font->Handle()));
    if (it != m_faces.end()) {
        m_rasterizer.DeleteFont(*it);
        m_faces.erase(it);
    }
    font->SetHandle(nullptr);
}

TextRasterizer::FontFace* TextRenderer::FaceOf(const Font* font) const
{
    if (!font || !font->Handle())
        return nullptr;
    // Only fonts this renderer made and still holds: a copy kept past its release draws nothing.
    for (TextRasterizer::FontFace* face : m_faces)
        if (face == font->Handle())
            return face;
    return nullptr;
}

bool TextRenderer::MeasureLine(const char* text, const Font* font, Line& line)
{
    line.face = FaceOf(font);
    if (!line.face)
        return false;
    // Any font scale other than 4 counts as 1, matching the two cases DownsampleCoverage tells
    // apart.
    line.scale = font->Scale() == 4 ? 4 : 1;
    m_rasterizer.Measure(line.face, text, static_cast<int>(std::strlen(text)), line.rawWidth, line.rawHeight);
    // Integer division drops a partial pixel: a raw width of 50 at scale 4 gives 12, while
    // rawWidth keeps the 50 for placing the pen.
    line.width = line.rawWidth / line.scale;
    line.height = line.rawHeight / line.scale;
    return true;
}

// The rectangle and flags play no part. Null or empty text and a font this renderer does not hold
// both give (0, 0).
UiTextSize TextRenderer::MeasureText(const char* text, const UiRect&, uint32_t, const Font* font)
{
    UiTextSize size{ 0, 0 };
    if (!text || !*text)
        return size;
    Line line;
    if (!MeasureLine(text, font, line))
        return size;   // no usable font: nothing would be drawn
    size.width = line.width;
    size.height = line.height;
    return size;
}

// DT_CENTER wins over DT_RIGHT. In a rectangle from 10 to 110, a width of 40 is centred at 10 + 60
// / 2 = 40. Oversized text is not shrunk: a width of 120 gives 10 - 20 / 2 = 0 and overhangs both
// sides, so the drawing methods clip the box afterwards.
UiRect TextRenderer::AlignTextRect(const UiRect& r, int32_t width, int32_t height, uint32_t flags)
{
    UiRect box;
    if (flags & DT_CENTER)
        box.left = r.left + (r.right - width - r.left) / 2;
    else if (flags & DT_RIGHT)
        box.left = r.right - width;
    else
        box.left = r.left;
    box.right = box.left + width;
    if ((flags & DT_VCENTER) && (flags & DT_SINGLELINE))
        box.top = r.top + (r.bottom - height - r.top) / 2;
    else if ((flags & DT_BOTTOM) && (flags & DT_SINGLELINE))
        box.top = r.bottom - height;
    else
        box.top = r.top;
    box.bottom = box.top + height;
    return box;
}

void TextRenderer::DownsampleCoverage(const uint8_t* bits, int32_t stride, int32_t scale, int32_t width,
                                      int32_t height, uint8_t* coverage)
{
    if (scale == 4) {
        // One scratch byte holds the bits of two output pixels, so width 5 needs (20 + 7) / 8 = 3
        // bytes per row.
        const int32_t bytes = (4 * width + 7) / 8;
        for (int32_t r = 0; r < height; ++r) {
            const uint8_t* rows = bits + static_cast<ptrdiff_t>(4 * r) * stride;
            uint8_t* out = coverage + static_cast<ptrdiff_t>(r) * width;
            for (int32_t k = 0; k < bytes; ++k) {
                int32_t high = 0, low = 0;
                // Adds up the same nibble over four successive rows, which gives 0 to 16 set bits
                // for each 4 x 4 block.
                for (int32_t q = 0; q < 4; ++q) {
                    const uint8_t b = rows[q * stride + k];
                    high += NIBBLE_BITS[b >> 4];
                    low += NIBBLE_BITS[b & 15];
                }
                out[2 * k] = CoverageOf(high);
                // With an odd width the low half of the last byte belongs to no output pixel;
                // writing it would spill into the next row, or past the end on the last one.
                if (2 * k + 1 < width)
                    out[2 * k + 1] = CoverageOf(low);
            }
        }
        return;
    }
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* row = bits + static_cast<ptrdiff_t>(r) * stride;
        uint8_t* out = coverage + static_cast<ptrdiff_t>(r) * width;
        // Scale 1 needs no counting: column 10 tests bit 0x20 of byte 1.
        for (int32_t c = 0; c < width; ++c)
            out[c] = (row[c >> 3] & (0x80u >> (c & 7))) ? 255 : 0;
    }
}

void TextRenderer::BlendCoverage(const uint8_t* coverage, int32_t width, int32_t height, ImageView& canvas,
                                 int32_t cx, int32_t cy, UiColor color, int32_t opacity)
{
    // m_source has room for one tile, so larger input is refused rather than cut.
    if (width <= 0 || height <= 0 || width > TILE_WIDTH || height > TILE_HEIGHT)
        return;
    ImageView area = canvas.SubView(UiRect(cx, cy, cx + width, cy + height));
    if (area.IsEmpty())
        return;
    // Coverage that falls off the canvas at the top or left is stepped over: with cx = -3 the
    // first value used in each row is column 3.
    const int32_t skipX = std::max(0, -cx), skipY = std::max(0, -cy);
    // The colour with each pixel's coverage as its alpha, in the normal byte order; the blend
    // loops take the canvas's order and alpha from there.
    const uint8_t red = UiColorRed(color), green = UiColorGreen(color), blue = UiColorBlue(color);
    // The pixels are packed to the clipped width, not the tile's, and rowStep below has to match
    // that.
    uint8_t* out = m_source.get();
    for (int32_t r = 0; r < area.Height(); ++r) {
        const uint8_t* in = coverage + static_cast<ptrdiff_t>(r + skipY) * width + skipX;
        for (int32_t c = 0; c < area.Width(); ++c, out += 4) {
            out[0] = in[c];
            out[1] = red;
            out[2] = green;
            out[3] = blue;
        }
    }
    BlendSource source;
    source.pixels = m_source.get();
    source.rowStep = area.Width() * 4;
    source.pixelStep = 4;
    source.alpha = true;
    UiBlendBlock(source, area, area.Width(), area.Height(), opacity);
}

void TextRenderer::RasterTile(const char* text, const Line& line, int32_t penX, int32_t top, int32_t columns,
                              int32_t rows)
{
    const int32_t s = line.scale;
    // Only the s x rows lines in use are cleared; a full tile at scale 4 takes 4 x 128 = 512, the
    // whole scratch height.
    std::memset(m_bits.get(), 0, static_cast<size_t>(s * rows) * SCRATCH_STRIDE);
    // The whole string is handed over for each tile; the pen position, which may be negative,
    // decides which part lands in it.
    m_rasterizer.Render(line.face, text, static_cast<int>(std::strlen(text)), penX, top, m_bits.get(), SCRATCH_STRIDE,
                        s * columns, s * rows);
    DownsampleCoverage(m_bits.get(), SCRATCH_STRIDE, s, columns, rows, m_coverage.get());
}

// x and y are the canvas's top-left corner in the coordinates of rect, so subtracting them turns a
// position in the area into one on the canvas.
void TextRenderer::DrawText(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                            uint32_t flags, UiColor color, const Font* font, int32_t opacity)
{
    if (!text || !*text || canvas.IsEmpty() || !IsSane(rect))
        return;
    Line line;
    if (!MeasureLine(text, font, line))
        return;
    int32_t w = line.width;
    const int32_t h = line.height;
    // A leading W overhangs its box in plain Helvetica; one more pixel keeps it whole.
    if (text[0] == 'W' && std::strcmp(font->Face(), "Helvetica") == 0 && font->Style() == 0)
        ++w;
    if (w <= 0 || h <= 0)
        return;
    const UiRect box = AlignTextRect(rect, w, h, flags);
    UiRect area;
    // Clipping to rectangle, canvas and box before the loop means tiles are spent only on pixels
    // the line can touch.
    if (!area.Intersect(rect, UiRect(x, y, x + canvas.Width(), y + canvas.Height())) || !area.Intersect(box))
        return;
    const int32_t s = line.scale;
    UiRect scaled = box;
    scaled.Scale(s);
    // The line is right-aligned in the box, as the box was measured for it.
    const int32_t lineLeft = scaled.right - line.rawWidth;
    for (int32_t oy = 0; oy < area.Height(); oy += TILE_HEIGHT) {
        const int32_t rows = std::min(TILE_HEIGHT, area.Height() - oy);
        for (int32_t ox = 0; ox < area.Width(); ox += TILE_WIDTH) {
            const int32_t columns = std::min(TILE_WIDTH, area.Width() - ox);
            // The pen is relative to the tile and counted in raw pixels. With scale 4, lineLeft
            // 160 and area.left 45, the first tile gets 160 - 180 = -20, so the line starts 5
            // output pixels to its left.
            RasterTile(text, line, lineLeft - s * (area.left + ox), scaled.top - s * (area.top + oy), columns, rows);
            BlendCoverage(m_coverage.get(), columns, rows, canvas, area.left - x + ox, area.top - y + oy, color,
                          opacity);
        }
    }
}

// Follows the steps of DrawText, but each tile is rastered and blended twice: the shadow in black
// at shadowOpacity, the text in its colour at opacity.
void TextRenderer::DrawTextShadow(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                                  uint32_t flags, UiColor color, const Font* font, int32_t opacity, int32_t shadowX,
                                  int32_t shadowY, int32_t shadowOpacity)
{
    // The cap on the offsets keeps s x shadowX within 4 x 4096 = 16384.
    if (!text || !*text || canvas.IsEmpty() || !IsSane(rect) || std::abs(shadowX) > 4096 || std::abs(shadowY) > 4096)
        return;
    Line line;
    if (!MeasureLine(text, font, line) || line.width <= 0 || line.height <= 0)
        return;
    UiRect box = AlignTextRect(rect, line.width, line.height, flags);
    // The box grows by the offset on the side the shadow points to: with offsets 2 and 2 a box of
    // 40 x 12 becomes 42 x 14.
    if (shadowX < 0)
        box.left += shadowX;
    else
        box.right += shadowX;
    if (shadowY <= 0)
        box.top += shadowY;
    else
        box.bottom += shadowY;
    UiRect area;
    if (!area.Intersect(rect, UiRect(x, y, x + canvas.Width(), y + canvas.Height())) || !area.Intersect(box))
        return;
    const int32_t s = line.scale;
    UiRect scaled = box;
    scaled.Scale(s);
    // Placed in the widened box by the caller's flags.
    const UiRect placed = AlignTextRect(scaled, line.rawWidth, line.rawHeight, flags);
    const UiColor black = UiRgb(0, 0, 0);
    for (int32_t oy = 0; oy < area.Height(); oy += TILE_HEIGHT) {
        const int32_t rows = std::min(TILE_HEIGHT, area.Height() - oy);
        for (int32_t ox = 0; ox < area.Width(); ox += TILE_WIDTH) {
            const int32_t columns = std::min(TILE_WIDTH, area.Width() - ox);
            const int32_t penX = placed.left - s * (area.left + ox), top = placed.top - s * (area.top + oy);
            const int32_t cx = area.left - x + ox, cy = area.top - y + oy;
            // The shadow goes first so that the text covers it where they overlap. Both passes
            // share m_coverage, so the shadow has to be blended before the text is rastered. Tiles
            // do not overlap, so a later tile's shadow cannot darken text already drawn.
            RasterTile(text, line, penX + s * shadowX, top + s * shadowY, columns, rows);
            BlendCoverage(m_coverage.get(), columns, rows, canvas, cx, cy, black, shadowOpacity);
            RasterTile(text, line, penX, top, columns, rows);
            BlendCoverage(m_coverage.get(), columns, rows, canvas, cx, cy, color, opacity);
        }
    }
}
