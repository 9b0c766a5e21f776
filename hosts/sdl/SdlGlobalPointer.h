#pragma once

// The pointer's position on the screen and whether the left button is down, asked of the display
// server when the window is on X11: SDL's own global state follows raw input events, which
// synthesised input does not produce. `window` is an SDL_Window. Apart from the host because the
// X11 headers clash with the toolkit's names.
void SdlGlobalPointer(void* window, int& x, int& y, bool& leftDown);
