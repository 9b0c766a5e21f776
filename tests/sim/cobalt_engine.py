"""A Plover engine running Cobalt (engine algorithm type 4), as the simulated unit plays it
(netsim/plover.py): the moving words of its processing meter module (status module 6 for engine 1,
7 for engine 2; word i of the module is meter i of the program's meter type 3 or 4). Written from
the editor's meter layout, independently of the program's code.

Meter words (levels in tenths of a dB):
  1, 2    main input L, R        each steady at a level of its own with a swing of +-10
  3, 4    auxiliary input L, R
  9, 10   output L, R
  17, 18  limiter gain reduction L, R (0 down to -60)
  25      ALC gain (-60..60, centre-zero)
  26      input source: 1 main, 2 auxiliary (stays 1 unless set by command)
Other words keep what the unit holds.
"""

from level_engine import wave

COBALT = 4
INPUT_SOURCE = 26
MAIN_INPUT = 1
LEVELS = ((1, -150), (2, -170), (3, -250), (4, -270), (9, -160), (10, -180))
SWING = 10


class CobaltMeters:
    """One Cobalt engine's moving meter words; `step` moves them by one burst. Another engine's model
    gives its own level words (`LEVELS`, (word, level)), limiter words, ALC gain word (None: none)
    and how much lower each engine after the first sits (`ENGINE_STEP`)."""

    LEVELS = LEVELS
    LIMITERS = (17, 18)
    ALC = 25
    ENGINE_STEP = 0

    def __init__(self, engine, started):
        self.engine = engine            # 1 or 2
        self.started = started
        self.bursts = 0

    def step(self, now, current_2043, chosen_profile):
        """{meter id: value} of this burst (the arguments after `now` are the Hessonite model's)."""
        n = self.bursts
        self.bursts += 1
        less = self.ENGINE_STEP * (self.engine - 1)
        w = {pid: level - less + int(round(SWING * wave(n, 16 + 2 * pid, pid / 5.0))) for pid, level in self.LEVELS}
        for pid in self.LIMITERS:
            w[pid] = -30 + int(round(30 * wave(n, 22 + pid, pid / 3.0)))
        if self.ALC is not None:
            w[self.ALC] = int(round(60 * wave(n, 40)))
        return w
