#!/usr/bin/python3
"""Writes, for a Plover unit of 8 and of 16 channels, the page number of every unit route number that
names a source, and the unit number of every source the routing page offers, for tests/device/avocet
to check the C++ conversion against:

    tools/plover_route_index_expect.py > tests/device/avocet/plover_route_index.expected

The model lists the sources and numbers each twice. The unit: inputs 1..8 are 1..8, the first
engine's two outputs 9 and 10, the outputs of the second engine and the ones after it from 17 on,
two each, and on a 16-channel unit inputs 9..16 are 25..32. The page: 0 none, inputs 1..N, then
output k of engine e at N + 1 + 2e + k (only the two processing engines have outputs).
Output lines, space-separated:

    N side value expected    side "map": value is a unit number; "unmap": value is a page number
"""


def sources(n):
    """(unit number, page number) of every source of an n-channel unit."""
    pairs = [(0, 0)]
    for i in range(1, n + 1):
        unit = i if i <= 8 else 25 + (i - 9)
        pairs.append((unit, i))
    for e in range(2):
        for k in range(2):
            unit = 9 + k if e == 0 else 17 + 2 * (e - 1) + k
            pairs.append((unit, n + 1 + 2 * e + k))
    return pairs


def main():
    print("# N side value expected")
    for n in (8, 16):
        pairs = sources(n)
        for unit, page in sorted(pairs):
            print(n, "map", unit, page)
        for unit, page in sorted(pairs, key=lambda p: p[1]):
            print(n, "unmap", page, unit)


main()
