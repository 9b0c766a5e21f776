#!/usr/bin/python3
"""Writes what a four-engine unit's processing-control state forces on each processing engine,
for every GPI state (2043: 0..25), SDI control value (2090: 0..12), board (2012: 0 SDI, 1 AES) and
engine, from the table of the processing editors' description, written out here by hand:

    tools/remote_override_expect.py > tests/device/avocet/remote_overrides.expected

Output lines, tab-separated: board sdi gpi engine formatOff loudnessOff upmixForced
normalisationForced profileForced (each flag 0 or 1).
"""

# flag: (GPI groups of three by their first value, SDI groups of three by their first value)
FLAGS = [
    ("format conversion off", [14, 20, 23], [1, 7, 10]),
    ("loudness correction off", [17, 20], [4, 7]),
    ("up-mix forced", [23], [10]),
    ("normalisation forced", [2, 5], []),
    ("profile forced", [8, 11], []),
]


def names(value, first, engine):
    """Within a group of three the first value names E1, the second E2, the third both."""
    return value - first in ((0 if engine == 0 else 1), 2)


def main():
    for board in (0, 1):
        for sdi in range(13):
            for gpi in range(26):
                for engine in (0, 1):
                    cells = [board, sdi, gpi, engine]
                    for _, gpi_groups, sdi_groups in FLAGS:
                        on = any(names(gpi, f, engine) for f in gpi_groups)
                        on = on or (board == 0 and any(names(sdi, f, engine) for f in sdi_groups))
                        cells.append(1 if on else 0)
                    print("\t".join(str(c) for c in cells))


if __name__ == "__main__":
    main()
