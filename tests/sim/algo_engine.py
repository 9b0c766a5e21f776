"""Start settings, processing meter words and link copies of frame engines running the editors'
algorithms (frame.py), beside the level and loudness engines of level_engine.py and
gauge_engine.py. Written from the algorithms' parameter tables and the editors' meter layouts,
independently of the program's code.

Meter words go into the engine's algorithm-meter kind (6 + engine index); reductions are in
1/8 dB (0 .. -96: 0 to 12 dB), lamps 0 or 1; word 0 (the engine's status) and every word without
a meter stay 0:
  Jade (6):     1..3 band reduction L, M, H of channel 1 and 4..6 of channel 2 (-72..24, a
                centre-zero meter), 7, 8 normaliser soft-clip lamps, 9, 10 soft-clip lamps,
                11, 12 limiter lamps (0..-96, lit by their size)
  Larimar (7), Nephrite (40): 1..10 gain reduction of side chains 1..3 (L, M, H each) and the LFE
                (Larimar -120..24 for its centre-zero strips, Nephrite -360..0 for its
                reduction strips), 11..16 soft-clip lamps, 17..22 limiter lamps (0..-96), each
                channel in the order L, R, C, LFE, SL, SR
  Citrine (8), Coral (28): 1 the limiter lamp (0..-96)
  Nacre (24):   1, 2 gain reduction of the two channels
  Topaz (30):   1, 2 gain reduction L, R; 3, 4 soft-clip lamps L, R; 5 the bit-transparency lamp
  Opal (44):    1, 2 limiter gain reduction L, R
  Emerald (41): 1 the indicator lamp (0/1)
  Quartz (33):  0 the engine's status word (its "Ovr" lamp), 1, 2, 3 the "0", "-6", "-12" level
                lamps (0/1)
  Peridot (37), Jet (38): 1..10 band gain reduction (five bands of channel A, then of channel B,
                0..-96), 11, 12 the small section's L and R (soft-clip lamps on Jet, 0/1), 13,
                14 limiter reduction (0..-96), 15, 16 gain correction L, R (-160..160; Peridot's
                loudness page shows them, Jet's editor reads only 1..14)

Level words go into the engine's level kind (2 + engine index), inputs from id 0 and outputs from
id 8, each channel steady at a level of its own with a small swing, so a strip shown in the wrong
place or order stands out; the other ids of the kind stay at the floor (-480):
  Chert (49):     inputs 0..7, outputs 8..15
  Sodalite (34):  the mono input 0; outputs L 8, R 9, C 10
  Sunstone (35):  the mono input 0; outputs L 8, R 9, C 10, SL 12, SR 13, SC 14 (11 stays silent)
  Larimar (7), Nephrite (40): the 5.1 inputs 0..5 and the external side-chain input "Xt" 6;
                  outputs 8..13
  Dolomite (25):  the stereo input 0, 1; outputs L 8, R 9, C 10, LFE 11, SL 12, SR 13
  Emerald (41):   the 5.1 main input 0..5 and the auxiliary pair 6, 7; outputs 8..13 as Dolomite's
  Kernite (5):    inputs L 0, R 1; outputs L 8, R 9
  Magnesite (3):  sources 0..3; outputs L 8, R 9, C 10, SL 12, SR 13
  Pumice (4):     inputs and outputs L, R, C, SL, SR at 0, 1, 2, 4, 5 and 8, 9, 10, 12, 13
  Olivine (22):   inputs L, R, C, LFE, SL, SR, SC 0..6; outputs 8..14
  Moonstone (32): the six channels in at 0..5 and out at 8..13
  Quartz (33):    the mono input 0; outputs L 8, R 9, SL 12, SR 13

The up-mixers Dolomite and Emerald keep, as the device does, each contour EQ band's combined
filter choice (Dolomite 95..102, Emerald 101..108: Lo, Mid1, Mid2, Hi of the centre, then of the
surround) in step with the band's type and its width, slope or cut characteristic, both ways
(`upmix_follow`).

The room-position reverbs Kernite (5), Magnesite (3), Pumice (4) and Olivine (22) start in "Concert
Hall" with Master Decay 200 (10.0 s), above the smaller rooms' maxima; Olivine starts unlinked and,
linked by the program (34 to 1), copies its front reverb block to the surround one. Quartz (33)
starts on its advanced set (Enable 1).

Pyrite (23) answers its noise-print switches as the engine does, in the status word 66 (0 no
print, 1 recording, 2 calculating, 3 error, 4 running; `PyritePrint`): Capture on records (1),
Capture off goes back to the status before it; Calculate on calculates (2) and, a moment later,
runs the new model (4), or ends in the fault a switch asked for (3, or a status no table knows).
"""

