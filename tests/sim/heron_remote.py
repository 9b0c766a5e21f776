#!/usr/bin/python3
"""The Heron's remote processing state as the engines' editors read it: which settings the unit's
"Current Processing" words take over for one engine (E1 or E2), written from the protocol
description alone so that the program's reading can be held against it.

Inputs: system word 2043 (the GPI processing state, 0..25), SDI word 2090 (the SDI control data's
processing state, 0..12; read only while the board word 2012 is 0, the SDI board) and the
engine (1 or 2). Within each group of three values the first names E1, the second E2, the third
both; 0 ("Normal"), 1 ("Dual GPI") and every value outside the lists set nothing.

Command line:

    heron_remote.py flags 2043 2090 2012 ENGINE   # the flags set, in FLAGS order, or "none"
    heron_remote.py table                         # every 2043 0..25 x 2090 0..12 x 2012 0..1 x engine 1..2:
                                                  # "2043 2090 2012 E: flag,flag|none nl=enabled|disabled|input"

`nl` is the Normalized Level field: enabled or disabled by 2043 alone, or "input" (enabled
exactly while Input Content reads "Normalized").
"""

import sys

FORMAT_OFF = "format-off"
LOUDNESS_OFF = "loudness-off"
UPMIX = "upmix-forced"
NORMALIZED = "normalized-forced"
PROFILE = "profile-forced"
FLAGS = (FORMAT_OFF, LOUDNESS_OFF, UPMIX, NORMALIZED, PROFILE)

# flag -> first values of its groups of three in 2043, and in 2090.
BY_2043 = {
    FORMAT_OFF: (14, 20, 23),       # Bypass Format, Bypass All, Osprey
    LOUDNESS_OFF: (17, 20),         # Bypass Loudness, Bypass All
    UPMIX: (23,),                   # Osprey
    NORMALIZED: (2, 5),             # Normalized, Not Normalized
    PROFILE: (8, 11),               # Profile A, Profile B
}
BY_2090 = {
    FORMAT_OFF: (1, 7, 10),         # Format Off, Processing Off, Osprey
    LOUDNESS_OFF: (4, 7),           # Loudn. Off, Processing Off
    UPMIX: (10,),                   # Osprey
}
SDI_BOARD = 0


def names_engine(value, first, engine):
    """Whether `value` of the group starting at `first` names this engine (E1, E2, or both)."""
    return value in (first + engine - 1, first + 2)


def overrides(current, sdi, board, engine):
    """The set of FLAGS the unit's state sets for engine 1 or 2."""
    if engine not in (1, 2):
        raise ValueError("engine 1 or 2")
    out = set()
    for flag, firsts in BY_2043.items():
        if any(names_engine(current, f, engine) for f in firsts):
            out.add(flag)
    if board == SDI_BOARD:
        for flag, firsts in BY_2090.items():
            if any(names_engine(sdi, f, engine) for f in firsts):
                out.add(flag)
    return out


def normalized_level(current, engine):
    """The Normalized Level field by 2043: "enabled", "disabled", or "input" (Input Content decides)."""
    if names_engine(current, 2, engine):
        return "enabled"
    if names_engine(current, 5, engine):
        return "disabled"
    return "input"


def profile_b(current, engine, chosen):
    """Whether profile B is in effect on the engine: forced by 2043 (11..13), forced A (8..10), else
    the engine's own Profile A/B setting `chosen` (1: B)."""
    if names_engine(current, 11, engine):
        return True
    if names_engine(current, 8, engine):
        return False
    return chosen == 1


def flags_text(flags):
    return ",".join(f for f in FLAGS if f in flags) or "none"


def table_lines():
    for current in range(26):
        for sdi in range(13):
            for board in (0, 1):
                for engine in (1, 2):
                    yield "%d %d %d E%d: %s nl=%s" % (current, sdi, board, engine,
                                                      flags_text(overrides(current, sdi, board, engine)),
                                                      normalized_level(current, engine))


def main(argv):
    if argv[:1] == ["table"] and len(argv) == 1:
        for line in table_lines():
            print(line)
        return 0
    if argv[:1] == ["flags"] and len(argv) == 5:
        try:
            current, sdi, board, engine = (int(a, 0) for a in argv[1:])
            print(flags_text(overrides(current, sdi, board, engine)))
        except ValueError as exc:
            print("heron_remote: %s" % exc, file=sys.stderr)
            return 2
        return 0
    print(__doc__.split("\n\n")[2], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
