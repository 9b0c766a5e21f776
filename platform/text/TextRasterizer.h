#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Glyphs from FreeType with faces found through fontconfig, rendered as 1-bit (monochrome) bitmaps
// for the toolkit's own text renderer. "Helvetica" and "Arial" map to Liberation Sans, "Courier New"
// and "Courier" to Liberation Mono, "Times New Roman" to Liberation Serif; other names go to
// fontconfig as they are. Glyph bitmaps are cached per font, so drawing a text a second time
// allocates nothing. UI thread only.
class TextRasterizer {
public:
    enum : uint32_t { STYLE_ITALIC = 1, STYLE_BOLD = 2, STYLE_UNDERLINE = 4 };

    struct Glyph {
        int16_t left = 0, top = 0;      // bitmap origin relative to the pen position (top: above the baseline)
        uint16_t width = 0, rows = 0, pitch = 0;
        int16_t inkLeft = 0, inkRight = -1;   // first and last column with a set pixel, from the pen; none: right < left
        bool digit = false;             // '0' to '9'
        int32_t advance = 0;            // pixels
        uint32_t offset = 0;            // into the font's bit store
    };

    // One created font: a FreeType face at one pixel height, with its glyph cache.
    class FontFace {
    public:
        ~FontFace();
        int Ascent() const { return m_ascent; }
        int Descent() const { return m_descent; }
        int Height() const { return m_ascent + m_descent; }
        const std::string& File() const { return m_file; }

    private:
        friend class TextRasterizer;
        FontFace() = default;
        void* m_face = nullptr;         // FT_Face
        int m_pixelHeight = 0;
        uint32_t m_style = 0;
        bool m_keepApart = false;       // neighbouring digits keep a clear column between their pixels
        int m_ascent = 0, m_descent = 0;
        int m_underlinePos = 0, m_underlineThickness = 1;
        std::string m_file;
        std::unordered_map<uint32_t, Glyph> m_glyphs;
        const Glyph* m_latin[256] = {};  // the first 256 code points, straight into m_glyphs
        std::vector<uint8_t> m_bits;    // every cached glyph's rows, one after another
    };

    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    bool IsReady() const { return m_library != nullptr; }

    // A font whose character height (em size) is pixelHeight; null when no face can be found. With
    // `keepApart` (text drawn at its own size, without smoothing) a digit whose pixels would touch
    // or overlap those of the digit before it moves right until one clear column lies between them:
    // the hinted 1-bit digits of small sizes often fill their whole advance. Other glyphs keep the
    // font's advances, so a word is as wide as the pages' boxes were laid out for.
    FontFace* CreateFont(const char* face, int pixelHeight, uint32_t style, bool keepApart = false);
    void DeleteFont(FontFace* font);

    // Width of one line in pixels (the sum of the advances, with the columns keepApart adds between
    // digits) and its height (ascent + descent).
    // `text` is UTF-8; invalid bytes are read as Latin-1 characters.
    void Measure(FontFace* font, const char* text, int length, int& width, int& height);

    // Draws one line white into a 1-bit bitmap (most significant bit = leftmost pixel): the pen
    // starts at penX and the line's top edge (the baseline minus the ascent) is at top.
    // Everything outside width x height is clipped.
    void Render(FontFace* font, const char* text, int length, int penX, int top,
                uint8_t* bits, int stride, int width, int height);

    // Next code point of UTF-8 text; advances `i`. Bounded by `length`.
    static uint32_t NextCodePoint(const char* text, int length, int& i);

private:
    const Glyph* GetGlyph(FontFace* font, uint32_t codePoint);
    // The pen position of `glyph` after `previous` (null at the start of the line) drawn at `pen`.
    static int NextPen(const FontFace* font, const Glyph* previous, int pen, const Glyph* glyph);
    std::string FindFontFile(const char* face, uint32_t style);

    void* m_library = nullptr;          // FT_Library
    std::unordered_map<std::string, std::string> m_fileCache;   // "face|style" -> font file
};
