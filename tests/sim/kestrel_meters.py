#!/usr/bin/python3
"""A model of the Kestrel link's meter store: meter modules 0..6, 8 (the dose, which only rises),
10 (raising the error indicator), 12 (reads 0) and the indicators 13 (warning) and 14 (error), the
meter messages of the status modules (validity word last), and the ballistics that let levels and
peaks fall and the loudness meters' presence words go back to -1200 (word 12 to 0).

Written from the protocol description alone, so a C++ test can hold the program's meter store
against it. Integer division truncates towards zero as in C++; a time has passed when the clock
has reached it. A peak's changes count on its meter's change counter (the meter's status word has
one counter); a peak's own meter id serves no counter. The presence rule counts a change on every
pass that finds a non-zero word past its time, even one already at -1200.

Command line: `kestrel_meters.py run` reads the script of heron_meters.py on stdin (`block ID T V...`
takes the program's status ids, `set MODULE ID VALUE T` the meter modules), plus `levels WARNING
ERROR` (the device ball's levels read on each module-0 value) and `value MODULE ID` (what
GetMeterValue serves: module 2 ids 166..331, module 3 ids 20..39 and modules 5 and 6 ids 406..811
are the peaks of id - 166, - 20, - 406).
"""

import sys

import heron_meters as hmeters
from heron_meters import FLOOR, HOLD_MS, Meter

WARNING, ERROR = 13, 14
INDICATION = 2000
LOUDNESS = (5, 6)
# Meter messages by status module, in the order the link looks for the one holding a message:
# (meter module, first program id, read count); the validity word is the module's word count - 1.
MESSAGE_MODULES = ((2, 10119, 166), (5, 10285, 45), (6, 10691, 45), (3, 11097, 20), (4, 11117, 19),
                   (8, 11251, 13), (1, 10083, 36), (0, 10023, 60))
MODULE_SPAN = {2: 166, 5: 406, 6: 406, 3: 20, 4: 19, 8: 13, 1: 36, 0: 60}   # its status words
SERVED = {0: 59, 1: 35, 2: 165, 3: 19, 4: 18, 5: 405, 6: 405, 8: 12}        # last id served as a value
PEAKS = {2: (166, 164), 3: (20, 8), 5: (406, 8), 6: (406, 8)}   # peak offset, last level id
FALLING = {2: 164, 3: 8, 5: 8, 6: 8}                           # ids 1..N fall in the ballistics
PRESENCE = range(9, 44)
HISTORY = range(46, 406)


class KestrelMeterStore(hmeters.MeterStore):
    count_peaks = True

    def __init__(self):
        self.levels = (0, 0)            # the device ball's warning and error levels
        super().__init__()

    def reset(self):
        """The store as the mirror's reset leaves it: levels and peaks at -1000, module 4 ids 1..17
        and the dose at -1000, each loudness meter's words 9, 10, 11, 13, 14 at -1200, word 12 at 0
        and its radar history at -10000; everything else 0."""
        self.meters = {}
        for kind, n in ((2, 164), (3, 18), (5, 8), (6, 8)):
            for i in range(1, n + 1):
                self.meters[(kind, i)] = Meter(value=-1000, hold=-1000)
        for kind, n in ((4, 17), (8, 11)):
            for i in range(1, n + 1):
                self.meters[(kind, i)] = Meter(value=-1000)
        for kind in LOUDNESS:
            for i in (9, 10, 11, 13, 14):
                self.meters[(kind, i)] = Meter(value=-1200)
            for i in HISTORY:
                self.meters[(kind, i)] = Meter(value=-10000)
        self.changed = False

    def store(self, m, value):
        if m.value != value:
            m.value = value
            self.count(m)

    def set(self, kind, index, value, t):
        """KestrelSyncTask::SetMeterValue (meter module, meter id, value, t)."""
        if kind == 0:
            if 0 <= index < 60:
                self.store(self.meter(0, index), value)
            warning, error = self.levels
            self.store(self.meter(ERROR, 0), INDICATION if error else 0)
            self.store(self.meter(WARNING, 0), INDICATION if warning else 0)
        elif kind == 1 and 0 <= index <= 35:
            self.store(self.meter(1, index), value)
        elif kind == 2 and 0 <= index <= 164:
            self.take_level(self.meter(2, index), value, t)
        elif kind == 3 and 0 <= index <= 18:
            if index <= 8:
                self.take_level(self.meter(3, index), value, t)
            else:
                self.store(self.meter(3, index), value)
        elif kind == 4 and 0 <= index <= 17:
            self.store(self.meter(4, index), value)
        elif kind in LOUDNESS and 0 <= index <= 405:
            m = self.meter(kind, index)
            if index >= 9:
                if value != 0:
                    m.flag_time = t + HOLD_MS
                self.store(m, value)
            else:
                if value > FLOOR:
                    m.flag_time = t + HOLD_MS
                self.take_level(m, value, t)
        elif kind == 8 and 0 <= index <= 11:
            m = self.meter(8, index)
            if value > m.value:
                m.value = value
                self.count(m)
        elif kind == 10:
            m = self.meter(ERROR, 0)
            if value > m.value:
                m.value = value
                self.count(m)

    def step(self, now):
        """One pass of the ballistics (every 20 ms) at `now`."""
        for kind, n in FALLING.items():
            for i in range(1, n + 1):
                self.fall_level(self.meter(kind, i), now)
        for kind in LOUDNESS:
            for i in PRESENCE:
                m = self.meter(kind, i)
                if m.value != 0 and now >= m.flag_time:
                    m.value = 0 if i == 12 else -1200
                    self.count(m)

    def value(self, kind, index):
        """What GetMeterValue (ReadMeterValue) serves."""
        if kind in (WARNING, ERROR):
            return self.meter(kind, 0).value
        if kind in SERVED and 0 <= index <= SERVED[kind]:
            return self.meter(kind, index).value
        if kind in PEAKS and PEAKS[kind][0] <= index < 2 * PEAKS[kind][0]:
            return self.meter(kind, index - PEAKS[kind][0]).hold
        return 0

    def served_count(self, kind, index):
        if kind in (WARNING, ERROR):
            return self.meter(kind, 0).count
        if kind in SERVED and 0 <= index <= SERVED[kind]:
            return self.meter(kind, index).count
        return 0

    def block(self, first_id, values, t):
        """A meter message of program status ids first_id.. (arriving so that t = arrival + 200):
        the items it passes, or why it passes none. The message is read at its module's positions
        and never past its end; one that does not reach its validity word is dropped."""
        last_id = first_id + len(values) - 1
        for kind, lo, c in MESSAGE_MODULES:
            if not (lo <= first_id and last_id <= lo + MODULE_SPAN[kind] - 1):
                continue
            start = first_id - lo
            if not values or last_id < lo + c - 1 or start > c - 1:
                return "short %d..%d" % (first_id, last_id)
            valid = values[c - 1 - start]
            if valid != 1:
                if kind != 0:
                    self.meter(kind, c - 1).value = valid
                return "valid %d" % valid
            items = [(kind, p, values[p - start]) for p in range(max(1, start), c)]
            for item in items:
                self.set(*item, t)
            return items
        return "unhandled %d..%d" % (first_id, last_id)


def main(argv):
    return hmeters.main(argv, KestrelMeterStore(), "kestrel_meters", __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
