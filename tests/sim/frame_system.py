"""What the simulated frame does with the program's writes of its system settings (frame.py):
the clock (rate mode, master, internal rate, with the locked and detected rates following), the
card inputs' sync-error resets, the label and identifier strings, and the per-edition limits.
Pure logic on a FrameState: `written` returns the values the frame then reports back.

Values (type 6): (0, 33) clock mode 0 normal / 1 double; (0, 34) clock master, 0 internal;
(0, 35) internal rate 2 44.1 kHz, 3 48 kHz, 4 88.2 kHz, 5 96 kHz; (0, 36) locked rate (0 no lock);
(0, 37) detected rate as kHz x 100 - 8192 (-8192 none); (121, a) double-rate load of algorithm a;
(11 + s, 0) card type of slot s: 2 Gantry, 4 Duplex, 5 Trellis, 6 Pergola, 7 Lattice.
"""

NO_RATE = -8192
RATE_KHZ100 = {1: 3200, 2: 4410, 3: 4800, 4: 8820, 5: 9600, 6: 4800}
DOUBLE_RATE_LIMIT = 4
PERGOLA = 6
GANTRY = 2
TRELLIS = 5
DSP_CARDS = (GANTRY, PERGOLA)
SYNC_ERROR = 2
LOCKED = 1
# String fields of the system module: (group range, ids) that end at their first zero.
LABEL_GROUPS = tuple(range(21, 37)) + tuple(range(41, 57))
LABEL_LENGTH = 20
IDENTIFIER_LENGTH = 32


def detected(rate):
    """The detected-rate value of a rate code."""
    khz = RATE_KHZ100.get(rate)
    return NO_RATE if khz is None else khz - 8192


def default_double_rate_loads():
    """Algorithm 0 and the empty slots 11 and 45 load nothing; every other algorithm one unit."""
    return [0 if a in (0, 11, 45) else 1 for a in range(50)]


class FrameSystem:
    """The system side of one frame. `kite` is a Kite or Merlin edition (no double rate)."""

    def __init__(self, state, kite=False):
        self.state = state
        self.kite = kite
        self.external = 0            # locked rate an external clock source would give (0: none connected)
        self.sticky_sync = set()     # card slots whose sync errors survive a reset
        self.events = []
        state.live121[:] = default_double_rate_loads()
        lo, hi = self.rate_range(self.get(0, 33))
        state.set(6, 0, 35, min(max(self.get(0, 35), lo), hi))
        self.follow_clock()

    # -- reading -------------------------------------------------------------------

    def get(self, g, i):
        return self.state.get(6, g, i)

    def pergola(self):
        return self.get(11, 0) == PERGOLA

    def double_rate_load(self):
        total = 0
        for e in range(1, self.state.engines + 1):
            a = self.state.algorithm(e)
            total += self.get(121, a) if 0 <= a <= 49 else 0
        return total

    def rate_range(self, mode):
        if self.pergola():
            return 3, 3
        return (4, 5) if mode == 1 else (2, 3)

    # -- the clock -------------------------------------------------------------------

    def follow_clock(self):
        """Locked and detected rate after a change of the clock settings; the changed (id, value)s."""
        st = self.state
        if self.get(0, 34) == 0:
            locked = self.get(0, 35)
        else:
            locked = self.external
        new = [locked, detected(locked) if locked else NO_RATE]
        if st.clock != new:
            st.clock[:] = new
            return [(36, new[0]), (37, new[1])]
        return []

    def clock_written(self, i, v):
        """A write of (6, 0, i); the (id, value)s of group 0 the frame reports back."""
        st = self.state
        out = []
        if i == 33:
            mode = v
            if mode == 1 and (self.kite or self.double_rate_load() > DOUBLE_RATE_LIMIT):
                self.events.append("refused double-rate load=%d" % self.double_rate_load())
                mode = 0
            elif mode not in (0, 1):
                mode = 0
            if mode != v:
                st.set(6, 0, 33, mode)
                out.append((33, mode))
            rate = self.get(0, 35)
            lo, hi = self.rate_range(mode)
            if rate < lo or rate > hi:
                rate = rate + 2 if mode == 1 and rate + 2 <= hi else rate - 2 if mode == 0 and rate - 2 >= lo else lo
                st.set(6, 0, 35, rate)
                out.append((35, rate))
        elif i == 35:
            lo, hi = self.rate_range(self.get(0, 33))
            if not lo <= v <= hi:
                rate = min(max(v, lo), hi)
                st.set(6, 0, 35, rate)
                out.append((35, rate))
        elif i == 34:
            if self.pergola() and v != 0:
                st.set(6, 0, 34, 0)
                out.append((34, 0))
        elif i == 47:
            if self.pergola() and v != 0:
                st.set(6, 0, 47, 0)
                out.append((47, 0))
        else:
            return out
        return out + self.follow_clock()

    def set_external(self, rate):
        """An external clock source (0: none); the (id, value)s reported when it matters now."""
        self.external = rate
        return self.follow_clock()

    # -- card slots ------------------------------------------------------------------

    def reset_sync(self, slot):
        """The card's sync-error reset: inputs in sync error lock again unless the error is sticky.
        The new input states (ids 22..25)."""
        inputs = self.state.card_inputs[slot]
        if slot not in self.sticky_sync:
            inputs[:] = [LOCKED if s == SYNC_ERROR else s for s in inputs]
        self.events.append("sync-reset slot=%d inputs=%s" % (slot, ",".join(map(str, inputs))))
        return list(inputs)

    # -- strings -----------------------------------------------------------------------

    def end_string(self, g, first, values):
        """A zero written into a label or the identifier ends it: the frame clears the rest."""
        if g in LABEL_GROUPS:
            length = LABEL_LENGTH
        elif g == 127 and first < IDENTIFIER_LENGTH:
            length = IDENTIFIER_LENGTH
        else:
            return False
        for k, v in enumerate(values):
            pid = first + k
            if pid < length and v & 0xFF == 0:
                for rest in range(pid + 1, length):
                    self.state.set(6, g, rest, 0)
                return True
        return False

    def text(self, g, length):
        raw = bytes(self.get(g, i) & 0xFF for i in range(length))
        return raw.split(b"\0", 1)[0].decode("latin-1")

    def identifier(self):
        return self.text(127, IDENTIFIER_LENGTH)

    # -- every write ---------------------------------------------------------------------

    def written(self, g, first, values):
        """The program wrote values to (6, g, first...); stored already. What the frame reports back,
        as [(group, first id, [values])]."""
        out = []
        if g == 0:
            changed = {}
            for k, v in enumerate(values):
                for pid, value in self.clock_written(first + k, v):
                    changed[pid] = value
            for pid, value in sorted(changed.items()):
                out.append((0, pid, [value]))
        elif 11 <= g <= 14:
            slot = g - 11
            card = self.get(g, 0)
            for k, v in enumerate(values):
                pid = first + k
                if v and ((pid == 26 and card == GANTRY) or (pid == 42 and card == TRELLIS)):
                    inputs = self.reset_sync(slot)
                    out.append((g, 22 if pid == 26 else 38, inputs))
                    self.state.set(6, g, pid, 0)
                    out.append((g, pid, [0]))
        if g in LABEL_GROUPS or g == 127:
            self.end_string(g, first, values)
        return out
