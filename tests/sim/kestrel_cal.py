"""The Kestrel's calibration interface as the simulated unit plays it (netsim/kestrel.py): the
requests the calibration wizard writes into the system group and the reports the unit pushes back,
one step (`step_ms`) apart. Written from the descriptions of the calibration parameters alone.

Requests (each logged `cal request NAME = V`):
  CAL_LEVEL_RUN 11137 = 1  measures the channels of the calibrated set one after another: status
                           1 (in progress), a step later 2 with distance, gain, delay and inversion
                           (or 3 for a channel the `fail` switch names), then sets the run flag back
                           to 0; written 0 it stops (the flag is already 0, nothing is pushed)
  CAL_SUB_RUN 11240 = 1    measures point 0 of each sub (status 1, then 2 with the point's gain);
  CAL_SUB_NEXT 11241 = 1   (taken and set back to 0) the next point; after point 2 the combined
                           result of each sub (status 2 and gain), then CAL_SUB_RUN back to 0;
                           CAL_SUB_RUN written 0 cancels
  CAL_ABORT 11141 = 1      a step later every measurement stops, run flags back to 0, CAL_ABORT 0
  CAL_APPLY 11142 = 1      a step later the results go into the set's parameters at the selected
                           sweet spot (delay, level, phase; the speaker sizes), each pushed, then
                           CAL_APPLY 0
The calibrated set is the one whose CAL_WIZARD_ACTIVE (11138 + s) is set, else input 597. While a
level or sub measurement runs CAL_MEASURE_GAIN (11223) moves towards each result and the
microphone's level (meter module 4 id 2) reads around 78 dB; its status (id 8) is 1 for the first
step of each measurement. Every report is pushed and logged `cal report NAME [C|I J] = V`.
A `hold` switch leaves the named requests uncleared (the unit neither acts nor answers).
"""

LEVEL_RUN, ABORT, APPLY, SUB_RUN, SUB_NEXT = 11137, 11141, 11142, 11240, 11241
WIZARD_ACTIVE = 11138
CH_FIRST = 11143                # CAL_CH_STATUS, INVERTED, DISTANCE, GAIN, DELAY at 11143 + 5 c + 0..4
SUB_FIRST = 11183               # CAL_SUB_POINT_STATUS 11183 + 20 i + 5 j, its gain + 3
SUB_RESULT = 11198              # CAL_SUB_RESULT_STATUS 11198 + 20 i, its gain + 3
MEASURE_GAIN = 11223
CH_SIZE, CH_PHASE = 11224, 11232
REQUESTS = {LEVEL_RUN: "CAL_LEVEL_RUN", ABORT: "CAL_ABORT", APPLY: "CAL_APPLY", SUB_RUN: "CAL_SUB_RUN",
            SUB_NEXT: "CAL_SUB_NEXT"}
for _s in range(3):
    REQUESTS[WIZARD_ACTIVE + _s] = "CAL_WIZARD_ACTIVE %d" % _s
HOLD_NAMES = {"level": LEVEL_RUN, "abort": ABORT, "apply": APPLY, "sub": SUB_RUN, "next": SUB_NEXT}
CH_NAMES = ("CAL_CH_STATUS", "CAL_CH_INVERTED", "CAL_CH_DISTANCE", "CAL_CH_GAIN", "CAL_CH_DELAY")
IDLE, IN_PROGRESS, DONE, FAILED = 0, 1, 2, 3
POINTS = 3
SET_BASES = (695, 997, 1299)
FORMAT_CHANNELS = (1, 2, 3, 4, 6, 7, 8)
SUB_CHANNELS = {2: (2,), 3: (2, 3), 4: (3,), 5: (3, 4), 6: (3,)}
MIC_LEVEL_INDEX, MIC_STATUS_INDEX = 2, 8
SWEET_SPOT = 643                # input: the sweet spot k (0..3) calibrated
CURRENT_SET = 597               # input: the set shown
REFERENCE_DISTANCE = 900        # 0.01 ms: a channel's delay makes up its distance to this


def measured(channel):
    """(distance, gain, delay) the unit measures for a channel: 0.01 ms, 0.05 dB, 0.01 ms."""
    distance = 600 + 37 * channel
    return distance, -(40 + 13 * channel), REFERENCE_DISTANCE - distance


def point_gain(sub, point):
    return -(100 + 20 * sub + 7 * point)