from level_engine import BurstModel, wave

HALITE = 1
HOWLITE = 2
MAGNESITE = 3
PUMICE = 4
KERNITE = 5
JADE = 6
LARIMAR = 7
PERIDOT = 37
JET = 38
CITRINE = 8
RUBY = 9
NACRE = 24
DOLOMITE = 25
OLIVINE = 22
PYRITE = 23
CORAL = 28
MICA = 29
TOPAZ = 30
MOONSTONE = 32
QUARTZ = 33
SODALITE = 34
SUNSTONE = 35
NEPHRITE = 40
EMERALD = 41
OPAL = 44
CHERT = 49
WORDS = 128
LEVEL_WORDS = 16
FLOOR = -480

REDUCTION = (-96, 0)
BAND = (-72, 24)
LAMP = (0, 1)
CORRECTION = (-160, 160)
MULTIBAND_METERS = ((1, 10, REDUCTION), (11, 2, LAMP), (13, 2, REDUCTION), (15, 2, CORRECTION))

# algorithm -> rows (first id, count, (lowest, highest)); LAMP rows switch, the others swing.
METERS = {
    JADE: ((1, 6, BAND), (7, 4, LAMP), (11, 2, REDUCTION)),
    LARIMAR: ((1, 10, (-120, 24)), (11, 6, LAMP), (17, 6, REDUCTION)),
    NEPHRITE: ((1, 10, (-360, 0)), (11, 6, LAMP), (17, 6, REDUCTION)),
    CITRINE: ((1, 1, REDUCTION),),
    CORAL: ((1, 1, REDUCTION),),
    NACRE: ((1, 2, REDUCTION),),
    TOPAZ: ((1, 2, REDUCTION), (3, 3, LAMP)),
    OPAL: ((1, 2, REDUCTION),),
    EMERALD: ((1, 1, LAMP),),
    # The status word (lit: the "Ovr" lamp) and the "0", "-6", "-12" level lamps.
    QUARTZ: ((0, 4, LAMP),),
    PERIDOT: MULTIBAND_METERS,
    JET: MULTIBAND_METERS,
}

# algorithm -> (name in the log, link id, copies (first source id, count, first target id)): when
# the program sets the link to 1 the engine copies each block, in this order, and reports it.
LINK_COPIES = {
    # The Center group's EQ block and combined filters to the Front and Surround groups.
    RUBY: ("ruby", 0, ((51, 32, 19), (151, 4, 147), (51, 32, 115), (151, 4, 159))),
    # The absolute link: the left channel's gains and bands to the right channel.
    MICA: ("mica", 1, ((3, 22, 25),)),
    # Channel 1's settings (11..37) to channel 2 (39..65).
    PYRITE: ("pyrite", 2, ((11, 27, 39),)),
    # The front reverb's filters, decays and crossovers (35..45) to the surround reverb (46..56).
    OLIVINE: ("olivine", 34, ((35, 11, 46),)),
}


