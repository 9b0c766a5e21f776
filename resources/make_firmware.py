#!/usr/bin/env python3
"""Writes resources/data/131.bin, the stand-in for the fader board's firmware image.

The board's real firmware is not available; this image only has the layout the program expects:
byte 0 the major version, byte 1 the minor version, then the firmware bytes, here a marker text
and a fixed pseudo-random filler. Its length (1000 bytes) is not a multiple of 3, so an upload
pads its last 3-byte frame.

    python3 resources/make_firmware.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "131.bin")
VERSION = (1, 11)
LENGTH = 1000
MARKER = b"Helm fader board stand-in firmware 1.11\0"


def image():
    body = bytearray(MARKER)
    state = 0x2F6E2B1
    while len(body) < LENGTH:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        body.append((state >> 16) & 0xFF)
    return bytes(VERSION) + bytes(body[:LENGTH])


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(image())
    print("wrote %s" % OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
