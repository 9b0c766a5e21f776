#!/usr/bin/python3
"""The meter store of a System-Exclusive unit's synchronisation task, written from its description
alone: 0x2A decoding, the raise rules of levels, holds and indicators, the 20 ms ballistics (levels
and holds fall by value / 16 - 4 every 40 ms, holds sit 3000 ms, indicators fall by 100 every 40 ms
or stop at 1000 with sticky clip), the clock-status indicators and the reset of the holds.

Times are milliseconds on the 32-bit wrap-around clock; "t is past u" means t differs from u and
lies after it. A C++ test runs a scenario through it and compares the store step by step:

    sysex_meter_model.py [SCENARIO]        (else the scenario comes on stdin)

One command per line (blank lines and # comments skipped):

    start T                      the task starts at T (its last 20 ms tick is T)
    family wren|gannet           whose store it is: levels of kind 1 held to 24 (wren, the
                                 default) or 3 (gannet); `meter` messages carry its model byte
    sticky on|off                the "StickyClip" setting
    meter T TYPE ITEM=V[o]...    a 0x2A message taken at T (o: the overload flag)
    raw T HEX                    any message taken at T, F0 to F7
    clock T V                    unit value 66 stored at T
    reset T                      the holds reset at T
    pass T                       step 9 of a linked pass at T: ballistics when T is past the last tick + 20
    run FROM TO STEP             a pass at FROM, FROM + STEP, ... up to TO, each followed by `read`
    read T                       print the store (below)

`read` prints `values T` and 46 numbers: kind 1 index 0-7 (levels, then holds), kind 2 index 0-31,
kind 3 index 0-1, kinds 4, 5, 6, 7 (as GetMeterValue reads them); then `counts T` and 42 numbers:
kind 1 index 0-3, kind 2 index 0-31, kind 3 index 0-1, kinds 4 to 7.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sysex_codec as sx  # noqa: E402

MASK32 = 0xFFFFFFFF
FULL = 2000
LEVEL_FLOOR = -480
# family -> (model byte, the highest level of kind 1 its task keeps)
FAMILIES = {"wren": (0x4F, 24), "gannet": (0x5A, 3)}
HOLD_MS = 3000
READING_MS = 200
STEP_MS = 40
TICK_MS = 20


def past(now, then):
    """now is past then on the 32-bit millisecond clock."""
    return 0 < ((now - then) & MASK32) < 0x80000000


def tdiv(a, b):
    """Integer division rounding toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def decode(high, low):
    """(value, overload) of one triple: bit 13 the overload, bits 0-12 a two's-complement value."""
    v = ((high & 0x7F) << 7) | (low & 0x7F)
    value = v & 0x1FFF
    if value & 0x1000:
        value -= 0x2000
    return value, bool(v & 0x2000)


class Entry:
    def __init__(self, value=0):
        self.value = value
        self.time = 0


