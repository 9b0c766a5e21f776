"""Self-tests of the engines of algo_engine.py: their processing meter words, their start
settings against the algorithms' ranges, and the simulated frame sending, keeping and copying
them."""

import os
import socket
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import algo_engine as ae  # noqa: E402
import frame  # noqa: E402
import frame_codec as fc  # noqa: E402
from netsim import wire  # noqa: E402
from test_frame_level import EngineFrameCase  # noqa: E402
from test_frame import FrameSim, Link  # noqa: E402

# (algorithm, word ids, lowest, highest) of each processing meter, in 1/8 dB or lamp states.
PROCESSING = [
    (ae.JADE, range(1, 7), -72, 24),          # band reduction, centre-zero
    (ae.JADE, range(7, 11), 0, 1),            # normaliser and soft-clip lamps
    (ae.JADE, (11, 12), -96, 0),              # limiter lamps with a brightness range
    (ae.LARIMAR, range(1, 11), -120, 24),     # side-chain reduction, centre-zero
    (ae.NEPHRITE, range(1, 11), -360, 0),     # side-chain reduction
    (ae.LARIMAR, range(11, 17), 0, 1),        # soft-clip lamps
    (ae.NEPHRITE, range(11, 17), 0, 1),
    (ae.LARIMAR, range(17, 23), -96, 0),      # limiter lamps with a brightness range
    (ae.NEPHRITE, range(17, 23), -96, 0),
    (ae.CITRINE, (1,), -96, 0),               # limiter lamp
    (ae.CORAL, (1,), -96, 0),
    (ae.NACRE, (1, 2), -96, 0),               # gain reduction
    (ae.TOPAZ, (1, 2), -96, 0),
    (ae.TOPAZ, (3, 4, 5), 0, 1),              # soft-clip and bit-transparency lamps
    (ae.OPAL, (1, 2), -96, 0),
    (ae.EMERALD, (1,), 0, 1),                 # the indicator lamp
    (ae.QUARTZ, (0,), 0, 1),                  # the status word: the "Ovr" lamp
    (ae.QUARTZ, (1, 2, 3), 0, 1),             # the "0", "-6", "-12" lamps
]
# The multiband editors' meter column: the gain strip, the small section, the limiter lamps and
# the gain-correction pair.
for _algorithm in (ae.PERIDOT, ae.JET):
    PROCESSING += [
        (_algorithm, range(1, 11), -96, 0),
        (_algorithm, (11, 12), 0, 1),
        (_algorithm, (13, 14), -96, 0),
        (_algorithm, (15, 16), -160, 160),
    ]


def ranges_opal():
    r = {0: (0, 9), 1: (0, 9), 2: (0, 3), 3: (-180, 1), 4: (-3, 3), 5: (0, 1), 29: (0, 1), 46: (0, 1),
         47: (0, 1), 48: (-720, 0), 49: (-720, 0), 50: (-720, 0), 51: (-720, 0)}
    r.update({i: (0, 1) for i in list(range(6, 14)) + list(range(24, 29))})
    r.update({i: (-8000, 8000) for i in list(range(14, 19)) + list(range(52, 56))})
    r.update({i: (-393, 393) for i in range(19, 24)})
    r.update({i: (-720, 120) for i in range(30, 46)})
    return r


def ranges_nacre():
    r = {i: (0, 1) for i in range(4)}
    block = ((-720, 120), (-720, 120), (0, 100), (0, 22), (3, 18), (14, 29), (56, 240), (0, 6), (0, 1))
    for c in (0, 1):
        r.update({4 + 9 * c + k: lohi for k, lohi in enumerate(block)})
    return r


def ranges_mica():
    r = {0: (0, 1), 1: (0, 1), 2: (0, 2)}
    for base in (3, 25):
        r[base] = r[base + 1] = (-720, 0)
        for k in range(5):
            band = base + 2 + 4 * k
            r.update({band: (0, 1), band + 1: (0, 21 if k == 0 else 19), band + 2: (0, 1023), band + 3: (-127, 128)})
    return r


def ranges_halite(howlite=False):
    r = {0: (-100, 0), 1: (0, 10), 2: (-100, 0), 3: (0, 100), 4: (10, 290), 5: (0, 200), 6: (0, 80), 7: (-36, 0),
         8: (0, 240), 9: (-50, 50), 14: (0, 112), 15: (80, 160), 16: (112, 240), 17: (-50, 50), 18: (0, 200),
         19: (0, 5), 20: (-50, 50), 21: (-100, 100), 22: (0, 100), 23: (0, 6), 24: (-100, 100), 25: (0, 200),
         26: (-40, 40), 27: (-100, 0), 28: (-100, 0), 29: (-127, 127), 30: (-127, 127), 31: (30, 53),
         32: (0, 100), 33: (0, 5), 34: (0, 5), 35: (0, 13), 36: (0, 2), 49: (0, 1), 50: (0, 3), 51: (-100, 0)}
    r.update({i: (1, 250) for i in range(10, 14)})
    r.update({i: (0, 10) for i in range(37, 49)})
    if howlite:
        r.update({30: (-100, 0), 33: (0, 4), 45: (10, 290), 46: (10, 290), 47: (0, 200), 48: (0, 200), 50: (1, 3)})
    return r


def ranges_chert():
    r = {i: (-720, 0) for i in (0, 1, 2, 3)}
    r.update({4: (0, 1), 5: (0, 1), 6: (0, 150), 7: (0, 150), 8: (0, 1), 9: (0, 1), 10: (0, 2), 11: (10, 290),
              14: (50, 200), 17: (50, 200), 20: (0, 240), 31: (0, 2), 32: (0, 5), 33: (0, 2), 34: (0, 5),
              48: (-16, 16), 49: (-36, 0), 50: (0, 80), 51: (-50, 50), 56: (0, 112), 57: (80, 160), 58: (112, 240)})
    r.update({i: (-16, 16) for i in (12, 13, 15, 16, 18, 19, 21, 22)})
    r.update({i: (0, 6) for i in (23, 25, 27, 29)})
    r.update({i: (0, 4) for i in (24, 26, 28, 30)})
    r.update({i: (0, 0) for i in range(35, 48)})          # reserved: only 0 has a text
    r.update({i: (1, 250) for i in range(52, 56)})
    r.update({i: (0, 120) for i in range(59, 67)})
    r.update({i: (-720, 0) for i in range(67, 75)})
    r.update({i: (0, 1) for i in range(75, 83)})
    return r


def ranges_early_reflections(globals_, first_tap, pan):
    """The global ranges, then 24 taps of Delay, Level, Pan, Shade, Feedback, Phase."""
    r = dict(enumerate(globals_))
    template = ((0, 4095), (-61, 0), pan, (0, 30), (0, 30), (0, 1))
    for k in range(24):
        r.update({first_tap + 6 * k + j: lohi for j, lohi in enumerate(template)})
    return r


