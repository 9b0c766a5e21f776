#!/usr/bin/python3
"""Writes software images as the Egret takes them through its card, good or deliberately broken:
a 44-byte header (bytes 24, 25 the application version major and minor; 26..29 the application
length and 30..33 the application code, both big-endian; the rest 0xA5), then the application
bytes, a pattern.

    wiz_make.py OUT.wiz [--version 1.5] [--length N] [--size N] [--code 0x23456789]

--length is the application length the header gives (default 1000); --size the file's whole size
(default 44 + the length: a shorter size cuts the file, a longer one pads it with 0x5A).
"""

import argparse
import sys

HEADER = 44
CODE = 0x23456789


def image(major, minor, length, size, code):
    """The file's bytes."""
    head = bytearray(b"\xA5" * HEADER)
    head[24], head[25] = major & 0xFF, minor & 0xFF
    head[26:30] = (length & 0xFFFFFFFF).to_bytes(4, "big")
    head[30:34] = (code & 0xFFFFFFFF).to_bytes(4, "big")
    body = bytes((i * 31 + 7) & 0xFF for i in range(max(0, length)))
    data = bytes(head) + body
    return data[:size] if size <= len(data) else data + b"\x5A" * (size - len(data))


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("--version", default="1.5")
    p.add_argument("--length", type=int, default=1000)
    p.add_argument("--size", type=int)
    p.add_argument("--code", type=lambda t: int(t, 0), default=CODE)
    a = p.parse_args(argv)
    major, _, minor = a.version.partition(".")
    size = HEADER + a.length if a.size is None else a.size
    with open(a.out, "wb") as f:
        f.write(image(int(major), int(minor or 0), a.length, size, a.code))
    return 0


if __name__ == "__main__":
    sys.exit(main())
