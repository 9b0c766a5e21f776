"""The Kestrel's output status words (meter module 4: status 11117 + index) as the simulated unit
moves them (netsim/kestrel.py), once a meter burst. Written from the meter descriptions alone.

Index (unit):
  2 the calibration microphone's sound pressure level (0.1 dB), around 75 dB while a calibration
    measures, else 0 (netsim/kestrel.py sets it)
  3 the sound level, slow (0.1 dB(A)): around 78.0 dB(A), swinging a few dB
  4 the measurement time (seconds since the measurement started)
  5 the dose (0.1 %): rises with the time, one tenth of a percent every DOSE_SECONDS
  6 the exposure level (0.1 dB(A)): around 82.0 dB(A), swinging less than the level
  7 the measurement-time flag: 0 (1 shows the flag next to the time)
  8 the unit's microphone status: 0 (1 or more: no level to show)
`kestrel-meter KEY=V...` holds words at a value (they stop moving), `kestrel-meter free` lets them
move again, `kestrel-meter stop` / `run` stands the moving ones still / lets them move.
"""

from level_engine import wave

MIC_LEVEL, LEVEL, TIME, DOSE, EXPOSURE, FLAG, MIC_STATUS = 2, 3, 4, 5, 6, 7, 8
KEYS = {"mic": MIC_LEVEL, "level": LEVEL, "time": TIME, "dose": DOSE, "exposure": EXPOSURE, "flag": FLAG,
        "mic-status": MIC_STATUS}
LAST_INDEX = 17                 # indices 1..17 of the module carry meters (18 is its validity word)
DOSE_SECONDS = 4


class OutputMeters:
    def __init__(self, started):
        self.started = started
        self.bursts = 0
        self.running = True
        self.pinned = {}            # index -> value held

    def words(self, now):
        """{index: value} of this burst: the moving words (while running) and the held ones."""
        w = {}
        if self.running:
            n = self.bursts
            self.bursts += 1
            seconds = max(0, int(now - self.started))
            w[LEVEL] = 780 + int(round(40 * wave(n, 37)))
            w[TIME] = seconds
            w[DOSE] = seconds // DOSE_SECONDS
            w[EXPOSURE] = 820 + int(round(15 * wave(n, 91, 0.25)))
            w[FLAG] = 0
        w.update(self.pinned)
        return w

    def command(self, args):
        """KEY=V... (KEY a name of KEYS or an index 1..17), free, stop or run; the answer."""
        if args in (["free"], ["stop"], ["run"]):
            if args[0] == "free":
                self.pinned.clear()
            else:
                self.running = args[0] == "run"
            return None
        pins = {}
        for a in args:
            key, sep, value = a.partition("=")
            index = KEYS.get(key)
            if index is None and key.isdigit() and 1 <= int(key) <= LAST_INDEX:
                index = int(key)
            if not sep or index is None:
                raise ValueError("expected KEY=V... (KEY %s or 1..%d), free, stop or run"
                                 % (", ".join(KEYS), LAST_INDEX))
            pins[index] = int(value, 0)
        if not pins:
            raise ValueError("expected KEY=V..., free, stop or run")
        self.pinned.update(pins)
        return " ".join("%d=%d" % kv for kv in sorted(pins.items()))
