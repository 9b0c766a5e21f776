#pragma once
#include "ui/ImageBuffer.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <vector>

class ImageView;

// A ball's off-screen cache: a true-colour image (3 bytes per pixel, or 4 with alpha) and the list
// of its areas that need redrawing. The list's rectangles are never empty, pairwise disjoint and
// sorted by top, then left. UI thread only.
class Surface {
public:
    Surface() = default;
    ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // (Re)creates the image; on success the whole surface is dirty.
    bool Create(int32_t width, int32_t height, bool alpha, bool swap);

    void AddDirtyRect(const UiRect* rect);      // merged so that no pixel is listed twice
    void RemoveDirtyRect(const UiRect* rect);   // null empties the list
    // The first listed rectangle that meets `clip`, intersected with it; false when none does.
    bool TakeDirty(const UiRect& clip, UiRect& out) const;

    // Blits the image from its point (x, y) into the canvas (keeping the stored byte order).
    void Draw(int32_t x, int32_t y, ImageView& canvas, int32_t opacity) const;
    // Copies a canvas-sized block from (x, y) into a 3-byte canvas without blending.
    bool CopyTo(int32_t x, int32_t y, ImageView& canvas) const;
    // A borrowed canvas onto `area` of the image, clipped to it.
    ImageView View(const UiRect& area);

    const ImageBuffer& Image() const { return m_image; }
    bool IsSwapped() const { return m_swap != 0; }
    int32_t Width() const { return m_image.Width(); }
    int32_t Height() const { return m_image.Height(); }
    const std::vector<UiRect>& DirtyList() const { return m_dirty; }

private:
    void AddFrom(size_t start, const UiRect& rect);
    void CutFrom(size_t start, const UiRect& cut);
    size_t InsertSorted(size_t start, const UiRect& rect);

    ImageBuffer m_image;
    uint8_t m_swap = 0;            // pixels stored blue, green, red
    std::vector<UiRect> m_dirty;   // surface coordinates
};