# algorithm -> ((id, steady level in 1/8 dB), ...) of its level kind; every other id at FLOOR.
CHANNELS = {
    CHERT: tuple((ch, -40 - 24 * ch) for ch in range(8)) + tuple((8 + ch, -28 - 24 * ch) for ch in range(8)),
    SODALITE: ((0, -60), (8, -40), (9, -100), (10, -160)),
    SUNSTONE: ((0, -60), (8, -40), (9, -100), (10, -160), (12, -220), (13, -280), (14, -340)),
    LARIMAR: tuple((ch, -40 - 20 * ch) for ch in range(7)) + tuple((8 + ch, -30 - 30 * ch) for ch in range(6)),
    NEPHRITE: tuple((ch, -40 - 20 * ch) for ch in range(7)) + tuple((8 + ch, -30 - 30 * ch) for ch in range(6)),
    DOLOMITE: ((0, -50), (1, -90)) + tuple((8 + ch, -30 - 30 * ch) for ch in range(6)),
    EMERALD: tuple((ch, -40 - 20 * ch) for ch in range(8)) + tuple((8 + ch, -30 - 30 * ch) for ch in range(6)),
    KERNITE: ((0, -50), (1, -90), (8, -40), (9, -110)),
    # Four sources in; L, R, C, SL, SR out (11, the LFE, stays silent).
    MAGNESITE: ((0, -40), (1, -70), (2, -100), (3, -130), (8, -30), (9, -60), (10, -90), (12, -120), (13, -150)),
    # 5.1 in and out without the LFE (3 and 11 stay silent).
    PUMICE: ((0, -40), (1, -70), (2, -100), (4, -130), (5, -160), (8, -30), (9, -60), (10, -90), (12, -120),
             (13, -150)),
    # L, R, C, LFE, SL, SR, SC in and out.
    OLIVINE: tuple((ch, -40 - 20 * ch) for ch in range(7)) + tuple((8 + ch, -30 - 20 * ch) for ch in range(7)),
    MOONSTONE: tuple((ch, -40 - 20 * ch) for ch in range(6)) + tuple((8 + ch, -30 - 30 * ch) for ch in range(6)),
    # The mono input; L, R, SL, SR out.
    QUARTZ: ((0, -60), (8, -40), (9, -90), (12, -140), (13, -190)),
}
SWING = 6          # each level moves at most this far from its steady level


# The up-mixers' contour EQ: (centre block base, surround block base, first filter choice). A band
# is (offset of its type, of its parametric width, of its notch width, of its slope, of its cut)
# from the block base; Mid bands have no slope or cut.
UPMIX_EQ = {DOLOMITE: (33, 61, 95), EMERALD: (39, 67, 101)}
UPMIX_BANDS = ((0, 4, 5, 6, 7), (8, 12, 13, None, None), (14, 18, 19, None, None), (20, 24, 25, 26, 27))
PARAMETRIC, NOTCH, SHELF, CUT = 0, 1, 2, 3
NOTCH_CHOICES = 17      # 0..16 the notch widths, 17..33 the parametric widths
SHELF_CHOICE, CUT_CHOICE = 34, 38


def filter_choice(band_type, parametric, notch, slope, cut):
    """The combined filter choice of a band: its type with its width, slope or cut characteristic."""
    if band_type == NOTCH:
        return notch
    if band_type == SHELF:
        return SHELF_CHOICE + slope
    if band_type == CUT:
        return CUT_CHOICE + cut
    return NOTCH_CHOICES + parametric


def band_of_choice(choice):
    """(type, {offset index: value}) a filter choice sets: 1 parametric width, 2 notch width, 3 slope, 4 cut."""
    if choice < NOTCH_CHOICES:
        return NOTCH, {2: choice}
    if choice < SHELF_CHOICE:
        return PARAMETRIC, {1: choice - NOTCH_CHOICES}
    if choice < CUT_CHOICE:
        return SHELF, {3: choice - SHELF_CHOICE}
    return CUT, {4: choice - CUT_CHOICE}


def _upmix_bands(algorithm):
    """(filter choice id, band ids (type, parametric, notch, slope, cut)) of every band."""
    centre, surround, first = UPMIX_EQ[algorithm]
    out = []
    for k, base in enumerate((centre, surround)):
        for b, offsets in enumerate(UPMIX_BANDS):
            out.append((first + 4 * k + b, tuple(None if o is None else base + o for o in offsets)))
    return out


def upmix_follow(algorithm, get, changed):
    """The (id, value) pairs an up-mixer engine changes in turn when the ids `changed` took the
    values `get` now reads: a new filter choice sets its band's type and width, slope or cut; a
    new type, width, slope or cut sets the band's filter choice. A choice a Mid band cannot take
    (shelf or cut) changes nothing."""
    out = []
    for choice_id, ids in _upmix_bands(algorithm):
        values = [0 if i is None else get(i) for i in ids]
        if choice_id in changed:
            band_type, sets = band_of_choice(get(choice_id))
            if band_type in (SHELF, CUT) and ids[3] is None:
                continue
            wanted = {0: band_type}
            wanted.update(sets)
            out += [(ids[k], v) for k, v in sorted(wanted.items()) if values[k] != v]
        elif any(i in changed for i in ids if i is not None):
            choice = filter_choice(*values)
            if get(choice_id) != choice:
                out.append((choice_id, choice))
    return out


