#!/usr/bin/python3
"""The dose gauge's reveal mask, drawn from the unit's description of the gauge rather than from
the program: a ring revealed clockwise from straight down (0 degrees down, 90 left, 180 up, 270
right) hides every pixel past the angle; the quarter between right and down never holds ring and
is never hidden (except at 0, which hides everything); at 270 and above nothing is hidden.

    tools/kestrel_dose_mask.py OUTDIR SIZE ANGLE...

writes OUTDIR/mask_ANGLE.pgm per angle: 255 where the ring shows, 0 where it is hidden, and 128 on
the pixels within 1.5 pixels of the boundary ray, whose anti-aliased coverage the description
leaves open. Compare with `compare -metric AE -fuzz 51%`: any grey level matches 128, while a
shown pixel against a hidden one does not. Pixel (x, y) covers [x, x + 1) x [y, y + 1); the
centre is (SIZE / 2, SIZE / 2), a pixel corner.
"""
import sys

import numpy as np

TOLERANCE = 1.5


def mask(size, angle):
    c = size // 2
    y, x = np.mgrid[0:size, 0:size].astype(float) + 0.5   # pixel centres
    dx, dy = x - c, y - c
    if angle <= 0:
        return np.zeros((size, size), np.uint8)
    if angle >= 270:
        return np.full((size, size), 255, np.uint8)
    # Clockwise angle from straight down of each pixel, in degrees 0..360.
    phi = np.degrees(np.arctan2(-dx, dy)) % 360.0
    hidden = (phi > angle) & (phi < 360.0)
    lower_right = (dx >= 0) & (dy >= 0)
    hidden &= ~lower_right
    out = np.where(hidden, 0, 255).astype(np.uint8)
    # The boundary ray from the centre at the angle.
    a = np.radians(angle)
    ux, uy = -np.sin(a), np.cos(a)
    along = dx * ux + dy * uy
    across = np.abs(dx * uy - dy * ux)
    near_ray = (along >= -TOLERANCE) & (across < TOLERANCE)
    # Where the ray runs along a region edge (the quarters' borders at 90 and 180), the edge is exact.
    if angle not in (90, 180):
        out[near_ray] = 128
    return out


def main():
    outdir, size = sys.argv[1], int(sys.argv[2])
    for word in sys.argv[3:]:
        angle = int(word)
        with open("%s/mask_%d.pgm" % (outdir, angle), "wb") as f:
            f.write(b"P5 %d %d 255\n" % (size, size))
            f.write(mask(size, angle).tobytes())


if __name__ == "__main__":
    main()
