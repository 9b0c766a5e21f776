#!/usr/bin/python3
"""Writes the truth table of the bit-transparency lamp, computed from what a gain word means in dB,
for tests/device/widgets to check the lamp against.

    tools/bit_trans_expect.py > tests/device/widgets/bit_trans_indicator.expected

A stage is transparent when its gain is a whole multiple of 6 dB. The matrix variants read a level
word (-720 off, which counts as transparent; -719..-601 half-dB steps below -60 dB; -600..120
tenths of a dB); the limiter variant tests the raw word for a multiple of 60. The balance variant
also wants the balance not to lean away from its side (1 left: b >= 0, 2 right: b <= 0, 0 centre:
b = 0, any other side: never).

Lines: "gains VARIANT SIDE BALANCE FIRST BITS" (one bit per gain word from FIRST) and
"balances SIDE GAIN FIRST BITS" (one bit per balance word from FIRST, balance variant).
"""
from fractions import Fraction

GAINS = range(-720, 121)
BALANCES = range(-393, 394)


def level_db(v):
    if v == -720:
        return None                      # off
    if v < -600:
        return Fraction(v + 600, 2) - 60
    return Fraction(v, 10)


def gain_transparent(variant, v):
    if variant == "limiter":
        return v % 60 == 0
    db = level_db(v)
    return db is None or (db / 6).denominator == 1


def side_allows(side, b):
    return {1: b >= 0, 2: b <= 0, 0: b == 0}.get(side, False)


def lit(variant, v, balance=0, side=0):
    if not gain_transparent(variant, v):
        return False
    return variant != "balance" or side_allows(side, balance)


def bits(values):
    return "".join("1" if x else "0" for x in values)


def main():
    for variant in ("matrix", "limiter"):
        print("gains %s 0 0 %d %s" % (variant, GAINS[0], bits(lit(variant, v) for v in GAINS)))
    for side, balance in ((1, 0), (1, 10), (1, -1), (2, -10), (2, 1), (0, 0), (0, 1), (3, 0)):
        print("gains balance %d %d %d %s" % (side, balance, GAINS[0],
                                             bits(lit("balance", v, balance, side) for v in GAINS)))
    for side in (0, 1, 2, 3):
        for gain in (0, 60, -612, -720, -709, 1):
            print("balances %d %d %d %s" % (side, gain, BALANCES[0],
                                            bits(lit("balance", gain, b, side) for b in BALANCES)))


if __name__ == "__main__":
    main()