_SHADE_EQ = ((0, 112), (0, 2), (-60, 0), (0, 240), (0, 15), (-60, 0), (128, 240), (0, 2), (-60, 0))
_LEVELS = ((50, 200), (-30, 30), (-30, 30), (-100, 0), (-100, 0), (-100, 0))
SODALITE_RANGES = ranges_early_reflections(_LEVELS + ((0, 3), (0, 3), (-63, 63)) + _SHADE_EQ + ((0, 1),), 19,
                                           (-30, 30))
SUNSTONE_RANGES = ranges_early_reflections(_LEVELS + ((4, 7), (0, 3), (-63, 63), (-63, 63), (-100, 0), (0, 100))
                                           + _SHADE_EQ + ((0, 1),), 22, (-63, 63))

_CONTOUR_EQ = ((0, 3), (0, 240), (0, 100), (0, 240), (0, 16), (0, 16), (0, 3), (0, 1),
               (0, 1), (0, 240), (0, 100), (0, 252), (0, 16), (0, 16),
               (0, 1), (0, 240), (0, 100), (0, 252), (0, 16), (0, 16),
               (0, 3), (0, 240), (0, 100), (0, 252), (0, 16), (0, 16), (0, 3), (0, 1))


def ranges_upmix(emerald=False):
    """Dolomite's ranges; Emerald keeps ids 0..30 and moves every later one up by 6 past its own."""
    r = {0: (0, 120), 1: (0, 120), 8: (0, 720), 9: (0, 100), 10: (0, 128), 11: (0, 2), 12: (1, 4), 13: (0, 50),
         14: (1, 4), 15: (0, 50), 16: (4, 10), 17: (0, 100), 18: (-40, 40)}
    r.update({i: (0, 840) for i in range(2, 8)})
    r.update({i: (0, 1000) for i in range(19, 25)})
    r.update({i: (0, 100) for i in range(25, 31)})
    s = 6 if emerald else 0
    later = {31: (0, 1), 32: (0, 1)}
    later.update({b + k: lohi for b in (33, 61) for k, lohi in enumerate(_CONTOUR_EQ)})
    later.update({i: (0, 3) for i in range(89, 95)})
    later.update({95 + 4 * e + band: (0, 39 if band in (0, 3) else 33) for e in (0, 1) for band in range(4)})
    r.update({i + s: lohi for i, lohi in later.items()})
    if emerald:
        r.update({31: (0, 7), 32: (0, 2), 33: (0, 59), 34: (0, 1), 35: (0, 720), 36: (0, 720)})
    return r


def ranges_pyrite():
    r = {0: (0, 2), 7: (0, 100), 8: (0, 100), 10: (0, 120), 38: (0, 120), 66: (0, 4)}
    r.update({i: (0, 1) for i in (1, 2, 3, 4, 5, 6, 9)})
    for c in (0, 28):
        r.update({i + c: (0, 100) for i in list(range(11, 21)) + list(range(26, 38))})
        r.update({i + c: (0, 1) for i in (21, 22, 23)})
        r.update({i + c: (0, 24) for i in (24, 25)})
    return r


def ranges_peridot():
    """Iolite's rows less its soft clip and loudness measure, with Emphasis, HF Offset and the
    "All" rows one id up."""
    r = {0: (-720, 0), 1: (-720, 0), 2: (0, 5), 3: (0, 21), 4: (0, 9), 5: (0, 19), 6: (0, 23), 7: (7, 30),
         8: (11, 30), 9: (0, 4000), 10: (0, 4000), 11: (0, 46), 12: (0, 48), 13: (0, 1), 64: (0, 1),
         97: (-100, 0), 98: (0, 100), 99: (-80, -20), 100: (-20, 20), 101: (0, 6), 102: (0, 50), 103: (0, 1),
         104: (2, 36), 105: (-180, 180), 106: (-180, 180), 107: (0, 3), 108: (0, 120), 109: (0, 120),
         113: (0, 1), 114: (-720, 0), 115: (-720, 0), 116: (0, 1), 117: (0, 1), 118: (40, 94), 119: (0, 22),
         120: (0, 3), 121: (0, 40), 122: (0, 1), 123: (0, 3), 124: (0, 120)}
    band = ((0, 90), (0, 180), (0, 22), (0, 19), (0, 15))
    r.update({base + 5 * b + k: lohi for base in (14, 39) for b in range(5) for k, lohi in enumerate(band)})
    r.update({base + k: lohi for base in (125, 130) for k, lohi in enumerate(band)})
    for base in (65, 81):
        for slot, ranges in ((0, (39, 240)), (2, (33, 252)), (3, (39, 252))):
            first = base + 4 * slot
            r.update({first: (0, ranges[0]), first + 1: (0, ranges[1]), first + 2: (0, 240), first + 3: (0, 100)})
    return r


def ranges_jet():
    r = {0: (-720, 0), 1: (-720, 0), 2: (0, 5), 3: (0, 21), 5: (0, 19), 6: (0, 23), 7: (7, 30), 8: (11, 30),
         9: (0, 2000), 10: (0, 2000), 11: (0, 3), 12: (0, 46), 13: (0, 1), 14: (0, 1), 15: (40, 94),
         16: (0, 22), 17: (0, 8), 18: (0, 48), 19: (0, 1), 20: (0, 2), 71: (0, 1), 104: (-180, 180),
         105: (-180, 180), 106: (-3, 3), 107: (0, 121), 108: (0, 121), 109: (0, 4), 110: (0, 4), 112: (0, 1),
         113: (-720, 0), 114: (-720, 0)}
    band = ((0, 90), (0, 361), (0, 22), (0, 32), (0, 26))
    r.update({base + 5 * b + k: lohi for base in (21, 46) for b in range(5) for k, lohi in enumerate(band)})
    r.update({base + k: lohi for base in (115, 120) for k, lohi in enumerate(band)})
    for base in (72, 88):
        for b, (filters, freq) in enumerate(((39, 240), (33, 252), (33, 252), (39, 252))):
            first = base + 4 * b
            r.update({first: (0, filters), first + 1: (0, freq), first + 2: (0, 240), first + 3: (0, 100)})
    return r


# The room-position reverbs' rooms: Location Type -> (decay maximum, listening positions).
ROOMS = {0: (117, 1), 1: (290, 2), 2: (240, 1), 3: (290, 2), 4: (290, 2), 5: (115, 1), 6: (290, 1),
         7: (290, 1), 8: (290, 1), 9: (290, 1), 10: (290, 1)}
