#!/usr/bin/python3
"""A numpy model of the Plover radar view's bookkeeping, written from the unit's description of the
radar page: where a value of the unit's meters lands (a fraction of the ring, over four divisions
of 3, 4, 6, 8, 10 or 12 dB around LU Reference x 0.5), which history the view asks of the
synchronisation task when the unit's position moves on, and when it asks for the whole history.
It plays a few sequences of meter reports and parameter changes on the manual clock and writes what
the view must do after each event, for tests/units/plover to replay on the real editor:

    tools/plover_radar_expect.py > tests/units/plover/plover_radar.expected

Lines, tab-separated; an event line is followed by what must hold after it:

    S name            a new editor on "M1" (module 5), its Radar page shown
    R value           LU Reference becomes value (a parameter change)
    D value           Radar Resolution becomes value
    V                 the page is shown again (after another page)
    M meter value     the unit's meter of the module reads value (no tick yet)
    K                 the device-data tick
    Q first count     a history request of the event, in order (none listed: none made)
    F position f      the position's fraction after the event
    P position        the view's position after the event
    Z                 every position's fraction is 0 after the event
"""
import numpy as np

POSITIONS = 360
NEWEST = 10
POSITION_METER, RESET_METER, HISTORY_FIRST, HISTORY_LAST = 22, 33, 46, 405


class Radar:
    def __init__(self):
        self.f = np.zeros(POSITIONS)
        self.p = 0
        self.full = True          # set by the page's first showing
        self.reference, self.resolution = 0, 0
        self.meters = {}
        self.moved = set()
        self.out = []

    def span(self):
        return 3.0 if self.resolution == 0 else 2.0 * self.resolution + 2.0

    def fraction(self, v):
        centre, span = self.reference * 0.5, self.span()
        return float(np.clip((v * 0.01 - centre + 3 * span) / (4 * span), 0.0, 1.0))

    def ask(self, first, count):
        self.out.append("Q\t%d\t%d" % (first, count))

    def plot(self, q, value_fraction):
        self.f[q] = value_fraction
        self.out.append("F\t%d\t%.6f" % (q, value_fraction))

    def event(self, line):
        print(line)
        w = line.split("\t")
        self.out = []
        if w[0] == "R":
            if int(w[1]) != self.reference:
                self.reference = int(w[1])
                self.ask(0, POSITIONS)
        elif w[0] == "D":
            if int(w[1]) != self.resolution:
                self.resolution = int(w[1])
                self.ask(0, POSITIONS)
        elif w[0] == "V":
            self.full = True
        elif w[0] == "M":
            meter, value = int(w[1]), int(w[2])
            if self.meters.get(meter, 0) != value:
                self.meters[meter] = value
                self.moved.add(meter)
        elif w[0] == "K":
            self.tick()
        for o in self.out:
            print(o)

    def tick(self):
        moved, self.moved = self.moved, set()
        meter = lambda m: self.meters.get(m, 0)
        if RESET_METER in moved:
            self.f[:] = 0
            self.out.append("Z")
        if self.full:
            self.full = False
            self.ask(0, POSITIONS)
        for m in sorted(x for x in moved if HISTORY_FIRST <= x <= HISTORY_LAST):
            self.plot((m - 45) % POSITIONS, self.fraction(meter(m)))
        if POSITION_METER in moved and meter(POSITION_METER) <= 359:
            i = meter(POSITION_METER)
            d = (i - self.p + POSITIONS) % POSITIONS
            if d == 0:
                return
            if d > NEWEST:
                self.ask(self.p, d - NEWEST)
                while d > NEWEST:
                    self.p = (self.p + 1) % POSITIONS
                    self.plot(self.p, 0.0)
                    d = (i - self.p + POSITIONS) % POSITIONS
            while d > 0:
                v = meter(POSITION_METER + d)
                self.p = (self.p + 1) % POSITIONS
                self.plot(self.p, self.fraction(v))
                d = (i - self.p + POSITIONS) % POSITIONS
            self.out.append("P\t%d" % self.p)


def report(radar, position, newest):
    """The unit moves on to `position` with its ten newest values (meter 23 the newest)."""
    for k, v in enumerate(newest):
        radar.event("M\t%d\t%d" % (23 + k, v))
    radar.event("M\t%d\t%d" % (POSITION_METER, position))
    radar.event("K")


def scenario(name, reference=-46, resolution=0):
    print("S\t%s" % name)
    radar = Radar()
    radar.event("R\t%d" % reference)
    radar.event("D\t%d" % resolution)
    radar.event("K")
    return radar


def main():
    # The scale's edges at -23 LUFS and 3 dB rings: -3200 inner, -2300 at 0.75, -2000 outer,
    # -1500 clamped; the others in between.
    window = [-1500, -2000, -2300, -3200, -2150, -2450, -2600, -2900, -3500, -1800]

    r = scenario("jumps and wraps")
    report(r, 100, [-2300 - 10 * k for k in range(NEWEST)])
    report(r, 130, window)
    report(r, 400, [-1000] * NEWEST)            # above 359: nothing moves
    report(r, 131, [-2200] + [-1000] * 9)        # one step on
    report(r, 355, [-2400 - 20 * k for k in range(NEWEST)])
    report(r, 3, [-2300 + 50 * k for k in range(NEWEST)])   # over the wrap, eight steps
    report(r, 3, [-1900] * NEWEST)               # the same position: nothing

    r = scenario("scale changes and showings", -46, 0)
    r.event("V")
    r.event("V")
    r.event("K")                                  # two showings, one request
    r.event("K")
    r.event("D\t2")                               # resolution alone: one request
    r.event("R\t-40")                             # reference alone: one request
    r.event("K")
    report(r, 12, [-2000 + 100 * k for k in range(NEWEST)])   # 6 dB rings around -20 LUFS

    r = scenario("reset counter and history answers", -46, 5)
    report(r, 20, [-2300] * NEWEST)
    r.event("M\t33\t1")
    r.event("M\t46\t-2300")                       # position 1
    r.event("M\t405\t-3500")                      # position 0
    r.event("M\t180\t-4100")                      # position 135
    r.event("K")


if __name__ == "__main__":
    main()
