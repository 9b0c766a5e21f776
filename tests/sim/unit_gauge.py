"""A unit's loudness-meter instance (Heron engines 3 and 4, "M1" and "M2"), as the simulated unit
plays it (netsim/heron.py): the words of its loudness meter module while it measures, and the
binary log it builds for the program's log transfer. Written from the meter layout and the log
file layout alone.

Words of the module (tenths of an LU unless said; word i is meter i of the program's meter module
5 or 6), moved once a burst while the meter runs (`heron-gauge M run`):
  10 program loudness, 11 loudness maximum, 12 loudness range, 13 true-peak maximum (so PLR reads
     21.5 at the start), 14 sliding loudness: each around a value of its own
  15 measuring time in seconds (from the run's start, or the last reset)
  16, 17 the radar view's two strips (momentary and short-term, around the program loudness)
  18 measurement state 2 (measuring), 19 sliding state 1
  22 the radar position 0..359, one step a burst (a `jump N` takes N steps at once)
  23..32 the ten newest points: word 22 + d holds the point at position p - d + 1 (hundredths)
  33 the reset counter, one up on each reset (`heron-gauge M reset`), which also clears the history
The Plover's words 16 and 17 are instead its alert and peak indicator states, 0 or 1
(`PloverGaugeMeters`); the Kestrel's 9 its short-term loudness, 1..8 its true peaks, 16 its peak
lamp, 17 its radar update marker, and its states 18 and 19 start "not yet valid" (`KestrelGaugeMeters`).
Each new point is also written into the radar history, where the unit's reads find it: position
q = 1..359 at word 45 + q, position 0 at word 405 (`history_word`).

The log (LOG_METER_<M>.bin, M the meter index 0 or 1): the 120-byte unit header of
loudness_log_make.py with the meter's program loudness, maximum, range and true peak, then one
signed 16-bit short-term value a second, little-endian.
"""

import loudness_log_make
from level_engine import wave

POSITIONS = 360
NEWEST = 10
POSITION_WORD = 22
NEWEST_WORD = 23
RESET_COUNTER_WORD = 33
MEASURING_STATE = 2
CLEARED = -10000                # a cleared history point, hundredths of an LU

# word -> value around which it moves (tenths), and its swing.
LEVELS = {10: (-230, 4), 11: (-180, 6), 12: (85, 3), 13: (-15, 5), 14: (-225, 20), 16: (-230, 60),
          17: (-232, 30)}
LOG_SECONDS = 60


def history_word(position):
    """The module word holding a radar position: 45 + q for q = 1..359, word 405 for position 0."""
    return 405 if position == 0 else 45 + position


def point_value(step, instance):
    """The radar point measured at a step: hundredths of an LU around -23 (-24 on M2)."""
    return int(round(-2300 - 100 * instance + 600 * wave(step, 47, instance / 3.0)))


class GaugeMeters:
    """One loudness-meter instance's moving words: `advance` steps its radar and names the new
    history points (position -> value), `words` gives the module's words of a burst."""

    def __init__(self, instance, started, position=0, resets=0):
        self.instance = instance        # 0 (M1) or 1 (M2)
        self.started = started
        self.position = position
        self.resets = resets
        self.steps = 0
        self.bursts = 0
        self.running = True
        self.newest = [point_value(-d, instance) for d in range(NEWEST)]   # newest first

    def advance(self, count):
        """`count` steps of the radar: {position: new point}."""
        history = {}
        for _ in range(count):
            self.steps += 1
            self.position = (self.position + 1) % POSITIONS
            v = point_value(self.steps, self.instance)
            self.newest = [v] + self.newest[:NEWEST - 1]
            history[self.position] = v
        return history

    def reset(self, now):
        self.resets += 1
        self.started = now

    def words(self, now):
        """{word: value} of the module's moving words at this burst."""
        n = self.bursts
        self.bursts += 1
        w = {}
        for word, (level, swing) in LEVELS.items():
            w[word] = level - 10 * self.instance + int(round(swing * wave(n, 13 + word, word / 9.0)))
        w[15] = max(0, int(now - self.started))
        w[18] = MEASURING_STATE
        w[19] = 1
        w[POSITION_WORD] = self.position
        for d in range(NEWEST):
            w[NEWEST_WORD + d] = self.newest[d]
        w[RESET_COUNTER_WORD] = self.resets
        return w

    def log_bytes(self, firmware, seconds=LOG_SECONDS, preset="Sim loudness"):
        """The binary log the unit builds for this meter."""
        values = [point_value(k, self.instance) for k in range(seconds)]
        return unit_log(values, self.instance, program=-230 - 10 * self.instance, firmware=firmware,
                        preset_name=preset)


class PloverGaugeMeters(GaugeMeters):
    """The Plover's loudness-meter words: as the Heron's, but words 16 and 17 are the alert and peak
    indicator states (0 or 1), each lit for a few bursts now and then, at times of their own."""

    ALERT_WORD, PEAK_WORD = 16, 17

    def words(self, now):
        w = super().words(now)
        n = self.bursts - 1
        w[self.ALERT_WORD] = 1 if n % 50 < 6 else 0
        w[self.PEAK_WORD] = 1 if (n + 20) % 70 < 8 else 0
        return w


class KestrelGaugeMeters(GaugeMeters):
    """The Kestrel's loudness-meter words: as the Heron's, but word 9 is the short-term loudness,
    1..8 the true peaks of the channels (tenths of a dB, levels with peaks), 16 the peak lamp (0 or 1,
    lit for a few bursts now and then), 17 the radar's update marker (one up with every radar step)
    and the descriptors' states 18 and 19 read 1 and 0 (not yet valid) for the first STATE_BURSTS
    bursts after a start or reset, then 2 and 1."""

    PEAK_WORD, MARKER_WORD, SHORT_TERM_WORD = 16, 17, 9
    STATE_BURSTS = 5
    TRUE_PEAKS = {w: (-120 - 15 * w, 40) for w in range(1, 9)}

    def __init__(self, instance, started, position=0, resets=0):
        super().__init__(instance, started, position, resets)
        self.settling = self.STATE_BURSTS

    def reset(self, now):
        super().reset(now)
        self.settling = self.STATE_BURSTS

    def words(self, now):
        w = super().words(now)
        n = self.bursts - 1
        w[self.SHORT_TERM_WORD] = -230 - 10 * self.instance + int(round(30 * wave(n, 23)))
        for word, (level, swing) in self.TRUE_PEAKS.items():
            w[word] = level - 10 * self.instance + int(round(swing * wave(n, 17 + word, word / 8.0)))
        w[self.PEAK_WORD] = 1 if (n + 10) % 60 < 5 else 0
        w[self.MARKER_WORD] = self.steps
        if self.settling > 0:
            self.settling -= 1
            w[18], w[19] = 1, 0
        return w


def unit_log(values, meter, program=-230, maximum=-185, loudness_range=72, true_peak=-12, firmware=0x105,
             preset_name="Broadcast", max_mode="ST", edited=False, clock_interrupted=False):
    """A unit's binary loudness log: the 120-byte header and the values."""
    fields = type("Fields", (), dict(program=program, maximum=maximum, range=loudness_range, true_peak=true_peak,
                                     firmware=firmware, preset_name=preset_name, max_mode=max_mode,
                                     edited=edited, clock_interrupted=clock_interrupted, meter=meter))
    stream = b"".join(int(v).to_bytes(2, "little", signed=True) for v in values)
    return loudness_log_make.unit_header(fields, len(stream)) + stream
