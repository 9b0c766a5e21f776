#!/usr/bin/python3
"""Writes the page route number of every unit route number, and the unit route number of every
page route number, of the four-engine units' routing diagram, for 8 and 16 channels, for
tests/device/avocet to check the C++ conversion against:

    tools/route_index_expect.py > tests/device/avocet/route_index.expected

The model numbers the page's sources as the diagram shows them: inputs 1..N, then the outputs of
the first engine, then the second's. A 16-channel unit keeps its first 8 inputs at 1..8, puts the
engine outputs at 9..24 and its inputs 9..16 at 25..32. Values outside 1..32 pass unchanged.
Output lines, space-separated:

    N value map unmap        map: the page number of unit number `value`; unmap: the unit number of page number `value`
"""


def unit_to_page(n, v):
    if n == 16:
        if 9 <= v <= 24:      # engine outputs
            return v + 8
        if v >= 25:           # inputs 9..16 (and anything past them)
            return v - 16
    return v


def page_to_unit(n, p):
    if n == 16:
        if 9 <= p <= 16:      # inputs 9..16
            return p + 16
        if p > 16:            # engine outputs
            return p - 8
    return p


def main():
    print("# N value map unmap")
    for n in (8, 16):
        for v in range(-2, 41):
            print(n, v, unit_to_page(n, v), page_to_unit(n, v))


main()