_COLOR = (-50, 50)
_LEVEL = (-100, 0)
_REVERB_FILTERS = ((0, 80), (-36, 0), (0, 240), (-50, 50), (1, 250), (1, 250), (1, 250), (1, 250), (0, 112),
                   (80, 160), (112, 240))


def ranges_kernite():
    r = dict(enumerate(((10, 290), (0, 15), (0, 100), (0, 300), _LEVEL, _LEVEL, _LEVEL, _LEVEL, _LEVEL, (0, 10),
                        (0, 3), (8, 40), (8, 40), (0, 100), (-25, 25), (0, 9), (0, 200), _COLOR, _COLOR, _COLOR,
                        (0, 100), (0, 1), (0, 80), (-36, 0), (0, 240), _COLOR, (1, 250), (1, 250), (1, 250),
                        (1, 250), (0, 112), (80, 160), (112, 240), (0, 1), (-10, 10), (0, 300), (0, 1), (0, 1))))
    return r


def ranges_magnesite():
    r = {0: _COLOR, 1: _COLOR, 2: (10, 290), 3: (0, 15), 4: (-120, 120), 5: (-120, 120), 6: (-120, 120),
         7: (0, 2), 8: (0, 2), 9: (0, 1), 10: (0, 1), 11: _LEVEL, 12: (0, 10), 13: (0, 1), 65: (0, 9),
         66: (0, 200), 67: _COLOR}
    r.update({i: _COLOR for i in range(54, 60)})
    r.update({i: (10, 200) for i in range(60, 65)})
    for b in (14, 24, 34, 44):
        r.update({b + k: lohi for k, lohi in enumerate((_LEVEL, (0, 46), _COLOR, _COLOR, _COLOR, (0, 100), (0, 100),
                                                        _LEVEL, _LEVEL, _LEVEL))})
    return r


def ranges_pumice():
    r = dict(enumerate(((10, 290), (0, 15), _COLOR, _COLOR, (0, 150), (0, 100)) + (_LEVEL,) * 8
                       + ((0, 10), (0, 3), (0, 100), (0, 1), (0, 2))))
    r.update({i: _COLOR for i in range(20, 30)})
    r.update({i: (10, 200) for i in range(30, 35)})
    r.update({35: (0, 9), 36: (0, 200), 37: _COLOR})
    return r


def ranges_olivine():
    r = dict(enumerate(((10, 290), (0, 15), (0, 100), (0, 300)) + (_LEVEL,) * 8
                       + ((0, 10), (0, 3), (0, 100), (0, 1), (0, 3), (-25, 25))))
    r.update({i: (10, 200) for i in range(18, 23)})
    r.update({23: (0, 9), 24: (0, 200), 25: _COLOR, 26: _COLOR, 27: _COLOR, 28: _LEVEL, 29: _LEVEL, 30: (0, 100),
              31: (0, 1), 32: (0, 3), 33: (0, 1), 34: (0, 1), 57: _LEVEL})
    r.update({base + k: lohi for base in (35, 46) for k, lohi in enumerate(_REVERB_FILTERS)})
    return r


def ranges_larimar():
    r = {0: (0, 29), 1: (0, 29), 2: (0, 8), 3: (0, 46), 4: (0, 1), 5: (0, 48), 7: (0, 1), 8: (0, 4), 9: (0, 2),
         10: (0, 1), 11: (0, 4), 70: (0, 8), 71: (0, 102), 72: (0, 99), 73: (0, 10), 74: (0, 8), 75: (0, 102),
         76: (0, 99), 77: (0, 10), 78: (0, 100), 94: (0, 1), 95: (0, 200)}
    r.update({i: (0, 3) for i in range(12, 18)})
    r[15] = (0, 1)
    r.update({i: (0, 1) for i in (18, 22, 26)})
    r.update({i: (0, 12) for i in (19, 20, 21, 23, 24, 25, 27, 28, 29)})
    expander = ((0, 100), (0, 80), (0, 22), (0, 15), (0, 15))
    compressor = ((0, 90), (0, 61), (0, 22), (0, 15), (0, 15))
    for k in range(5):
        r.update({30 + 4 * k + band: expander[k] for band in range(4)})
        r.update({50 + 4 * k + band: compressor[k] for band in range(4)})
        r[96 + k], r[101 + k] = expander[k], compressor[k]
    r.update({i: (0, 1) for i in range(79, 85)})
    r.update({i: (0, 120) for i in range(85, 91)})
    r.update({i: (0, 1) for i in (91, 92, 93)})
    return r


def ranges_nephrite():
    r = {0: (0, 360), 1: (0, 360), 2: (0, 48), 3: (0, 55), 5: (0, 46), 6: (0, 29), 7: (0, 29), 8: (0, 8),
         60: (0, 80), 61: (0, 301), 62: (0, 22), 63: (0, 32), 64: (0, 26), 65: (0, 8), 66: (0, 102), 67: (0, 99),
         68: (0, 10), 69: (0, 8), 70: (0, 102), 71: (0, 99), 72: (0, 10), 73: (0, 100), 86: (0, 1), 87: (0, 1),
         89: (0, 1), 90: (0, 200), 100: (0, 32), 101: (0, 26)}
    r.update({i: (0, 3) for i in range(9, 15)})
    r[12] = (0, 1)
    r.update({i: (0, 1) for i in (15, 19, 23)})
    r.update({i: (0, 12) for i in (16, 17, 18, 20, 21, 22, 24, 25, 26)})
    for sc in range(3):
        r.update({27 + 9 * sc + b: (0, 80) for b in range(3)})
        r.update({30 + 9 * sc + b: (0, 301) for b in range(3)})
        r.update({33 + 9 * sc + b: (0, 22) for b in range(3)})
        r.update({91 + 3 * sc: (0, 80), 92 + 3 * sc: (0, 301), 93 + 3 * sc: (0, 22)})
    r.update({54 + b: (0, 32) for b in range(3)})
    r.update({57 + b: (0, 26) for b in range(3)})
    r.update({i: (0, 1) for i in range(74, 80)})
    r.update({i: (0, 120) for i in range(80, 86)})
    return r


def ranges_moonstone():
    r = {0: (0, 2)}
    for c in range(6):
        base = 23 * c
        r.update({base + 1: (-720, 0), base + 2: (-720, 0), base + 3: (0, 3)})
        for k in range(5):
            band = base + 4 + 4 * k
            r.update({band: (0, 1), band + 1: (0, 21 if k == 0 else 19), band + 2: (0, 1023), band + 3: (-127, 128)})
    return r


def ranges_quartz():
    r = {0: (0, 1), 7: (0, 15), 8: (0, 3), 9: (0, 3), 10: (0, 3), 11: (4, 45), 12: (5, 20), 13: (25, 67),
         14: (0, 500), 15: (0, 200), 16: (0, 1), 17: (0, 1), 30: (0, 1), 31: (16, 26), 32: (3, 14), 33: (0, 1),
         34: (0, 1)}
    r.update({i: (-720, 0) for i in range(1, 7)})
    return r


