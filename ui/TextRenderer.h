#pragma once
#include "platform/text/TextRasterizer.h"
#include "ui/UiColor.h"
#include "ui/UiHost.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class Font;
class ImageView;

// The toolkit's software text renderer, shared by every host: glyphs are drawn white on black
// into a 1-bit scratch bitmap (at four times the size for smoothed fonts), turned into per-pixel
// coverage (4 x 4 supersampled when smoothed) and the text colour is blended through it into any
// canvas at an opacity. Text is drawn in tiles of at most 256 x 128 pixels; the scratch buffers are
// made once, so drawing allocates nothing once the glyphs are cached. UI thread only.
class TextRenderer {
public:
    static constexpr int32_t SCRATCH_WIDTH = 1024;   // pixels of the 1-bit scratch bitmap
    static constexpr int32_t SCRATCH_HEIGHT = 512;
    static constexpr int32_t SCRATCH_STRIDE = SCRATCH_WIDTH / 8;
    static constexpr int32_t TILE_WIDTH = 256;       // output pixels of one tile
    static constexpr int32_t TILE_HEIGHT = 128;

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Fills the record (face cut to 31 characters, scale 4 when smoothed) and makes its platform
    // font at scale x size pixels; false without a record or when no face can be made.
    bool CreateFont(Font* font, const char* face, int32_t size, uint32_t style, double angle, bool smoothed);
    void DeleteFont(Font* font);

    // One line's width and height in pixels; (0, 0) for an empty text, (-1, -1) without a font.
    UiTextSize MeasureText(const char* text, const UiRect& rect, uint32_t flags, const Font* font);
    void DrawText(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect, uint32_t flags,
                  UiColor color, const Font* font, int32_t opacity);
    void DrawTextShadow(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                        uint32_t flags, UiColor color, const Font* font, int32_t opacity, int32_t shadowX,
                        int32_t shadowY, int32_t shadowOpacity);

    // The box of size (w, h) placed in `rect` by DT_CENTER/DT_RIGHT and, with DT_SINGLELINE, DT_VCENTER/DT_BOTTOM.
    static UiRect AlignTextRect(const UiRect& rect, int32_t width, int32_t height, uint32_t flags);
    // 1-bit rows (most significant bit leftmost) of scale x height rows and scale x width columns
    // -> height x width coverage: scale 1: 0 or 255; scale 4: set bits of each 4 x 4 block x 16, 16 -> 255.
    static void DownsampleCoverage(const uint8_t* bits, int32_t stride, int32_t scale, int32_t width, int32_t height,
                                   uint8_t* coverage);
    // Blends the colour through width x height coverage values into the canvas from its point
    // (cx, cy): each coverage value acts as a source alpha under the opacity's table.
    void BlendCoverage(const uint8_t* coverage, int32_t width, int32_t height, ImageView& canvas, int32_t cx,
                       int32_t cy, UiColor color, int32_t opacity);

    TextRasterizer& Rasterizer() { return m_rasterizer; }

private:
    struct Line {
        TextRasterizer::FontFace* face = nullptr;
        int32_t scale = 1;
        int32_t rawWidth = 0;    // pixels at the font's scale
        int32_t rawHeight = 0;
        int32_t width = 0;       // output pixels
        int32_t height = 0;
    };
    TextRasterizer::FontFace* FaceOf(const Font* font) const;
    bool MeasureLine(const char* text, const Font* font, Line& line);
    // Rasterises the line into the scratch bits with its top-left at (penX, top) of a tile of
    // D x n output pixels and turns it into coverage.
    void RasterTile(const char* text, const Line& line, int32_t penX, int32_t top, int32_t columns, int32_t rows);

    TextRasterizer m_rasterizer;
    std::vector<TextRasterizer::FontFace*> m_faces;   // owned: every font made and not yet deleted
    std::unique_ptr<uint8_t[]> m_bits;       // SCRATCH_STRIDE x SCRATCH_HEIGHT
    std::unique_ptr<uint8_t[]> m_coverage;   // TILE_WIDTH x TILE_HEIGHT
    std::unique_ptr<uint8_t[]> m_source;     // the tile as pixels with alpha, 4 bytes each
};