def report_name(pid):
    """"CAL_CH_GAIN 3", "CAL_SUB_POINT_STATUS 1 2", "CAL_LEVEL_RUN" ... of a calibration id."""
    if pid in REQUESTS:
        return REQUESTS[pid]
    if CH_FIRST <= pid < CH_FIRST + 40:
        c, k = divmod(pid - CH_FIRST, 5)
        return "%s %d" % (CH_NAMES[k], c)
    if SUB_FIRST <= pid < MEASURE_GAIN:
        i, rest = divmod(pid - SUB_FIRST, 20)
        j, k = divmod(rest, 5)
        if j < POINTS:
            return "%s %d %d" % ("CAL_SUB_POINT_STATUS" if k == 0 else "CAL_SUB_POINT_GAIN", i, j)
        return "%s %d" % ("CAL_SUB_RESULT_STATUS" if k == 0 else "CAL_SUB_RESULT_GAIN", i)
    if pid == MEASURE_GAIN:
        return "CAL_MEASURE_GAIN"
    if CH_SIZE <= pid < CH_SIZE + 8:
        return "CAL_CH_SIZE %d" % (pid - CH_SIZE)
    if CH_PHASE <= pid < CH_PHASE + 8:
        return "CAL_CH_PHASE %d" % (pid - CH_PHASE)
    return str(pid)


