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
from hessonite_engine import loudness_sides, move_histories, start_histories

KYANITE = 7
PROFILE_AB = 63


class KyaniteMeters(CobaltMeters):
    """One Kyanite engine's moving meter words; `step` moves them by one burst."""
    PROFILE_AB = PROFILE_AB

    def __init__(self, engine, started):
        super().__init__(engine, started)
        self.history = start_histories()

    def step(self, now, current_2043, chosen_profile):
        n = self.bursts
        w = super().step(now, current_2043, chosen_profile)
        w.update(loudness_sides(n, ((28, 40), (32, 15))))
        w[36] = max(0, int(now - self.started))
        w[37] = 1 if heron_remote.profile_b(current_2043, self.engine, chosen_profile) else 0
        w.update(move_histories(self.history, n))
        return w
