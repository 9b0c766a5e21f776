"""A Heron engine running Hessonite (engine algorithm type 3), as the simulated unit plays it
(netsim/heron.py): the settings it starts from when switched to Hessonite, and the moving words
of its processing meter module (status module 6 for engine 1, 7 for engine 2; word i of the
module is meter i of the program's meter module 3 or 4). Written from the parameter table and
the editor's meter layout, independently of the program's code.

Start settings, by offset from the engine's id base (318, 456); every value inside its range,
the 5.1 and down-mix weights unlike each other so a redirected fader shows, Input Content
"Normalized" so Normalized Level starts enabled.

Meter words (levels in tenths of a dB, loudness in tenths of an LU, absolute):
  1..8    input L, R, C, LFE, SL, SR, Aux L, Aux R        each steady at a level of its own
  9..14   second input L, R, C, LFE, SL, SR                (-120 - 25 i, 1-based within its
  17..22  output L, R, C, LFE, SL, SR                       section) with a swing of +-10
  25      Kyanite gain (-60..60, centre-zero)
  27, 28  the Osprey and down-mix lamps (0/1, in turn)
  31..34  input side: level arrowhead, range bracket top and bottom (31 between them),
          short-term level; all around the loudness target
  35..38  output side, the same, closer to the target
  39      seconds since the engine switched to Hessonite (the elapsed-time text)
  40      1 while profile B is in effect (forced by word 2043, else the engine's Profile A/B)
  52..151, 152..251  input and output history, 100 points each in hundredths, 0..10000; each
          burst every point takes its upper neighbour's value and point 99 a new one
Other words keep what the unit holds (words 15, 16 and 29 their start values).
"""

import heron_remote
from level_engine import wave

HESSONITE = 3
FIRST_OFFSET = 34
LAST_OFFSET = 118
PROFILE_AB = 110
HISTORY_POINTS = 100
HISTORY_FIRST = (52, 152)
TARGET = -230                   # loudness target of the start settings (offset 97 = -46), 0.1 LU


def _start():
    d = dict.fromkeys(range(FIRST_OFFSET, LAST_OFFSET + 1), 0)
    d.update({
        36: 720,                # Fader 0.0 dB
        39: 3,                  # Loudn. Correct "All"
        41: 1,                  # Format Conv. "DownMix"
        46: -10,                # Threshold -1.0 dBFS
        48: 2,                  # Profile "Universal"
        49: -30, 50: -30,       # Mixdown gains -3.0 dB
        52: 10,                 # Dissolve 275 ms
        72: -20,                # Reference Level -10.0 dB
        73: 1, 78: 1,           # contour styles 1..4
        74: 50,                 # L/R Process 50 %
        75: 56,                 # LFE Proc. Hi Cut 100.00 Hz
        76: 1,                  # LFE Slope "2nd"
        77: 100,                # Surround Delay 10.0 ms
        80: 2,                  # Decorrelate "Close"
        97: -46,                # Loudness Target -23.0 LUFS
        98: 2,                  # LRA Target Max 8 LU
        100: 1,                 # Processing Rate "Medium"
        101: 20,                # Loudness Limit 10.0 LU
        102: -50, 103: 50,      # Max Reduction -10.0 dB, Max Boost 10.0 dB
        106: 3,                 # Plot Source "In And Out"
        109: 2, 112: 2,         # History Length 2 min
        113: 1,                 # Input Content "Normalized"
        117: -230,              # Normalized Level -23.0 LUFS
    })
    d.update({o: lvl for o, lvl in zip(range(66, 72), (720, 700, 720, 680, 600, 680))})
    d.update({o: w for o, w in zip(range(83, 89), (0, 0, 10, -20, -20, -61))})      # 5.1 weights
    d.update({o: w for o, w in zip(range(89, 95), (-30, -30, 20, -40, -40, -61))})  # down-mix weights
    return d


START = _start()

