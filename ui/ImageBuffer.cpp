/*
 * Holds images in owned memory and copies them onto canvases, optionally repeated. Create sets up
 * the layout that the in-place edits and the blits rely on, and a failed Create leaves the image
 * empty. The public tiling blits share one block walker, which cuts the canvas into rectangles
 * that each lie within one repeat of the source and hands them to the blend routines. The swapped
 * flag travels with the pixels, so a conversion must change both together.
 */
#include "ui/ImageBuffer.h"

#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

ImageBuffer::~ImageBuffer()
{
    Free();
}

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept
{
    *this = std::move(other);
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept
{
    if (this != &other) {
        Free();
        // Zero is also the true-colour format, so a moved-from image is told apart by its null
        // pixels and zero size, not by its format.
        m_format = std::exchange(other.m_format, 0);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_stride = std::exchange(other.m_stride, 0);
        m_bytesPerPixel = std::exchange(other.m_bytesPerPixel, 0);
        m_alpha = std::exchange(other.m_alpha, 0);
        m_swapped = std::exchange(other.m_swapped, 0);
        m_pixels = std::exchange(other.m_pixels, nullptr);
        m_palette = std::exchange(other.m_palette, nullptr);
    }
    return *this;
}

void ImageBuffer::Free()
{
    delete[] m_pixels;
    delete[] m_palette;
    m_format = m_width = m_height = m_stride = m_bytesPerPixel = 0;
    m_alpha = 0;
    m_swapped = 0;
    m_pixels = nullptr;
    m_palette = nullptr;
}

bool ImageBuffer::IsValid() const
{
    return (m_format == FORMAT_TRUE_COLOR || m_format == FORMAT_PALETTED) && m_pixels != nullptr && m_width > 0 &&
           m_height > 0;
}

bool ImageBuffer::Create(int32_t format, bool alpha, int32_t width, int32_t height, const uint8_t* palette)
{
    // The old content goes before the arguments are checked, so a failed call still empties the
    // image. For the same reason the palette argument must not point into this image's own
    // palette.
    Free();
    if ((format != FORMAT_TRUE_COLOR && format != FORMAT_PALETTED) || width < 1 || height < 1)
        return false;
    const int32_t bytesPerPixel = (format == FORMAT_TRUE_COLOR ? 3 : 1) + (alpha ? 1 : 0);
    // Rounds the row up to a multiple of 4: a width of 5 at 3 bytes gives 15 + 3 = 18, cut to 16.
    // The 64-bit arithmetic keeps a huge width from overflowing before the limit test.
    const int64_t stride = (static_cast<int64_t>(width) * bytesPerPixel + 3) & ~int64_t{3};
    const int64_t size = stride * height + 1;
    if (stride > INT32_MAX || size > (int64_t{1} << 40))
        return false;
    m_pixels = new (std::nothrow) uint8_t[static_cast<size_t>(size)]();
    if (!m_pixels)
        return false;
    if (format == FORMAT_PALETTED) {
        m_palette = new (std::nothrow) uint8_t[PALETTE_BYTES]();
        if (!m_palette) {
            // The pixels are already stored in the member, so Free gives them back here.
            Free();
            return false;
        }
        if (palette)
            std::memcpy(m_palette, palette, PALETTE_BYTES);
    }
    // The layout fields are set only after both allocations succeeded, so the failure paths above
    // leave them zero.
    m_format = format;
    m_width = width;
    m_height = height;
    m_stride = static_cast<int32_t>(stride);
    m_bytesPerPixel = bytesPerPixel;
    m_alpha = alpha ? 1 : 0;
    return true;
}

uint8_t* ImageBuffer::PixelAt(int32_t x, int32_t y)
{
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    return Row(y) + static_cast<intptr_t>(x) * m_bytesPerPixel;
}

const uint8_t* ImageBuffer::PixelAt(int32_t x, int32_t y) const
{
    // The cast is sound because the other overload only computes an address and writes nothing.
    return const_cast<ImageBuffer*>(this)->PixelAt(x, y);
}

bool ImageBuffer::Fill(UiColor color)
{
    if (!m_pixels)
        return false;
    // With alpha, byte 0 of a pixel is its alpha, so the colour or index starts one byte later.
    const int32_t first = m_alpha ? 1 : 0;
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* p = Row(y) + first;
        for (int32_t x = 0; x < m_width; ++x, p += m_bytesPerPixel) {
            if (m_format == FORMAT_PALETTED) {
                p[0] = UiColorRed(color);
            } else {
                p[0] = m_swapped ? UiColorBlue(color) : UiColorRed(color);
                p[1] = UiColorGreen(color);
                p[2] = m_swapped ? UiColorRed(color) : UiColorBlue(color);
            }
        }
    }
    return true;
}