def _upmix(algorithm):
    """Trims and levels at 0 dB, every output on, the contour EQs with a band of each type and
    their filter choices in step; Emerald's automation in the middle of its ranges."""
    shift = 0 if algorithm == DOLOMITE else 6
    d = {0: 120, 1: 120, 8: 720, 9: 50, 10: 64, 11: 1, 12: 2, 13: 50, 14: 2, 15: 50, 16: 6, 17: 50, 18: 0}
    d.update({pid: 720 for pid in range(2, 8)})
    centre, surround, first = UPMIX_EQ[algorithm]
    for base in (centre, surround):
        # Lo shelf 6 dB/oct, Mid1 parametric 1.00 oct, Mid2 notch, Hi cut (Butterworth).
        d.update({base + 0: SHELF, base + 1: 150, base + 3: 40, base + 6: 1,
                  base + 8: PARAMETRIC, base + 9: 90, base + 11: 120, base + 12: 10,
                  base + 14: NOTCH, base + 15: 120, base + 16: 50, base + 17: 160, base + 19: 5,
                  base + 20: CUT, base + 21: 120, base + 23: 220, base + 27: 1})
    for pid in range(89 + shift, 95 + shift):
        d[pid] = 1
    if algorithm == EMERALD:
        d.update({31: 3, 32: 1, 33: 10, 34: 0, 35: 720, 36: 720})
    for choice_id, ids in _upmix_bands(algorithm):
        d[choice_id] = filter_choice(*[0 if i is None else d.get(i, 0) for i in ids])
    return d


PYRITE_CAPTURE, PYRITE_CALCULATE, PYRITE_STATUS = 5, 9, 66
NO_PRINT, RECORDING, CALCULATING, PRINT_ERROR, RUNNING = 0, 1, 2, 3, 4
UNKNOWN_STATUS = 7      # the status `pyrite-fault unknown` ends a calculation in


class PyritePrint:
    """One Pyrite engine's noise-print workflow: what the status word becomes on a write of the
    program, and what a running calculation ends in."""

    def __init__(self):
        self.fault = None           # None, "error" or "unknown": how the next calculation ends
        self.before_capture = NO_PRINT

    def written(self, pid, value, status):
        """The new status after the program wrote `value` to `pid` while the status was `status`;
        None when it does not change. CALCULATING asks the caller to call `calculated` later."""
        if pid == PYRITE_CAPTURE:
            if value:
                if status != RECORDING:
                    self.before_capture = status
                return RECORDING
            return self.before_capture if status == RECORDING else None
        if pid == PYRITE_CALCULATE and value:
            return CALCULATING
        return None

    def calculated(self):
        """What a calculation ends in; a fault is used once."""
        fault, self.fault = self.fault, None
        return {"error": PRINT_ERROR, "unknown": UNKNOWN_STATUS}.get(fault, RUNNING)


def _pyrite():
    # Basic model, stereo, unlinked, every switch off; the loop over 10..90 %; trims at 0 dB; each
    # channel's settings in the middle of their ranges, the crossovers at 300 Hz and 4 kHz.
    d = {0: 0, 1: 0, 2: 0, 7: 10, 8: 90, 10: 120, 38: 120, PYRITE_STATUS: NO_PRINT}
    for c in (0, 28):
        d.update({pid + c: 50 for pid in range(11, 38)})
        d.update({21 + c: 1, 22 + c: 1, 23 + c: 1, 24 + c: 5, 25 + c: 17})
        d.update({12 + c: 40, 18 + c: 60})        # the reductions 20 and 30 dB
    return d


