#!/usr/bin/python3
"""Writes binary loudness logs as a processor hands them over, good or deliberately broken.

Frame engines: a 132-byte header; units: a 120-byte header; then one signed 16-bit value per
second (hundredths of LUFS). The Egret's log (--kind egret) has a 120-byte header whose bytes
4..119 are the frame header's and whose first word is the number of 512-byte data blocks that
follow it (the values cut into blocks, the last padded with zeros; --blocks gives another number);
its values count tenths of LUFS. Every field is little-endian; texts are Latin-1, zero-terminated
within their field; a text as long as its field or longer fills the field with no zero.

    loudness_log_make.py OUT.BIN [--kind frame|unit|egret] [--values V,V,...] [--length-delta N] [--blocks N]
        [--cut N] [--program T] [--maximum T] [--range T] [--true-peak T] [--clock-interrupted]
        [--firmware N] [--preset-name TEXT] [--preset-number TEXT] [--max-mode TEXT]
        [--edited] [--engine N] [--meter N]

--length-delta adds N to the header's length field (a length that disagrees with the values);
--cut keeps only the first N bytes of the file (a short header).
"""

import argparse
import struct
import sys

FRAME_HEADER = 132
UNIT_HEADER = 120
EGRET_HEADER = 120
EGRET_BLOCK = 512


def text_field(text, size):
    raw = text.encode("latin-1")[:size]
    return raw + b"\0" * (size - len(raw))


def frame_header(a, length):
    h = bytearray(FRAME_HEADER)
    struct.pack_into("<i", h, 0, 0x4C4F4731)
    struct.pack_into("<iiiiiI", h, 4, length, a.program, a.maximum, a.range, a.true_peak,
                     1 if a.clock_interrupted else 0)
    struct.pack_into("<I", h, 28, a.firmware)
    h[32:76] = text_field(a.preset_name, 44)
    struct.pack_into("<i", h, 76, 1 if a.edited else 0)
    h[80:112] = text_field(a.preset_number, 32)
    h[112:120] = text_field(a.max_mode, 8)
    h[120] = a.engine & 0xFF
    h[121:132] = b"\xA5" * 11
    return bytes(h)


def unit_header(a, length):
    h = bytearray(UNIT_HEADER)
    h[0:8] = b"\x5A" * 8
    struct.pack_into("<iiiii", h, 8, length, a.program, a.maximum, a.range, a.true_peak)
    h[28:36] = text_field(a.max_mode, 8)
    struct.pack_into("<iI", h, 36, 1 if a.clock_interrupted else 0, a.firmware)
    h[44:80] = b"\xC3" * 36
    struct.pack_into("<i", h, 80, a.meter)
    h[84:116] = text_field(a.preset_name, 32)
    struct.pack_into("<i", h, 116, 1 if a.edited else 0)
    return bytes(h)


def egret_header(a, length, stream_length):
    """The frame header's bytes 4..119 behind the block count (the stream in 512-byte blocks)."""
    h = bytearray(frame_header(a, length)[:EGRET_HEADER])
    blocks = a.blocks if a.blocks is not None else -(-stream_length // EGRET_BLOCK)
    struct.pack_into("<i", h, 0, blocks)
    return bytes(h)


def egret_blocks(stream):
    """The log's values as the Egret sends them: 512-byte blocks, the last padded with zeros."""
    return [stream[k:k + EGRET_BLOCK].ljust(EGRET_BLOCK, b"\0") for k in range(0, len(stream), EGRET_BLOCK)]


def parser():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("--kind", choices=("frame", "unit", "egret"), default="frame")
    p.add_argument("--blocks", type=int, help="egret: the block count of the header (default: the values' blocks)")
    p.add_argument("--values", default="")
    p.add_argument("--length-delta", type=int, default=0)
    p.add_argument("--cut", type=int)
    p.add_argument("--program", type=int, default=-230)
    p.add_argument("--maximum", type=int, default=-185)
    p.add_argument("--range", type=int, default=72)
    p.add_argument("--true-peak", type=int, default=-12)
    p.add_argument("--clock-interrupted", action="store_true")
    p.add_argument("--firmware", type=lambda s: int(s, 0), default=0x0105)
    p.add_argument("--preset-name", default="Broadcast")
    p.add_argument("--preset-number", default="U1.7")
    p.add_argument("--max-mode", default="ST")
    p.add_argument("--edited", action="store_true")
    p.add_argument("--engine", type=int, default=0)
    p.add_argument("--meter", type=int, default=0)
    return p


def build(argv):
    """(the options, the log's bytes: header, then the values) for these options (OUT included)."""
    a = parser().parse_args(argv)
    values = [int(v) for v in a.values.split(",") if v.strip()]
    stream = struct.pack("<%dh" % len(values), *values)
    length = len(stream) + a.length_delta
    if a.kind == "egret":
        header = egret_header(a, length, len(stream))
    else:
        header = frame_header(a, length) if a.kind == "frame" else unit_header(a, length)
    data = header + stream
    if a.cut is not None:
        data = data[:a.cut]
    return a, data


def main(argv):
    a, data = build(argv)
    with open(a.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
