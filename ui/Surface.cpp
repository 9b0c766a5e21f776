/*
 * Keeps an off-screen image together with the list of its areas still to be redrawn, and copies or
 * blends that image into canvases. Adding and removing areas both work by cutting rectangles
 * around their overlap and putting the pieces back in sorted order, so the list stays disjoint. A
 * redraw asks for a dirty area within a clip, paints it through a borrowed view and then removes
 * it from the list. The swap flag chosen at creation decides how colour bytes are matched to a
 * canvas on output.
 */
#include "ui/Surface.h"

#include "ui/Blend.h"
#include "ui/ImageView.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Shared edges count as inside, so a listed rectangle equal to a newly added one is replaced
// rather than split.
bool Inside(const UiRect& inner, const UiRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The parts of `r` outside `hole` (which lies inside r), in the order above, left, right, below;
// answers how many were written.
int SplitAround(const UiRect& r, const UiRect& hole, UiRect parts[4])
{
    // Only the part above spans the full width; left and right run down to the bottom, leaving the
    // strip under the hole for the last part. With r (0,0,10,10) and hole (2,3,6,7) the parts are
    // (0,0,10,3), (0,3,2,10), (6,3,10,10) and (2,7,6,10). They come out sorted by top, then left,
    // which CutFrom relies on.
    int n = 0;
    if (r.top < hole.top)
        parts[n++] = UiRect(r.left, r.top, r.right, hole.top);
    if (r.left < hole.left)
        parts[n++] = UiRect(r.left, hole.top, hole.left, r.bottom);
    if (hole.right < r.right)
        parts[n++] = UiRect(hole.right, hole.top, r.right, r.bottom);
    if (hole.bottom < r.bottom)
        parts[n++] = UiRect(hole.left, hole.bottom, hole.right, r.bottom);
    return n;
}

}  // namespace

bool Surface::Create(int32_t width, int32_t height, bool alpha, bool swap)
{
    m_swap = swap ? 1 : 0;
    // Old areas belong to the previous image, so they go first; if creation fails the list stays
    // empty.
    m_dirty.clear();
    if (!m_image.Create(ImageBuffer::FORMAT_TRUE_COLOR, alpha, width, height))
        return false;
    const UiRect all(0, 0, width, height);
    AddDirtyRect(&all);
    return true;
}

void Surface::AddDirtyRect(const UiRect* rect)
{
    if (rect && !rect->IsEmpty())
        AddFrom(0, *rect);
}

void Surface::RemoveDirtyRect(const UiRect* rect)
{
    if (!rect) {
        m_dirty.clear();
        return;
    }
    if (!rect->IsEmpty())
        CutFrom(0, *rect);
}

// The list is not changed, so the same area comes back until the caller passes it to
// RemoveDirtyRect.
bool Surface::TakeDirty(const UiRect& clip, UiRect& out) const
{
    for (const UiRect& r : m_dirty) {
        UiRect i;
        if (i.Intersect(r, clip)) {
            out = i;
            return true;
        }
    }
    return false;
}