def _opal():
    d = dict.fromkeys(range(56), 0)
    d.update({0: 2, 1: 2, 2: 1, 3: 1})                 # 100 ms dissolves, delays in ms, limiter off
    for pid in list(range(14, 19)) + list(range(52, 56)):
        d[pid] = -8000                                  # no delay
    for pid in range(24, 29):
        d[pid] = 1                                      # every channel on
    for pid in range(36, 46):
        d[pid] = -720                                   # aux sends off
    d[32] = -35                                         # channel 3 at -3.5 dB: its lamps dim
    d[20] = 20                                          # channel 2 leaning left: its right lamp dim
    return d


def _topaz():
    # Unlinked, adaptive, soft clip off, threshold -1.0 dBFS, gain R at -3.5 dB (its lamp dim).
    return {0: 0, 1: 0, 2: 1, 3: 0, 4: 6, 5: 6, 6: -10, 7: 0, 8: 0, 9: 0, 10: 0, 11: 0, 12: 0,
            13: -35, 14: 0, 15: 0, 16: 0}


def _nacre():
    d = {0: 0, 1: 0, 2: 0, 3: 0}
    # In and out 0 dB, threshold -10 / -15 dB, 2.0 : 1, attack 1.0 ms, release 200 ms, 3.56 kHz, Hi Shelve.
    for c, threshold in ((0, 80), (1, 70)):
        for k, v in enumerate((0, 0, threshold, 13, 6, 20, 180, 1, 0)):
            d[4 + 9 * c + k] = v
    return d


def _mica():
    # Left: an LF shelf, three bells (Q 1.00) and an HF shelf, each with its own gain; right: the
    # same bands flat, so a copy shows.
    d = {0: 0, 1: 0, 2: 0, 3: 0, 4: 0, 25: 0, 26: 0}
    left = ((0, 150, 15), (7, 400, -10), (7, 600, 20), (7, 800, -25), (1, 950, 10))
    for k, (curve, freq, gain) in enumerate(left):
        d.update({5 + 4 * k: 1, 6 + 4 * k: curve, 7 + 4 * k: freq, 8 + 4 * k: gain})
        d.update({27 + 4 * k: 1, 28 + 4 * k: curve, 29 + 4 * k: freq, 30 + 4 * k: 0})
    return d


def _halite():
    d = dict.fromkeys(range(52), 0)
    d.update({4: 150, 5: 20, 8: 240, 10: 100, 11: 100, 12: 100, 13: 100, 14: 40, 15: 120, 16: 200,
              19: 1, 22: 50, 23: 1, 25: 100, 27: -20, 28: -10, 31: 30, 32: 10, 33: 1, 36: 1, 50: 2,
              51: -100})
    return d


def _howlite():
    d = _halite()
    d.update({28: -10, 30: -20, 45: 150, 46: 200, 47: 10, 48: 30})
    return d


def _chert():
    """Four positions in four quadrants, crossovers in order (Lo X Over <= Mid X Over <= Hi XOver),
    No of Channels "5-16" with "Layer 1 Sur.", channels 1..4 in output group 1."""
    d = dict.fromkeys(range(83), 0)
    d.update({1: -120, 3: -60, 6: 20, 7: 40, 10: 1, 11: 120, 14: 120, 17: 80, 20: 200, 48: 4, 49: -12,
              50: 56, 52: 120, 53: 100, 54: 90, 55: 70, 56: 60, 57: 120, 58: 180})
    for (x, y), xid in zip(((-8, 8), (8, 8), (-8, -8), (8, -8)), (12, 15, 18, 21)):
        d[xid], d[xid + 1] = x, y
    for rid in (23, 25, 27, 29):
        d[rid], d[rid + 1] = 3, 1                      # "0%", "Default"
    for ch in range(8):
        d[59 + ch] = 5 * ch                            # delay trims
        d[75 + ch] = 1 if ch < 4 else 0                # output group
    return d


# Tap pans, far from a mirror image of themselves: a Center tap, both ends, Sunstone's two "Back"s.
SODALITE_PANS = (-30, 24, -18, 12, -6, 0, 30, -27, 21, -15, 9, -3, 28, -22, 16, -10, 4, 25, -19, 13, -7, 1,
                 -29, 20)
SUNSTONE_PANS = (63, -50, 40, -30, 20, -10, 0, 5, -15, 25, -35, 45, -55, -63, 58, -46, 33, -21, 11, -2, 50, -40,
                 30, -60)
