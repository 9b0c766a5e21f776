#pragma once
#include "ui/UiColor.h"

#include <cstddef>
#include <cstdint>

class ImageBuffer;
class ImageView;
class UiBall;
struct UiRect;

// Raster primitives. Positions and rectangles are in ball coordinates: the canvas's top-left pixel
// shows ball point (x0, y0); everything is clipped to the canvas. Opacity runs from 0 (nothing is
// drawn) to 255. All arithmetic is integer and table-driven.

// Fills `rect` (null = the whole canvas). At 255 the pixels are set (alpha 255 on canvases with
// alpha); below, the colour is blended as a source pixel of alpha 255.
void UiFillRect(int32_t x0, int32_t y0, ImageView& canvas, const UiRect* rect, UiColor color, int32_t opacity);
// The same for each of `count` rectangles, with the blend prepared once for all of them (many small
// fills of one colour, such as the columns of a curve).
void UiFillRects(int32_t x0, int32_t y0, ImageView& canvas, const UiRect* rects, int32_t count, UiColor color,
                 int32_t opacity);
// The whole image with its top-left at ball point (x, y); UiDrawImage places it at (0, 0).
void UiBlitImage(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y,
                 int32_t opacity);
void UiDrawImage(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t opacity);
// The part `source` (null = whole image) with its top-left at ball point (x, y).
void UiBlitImageRect(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y,
                     const UiRect* source, int32_t opacity);
// The image tiled over the canvas, its top-left repeating at ball points that are multiples of its
// size; UiBlitTiled does the same with premultiplied compositing.
void UiDrawImageTiled(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas, int32_t opacity);
void UiBlitTiled(const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas);
// The image repeated across from ball point (x, y) to the ball's right edge, one image high
// (Y: down to the ball's bottom edge, one image wide).
void UiBlitTiledX(const UiBall& ball, const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas,
                  int32_t x, int32_t y, int32_t opacity);
void UiBlitTiledY(const UiBall& ball, const ImageBuffer& image, int32_t x0, int32_t y0, ImageView& canvas,
                  int32_t x, int32_t y, int32_t opacity);

// One pixel at canvas point (x, y): d' = (d x (255 - opacity) + s x opacity) / 255 per channel.
void UiBlendPixel(UiColor color, ImageView& canvas, int32_t x, int32_t y, int32_t opacity);
// The same at ball point (x, y).
void UiBlendPixelAt(UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t x, int32_t y,
                    int32_t opacity);
// d' = (value + d x weight) / 255 per channel; the values are premultiplied red, green, blue.
void UiBlendPixelRgb(ImageView& canvas, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue,
                     int32_t weight);
void UiSetPixel(ImageView& canvas, int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue);

// Rows of 3-byte pixels set to the bytes b0, b1, b2 (in memory order).
void UiFillRunRgb(uint8_t* pixels, int32_t rowStep, int32_t width, int32_t height, uint8_t b0, uint8_t b1,
                  uint8_t b2);
// Rows of 4-byte pixels set to alpha, then b0, b1, b2.
void UiFillRowsRgba(uint8_t* pixels, int32_t rowStep, int32_t width, int32_t height, uint8_t alpha, uint8_t b0,
                    uint8_t b1, uint8_t b2);
// One byte of every pixel copied between two strided areas (whole rows at once when both are packed).
void UiCopyPlane(uint8_t* dst, int32_t dstPixelStep, int32_t dstRowStep, const uint8_t* src, int32_t srcPixelStep,
                 int32_t srcRowStep, int32_t width, int32_t height);
// `rowBytes` bytes of each of `rows` rows copied between two strided areas that do not overlap: one
// copy when both are packed, and rows of up to 64 bytes (a meter strip's) without a call each.
void UiCopyRows(uint8_t* dst, intptr_t dstRowStep, const uint8_t* src, intptr_t srcRowStep, size_t rowBytes,
                int32_t rows);
void UiInvertBytes(uint8_t* bytes, int32_t count);

// A block of source pixels for the blend loops: true colour (3 bytes, or 4 with the alpha byte
// first) or, with a palette, indices (1 byte, or 2 with the alpha byte first).
struct BlendSource {
    const uint8_t* pixels = nullptr;    // the block's top-left pixel
    int32_t rowStep = 0;
    int32_t pixelStep = 3;
    bool alpha = false;
    bool swapped = false;               // colour bytes stored blue, green, red
    const uint8_t* palette = nullptr;   // set for paletted sources (768 bytes)
};

// Copies or blends a width x height block into the canvas's top-left; the caller has clipped it.
void UiBlendBlock(const BlendSource& source, ImageView& canvas, int32_t width, int32_t height, int32_t opacity);
// Premultiplied compositing of a true-colour source with alpha.
void UiBlendPremultipliedBlock(const BlendSource& source, ImageView& canvas, int32_t width, int32_t height);

// The instruction sets the alpha-image blend may use, narrowest first.
enum class BlendSimd { SCALAR, SSE2, AVX2 };
// The widest one the processor runs (checked once).
BlendSimd UiBlendSimdBest();
// One row of `count` 4-byte pixels with alpha (alpha first, then red, green, blue) blended at
// `opacity` onto packed 3-byte canvas pixels (blue first when `swap`), on `simd` or the best below
// it. Every choice gives the same bytes; image blits use the best.
void UiAlphaBlendRow43(const uint8_t* source, uint8_t* canvas, int32_t count, int32_t opacity, bool swap,
                       BlendSimd simd);
// One row of `count` packed 3-byte opaque pixels (red first) blended at `opacity` (1..254) onto
// packed 3-byte canvas pixels (blue first when `swap`), as UiAlphaBlendRow43 chooses its path.
void UiOpaqueBlendRow33(const uint8_t* source, uint8_t* canvas, int32_t count, int32_t opacity, bool swap,
                        BlendSimd simd);