class Calibration:
    """The unit's calibration jobs. `unit` gives get(pid), push(pid, value), meter(index, value),
    later(seconds, fn) and log(text)."""

    def __init__(self, unit):
        self.unit = unit
        self.step_ms = 200
        self.failing = set()        # channels the level measurement fails
        self.inverted = set()       # channels measured with inverted polarity
        self.holds = set()          # request ids left uncleared
        self.job = 0                # the running job's number; a new one or a stop ends it
        self.points_left = 0        # sub points still to measure after the current one

    # -- the unit's side -------------------------------------------------------------

    def report(self, pid, value):
        self.unit.push(pid, value)
        self.unit.log("cal report %s = %d" % (report_name(pid), value))

    def target_set(self):
        for s in range(3):
            if self.unit.get(WIZARD_ACTIVE + s):
                return s
        return min(max(self.unit.get(CURRENT_SET), 0), 2)

    def channels(self, s):
        fmt = min(max(self.unit.get(SET_BASES[s]), 0), 6)
        return FORMAT_CHANNELS[fmt], SUB_CHANNELS.get(fmt, ())

    def run(self, steps):
        """Runs the generator `steps` as a new job, one step each `step_ms`."""
        self.job += 1
        job = self.job

        def next_step():
            if job != self.job:
                return
            try:
                next(steps)
            except StopIteration:
                self.job += 1
                self.unit.meter(MIC_STATUS_INDEX, 0)
                self.unit.meter(MIC_LEVEL_INDEX, 0)
                return
            self.unit.later(self.step_ms / 1000.0, next_step)

        self.unit.later(self.step_ms / 1000.0, next_step)

    def stop(self):
        self.job += 1
        self.unit.meter(MIC_STATUS_INDEX, 0)
        self.unit.meter(MIC_LEVEL_INDEX, 0)

    def measuring(self, first, gain):
        """The microphone and measure-gain words of one measuring step."""
        self.unit.meter(MIC_STATUS_INDEX, 1 if first else 0)
        self.unit.meter(MIC_LEVEL_INDEX, 780 + (gain % 7) * 3)
        self.report(MEASURE_GAIN, gain)

    def level_steps(self):
        s = self.target_set()
        count, _ = self.channels(s)
        for c in range(count):
            base = CH_FIRST + 5 * c
            for k in range(1, 5):
                if self.unit.get(base + k):
                    self.report(base + k, 0)
            self.report(base, IN_PROGRESS)
            distance, gain, delay = measured(c)
            self.measuring(c == 0, gain)
            yield
            if c in self.failing:
                self.report(base, FAILED)
                continue
            self.report(base + 1, 1 if c in self.inverted else 0)
            self.report(base + 2, distance)
            self.report(base + 3, gain)
            self.report(base + 4, delay)
            self.report(base, DONE)
        self.report(LEVEL_RUN, 0)

    def sub_point_steps(self, point, subs):
        for i in range(subs):
            pid = SUB_FIRST + 20 * i + 5 * point
            self.report(pid, IN_PROGRESS)
            self.measuring(point == 0 and i == 0, point_gain(i, point))
            yield
            self.report(pid + 3, point_gain(i, point))
            self.report(pid, DONE)
        if point == POINTS - 1:
            for i in range(subs):
                gain = sum(point_gain(i, j) for j in range(POINTS)) // POINTS
                self.report(SUB_RESULT + 20 * i + 3, gain)
                self.report(SUB_RESULT + 20 * i, DONE)
            self.report(SUB_RUN, 0)

    def clear_subs(self):
        """A new sub measurement starts from nothing: every point and result not 0 reported 0."""
        for i in range(2):
            for pid in [SUB_FIRST + 20 * i + 5 * j + k for j in range(POINTS) for k in (0, 3)] + [
                    SUB_RESULT + 20 * i, SUB_RESULT + 20 * i + 3]:
                if self.unit.get(pid):
                    self.report(pid, 0)

    def subs(self):
        return len(self.channels(self.target_set())[1])

    def abort_steps(self):
        yield
        for pid in (LEVEL_RUN, SUB_RUN):
            if self.unit.get(pid):
                self.report(pid, 0)
        self.report(ABORT, 0)

    def apply_steps(self):
        yield
        s = self.target_set()
        base = SET_BASES[s]
        k = min(max(self.unit.get(SWEET_SPOT), 0), 3)
        count, subs = self.channels(s)
        for c in range(count):
            ch = base + 30 + 34 * c
            status = self.unit.get(CH_FIRST + 5 * c)
            words = {ch + 13: self.unit.get(CH_SIZE + c)}
            if c in subs:
                i = subs.index(c)
                if self.unit.get(SUB_RESULT + 20 * i) == DONE:
                    words[ch + 2 + 3 * k] = self.unit.get(SUB_RESULT + 20 * i + 3)
                elif status == DONE:
                    # No combined result: the level measured for the channel, as the results show it.
                    words[ch + 2 + 3 * k] = self.unit.get(CH_FIRST + 5 * c + 3)
                words[ch + 3 + 3 * k] = self.unit.get(CH_PHASE + c)
                if status == DONE:
                    words[ch + 1 + 3 * k] = self.unit.get(CH_FIRST + 5 * c + 4)
            elif status == DONE:
                words[ch + 1 + 3 * k] = self.unit.get(CH_FIRST + 5 * c + 4)
                words[ch + 2 + 3 * k] = self.unit.get(CH_FIRST + 5 * c + 3)
                words[ch + 3 + 3 * k] = self.unit.get(CH_FIRST + 5 * c + 1)
            for pid, v in sorted(words.items()):
                self.unit.push(pid, v)
            self.unit.log("cal apply set %d spot %d channel %d %s" % (
                s, k, c, " ".join("%d=%d" % kv for kv in sorted(words.items()))))
        self.report(APPLY, 0)

    # -- the program's writes ---------------------------------------------------------

    def written(self, pid, value, before):
        """A calibration word the program wrote (value now stored, `before` the word it held)."""
        if pid not in REQUESTS:
            return
        self.unit.log("cal request %s = %d" % (REQUESTS[pid], value))
        if pid in self.holds and value:
            self.unit.log("cal held %s" % REQUESTS[pid])
            return
        if pid == LEVEL_RUN:
            if value:
                self.run(self.level_steps())
            elif before:
                self.stop()
        elif pid == SUB_RUN:
            if value:
                self.clear_subs()
                self.run(self.sub_point_steps(0, self.subs()))
            elif before:
                self.stop()
        elif pid == SUB_NEXT and value:
            self.report(SUB_NEXT, 0)
            done = [j for j in range(POINTS) if self.unit.get(SUB_FIRST + 5 * j) == DONE]
            if self.unit.get(SUB_RUN) and len(done) < POINTS:
                self.run(self.sub_point_steps(len(done), self.subs()))
        elif pid == ABORT and value:
            self.run(self.abort_steps())
        elif pid == APPLY and value:
            self.run(self.apply_steps())

    def command(self, args):
        """step MS | fail C...|none | invert C...|none | hold NAME...|off: the switches."""
        if len(args) < 2:
            raise ValueError("expected step MS, fail C...|none, invert C...|none or hold NAME...|off")
        word, rest = args[0], args[1:]
        if word == "step":
            ms = int(rest[0], 0)
            if ms < 1 or len(rest) != 1:
                raise ValueError("step MS (1 or more)")
            self.step_ms = ms
            return None
        if word in ("fail", "invert"):
            chosen = set() if rest == ["none"] else {int(c, 0) for c in rest}
            if not all(0 <= c < 8 for c in chosen):
                raise ValueError("channels 0..7")
            setattr(self, "failing" if word == "fail" else "inverted", chosen)
            return None
        if word == "hold":
            if rest == ["off"]:
                self.holds = set()
                return None
            if not all(n in HOLD_NAMES for n in rest):
                raise ValueError("hold %s or off" % ", ".join(HOLD_NAMES))
            self.holds |= {HOLD_NAMES[n] for n in rest}
            return None
        raise ValueError("expected step, fail, invert or hold")
