"""The meter words and default settings of the frame's level-control engines, Malachite
(algorithm 47) and Beryl (42), as the engine sends them (frame.py).

Meter units are 1/8 dB. Level words go into the engine's level kind (2 + engine index): inputs
at ids 0..5 (5.1: L, R, C, LFE, SL, SR), outputs from id 8 (Malachite two, Beryl six), -480..72.
Processing words go into its algorithm-meter kind (6 + engine index); word 0 (the engine's
status) stays 0 and words without a meter stay 0:
  Malachite: 1..10 band gain reduction (five bands of each channel, 0..-96), 11 and 12 the
    stereo reduction lamps (0/1), 13 and 14 limiter reduction (0..-96), 15 and 16 gain
    correction (-160..160).
  Beryl: 1..6 limiter reduction per channel (L, R, C, SL, SR, LFE; 0..-96), 7 gain correction
    (-160..160), 10 the stereo lamp (0/1).
Written from the editors' meter layouts alone."""

import math

MALACHITE = 47
BERYL = 42
ALGORITHMS = (MALACHITE, BERYL)
WORDS = 128
LEVEL_WORDS = 16
INPUTS = 6
OUTPUTS = {MALACHITE: 2, BERYL: 6}
OUT_BASE = 8

# Settings a freshly loaded engine starts with (id: value); every value inside its range.
_MALACHITE_BAND = (50, 0, 13, 5, 6)          # threshold, gain, ratio 2.0 : 1, attack 1.4 ms, release 200 ms
_MALACHITE_EQ = (20, 120, 120, 100)          # Param 0.20 oct, a middle frequency, 0 dB, no notch
MALACHITE_DEFAULTS = {0: 0, 1: 0, 2: 0, 3: 0, 4: 9, 5: 7, 6: 14, 7: 20, 8: 25, 9: 0, 10: 0, 11: 0, 12: 24,
                      13: 0, 64: 0, 97: -50, 98: 50, 99: -40, 100: 0, 101: 4, 102: 10, 103: 1, 104: 10,
                      105: 0, 106: 0, 107: 1, 108: 110, 109: 110, 110: 1, 111: 1, 113: 1, 114: 0, 115: 0,
                      116: 0, 117: 0, 118: 60, 119: 0, 120: 0, 121: 10, 122: 0, 123: 0, 124: -30, 125: -30,
                      126: 0, 127: 0, 128: 0, 129: 0, 130: 0}
for _base in (14, 39):
    for _b in range(5):
        for _k, _v in enumerate(_MALACHITE_BAND):
            MALACHITE_DEFAULTS[_base + 5 * _b + _k] = _v
for _base in (131, 136):
    for _k, _v in enumerate(_MALACHITE_BAND):
        MALACHITE_DEFAULTS[_base + _k] = _v
for _first in (65, 73, 77, 81, 89, 93):
    for _k, _v in enumerate(_MALACHITE_EQ):
        MALACHITE_DEFAULTS[_first + _k] = _v

BERYL_DEFAULTS = {0: 0, 1: 0, 2: 0, 3: 0, 4: 0, 5: -50, 6: 0, 7: 0, 8: 0, 9: -20, 10: -20, 11: -121, 12: 0,
                  13: -24, 14: -60, 15: 60, 16: 10, 17: 8, 18: 10, 19: -60, 20: 10, 21: 1, 22: 0, 23: 0, 24: 0,
                  25: 110, 26: 2, 27: 0, 28: 0, 29: 0, 30: 0, 31: 2}
for _k in range(6):
    BERYL_DEFAULTS[32 + _k] = BERYL_DEFAULTS[6 + _k]

DEFAULTS = {MALACHITE: MALACHITE_DEFAULTS, BERYL: BERYL_DEFAULTS}


def wave(burst, period, phase=0.0):
    """-1..1, one turn every `period` bursts."""
    return math.sin(2 * math.pi * (burst / float(period) + phase))


class BurstModel:
    """One engine's moving meter words for an algorithm of KNOWN; every burst moves them a step."""
    KNOWN = ()
    WHAT = "meters"

    def __init__(self, algorithm):
        if algorithm not in self.KNOWN:
            raise ValueError("algorithm %r has no %s here" % (algorithm, self.WHAT))
        self.algorithm = algorithm
        self.bursts = 0

    def advance(self):
        self.bursts += 1


class LevelEngine(BurstModel):
    """One engine's Malachite or Beryl meters."""
    KNOWN = ALGORITHMS
    WHAT = "level engine"

    def level_words(self):
        """{id: value} of the engine's level kind: the 5.1 inputs and the outputs, which a limiter
        keeps below -1 dB."""
        n = self.bursts
        w = {}
        for ch in range(INPUTS):
            w[ch] = int(-160 + 120 * wave(n, 40, ch / 6.0)) if ch != 3 else int(-300 + 60 * wave(n, 25))
        for k in range(OUTPUTS[self.algorithm]):
            w[OUT_BASE + k] = min(-8, int(-120 + 100 * wave(n, 40, k / 6.0 + 0.1)))
        return w

    def words(self):
        """{id: value} of the engine's algorithm-meter kind, all 128 words."""
        n = self.bursts
        w = dict.fromkeys(range(WORDS), 0)
        reduction = lambda k, period: int(-48 + 48 * wave(n, period, k / 10.0))
        if self.algorithm == MALACHITE:
            for k in range(10):
                w[1 + k] = reduction(k, 30 + 3 * k)
            w[11] = 1 if n % 20 < 10 else 0
            w[12] = 1 if (n + 5) % 20 < 10 else 0
            w[13], w[14] = reduction(0, 16), reduction(3, 18)
            w[15], w[16] = int(80 * wave(n, 50)), int(80 * wave(n, 50, 0.25))
        else:
            for k in range(6):
                w[1 + k] = reduction(k, 20 + 2 * k)
            w[7] = int(80 * wave(n, 60))
            w[10] = 1 if n % 30 < 15 else 0
        return w