# offset -> (min, max), from the parameter table.
RANGES = {34: (0, 1), 35: (-180, 180), 36: (0, 720), 37: (0, 10000), 38: (0, 5), 39: (0, 3), 40: (0, 1),
          41: (0, 2), 42: (0, 2), 43: (-180, 180), 44: (-180, 180), 45: (-180, 180), 46: (-120, 0), 47: (0, 2),
          48: (0, 4), 49: (-180, 60), 50: (-180, 60), 51: (0, 4), 52: (0, 59), 53: (0, 1), 72: (-50, 0),
          73: (1, 4), 74: (0, 100), 75: (24, 104), 76: (0, 2), 77: (0, 1000), 78: (1, 4), 79: (0, 9),
          80: (0, 6), 81: (-40, 40), 82: (-50, 50), 95: (0, 1), 96: (0, 1), 97: (-64, -24), 98: (0, 6),
          99: (0, 5), 100: (0, 2), 101: (10, 30), 102: (-100, 0), 103: (0, 100), 104: (0, 50),
          105: (-12, 12), 106: (0, 3), 107: (0, 1), 108: (0, 1), 109: (0, 8), 110: (0, 1), 111: (0, 5),
          112: (0, 8), 113: (0, 1), 114: (0, 1), 115: (0, 1), 116: (0, 3), 117: (-320, -120), 118: (0, 0)}
RANGES.update({o: (0, 1) for o in range(54, 66)})
RANGES.update({o: (0, 840) for o in range(66, 72)})
RANGES.update({o: (-61, 60) for o in range(83, 95)})

# The level words: (meter id, steady level in tenths of a dB).
LEVELS = tuple((1 + i, -120 - 25 * (i + 1)) for i in range(8)) \
    + tuple((9 + i, -120 - 25 * (i + 1)) for i in range(6)) \
    + tuple((17 + i, -110 - 25 * (i + 1)) for i in range(6))
SWING = 10


def history_point(first, k):
    """Point k of the history from meter word `first` (52 input, 152 output): 0..10000, a slow wave,
    the output's narrower than the input's."""
    depth = 4500 if first == HISTORY_FIRST[0] else 2500
    return int(round(5000 + depth * wave(k, 37 if first == HISTORY_FIRST[0] else 29)))


class HessoniteMeters:
    """One Hessonite engine's moving meter words; `step` moves them by one burst."""

    def __init__(self, engine, started):
        self.engine = engine            # 1 or 2
        self.started = started          # monotonic seconds of the switch
        self.bursts = 0
        self.history = {first: [history_point(first, k) for k in range(HISTORY_POINTS)] for first in HISTORY_FIRST}

    def step(self, now, current_2043, chosen_profile):
        """{meter id: value} of this burst; the next call gives the burst after it."""
        n = self.bursts
        self.bursts += 1
        w = {}
        for pid, level in LEVELS:
            w[pid] = level + int(round(SWING * wave(n, 16 + 2 * pid, pid / 5.0)))
        w[25] = int(round(60 * wave(n, 40)))
        w[27] = 1 if n % 24 < 12 else 0
        w[28] = 1 - w[27]
        for first, depth in ((31, 40), (35, 15)):
            level = TARGET + int(round(depth * wave(n, 30, first / 10.0)))
            w[first] = level
            w[first + 1] = level + depth + 20 + int(round(5 * wave(n, 11)))
            w[first + 2] = level - depth - 30 - int(round(5 * wave(n, 13)))
            w[first + 3] = TARGET + int(round(2 * depth * wave(n, 9, first / 7.0)))
        w[39] = max(0, int(now - self.started))
        w[40] = 1 if heron_remote.profile_b(current_2043, self.engine, chosen_profile) else 0
        for first, points in self.history.items():
            points.pop(0)
            points.append(history_point(first, n + HISTORY_POINTS))
            w.update({first + k: v for k, v in enumerate(points)})
        return w
