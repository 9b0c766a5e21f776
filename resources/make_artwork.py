#!/usr/bin/env python3
"""Draws every numbered image of the program into resources/images/NNN.tga.

Standard library only. Shapes are signed distance functions; a pixel's coverage is taken
from the distance at its centre, which gives clean one-pixel anti-aliasing. Images are
written as run-length true-colour TGA, 32-bit with straight alpha (24-bit for the frame
texture), stored bottom-up, with a TGA 2.0 footer.

    python3 resources/make_artwork.py            # writes resources/images/*.tga and LampSheetSeeds.h
    python3 resources/make_artwork.py --sheet sheet.ppm   # also a contact sheet on three backgrounds
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "images")


# ---------------------------------------------------------------- canvas

def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


class Canvas:
    """Premultiplied float RGBA, 0..1. Colours are (r, g, b) in 0..255."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        n = w * h
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def paint(self, dist, color, opacity=1.0, box=None):
        """Composites `color` (a tuple or a function (x, y) -> tuple) over the canvas where the
        signed distance `dist` (x, y) -> d is below zero, anti-aliased over one pixel."""
        x0, y0, x1, y1 = self._box(box)
        const = not callable(color)
        if const:
            cr, cg, cb = (c / 255.0 for c in color[:3])
        for y in range(y0, y1):
            py = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                px = x + 0.5
                cov = 0.5 - dist(px, py)
                if cov <= 0.0:
                    continue
                sa = (1.0 if cov >= 1.0 else cov) * opacity
                if not const:
                    cr, cg, cb = (c / 255.0 for c in color(px, py)[:3])
                i = row + x
                k = 1.0 - sa
                self.r[i] = cr * sa + self.r[i] * k
                self.g[i] = cg * sa + self.g[i] * k
                self.b[i] = cb * sa + self.b[i] * k
                self.a[i] = sa + self.a[i] * k

    def erase(self, dist, amount=1.0, box=None):
        """Removes coverage where `dist` is below zero (destination-out)."""
        x0, y0, x1, y1 = self._box(box)
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                cov = clamp01(0.5 - dist(x + 0.5, y + 0.5)) * amount
                if cov <= 0.0:
                    continue
                i = row + x
                k = 1.0 - cov
                self.r[i] *= k
                self.g[i] *= k
                self.b[i] *= k
                self.a[i] *= k

    def set_alpha(self, alpha, color=(255, 255, 255)):
        """Replaces the canvas with one colour and the given alpha plane (floats 0..1)."""
        cr, cg, cb = (c / 255.0 for c in color)
        for i, a in enumerate(alpha):
            a = clamp01(a)
            self.a[i] = a
            self.r[i] = cr * a
            self.g[i] = cg * a
            self.b[i] = cb * a

    def fill_opaque(self, color_fn):
        for y in range(self.h):
            for x in range(self.w):
                r, g, b = color_fn(x, y)
                i = y * self.w + x
                self.r[i], self.g[i], self.b[i], self.a[i] = r / 255.0, g / 255.0, b / 255.0, 1.0

    def _box(self, box):
        if box is None:
            return 0, 0, self.w, self.h
        x0, y0, x1, y1 = box
        return (max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1),
                min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1))

    def rgba8(self, white=False):
        """Straight-alpha 8-bit pixels, top row first, as a list of (r, g, b, a)."""
        out = []
        for i in range(self.w * self.h):
            a = self.a[i]
            a8 = int(round(clamp01(a) * 255.0))
            if a8 == 0:
                out.append((255, 255, 255, 0) if white else (0, 0, 0, 0))
                continue
            if white:
                out.append((255, 255, 255, a8))
                continue
            r = int(round(clamp01(self.r[i] / a) * 255.0))
            g = int(round(clamp01(self.g[i] / a) * 255.0))
            b = int(round(clamp01(self.b[i] / a) * 255.0))
            out.append((r, g, b, a8))
        return out


# ---------------------------------------------------------------- distance functions

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    def d(x, y):
        dx, dy = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(dx, dy)
        if k == 0.0:
            return -min(rx, ry)
        # first-order distance estimate, good enough for anti-aliasing
        g = math.hypot(dx / rx, dy / ry)
        return (k - 1.0) * k / g if g > 0 else 0.0
    return d


def rrect(x0, y0, x1, y1, rad):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - rad, (y1 - y0) / 2.0 - rad

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - rad
    return d


def rotated(dist, cx, cy, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def d(x, y):
        dx, dy = x - cx, y - cy
        return dist(cx + dx * c + dy * s, cy - dx * s + dy * c)
    return d


def capsule(ax, ay, bx, by, r):
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy

    def d(x, y):
        px, py = x - ax, y - ay
        t = 0.0 if ll == 0 else max(0.0, min(1.0, (px * vx + py * vy) / ll))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    pts = list(points)
    n = len(pts)

    def d(x, y):
        best = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            ax, ay = pts[j]
            bx, by = pts[i]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            ll = ex * ex + ey * ey
            t = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
            j = i
        return -best if inside else best
    return d


def union(*ds):
    return lambda x, y: min(f(x, y) for f in ds)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def stroke(dist, width):
    return lambda x, y: abs(dist(x, y)) - width / 2.0


def offset(dist, amount):
    return lambda x, y: dist(x, y) - amount


def translated(dist, dx, dy):
    return lambda x, y: dist(x - dx, y - dy)


def arc(cx, cy, r, width, a0, a1):
    """A stroked arc from angle a0 to a1 (degrees, clockwise from 3 o'clock, y down), round caps."""
    span = (a1 - a0) % 360.0
    mid = math.radians(a0 + span / 2.0)
    half = math.radians(span / 2.0)
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))

    def d(x, y):
        ang = math.atan2(y - cy, x - cx)
        diff = (ang - mid + math.pi) % (2 * math.pi) - math.pi
        if abs(diff) <= half:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2.0
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - width / 2.0
    return d


def polyline(points, width):
    segs = [capsule(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], width / 2.0)
            for i in range(len(points) - 1)]
    return union(*segs)


# ---------------------------------------------------------------- stroke font

# Glyphs on a 4 x 6 grid (x 0..4, y 0..6, y down); each glyph is a list of polylines.
FONT = {
    "A": [[(0, 6), (0, 2), (2, 0), (4, 2), (4, 6)], [(0, 3.5), (4, 3.5)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (2.5, 3.5)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1.5, 2.8), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "Q": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(2.5, 4.5), (4, 6.2)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 3), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "0": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)], [(1.5, 3), (3, 3)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6)]],
    "-": [[(0.5, 3), (3.5, 3)]],
    "!": [[(2, 0), (2, 4)], [(2, 5.9), (2, 6)]],
    ".": [[(2, 5.9), (2, 6)]],
}


def text_dist(text, x, y, height, weight, spacing=1.6, condense=1.0):
    """Distance function of `text` with its top-left at (x, y), cap height `height`; `condense`
    narrows the letters (not the spacing)."""
    s = height / 6.0
    sx = s * condense
    parts = []
    cx = x
    for ch in text:
        if ch == " ":
            cx += 3.0 * s
            continue
        for line in FONT[ch]:
            pts = [(cx + px * sx, y + py * s) for px, py in line]
            parts.append(polyline(pts, weight))
        cx += 4.0 * sx + spacing * s
    return union(*parts)