bool ImageBuffer::DropOpaqueAlpha()
{
    if (!m_pixels || !m_alpha || m_format != FORMAT_TRUE_COLOR)
        return false;
    // The whole image is checked before anything is built, so one pixel that is not opaque leaves
    // the image as it was.
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* p = Row(y);
        for (int32_t x = 0; x < m_width; ++x, p += 4)
            if (p[0] != 255)
                return false;
    }
    // A second buffer is needed because the row length changes too: a width of 5 goes from 20
    // bytes to 16.
    ImageBuffer opaque;
    if (!opaque.Create(FORMAT_TRUE_COLOR, false, m_width, m_height))
        return false;
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* p = Row(y);
        uint8_t* q = opaque.Row(y);
        for (int32_t x = 0; x < m_width; ++x, p += 4, q += 3) {
            q[0] = p[1];
            q[1] = p[2];
            q[2] = p[3];
        }
    }
    // The colour bytes were copied in their stored order, and Create reset the flag, so it must be
    // carried over.
    opaque.m_swapped = m_swapped;
    *this = std::move(opaque);
    return true;
}

bool ImageBuffer::StoreSwapped(bool swapped)
{
    if (!m_pixels || m_format != FORMAT_TRUE_COLOR)
        return false;
    // Exchanging the bytes twice restores them, so an image already in the wanted order must not
    // be run through the loop.
    if (swapped == IsSwapped())
        return true;
    const int32_t first = m_alpha ? 1 : 0;
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* p = Row(y) + first;
        for (int32_t x = 0; x < m_width; ++x, p += m_bytesPerPixel)
            std::swap(p[0], p[2]);
    }
    m_swapped = swapped ? 1 : 0;
    return true;
}

// Works in place, so a second call scales the already scaled values again.
bool ImageBuffer::Premultiply(int32_t factor)
{
    if (!m_pixels || m_format != FORMAT_TRUE_COLOR || !m_alpha)
        return false;
    if (factor == -1)
        return true;
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* p = Row(y);
        for (int32_t x = 0; x < m_width; ++x, p += 4) {
            // Adding 1 before the shift lets full alpha pass through exactly: factor 255 with
            // alpha 255 gives 255 * 256 >> 8 = 255, and factor 128 gives 128. At that 128 a colour
            // byte of 200 becomes 128 * 201 >> 8 = 100.
            const int32_t a = (factor * (p[0] + 1)) >> 8;
            p[0] = static_cast<uint8_t>(a);
            // At 255 the formula would return each colour byte unchanged, so the work is skipped.
            if (a > 0 && a < 255) {
                for (int c = 1; c < 4; ++c)
                    p[c] = static_cast<uint8_t>((a * (p[c] + 1)) >> 8);
            }
        }
    }
    return true;
}

void ImageBuffer::Blit(int32_t sx, int32_t sy, const UiRect* source, ImageView& canvas, int32_t opacity) const
{
    BlitBlocks(sx, sy, source, canvas, opacity, Tiling::NONE);
}

void ImageBuffer::BlitTiled(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity) const
{
    BlitBlocks(ox, oy, source, canvas, opacity, Tiling::BOTH);
}

void ImageBuffer::BlitTiledX(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity) const
{
    BlitBlocks(ox, oy, source, canvas, opacity, Tiling::X);
}

void ImageBuffer::BlitTiledY(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity) const
{
    BlitBlocks(ox, oy, source, canvas, opacity, Tiling::Y);
}

