#!/usr/bin/python3
"""Writes the expected maps of the Chert reverb's square (values to pixels, pixels to values, the
joystick cursor and the channel labels' places), computed independently of the C++ view, for
tests/algorithms/reverb to check ChertViewBall against:

    tools/chert_grid_expect.py > tests/algorithms/reverb/chert_grid.expected

The square is S = 261 pixels with its top-left corner at (L, T), T = 20 and L = 25 (85 while the
joystick is enabled); X and Y run -16..16, X from the left edge and Y from the bottom edge; every
division truncates toward zero. Output lines, tab-separated:

    V value x-offset y-offset          a marker's offsets from the square's left and top edges
    P offset X Y                       a press at that offset from the left and from the top edge
    J position offset                  the joystick cursor's offset from the left edge
    L left channels assignment label x y
                                       label's top-left corner for that configuration, `left` the
                                       square's left edge (-1 for a value no configuration has)
"""
S, T = 261, 20
LEFTS = (25, 85)


def div(a, b):
    """Integer division truncating toward zero, as C++ does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def x_offset(x):
    return div((x + 16) * (S - 1), 32)


def y_offset(y):
    return S - 1 - div((y + 16) * (S - 1), 32)


def press(offset):
    c = min(max(offset, 0), S - 1)
    return div(c * 32, S - 1) - 16, div((S - 1 - c) * 32, S - 1) - 16


def joystick(position):
    return div((position + 32767) * S, 65535)


def arrangement(channels, assignment):
    if channels == 0:
        return {2: "rows", 3: "rows", 4: "columns", 5: "columns"}.get(assignment, "surround")
    if channels == 2:
        return "rows" if assignment in (0, 1, 2) else "columns" if assignment in (3, 4, 5) else "surround"
    return "surround"


def places(kind, left, top):
    h, t1, t2 = S // 2, S // 3, 2 * S // 3
    l1, r1, above, below = left - 12, left + S + 4, top - 14, top + S + 4
    return {
        "surround": [(l1, above), (left + h - 2, above), (r1, above), (l1, top + h - 6), (r1, top + h - 6),
                     (l1, below), (left + h - 2, below), (r1, below)],
        "rows": [(l1, above), (left + t1 - 2, above), (left + t2 - 2, above), (r1, above), (l1, below),
                 (left + t1 - 2, below), (left + t2 - 2, below), (r1, below)],
        "columns": [(l1, above), (r1, above), (l1, top + t1 - 2), (r1, top + t1 - 2), (l1, top + t2 - 2),
                    (r1, top + t2 - 2), (l1, below), (r1, below)],
    }[kind]


def main():
    out = []
    for v in range(-16, 17):
        out.append("V\t%d\t%d\t%d" % (v, x_offset(v), y_offset(v)))
    for offset in range(-3, S + 3):
        out.append("P\t%d\t%d\t%d" % ((offset,) + press(offset)))
    for position in (-32767, -16384, -1, 0, 1, 16384, 32767):
        out.append("J\t%d\t%d" % (position, joystick(position)))
    for left in LEFTS:
        for channels in range(-1, 4):
            for assignment in range(-1, 7):
                for label, (x, y) in enumerate(places(arrangement(channels, assignment), left, T)):
                    out.append("L\t%d\t%d\t%d\t%d\t%d\t%d" % (left, channels, assignment, label, x, y))
    print("# Written by tools/chert_grid_expect.py (the line format is in the script); regenerate it, do not edit.")
    print("\n".join(out))


if __name__ == "__main__":
    main()
