#pragma once
#include "ui/ImageView.h"
#include "ui/UiHost.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <string>

class UiBall;

// A host without a window, for tests and screenshots. It keeps a 24-bit screen buffer (blue,
// green, red, like the window's bitmap) into which painted areas of the root's surface are
// copied, collects invalidations into the root's dirty list, repaints on request, and counts
// what it painted. Constructing it makes it the toolkit's current host. UI thread only.
class UiHostHeadless : public UiHost {
public:
    UiHostHeadless(int32_t width, int32_t height);
    ~UiHostHeadless() override;

    // Sizes the root to the screen and gives it a 24-bit surface stored blue first (all dirty).
    bool AttachRoot(UiBall* root);
    void DetachRoot();
    UiBall* Root() const { return m_root; }

    bool Invalidate(UiBall* ball, const UiRect* rect, bool updateNow) override;
    bool GetPointerPos(UiBall* ball, int32_t& x, int32_t& y) override;
    void CaptureMouse(UiBall* ball, bool on) override;

    // Redraws the root's dirty rectangles that meet `rect` (null = all of them) and copies the
    // area (the given rectangle, else the redrawn union) to the screen. True when anything was redrawn.
    bool Paint(const UiRect* rect = nullptr);
    // One idle pass: paint, and when nothing needed painting, tick the tree with the clock's time.
    // True when more idle work is wanted.
    bool OnIdle(uint32_t idleCount);

    void SetPointerPos(int32_t x, int32_t y);
    bool IsMouseCaptured() const { return m_captured; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t PaintCount() const { return m_paintCount; }          // paints that redrew something
    int64_t PaintedPixels() const { return m_paintedPixels; }    // sum of the redrawn unions' areas
    const UiRect& LastPainted() const { return m_lastPainted; }
    void ResetCounters();
    const ImageView& Screen() const { return m_screen; }
    bool SavePng(const std::string& path) const;

private:
    int32_t m_width;
    int32_t m_height;
    UiBall* m_root = nullptr;   // not owned
    ImageView m_screen;         // what a window would show
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
    bool m_captured = false;
    int32_t m_paintCount = 0;
    int64_t m_paintedPixels = 0;
    UiRect m_lastPainted;
};
