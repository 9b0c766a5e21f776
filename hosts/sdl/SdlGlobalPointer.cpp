/*
 * Asks the X server over the window's own connection, and turns to SDL's global mouse state when
 * the window is not on X11 or the query fails.
 */
#include "hosts/sdl/SdlGlobalPointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

void SdlGlobalPointer(void* window, int& x, int& y, bool& leftDown)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) && info.subsystem == SDL_SYSWM_X11) {
        Window root, child;
        int wx, wy;
        unsigned int mask;
        // False when the pointer is on another screen; SDL's answer then overwrites x and y.
        if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &x, &y, &wx, &wy, &mask)) {
            leftDown = (mask & Button1Mask) != 0;
            return;
        }
    }
    leftDown = (SDL_GetGlobalMouseState(&x, &y) & SDL_BUTTON_LMASK) != 0;
}
