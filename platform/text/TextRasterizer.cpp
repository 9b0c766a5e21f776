/*
 * Turns lines of UTF-8 text into 1-bit pixels. CreateFont resolves a name and style to a file and
 * opens it at one pixel height; Measure and Render then walk the text through the same
 * NextCodePoint, GetGlyph and NextPen steps, so the measured width agrees with what is drawn. A
 * glyph is rendered by FreeType on first use and afterwards comes from the font's cache, whose
 * rows share one byte store. The faces belong to the FreeType library the rasterizer holds, so
 * fonts must be deleted before the rasterizer goes.
 */
#include "platform/text/TextRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// The names the program's pages ask for, mapped to the faces this platform ships.
const char* SubstituteFace(const char* face)
{
    static const struct { const char* asked; const char* family; } table[] = {
        {"Helvetica", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const auto& entry : table)
        if (strcasecmp(face, entry.asked) == 0)
            return entry.family;
    return face;
}

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

TextRasterizer::FontFace::~FontFace()
{
    if (m_face)
        FT_Done_Face(Face(m_face));
}

TextRasterizer::TextRasterizer()
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0)
        m_library = lib;
}

TextRasterizer::~TextRasterizer()
{
    if (m_library)
        FT_Done_FreeType(Lib(m_library));
}

std::string TextRasterizer::FindFontFile(const char* face, uint32_t style)
{
    // Underline is masked out because Render draws it and it needs no other file: style 6 (bold
    // and underlined) shares the key "Arial|2" with plain bold.
    const std::string key = std::string(face) + "|" + std::to_string(style & (STYLE_BOLD | STYLE_ITALIC));
    auto it = m_fileCache.find(key);
    if (it != m_fileCache.end())
        return it->second;

    std::string file;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(SubstituteFace(face)));
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & STYLE_BOLD) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & STYLE_ITALIC) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* path = nullptr;
            // The path belongs to the match pattern, so it is copied into file before the pattern
            // is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // An empty result is stored too, so a name that found nothing is not looked up again.
    m_fileCache[key] = file;
    return file;
}

TextRasterizer::FontFace* TextRasterizer::CreateFont(const char* face, int pixelHeight, uint32_t style, bool keepApart)
{
    if (!m_library || !face || !*face || pixelHeight <= 0 || pixelHeight > 4096)
        return nullptr;
    const std::string file = FindFontFile(face, style);
    if (file.empty())
        return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(Lib(m_library), file.c_str(), 0, &ftFace) != 0)
        return nullptr;
    if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        FT_Done_Face(ftFace);
        return nullptr;
    }
    auto* font = new FontFace();
    font->m_face = ftFace;
    font->m_pixelHeight = pixelHeight;
    font->m_style = style;
    font->m_keepApart = keepApart;
    font->m_file = file;
    const FT_Size_Metrics& m = ftFace->size->metrics;
    // FreeType metrics count 64 units to the pixel. Adding 63 before the shift rounds up, so 705
    // units (just over 11 pixels) give 12. The descender is negative below the baseline, hence its
    // change of sign.
    font->m_ascent = static_cast<int>((m.ascender + 63) >> 6);
    font->m_descent = static_cast<int>((-m.descender + 63) >> 6);
    if (FT_IS_SCALABLE(ftFace)) {
        const long scale = m.y_scale;   // 16.16, font units -> 26.6
        // The font's underline position is negative below the baseline; negated, it becomes a row
        // offset downwards, so -150 units give 150 >> 6 = 2 rows.
        font->m_underlinePos = static_cast<int>(-FT_MulFix(ftFace->underline_position, scale) >> 6);
        // At least one row, or a thin line at a small size would round down to nothing.
        font->m_underlineThickness = std::max(1, static_cast<int>(FT_MulFix(ftFace->underline_thickness, scale) >> 6));
    } else {
        font->m_underlinePos = 1;
    }
    return font;
}

void TextRasterizer::DeleteFont(FontFace* font)
{
    delete font;
}

