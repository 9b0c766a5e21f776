#!/usr/bin/python3
"""A model of the Heron link's meter store: where the items of a meter block go, how a value is
taken in, and the ballistics that let levels, holds and flags fall back. Values are tenths of a dB.

Written from the protocol description alone, so a C++ test can hold the program's meter store
against it. Integer division truncates towards zero as in C++ (-100 / 16 is -6, not -7). A time
"has passed" when the clock has reached it (now >= t). Kind 0 (unit status) only counts its
changes here (the level words it also refreshes are the device's), and kind 8 (peaks) is left out.

Command line: `heron_meters.py run` reads a script on stdin, one command a line, and prints one line
per `show`:

    reset                        the store as the start of a reading leaves it
    set KIND INDEX VALUE T       a value arrives (T: the arrival time + 200 ms, as the link passes it)
    block ID T V...              a meter block of program status ids from ID arriving at T - 200
    step NOW                     one pass of the ballistics at NOW
    show KIND INDEX              -> "KIND INDEX value=V hold=H release=R hold_time=HT flag_time=F count=C"
"""

import sys
from dataclasses import dataclass

LEVEL_LIMIT = 30                   # a level above 0 dB is taken as 3.0 dB
FLOOR = -600                       # at or below: neither falls nor moves its hold
FLAG_VALUE = -599                  # a level from here up marks activity
HOLD_MS = 3000
STEP_MS = 40
ARRIVAL_MS = 200

# Meter kinds and their sizes: levels are indices 1..LEVELS, other words up to LAST.
ROUTER, PROC_1, PROC_2, LOUD_1, LOUD_2 = 2, 3, 4, 5, 6
LEVELS = {ROUTER: 42, PROC_1: 16, PROC_2: 16, LOUD_1: 8, LOUD_2: 8}
LAST = {0: 50, 1: 25, ROUTER: 42, PROC_1: 351, PROC_2: 351, LOUD_1: 405, LOUD_2: 405}
FLAGS = {PROC_1: range(17, 51), PROC_2: range(17, 51), LOUD_1: range(9, 44), LOUD_2: range(9, 44)}

# Status modules of the program's numbering that carry meters: module -> (kind, first id).
MODULE_KIND = {1: (0, 2023), 2: (1, 2074), 3: (ROUTER, 2100), 4: (LOUD_1, 2144), 5: (LOUD_2, 2550),
               6: (PROC_1, 2956), 7: (PROC_2, 3308)}
MODULE_LAST = {1: 2073, 2: 2099, 3: 2143, 4: 2549, 5: 2955, 6: 3307, 7: 3659}
PROC_WORDS = {PROC_1: (3008, 3207), PROC_2: (3360, 3559)}    # come without a valid flag


