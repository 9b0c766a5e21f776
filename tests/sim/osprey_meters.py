#!/usr/bin/python3
"""A model of the Osprey link's meter store: meter types 0 to 4 on the unit's status words (0 unit
status, 1 status, 2 router, 3 and 4 the engines), the 16-bit store read as types 6 and 8 to 12 (9
warning, 10 error), the meter messages of status modules 1, 3, 6 and 7 (valid word last) and the
release and peak-hold ballistics.

Written from the protocol description alone, so a C++ test can hold the program's meter store
against it. Division truncates towards zero as in C++ (-100 / 16 is -6: int(v / 16), not v // 16),
and a time has passed only once the clock lies after it (now > t).

Command line: `osprey_meters.py run` reads a script on stdin, one command a line, and prints one
line per `show` and `value`:

    reset                        the store as a new reading leaves it (levels and peaks at -1000)
    numbering 0|1                the unit's status numbering (the router module's item count 28 or 44)
    levels WARNING ERROR         the device ball's levels each type-0 value reads into entries 42, 43
    set TYPE INDEX VALUE T       SetMeterValue (T: the message's arrival + 200 ms)
    block ID T V...              a meter message of program status ids from ID (T as for set)
    step NOW                     one ballistics pass at NOW
    resetpeaks                   ResetMeterPeaks
    show TYPE INDEX              -> "TYPE INDEX value=V hold=H release=R hold_time=HT flag_time=F count=C":
                                    what GetMeterValue serves, the peak (types 2..4), the deadlines
                                    and what GetMeterChangeCount serves
    value TYPE INDEX             -> "TYPE INDEX V", what GetMeterValue serves at any index
"""

import sys

import heron_meters as hmeters
from heron_meters import Meter

LEVEL_LIMIT = hmeters.LEVEL_LIMIT
FLOOR = hmeters.FLOOR      # below it no ballistics run
HOLD_MS = hmeters.HOLD_MS
STEP_MS = hmeters.STEP_MS
START_LEVEL = -1000
INDICATION = 2000       # a raised warning or error entry
UNIT, STATUS, ROUTER, ENGINE_1, ENGINE_2 = 0, 1, 2, 3, 4
ENGINES = (ENGINE_1, ENGINE_2)
LAST = {UNIT: 40, STATUS: 25, ROUTER: 43, ENGINE_1: 40, ENGINE_2: 40}   # the words of each type
TAKEN = {UNIT: 40, STATUS: 25, ROUTER: 42, ENGINE_1: 40, ENGINE_2: 40}  # indices SetMeterValue takes
FALLING = {ROUTER: 42, ENGINE_1: 16, ENGINE_2: 16}                       # levels 1..N with peaks
INDICATORS = range(17, 40)                                               # engine indicators fall back to 0
PEAK_OFFSET = {ROUTER: 44, ENGINE_1: 41, ENGINE_2: 41}
STORE_ENTRIES = 60
WARNING_ENTRY, ERROR_ENTRY = 42, 43
# The 16-bit store's types: type -> entry (for types 9..12 whatever the index).
ENTRY_OF = {9: 42, 10: 43, 11: 45, 12: 44}
# Meter modules of the program's numbering: module -> (type, first id).
MODULES = {1: (UNIT, 2023), 3: (ROUTER, 2090), 6: (ENGINE_1, 2946), 7: (ENGINE_2, 2987)}
ITEMS = {0: {1: 41, 3: 28, 6: 41, 7: 41}, 1: {1: 41, 3: 44, 6: 41, 7: 41}}   # numbering -> module -> n


def decay(v):
    """v + v / 16 - 4, the division truncating towards zero."""
    return v + int(v / 16) - 4