namespace {

int32_t Wrap(int32_t offset, int32_t size)
{
    // The remainder takes the sign of the offset, so -3 with size 10 gives -3 and is lifted to 7.
    // The size must be above 0.
    const int32_t r = offset % size;
    return r < 0 ? r + size : r;
}

}  // namespace

void ImageBuffer::BlitBlocks(int32_t ox, int32_t oy, const UiRect* source, ImageView& canvas, int32_t opacity,
                             Tiling tiling) const
{
    if (!IsValid() || canvas.IsEmpty() || opacity <= 0)
        return;
    const UiRect whole(0, 0, m_width, m_height);
    const UiRect r = source ? *source : whole;
    // A source reaching outside the image draws nothing; it is not clipped.
    if (r.IsEmpty() || r.left < 0 || r.top < 0 || r.right > m_width || r.bottom > m_height)
        return;
    const int32_t rw = r.Width(), rh = r.Height();
    const bool tileX = tiling == Tiling::X || tiling == Tiling::BOTH;
    const bool tileY = tiling == Tiling::Y || tiling == Tiling::BOTH;
    // Both offsets are wrapped even when only one axis repeats. After this the range test below
    // can fail only for an untiled blit.
    if (tiling != Tiling::NONE) {
        ox = Wrap(ox, rw);
        oy = Wrap(oy, rh);
    }
    if (ox < 0 || oy < 0 || ox >= rw || oy >= rh)
        return;

    BlendSource src;
    src.rowStep = m_stride;
    src.pixelStep = m_bytesPerPixel;
    src.alpha = m_alpha != 0;
    src.swapped = m_swapped != 0;
    src.palette = m_format == FORMAT_PALETTED ? m_palette : nullptr;

    // A repeated axis covers the whole canvas, while the other stops where the source runs out.
    const int32_t totalW = tileX ? canvas.Width() : std::min(canvas.Width(), rw - ox);
    const int32_t totalH = tileY ? canvas.Height() : std::min(canvas.Height(), rh - oy);
    int32_t sy = oy;
    for (int32_t y = 0; y < totalH;) {
        // Each block ends at the canvas edge or at the end of the source, whichever comes first.
        // With a source 10 wide, offset 7 and a canvas 25 wide, the blocks are 3, 10, 10 and 2
        // pixels wide.
        const int32_t h = std::min(totalH - y, rh - sy);
        int32_t sx = ox;
        for (int32_t x = 0; x < totalW;) {
            const int32_t w = std::min(totalW - x, rw - sx);
            src.pixels = Row(r.top + sy) + static_cast<intptr_t>(r.left + sx) * m_bytesPerPixel;
            ImageView block = canvas.SubView(UiRect(x, y, x + w, y + h));
            UiBlendBlock(src, block, w, h, opacity);
            x += w;
            // Only the first block of a row starts inside the source; later ones begin at its left
            // edge.
            sx = 0;
        }
        y += h;
        sy = 0;
    }
}

void ImageBuffer::BlitPremultipliedTiled(int32_t ox, int32_t oy, ImageView& canvas) const
{
    if (!IsValid() || m_format != FORMAT_TRUE_COLOR || !m_alpha || canvas.IsEmpty())
        return;
    // The same block walk as BlitBlocks, with the whole image as source. No opacity is applied,
    // since the factor given to Premultiply already went into the pixels.
    ox = Wrap(ox, m_width);
    oy = Wrap(oy, m_height);
    BlendSource src;
    src.rowStep = m_stride;
    src.pixelStep = 4;
    src.alpha = true;
    src.swapped = m_swapped != 0;
    int32_t sy = oy;
    for (int32_t y = 0; y < canvas.Height();) {
        const int32_t h = std::min(canvas.Height() - y, m_height - sy);
        int32_t sx = ox;
        for (int32_t x = 0; x < canvas.Width();) {
            const int32_t w = std::min(canvas.Width() - x, m_width - sx);
            src.pixels = Row(sy) + static_cast<intptr_t>(sx) * 4;
            ImageView block = canvas.SubView(UiRect(x, y, x + w, y + h));
            UiBlendPremultipliedBlock(src, block, w, h);
            x += w;
            sx = 0;
        }
        y += h;
        sy = 0;
    }
}
