"""The Ibis engines' Chert words and the router meter words, as the simulated Ibis keeps and moves
them. Written from the engine parameter table and the meter layout alone.

Each engine e (1..3) owns the ids of its module base (261, 375, 489) + 34 .. + 103. It starts with
every word inside its range: levels 0..720 (In 700, Dry 600 - 20 (e - 1), Out 720 and 680, channel
gains 720, 710, ... 650), pre-delays 20 and 35 ms, Power Correct "50%", Decay 150 (6.0 s), the four
gradient points in four quadrants (Decay (-8, 8), Lo Decay (8, 8), Hi Decay (-8, -8), Hi Cut (8, -8)),
every resolution "0%" and focus "Default", No of Channels "5-16" with the Assignments at the first of
their stretches (0, 6, 9), the crossovers in order (Lo 60 <= Mid 120 <= Hi 180), multipliers
x 1.00, x 1.10, x 0.90, x 0.80, channel delays 0, 5, ... 35 ms, channels 1..4 in group 1.

Router meter words 1..48 (status module 3, first id 10119): engine e's inputs 1..8 at 16 (e - 1) + 1 ..
and outputs 1..8 at 16 (e - 1) + 9 .., in tenths of a dB, each steady at a level of its own with a
swing of 6, so no two strips meet.
"""

from level_engine import wave

ENGINE_BASES = (261, 375, 489)
FIRST, LAST = 34, 103
NO_OF_CHANNELS = 65
ASSIGNMENTS = (66, 67, 68)
ROUTER_WORDS = 48


def start_words(engine):
    """{relative id: value} of engine 1..3 at the start."""
    e = engine - 1
    w = {34: 700, 35: 600 - 20 * e, 36: 720, 37: 680, 38: 0, 39: 0, 40: 20, 41: 35, 42: 0, 43: 0, 44: 1, 45: 150,
         46: -8, 47: 8, 48: 120, 49: 8, 50: 8, 51: 80, 52: -8, 53: -8, 54: 200, 55: 8, 56: -8,
         65: 0, 66: 0, 67: 6, 68: 9, 69: 0, 70: -12, 71: 40, 72: 0, 73: 100, 74: 110, 75: 90, 76: 80,
         77: 60, 78: 120, 79: 180}
    for k in range(4):
        w[57 + 2 * k] = 3           # "0%"
        w[58 + 2 * k] = 1           # "Default"
    for c in range(8):
        w[80 + c] = 5 * c
        w[88 + c] = 720 - 10 * c
        w[96 + c] = 1 if c < 4 else 0
    return w


def start_values():
    """Program id -> word of the three engines' Chert words."""
    return {base + rel: v for e, base in enumerate(ENGINE_BASES, 1) for rel, v in start_words(e).items()}


def router_level(word):
    """The steady level (tenths of a dB) of router meter word 1..48."""
    e, k = divmod(word - 1, 16)
    return -60 - 40 * k - 13 * e


def router_words(burst):
    """{word: value} of the router meter words at one burst."""
    return {w: router_level(w) + int(round(6 * wave(burst, 17, w / 48.0))) for w in range(1, ROUTER_WORDS + 1)}


def engine_offset(pid):
    """(engine 1..3, relative id) of a Chert word, or None."""
    for e, base in enumerate(ENGINE_BASES, 1):
        if base + FIRST <= pid <= base + LAST:
            return e, pid - base
    return None
