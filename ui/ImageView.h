#pragma once
#include <cstdint>

struct UiRect;

// A canvas: a window onto pixel memory of 3 bytes per pixel, or 4 when each pixel starts with an
// alpha byte. The swap flag says the colour bytes are blue, green, red instead of red, green, blue.
// The row step is negative for memory stored bottom-up. A view either owns its pixels (Create) or
// borrows them (Attach, SubView); a borrowed view must not outlive the memory it shows.
class ImageView {
public:
    ImageView() = default;
    ImageView(uint8_t* pixels, bool alpha, int32_t pixelStep, int32_t rowStep, int32_t width, int32_t height,
              bool swap);
    ~ImageView();
    ImageView(const ImageView&) = delete;
    ImageView& operator=(const ImageView&) = delete;
    ImageView(ImageView&& other) noexcept;
    ImageView& operator=(ImageView&& other) noexcept;

    // A view that borrows the memory; frees what this view owned before.
    void Attach(uint8_t* pixels, bool alpha, int32_t pixelStep, int32_t rowStep, int32_t width, int32_t height,
                bool swap);
    // An owned buffer with packed rows; false for a size below 1 or no memory.
    bool Create(bool alpha, int32_t width, int32_t height, bool swap);
    void Free();    // frees owned pixels and zeroes the view
    void Clear();   // the same as Free
    void FillAlpha(uint8_t value);

    // Address of pixel (x, y); null for an empty view or a point outside it.
    uint8_t* PixelAt(int32_t x, int32_t y) const;
    // A borrowed view onto `area` (in this view's pixels) clipped to this view; empty when nothing remains.
    ImageView SubView(const UiRect& area) const;
    // Copies or blends this view from its point (x, y) into the canvas's top-left.
    void Blit(int32_t x, int32_t y, ImageView& canvas, int32_t opacity) const;

    uint8_t* Pixels() const { return m_pixels; }
    uint8_t* Row(int32_t y) const { return m_pixels + static_cast<intptr_t>(y) * m_rowStep; }
    bool Owns() const { return m_owns != 0; }
    bool HasAlpha() const { return m_alpha != 0; }
    bool IsSwapped() const { return m_swap != 0; }
    void SetSwapped(bool swap) { m_swap = swap ? 1 : 0; }
    int32_t PixelStep() const { return m_pixelStep; }
    int32_t RowStep() const { return m_rowStep; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool IsEmpty() const { return m_pixels == nullptr || m_width <= 0 || m_height <= 0; }

private:
    uint8_t* m_pixels = nullptr;
    uint8_t m_owns = 0;
    uint8_t m_alpha = 0;
    uint8_t m_swap = 0;
    int32_t m_pixelStep = 0;
    int32_t m_rowStep = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