def text_width(text, height, spacing=1.6, condense=1.0):
    """Width of the strokes' centre lines; the ink reaches half a weight further on each side."""
    s = height / 6.0
    w = 0.0
    for ch in text:
        w += 3.0 * s if ch == " " else 4.0 * s * condense + spacing * s
    return w - spacing * s


# ---------------------------------------------------------------- shading

def face_shade(x0, y0, x1, y1, base=132, spread=40, highlight=22):
    """Neutral grey, light at the upper left and darker at the lower right, with one soft highlight."""
    w, h = x1 - x0, y1 - y0
    hx, hy = x0 + w * 0.32, y0 + h * 0.28
    hr = max(w, h) * 0.45

    def c(x, y):
        t = ((x - x0) / w + (y - y0) / h) / 2.0
        v = base + spread / 2.0 - spread * t
        d = math.hypot((x - hx) / hr, (y - hy) / hr)
        v += highlight * math.exp(-d * d * 2.0)
        v = max(0, min(255, v))
        return (v, v, v)
    return c


def linear(c0, c1, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy

    def c(x, y):
        t = clamp01(((x - x0) * dx + (y - y0) * dy) / ll)
        return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(3))
    return c


def shaded(color, amount=0.18, box=None):
    """`color` lightened at the upper left and darkened at the lower right of `box`."""
    x0, y0, x1, y1 = box

    def c(x, y):
        t = ((x - x0) / max(1, x1 - x0) + (y - y0) / max(1, y1 - y0)) / 2.0
        k = 1.0 + amount * (1.0 - 2.0 * t)
        return tuple(max(0, min(255, v * k)) for v in color)
    return c


# ---------------------------------------------------------------- blur

def gaussian_blur(alpha, w, h, sigma):
    rad = max(1, int(math.ceil(sigma * 3)))
    ker = [math.exp(-(i * i) / (2 * sigma * sigma)) for i in range(-rad, rad + 1)]
    s = sum(ker)
    ker = [k / s for k in ker]
    tmp = [0.0] * (w * h)
    for y in range(h):
        row = y * w
        for x in range(w):
            acc = 0.0
            for k, kv in enumerate(ker):
                xx = x + k - rad
                if 0 <= xx < w:
                    acc += alpha[row + xx] * kv
            tmp[row + x] = acc
    out = [0.0] * (w * h)
    for y in range(h):
        for x in range(w):
            acc = 0.0
            for k, kv in enumerate(ker):
                yy = y + k - rad
                if 0 <= yy < h:
                    acc += tmp[yy * w + x] * kv
            out[y * w + x] = acc
    return out


def coverage_plane(dist, w, h):
    return [clamp01(0.5 - dist(x + 0.5, y + 0.5)) for y in range(h) for x in range(w)]


# ---------------------------------------------------------------- TGA writer

def write_tga(path, w, h, pixels, alpha=True):
    """Run-length true-colour TGA, bottom-up, packets never crossing a row, with a 2.0 footer."""
    depth = 32 if alpha else 24
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, w, h, depth, 8 if alpha else 0)
    body = bytearray()
    for y in range(h - 1, -1, -1):
        row = pixels[y * w:(y + 1) * w]
        enc = [bytes((b, g, r, a)) if alpha else bytes((b, g, r)) for (r, g, b, a) in row]
        i = 0
        while i < w:
            j = i + 1
            while j < w and j - i < 128 and enc[j] == enc[i]:
                j += 1
            if j - i >= 2:
                body.append(0x80 | (j - i - 1))
                body += enc[i]
                i = j
                continue
            j = i + 1
            while j < w and j - i < 128 and not (j + 1 < w and enc[j] == enc[j + 1]):
                j += 1
            body.append(j - i - 1)
            for k in range(i, j):
                body += enc[k]
            i = j
    footer = struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0"
    with open(path, "wb") as f:
        f.write(header + bytes(body) + footer)


# ---------------------------------------------------------------- the images

IMAGES = {}      # number -> (w, h, pixels, alpha)
WHITE_MASKS = set()


def emit(number, canvas, white=False, alpha=True):
    IMAGES[number] = (canvas.w, canvas.h, canvas.rgba8(white=white), alpha)
    if white:
        WHITE_MASKS.add(number)


# Skin styles: number of face, shadow, tab; face size; corner radius (None = circle).
SKINS = [
    # style, face, shadow, tab, w, h, radius, split
    (0, 132, None, None, 7, 7, None, None),
    (1, 133, None, None, 40, 40, 8, None),
    (2, 136, 137, None, 15, 15, None, None),
    (3, 138, 139, 140, 46, 46, 12, None),
    (4, 141, 142, 143, 50, 50, 18, None),
    (5, 152, 153, None, 70, 70, 17, None),
    (6, 157, 158, None, 90, 90, 26, None),
    (7, 149, 150, 151, 70, 50, 15, None),
    (8, 159, 160, None, 100, 50, 17, None),
    (9, 163, 164, None, 170, 50, 17, None),
    (10, 161, 162, None, 90, 60, 15, None),
    (11, 144, 145, None, 50, 100, 17, "h"),
]


def face_shape(w, h, radius, ox=0.0, oy=0.0):
    if radius is None:
        return circle(ox + w / 2.0, oy + h / 2.0, w / 2.0 - 0.1)
    return rrect(ox + 0.1, oy + 0.1, ox + w - 0.1, oy + h - 0.1, radius)


def draw_face(w, h, radius, split=None, base=132):
    c = Canvas(w, h)
    shape = face_shape(w, h, radius)
    c.paint(shape, face_shade(0, 0, w, h, base=base))
    # a thin rim: lighter on the upper left, darker on the lower right
    if min(w, h) >= 14:
        inner = offset(shape, 1.2)
        rim = intersect(shape, lambda x, y: -inner(x, y))
        c.paint(intersect(rim, lambda x, y: (x / w + y / h) - 0.9), (175, 175, 175), 0.35)
        c.paint(intersect(rim, lambda x, y: 1.1 - (x / w + y / h)), (70, 70, 70), 0.35)
    if split == "h":
        c.paint(rrect(6, h / 2.0 - 0.7, w - 6, h / 2.0 + 0.7, 0.7), (92, 92, 92), 0.8)
        c.paint(rrect(6, h / 2.0 + 0.7, w - 6, h / 2.0 + 1.7, 0.5), (170, 170, 170), 0.5)
    return c


def draw_shadow(w, h, radius, pad=10, peak=0.47):
    sw, sh = w + pad, h + pad
    shape = face_shape(w, h, radius, 5.5, 5.5)
    plane = coverage_plane(shape, sw, sh)
    blurred = gaussian_blur(plane, sw, sh, 1.9)
    c = Canvas(sw, sh)
    c.set_alpha([v * peak for v in blurred])
    return c


def draw_tab(w, h, radius):
    tw, th = w + 4, h + 4
    shape = face_shape(w, h, radius, 2.0, 2.0)
    ring = intersect(lambda x, y: shape(x, y) - 2.0, lambda x, y: -shape(x, y))
    c = Canvas(tw, th)
    c.paint(ring, (255, 255, 255))
    return c


