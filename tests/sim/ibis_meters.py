#!/usr/bin/python3
"""A model of the Ibis link's meter store: meter types 0, 1, 2, 5..7, 12 and 13, the blocks of the
Ibis status layout (valid flag last), and the ballistics of the router and engine levels, built
on the Heron store's level rule (heron_meters.py). No word falls back by an activity deadline.

Written from the protocol description alone, so a C++ test can hold the program's meter store
against it. Integer division truncates towards zero as in C++.

Command line: `ibis_meters.py run` reads the script of heron_meters.py on stdin (`block ID T V...`
takes Ibis status ids, `set KIND INDEX VALUE T` the Ibis meter types; `levels WARNING ERROR` sets
the device ball's levels read on each type-0 value) and prints one line per `show`; `value KIND
INDEX` prints what GetMeterValue serves (a router index 50..99 or engine index 28..55 is the held
peak of index - 50 or - 28).
"""

import sys

import heron_meters as hmeters

ROUTER = 2
ENGINES = (5, 6, 7)
WARNING, ERROR = 12, 13
INDICATION = 2000
# Status modules carrying meters: module -> (meter type, first id, meter length).
MODULES = {1: (0, 10023, 60), 2: (1, 10083, 36), 3: (ROUTER, 10119, 50), 4: (5, 10169, 28), 5: (6, 10197, 28),
           6: (7, 10225, 28)}
LAST_INDEX = {0: 59, 1: 35, ROUTER: 48, 5: 27, 6: 27, 7: 27}
LEVEL_LAST = {ROUTER: 48, 5: 16, 6: 16, 7: 16}
FALLING = {ROUTER: 48, 5: 8, 6: 8, 7: 8}      # levels 1..N fall in the ballistics
PEAK_OFFSET = {ROUTER: 50, 5: 28, 6: 28, 7: 28}


class IbisMeterStore(hmeters.MeterStore):
    def __init__(self):
        self.levels = (0, 0)            # the device ball's warning and error levels
        super().__init__()

    def reset(self):
        """Router words 1..48 and engine words 1..8 and their peaks at -100.0 dB, all else 0."""
        self.meters = {}
        for kind, n in FALLING.items():
            for i in range(1, n + 1):
                self.meters[(kind, i)] = hmeters.Meter(value=-1000, hold=-1000)
        self.changed = False

    def store(self, m, value):
        if m.value != value:
            m.value = value
            self.count(m)

    def set(self, kind, index, value, t):
        """IbisSyncTask::SetMeterValue (type, index, value, t)."""
        if kind == 0:
            if 0 <= index < 60:
                self.store(self.meter(0, index), value)
            warning, error = self.levels
            self.store(self.meter(ERROR, 0), INDICATION if error else 0)
            self.store(self.meter(WARNING, 0), INDICATION if warning else 0)
        elif kind == 1 and 0 <= index <= 35:
            self.store(self.meter(1, index), value)
        elif kind == ROUTER and 0 <= index <= 48:
            self.take_level(self.meter(kind, index), value, t)
        elif kind in ENGINES and 0 <= index < 28:
            m = self.meter(kind, index)
            if index <= 16:
                if value >= hmeters.FLAG_VALUE:
                    m.flag_time = t + hmeters.HOLD_MS
                self.take_level(m, value, t)
            else:
                if value != 0:
                    m.flag_time = t + hmeters.HOLD_MS
                self.store(m, value)
        elif kind == 9:
            m = self.meter(ERROR, 0)
            if value > m.value:
                m.value = value
                self.count(m)

    def step(self, now):
        for kind, n in FALLING.items():
            for i in range(1, n + 1):
                self.fall_level(self.meter(kind, i), now)

    def value(self, kind, index):
        """What GetMeterValue serves: current values, held peaks past the peak offset, else 0."""
        if kind in PEAK_OFFSET and PEAK_OFFSET[kind] <= index < 2 * PEAK_OFFSET[kind]:
            return self.meter(kind, index - PEAK_OFFSET[kind]).hold
        if kind in LAST_INDEX and 0 <= index <= LAST_INDEX[kind] or kind in (WARNING, ERROR):
            return self.meter(kind, index if kind not in (WARNING, ERROR) else 0).value
        return 0

    def served_count(self, kind, index):
        if kind in LAST_INDEX and 0 <= index <= LAST_INDEX[kind] or kind in (WARNING, ERROR):
            return self.meter(kind, index if kind not in (WARNING, ERROR) else 0).count
        return 0

    def block(self, first_id, values, t):
        """A meter block of Ibis status ids from first_id: the items it passes, or why none."""
        return hmeters.block_valid_last(self, MODULES, first_id, values, t)


def main(argv):
    if argv != ["run"]:
        print(__doc__, file=sys.stderr)
        return 2
    store = IbisMeterStore()
    lines, script = [], []
    try:
        for line in sys.stdin.read().splitlines():
            w = line.split()
            if w[:1] == ["levels"]:
                lines += hmeters.run(script, store)
                script = []
                store.levels = (int(w[1], 0), int(w[2], 0))
            elif w[:1] == ["value"]:
                lines += hmeters.run(script, store)
                script = []
                lines.append("%s %s %d" % (w[1], w[2], store.value(int(w[1], 0), int(w[2], 0))))
            else:
                script.append(line)
        lines += hmeters.run(script, store)
    except (ValueError, TypeError, IndexError) as exc:
        print("ibis_meters: %s" % exc, file=sys.stderr)
        return 2
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
