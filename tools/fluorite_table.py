#!/usr/bin/python3
"""Writes the Fluorite watermark editor's state and flag tables (their colours and explanation
lines), read from the markdown description of the editor:

    tools/fluorite_table.py DESCRIPTION.md > algorithms/eq_fx_surround/FluoriteTables.h

The colour lists and the line lists of the description's "Colours" and "Explanation texts"
paragraphs are parsed; a form the script does not know stops it (exit 1).
"""
import re
import sys

from algo_param_expect import fail, section

HEADING = "Fluorite watermark editor"
STATE_LINES, FLAG_LINES = 4, 2


def c_text(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def lines_of(item, count):
    """The quoted lines of one list item, padded with empty lines to `count`."""
    texts = re.findall(r'"([^"]*)"', item)
    empty = re.search(r"then (one|two|three) empty lines?", item)
    padding = {"one": 1, "two": 2, "three": 3}[empty.group(1)] if empty else 0
    if len(texts) + padding != count:
        fail("lines %r" % item)
    return texts + [""] * padding


def main():
    if len(sys.argv) != 2:
        fail("usage: fluorite_table.py DESCRIPTION.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = section(f.read(), HEADING)
    m = re.search(r"state colours, indexed by the value of id 2: (.*?)\. Flag colours: (.*?)\.\n", text)
    if not m:
        fail("colours")
    states = [(int(v), int(c, 16)) for v, c in re.findall(r"(\d+) 0x([0-9A-Fa-f]{6})", m.group(1))]
    if [v for v, _ in states] != list(range(len(states))):
        fail("state colours %r" % m.group(1))
    flags = dict()
    for cond, colour in re.findall(r"id 3 (non-zero|= 0) 0x([0-9A-Fa-f]{6})", m.group(2)):
        flags[0 if cond == "= 0" else 1] = int(colour, 16)
    if sorted(flags) != [0, 1]:
        fail("flag colours %r" % m.group(2))

    per_state = re.search(r"Four lines per state[^\n]*\n((?:- \d+: [^\n]*\n)+)", text)
    per_flag = re.search(r"Two lines per flag value:\n((?:- \d+: [^\n]*\n)+)", text)
    if not per_state or not per_flag:
        fail("explanation lists")
    state_lines = [lines_of(item, STATE_LINES) for item in re.findall(r"- \d+: ([^\n]*)", per_state.group(1))]
    flag_lines = [lines_of(item, FLAG_LINES) for item in re.findall(r"- \d+: ([^\n]*)", per_flag.group(1))]
    if len(state_lines) != len(states) or len(flag_lines) != 2:
        fail("line counts")

    out = ["#pragma once",
           "// Written by tools/fluorite_table.py from the Fluorite editor's description; do not edit.",
           '#include "ui/UiColor.h"', "", "#include <array>", "", "// The usage states' colours and explanation lines, by the value of \"State\".",
           "constexpr std::array<UiColor, %d> kFluoriteStateColors = {" % len(states)]
    out += ["    0x%06X," % c for _, c in states]
    out += ["};", "constexpr std::array<std::array<const char*, %d>, %d> kFluoriteStateLines = {{" % (STATE_LINES, len(states))]
    for lines in state_lines:
        out.append("    {%s}," % ", ".join(c_text(t) for t in lines))
    out += ["}};", "", "// The compliance flag's colours and explanation lines, by the value of \"Flag\".",
            "constexpr std::array<UiColor, 2> kFluoriteFlagColors = {0x%06X, 0x%06X};" % (flags[0], flags[1]),
            "constexpr std::array<std::array<const char*, %d>, 2> kFluoriteFlagLines = {{" % FLAG_LINES]
    for lines in flag_lines:
        out.append("    {%s}," % ", ".join(c_text(t) for t in lines))
    out += ["}};"]
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
