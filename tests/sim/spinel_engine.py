"""An Osprey engine running Spinel (engine algorithm type 1), as the simulated unit plays it
(netsim/osprey.py): the moving words of its engine meter module (status module 6 for engine 1, 7 for
engine 2; word i of the module is meter i of the program's meter type 3 or 4). Written from the
editor's meter column, independently of the program's code.

Meter words (levels in tenths of a dB):
  1..6    main input L, R, C, LFE, LS, RS    each steady at a level of its own with a swing of +-10
  7, 8    auxiliary input L, R
  9..14   output L, R, C, LFE, LS, RS
  17..22  limiter gain reduction L, R, C, LFE, LS, RS (0 down to -60)
  27      1 while the engine up-mixes: Format Conv. (base + 42) "Osprey", or forced by 2043 / 2080
  28      1 while it down-mixes: Format Conv. "DownMix" and the format not taken over
  29      the input in use: 1 main, 2 auxiliary (Input Select, base + 45, "Aux Priority")
Word 40 is the module's valid word; other words keep what the unit holds.
"""

from cobalt_engine import CobaltMeters

SPINEL = 1
FORMAT_CONV = 42                # offsets from the engine's base
INPUT_SELECT = 45
UPMIX_LAMP, DOWNMIX_LAMP, INPUT_IN_USE = 27, 28, 29
LEVELS = ((1, -150), (2, -160), (3, -170), (4, -260), (5, -200), (6, -210), (7, -250), (8, -270),
          (9, -140), (10, -150), (11, -160), (12, -250), (13, -190), (14, -200))
LIMITERS = range(17, 23)


class SpinelMeters(CobaltMeters):
    """One Spinel engine's moving level words (the shared level model with Spinel's words, no ALC
    gain, engine 2 a dB lower); `step` moves them by one burst."""

    LEVELS = LEVELS
    LIMITERS = LIMITERS
    ALC = None
    ENGINE_STEP = 10


def indicators(format_conv, input_select, flags):
    """The lamp words 27..29 of an engine from its Format Conv. and Input Select words and the
    remote flags (osprey_setup.remote_flags) the unit's words set for it."""
    upmix = "upmix" in flags or ("format-off" not in flags and format_conv == 2)
    downmix = "format-off" not in flags and format_conv == 1
    return {UPMIX_LAMP: int(upmix), DOWNMIX_LAMP: int(downmix), INPUT_IN_USE: 2 if input_select == 2 else 1}