class MeterStore:
    def __init__(self):
        self.levels = [Entry(-FULL) for _ in range(4)]
        self.holds = [Entry(-FULL) for _ in range(4)]
        self.level_counts = [0] * 4
        self.values = [0] * 32
        self.value_counts = [0] * 32
        # Indicators: kind 3 index 0 and 1, then kinds 4, 5, 6, 7.
        self.indicators = {(3, 0): Entry(), (3, 1): Entry(), (4, 0): Entry(), (5, 0): Entry(), (6, 0): Entry(),
                           (7, 0): Entry()}
        self.indicator_counts = {key: 0 for key in self.indicators}
        self.state0_count = 0
        self.state4 = False
        self.clock = 3
        self.refresh = False
        self.sticky = False
        self.tick = 0
        self.model, self.level_top = FAMILIES["wren"]

    # Storing.
    def _raise(self, key, value, time):
        entry = self.indicators[key]
        if value > entry.value:
            entry.value = value
            self.indicator_counts[key] += 1
            self.refresh = True
        if value == entry.value:
            entry.time = time & MASK32

    def set_meter_value(self, kind, index, value, time):
        if kind == 1:
            if not 0 <= index <= 3:
                return
            value = min(value, self.level_top)
            for entry, later in ((self.levels[index], 0), (self.holds[index], HOLD_MS)):
                if value > entry.value:
                    entry.value = value
                    self.level_counts[index] += 1
                    self.refresh = True
                if value == entry.value:
                    entry.time = (time + later) & MASK32
        elif kind == 2:
            if 0 <= index <= 31 and self.values[index] != value:
                self.values[index] = value
                self.value_counts[index] += 1
                self.refresh = True
        elif kind == 3:
            if 0 <= index <= 1:
                self._raise((3, index), value, time)
                self._raise((5, 0), value, time)
                self._raise((6, 0), value, time)
        elif kind in (4, 5):
            self._raise((kind, 0), value, time)
            self._raise((6, 0), value, time)
        elif kind in (6, 7):
            self._raise((kind, 0), value, time)

    def parse(self, msg, now):
        """A 0x2A message (F0 to F7) taken at now."""
        msg = bytes(msg)
        if len(msg) < 12:   # the header, the type, one triple and F7
            return
        mtype = msg[7]
        time = now + READING_MS
        for at in range(8, len(msg) - 3, 3):
            item = msg[at]
            value, overload = decode(msg[at + 1], msg[at + 2])
            absent = value in (-FULL, FULL)
            if mtype in (0, 1) and item <= 3 or mtype == 1:
                self.set_meter_value(1, item, value, time)
                if overload and item in (0, 1):
                    self.set_meter_value(3, item, FULL, time)
            elif mtype == 0 and 4 <= item <= 20 and not absent:
                self.set_meter_value(2, item - 4, value, time)
                if item == 4 and value != 0:
                    self.set_meter_value(4, 0, FULL, time)
            elif mtype == 2 and not absent:
                self.set_meter_value(2, item, value, time)
                if item == 0 and value != 0:
                    self.set_meter_value(4, 0, FULL, time)

    def store_clock(self, value, now):
        """Unit value 66 stored at now."""
        if value == self.clock:
            return
        if self.clock == 0 and self.state0_count > 0:
            self.state0_count -= 1
            self.set_meter_value(5, 0, FULL, now)
        elif self.clock == 4:
            self.state4 = False
            self.set_meter_value(7, 0, FULL, now)
        self.clock = value
        if value == 0:
            self.state0_count += 1
            self.set_meter_value(5, 0, FULL, now)
        elif value == 4:
            self.state4 = True
            self.set_meter_value(7, 0, FULL, now)

    # The 20 ms step.
    def ballistics(self, now):
        for i in range(4):
            level = self.levels[i]
            if level.value >= LEVEL_FLOOR and past(now, level.time):
                level.value += tdiv(level.value, 16) - 4
                level.time = (level.time + STEP_MS) & MASK32
                self.level_counts[i] += 1
                self.refresh = True
        for i in range(4):
            hold = self.holds[i]
            if hold.value >= LEVEL_FLOOR and past(now, hold.time):
                d = hold.value + tdiv(hold.value, 16) - 4
                before = hold.value
                if d > self.levels[i].value:
                    hold.value = d
                    hold.time = (hold.time + STEP_MS) & MASK32
                else:
                    hold.value = self.levels[i].value
                    hold.time = (hold.time + HOLD_MS) & MASK32
                if hold.value != before:
                    self.level_counts[i] += 1
                    self.refresh = True
        for key, entry in self.indicators.items():
            if entry.value > 0 and past(now, entry.time):
                if self.sticky and entry.value <= 1000:
                    continue
                entry.value = max(0, entry.value - 100)
                entry.time = (entry.time + STEP_MS) & MASK32
                self.indicator_counts[key] += 1
                self.refresh = True

    def run_pass(self, now):
        """Step 9 of a linked, synchronised pass."""
        if past(now, (self.tick + TICK_MS) & MASK32):
            self.tick = now & MASK32
            self.ballistics(now)

    def reset_holds(self):
        for key, entry in self.indicators.items():
            if entry.value > 0:
                entry.value = 0
                self.indicator_counts[key] += 1
                self.refresh = True

    # Reading.
    def get(self, kind, index):
        if kind == 1 and 0 <= index <= 7:
            return (self.levels if index < 4 else self.holds)[index % 4].value
        if kind == 2 and 0 <= index <= 31:
            return self.values[index]
        if kind == 3 and 0 <= index <= 1:
            return self.indicators[(3, index)].value
        if kind in (5, 6) and self.state0_count > 0:
            return FULL
        if kind == 7 and self.state4:
            return FULL
        if kind in (4, 5, 6, 7):
            return self.indicators[(kind, 0)].value
        return 0

    def change_count(self, kind, index):
        if kind == 1 and index >= 0:
            return self.level_counts[index % 4]
        if kind == 2 and 0 <= index <= 31:
            return self.value_counts[index]
        if kind == 3 and 0 <= index <= 1:
            return self.indicator_counts[(3, index)]
        if kind in (4, 5, 6, 7):
            return self.indicator_counts[(kind, 0)]
        return 0

    def snapshot(self):
        values = ([self.get(1, i) for i in range(8)] + [self.get(2, i) for i in range(32)]
                  + [self.get(3, i) for i in range(2)] + [self.get(k, 0) for k in (4, 5, 6, 7)])
        counts = ([self.change_count(1, i) for i in range(4)] + [self.change_count(2, i) for i in range(32)]
                  + [self.change_count(3, i) for i in range(2)] + [self.change_count(k, 0) for k in (4, 5, 6, 7)])
        return values, counts


def run(lines, out):
    """Plays a scenario; writes what `read` prints to out."""
    store = MeterStore()

    def read(t):
        values, counts = store.snapshot()
        out.write("values %d %s\n" % (t, " ".join(map(str, values))))
        out.write("counts %d %s\n" % (t, " ".join(map(str, counts))))

    for number, line in enumerate(lines, 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        word, args = words[0], words[1:]
        try:
            if word == "sticky":
                store.sticky = args[0] == "on"
                continue
            if word == "family":
                store.model, store.level_top = FAMILIES[args[0]]
                continue
            t = int(args[0], 0) & MASK32
            if word == "start":
                store.tick = t
            elif word == "meter":
                store.parse(sx.unit_meter_message(0, store.model, int(args[1], 0), sx.meter_items(args[2:])), t)
            elif word == "raw":
                store.parse(sx.from_hex("".join(args[1:])), t)
            elif word == "clock":
                store.store_clock(int(args[1], 0), t)
            elif word == "reset":
                store.reset_holds()
            elif word == "pass":
                store.run_pass(t)
            elif word == "run":
                last, step = int(args[1], 0), int(args[2], 0)
                if step <= 0:
                    raise ValueError("a step above 0")
                for now in range(int(args[0], 0), last + 1, step):
                    store.run_pass(now & MASK32)
                    read(now & MASK32)
            elif word == "read":
                read(t)
            else:
                raise ValueError("unknown command %s" % word)
        except (ValueError, IndexError, KeyError) as e:
            raise SystemExit("line %d: %s: %s" % (number, line.strip(), e))
    return store


def main(argv):
    if len(argv) > 1:
        with open(argv[1]) as f:
            run(f.readlines(), sys.stdout)
    else:
        run(sys.stdin.readlines(), sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
