#pragma once
#include <cstdint>

// Puts areas of a window's picture straight onto its X11 window. SDL's update of a window surface
// waits for the display after every update (a round trip, so that it may write its shared memory
// again): one more sleep and wake of the UI thread per present. Here the pixels travel with the
// request, so nothing waits; the display has them once the connection is flushed. UI thread only.
// Apart from the host because the X11 headers clash with the toolkit's names.
class SdlWindowPut {
public:
    SdlWindowPut() = default;
    ~SdlWindowPut();
    SdlWindowPut(const SdlWindowPut&) = delete;
    SdlWindowPut& operator=(const SdlWindowPut&) = delete;

    // Puts onto `window` (an SDL_Window) from now on; false, putting nothing, when the window is
    // not on X11 or its pixels are not 24 bits in 32 with red, green and blue in the bytes of a
    // native word that SDL's ARGB8888 and RGB888 formats use (the words SDL's own update sends).
    bool Attach(void* window);
    bool IsAttached() const { return m_gc != nullptr; }
    // Before the window goes.
    void Detach();

    // The area (x, y, width, height) of the picture, whose pixels are native 32-bit words
    // (0x..RRGGBB) in rows `pitch` bytes apart starting with the area's first pixel, onto the same
    // place of the window.
    void Put(const void* pixels, int pitch, int x, int y, int width, int height);
    // Sends what was put.
    void Flush();

private:
    void* m_display = nullptr;    // the X11 Display
    unsigned long m_window = 0;   // the X11 Window
    void* m_visual = nullptr;     // its Visual
    void* m_gc = nullptr;         // a GC of the window's, when attached
};
