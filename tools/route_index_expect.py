#!/usr/bin/python3
"""Writes the page route number of every unit route number, and the unit route number of every
page route number, of the Heron's and the Osprey's routing diagrams, for 8 and 16 channels, for
tests/device/avocet to check the C++ conversion against:

    tools/route_index_expect.py > tests/device/avocet/route_index.expected

The Heron's model numbers the page's sources as the diagram shows them: inputs 1..N, then the
outputs of the first engine, then the second's. A 16-channel unit keeps its first 8 inputs at 1..8,
puts the engine outputs at 9..24 and its inputs 9..16 at 25..32. Values outside 1..32 pass unchanged.

The Osprey's model lists its sources (two engines of eight outputs) and numbers each twice, as the
unit and as the page; a value that names no source follows the unit's stated rule: on a 16-channel
unit a unit number above 24 is 16 lower on the page and one from 9 to 24 is 8 higher, a page number
above 16 is 8 lower in the unit and one from 9 to 16 is 16 higher; on an 8-channel unit every number
stays. The script checks that the rule gives each listed source its number.
Output lines, space-separated:

    style N value map unmap   map: the page number of unit number `value`; unmap: the unit number of page number `value`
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


def osprey_sources(n):
    """(unit number, page number) of every source of an n-channel Osprey."""
    pairs = [(0, 0)]
    for i in range(1, n + 1):
        pairs.append((i if i <= 8 else 25 + (i - 9), i))
    for e in range(2):
        for k in range(8):
            unit = 9 + 8 * e + k
            pairs.append((unit, n + 1 + 8 * e + k))
    return pairs


def osprey_rule_map(n, v):
    if n > 8 and v > 8:
        return v - 16 if v > 24 else v + 8
    return v


def osprey_rule_unmap(n, p):
    if n < 9 or p < 9:
        return p
    return p - 8 if p > n else p + 16


def osprey(n):
    pairs = osprey_sources(n)
    to_page = dict(pairs)
    to_unit = {page: unit for unit, page in pairs}
    for unit, page in pairs:
        assert osprey_rule_map(n, unit) == page and osprey_rule_unmap(n, page) == unit, (n, unit, page)
    for v in range(-2, 41):
        yield v, to_page.get(v, osprey_rule_map(n, v)), to_unit.get(v, osprey_rule_unmap(n, v))


def main():
    print("# style N value map unmap")
    for n in (8, 16):
        for v in range(-2, 41):
            print("heron", n, v, unit_to_page(n, v), page_to_unit(n, v))
    for n in (8, 16):
        for v, m, u in osprey(n):
            print("osprey", n, v, m, u)


main()