# algorithm -> {id: (min, max)} of every parameter, from the algorithms' tables.
RANGES = {
    ae.PERIDOT: ranges_peridot(),
    ae.JET: ranges_jet(),
    ae.OPAL: ranges_opal(),
    ae.TOPAZ: {0: (0, 1), 1: (-720, 0), 2: (0, 1), 3: (-3, 3), 4: (0, 15), 5: (0, 6), 6: (-250, 1), 7: (0, 1),
               8: (0, 3), 9: (-240, 240), 10: (0, 300), 11: (0, 100), 12: (0, 1), 13: (-240, 240), 14: (0, 300),
               15: (0, 100), 16: (0, 1)},
    ae.NACRE: ranges_nacre(),
    ae.MICA: ranges_mica(),
    ae.HALITE: ranges_halite(),
    ae.HOWLITE: ranges_halite(howlite=True),
    ae.CHERT: ranges_chert(),
    ae.SODALITE: SODALITE_RANGES,
    ae.SUNSTONE: SUNSTONE_RANGES,
    ae.PYRITE: ranges_pyrite(),
    ae.DOLOMITE: ranges_upmix(),
    ae.EMERALD: ranges_upmix(emerald=True),
    ae.KERNITE: ranges_kernite(),
    ae.MAGNESITE: ranges_magnesite(),
    ae.PUMICE: ranges_pumice(),
    ae.OLIVINE: ranges_olivine(),
    ae.LARIMAR: ranges_larimar(),
    ae.NEPHRITE: ranges_nephrite(),
    ae.MOONSTONE: ranges_moonstone(),
    ae.QUARTZ: ranges_quartz(),
}


def run(meters, bursts):
    out = []
    for _ in range(bursts):
        out.append(meters.words())
        meters.advance()
    return out