TAPS = 24
ACTIVE_TAPS = 22        # taps 23 and 24 are Off (Level -61)


def _early_reflections(globals_, first_tap, pans):
    """Global ids, then 24 taps of six ids from first_tap: delays rising from 100 (2.0 ms) by 90,
    levels falling from -2 (-1.0 dB), shades 0..28, feedback on taps 1..3 only (sum 9 of 30, so every
    text reads plain), phase 180 degrees on taps 3, 8, 13, 18, 23."""
    d = dict(globals_)
    for k in range(TAPS):
        tap = first_tap + 6 * k
        d.update({tap: 100 + 90 * k, tap + 1: -2 - 2 * k if k < ACTIVE_TAPS else -61, tap + 2: pans[k],
                  tap + 3: (4 * k) % 31, tap + 4: (4, 3, 2)[k] if k < 3 else 0, tap + 5: 1 if k % 5 == 2 else 0})
    return d


# The shade EQ (Lo Freq, Lo Shelve, Lo Gain, Mid Freq, Mid Q, Mid Gain, Hi Freq, Hi Shelve, Hi Gain).
_SHADE_EQ = (40, 1, -12, 136, 10, -16, 200, 1, -24)
# Sodalite: multiplier x 1.00, offsets 0, Dry -10 dB, "LCR", "Normal", Position -0.33, the shade EQ.
_SODALITE = dict(zip(range(19), (100, 0, 0, -20, 0, 0, 3, 1, -21) + _SHADE_EQ + (0,)))
# Sunstone: the same with "6.0", X Pos -0.33, Y Pos 0.48, Bleed -20 dB, Focus 100 %.
_SUNSTONE = dict(zip(range(22), (100, 0, 0, -20, 0, 0, 6, 1, -21, 30, -40, 50) + _SHADE_EQ + (0,)))


def _peridot():
    # Crossovers in order (100 Hz, 400 Hz, 1.60 kHz, 6.30 kHz); the ids whose range leaves out 0:
    # Freeze Level -50, Avg. Rate 10, Defeat Thresh. 40; every band's ratio (and both "All" ones) 13.
    d = {5: 7, 6: 13, 7: 19, 8: 25, 99: -50, 104: 10, 118: 40}
    for ratio in list(range(16, 64, 5)) + [127, 132]:
        d[ratio] = 13
    return d


def _jet():
    # Crossovers in order, Defeat Thresh. 40, every band gain at 0 dB (181) and 2.0 : 1, limiter
    # thresholds at 0 dBFS (120), soft clips "Off" (4).
    d = {5: 7, 6: 13, 7: 19, 8: 25, 15: 40, 107: 120, 108: 120, 109: 4, 110: 4}
    for base in list(range(21, 71, 5)) + [115, 120]:
        d[base + 1] = 181
        d[base + 2] = 13
    return d


# The room-position reverbs start in "Concert Hall" (Location Type 1: two listening positions,
# decay maximum 290), so a change to a smaller room narrows Master Decay and the listening position.
CONCERT_HALL = 1


def _kernite():
    """Decay 10.0 s, Listening Pos. 1, Source 1 at "L 30° >" (39) and Source 2 at "R 15° >" (15),
    the band decays and crossovers in order, both mutes off."""
    d = {0: 200, 1: 8, 2: 10, 3: 20, 4: -10, 5: -6, 6: -20, 9: CONCERT_HALL, 10: 1, 11: 39, 12: 15, 13: 80,
         15: 1, 16: 100, 20: 50, 22: 10, 23: -6, 24: 200, 30: 60, 31: 120, 32: 180}
    d.update({26: 120, 27: 110, 28: 100, 29: 80})
    return d


MAGNESITE_SOURCES = (9, 39, 2, 46)      # "R 30° >", "L 30° >", "R 115°" (its far twin 3 shows), "L 115° >"


