#pragma once
#include "ui/UiColor.h"

#include <cstdint>

class ImageView;
struct UiRect;

// An image in memory: true colour (red, green, blue; with alpha the alpha byte comes first) or
// paletted (one index byte; with alpha the alpha byte comes first). Rows are stored top-down, each
// padded to a multiple of 4 bytes. Images are stored in the normal (red first) byte order unless
// converted to the swapped (blue first) order of a surface they are copied onto many times; the
// blits honour either order.
class ImageBuffer {
public:
    enum : int32_t { FORMAT_TRUE_COLOR = 0, FORMAT_PALETTED = 1 };
    static constexpr int32_t PALETTE_BYTES = 768;   // 256 reds, then 256 greens, then 256 blues

    ImageBuffer() = default;
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept;
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;

    // Frees the old content first. A paletted image gets a 768-byte palette, copied from `palette`
    // when given (else all zero). False for another format, a size below 1 or no memory.
    bool Create(int32_t format, bool alpha, int32_t width, int32_t height, const uint8_t* palette = nullptr);
    void Free();
    bool IsValid() const;

    uint8_t* PixelAt(int32_t x, int32_t y);
    const uint8_t* PixelAt(int32_t x, int32_t y) const;

    // True colour: every pixel's colour bytes become the colour, alpha bytes stay. Paletted: every
    // index becomes the colour's low byte.
    bool Fill(UiColor color);
    // True colour with alpha only; factor -1 changes nothing.
    bool Premultiply(int32_t factor);
    // True colour with alpha whose every pixel is opaque: the alpha bytes are dropped, so that the
    // image is copied instead of blended (the same pixels at full opacity). False, changing
    // nothing, for any other image.
    bool DropOpaqueAlpha();
    // True colour only: reorders every pixel's colour bytes to the swapped (blue first) or normal
    // order; false, changing nothing, for any other image.
    bool StoreSwapped(bool swapped);

    // Copies or blends the block of `source` (null = the whole image) that starts at offset (sx, sy)
    // into the canvas from its top-left pixel.
    void Blit(int32_t sx, int32_t sy, const UiRect* source, ImageView& canvas, int32_t opacity) const;
    // As Blit with `source` repeated across and down (X: across only, Y: down only); the offset is
    // first reduced modulo the source size.
    void BlitTiled(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity) const;
    void BlitTiledX(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity) const;
    void BlitTiledY(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity) const;
    // True colour with premultiplied alpha only: the whole image tiled over the canvas.
    void BlitPremultipliedTiled(int32_t ox, int32_t oy, ImageView& canvas) const;

    int32_t Format() const { return m_format; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Stride() const { return m_stride; }
    int32_t BytesPerPixel() const { return m_bytesPerPixel; }
    bool HasAlpha() const { return m_alpha != 0; }
    bool IsSwapped() const { return m_swapped != 0; }   // colour bytes stored blue, green, red
    bool IsPaletted() const { return m_format == FORMAT_PALETTED; }
    uint8_t* Pixels() { return m_pixels; }
    const uint8_t* Pixels() const { return m_pixels; }
    uint8_t* Row(int32_t y) { return m_pixels + static_cast<intptr_t>(y) * m_stride; }
    const uint8_t* Row(int32_t y) const { return m_pixels + static_cast<intptr_t>(y) * m_stride; }
    uint8_t* Palette() { return m_palette; }   // null for true-colour images
    const uint8_t* Palette() const { return m_palette; }

private:
    enum class Tiling { NONE, X, Y, BOTH };
    void BlitBlocks(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity,
                    Tiling tiling) const;

    int32_t m_format = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stride = 0;
    int32_t m_bytesPerPixel = 0;
    uint8_t m_alpha = 0;
    uint8_t m_swapped = 0;
    uint8_t* m_pixels = nullptr;    // stride x height bytes plus one spare byte
    uint8_t* m_palette = nullptr;   // PALETTE_BYTES, paletted images only
};
