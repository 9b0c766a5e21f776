#!/usr/bin/python3
"""The radar view's rules against a numpy model written from their description: the radius of a
view, the fade of each ring by age (1 - age^3 / 359^3 per channel, rounded half up), the plain
colours (base less one step per six ages), the reach of a value fraction and which rings it fills.
Usage: radar_oracle.py LOUDNESS_KIT"""

import subprocess
import sys

import numpy as np

RINGS = np.array([0xA5A523, 0x78B400, 0x64F05A, 0x00CCFF], dtype=np.int64)
PLAIN = np.array([0xA5A523, 0x7D9900, 0x62F062, 0x00CCFF], dtype=np.int64)
STEP = np.array([0x010200, 0x020200, 0x010301, 0x000102], dtype=np.int64)


def channels(words):
    return np.stack([(words >> s) & 0xFF for s in (0, 8, 16)], axis=-1)


def model(height):
    radius = int(np.floor((height - 80) / 2.0 + 0.5))
    age = np.arange(360, dtype=np.float64)
    f = 1.0 - age ** 3 / 359.0 ** 3
    faded = np.floor(channels(RINGS)[:, None, :] * f[None, :, None] + 0.5).astype(np.int64)
    fade = faded[..., 0] | (faded[..., 1] << 8) | (faded[..., 2] << 16)
    plain = PLAIN[:, None] - (np.arange(360) // 6)[None, :] * STEP[:, None]
    g = np.arange(131) / 100.0
    reach = radius / 5.0 + g * (radius - radius / 5.0)
    k = np.arange(4)
    fill = np.where(g[:, None] <= k[None, :] / 4.0, 0,
                    np.where((g[:, None] >= (k[None, :] + 1) / 4.0) | (g[:, None] >= 1.0), 2, 1))
    return radius, fade, plain, reach, fill


def main():
    kit = sys.argv[1]
    failures = 0
    for height in (293, 280, 400):
        out = subprocess.run([kit, "radar", str(height)], capture_output=True, text=True, check=True).stdout
        radius, fade, plain, reach, fill = model(height)
        for line in out.splitlines():
            w = line.split()
            if w[0] == "radius" and int(w[1]) != radius:
                print("height %d: radius %s, model %d" % (height, w[1], radius))
                failures += 1
            elif w[0] == "fade":
                ring, age = int(w[1]), int(w[2])
                got = (int(w[3], 16), int(w[4], 16))
                want = (int(fade[ring, age]), int(plain[ring, age]))
                if got != want:
                    print("height %d: fade ring %d age %d %06X %06X, model %06X %06X" % ((height, ring, age) + got + want))
                    failures += 1
            elif w[0] == "fill":
                i = int(round(float(w[1]) * 100))
                if abs(float(w[2]) - reach[i]) > 1e-3 or [int(x) for x in w[3:7]] != list(fill[i]):
                    print("height %d: %s, model reach %.4f fill %s" % (height, line, reach[i], list(fill[i])))
                    failures += 1
    print("radar oracle: %d differences" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