def _magnesite():
    """5.1 Music with the centre on; four sources with ER levels -3, -5, -10 dB and "Off" (ER Trim
    maximum 30), Reverb levels -5 dB and below (maximum 50), every Dry level "Off" (maximum 120)."""
    d = {2: 200, 3: 8, 4: 0, 5: 20, 6: 0, 7: 0, 8: 1, 11: 0, 12: CONCERT_HALL, 13: 0, 65: 1, 66: 100}
    d.update({pid: 100 for pid in range(60, 65)})
    for k, (position, er, reverb) in enumerate(zip(MAGNESITE_SOURCES, (-6, -10, -20, -100), (-10, -12, -14, -16))):
        b = 14 + 10 * k
        d.update({b: 0, b + 1: position, b + 5: 10, b + 6: 80, b + 7: er, b + 8: reverb, b + 9: -100})
    return d


def _pumice():
    """Decay 5.0 s, Variation 1, 5.1 Music with the centre on, the channel decays apart."""
    d = {0: 150, 1: 8, 4: 20, 5: 10, 6: -10, 7: -6, 8: -100, 10: -4, 11: -8, 14: CONCERT_HALL, 15: 1, 16: 50,
         17: 0, 18: 1, 35: 1, 36: 100}
    d.update({30: 100, 31: 90, 32: 90, 33: 110, 34: 110})
    return d


OLIVINE_LINK = 34
OLIVINE_FRONT = (10, -6, 200, 5, 120, 110, 100, 80, 60, 120, 180)
OLIVINE_SURROUND = (20, -12, 160, -5, 100, 90, 80, 60, 50, 100, 160)


def _olivine():
    """Unlinked, with the front (35..45) and surround (46..56) reverbs apart so a link's copy
    shows; "5.1" with the centre on, Fr. Restriction "45 deg."."""
    d = {0: 200, 1: 8, 2: 10, 3: 20, 4: -10, 5: -6, 6: -100, 8: -4, 9: -8, 12: CONCERT_HALL, 13: 1, 14: 80,
         15: 0, 16: 1, 23: 1, 24: 100, 28: -6, 29: -10, 30: 50, 32: 2, 33: 0, OLIVINE_LINK: 0, 57: -10}
    d.update({pid: 100 for pid in range(18, 23)})
    d.update({35 + k: v for k, v in enumerate(OLIVINE_FRONT)})
    d.update({46 + k: v for k, v in enumerate(OLIVINE_SURROUND)})
    return d


def _larimar():
    """Crossovers 160 Hz and 2.00 kHz, the channels over the three side chains (LFE on its own),
    each compressor threshold (-10 dB) above its expander's (-30 dB), limiters at 0 dB, soft clips
    "Off", outputs on at 0 dB, nothing bypassed."""
    d = {0: 9, 1: 20, 3: 20, 5: 24, 70: 8, 71: 72, 72: 50, 73: 10, 74: 8, 75: 72, 76: 50, 77: 10, 78: 100,
         95: 200, 96: 40, 97: 40, 98: 8, 99: 5, 100: 8, 101: 30, 102: 37, 103: 13, 104: 5, 105: 8}
    d.update(zip(range(12, 18), (1, 1, 2, 1, 3, 3)))
    d.update({18: 1, 22: 1, 26: 1})
    for band in range(4):
        d.update({30 + band: 40, 34 + band: 40, 38 + band: 8, 42 + band: 5, 46 + band: 8})
        d.update({50 + band: 30, 54 + band: 37, 58 + band: 13, 62 + band: 5, 66 + band: 8})
    d.update({pid: 1 for pid in range(79, 85)})
    d.update({pid: 120 for pid in range(85, 91)})
    return d


def _nephrite():
    """Normalizers 0 dB, crossovers 160 Hz and 2.00 kHz, the channels over the three side chains,
    thresholds 0 dB (side chain 2 +2 dB, 3 -2 dB), gains 0 dB, steers "0", limiters at 0 dB, soft
    clips "Off", outputs on at 0 dB."""
    d = {0: 180, 1: 180, 2: 24, 5: 20, 6: 9, 7: 20, 60: 40, 61: 181, 62: 12, 63: 10, 64: 12, 65: 8, 66: 72,
         67: 50, 68: 10, 69: 8, 70: 72, 71: 50, 72: 10, 73: 100, 90: 200, 100: 10, 101: 12}
    d.update(zip(range(9, 15), (1, 1, 2, 1, 3, 3)))
    d.update({15: 1, 19: 1, 23: 1})
    for s, threshold in enumerate((40, 44, 36)):
        for b in range(3):
            d.update({27 + 9 * s + b: threshold, 30 + 9 * s + b: 181, 33 + 9 * s + b: 12})
        d.update({91 + 3 * s: threshold, 92 + 3 * s: 181, 93 + 3 * s: 12})
    d.update({54 + b: 10 for b in range(3)})
    d.update({57 + b: 12 for b in range(3)})
    d.update({pid: 1 for pid in range(74, 80)})
    d.update({pid: 120 for pid in range(80, 86)})
    return d


