/*
 * Describes pixel memory as a canvas, either borrowed or owned, and cuts smaller canvases out of
 * it. Attach is the one place that sets the geometry, and Create builds on it before claiming
 * ownership. Sub-views share the parent's memory and steps, so drawing into one changes the
 * parent's pixels.
 */
#include "ui/ImageView.h"

#include "ui/Blend.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

ImageView::ImageView(uint8_t* pixels, bool alpha, int32_t pixelStep, int32_t rowStep, int32_t width,
                     int32_t height, bool swap)
{
    Attach(pixels, alpha, pixelStep, rowStep, width, height, swap);
}

ImageView::~ImageView()
{
    Free();
}

ImageView::ImageView(ImageView&& other) noexcept
{
    *this = std::move(other);
}

ImageView& ImageView::operator=(ImageView&& other) noexcept
{
    // Without this test a self-move would free the pixels before taking them.
    if (this != &other) {
        Free();
        m_pixels = std::exchange(other.m_pixels, nullptr);
        // Ownership moves along with the pointer, so just one of the two views frees the buffer.
        m_owns = std::exchange(other.m_owns, 0);
        m_alpha = std::exchange(other.m_alpha, 0);
        m_swap = std::exchange(other.m_swap, 0);
        m_pixelStep = std::exchange(other.m_pixelStep, 0);
        m_rowStep = std::exchange(other.m_rowStep, 0);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
    }
    return *this;
}

void ImageView::Attach(uint8_t* pixels, bool alpha, int32_t pixelStep, int32_t rowStep, int32_t width,
                       int32_t height, bool swap)
{
    // What the view owned is freed first, so the pointer passed in must not lie in that buffer.
    Free();
    m_pixels = pixels;
    m_owns = 0;
    m_alpha = alpha ? 1 : 0;
    m_swap = swap ? 1 : 0;
    m_pixelStep = pixelStep;
    m_rowStep = rowStep;
    m_width = width;
    m_height = height;
}

bool ImageView::Create(bool alpha, int32_t width, int32_t height, bool swap)
{
    Free();
    if (width < 1 || height < 1)
        return false;
    const int32_t step = alpha ? 4 : 3;
    // Rows are packed without padding; 64-bit arithmetic lets the size limits be tested before
    // narrowing.
    const int64_t rowStep = static_cast<int64_t>(width) * step;
    if (rowStep > INT32_MAX || rowStep * height > (int64_t{1} << 40))
        return false;
    uint8_t* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(rowStep * height)]();
    if (!pixels)
        return false;
    Attach(pixels, alpha, step, static_cast<int32_t>(rowStep), width, height, swap);
    // Must follow Attach, which marks the pixels as borrowed; set earlier, the flag would be lost
    // and the buffer never freed.
    m_owns = 1;
    return true;
}

void ImageView::Free()
{
    if (m_owns)
        delete[] m_pixels;
    m_pixels = nullptr;
    m_owns = m_alpha = m_swap = 0;
    m_pixelStep = m_rowStep = m_width = m_height = 0;
}

void ImageView::Clear()
{
    Free();
}

void ImageView::FillAlpha(uint8_t value)
{
    // Without alpha the first byte of a pixel is a colour byte, which the loop would overwrite.
    if (!m_alpha || IsEmpty())
        return;
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* p = Row(y);
        for (int32_t x = 0; x < m_width; ++x, p += m_pixelStep)
            *p = value;
    }
}

uint8_t* ImageView::PixelAt(int32_t x, int32_t y) const
{
    if (IsEmpty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    return Row(y) + static_cast<intptr_t>(x) * m_pixelStep;
}

ImageView ImageView::SubView(const UiRect& area) const
{
    ImageView view;
    UiRect clip;
    if (IsEmpty() || !clip.Intersect(area, UiRect(0, 0, m_width, m_height)))
        return view;
    // Starting at the clipped corner with the parent's row step makes this work for bottom-up
    // memory too. An area from x = -2 to 5 yields a view 5 wide that starts at the parent's column
    // 0.
    view.Attach(PixelAt(clip.left, clip.top), m_alpha != 0, m_pixelStep, m_rowStep, clip.Width(), clip.Height(),
                m_swap != 0);
    return view;
}

void ImageView::Blit(int32_t x, int32_t y, ImageView& canvas, int32_t opacity) const
{
    if (IsEmpty() || canvas.IsEmpty() || opacity <= 0 || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    BlendSource src;
    src.pixels = PixelAt(x, y);
    src.rowStep = m_rowStep;
    src.pixelStep = m_pixelStep;
    src.alpha = m_alpha != 0;
    src.swapped = m_swap != 0;
    // The size is cut to what remains of this view right of and below (x, y), and to the canvas.
    UiBlendBlock(src, canvas, std::min(canvas.Width(), m_width - x), std::min(canvas.Height(), m_height - y), opacity);
}