def div(a, b):
    """Integer division truncating towards zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def fall(v):
    """One step of a falling level: v + v / 16 - 4."""
    return v + div(v, 16) - 4


@dataclass
class Meter:
    value: int = 0
    hold: int = 0
    release: int = 0          # the level falls from this time on
    hold_time: int = 0        # the hold falls from this time on
    flag_time: int = 0        # a flag is reset from this time on
    count: int = 0            # changes counted


class MeterStore:
    count_peaks = False        # a peak's changes count on its meter's counter too (the Kestrel's)

    def __init__(self):
        self.meters = {}
        self.changed = False
        self.reset()

    def reset(self):
        """The store as a new reading of the unit starts it: levels and holds at -100.0 dB, the
        loudness instances' words 9, 10, 11, 13, 14 at -120.0 dB and word 12 at 0."""
        self.meters = {}
        for kind, n in LEVELS.items():
            for i in range(1, n + 1):
                self.meters[(kind, i)] = Meter(value=-1000, hold=-1000)
        for kind in (LOUD_1, LOUD_2):
            for i in (9, 10, 11, 13, 14):
                self.meters[(kind, i)] = Meter(value=-1200)
        self.changed = False

    def meter(self, kind, index):
        return self.meters.setdefault((kind, index), Meter())

    def served_count(self, kind, index):
        """The change count the link serves for a meter."""
        return self.meter(kind, index).count

    def count(self, m):
        m.count += 1
        self.changed = True

    def set(self, kind, index, value, t):
        """A value arrives; t is its time as the link passes it (arrival + 200 ms). Indices past
        the kind's end are dropped."""
        if kind not in LAST or not 0 <= index <= LAST[kind]:
            return
        m = self.meter(kind, index)
        if kind == 0:
            self.count(m)
        elif kind == 1:
            if m.value != value:
                m.value = value
                self.count(m)
        elif index <= LEVELS[kind]:
            self.take_level(m, value, t)
            if value >= FLAG_VALUE:
                m.flag_time = t + HOLD_MS
        else:
            if m.value != value:
                m.value = value
                self.count(m)
            if value != 0:
                m.flag_time = t + HOLD_MS

    def take_level(self, m, value, t):
        """A level word's value: limited to 30, raised at once, its release and hold times."""
        v = min(value, LEVEL_LIMIT)
        if v > m.value:
            m.value = v
            self.count(m)
        if v == m.value:
            m.release = t
        if v > m.hold:
            m.hold = v
            if self.count_peaks:
                self.count(m)
        if v == m.hold:
            m.hold_time = t + HOLD_MS

    def fall_level(self, m, now):
        """One ballistics step of a level word and its hold."""
        if m.value >= FLOOR and now >= m.release:
            m.value = fall(m.value)
            m.release += STEP_MS
            self.count(m)
        if m.hold >= FLOOR and now >= m.hold_time:
            h = fall(m.hold)
            if m.value < h:
                m.hold = h
                m.hold_time += STEP_MS
            else:
                m.hold = m.value
                m.hold_time += HOLD_MS
            if self.count_peaks:
                self.count(m)

    def step(self, now):
        """One pass of the ballistics at `now`."""
        for kind, n in LEVELS.items():
            for i in range(1, n + 1):
                self.fall_level(self.meter(kind, i), now)
        for kind, indices in FLAGS.items():
            for i in indices:
                m = self.meter(kind, i)
                if m.value != 0 and now >= m.flag_time:
                    m.value = 0 if kind in (PROC_1, PROC_2) or i == 12 else -1200
                    self.count(m)

    def block(self, first_id, values, t):
        """A meter block of program status ids from first_id, arriving so that t = arrival + 200:
        the items it gives (kind, index, value), or a text saying why it is dropped."""
        last_id = first_id + len(values) - 1
        for kind, (lo, hi) in PROC_WORDS.items():
            if lo <= first_id and last_id <= hi:
                module_first = MODULE_KIND[6 if kind == PROC_1 else 7][1]
                items = [(kind, first_id - module_first + k, v) for k, v in enumerate(values)]
                for item in items:
                    self.set(*item, t)
                return items
        for module, (kind, lo) in MODULE_KIND.items():
            if lo <= first_id and last_id <= MODULE_LAST[module]:
                if first_id == lo and values and values[0] != 1:
                    return "valid %d" % values[0]
                items = [(kind, first_id - lo + k, v) for k, v in enumerate(values) if first_id + k != lo]
                for item in items:
                    self.set(*item, t)
                return items
        return "unhandled %d..%d" % (first_id, last_id)


def block_valid_last(store, modules, first_id, values, t):
    """A meter block of a family whose valid flag is the block's last meter word; modules maps a
    status module to (meter type, first id, meter length). The items it passes (values 1..n - 1,
    when the flag is 1), or a text saying why it passes none."""
    last_id = first_id + len(values) - 1
    for kind, lo, n in modules.values():
        if lo <= first_id and last_id <= lo + n - 1:
            if first_id != lo or len(values) < n:
                return "short %d..%d" % (first_id, last_id)
            if values[n - 1] != 1:
                return "valid %d" % values[n - 1]
            items = [(kind, k, values[k]) for k in range(1, n)]
            for item in items:
                store.set(*item, t)
            return items
    return "unhandled %d..%d" % (first_id, last_id)


def run(lines, store=None):
    """The script's `show` lines, run on `store` (a fresh Heron store unless given)."""
    store = MeterStore() if store is None else store
    out = []
    for line in lines:
        w = line.split()
        if not w or w[0].startswith("#"):
            continue
        if w[0] == "reset":
            store.reset()
        elif w[0] == "set":
            store.set(*(int(x, 0) for x in w[1:5]))
        elif w[0] == "block":
            store.block(int(w[1], 0), [int(x, 0) for x in w[3:]], int(w[2], 0))
        elif w[0] == "step":
            store.step(int(w[1], 0))
        elif w[0] == "levels" and hasattr(store, "levels"):
            store.levels = (int(w[1], 0), int(w[2], 0))
        elif w[0] == "value" and hasattr(store, "value"):
            out.append("%s %s %d" % (w[1], w[2], store.value(int(w[1], 0), int(w[2], 0))))
        elif w[0] == "show":
            kind, index = int(w[1], 0), int(w[2], 0)
            m = store.meter(kind, index)
            out.append("%d %d value=%d hold=%d release=%d hold_time=%d flag_time=%d count=%d"
                       % (kind, index, m.value, m.hold, m.release, m.hold_time, m.flag_time,
                          store.served_count(kind, index)))
        else:
            raise ValueError("unknown command %r" % w[0])
    return out


def main(argv, store=None, prog="heron_meters", doc=__doc__):
    """The `run` command line over `store` (a fresh Heron store unless given)."""
    if argv != ["run"]:
        print(doc, file=sys.stderr)
        return 2
    try:
        print("\n".join(run(sys.stdin.read().splitlines(), store)))
    except (ValueError, TypeError, IndexError) as exc:
        print("%s: %s" % (prog, exc), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