class OspreyMeterStore:
    count_peaks = False                 # the shared ballistics count a raised peak here, not there

    def __init__(self):
        self.levels = (0, 0)            # the device ball's warning and error levels
        self.numbering = 1
        self.valid = {}                 # module -> the last received valid word
        self.reset()

    def reset(self):
        self.meters = {}
        self.entries = [Meter() for _ in range(STORE_ENTRIES)]
        self.valid = {}
        for kind, n in FALLING.items():
            for i in range(1, n + 1):
                self.meters[(kind, i)] = Meter(value=START_LEVEL, hold=START_LEVEL)
        self.changed = False

    def meter(self, kind, index):
        return self.meters.setdefault((kind, index), Meter())

    def count(self, m):
        m.count += 1
        self.changed = True

    def take_level(self, m, value, t):
        """A level as the Heron's store takes it (limited to 30, raised at once, equal restarts its
        release, the peak held 3 s from t), and a raised peak counts a change of its own."""
        peak_raised = min(value, LEVEL_LIMIT) > m.hold
        hmeters.MeterStore.take_level(self, m, value, t)
        if peak_raised:
            self.count(m)

    def set_entry(self, entry, value):
        e = self.entries[entry]
        if e.value != value:
            e.value = value
            self.count(e)

    def set(self, kind, index, value, t):
        """OspreySyncTask::SetMeterValue (type, index, value, t)."""
        if kind == UNIT:
            if 0 <= index <= TAKEN[UNIT]:
                self.count(self.meter(UNIT, index))
            warning, error = self.levels
            self.set_entry(ERROR_ENTRY, INDICATION if error else 0)
            self.set_entry(WARNING_ENTRY, INDICATION if warning else 0)
        elif kind == STATUS and 0 <= index <= TAKEN[STATUS]:
            m = self.meter(kind, index)
            if m.value != value:
                m.value = value
                self.count(m)
        elif kind == ROUTER and 0 <= index <= TAKEN[ROUTER]:
            self.take_level(self.meter(kind, index), value, t)
        elif kind in ENGINES and 0 <= index <= TAKEN[kind]:
            m = self.meter(kind, index)
            if index <= 16:
                self.take_level(m, value, t)
            else:
                if value != 0:
                    m.flag_time = t + HOLD_MS
                if m.value != value:
                    m.value = value
                    self.count(m)

    def fall(self, m, now):
        if m.value >= FLOOR and now > m.release:
            m.value = decay(m.value)
            m.release += STEP_MS
            self.count(m)
        if m.hold >= FLOOR and now > m.hold_time:
            d = decay(m.hold)
            if d > m.value:
                m.hold = d
                m.hold_time += STEP_MS
            else:
                m.hold = m.value
                m.hold_time += HOLD_MS
            self.count(m)

    def step(self, now):
        """One ballistics pass (the link runs one every 20 ms once its reading is done)."""
        for kind, n in FALLING.items():
            for i in range(1, n + 1):
                self.fall(self.meter(kind, i), now)
        for kind in ENGINES:
            for i in INDICATORS:
                m = self.meter(kind, i)
                if m.value != 0 and now > m.flag_time:
                    m.value = 0
                    self.count(m)

    def reset_peaks(self):
        """ResetMeterPeaks: every positive entry of the 16-bit store becomes 0."""
        for e in self.entries:
            if e.value > 0:
                e.value = 0
                self.count(e)

    def block(self, first_id, values, t):
        """A meter message of program status ids from first_id: the (type, index, value) items it
        passes to SetMeterValue, or a text saying why it passes none. A module's valid word (item
        n - 1) of 1 passes items 1..n - 1; the unit status items are stored in the status words as
        a read reply stores them; the router and engines keep the received valid word."""
        last_id = first_id + len(values) - 1
        for module, (kind, lo) in MODULES.items():
            n = ITEMS[self.numbering][module]
            if not (lo <= first_id and last_id <= lo + n - 1):
                continue
            if first_id != lo or len(values) < n:
                return "short %d..%d" % (first_id, last_id)
            valid = values[n - 1]
            if valid == 1:
                items = [(kind, i, values[i]) for i in range(1, n)]
                for k, i, v in items:
                    if kind == UNIT:
                        self.meter(UNIT, i).value = v
                    self.set(k, i, v, t)
            else:
                items = "valid %d" % valid
            if kind != UNIT:
                self.valid[module] = valid
                self.meter(kind, LAST[kind]).value = valid
            return items
        return "unhandled %d..%d" % (first_id, last_id)

    def value(self, kind, index):
        """What GetMeterValue (type, index) serves."""
        if kind in LAST and 0 <= index <= LAST[kind]:
            return self.meter(kind, index).value
        if kind in PEAK_OFFSET and PEAK_OFFSET[kind] <= index <= PEAK_OFFSET[kind] + LAST[kind]:
            return self.meter(kind, index - PEAK_OFFSET[kind]).hold
        if kind == 6 and 0 <= index <= 31:
            return self.entries[index].value
        if kind == 8 and 0 <= 40 + index < STORE_ENTRIES:
            return self.entries[40 + index].value
        if kind in ENTRY_OF:
            return self.entries[ENTRY_OF[kind]].value
        return 0

    def served_count(self, kind, index):
        """What GetMeterChangeCount (type, index) serves (type 0's counters are not readable)."""
        if kind in (STATUS, ROUTER) + ENGINES and 0 <= index <= LAST[kind]:
            return self.meter(kind, index).count
        if kind == 6 and 0 <= index <= 15:
            return self.entries[index].count
        if kind in ENTRY_OF:
            return self.entries[ENTRY_OF[kind]].count
        return 0

    def show(self, kind, index):
        m = self.meter(kind, index) if kind in LAST else Meter()
        return ("%d %d value=%d hold=%d release=%d hold_time=%d flag_time=%d count=%d"
                % (kind, index, self.value(kind, index), m.hold, m.release, m.hold_time, m.flag_time,
                   self.served_count(kind, index)))


def run(lines, store=None):
    """The script's output lines, run on `store` (a fresh one unless given)."""
    store = OspreyMeterStore() if store is None else store
    out = []
    for line in lines:
        w = line.split()
        if not w or w[0].startswith("#"):
            continue
        n = [int(x, 0) for x in w[1:]]
        if w[0] == "reset" and not n:
            store.reset()
        elif w[0] == "numbering" and n in ([0], [1]):
            store.numbering = n[0]
        elif w[0] == "levels" and len(n) == 2:
            store.levels = (n[0], n[1])
        elif w[0] == "set" and len(n) == 4:
            store.set(*n)
        elif w[0] == "block" and len(n) >= 2:
            store.block(n[0], n[2:], n[1])
        elif w[0] == "step" and len(n) == 1:
            store.step(n[0])
        elif w[0] == "resetpeaks" and not n:
            store.reset_peaks()
        elif w[0] == "show" and len(n) == 2:
            out.append(store.show(*n))
        elif w[0] == "value" and len(n) == 2:
            out.append("%d %d %d" % (n[0], n[1], store.value(*n)))
        else:
            raise ValueError("bad line %r" % line)
    return out


def main(argv):
    if argv != ["run"]:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        print("\n".join(run(sys.stdin.read().splitlines())))
    except (ValueError, TypeError, IndexError) as exc:
        print("osprey_meters: %s" % exc, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