def make_skins():
    for style, face, shadow, tab, w, h, radius, split in SKINS:
        if style == 0:
            c = Canvas(7, 7)
            c.paint(circle(3.5, 3.5, 3.45), face_shade(0, 0, 7, 7, base=150, spread=70, highlight=30))
            emit(face, c)
            continue
        emit(face, draw_face(w, h, radius, split))
        if shadow:
            emit(shadow, draw_shadow(w, h, radius), white=True)
        if tab:
            emit(tab, draw_tab(w, h, radius), white=True)


def make_glows():
    c = Canvas(13, 13)
    alpha = []
    for y in range(13):
        for x in range(13):
            d = math.hypot(x + 0.5 - 6.5, y + 0.5 - 6.5)
            alpha.append(0.0 if d > 6.5 else math.exp(-(d * d) / (2 * 2.6 * 2.6)) * clamp01((6.5 - d) / 1.5))
    c.set_alpha(alpha)
    emit(134, c, white=True)

    c = Canvas(21, 21)
    alpha = []
    for y in range(21):
        for x in range(21):
            d = math.hypot(x + 0.5 - 10.5, y + 0.5 - 10.5)
            g = math.exp(-(d * d) / (2 * 4.0 * 4.0))
            alpha.append((252.0 / 255.0) * g * clamp01((10.5 - d) / 3.0))
    c.set_alpha(alpha)
    emit(135, c, white=True)


def make_portal():
    w, h = 136, 60
    emit(165, draw_face(w, h, 14, base=128))
    emit(166, draw_shadow(w, h, 14, pad=8, peak=0.5), white=True)


def make_borders():
    length = 32

    def profile(t):
        # t: distance from the outer edge in pixels; soft rounded rise over the first 8 px
        if t <= 2.0:
            return 0.0
        u = clamp01((t - 2.0) / 7.0)
        return math.sin(u * math.pi / 2.0) ** 1.5

    for number, vertical, outer_first in ((167, True, True), (168, False, True),
                                          (169, True, False), (170, False, False)):
        w, h = (20, length) if vertical else (length, 20)
        c = Canvas(w, h)
        alpha = []
        for y in range(h):
            for x in range(w):
                pos = (x if vertical else y) + 0.5
                t = pos if outer_first else 20.0 - pos
                alpha.append(profile(t))
        c.set_alpha(alpha)
        emit(number, c, white=True)


LIGHT = (236, 238, 240)
DARK = (34, 36, 40)


def outlined(c, shape, fill, outline=DARK, width=1.2, opacity=1.0):
    c.paint(offset(shape, width), outline, opacity)
    c.paint(shape, fill, opacity)


def make_arrows():
    # 172 up, 174 down: 16 x 13; 171 left, 173 right: 13 x 16.
    def tri(points):
        return offset(polygon(points), 0.6)

    up = tri([(8.0, 2.0), (14.0, 10.2), (2.0, 10.2)])
    down = tri([(8.0, 11.0), (14.0, 2.8), (2.0, 2.8)])
    left = tri([(2.0, 8.0), (10.2, 2.0), (10.2, 14.0)])
    right = tri([(11.0, 8.0), (2.8, 2.0), (2.8, 14.0)])
    for number, shape, w, h in ((172, up, 16, 13), (174, down, 16, 13), (171, left, 13, 16), (173, right, 13, 16)):
        c = Canvas(w, h)
        outlined(c, shape, shaded(LIGHT, 0.06, (0, 0, w, h)), width=1.3)
        emit(number, c)

    # 175: left and right arrows, one in each half of a 60 x 50 picture
    c = Canvas(60, 50)
    l = tri([(6.0, 25.0), (18.0, 16.0), (18.0, 34.0)])
    r = tri([(54.0, 25.0), (42.0, 16.0), (42.0, 34.0)])
    outlined(c, l, LIGHT, width=1.4)
    outlined(c, r, LIGHT, width=1.4)
    emit(175, c)

    # 176: up arrow in the upper half, down arrow in the lower half of 50 x 80
    c = Canvas(50, 80)
    u = tri([(25.0, 10.0), (36.0, 26.0), (14.0, 26.0)])
    d = tri([(25.0, 70.0), (36.0, 54.0), (14.0, 54.0)])
    outlined(c, u, LIGHT, width=1.4)
    outlined(c, d, LIGHT, width=1.4)
    emit(176, c)


# Meter colours: the looks' own green, yellow and red (colour words 0x00FF00, 0x00FFFF, 0x2828FF).
METER_GREEN = (0, 255, 0)
METER_YELLOW = (255, 255, 0)
METER_RED = (255, 40, 40)
UNLIT_BG = (22, 24, 26)
UNLIT_SEG = (46, 49, 52)
YELLOW_FROM_DB = -18.0     # quieter than this the bar is green
RED_FROM_DB = -6.0         # louder than this it is red
BLEND_PX = 2.0             # half width of the soft change between two colours


