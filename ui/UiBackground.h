#pragma once
#include "ui/UiColor.h"

#include <cstdint>

class ImageBuffer;
class ImageView;

// How a ball fills its area before its children draw. A plain record: only the copy a ball keeps
// (UiBall::SetBackground) frees its image, and only when ownsImage is set.
struct UiBackground {
    int32_t cellSize = 16;          // 0 nothing; 1 image or colour 1; above 1 a checkerboard of that cell size
    UiColor color1 = 0xFFFFFF;
    UiColor color2 = 0x8080FF;
    ImageBuffer* image = nullptr;
    uint8_t premultiplied = 0;      // the image holds premultiplied alpha
    uint8_t ownsImage = 1;
    uint8_t enabled = 1;
};

// Fills a canvas that shows the ball area whose top-left is ball point (x, y).
void UiFillBackground(int32_t x, int32_t y, ImageView& canvas, int32_t cellSize, UiColor color1, UiColor color2,
                      const ImageBuffer* image, bool premultiplied);
