#!/usr/bin/python3
"""Waits until a pixel of the X screen is no longer the given colour and prints the time it
changed (nanoseconds since the epoch, as `date +%s%N`). Reads the pixel through libX11 every
2 ms, so the start-up time of a window can be measured to a few milliseconds.

    wait_pixel.py X Y [TIMEOUT_S] [COLOUR]     (DISPLAY from the environment; COLOUR 000000)
Exit code 1 on time-out."""
import ctypes
import ctypes.util
import sys
import time


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    colour = int(sys.argv[4], 16) if len(sys.argv) > 4 else 0
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print("no display", file=sys.stderr)
        return 2
    root = x11.XDefaultRootWindow(display)
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        image = x11.XGetImage(display, root, x, y, 1, 1, all_planes, z_pixmap)
        if image:
            pixel = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
            x11.XDestroyImage(image)
            if pixel != colour:
                print(time.time_ns())
                return 0
        time.sleep(0.002)
    return 1


if __name__ == "__main__":
    sys.exit(main())
