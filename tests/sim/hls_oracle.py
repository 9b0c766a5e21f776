#!/usr/bin/python3
"""Reference HLS arithmetic of the colour schemes, written from the rules alone.

Reads lines from stdin and answers one line per request on stdout:
  "H c"        -> "h l s"            RgbToHls of colour word c (hex, red in the low byte)
  "R h l s"    -> "c"                HlsToRgb (decimal arguments), colour word in hex
  "A c a"      -> "c"                AdjustLuminance of c (hex) by a (signed decimal)
  "D c0 .. c5" -> "c6 c7 c8 c9"      derived scheme entries 6..9 from entries 0..5 (hex)
All divisions truncate toward zero, as in C.
"""
import sys


def div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def split(c):
    return c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF


def rgb_to_hls(c):
    r, g, b = split(c)
    mx, mn = max(r, g, b), min(r, g, b)
    l = div((mx + mn) * 239 + 255, 510)
    if mx == mn:
        return 159, l, 0
    d = mx - mn
    if l <= 119:
        s = div(d * 239 + div(mx + mn, 2), mx + mn)
    else:
        s = div(d * 239 + div(510 - mx - mn, 2), 510 - mx - mn)
    rd = div((mx - r) * 39 + div(d, 2), d)
    gd = div((mx - g) * 39 + div(d, 2), d)
    bd = div((mx - b) * 39 + div(d, 2), d)
    if r == mx:
        h = bd - gd
    elif g == mx:
        h = 79 + rd - bd
    else:
        h = 159 + gd - rd
    if h < 0:
        h += 239
    if h > 239:
        h -= 239
    return h, l, s


def hue_to_rgb(m1, m2, h):
    h &= 0xFFFF
    if h > 239:
        h -= 239
    if h < 39:
        return m1 + div((m2 - m1) * h + 19, 39)
    if h < 119:
        return m2
    if h < 159:
        return m1 + div((m2 - m1) * (159 - h) + 19, 39)
    return m1


def hls_to_rgb(h, l, s):
    l = min(l, 239)
    if s == 0:
        v = div(l * 255, 239)
        return v | (v << 8) | (v << 16)
    if l <= 119:
        m2 = div((s + 239) * l + 119, 239)
    else:
        m2 = l + s - div(s * l + 119, 239)
    m1 = 2 * l - m2

    def channel(hue):
        return min(255, div(hue_to_rgb(m1, m2, hue) * 255 + 119, 239))

    r = channel(h + 79)
    g = channel(h)
    b = channel(h - 79)
    return r | (g << 8) | (b << 16)


def adjust_luminance(c, a):
    h, l, s = rgb_to_hls(c)
    nl = l + a if l + a > 0 else 0
    return hls_to_rgb(h, nl, s)


def with_luminance(c, l):
    h, _, s = rgb_to_hls(c)
    return hls_to_rgb(h, max(0, l), s)


def contrast80(c):
    l = rgb_to_hls(c)[1]
    return with_luminance(c, l + 80 if l < 119 else l - 80)


def derive(e):
    e6 = 0x080808 if e[0] == 0 else with_luminance(e[0], rgb_to_hls(e[0])[1] - 5)
    e7 = contrast80(e[1])
    e8 = with_luminance(e[3], min(239, rgb_to_hls(e[3])[1] + 40))
    e9 = contrast80(e[3])
    return e6, e7, e8, e9


def answer(line):
    parts = line.split()
    if not parts:
        return None
    op = parts[0]
    if op == "H":
        return "%d %d %d" % rgb_to_hls(int(parts[1], 16))
    if op == "R":
        return "%X" % hls_to_rgb(int(parts[1]), int(parts[2]), int(parts[3]))
    if op == "A":
        return "%X" % adjust_luminance(int(parts[1], 16), int(parts[2]))
    if op == "D":
        return " ".join("%X" % v for v in derive([int(p, 16) for p in parts[1:7]]))
    return "?"


def main():
    out = []
    for line in sys.stdin:
        a = answer(line)
        if a is not None:
            out.append(a)
    sys.stdout.write("\n".join(out) + ("\n" if out else ""))


if __name__ == "__main__":
    main()
