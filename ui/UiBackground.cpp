/*
 * Paints a ball's background into a canvas: nothing, a tiled image or plain colour, or a
 * two-colour checkerboard. Checkerboard cells are counted from the ball's origin and not from the
 * canvas corner, so a ball redrawn in separate pieces shows the same pattern as one drawn whole.
 */
#include "ui/UiBackground.h"

#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"

#include <cstring>

namespace {

// Rounds down where C++ division truncates towards zero, so that the cells on both sides of the
// origin keep their full size: with cells of 16, -1 gives -1 and not 0.
int32_t FloorDiv(int32_t a, int32_t b)
{
    const int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void UiFillBackground(int32_t x, int32_t y, ImageView& canvas, int32_t cellSize, UiColor color1, UiColor color2,
                      const ImageBuffer* image, bool premultiplied)
{
    if (cellSize <= 0 || canvas.IsEmpty())
        return;
    if (cellSize == 1) {
        if (image && image->IsValid()) {
            if (premultiplied)
                image->BlitPremultipliedTiled(x, y, canvas);
            else
                image->BlitTiled(x, y, nullptr, canvas, 255);
        } else {
            UiFillRect(0, 0, canvas, nullptr, color1, 255);
        }
        return;
    }

    // Checkerboard. Rows inside one band of cells are identical: build the first row of each band
    // pixel by pixel and copy it down the band.
    const bool swap = canvas.IsSwapped();
    const bool alpha = canvas.HasAlpha();
    const int32_t step = canvas.PixelStep();
    const UiColor colors[2] = { color1, color2 };
    uint8_t bytes[2][3];
    for (int k = 0; k < 2; ++k) {
        bytes[k][0] = swap ? UiColorBlue(colors[k]) : UiColorRed(colors[k]);
        bytes[k][1] = UiColorGreen(colors[k]);
        bytes[k][2] = swap ? UiColorRed(colors[k]) : UiColorBlue(colors[k]);
    }
    const size_t rowBytes = static_cast<size_t>(canvas.Width()) * step;
    int32_t row = 0;
    while (row < canvas.Height()) {
        const int32_t ballY = y + row;
        const int32_t band = FloorDiv(ballY, cellSize);
        // With y = 10 and cells of 16, row 0 lies in band 0, which ends at canvas row 6; the next
        // band covers rows 6 to 21.
        const int32_t bandEnd = (band + 1) * cellSize - y;   // first canvas row of the next band
        uint8_t* first = canvas.Row(row);
        uint8_t* d = first;
        for (int32_t col = 0; col < canvas.Width(); ++col, d += step) {
            const int32_t parity = (FloorDiv(x + col, cellSize) + band) & 1;
            uint8_t* dc = d;
            // With alpha, the opaque alpha byte comes first in the pixel and the colour bytes move
            // up by one.
            if (alpha)
                *dc++ = 255;
            dc[0] = bytes[parity][0];
            dc[1] = bytes[parity][1];
            dc[2] = bytes[parity][2];
        }
        const int32_t end = bandEnd < canvas.Height() ? bandEnd : canvas.Height();
        for (int32_t r = row + 1; r < end; ++r)
            std::memcpy(canvas.Row(r), first, rowBytes);
        row = end;
    }
}
