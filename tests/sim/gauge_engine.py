"""The meter words of a loudness-meter engine, as the engine sends them: on a frame in the
processing-meter kind 6 + engine index (Zircon, algorithm 43; Zoisite, 46; Garnet, 48), on the
Egret unit as its engine's meter words.

Every engine: word 1 the short-term value in thousandths of the arc, 4 and 5 the elapsed seconds
(upper and lower 12 bits), 6 peak, 7 alert, 8 the reset event, 9 the radar position (0..359),
10 the loudness at that position (0..127), 11..30 one block of 20 history points (bits 7..11 the
block, 0..6 the value). Words 1 and 4 to 30 go out negated. Words 2 and 3: Zircon's two long-term
values in tenths; on Zoisite and Garnet a tag (word 2) and its value (word 3), one pair per burst:
tag 0 the measurement state, -1..-5 the descriptors of kinds 32..36 in tenths, -6 the steady flag
of the sliding loudness (Garnet sends only 0, -1 and -5). The Egret engine sends each descriptor
of kind k as word k, the state as word 31, the steady flag as word 37, and in words 2 and 3 the
descriptors its two long-term read-outs select. Written from the word layout alone."""

import math

ZIRCON = 43
ZOISITE = 46
GARNET = 48
ALGORITHMS = (ZIRCON, ZOISITE, GARNET)
ALGORITHM = ZIRCON
POSITIONS = 360
BLOCK = 20
BLOCKS = POSITIONS // BLOCK
NEGATED = {1} | set(range(4, 31))

TAG_STATE = 0
TAG_STEADY = -6
TAG_KIND = {-1: 32, -2: 33, -3: 34, -4: 35, -5: 36}
TAGS = {ZOISITE: (0, -1, -2, -3, -4, -5, -6), GARNET: (0, -1, -5)}
# Descriptor kind -> value in tenths: program loudness, range, sliding, maximum, true-peak maximum.
DESCRIPTORS = {32: -230, 33: 65, 34: -215, 35: -190, 36: -10}
NO_VALUE = -1000
STATE_VALUE = 2
# Long-term read-out mode ("Range", "Program Loudn.", "Sliding Loudn.", "Loudness Max", "Off") -> kind.
MODE_KIND = {0: 33, 1: 32, 2: 34, 3: 35}
EGRET_STATE_WORD = 31
EGRET_STEADY_WORD = 37


def history_word(block, value):
    return ((block & 0x1F) << 7) | (value & 0x7F)


class GaugeEngine:
    """One engine's radar: the position moves on every `step` bursts, each burst sends the next
    history block, the elapsed time counts bursts / `per_second`."""

    def __init__(self, step=2, per_second=20, algorithm=ZIRCON):
        self.step = step
        self.per_second = per_second
        self.algorithm = algorithm
        self.descriptors = dict(DESCRIPTORS)
        self.state = STATE_VALUE
        self.steady = 1
        self.reset()
        self.resets = 0

    def reset(self):
        self.bursts = 0
        self.position = 0
        self.values = [0] * POSITIONS
        self.block = 0
        self.values[0] = self.loudness(0)

    def clear(self):
        """The engine clears its history: word 8 changes and everything starts again."""
        self.resets += 1
        self.reset()

    @staticmethod
    def loudness(position):
        return int(55 + 35 * math.sin(position * math.pi / 45.0)) & 0x7F

    def advance(self):
        self.bursts += 1
        if self.bursts % self.step == 0:
            self.position = (self.position + 1) % POSITIONS
            self.values[self.position] = self.loudness(self.position)
        self.block = (self.block + 1) % BLOCKS

    def set_descriptor(self, what, value):
        """`what`: a kind 32..36, "state" or "steady"."""
        if what == "state":
            self.state = value
        elif what == "steady":
            self.steady = value
        elif what in self.descriptors:
            self.descriptors[what] = value
        else:
            raise ValueError("no descriptor %r" % (what,))

    def tag_value(self, tag):
        if tag == TAG_STATE:
            return self.state
        if tag == TAG_STEADY:
            return self.steady
        return self.descriptors[TAG_KIND[tag]]

    def pair(self):
        """(word 2, word 3) of the current burst."""
        if self.algorithm == ZIRCON:
            return 87, -231
        tags = TAGS[self.algorithm]
        tag = tags[self.bursts % len(tags)]
        return tag, self.tag_value(tag)

    def radar_words(self):
        seconds = self.bursts // self.per_second
        w = {
            1: 300 + (self.bursts * 17) % 600,
            4: (seconds >> 12) & 0xFFF,
            5: seconds & 0xFFF,
            6: 1 if self.bursts % 40 < 5 else 0,
            7: 0,
            8: self.resets,
            9: self.position,
            10: self.values[self.position],
        }
        for i in range(BLOCK):
            q = self.block * BLOCK + i
            w[11 + i] = history_word(self.block, self.values[q])
        return {k: (-v if k in NEGATED else v) for k, v in w.items()}

    def words(self):
        """{index: value as sent} for the words of the current burst."""
        w = self.radar_words()
        w[2], w[3] = self.pair()
        return w


class EgretEngine(GaugeEngine):
    """The Egret unit's engine: the radar words and one word per descriptor. `modes` are the
    display modes of its two long-term read-outs ("Descriptor 1", "Descriptor 2")."""

    def __init__(self, step=2, per_second=20, modes=(1, 0)):
        super().__init__(step, per_second, algorithm=None)
        self.modes = list(modes)

    def readout(self, mode):
        kind = MODE_KIND.get(mode)
        return NO_VALUE if kind is None else self.descriptors[kind]

    def words(self):
        w = self.radar_words()
        w[2], w[3] = self.readout(self.modes[0]), self.readout(self.modes[1])
        w[EGRET_STATE_WORD] = self.state
        for kind, value in self.descriptors.items():
            w[kind] = value
        w[EGRET_STEADY_WORD] = self.steady
        return w
