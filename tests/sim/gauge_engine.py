"""The meter words of a frame engine running a loudness meter with a radar (algorithm 43), as the
engine sends them in its processing-meter kind (6 + engine index): word 1 the short-term value in
thousandths of the arc, words 2 and 3 two long-term values in tenths, 4 and 5 the elapsed seconds
(upper and lower 12 bits), 6 peak, 7 alert, 8 the reset event, 9 the radar position (0..359),
10 the loudness at that position (0..127), 11..30 one block of 20 history points (bits 7..11 the
block, 0..6 the value). Words 1 and 4 to 30 go out negated. Written from the word layout alone."""

import math

ALGORITHM = 43
POSITIONS = 360
BLOCK = 20
BLOCKS = POSITIONS // BLOCK
NEGATED = {1} | set(range(4, 31))


def history_word(block, value):
    return ((block & 0x1F) << 7) | (value & 0x7F)


class GaugeEngine:
    """One engine's radar: the position moves on every `step` bursts, each burst sends the next
    history block, the elapsed time counts bursts / `per_second`."""

    def __init__(self, step=2, per_second=20):
        self.step = step
        self.per_second = per_second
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

    def words(self):
        """{index: value as sent} for words 1..30 of the current burst."""
        seconds = self.bursts // self.per_second
        w = {
            1: 300 + (self.bursts * 17) % 600,
            2: 87,
            3: -231,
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
