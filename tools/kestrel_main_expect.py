#!/usr/bin/python3
"""A numpy model of the Kestrel main page's arithmetic, written from the unit's description of its
views: where a sweet spot's position puts its button, what a drag to a point writes, the dose
gauge's angle and colour for every dose step, and the output strip's level text. Its lines are
what tests/units/kestrel replays on the real functions:

    tools/kestrel_main_expect.py > tests/units/kestrel/kestrel_main.expected

Lines, tab-separated:

    S X Y x y                       spot at position (X, Y): button centre (x, y)
    D px py X Y                     a drag with no offset to pointer (px, py) writes X, Y
    G dose angle colour             gauge angle in degrees; colour as 0xBBGGRR, or -1 for none
    L set master sel r1 r2 r3 dim dimlevel abs ready acoustic "text"
"""
import numpy as np


def near(v):
    return int(np.floor(v + 0.5))


def spot_centre(X, Y):
    return (X + 1000) * 217 // 1999 + 13, 229 - (Y + 1000) * 217 // 1999


def drag(px, py):
    e = min(max(px - 13, 0), 216)
    f = min(max(py - 13, 0), 184)
    if near(np.sqrt(float((e - 108) ** 2 + (108 - f) ** 2))) > 108:
        with np.errstate(divide="ignore"):
            t = np.arctan(np.float32(108 - f) / np.float32(e - 108))
        c = float(np.float32(108) * np.cos(t))
        s = float(np.float32(108) * np.sin(t))
        if e < 108:
            e, f = 108 - near(c), 108 + near(s)
        else:
            e, f = near(108 + c), 108 - near(s)
    return e * 1999 // 216 - 1000, (216 - f) * 1999 // 216 - 1000


def round_away(v):
    return int(np.sign(v) * np.floor(abs(v) + 0.5))


def gauge(d):
    p = d // 10
    d = float(d)
    if p <= 10:
        a = d * 45 / 100
    elif p <= 25:
        a = (d - 100) * 45 / 150 + 45
    elif p <= 50:
        a = (d - 250) * 45 / 250 + 90
    elif p <= 100:
        a = (d - 500) * 45 / 500 + 135
    elif p <= 300:
        a = (d - 1000) * 45 / 2000 + 180
    else:
        a = min(270.0, (d - 3000) * 45 / 7000 + 225)
    colour = 0x52B188 if p <= 100 else 0x2FB4D4 if p <= 300 else 0x3333A6 if p <= 500 else -1
    return round_away(a), colour


def step_db(step):
    if step == 0:
        return -120.0
    if step <= 84:
        return step - 120.0
    return (step - 84) * 0.5 - 36.0


def level_text(set_, master, sel, refs, dim, dim_level, absolute, ready, acoustic):
    step = master if sel == 0 else refs[sel - 1]
    dim_step = dim_level if dim else 156
    level = max(-120.0, step_db(dim_step) + step_db(step))
    if absolute == 1 and set_ != 3 and ready != 0:
        v = acoustic + level
        return "-.- dB SPL" if v <= 0 else "%.1f dB SPL" % v
    return "Off" if level == -120.0 else "%.1f dB" % level


def main():
    for X in range(-1000, 1001, 125):
        for Y in (-1000, -999, -1, 0, 1, 500, 999, 1000):
            print("S\t%d\t%d\t%d\t%d" % ((X, Y) + spot_centre(X, Y)))
    points = [(121, 121), (0, 121), (-400, 121), (121, 400), (121, 0), (121, 121 + 71), (500, 500)]
    for radius in (60, 108, 109, 130, 200):
        for deg in np.arange(0, 360, 7.5):
            a = np.radians(deg)
            points.append((121 + near(radius * np.cos(a)), 121 - near(radius * np.sin(a))))
    for px, py in points:
        print("D\t%d\t%d\t%d\t%d" % ((px, py) + drag(px, py)))
    for d in range(0, 12001):
        print("G\t%d\t%d\t%d" % ((d,) + gauge(d)))
    refs = (100, 60, 170)
    for master in range(0, 181):
        for dim, dim_level in ((0, 0), (1, 120), (1, 1)):
            for set_, absolute, ready, acoustic in ((0, 0, 1, 100), (1, 1, 1, 100), (2, 1, 0, 100), (3, 1, 1, 100),
                                                    (0, 1, 1, 40)):
                print('L\t%d\t%d\t0\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t"%s"' % (
                    set_, master, refs[0], refs[1], refs[2], dim, dim_level, absolute, ready, acoustic,
                    level_text(set_, master, 0, refs, dim, dim_level, absolute, ready, acoustic)))
    for sel in (1, 2, 3):
        for dim, dim_level in ((0, 0), (1, 120)):
            print('L\t0\t150\t%d\t%d\t%d\t%d\t%d\t%d\t0\t1\t90\t"%s"' % (
                sel, refs[0], refs[1], refs[2], dim, dim_level,
                level_text(0, 150, sel, refs, dim, dim_level, 0, 1, 90)))


if __name__ == "__main__":
    main()
