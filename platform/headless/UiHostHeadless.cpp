/*
 * Stands in for a window by keeping the picture in memory. Invalidations go into the dirty list of
 * the root's surface; a paint lets the root redraw from that list and then copies the area into
 * the screen buffer that SavePng writes out. Idle passes paint first and tick the tree only when
 * nothing was redrawn.
 */
#include "platform/headless/UiHostHeadless.h"

#include "platform/headless/PngWriter.h"
#include "platform/posix/TickClock.h"
#include "ui/Surface.h"
#include "ui/UiBall.h"

// A size of zero or less becomes 1, so the screen buffer has at least one pixel.
UiHostHeadless::UiHostHeadless(int32_t width, int32_t height)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1)
{
    m_screen.Create(false, m_width, m_height, true);
    UiHost::SetCurrent(this);
}

UiHostHeadless::~UiHostHeadless()
{
    DetachRoot();
}

bool UiHostHeadless::AttachRoot(UiBall* root)
{
    if (!root)
        return false;
    m_root = root;
    root->Resize(m_width, m_height);
    return root->CreateSurface(false, true);
}

void UiHostHeadless::DetachRoot()
{
    m_root = nullptr;
    m_captured = false;
}

bool UiHostHeadless::Invalidate(UiBall* ball, const UiRect* rect, bool updateNow)
{
    // Requests from a tree other than the attached one are ignored.
    if (!ball || !m_root || ball->FindRoot() != m_root)
        return false;
    if (Surface* surface = m_root->GetSurface())
        surface->AddDirtyRect(rect);
    if (!updateNow)
        return false;
    Paint(rect);
    return true;
}

bool UiHostHeadless::GetPointerPos(UiBall* ball, int32_t& x, int32_t& y)
{
    if (!ball || !m_root || ball->FindRoot() != m_root)
        return false;
    x = m_pointerX;
    y = m_pointerY;
    return true;
}

void UiHostHeadless::CaptureMouse(UiBall* ball, bool on)
{
    if (ball && m_root && ball->FindRoot() == m_root)
        m_captured = on;
}

bool UiHostHeadless::Paint(const UiRect* rect)
{
    if (!m_root || !m_root->GetSurface())
        return false;
    UiRect redrawn;
    const bool painted = m_root->RedrawDirty(rect, redrawn);
    if (painted) {
        ++m_paintCount;
        // Widened before multiplying, so the area is computed in 64 bits.
        m_paintedPixels += static_cast<int64_t>(redrawn.Width()) * redrawn.Height();
        m_lastPainted = redrawn;
    }
    // A given rectangle is copied even when nothing in it was dirty; without one, just the redrawn
    // union is copied.
    UiRect show = rect ? *rect : redrawn;
    // Intersect clips `show` in place, so the corner passed to BlitSurface below matches the
    // corner of the screen's sub-view.
    if (show.Intersect(UiRect(0, 0, m_width, m_height))) {
        ImageView area = m_screen.SubView(show);
        m_root->BlitSurface(show.left, show.top, area);
    }
    return painted;
}

bool UiHostHeadless::OnIdle(uint32_t idleCount)
{
    if (!m_root)
        return false;
    // A pass that painted ends here without a tick and asks for another; the tick comes in a later
    // pass that finds nothing dirty.
    if (Paint(nullptr))
        return true;
    return m_root->Tick(idleCount, TickClock::NowMs());
}

void UiHostHeadless::SetPointerPos(int32_t x, int32_t y)
{
    m_pointerX = x;
    m_pointerY = y;
}

void UiHostHeadless::ResetCounters()
{
    m_paintCount = 0;
    m_paintedPixels = 0;
    m_lastPainted = UiRect();
}

bool UiHostHeadless::SavePng(const std::string& path) const
{
    return PngWriter::Write(path, m_screen);
}