class Words(unittest.TestCase):
    def test_processing_meters_move_inside_their_ranges_and_nothing_else_moves(self):
        used = {}
        for algorithm, ids, lo, hi in PROCESSING:
            used.setdefault(algorithm, set()).update(ids)
            with self.subTest(algorithm=algorithm, ids=list(ids)):
                seen = run(ae.AlgoMeters(algorithm), 120)
                for i in ids:
                    values = [w[i] for w in seen]
                    self.assertTrue(all(lo <= v <= hi for v in values), (i, min(values), max(values)))
                    self.assertGreaterEqual(max(values) - min(values), (hi - lo) // 2, i)
                    self.assertGreater(len(set(values)), 1, i)
        for algorithm, ids in used.items():
            with self.subTest(algorithm=algorithm, words="others"):
                for w in run(ae.AlgoMeters(algorithm), 60):
                    self.assertEqual(len(w), 128)
                    self.assertEqual({i for i, v in w.items() if v != 0} - ids, set())

    def test_jade_band_reduction_crosses_zero(self):
        # The centre-zero meters must show both sides, and reach past 9 dB so the zoom clips them.
        values = [w[1] for w in run(ae.AlgoMeters(ae.JADE), 200)]
        self.assertLess(min(values), -72 + 8)
        self.assertGreater(max(values), 8)

    def test_other_algorithms_have_none(self):
        with self.assertRaises(ValueError):
            ae.AlgoMeters(ae.MICA)


class ChannelLevels(unittest.TestCase):
    # (algorithm, ids in the editor's strip order, the same ids loudest first)
    CASES = [
        (ae.CHERT, list(range(8)), list(range(8))),                      # inputs 1..8
        (ae.CHERT, list(range(8, 16)), list(range(8, 16))),              # outputs 1..8
        (ae.SODALITE, [8, 10, 9], [8, 9, 10]),                           # L, C, R
        (ae.SUNSTONE, [8, 10, 9, 12, 14, 13], [8, 9, 10, 12, 13, 14]),   # L, C, R, SL, SC, SR
        (ae.KERNITE, [0, 1], [0, 1]),
        (ae.KERNITE, [8, 9], [8, 9]),
        (ae.MAGNESITE, [0, 1, 2, 3], [0, 1, 2, 3]),                     # S1..S4
        (ae.MAGNESITE, [8, 10, 9, 12, 13], [8, 9, 10, 12, 13]),          # L, C, R, SL, SR
        (ae.PUMICE, [0, 2, 1, 4, 5], [0, 1, 2, 4, 5]),
        (ae.PUMICE, [8, 10, 9, 12, 13], [8, 9, 10, 12, 13]),
        (ae.OLIVINE, [0, 2, 1, 4, 6, 5], list(range(7))),                 # front L, C, R; surround L, C, R
        (ae.OLIVINE, [8, 10, 9, 12, 14, 13], list(range(8, 15))),
        (ae.MOONSTONE, list(range(6)), list(range(6))),
        (ae.MOONSTONE, list(range(8, 14)), list(range(8, 14))),
        (ae.QUARTZ, [0], [0]),
        (ae.QUARTZ, [8, 9, 12, 13], [8, 9, 12, 13]),                     # L, R, SL, SR
    ]

    def test_each_channel_keeps_its_own_level_and_every_other_word_stays_at_the_floor(self):
        for algorithm, strips, loudest_first in self.CASES:
            with self.subTest(algorithm=algorithm, strips=strips):
                levels = ae.ChannelLevels(algorithm)
                seen = []
                for _ in range(100):
                    seen.append(levels.words())
                    levels.advance()
                used = {pid for pid, _ in ae.CHANNELS[algorithm]}
                for w in seen:
                    self.assertEqual(sorted(w), list(range(16)))
                    self.assertTrue(all(w[i] == ae.FLOOR for i in set(range(16)) - used))
                    self.assertTrue(all(-480 < w[i] <= 72 for i in used))
                    # Never two channels at one level, and always in this order: a strip shown at
                    # the wrong place can be told by its height.
                    self.assertEqual(sorted(loudest_first, key=lambda i: -w[i]), loudest_first)
                for i in strips:
                    self.assertGreater(len({w[i] for w in seen}), 3, i)

    def test_other_algorithms_have_none(self):
        with self.assertRaises(ValueError):
            ae.ChannelLevels(ae.MICA)


class Defaults(unittest.TestCase):
    def test_start_settings_cover_every_parameter_inside_its_range(self):
        for algorithm, ranges in RANGES.items():
            with self.subTest(algorithm=algorithm):
                d = ae.DEFAULTS[algorithm]
                self.assertEqual(set(d) - set(ranges), set())
                for pid, (lo, hi) in ranges.items():
                    # An id left out starts at 0.
                    self.assertTrue(lo <= d.get(pid, 0) <= hi, (pid, d.get(pid, 0), lo, hi))

    def test_reverbs_start_where_no_text_or_range_follows_another_parameter(self):
        chert = ae.DEFAULTS[ae.CHERT]
        # The dependent crossover ranges: Lo X Over <= Mid X Over <= Hi XOver.
        self.assertTrue(chert[56] <= chert[57] <= chert[58])
        for algorithm, first_tap in ((ae.SODALITE, 19), (ae.SUNSTONE, 22)):
            with self.subTest(algorithm=algorithm):
                d = ae.DEFAULTS[algorithm]
                self.assertEqual(len(d), first_tap + 6 * 24)
                # Feedback summed over the taps (each plus the offset) within 100 %, every shade
                # plus its offset within 0..30, multiplier 1.00: the tap texts start plain.
                feedback = [d[first_tap + 6 * k + 4] for k in range(24)]
                self.assertLessEqual(sum(f + d[2] for f in feedback if f > 0), 30)
                self.assertTrue(all(0 <= d[first_tap + 6 * k + 3] + d[1] <= 30 for k in range(24)))
                self.assertEqual(d[0], 100)
                # Mirror L/R changes what is drawn: the pans are no mirror image of themselves.
                pans = [d[first_tap + 6 * k + 2] for k in range(24)]
                self.assertNotEqual(sorted(pans), sorted(-p for p in pans))
        sunstone_pans = [ae.DEFAULTS[ae.SUNSTONE][24 + 6 * k] for k in range(24)]
        self.assertTrue({63, -63} <= set(sunstone_pans))       # both "Back": a mirror swaps them

    def test_multiband_engines_start_with_crossovers_that_fit_each_other(self):
        # Each crossover's range follows its neighbours: Lo <= LoMid <= HiMid <= Hi, none "Off".
        for algorithm in (ae.PERIDOT, ae.JET):
            with self.subTest(algorithm=algorithm):
                d = ae.DEFAULTS[algorithm]
                self.assertTrue(0 < d[5] <= d[6] <= d[7] <= d[8] < 30, [d[i] for i in (5, 6, 7, 8)])
                self.assertEqual(d.get(2, 0), 0)          # Stereo

    def test_room_reverbs_start_inside_the_ranges_their_room_and_levels_set(self):
        # (algorithm, Location Type id, Master Decay id, listening position or Variation id)
        for algorithm, room, decay, position in ((ae.KERNITE, 9, 0, 10), (ae.MAGNESITE, 12, 2, 13),
                                                 (ae.PUMICE, 14, 0, 15), (ae.OLIVINE, 12, 0, 13)):
            with self.subTest(algorithm=algorithm):
                d = ae.DEFAULTS[algorithm]
                most, count = ROOMS[d[room]]
                self.assertLessEqual(d[decay], most)
                self.assertLessEqual(d[position], count - 1)
                # Above the smallest room's maximum, so a change to "Living Room" narrows it.
                self.assertGreater(d[decay], ROOMS[5][0])
        magnesite = ae.DEFAULTS[ae.MAGNESITE]
        for trim, first in ((4, 21), (5, 22), (6, 23)):
            loudest = max(max(magnesite[first + 10 * k] for k in range(4)), -24)
            with self.subTest(trim=trim):
                self.assertLessEqual(magnesite[trim], -5 * loudest)
        # ER Trim's maximum 30, Reverb Trim's 50, Dry Trim's 120 (every dry level "Off").
        self.assertEqual([-5 * max(max(magnesite[f + 10 * k] for k in range(4)), -24) for f in (21, 22, 23)],
                         [30, 50, 120])
        olivine = ae.DEFAULTS[ae.OLIVINE]
        self.assertLessEqual(olivine[32], 1 if olivine[15] == 1 else 3)
        self.assertEqual(olivine[34], 0)
        self.assertNotEqual([olivine[35 + k] for k in range(11)], [olivine[46 + k] for k in range(11)])

    def test_dynamics_start_with_ranges_that_follow_each_other_satisfied(self):
        larimar = ae.DEFAULTS[ae.LARIMAR]
        self.assertLessEqual(larimar[0], larimar[1])
        for band in range(4):
            expander, compressor = larimar[30 + band], larimar[50 + band]
            with self.subTest(band=band):
                self.assertLessEqual(expander, compressor + 50 if compressor < 50 else 100)
                self.assertGreaterEqual(compressor, expander - 70 if expander - 20 > 50 else 0)
        nephrite = ae.DEFAULTS[ae.NEPHRITE]
        self.assertLessEqual(nephrite[6], nephrite[7])

    def test_quartz_starts_on_its_advanced_set(self):
        self.assertEqual(ae.DEFAULTS[ae.QUARTZ][ae.QUARTZ_ENABLE], 1)

    def test_mica_starts_unlinked_with_the_channels_differing(self):
        d = ae.DEFAULTS[ae.MICA]
        self.assertEqual((d[0], d[1]), (0, 0))
        self.assertNotEqual([d[3 + i] for i in range(22)], [d[25 + i] for i in range(22)])


class UpmixFilterChoices(unittest.TestCase):
    """The up-mixers' combined filter choices against the bands, read from the group tables: 0..16
    notch widths, 17..33 parametric widths, 34..37 shelf slopes, 38..39 cut characteristics."""

    def start(self, algorithm):
        values = dict(ae.DEFAULTS[algorithm])
        return values, (lambda i: values.get(i, 0))

    def test_a_choice_sets_its_band_and_a_band_sets_its_choice(self):
        cases = [
            # (algorithm, {changed id: value}, the (id, value) pairs that follow)
            (ae.DOLOMITE, {95: 20}, [(33, 0), (37, 3)]),            # centre Lo shelf -> parametric 0.20 oct
            (ae.DOLOMITE, {96: 4}, [(41, 1), (46, 4)]),             # centre Mid1 -> notch 0.06 oct
            (ae.DOLOMITE, {102: 34}, [(81, 2)]),                    # surround Hi cut -> shelf 3 dB/oct (slope 0 already)
            (ae.DOLOMITE, {97: 35}, []),                            # a Mid band takes no shelf
            (ae.DOLOMITE, {61: 1}, [(99, 0)]),                      # surround Lo to notch, its width 0
            (ae.DOLOMITE, {45: 16}, [(96, 33)]),                    # centre Mid1 parametric width 4.00 oct
            (ae.DOLOMITE, {46: 9}, []),                             # a notch width while parametric
            (ae.EMERALD, {108: 38}, [(94, 0)]),                     # surround Hi stays cut, now Bessel
            (ae.EMERALD, {66: 0}, [(104, 38)]),                     # centre Hi cut to Bessel
            (ae.EMERALD, {47: 1, 52: 7}, [(102, 7)]),               # centre Mid1 notch 0.12 oct at once
        ]
        for algorithm, changed, follows in cases:
            with self.subTest(algorithm=algorithm, changed=changed):
                values, get = self.start(algorithm)
                values.update(changed)
                self.assertEqual(ae.upmix_follow(algorithm, get, set(changed)), follows)
                values.update(dict(follows))
                self.assertEqual(ae.upmix_follow(algorithm, get, set(changed) | {i for i, _ in follows}), [],
                                 "the band and its choice agree afterwards")

    def test_start_settings_agree(self):
        for algorithm in (ae.DOLOMITE, ae.EMERALD):
            with self.subTest(algorithm=algorithm):
                _, get = self.start(algorithm)
                self.assertEqual(ae.upmix_follow(algorithm, get, set(range(256))), [])


class PyriteNoisePrint(unittest.TestCase):
    def test_switches_move_the_status_as_the_engine_does(self):
        # (what the program writes or the calculation ends, the status after it)
        steps = [
            ((ae.PYRITE_CAPTURE, 1), ae.RECORDING),
            ((ae.PYRITE_CAPTURE, 0), ae.NO_PRINT),          # back to what it was
            ((ae.PYRITE_CALCULATE, 1), ae.CALCULATING),
            ("calculated", ae.RUNNING),
            ((ae.PYRITE_CAPTURE, 1), ae.RECORDING),
            ((ae.PYRITE_CAPTURE, 1), ae.RECORDING),         # a repeat keeps what it goes back to
            ((ae.PYRITE_CAPTURE, 0), ae.RUNNING),
            ((ae.PYRITE_CALCULATE, 0), ae.RUNNING),         # switching Calculate off changes nothing
            ((3, 1), ae.RUNNING),                           # nor does a listen switch
        ]
        engine, status = ae.PyritePrint(), ae.NO_PRINT
        for step, expected in steps:
            with self.subTest(step=step, status=status):
                if step == "calculated":
                    status = engine.calculated()
                else:
                    new = engine.written(step[0], step[1], status)
                    status = status if new is None else new
                self.assertEqual(status, expected)

    def test_a_fault_ends_the_next_calculation_only(self):
        for fault, status in (("error", ae.PRINT_ERROR), ("unknown", ae.UNKNOWN_STATUS)):
            with self.subTest(fault=fault):
                engine = ae.PyritePrint()
                engine.fault = fault
                self.assertEqual(engine.calculated(), status)
                self.assertEqual(engine.calculated(), ae.RUNNING)


class FrameEngines(EngineFrameCase):
    ADDRESS = "127.0.0.88"

    def reports(self):
        """(group, first id, values) of every 0x22 the frame sends within a moment."""
        out = []
        for msg in self.link.quiet(0.3):
            d = fc.decode(msg)
            if d is not None and d[0] == "param":
                out.append((d[1]["group"], d[1]["first"], d[1]["values"]))
        return out

    def test_switching_to_a_multiband_algorithm_reports_its_start_settings(self):
        for engine, algorithm in ((1, ae.PERIDOT), (2, ae.JET)):
            with self.subTest(algorithm=algorithm):
                self.sim.control("param %d 0 32 %d" % (engine, algorithm))
                start = [ae.DEFAULTS[algorithm].get(i, 0) for i in range(256)]
                self.assertEqual([r for r in self.reports() if r[0] == algorithm],
                                 [(algorithm, first, start[first:first + 64]) for first in range(0, 256, 64)])
                self.assertEqual(self.read(engine, algorithm, 5, 4), [7, 13, 19, 25])

    def test_switching_to_an_algorithm_loads_its_start_settings(self):
        self.sim.control("param 1 0 32 29")
        # The frame reports the settings it loaded, so the program does not keep the old words.
        mica = [ae.DEFAULTS[ae.MICA].get(i, 0) for i in range(256)]
        self.assertEqual([r for r in self.reports() if r[0] == ae.MICA],
                         [(ae.MICA, first, mica[first:first + 64]) for first in range(0, 256, 64)])
        self.sim.control("param 2 0 32 6")
        self.link.quiet(0.1)
        self.assertEqual(self.read(1, 29, 0, 47), [ae.DEFAULTS[ae.MICA].get(i, 0) for i in range(47)])
        self.assertEqual(self.read(2, 6, 0, 182), [0] * 182)

    def test_linking_copies_the_blocks_once(self):
        # (algorithm, link id, [(target, source, count)] in the order the frame reports them)
        cases = [
            (ae.MICA, 1, [(25, 3, 22)]),
            (ae.RUBY, 0, [(19, 51, 32), (147, 151, 4), (115, 51, 32), (159, 151, 4)]),
            (ae.PYRITE, 2, [(39, 11, 27)]),
            (ae.OLIVINE, 34, [(46, 35, 11)]),
        ]
        for algorithm, link, blocks in cases:
            with self.subTest(algorithm=algorithm):
                self.sim.control("param 1 0 32 %d" % algorithm)
                # Sources distinct from every target before the link.
                self.sim.control("param-quiet 1 %d 0 %s" % (algorithm, " ".join(str(i % 100 - 40) for i in range(256))))
                self.sim.control("param-quiet 1 %d %d 0" % (algorithm, link))
                self.link.quiet(0.1)
                before = self.read(1, algorithm, 0, 170)
                self.link.request(fc.param_message, 1, algorithm, link, 1)
                want = [(algorithm, target, before[source:source + count]) for target, source, count in blocks]
                self.assertEqual(self.reports(), want)
                after = self.read(1, algorithm, 0, 170)
                for target, source, count in blocks:
                    self.assertEqual(after[target:target + count], before[source:source + count])
                # Already linked, another write of 1 copies nothing; nor does a link written as 0.
                self.link.request(fc.param_message, 1, algorithm, link, 1)
                self.link.request(fc.param_message, 1, algorithm, link, 0)
                self.assertEqual(self.reports(), [])

    def test_mica_copies_only_on_its_absolute_link(self):
        self.sim.control("param 1 0 32 29")
        self.link.quiet(0.1)
        self.link.request(fc.param_message, 1, 29, 0, 1)
        self.link.request(fc.param_message, 1, 29, 3, -60)
        self.assertEqual(self.reports(), [])
        self.assertEqual(self.read(1, 29, 25, 1), [0])
        # A link write to an engine running another algorithm is only stored.
        self.sim.control("param 2 0 32 30")
        self.link.quiet(0.1)
        self.link.request(fc.param_message, 2, 29, 1, 1)
        self.sim.wait_log("outside 2:29:1")
        self.assertEqual(self.reports(), [])

    def test_reverb_engines_keep_what_the_program_writes_and_tell_it_what_changes_on_the_frame(self):
        # (algorithm, engine, first Pan id, ids of the panner position)
        cases = [(ae.SODALITE, 1, 21, (8,)), (ae.SUNSTONE, 2, 24, (8, 9))]
        for algorithm, engine, first_pan, position in cases:
            with self.subTest(algorithm=algorithm):
                self.sim.control("param %d 0 32 %d" % (engine, algorithm))
                self.link.quiet(0.1)
                d = ae.DEFAULTS[algorithm]
                self.assertEqual(self.read(engine, algorithm, 0, len(d)), [d[i] for i in range(len(d))])
                pans = [d[first_pan + 6 * k] for k in range(24)]
                self.assertEqual(self.sim.control("value %d %d %d 24 6" % (engine, algorithm, first_pan)),
                                 "OK values=" + ",".join(map(str, pans)))
                # Mirror L/R as the program sends it, then a panner drag: read back on the frame.
                for k, pan in enumerate(pans):
                    self.link.request(fc.param_message, engine, algorithm, first_pan + 6 * k, -pan)
                for pid in position:
                    self.link.request(fc.param_message, engine, algorithm, pid, 63)
                self.sim.wait_log("write %d:%d:%d 63" % (engine, algorithm, position[-1]))
                self.assertEqual(self.sim.control("value %d %d %d 24 6" % (engine, algorithm, first_pan)),
                                 "OK values=" + ",".join(str(-p) for p in pans))
                self.assertEqual(self.sim.control("value %d %d 8 %d" % (engine, algorithm, len(position))),
                                 "OK values=" + ",".join(["63"] * len(position)))
        # Chert's No of Channels changed on the frame reaches the program as one value.
        self.sim.control("param 1 0 32 %d" % ae.CHERT)
        self.link.quiet(0.1)
        self.assertEqual(self.read(1, ae.CHERT, 31, 4), [0, 0, 0, 0])
        self.sim.control("param 1 %d 31 2" % ae.CHERT)
        _, (_, f) = self.link.next("param")
        self.assertEqual((f["type"], f["group"], f["first"], f["values"]), (1, ae.CHERT, 31, [2]))
        for line in ("value 1 49 0 0", "value 1 49 0 257", "value 1 49 0 2 0"):
            with self.subTest(line):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(line)

    def test_up_mixers_keep_filter_choices_and_bands_in_step_and_report_what_follows(self):
        self.sim.control("param 1 0 32 %d" % ae.DOLOMITE)
        self.link.quiet(0.1)
        # The program sets centre Mid1 to notch: the frame reports the band's filter choice, its
        # notch width (46, 0 at start).
        self.link.request(fc.param_message, 1, ae.DOLOMITE, 41, 1)
        self.assertIn((ae.DOLOMITE, 96, [0]), self.reports())
        # The program picks a parametric 0.25 oct for the surround Lo: type and width follow.
        self.link.request(fc.param_message, 1, ae.DOLOMITE, 99, 21)
        got = self.reports()
        self.assertIn((ae.DOLOMITE, 61, [0]), got)
        self.assertIn((ae.DOLOMITE, 65, [4]), got)
        self.assertEqual(self.read(1, ae.DOLOMITE, 61, 5), [0, 150, 0, 40, 4])
        # A band type changed on the frame reports itself, then the choice that follows.
        self.sim.control("param 1 %d 53 1" % ae.DOLOMITE)
        self.assertEqual(self.reports()[:2], [(ae.DOLOMITE, 53, [1]), (ae.DOLOMITE, 98, [0])])
        # Emerald: the same rule on its own ids.
        self.sim.control("param 2 0 32 %d" % ae.EMERALD)
        self.link.quiet(0.1)
        self.link.request(fc.param_message, 2, ae.EMERALD, 101, 39)
        self.assertIn((ae.EMERALD, 39, [3]), self.reports())
        self.assertEqual(self.read(2, ae.EMERALD, 46, 1), [1])

    def test_pyrite_reports_its_noise_print_status(self):
        self.sim.control("param 1 0 32 %d" % ae.PYRITE)
        self.link.quiet(0.1)
        self.assertEqual(self.read(1, ae.PYRITE, 66, 1), [0])

        def status_reports(seconds):
            out = []
            for msg in self.link.quiet(seconds):
                d = fc.decode(msg)
                if d is not None and d[0] == "param" and (d[1]["group"], d[1]["first"]) == (ae.PYRITE, 66):
                    out += d[1]["values"]
            return out

        self.link.request(fc.param_message, 1, ae.PYRITE, 5, 1)
        self.assertEqual(status_reports(0.3), [1])
        self.link.request(fc.param_message, 1, ae.PYRITE, 5, 0)
        self.assertEqual(status_reports(0.3), [0])
        # Calculate: calculating, then running once the model is ready (--pyrite-ms 500).
        self.link.request(fc.param_message, 1, ae.PYRITE, 9, 1)
        self.assertEqual(status_reports(1.2), [2, 4])
        for fault, end in (("error", 3), ("unknown", 7)):
            with self.subTest(fault=fault):
                self.sim.control("pyrite-fault 1 %s" % fault)
                self.link.request(fc.param_message, 1, ae.PYRITE, 9, 1)
                self.assertEqual(status_reports(1.2), [2, end])
        with self.assertRaisesRegex(AssertionError, "ERR"):
            self.sim.control("pyrite-fault 1 sometimes")

    def test_joystick_control_changes_come_on_the_midi_service_as_sent(self):
        # Chert's joystick: grab switch (82), X to the left (80, 0), Y to the top (81, 127), channel 1.
        joystick = bytes.fromhex("B0 52 7F B0 50 00 B0 51 7F")
        with socket.create_connection((self.sim.addr, self.sim.port("midi")), timeout=5) as raw:
            splitter = wire.FrameSplitter(512)
            while not splitter.feed(raw.recv(4096)):      # the sign-on: the frame serves this link now
                pass
            self.sim.control("send-midi " + joystick.hex())
            got = []
            while not got:
                got = [(msg_id, payload) for msg_id, payload, _ in splitter.feed(raw.recv(4096)) if payload != b"\xFE"]
            self.assertEqual(got, [(wire.SVC_MIDI, joystick)])

    def test_reverb_engines_send_their_channel_levels(self):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
            u.bind(("127.0.0.1", 0))
            self.sim.control("param-quiet 1 0 32 %d" % ae.SUNSTONE)
            self.sim.control("param-quiet 2 0 32 %d" % ae.CHERT)
            u.sendto(wire.build_meter_logon(1), (self.sim.addr, self.sim.port("meter")))
            self.link.request(fc.meter_request, (1 << 2) | (1 << 3))
            bursts = []
            for _ in range(20):
                kinds = self.burst(u)
                bursts.append({kind: [v for _, v, _ in kinds[kind]] for kind in (2, 3)})
            for b in bursts:
                sunstone, chert = b[2], b[3]
                # L, C, R, SL, SC, SR at 8, 10, 9, 12, 14, 13 and nothing at 11.
                self.assertEqual(sorted((8, 9, 10, 12, 13, 14), key=lambda i: -sunstone[i]), [8, 9, 10, 12, 13, 14])
                self.assertEqual([sunstone[i] for i in (1, 11, 15)], [ae.FLOOR] * 3)
                self.assertTrue(all(v > ae.FLOOR for v in chert))
            self.assertGreater(len({b[2][8] for b in bursts}), 2)
            # Fixed values still override them.
            self.sim.control("meter-values 2 -100")
            self.burst(u)
            self.assertEqual(set(v for _, v, _ in self.burst(u)[2]), {-100})

    def processing_bursts(self, u, first, second):
        """40 bursts of kinds 6 and 7 ({id: value}) with engine 1 running `first` and engine 2
        `second`, each word of PROCESSING checked to move inside its range."""
        self.sim.control("param-quiet 1 0 32 %d" % first)
        self.sim.control("param-quiet 2 0 32 %d" % second)
        u.sendto(wire.build_meter_logon(1), (self.sim.addr, self.sim.port("meter")))
        self.link.request(fc.meter_request, (1 << 6) | (1 << 7))
        bursts = []
        for _ in range(40):
            kinds = self.burst(u)
            bursts.append({kind: {i: v for i, v, _ in kinds[kind]} for kind in (6, 7)})
        for algorithm, ids, lo, hi in PROCESSING:
            kind = {first: 6, second: 7}.get(algorithm)
            if kind is None:
                continue
            with self.subTest(algorithm=algorithm, ids=list(ids)):
                for i in ids:
                    values = [b[kind][i] for b in bursts]
                    self.assertTrue(all(lo <= v <= hi for v in values), (i, values))
                    self.assertGreater(len(set(values)), 1, i)
        return bursts

    def test_multiband_engines_send_their_meter_column(self):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
            u.bind(("127.0.0.1", 0))
            bursts = self.processing_bursts(u, ae.PERIDOT, ae.JET)
            # Word 0 (the engine's status) and every word past 16 stay 0 on both engines.
            for kind in (6, 7):
                with self.subTest(kind=kind):
                    self.assertEqual(sorted(bursts[0][kind]), list(range(128)))
                    self.assertEqual({b[kind][i] for b in bursts for i in [0] + list(range(17, 128))}, {0})
            # Channel B's strips move apart from channel A's: a strip read from the wrong id shows.
            self.assertNotEqual([b[6][1] for b in bursts], [b[6][6] for b in bursts])

    def test_the_engines_send_their_processing_words(self):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
            u.bind(("127.0.0.1", 0))
            bursts = self.processing_bursts(u, ae.TOPAZ, ae.JADE)
            self.assertEqual({b[6][0] for b in bursts} | {b[7][0] for b in bursts} | {b[7][13] for b in bursts}, {0})
            # Fixed values still override them; an engine leaving Topaz goes back to the plain words.
            self.sim.control("meter-values 6 0 -40 -80 1 0 1 0")
            self.burst(u)
            self.assertEqual([v for _, v, _ in self.burst(u)[6]][:8], [0, -40, -80, 1, 0, 1, 0, 0])
            self.sim.control("meter-values 6")
            self.sim.control("param-quiet 1 0 32 0")
            self.burst(u)
            self.assertGreater(len({v for _, v, _ in self.burst(u)[6]}), 10)

    def test_quartz_sends_its_status_and_level_lamps_which_a_command_pins(self):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
            u.bind(("127.0.0.1", 0))
            bursts = self.processing_bursts(u, ae.QUARTZ, ae.TOPAZ)
            self.assertEqual({v for b in bursts for i, v in b[6].items() if i > 3}, {0})
            # Pinned words hold; the rest keep moving; "off" gives the words back to the engine.
            self.sim.control("engine-meter 1 0=1 2=0 3=1")
            self.burst(u)
            pinned = [self.burst(u)[6] for _ in range(20)]
            self.assertEqual({(k[0][1], k[2][1], k[3][1]) for k in pinned}, {(1, 0, 1)})
            self.assertEqual(len({k[1][1] for k in pinned}), 2)
            self.sim.control("engine-meter 1 off")
            self.burst(u)
            self.assertEqual(len({self.burst(u)[6][0][1] for _ in range(40)}), 2)
            for bad in ("engine-meter 5 0=1", "engine-meter 1", "engine-meter 1 128=1", "engine-meter 1 0"):
                with self.subTest(command=bad):
                    with self.assertRaisesRegex(AssertionError, "ERR engine-meter"):
                        self.sim.control(bad)


class StartValues(EngineFrameCase):
    """A frame started with --algorithms and --start-value: the engines hold both from the start."""
    ADDRESS = "127.0.0.89"

    def setUp(self):
        self.sim = FrameSim("--meter-port", "0", "--meter-ms", "20", "--engines", "2", "--keepalive-ms", "0",
                            "--algorithms", "22,33", "--start-value", "1:22:34=1", "--start-value", "2:33:0=0,-100",
                            address=self.ADDRESS)
        self.link = Link(self.sim)

    def test_an_engine_starts_with_its_settings_and_the_values_given(self):
        olivine = [ae.DEFAULTS[ae.OLIVINE].get(i, 0) for i in range(58)]
        olivine[34] = 1
        self.assertEqual(self.read(1, ae.OLIVINE, 0, 58), olivine)
        quartz = [ae.DEFAULTS[ae.QUARTZ].get(i, 0) for i in range(35)]
        quartz[0:2] = [0, -100]
        self.assertEqual(self.read(2, ae.QUARTZ, 0, 35), quartz)
        # Already linked at start: the program's write of 1 copies nothing.
        self.link.request(fc.param_message, 1, ae.OLIVINE, 34, 1)
        self.sim.wait_log("write 1:22:34 1")
        self.assertEqual(self.read(1, ae.OLIVINE, 46, 11), list(ae.OLIVINE_SURROUND))

    def test_values_the_frame_cannot_keep_are_refused(self):
        for arg in ("1:22", "1:22:34=x", "1:22:34"):
            with self.subTest(arg=arg):
                with self.assertRaises(SystemExit):
                    frame.parse_args(["--start-value", arg])
        state = frame.FrameState(engines=2, algorithms=(22, 33))
        for values in ([(3, 5, 0, [1])], [(1, 33, 0, [1])], [(1, 22, 255, [0, 0])]):
            with self.subTest(values=values):
                with self.assertRaises(ValueError):
                    state.set_start_values(values)


if __name__ == "__main__":
    unittest.main()
