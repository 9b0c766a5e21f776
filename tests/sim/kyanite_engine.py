"""A Plover engine running Kyanite (engine algorithm type 7), as the simulated unit plays it
(netsim/plover.py): the moving words of its processing meter module, written from the editor's
meter layout and the butterfly graph's description, independently of the program's code.

Meter words (levels in tenths of a dB, loudness in tenths of an LU, absolute):
  1..4, 9, 10, 17, 18, 25   as Cobalt's (cobalt_engine.py): inputs, outputs, limiter, the gain
  28..31  input side: level marker, range bracket top and bottom (28 between them), short-term bar;
          all around the loudness target
  32..35  output side, the same, closer to the target
  36      seconds since the engine switched to Kyanite (the elapsed-time text)
  37      1 while profile B is in effect (forced by word 2043, else the engine's Profile A/B, 63)
  52..151, 152..251  input and output butterfly, 100 points each, 0..10000 (the program reads
          minus a hundredth of each); each burst every point takes its upper neighbour's value and
          point 99 a new one. Meter messages carry a module's first 52 words only, so the unit
          sends these as unasked read replies (netsim/plover.py, about once a second).
"""

import heron_remote
from cobalt_engine import CobaltMeters
from hessonite_engine import history_point
from level_engine import wave

KYANITE = 7
PROFILE_AB = 63
TARGET = -230
HISTORY_FIRST = (52, 152)
HISTORY_POINTS = 100


class KyaniteMeters(CobaltMeters):
    """One Kyanite engine's moving meter words; `step` moves them by one burst."""
    PROFILE_AB = PROFILE_AB

    def __init__(self, engine, started):
        super().__init__(engine, started)
        self.history = {first: [history_point(first, k) for k in range(HISTORY_POINTS)]
                        for first in HISTORY_FIRST}

    def step(self, now, current_2043, chosen_profile):
        n = self.bursts
        w = super().step(now, current_2043, chosen_profile)
        for first, depth in ((28, 40), (32, 15)):
            level = TARGET + int(round(depth * wave(n, 30, first / 10.0)))
            w[first] = level
            w[first + 1] = level + depth + 20 + int(round(5 * wave(n, 11)))
            w[first + 2] = level - depth - 30 - int(round(5 * wave(n, 13)))
            w[first + 3] = TARGET + int(round(2 * depth * wave(n, 9, first / 7.0)))
        w[36] = max(0, int(now - self.started))
        w[37] = 1 if heron_remote.profile_b(current_2043, self.engine, chosen_profile) else 0
        for first, points in self.history.items():
            points.pop(0)
            points.append(history_point(first, n + HISTORY_POINTS))
            w.update({first + k: v for k, v in enumerate(points)})
        return w