def _moonstone():
    """Scale 1, every channel unlinked at 0 dB with its five bands on (LF shelf, three bells Q 1.00,
    HF shelf) and gains of its own, so a channel shown in another's place stands out."""
    d = {0: 1}
    for c in range(6):
        base = 23 * c
        for k, (curve, freq) in enumerate(((0, 150), (7, 400), (7, 600), (7, 800), (1, 950))):
            gain = (5 * (c + 1) + 3 * k) * (1 if (c + k) % 2 == 0 else -1)
            d.update({base + 4 + 4 * k: 1, base + 5 + 4 * k: curve, base + 6 + 4 * k: freq, base + 7 + 4 * k: gain})
    return d


QUARTZ_ENABLE = 0


def _quartz():
    """The advanced set (Enable 1), so an editor that shows the simple set at first stands out."""
    return {QUARTZ_ENABLE: 1, 3: -60, 4: -120, 5: -30, 6: -60, 7: 7, 8: 1, 9: 2, 10: 1, 11: 20, 12: 10, 13: 50,
            14: 20, 15: 100, 31: 20, 32: 7}


# Settings an engine starts with when it starts on or is switched to the algorithm (id: value),
# every value inside its range; ids left out start at 0, which every Jade parameter's range holds.
DEFAULTS = {
    PERIDOT: _peridot(),
    JET: _jet(),
    HALITE: _halite(),
    HOWLITE: _howlite(),
    JADE: {},
    NACRE: _nacre(),
    MICA: _mica(),
    TOPAZ: _topaz(),
    OPAL: _opal(),
    CHERT: _chert(),
    PYRITE: _pyrite(),
    DOLOMITE: _upmix(DOLOMITE),
    EMERALD: _upmix(EMERALD),
    SODALITE: _early_reflections(_SODALITE, 19, SODALITE_PANS),
    SUNSTONE: _early_reflections(_SUNSTONE, 22, SUNSTONE_PANS),
    KERNITE: _kernite(),
    MAGNESITE: _magnesite(),
    PUMICE: _pumice(),
    OLIVINE: _olivine(),
    LARIMAR: _larimar(),
    NEPHRITE: _nephrite(),
    MOONSTONE: _moonstone(),
    QUARTZ: _quartz(),
}


class AlgoMeters(BurstModel):
    """One engine's processing meter words."""
    KNOWN = METERS
    WHAT = "processing meters"

    def words(self):
        """{id: value} of the engine's algorithm-meter kind, all 128 words."""
        n = self.bursts
        w = dict.fromkeys(range(WORDS), 0)
        for first, count, (lo, hi) in METERS[self.algorithm]:
            for pid in range(first, first + count):
                period = 20 + 3 * pid
                if (lo, hi) == LAMP:
                    w[pid] = 1 if (n + 5 * pid) % period < period // 2 else 0
                else:
                    mid, half = (lo + hi) / 2.0, (hi - lo) / 2.0
                    w[pid] = max(lo, min(hi, int(round(mid + half * wave(n, period, pid / 7.0)))))
        return w


class ChannelLevels(BurstModel):
    """One engine's input and output levels (CHANNELS)."""
    KNOWN = CHANNELS
    WHAT = "channel levels"

    def words(self):
        """{id: value} of the engine's level kind, all 16 words."""
        w = dict.fromkeys(range(LEVEL_WORDS), FLOOR)
        for pid, level in CHANNELS[self.algorithm]:
            w[pid] = level + int(round(SWING * wave(self.bursts, 16 + 2 * pid, pid / 5.0)))
        return w
