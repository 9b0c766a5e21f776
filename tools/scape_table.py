#!/usr/bin/python3
"""The room-position reverbs' scape table: 47 named source positions and 11 rooms. From the room
rows below it writes the C++ maps and, computed here on their own, the results the C++ must give:

    tools/scape_table.py header > algorithms/reverb/ScapeMaps.h
    tools/scape_table.py expect > tests/algorithms/reverb/scape_table.expected

A room's map entry is 0xFF where the room has no source, else the position's ordinal among the
room's surround positions; the front column keeps the surround ordinals of positions 8..40.
Expected lines, tab-separated:

    N position name angle class
    R room decay count
    F room listening column position nearest      (-1: none)
    O width height position x y                   a room view's offsets
    D width height position class x y             a dot's top-left corner
    G width height position x y m q               a glow's top-left corner (21 x 21) and number centre
"""
import math
import sys

COMMON = [1, 3, 5, 7, 9, 15, 18, 24, 30, 33, 39, 42, 44, 46]
# value, label, decay maximum, listening positions, surround positions
ROOMS = [
    (0, "Jazz Club", 117, 1, COMMON + [23]),
    (1, "Concert Hall", 290, 2, COMMON + [23, 25]),
    (2, "Bathroom", 240, 1, [1, 3, 5, 9, 15, 24, 33, 39, 44, 46]),
    (3, "Parking Garage", 290, 2, COMMON + [23]),
    (4, "Vienna Hall", 290, 2, COMMON + [25]),
    (5, "Living Room", 115, 1, COMMON),
    (6, "Theater", 290, 1, COMMON),
    (7, "Castle Hall", 290, 1, COMMON + [23]),
    (8, "Church", 290, 1, COMMON + [23]),
    (9, "Cinema", 290, 1, COMMON),
    (10, "Oval Room", 290, 1, COMMON),
]
POSITIONS = 47
LISTENING = 4
NONE = 0xFF
# (first position, side, angle, distances)
ANGLES = [(0, "S", 180, 2), (2, "R", 115, 2), (4, "R", 90, 2), (6, "R", 45, 2), (8, "R", 30, 3), (11, "R", 22, 3),
          (14, "R", 15, 3), (17, "R", 7, 3), (20, "R", 3, 3), (23, "C", 0, 3), (26, "L", -3, 3), (29, "L", -7, 3),
          (32, "L", -15, 3), (35, "L", -22, 3), (38, "L", -30, 3), (41, "L", -45, 2), (43, "L", -90, 2),
          (45, "L", -115, 2)]
MARKS = ["", " >", " >>"]


def positions():
    out = []
    for first, side, angle, count in ANGLES:
        for k in range(count):
            out.append((first + k, "%s %d\u00b0%s" % (side, abs(angle), MARKS[k]), angle, k))
    assert [p[0] for p in out] == list(range(POSITIONS))
    return out


POS = positions()


def surround_map(room):
    m = [NONE] * POSITIONS
    for ordinal, p in enumerate(sorted(room[4])):
        m[p] = ordinal
    return m


def front_map(room):
    s = surround_map(room)
    return [v if 8 <= p <= 40 else NONE for p, v in enumerate(s)]


def room_map(value, listening, column):
    room = ROOMS[value]
    listening = min(listening, room[3] - 1)
    return front_map(room) if column == 1 else surround_map(room)


def nearest(p, m):
    has = lambda q: 0 <= q < POSITIONS and m[q] != NONE
    if has(p):
        return p
    cls = POS[p][3]
    if p <= 7 or p >= 41:
        tries = [p - 1] if cls == 1 else [p + 1]
    else:
        tries = {0: [p + 1, p + 2], 1: [p - 1, p + 1], 2: [p - 1, p - 2]}[cls]
    for q in tries:
        if has(q):
            return q
    scan, end = (range(p, 0, -1), 0) if p >= 24 else (range(p, 46), 46)
    for q in scan:
        if has(q):
            return q
    return end if has(end) else -1


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def offsets(w, h, p):
    a = (POS[p][2] - 90) * math.pi / 180
    return int(math.cos(a) * (w // 2 - 10)), int(math.sin(a) * (h // 2 - 10))


VIEWS = [(270, 160, range(8, 41)), (268, 268, range(0, POSITIONS))]


def header():
    rows = []
    for room in ROOMS:
        maps = []
        for listening in range(LISTENING):
            pair = [surround_map(room), front_map(room)] if listening < room[3] else [[NONE] * POSITIONS] * 2
            maps.append("{{" + ", ".join("{{" + ", ".join("0x%02X" % v for v in m) + "}}" for m in pair) + "}}")
        rows.append("    // %s\n    {%d, %d, {{\n        %s,\n    }}}," % (room[1], room[2], room[3], ",\n        ".join(maps)))
    names = ", ".join('"%s"' % p[1] for p in POS)
    print("""#pragma once
// Written by tools/scape_table.py from its room rows; do not edit.
#include <array>
#include <cstdint>

namespace scapemaps {

inline constexpr int POSITIONS = %d;
inline constexpr int LISTENING = %d;
inline constexpr int COLUMNS = 2;
inline constexpr uint8_t NONE = 0x%02X;

using Map = std::array<uint8_t, POSITIONS>;

struct Room {
    int16_t decayMaximum;
    int16_t listeningPositions;
    std::array<std::array<Map, COLUMNS>, LISTENING> maps;   // [listening position][0 surround, 1 front]
};

inline constexpr const char* kPositionNames[POSITIONS] = {%s};
inline constexpr int16_t kPositionAngles[POSITIONS] = {%s};

inline constexpr Room kRooms[] = {
%s
};

}  // namespace scapemaps""" % (POSITIONS, LISTENING, NONE, names, ", ".join(str(p[2]) for p in POS), "\n".join(rows)))


def expect():
    for p, name, angle, cls in POS:
        print("N\t%d\t%s\t%d\t%d" % (p, name, angle, cls))
    for room in ROOMS:
        print("R\t%d\t%d\t%d" % (room[0], room[2], room[3]))
    for room in ROOMS:
        for listening in range(LISTENING + 1):
            for column in (0, 1):
                m = room_map(room[0], listening, column)
                for p in range(POSITIONS):
                    print("F\t%d\t%d\t%d\t%d\t%d" % (room[0], listening, column, p, nearest(p, m)))
    for w, h, drawn in VIEWS:
        cx, cy = w // 2, h // 2 + 15
        for p in drawn:
            x, y = offsets(w, h, p)
            k = POS[p][3]
            print("O\t%d\t%d\t%d\t%d\t%d" % (w, h, p, x, y))
            print("D\t%d\t%d\t%d\t%d\t%d\t%d" % (w, h, p, k, cx + trunc_div(x * (k + 2), 4) - 3,
                                                  cy + trunc_div(y * (k + 2), 4) - 3))
            print("G\t%d\t%d\t%d\t%d\t%d\t%d\t%d" % (w, h, p, cx + trunc_div(x * (k + 2), 4) - 10,
                                                     cy + trunc_div(y * (k + 2), 4) - 10,
                                                     cx + trunc_div(x * (2 * k + 5), 8),
                                                     cy + trunc_div(y * (2 * k + 5), 8)))


if __name__ == "__main__":
    {"header": header, "expect": expect}[sys.argv[1] if len(sys.argv) > 1 else ""]()
