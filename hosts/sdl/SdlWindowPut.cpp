/*
 * Attach accepts a window only if its pixel layout fits and makes a graphics context for it; Put
 * wraps the caller's pixels in a temporary XImage and queues them, and Flush pushes the queue out.
 * The context doubles as the attached flag, so Put and Flush do nothing without it. The connection
 * is SDL's and is only borrowed, so Detach has to run while it is still open.
 */
#include "hosts/sdl/SdlWindowPut.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

Display* Xdisplay(void* display) { return static_cast<Display*>(display); }

// Whether the display keeps 24-bit pixels in 32 bits.
bool HasPixelsOf32Bits(Display* display, int depth)
{
    // Depth 24 does not settle the storage: XCreateImage takes the bits per pixel from this list,
    // and with 24 it would step through the caller's 4-byte words 3 bytes at a time.
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; formats && i < count; ++i)
        if (formats[i].depth == depth && formats[i].bits_per_pixel == 32)
            found = true;
    if (formats)
        XFree(formats);
    return found;
}

}  // namespace

SdlWindowPut::~SdlWindowPut()
{
    Detach();
}

bool SdlWindowPut::Attach(void* window)
{
    // Done before the checks, so a refused window leaves the object detached rather than tied to
    // the previous one.
    Detach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual ||
        attributes.depth != 24 || (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) || attributes.visual->red_mask != 0xFF0000 ||
        attributes.visual->green_mask != 0xFF00 || attributes.visual->blue_mask != 0xFF ||
        !HasPixelsOf32Bits(display, attributes.depth))
        return false;
    GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
    if (!gc)
        return false;
    m_display = display;
    m_window = info.info.x11.window;
    m_visual = attributes.visual;
    m_gc = gc;
    return true;
}

void SdlWindowPut::Detach()
{
    if (m_gc)
        XFreeGC(Xdisplay(m_display), static_cast<GC>(m_gc));
    m_gc = nullptr;
    m_display = nullptr;
    m_window = 0;
    m_visual = nullptr;
}

void SdlWindowPut::Put(const void* pixels, int pitch, int x, int y, int width, int height)
{
    // A row may be longer than its pixels but not shorter: a width of 100 needs a pitch of at
    // least 400.
    if (!m_gc || !pixels || width <= 0 || height <= 0 || pitch < width * 4)
        return;
    // An image over the caller's pixels, which stay the caller's: the request copies them.
    XImage* image = XCreateImage(Xdisplay(m_display), static_cast<Visual*>(m_visual), 24, ZPixmap, 0,
                                 static_cast<char*>(const_cast<void*>(pixels)), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, pitch);
    if (!image)
        return;
    // Native words: the library turns them into the display's order where it differs.
    image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    XPutImage(Xdisplay(m_display), m_window, static_cast<GC>(m_gc), image, 0, 0, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    // XDestroyImage frees the data too, so the caller's pixels are unhooked first.
    image->data = nullptr;
    XDestroyImage(image);
}

void SdlWindowPut::Flush()
{
    if (m_gc)
        XFlush(Xdisplay(m_display));
}