// Rectangles before `start` do not meet `rect`. Parts of it already covered are dropped, listed
// rectangles it covers entirely are replaced by it.
void Surface::AddFrom(size_t start, const UiRect& rect)
{
    size_t i = start;
    while (i < m_dirty.size()) {
        UiRect meet;
        if (!meet.Intersect(m_dirty[i], rect)) {
            ++i;
            continue;
        }
        if (Inside(m_dirty[i], rect)) {
            m_dirty.erase(m_dirty.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        UiRect parts[4];
        const int n = SplitAround(rect, meet, parts);
        // Adding (5,5,15,15) to a listed (0,0,10,10) leaves (10,5,15,15) and (5,10,10,15).
        // Restarting at i is enough: an insertion before i only pushes unchecked entries further
        // back.
        for (int p = 0; p < n; ++p)
            AddFrom(i, parts[p]);
        return;
    }
    InsertSorted(0, rect);
}

void Surface::CutFrom(size_t start, const UiRect& cut)
{
    size_t i = start;
    while (i < m_dirty.size()) {
        UiRect meet;
        if (!meet.Intersect(m_dirty[i], cut)) {
            ++i;
            continue;
        }
        // A copy, because the erase below invalidates references into the list.
        const UiRect t = m_dirty[i];
        m_dirty.erase(m_dirty.begin() + static_cast<std::ptrdiff_t>(i));
        if (Inside(t, cut))
            continue;
        // The later entries are cut before the pieces go in, while i still marks where the
        // unchecked ones begin.
        CutFrom(i, cut);
        UiRect parts[4];
        const int n = SplitAround(t, meet, parts);
        size_t at = 0;
        // Each piece sorts after the previous one, so the search can resume at the index just
        // used.
        for (int p = 0; p < n; ++p)
            at = InsertSorted(at, parts[p]);
        return;
    }
}

// Inserts before the first rectangle whose top is greater, or equal with a greater left; the
// search starts at `start`, which must not lie after that position. Answers the index used.
size_t Surface::InsertSorted(size_t start, const UiRect& rect)
{
    size_t i = std::min(start, m_dirty.size());
    while (i < m_dirty.size() &&
           !(m_dirty[i].top > rect.top || (m_dirty[i].top == rect.top && m_dirty[i].left > rect.left)))
        ++i;
    m_dirty.insert(m_dirty.begin() + static_cast<std::ptrdiff_t>(i), rect);
    return i;
}

void Surface::Draw(int32_t x, int32_t y, ImageView& canvas, int32_t opacity) const
{
    if (canvas.IsEmpty())
        return;
    if (!m_swap) {
        m_image.Blit(x, y, nullptr, canvas, opacity);
        return;
    }
    // The image holds blue first: tell the blit the canvas has the opposite order of its own.
    ImageView flipped(canvas.Pixels(), canvas.HasAlpha(), canvas.PixelStep(), canvas.RowStep(), canvas.Width(),
                      canvas.Height(), !canvas.IsSwapped());
    m_image.Blit(x, y, nullptr, flipped, opacity);
}

bool Surface::CopyTo(int32_t x, int32_t y, ImageView& canvas) const
{
    if (!m_image.IsValid() || m_image.IsPaletted())
        return false;
    // A start point outside the image copies nothing yet still counts as success; false is kept
    // for an invalid or paletted image.
    if (canvas.IsEmpty() || x < 0 || y < 0 || x >= m_image.Width() || y >= m_image.Height())
        return true;
    // With an image 100 wide, x = 90 and a canvas 30 wide, 10 columns are copied and the other 20
    // keep their content.
    const int32_t w = std::min(canvas.Width(), m_image.Width() - x);
    const int32_t h = std::min(canvas.Height(), m_image.Height() - y);
    const int32_t srcStep = m_image.BytesPerPixel();
    // Alpha is the first byte of a 4-byte pixel, so it is skipped on both sides and the canvas's
    // own alpha is left as it was.
    const int32_t first = m_image.HasAlpha() ? 1 : 0;
    const int32_t dstStep = canvas.PixelStep();
    const int32_t dstFirst = canvas.HasAlpha() ? 1 : 0;
    const bool reverse = IsSwapped() != canvas.IsSwapped();
    const uint8_t* origin = m_image.PixelAt(x, y) + first;
    if (!reverse && srcStep == 3 && dstStep == 3) {
        UiCopyRows(canvas.Row(0), canvas.RowStep(), origin, m_image.Stride(), static_cast<size_t>(w) * 3, h);
        return true;
    }
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* s = origin + static_cast<intptr_t>(row) * m_image.Stride();
        uint8_t* d = canvas.Row(row) + dstFirst;
        for (int32_t i = 0; i < w; ++i, s += srcStep, d += dstStep) {
            d[0] = s[reverse ? 2 : 0];
            d[1] = s[1];
            d[2] = s[reverse ? 0 : 2];
        }
    }
    return true;
}

// Drawing through the view does not touch the dirty list; the caller removes the area itself.
ImageView Surface::View(const UiRect& area)
{
    ImageView whole(m_image.Pixels(), m_image.HasAlpha(), m_image.BytesPerPixel(), m_image.Stride(),
                    m_image.Width(), m_image.Height(), IsSwapped());
    if (!m_image.IsValid())
        return ImageView();
    return whole.SubView(area);
}