def segment_scale(d, length):
    """Pixels from the 0 dB end of a strip `length` long at d dB (the three-segment scale of
    type-1 strips, 8 units per dB): two thirds of the length for the first 24 dB, two thirds of
    the rest for the next 16, the remainder for the last 20."""
    v = int(round(d * 8))
    if v >= 0:
        return 0
    if v <= -480:
        return length
    q1 = ((2 * length) // 3) // 24
    p1 = int(min(-v, 192) // 8 * q1)
    if v >= -192:
        return p1
    q2 = ((2 * (length - p1)) // 3) // 16
    p2 = int((min(-v, 320) - 192) // 8 * q2 + p1)
    if v >= -320:
        return p2
    return int((-v - 320) * (length - p2) // 160 + p2)


def quadratic_scale(d, length):
    """Pixels from the 0 dB end at d dB on the quadratic scale of type-0 strips."""
    if d >= 0:
        return 0
    if d < -60:
        return length
    s = 1.0 - d / -60.0
    return int((length - 1) - (length - 1) * s * s)


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def zone_colour(distance, red_end, yellow_end):
    """The lit colour at `distance` pixels from the 0 dB end: red up to the -6 dB point, yellow up
    to the -18 dB point, green beyond, each change softened over a few pixels."""
    if distance < red_end - BLEND_PX:
        return METER_RED
    if distance < red_end + BLEND_PX:
        return mix(METER_RED, METER_YELLOW, (distance - red_end + BLEND_PX) / (2 * BLEND_PX))
    if distance < yellow_end - BLEND_PX:
        return METER_YELLOW
    if distance < yellow_end + BLEND_PX:
        return mix(METER_YELLOW, METER_GREEN, (distance - yellow_end + BLEND_PX) / (2 * BLEND_PX))
    return METER_GREEN


def make_meter_pair(unlit_no, lit_no, w, h, vertical, scale, seg=3, gap=1):
    """An unlit and a lit image on one segment grid. Vertical strips have their 0 dB end at the
    top; horizontal strips at their right end, so their colours are placed for a strip as wide as
    the image (strips use the image from its top-left corner)."""
    length = h if vertical else w
    red_end = scale(RED_FROM_DB, length) + 0.5
    yellow_end = scale(YELLOW_FROM_DB, length) + 0.5
    period = seg + gap
    unlit, lit = Canvas(w, h), Canvas(w, h)

    def colour(x, y, lit_on):
        along = y if vertical else x
        across = (x + 0.5) / w if vertical else (y + 0.5) / h
        distance = along + 0.5 if vertical else w - along - 0.5
        zone = zone_colour(distance, red_end, yellow_end)
        if (along % period) >= seg:
            # The gaps between segments: darker than either, with a trace of the zone when lit.
            return mix((12, 13, 14), zone, 0.12) if lit_on else UNLIT_BG
        # A rounded shade across the strip: brightest a third of the way over.
        shade = 1.0 - 0.35 * (across - 0.35) ** 2 * 4
        if not lit_on:
            base = mix(UNLIT_SEG, zone, 0.10)
            return tuple(min(255, c * shade) for c in base)
        return tuple(min(255, c * (0.78 + 0.22 * shade)) for c in zone)

    unlit.fill_opaque(lambda x, y: colour(x, y, False))
    lit.fill_opaque(lambda x, y: colour(x, y, True))
    emit(unlit_no, unlit)
    emit(lit_no, lit)


def make_meters():
    make_meter_pair(177, 178, 40, 10, False, quadratic_scale)
    make_meter_pair(179, 180, 200, 12, False, segment_scale)
    make_meter_pair(181, 182, 20, 200, True, segment_scale)
    make_meter_pair(183, 184, 20, 350, True, segment_scale)
    make_meter_pair(257, 258, 6, 40, True, quadratic_scale, seg=2, gap=1)

    # Overlays: thin dark segment gaps and a faint gloss along one side.
    c = Canvas(48, 480)
    for y in range(480):
        for x in range(48):
            i = y * 48 + x
            a = 0.0
            rgb = (0, 0, 0)
            if y % 4 == 3:
                a = 0.28
            else:
                g = 0.16 * math.exp(-((x - 6.0) ** 2) / 18.0)
                if g > 0.01:
                    a, rgb = g, (255, 255, 255)
            c.r[i], c.g[i], c.b[i], c.a[i] = rgb[0] / 255 * a, rgb[1] / 255 * a, rgb[2] / 255 * a, a
    emit(185, c)
    c = Canvas(480, 48)
    for y in range(48):
        for x in range(480):
            i = y * 480 + x
            a = 0.0
            rgb = (0, 0, 0)
            if x % 4 == 3:
                a = 0.28
            else:
                g = 0.16 * math.exp(-((y - 4.0) ** 2) / 8.0)
                if g > 0.01:
                    a, rgb = g, (255, 255, 255)
            c.r[i], c.g[i], c.b[i], c.a[i] = rgb[0] / 255 * a, rgb[1] / 255 * a, rgb[2] / 255 * a, a
    emit(186, c)


def helm_wheel(cx, cy, r, spokes=8):
    """The program's emblem: a ship's wheel, as a distance function."""
    parts = [stroke(circle(cx, cy, r * 0.72), r * 0.16), circle(cx, cy, r * 0.2)]
    for k in range(spokes):
        a = math.radians(k * 360.0 / spokes + 22.5)
        parts.append(capsule(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), r * 0.075))
        parts.append(circle(cx + r * 0.93 * math.cos(a), cy + r * 0.93 * math.sin(a), r * 0.1))
    return union(*parts)


# Where the portal draws its "Auto" marker over the portal picture (187, 188), in the picture's
# own coordinates (the picture sits at 20, 4 of the portal): the label's rectangle and the two
# lamps (7 x 7 sockets with 13 x 13 dots centred on them). The lettering keeps clear of them.
PORTAL_LABEL = (60, 0, 96, 15)
PORTAL_LAMPS = (72, 14, 86, 41)


def make_emblems():
    w, h = 96, 52
    outline, weight, cap = 1.1, 1.9, 10.0
    margin = outline + weight / 2.0            # ink beyond a stroke's centre line
    wheel_r = 14.0
    wheel_cx = 2.0 + outline + 1.03 * wheel_r  # the rim's knobs reach 1.03 r
    word_left = wheel_cx + 1.03 * wheel_r + outline + 2.0 + margin
    word_right = PORTAL_LAMPS[0] - 2.0 - margin
    condense = 1.0
    while word_left + text_width("HELM", cap, 1.0, condense) > word_right:
        condense -= 0.01
    word_top = (h - cap) / 2.0
    for number, colour in ((188, (86, 150, 214)), (187, (200, 168, 88))):
        c = Canvas(w, h)
        wheel = helm_wheel(wheel_cx, h / 2.0, wheel_r)
        word = text_dist("HELM", word_left, word_top, cap, weight, 1.0, condense)
        for shape in (wheel, word):
            c.paint(offset(shape, outline), DARK)
        box = (wheel_cx - wheel_r, h / 2.0 - wheel_r, wheel_cx + wheel_r, h / 2.0 + wheel_r)
        c.paint(wheel, shaded(colour, 0.2, box))
        c.paint(word, LIGHT)
        emit(number, c)

    # 212: the picture of the update display
    w, h = 200, 80
    c = Canvas(w, h)
    wheel = helm_wheel(40, 40, 34)
    word = text_dist("HELM", 86, 26, 28, 4.5, 1.3)
    for shape in (wheel, word):
        c.paint(offset(shape, 1.6), DARK)
    c.paint(wheel, shaded((86, 150, 214), 0.2, (6, 6, 74, 74)))
    c.paint(word, LIGHT)
    emit(212, c)

    # 214: caption picture, fits the 18-px caption band at (10, 5)
    w, h = 56, 10
    c = Canvas(w, h)
    wheel = helm_wheel(5, 5, 4.6, spokes=6)
    word = text_dist("HELM", 14, 1.5, 7, 1.3, 1.3)
    c.paint(wheel, (130, 180, 230))
    c.paint(offset(word, 0.7), DARK)
    c.paint(word, LIGHT)
    emit(214, c)

    # 215, 216: minimise and close glyphs for a 15-px round caption button
    c = Canvas(9, 9)
    c.paint(offset(capsule(2.0, 6.5, 7.0, 6.5, 0.8), 0.9), DARK)
    c.paint(capsule(2.0, 6.5, 7.0, 6.5, 0.8), LIGHT)
    emit(215, c)
    c = Canvas(9, 9)
    x = union(capsule(2.2, 2.2, 6.8, 6.8, 0.75), capsule(6.8, 2.2, 2.2, 6.8, 0.75))
    c.paint(offset(x, 0.9), DARK)
    c.paint(x, LIGHT)
    emit(216, c)


# Device pictures: a front panel seen straight on.
def device_picture(kind, tone, accent):
    w, h = 76, 60
    c = Canvas(w, h)
    units = {"frame3": 3, "frame2": 2, "unit": 1, "desk": 0}[kind["form"]]
    if units:
        bh = 14 * units + 6
        y0 = (h - bh) / 2.0
        body = (4.0, y0, 72.0, y0 + bh)
    else:
        body = (8.0, 16.0, 68.0, 50.0)
    box = rrect(body[0], body[1], body[2], body[3], 3.0)
    c.paint(offset(box, 1.4), DARK)
    c.paint(box, shaded(tone, 0.16, body))
    x0, y0, x1, y1 = body
    dark_ink = (40, 42, 46) if sum(tone) > 380 else (200, 204, 208)
    if units:
        # rack ears
        for ex in (x0 + 3.5, x1 - 3.5):
            c.paint(circle(ex, y0 + 4.0, 1.2), dark_ink, 0.7)
            c.paint(circle(ex, y1 - 4.0, 1.2), dark_ink, 0.7)
    slots = kind.get("slots", 0)
    if slots:
        sx0, sx1 = x0 + 10, x1 - 24
        step = (sx1 - sx0) / slots
        for k in range(slots):
            sx = sx0 + k * step
            c.paint(rrect(sx + 0.6, y0 + 4, sx + step - 0.6, y1 - 4, 1.0), dark_ink, 0.28)
            c.paint(circle(sx + step / 2.0, y0 + 7, 1.0), (90, 220, 110))
        disp = (x1 - 21, y0 + 4, x1 - 7, y0 + 12)
    else:
        disp = kind.get("display", (x0 + 10, y0 + 4, x0 + 34, y1 - 4) if units else (x0 + 6, y0 + 6, x0 + 30, y0 + 20))
    dshape = rrect(disp[0], disp[1], disp[2], disp[3], 1.2)
    c.paint(offset(dshape, 0.8), (20, 22, 26))
    c.paint(dshape, linear(tuple(min(255, v + 40) for v in accent), accent, disp[0], disp[1], disp[2], disp[3]))
    extra = kind.get("extra")
    if extra == "meters":
        for k in range(4):
            mx = x1 - 28 + k * 4
            c.paint(rrect(mx, y0 + 3.5, mx + 2.5, y1 - 3.5, 0.6), (20, 22, 26))
            c.paint(rrect(mx, y1 - 3.5 - (4 + 3 * k) % 10 - 1, mx + 2.5, y1 - 3.5, 0.6), (90, 220, 110))
    elif extra == "knob":
        c.paint(offset(circle(x1 - 14, (y0 + y1) / 2, 5.5), 1.0), DARK)
        c.paint(circle(x1 - 14, (y0 + y1) / 2, 5.5), shaded((170, 174, 180), 0.25, (x1 - 20, y0, x1 - 8, y1)))
    elif extra == "bigknob":
        kx, ky = x1 - 17, (y0 + y1) / 2
        c.paint(offset(circle(kx, ky, 11), 1.0), DARK)
        c.paint(circle(kx, ky, 11), shaded((176, 180, 186), 0.25, (kx - 11, ky - 11, kx + 11, ky + 11)))
        c.paint(capsule(kx, ky, kx - 5, ky - 7, 1.1), (40, 42, 46))
    elif extra == "dial":
        kx, ky = x1 - 15, (y0 + y1) / 2
        c.paint(circle(kx, ky, 6.5), (20, 22, 26))
        c.paint(arc(kx, ky, 4.5, 1.6, 135, 45), accent)
    elif extra == "buttons":
        for k in range(3):
            c.paint(rrect(x1 - 30 + k * 7, y0 + 5, x1 - 25 + k * 7, y1 - 5, 1.0), dark_ink, 0.5)
    glyph = kind.get("glyph")
    if glyph == "wave":
        pts = [(disp[0] + 2 + i * 0.5, (disp[1] + disp[3]) / 2 + 2.2 * math.sin(i * 0.45)) for i in range(int((disp[2] - disp[0] - 4) * 2))]
        c.paint(polyline(pts, 0.9), (20, 22, 26), 0.8)
    elif glyph == "bars":
        for k in range(5):
            bx = disp[0] + 3 + k * 4
            c.paint(rrect(bx, disp[3] - 2 - (2 + (k * 3) % 6), bx + 2, disp[3] - 2, 0.3), (20, 22, 26), 0.7)
    elif glyph == "surround":
        mx, my = (disp[0] + disp[2]) / 2, (disp[1] + disp[3]) / 2
        for ang in (-150, -90, -30, 30, 150):
            a = math.radians(ang)
            c.paint(circle(mx + 7 * math.cos(a), my + 3.4 * math.sin(a), 1.0), (20, 22, 26), 0.8)
    emit(kind["no"], c)


DEVICES = [
    {"no": 189, "form": "frame3", "slots": 4, "tone": (206, 210, 214), "accent": (70, 140, 220)},
    {"no": 190, "form": "frame3", "slots": 4, "tone": (78, 82, 88), "accent": (70, 160, 230)},
    {"no": 191, "form": "frame3", "slots": 6, "tone": (196, 200, 206), "accent": (60, 190, 170)},
    {"no": 192, "form": "frame2", "slots": 3, "tone": (206, 210, 214), "accent": (70, 140, 220)},
    {"no": 193, "form": "frame2", "slots": 3, "tone": (78, 82, 88), "accent": (70, 160, 230)},
    {"no": 194, "form": "unit", "tone": (190, 196, 202), "accent": (210, 120, 60), "extra": "knob", "glyph": "bars"},
    {"no": 195, "form": "unit", "tone": (190, 196, 202), "accent": (90, 160, 220), "extra": "buttons", "glyph": "wave"},
    {"no": 196, "form": "unit", "tone": (84, 88, 96), "accent": (220, 170, 60), "extra": "meters", "glyph": "bars"},
    {"no": 197, "form": "unit", "tone": (84, 88, 96), "accent": (120, 200, 110), "extra": "dial", "glyph": "bars"},
    {"no": 198, "form": "unit", "tone": (200, 204, 210), "accent": (70, 140, 220), "extra": "meters", "glyph": "bars"},
    {"no": 221, "form": "unit", "tone": (200, 204, 210), "accent": (150, 110, 210), "extra": "knob", "glyph": "surround"},
    {"no": 222, "form": "unit", "tone": (84, 88, 96), "accent": (230, 160, 50), "extra": "meters", "glyph": "bars"},
    {"no": 223, "form": "desk", "tone": (120, 126, 134), "accent": (90, 190, 120), "extra": "bigknob", "glyph": "bars"},
    {"no": 224, "form": "unit", "tone": (84, 88, 96), "accent": (80, 170, 220), "extra": "buttons", "glyph": "wave"},
]


def make_devices():
    for d in DEVICES:
        device_picture(d, d["tone"], d["accent"])


def make_dialog_symbols():
    c = Canvas(48, 48)
    disc = circle(24, 24, 21)
    c.paint(offset(disc, 1.4), DARK)
    c.paint(disc, shaded((64, 128, 214), 0.2, (3, 3, 45, 45)))
    c.paint(circle(24, 14.5, 3.0), (250, 250, 250))
    c.paint(rrect(21.3, 20, 26.7, 36, 1.8), (250, 250, 250))
    emit(199, c)

    c = Canvas(48, 48)
    tri = offset(polygon([(24, 4.5), (44.5, 41.5), (3.5, 41.5)]), 2.0)
    c.paint(offset(tri, 1.4), DARK)
    c.paint(tri, shaded((236, 180, 40), 0.16, (2, 2, 46, 44)))
    c.paint(capsule(24, 16, 24, 29, 2.6), (40, 30, 20))
    c.paint(circle(24, 35.5, 2.8), (40, 30, 20))
    emit(200, c)


def make_fine_pattern():
    w, h = 160, 480
    c = Canvas(w, h)
    alpha = []
    for y in range(h):
        for x in range(w):
            t = (x + y) % 6
            alpha.append(1.0 if t < 2 else (0.35 if t == 2 else 0.0))
    c.set_alpha(alpha)
    emit(201, c, white=True)


def make_panner_grid():
    n = 261
    c = Canvas(n, n)
    m = n / 2.0
    grid = union(stroke(rrect(0.5, 0.5, n - 0.5, n - 0.5, 0.01), 1.0),
                 stroke(circle(m, m, m - 1.0), 1.0),
                 capsule(m, 0.5, m, n - 0.5, 0.5),
                 capsule(0.5, m, n - 0.5, m, 0.5))
    c.paint(grid, (0, 0, 0))
    emit(202, c)

    # 203: a finer companion grid (quarter lines and rings), also black on transparent
    c = Canvas(n, n)
    parts = [stroke(circle(m, m, (m - 1.0) * k / 4.0), 1.0) for k in (1, 2, 3)]
    for k in (1, 3):
        p = n * k / 4.0
        parts += [capsule(p, 0.5, p, n - 0.5, 0.5), capsule(0.5, p, n - 0.5, p, 0.5)]
    c.paint(union(*parts), (0, 0, 0), 0.6)
    emit(203, c)


def speaker_mark(x, y, w=9.0, h=6.0):
    return stroke(rrect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, 1.2), 1.4)


def make_room_drawings():
    def rect_room(number, centre, rear_centre):
        w, h = 128, 130
        c = Canvas(w, h)
        parts = [stroke(rrect(8, 10, w - 8, h - 6, 2.0), 1.6),
                 capsule(30, 18, w - 30, 18, 1.0)]         # screen
        labels = []
        parts += [speaker_mark(30, 26), speaker_mark(w - 30, 26)]
        labels += [("L", 26.5, 31.5), ("R", w - 33.5, 31.5)]
        if centre:
            parts.append(speaker_mark(w / 2, 26))
            labels.append(("C", w / 2 - 3.5, 31.5))
        for k in range(4):
            yy = 52 + k * 15
            parts += [speaker_mark(14, yy, 5, 9), speaker_mark(w - 14, yy, 5, 9)]
        labels += [("SL", 21, 76), ("SR", w - 21 - text_width("SR", 8, 1.4), 76)]
        if rear_centre:
            parts += [speaker_mark(w / 2 - 14, h - 14), speaker_mark(w / 2 + 14, h - 14)]
            labels.append(("SC", w / 2 - 10, h - 33))
        # the seats
        parts.append(stroke(ellipse(w / 2, 80, 17, 11), 1.2))
        for lbl, lx, ly in labels:
            parts.append(text_dist(lbl, lx, ly, 8, 1.4, 1.4))
        c.paint(union(*parts), (255, 255, 255))
        emit(number, c, white=True)

    rect_room(204, False, False)
    rect_room(205, True, False)
    rect_room(206, False, True)
    rect_room(207, True, True)

    def round_room(number, w, h, speakers):
        c = Canvas(w, h)
        cx, cy = w / 2.0, h / 2.0 + 4
        r = min(w, h) / 2.0 - 10
        parts = [stroke(circle(cx, cy, r), 1.6), stroke(circle(cx, cy, 4.0), 1.2)]
        for lbl, ang in speakers:
            a = math.radians(ang - 90)
            sx, sy = cx + r * math.cos(a), cy + r * math.sin(a)
            mark = rotated(rrect(sx - 5, sy - 3.5, sx + 5, sy + 3.5, 1.2), sx, sy, ang)
            parts.append(stroke(mark, 1.4))
            tx, ty = cx + (r - 18) * math.cos(a), cy + (r - 18) * math.sin(a)
            parts.append(text_dist(lbl, tx - text_width(lbl, 8, 1.4) / 2, ty - 4, 8, 1.4, 1.4))
        c.paint(union(*parts), (255, 255, 255))
        emit(number, c, white=True)

    round_room(208, 104, 118, [("L", -30), ("R", 30)])
    round_room(209, 130, 118, [("L", -30), ("R", 30), ("SL", -110), ("SR", 110)])
    round_room(210, 130, 118, [("L", -30), ("C", 0), ("R", 30), ("SL", -110), ("SR", 110)])
    # 211: companion drawing: rectangular stereo room
    w, h = 128, 130
    c = Canvas(w, h)
    parts = [stroke(rrect(8, 10, w - 8, h - 6, 2.0), 1.6), capsule(30, 18, w - 30, 18, 1.0),
             speaker_mark(30, 26), speaker_mark(w - 30, 26), stroke(ellipse(w / 2, 80, 17, 11), 1.2),
             text_dist("L", 26.5, 31.5, 8, 1.4, 1.4), text_dist("R", w - 33.5, 31.5, 8, 1.4, 1.4)]
    c.paint(union(*parts), (255, 255, 255))
    emit(211, c, white=True)


def make_badges():
    # 217: wordmark badge of the high-resolution EQ editors (mask)
    c = Canvas(150, 28)
    word = text_dist("FINE EQ", 4, 5, 18, 3.0, 1.5)
    c.paint(word, (255, 255, 255))
    c.paint(stroke(rrect(118, 4, 146, 24, 4), 1.5), (255, 255, 255))
    c.paint(polyline([(122, 18), (127, 11), (132, 16), (137, 9), (142, 13)], 1.6), (255, 255, 255))
    emit(217, c, white=True)

    # 218: watermark badge part A (colour picture) and 219: part B (mask wordmark)
    c = Canvas(40, 40)
    disc = circle(20, 20, 17)
    c.paint(offset(disc, 1.3), DARK)
    c.paint(disc, shaded((60, 150, 170), 0.2, (3, 3, 37, 37)))
    for k, rr in enumerate((5.0, 9.0, 13.0)):
        c.paint(arc(20, 20, rr, 1.8, 200, 340), (235, 240, 242), 0.9 - 0.2 * k)
    c.paint(circle(20, 22, 2.2), (235, 240, 242))
    emit(218, c)
    c = Canvas(104, 40)
    word = text_dist("TRACE", 4, 11, 18, 3.0, 1.5)
    c.paint(word, (255, 255, 255))
    emit(219, c, white=True)


def make_lamp_sheet():
    n = 243
    cx, cy = 121.0, 121.0
    c = Canvas(n, n)
    seeds = []
    for k in range(100):
        ang = 90.0 + 270.0 * k / 99.0          # degrees clockwise from 3 o'clock, y down: 90 = 6 o'clock
        a = math.radians(ang)
        r_mid = 117.0
        sx, sy = cx + r_mid * math.cos(a), cy + r_mid * math.sin(a)
        seeds.append((int(math.floor(sx)), int(math.floor(sy))))
        lamp = rotated(rrect(sx - 4.0, sy - 1.15, sx + 4.0, sy + 1.15, 1.0), sx, sy, ang)
        c.paint(lamp, (255, 255, 255), 1.0, (sx - 6, sy - 6, sx + 6, sy + 6))
    # grey level = coverage, on black; alpha equals the grey level; faint fringes dropped so
    # that no two lamps touch
    for i in range(n * n):
        a = c.a[i]
        if a < 0.12:
            a = 0.0
        c.r[i] = c.g[i] = c.b[i] = a * a      # premultiplied grey a with alpha a
        c.a[i] = a
    emit(220, c)
    check_lamp_sheet(c, seeds)
    header = os.path.join(HERE, "LampSheetSeeds.h")
    with open(header, "w") as f:
        f.write("#pragma once\n\n")
        f.write("// Seed points (x, y) of the 100 lamps of image 220, in lamp order: clockwise from\n")
        f.write("// 6 o'clock through 9 and 12 to 3 o'clock. Generated by resources/make_artwork.py.\n")
        f.write("constexpr int LAMP_SHEET_SEED_COUNT = 100;\n")
        f.write("constexpr int LAMP_SHEET_SEEDS[LAMP_SHEET_SEED_COUNT][2] = {\n")
        for i in range(0, 100, 6):
            f.write("    " + " ".join("{%d, %d}," % s for s in seeds[i:i + 6]) + "\n")
        f.write("};\n")


def check_lamp_sheet(c, seeds):
    n = c.w
    lit = [c.a[i] > 0.0 for i in range(n * n)]
    owner = [-1] * (n * n)
    for k, (sx, sy) in enumerate(seeds):
        start = sy * n + sx
        assert lit[start], "lamp %d: seed not lit" % k
        stack = [start]
        owner[start] = k
        count = 0
        while stack:
            i = stack.pop()
            count += 1
            x, y = i % n, i // n
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < n and 0 <= yy < n:
                        j = yy * n + xx
                        if lit[j]:
                            assert owner[j] in (-1, k), "lamps %d and %d touch" % (owner[j], k)
                            if owner[j] == -1:
                                owner[j] = k
                                stack.append(j)
        assert count <= 60, "lamp %d has %d pixels" % (k, count)


def make_routing_frames():
    def frame(number, w, h, colour):
        c = Canvas(w, h)
        outer = rrect(1, 1, w - 1, h - 1, 8)
        ring = intersect(outer, lambda x, y: -offset(outer, -3.0)(x, y))
        glow = intersect(offset(outer, -3.0), lambda x, y: -offset(outer, -9.0)(x, y))
        c.paint(glow, colour, 0.18)
        c.paint(ring, colour, 0.95)
        emit(number, c)

    monitored = (90, 200, 120)
    target = (236, 170, 50)
    frame(225, 82, 86, monitored)
    frame(227, 82, 86, target)
    frame(228, 210, 86, monitored)
    frame(230, 146, 86, target)
    frame(231, 210, 86, target)


def make_speaker_pictures():
    cab = (62, 66, 72)

    def picture(number, boxes):
        c = Canvas(90, 77)
        for (x0, y0, x1, y1, drivers) in boxes:
            body = rrect(x0, y0, x1, y1, 3)
            c.paint(offset(body, 1.4), (210, 214, 218))      # light halo
            c.paint(body, shaded(cab, 0.25, (x0, y0, x1, y1)))
            for (dx, dy, r) in drivers:
                c.paint(circle(dx, dy, r + 1.2), (150, 156, 164))
                c.paint(circle(dx, dy, r), shaded((34, 36, 40), 0.3, (dx - r, dy - r, dx + r, dy + r)))
                c.paint(circle(dx, dy, r * 0.32), (120, 126, 134))
        emit(number, c)

    picture(232, [(31, 24, 59, 70, [(45, 34, 4), (45, 54, 9)])])
    picture(233, [(27, 12, 63, 72, [(45, 24, 5), (45, 51, 13)])])
    picture(234, [(23, 3, 67, 75, [(45, 14, 5), (45, 33, 9), (45, 57, 14)])])
    picture(235, [(12, 14, 78, 72, [(45, 43, 22)])])


def speaker_button(w, h, angle, sub=False):
    c = Canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    if sub:
        body = rrect(2, 2, w - 2, h - 2, 4)
        cone = circle(cx, cy, min(w, h) / 2.0 - 7)
    else:
        bw, bh = 22.0, 14.0
        body = rotated(rrect(cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2, 3), cx, cy, angle)
        a = math.radians(angle + 90)
        cone = circle(cx + 2.0 * math.cos(a), cy + 2.0 * math.sin(a), 4.0)
    c.paint(body, (255, 255, 255))
    c.erase(stroke(cone, 1.6))
    return c


def make_speaker_view():
    # Room drawings of the monitor speaker view: 216 x 186, drawn at (53, 44) of the view.
    # The speaker buttons sit around them at fixed view positions; the drawing shows the room and
    # guide lines from the listening point towards the speakers of each format.
    ox, oy = 53, 44
    lx, ly = 161 - ox, 143 - oy          # listening point in drawing coordinates
    centres = {"C": (161, 25), "FL": (97, 41), "FR": (225, 41), "SL": (34, 152), "SR": (287, 152),
               "SUL": (41, 196), "SUR": (280, 196), "BL": (71, 241), "BR": (250, 241)}

    def room(number, names):
        c = Canvas(216, 186)
        parts = [stroke(rrect(12, 14, 204, 180, 10), 1.6),
                 stroke(circle(lx, ly, 26), 1.2), stroke(circle(lx, ly, 3), 1.4)]
        for n in names:
            sx, sy = centres[n][0] - ox, centres[n][1] - oy
            d = math.hypot(sx - lx, sy - ly)
            ux, uy = (sx - lx) / d, (sy - ly) / d
            guide = capsule(lx + ux * 30, ly + uy * 30, lx + ux * d, ly + uy * d, 0.6)
            parts.append(intersect(guide, rrect(16, 18, 200, 176, 8)))
        c.paint(union(*parts), (255, 255, 255))
        emit(number, c, white=True)

    room(237, ["C", "FL", "FR"])
    room(238, ["C", "FL", "FR", "SUL", "SUR"])
    room(239, ["C", "FL", "FR", "SL", "SR"])
    room(240, ["C", "FL", "FR", "SL", "SR", "BL", "BR"])

    buttons = [(241, 32, 22, 0), (242, 36, 33, -30), (243, 36, 33, 30), (244, 22, 32, -90),
               (245, 22, 32, 90), (246, 30, 36, -115), (247, 29, 36, 115), (248, 34, 35, -145),
               (249, 35, 35, 145), (250, 32, 22, 180)]
    for number, w, h, ang in buttons:
        emit(number, speaker_button(w, h, ang), white=True)
    for number in (254, 255, 256):
        emit(number, speaker_button(32, 32, 0, sub=True), white=True)

    # 251: listener mark (a head seen from above with the ear cups), 42 x 8
    c = Canvas(42, 8)
    c.paint(union(capsule(6, 4, 36, 4, 2.6), circle(21, 4, 3.8)), (255, 255, 255))
    emit(251, c, white=True)

    # 252, 253: headphone halves, 16 x 25: one ear cup and half of the head band
    for number, mirror in ((252, False), (253, True)):
        c = Canvas(16, 25)
        if not mirror:
            band = arc(15.5, 13.5, 10.5, 2.2, 180, 270)
            cup = rrect(1.5, 11.5, 8.5, 23.5, 2.5)
        else:
            band = arc(0.5, 13.5, 10.5, 2.2, 270, 360)
            cup = rrect(7.5, 11.5, 14.5, 23.5, 2.5)
        c.paint(union(band, cup), (255, 255, 255))
        emit(number, c, white=True)


def make_bargraph_backgrounds():
    def band(number, h, ticks_top, ticks_bottom):
        w = 159
        c = Canvas(w, h)
        c.paint(rrect(0, 0, w, h, 0.01), (44, 47, 52))
        c.paint(rrect(0, 0, w, 1, 0.01), (80, 84, 90))
        c.paint(rrect(0, h - 1, w, h, 0.01), (24, 26, 28))
        for k in range(0, 11):
            x = 3 + k * 15.3
            major = k % 5 == 0
            ln = (h * 0.5) if major else (h * 0.3)
            if ticks_top:
                c.paint(rrect(x - 0.5, 1, x + 0.5, 1 + ln, 0.01), (170, 176, 182), 0.9 if major else 0.6)
            if ticks_bottom:
                c.paint(rrect(x - 0.5, h - 1 - ln, x + 0.5, h - 1, 0.01), (170, 176, 182), 0.9 if major else 0.6)
        emit(number, c)

    band(259, 15, False, True)
    band(260, 12, True, True)
    band(261, 16, True, False)

    c = Canvas(153, 6)
    c.fill_opaque(lambda x, y: (150, 230, 120) if x % 3 < 2 else (40, 80, 40))
    for y in range(6):
        for x in range(153):
            i = y * 153 + x
            if x % 3 == 2:
                c.r[i] = c.g[i] = c.b[i] = c.a[i] = 0.0
    emit(262, c)


def make_dose_gauge():
    # The gauge reads clockwise from 6 o'clock over 270 degrees to 3 o'clock: the program reveals
    # the ring (264) up to the dose's angle and never hides the quarter between 3 and 6 o'clock, so
    # the ring and the scale (265) leave that quarter empty. Six equal segments of 45 degrees stand
    # for 0-10, 10-25, 25-50, 50-100, 100-300 and 300-1000 %: a major tick at each boundary and a
    # minor one in each segment's middle.
    n = 160
    cx = cy = 80.0
    open_quarter = lambda x, y: min(x - cx, y - cy)      # outside the lower right quarter

    def gauge_angle(g):
        return math.radians(90 + g)                      # artwork angle: 0 at 3 o'clock, y down

    c = Canvas(n, n)
    ring = intersect(stroke(circle(cx, cy, 66), 14), open_quarter)
    c.paint(ring, linear((240, 60, 50), (190, 20, 40), 0, 0, n, n))
    emit(264, c)

    c = Canvas(n, n)
    ticks = []
    for k in range(13):
        g = k * 22.5
        ang = gauge_angle(g)
        major = k % 2 == 0
        r0, r1 = (74.5, 79.0) if major else (74.5, 77.0)
        ticks.append(capsule(cx + r0 * math.cos(ang), cy + r0 * math.sin(ang),
                             cx + r1 * math.cos(ang), cy + r1 * math.sin(ang), 0.8 if major else 0.6))
        if major:
            r2, r3 = 57.5, 59.5
            ticks.append(capsule(cx + r2 * math.cos(ang), cy + r2 * math.sin(ang),
                                 cx + r3 * math.cos(ang), cy + r3 * math.sin(ang), 0.7))
    outline = intersect(union(stroke(circle(cx, cy, 74.5), 1.2), stroke(circle(cx, cy, 57.5), 1.2)), open_quarter)
    marks = union(outline, *ticks)
    c.paint(offset(marks, 0.9), DARK)
    c.paint(intersect(stroke(circle(cx, cy, 66), 16), open_quarter), (52, 56, 62))
    c.paint(marks, (196, 202, 208))
    emit(265, c)

    c = Canvas(22, 21)
    pole = capsule(4, 3, 4, 19, 1.0)
    flag = polygon([(5, 3), (19, 6.5), (5, 11)])
    c.paint(offset(union(pole, flag), 1.2), DARK)
    c.paint(pole, (200, 204, 210))
    c.paint(flag, shaded((236, 170, 40), 0.15, (5, 3, 19, 11)))
    emit(263, c)


def make_sweet_spots():
    for k in range(4):
        c = Canvas(25, 25)
        disc = circle(12.5, 12.5, 10.5)
        c.paint(offset(disc, 1.3), DARK)
        c.paint(disc, shaded((232, 236, 240), 0.08, (2, 2, 23, 23)))
        digit = str(k + 1)
        tw = text_width(digit, 10, 1.4)
        c.paint(text_dist(digit, 12.5 - tw / 2, 7.5, 10, 1.9, 1.4), (34, 36, 40))
        emit(266 + k, c)


def make_frame_texture():
    c = Canvas(64, 64)

    def col(x, y):
        v = 120 + 6 * math.sin((x + y) * 2 * math.pi / 8) + 4 * math.sin((x - y) * 2 * math.pi / 16)
        return (v, v + 1, v + 3)
    c.fill_opaque(col)
    emit(213, c, alpha=False)


BUILDERS = [make_skins, make_glows, make_portal, make_borders, make_arrows, make_meters, make_emblems,
            make_devices, make_dialog_symbols, make_fine_pattern, make_panner_grid, make_room_drawings,
            make_badges, make_lamp_sheet, make_routing_frames, make_speaker_pictures, make_speaker_view,
            make_bargraph_backgrounds, make_dose_gauge, make_sweet_spots, make_frame_texture]


SHEET_BACKGROUNDS = [(0, 0, 0), (0x6C, 0x70, 0x70), (0xC8, 0xCC, 0xCE)]


def write_sheet(path):
    """A contact sheet (binary PPM): every image over black, mid grey and light grey; pure alpha
    masks are shown in a mid blue so that they read on every background."""
    cells = []
    for number, (w, h, px, _) in sorted(IMAGES.items()):
        cells.append((number, min(w, 300), min(h, 300), w, px))
    pad = 6
    width = 1600
    rows, row, x, row_h = [], [], 0, 0
    for cell in cells:
        cw = cell[1] * len(SHEET_BACKGROUNDS) + pad * (len(SHEET_BACKGROUNDS) + 1)
        if x + cw > width and row:
            rows.append((row, row_h))
            row, x, row_h = [], 0, 0
        row.append((x, cell))
        x += cw
        row_h = max(row_h, cell[2] + 2 * pad)
    if row:
        rows.append((row, row_h))
    height = sum(h for _, h in rows)
    out = bytearray(bytes((40, 40, 48)) * (width * height))
    y0 = 0
    for row, row_h in rows:
        for x0, (number, cw, ch, w, px) in row:
            mask = number in WHITE_MASKS
            for k, bg in enumerate(SHEET_BACKGROUNDS):
                bx = x0 + pad + k * (cw + pad)
                for yy in range(ch):
                    for xx in range(cw):
                        r, g, b, a = px[yy * w + xx]
                        if mask:
                            r, g, b = 90, 150, 230
                        o = ((y0 + pad + yy) * width + bx + xx) * 3
                        if o + 2 >= len(out) or bx + xx >= width:
                            continue
                        al = a / 255.0
                        out[o] = int(bg[0] * (1 - al) + r * al)
                        out[o + 1] = int(bg[1] * (1 - al) + g * al)
                        out[o + 2] = int(bg[2] * (1 - al) + b * al)
        y0 += row_h
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height))
        f.write(bytes(out))


def main(argv):
    only = None
    sheet = None
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--sheet":
            sheet = args.pop(0)
        elif a == "--only":
            only = args.pop(0)
    os.makedirs(OUT_DIR, exist_ok=True)
    for b in BUILDERS:
        if only and only not in b.__name__:
            continue
        b()
    for number, (w, h, px, alpha) in sorted(IMAGES.items()):
        write_tga(os.path.join(OUT_DIR, "%03d.tga" % number), w, h, px, alpha)
    print("wrote %d images to %s" % (len(IMAGES), OUT_DIR))
    if sheet:
        write_sheet(sheet)
        print("wrote the contact sheet %s" % sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