// The lead byte tells how many continuation bytes must follow, and each of them adds six bits: E2
// 82 AC grows from 0x2 over 0x82 to 0x20AC. A broken sequence moves i by one byte only, so the
// bytes after it are read afresh and the callers' loops still advance. The caller must pass i
// below length.
uint32_t TextRasterizer::NextCodePoint(const char* text, int length, int& i)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char c = s[i];
    int extra = 0;
    uint32_t cp = c;
    // C0, C1, stray continuation bytes and anything from F5 up match no range, keep extra at 0 and
    // are taken as single characters.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    }
    if (extra == 0 || i + extra >= length) {   // a plain byte, or a sequence cut short: Latin-1
        ++i;
        return c;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;   // not a valid sequence: Latin-1
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Tries the direct table, then the map, and renders only when both miss. A code point that
// FreeType fails to load is cached as well, with no pixels and no advance, so the attempt is not
// repeated.
const TextRasterizer::Glyph* TextRasterizer::GetGlyph(FontFace* font, uint32_t codePoint)
{
    if (codePoint < 256 && font->m_latin[codePoint])
        return font->m_latin[codePoint];
    auto it = font->m_glyphs.find(codePoint);
    if (it != font->m_glyphs.end())
        return &it->second;
    FT_Face face = Face(font->m_face);
    Glyph g;
    g.digit = codePoint >= '0' && codePoint <= '9';
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // Adding 32, half a pixel, rounds to the nearest pixel: 480 units (7.5 pixels) become 8.
        g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO && bm.width > 0 && bm.rows > 0 && bm.width < 65536 && bm.rows < 65536) {
            g.left = static_cast<int16_t>(slot->bitmap_left);
            g.top = static_cast<int16_t>(slot->bitmap_top);
            g.width = static_cast<uint16_t>(bm.width);
            g.rows = static_cast<uint16_t>(bm.rows);
            g.pitch = static_cast<uint16_t>((bm.width + 7) / 8);
            // An offset rather than a pointer, because m_bits may move its storage when later
            // glyphs are appended.
            g.offset = static_cast<uint32_t>(font->m_bits.size());
            int first = static_cast<int>(bm.width), last = -1;
            for (unsigned r = 0; r < bm.rows; ++r) {
                // FreeType may pad its rows, so the source steps by bm.pitch while the store keeps
                // just the bytes the width needs.
                const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                font->m_bits.insert(font->m_bits.end(), row, row + g.pitch);
                // For a width of 10, 0xFF00 >> 2 leaves 0xC0 in the low byte, which keeps the last
                // byte's two leading bits.
                if (bm.width % 8)   // bits past the glyph's width stay clear for the byte-wise copy
                    font->m_bits.back() &= static_cast<uint8_t>(0xFF00u >> (bm.width % 8));
                const uint8_t* stored = font->m_bits.data() + font->m_bits.size() - g.pitch;
                for (int c = 0; c < static_cast<int>(bm.width); ++c)
                    if (stored[c >> 3] & (0x80u >> (c & 7))) {
                        first = std::min(first, c);
                        last = std::max(last, c);
                    }
            }
            if (last >= 0) {
                g.inkLeft = static_cast<int16_t>(g.left + first);
                g.inkRight = static_cast<int16_t>(g.left + last);
            }
        }
    }
    const Glyph* stored = &font->m_glyphs.emplace(codePoint, g).first->second;   // nodes never move
    if (codePoint < 256)
        font->m_latin[codePoint] = stored;
    return stored;
}

int TextRasterizer::NextPen(const FontFace* font, const Glyph* previous, int pen, const Glyph* glyph)
{
    if (!previous)
        return pen;
    int next = pen + previous->advance;
    // If the previous digit's ink ends at column 6 and this one's starts at 0, the pen moves on by
    // at least 8, leaving column 7 clear. The ink tests leave out digits without a set pixel.
    if (font->m_keepApart && previous->digit && glyph->digit && previous->inkRight >= previous->inkLeft &&
        glyph->inkRight >= glyph->inkLeft)
        next = std::max(next, pen + previous->inkRight + 2 - glyph->inkLeft);
    return next;
}

void TextRasterizer::Measure(FontFace* font, const char* text, int length, int& width, int& height)
{
    width = 0;
    height = 0;
    if (!font || !text || length <= 0)
        return;
    const Glyph* previous = nullptr;
    int pen = 0;
    for (int i = 0; i < length;) {
        const Glyph* g = GetGlyph(font, NextCodePoint(text, length, i));
        pen = NextPen(font, previous, pen, g);
        previous = g;
    }
    // previous cannot be null here, since a positive length gives the loop at least one pass.
    width = pen + previous->advance;
    height = font->Height();
}

namespace {

inline void SetBitRun(uint8_t* row, int from, int to)
{
    for (int x = from; x < to; ++x)
        row[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
}

}  // namespace

// Pixels are only ORed in, so what the bitmap already holds stays. Nothing is drawn when a row of
// stride bytes cannot hold width pixels.
void TextRasterizer::Render(FontFace* font, const char* text, int length, int penX, int top,
                            uint8_t* bits, int stride, int width, int height)
{
    if (!font || !text || length <= 0 || !bits || width <= 0 || height <= 0 || stride * 8 < width)
        return;
    const int baseline = top + font->m_ascent;
    int pen = penX;
    const Glyph* previous = nullptr;
    for (int i = 0; i < length;) {
        const Glyph* g = GetGlyph(font, NextCodePoint(text, length, i));
        pen = NextPen(font, previous, pen, g);
        previous = g;
        const int gx = pen + g->left;
        const int gy = baseline - g->top;
        if (g->width == 0 || gx >= width || gy >= height || gx + g->width <= 0 || gy + g->rows <= 0)
            continue;
        // Taken anew for each glyph and after GetGlyph, which may have reallocated m_bits.
        const uint8_t* src = font->m_bits.data() + g->offset;
        if (gx >= 0 && gx + g->width <= width && gy >= 0 && gy + g->rows <= height) {
            // Wholly inside: whole bytes shifted into place.
            const int shift = gx & 7;
            const int firstByte = gx >> 3;
            for (int r = 0; r < g->rows; ++r) {
                const uint8_t* srow = src + r * g->pitch;
                uint8_t* drow = bits + static_cast<ptrdiff_t>(gy + r) * stride + firstByte;
                const int room = stride - firstByte;
                for (int k = 0; k < g->pitch; ++k) {
                    const uint8_t b = srow[k];
                    if (!b)
                        continue;
                    // A source byte straddles two target bytes unless shift is 0: with shift 3,
                    // 0xFF leaves 0x1F here and 0xE0 in the next byte.
                    drow[k] |= static_cast<uint8_t>(b >> shift);
                    // The room test keeps the spill inside the row. Nothing visible is lost at the
                    // edge, because the glyph fits the width and its padding bits are clear.
                    if (shift && k + 1 < room)
                        drow[k + 1] |= static_cast<uint8_t>(b << (8 - shift));
                }
            }
            continue;
        }
        // Glyphs crossing an edge go pixel by pixel over the visible part only: with gx = -3 and a
        // width of 8, columns 3 to 7 land on x = 0 to 4.
        const int r0 = std::max(0, -gy), r1 = std::min<int>(g->rows, height - gy);
        const int c0 = std::max(0, -gx), c1 = std::min<int>(g->width, width - gx);
        for (int r = r0; r < r1; ++r) {
            const uint8_t* srow = src + r * g->pitch;
            uint8_t* drow = bits + static_cast<ptrdiff_t>(gy + r) * stride;
            for (int c = c0; c < c1; ++c)
                if (srow[c >> 3] & (0x80u >> (c & 7))) {
                    const int x = gx + c;
                    drow[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
                }
        }
    }
    // Until here pen is the origin of the last glyph; its advance is added so that the underline
    // also runs beneath the last glyph and trailing blanks.
    if (previous)
        pen += previous->advance;   // the end of the line
    if (font->m_style & STYLE_UNDERLINE) {
        const int y0 = baseline + font->m_underlinePos;
        const int from = std::max(0, penX), to = std::min(width, pen);
        for (int y = std::max(0, y0); y < std::min(height, y0 + font->m_underlineThickness); ++y)
            if (from < to)
                SetBitRun(bits + static_cast<ptrdiff_t>(y) * stride, from, to);
    }
}
