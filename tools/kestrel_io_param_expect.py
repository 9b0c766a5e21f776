#!/usr/bin/python3
"""Writes the expected rows, names, ranges, value texts and dependants of the Kestrel's input, dose,
output, calibration and loudness-meter groups, the channel helpers' names and the meters' elapsed
time, read from the markdown description of those groups, for tests/units/kestrel to check the C++
groups and helpers against:

    tools/kestrel_io_param_expect.py DESCRIPTION.md > tests/units/kestrel/kestrel_io_groups.expected

Lines (tab-separated), in the form of tools/kestrel_param_expect.py:
    G  in|dose|out|cal|gauge N|channels|time   what the lines after it check (gauge N: engine N)
    Q  CONTEXT ID NAME SHORT        a row's name and short name in a context
    K  ID D                         the row's discrete flag
    N  ID                           an id the group does not hold
    R  CONTEXT ID MIN MAX           the range in a context
    W  ID WARNS                     1 when asking the range writes the group's warning line
    T  CONTEXT ID VALUE TEXT        a value's text
    A  CONTEXT ID VALUE TEXT        a value's long text (GetValueTextAlt)
    D  ID INDEX DEPENDANT|-         the dependants in order, "-" after the last
    C  KIND FORMAT CHANNEL SHORT NAME LONG    the channel helpers' three names
    S  FORMAT CHANNEL SUB COUNT     IsSubChannel (0 or 1) and GetFormatChannelCount of the format
    E  LOCK SECONDS TEXT            the meters' elapsed-time text
A context is "-" or a list of "o/ID=VALUE" (the group's own values) and "TYPE/GROUP/ID=VALUE"
(another group's). Rows, names, limits and value names come from the tables; each rule is applied
only while its sentence still reads as this script knows it (a changed one: exit 1).
"""
import re
import sys

import numpy as np

from algo_param_expect import fail, quoted, section, table_after
from heron_param_expect import require
from kestrel_param_expect import ids_of, num

DEGREE = "\u00b0"
HIGH_RATE = "0/1/192=1"


def ctx(**values):
    """o/ID=V for p<ID>=V; other groups as t<TYPE>_<GROUP>_<ID>=V."""
    out = []
    for k, v in values.items():
        if k.startswith("p"):
            out.append("o/%s=%d" % (k[1:], v))
        else:
            t, g, i = k[1:].split("_")
            out.append("%s/%s/%s=%d" % (t, g, i, v))
    return ",".join(out) or "-"


# ---- the frequency steps and the level laws, from their descriptions ----------------------------

def frequency_steps(markdown):
    text = section(markdown, "Frequency step text and EQ filter-kind helpers")
    m = re.search(r"The step table holds the 80 integer mantissas of one decade \(100 to 975\), in this order:\n\n"
                  r"([0-9, ]+)\.", text)
    if not m:
        fail("no step table")
    table = [int(x) for x in m.group(1).split(", ")]
    if len(table) != 80:
        fail("step table of %d" % len(table))
    require(text, "`FormatFrequencyStep`, with m = table[(n + 24) mod 80]:")
    rows = table_after(text, "| steps | value | with unit | without unit |")
    want = [["0 to 55", "m \u00d7 0.1", '"%.1f Hz"', '"%.1f"'], ["56 to 135", "m", '"%.0f Hz"', '"%.0f"'],
            ["136 to 215", "m \u00d7 0.01", '"%.2f kHz"', '"%.2fk"'], ["216 to 239", "m \u00d7 0.1", '"%.1f kHz"', '"%.1fk"'],
            ["240 and above", "table[(2n - 216) mod 80] \u00d7 0.1", '"%.1f kHz"', '"%.1fk"']]
    if rows != want:
        fail("frequency step rule changed")

    def text_of(n):
        if n <= 239:
            mant = table[(n + 24) % 80]
        else:
            mant = table[(2 * n - 216) % 80]
        if n <= 55:
            return "%.1f Hz" % (mant * 0.1)
        if n <= 135:
            return "%.0f Hz" % mant
        if n <= 215:
            return "%.2f kHz" % (mant * 0.01)
        return "%.1f kHz" % (mant * 0.1)
    return text_of


def level_step(v):
    """Master Fader, Dim Level, the Ref Levels (the input group's Algorithms)."""
    if v == 0:
        return "Off"
    db = v - 120.0 if v <= 84 else (v - 84) * 0.5 - 36
    return "%.1f dB" % db


def bass_level(v):
    if v == 0:
        return "Off"
    db = (v - 120) * 0.5 - 60 if v < 120 else (v - 720) * 0.1
    return "%.1f dB" % db


def balance(v):
    if v == 0:
        return "Center"
    return "%0.2f dB L" % (-v * 0.05) if v < 0 else "%0.2f dB R" % (v * 0.05)


def level_step_table():
    """Every Master Fader step's text, the law computed over the whole range with numpy."""
    v = np.arange(0, 181, dtype=np.float64)
    db = np.where(v <= 84, v - 120.0, (v - 84.0) * 0.5 - 36.0)
    return {int(k): "Off" if k == 0 else "%.1f dB" % d for k, d in zip(v, db)}


def bass_level_table():
    """Every bass-management level's text, the law computed over the whole range with numpy."""
    v = np.arange(0, 721, dtype=np.float64)
    db = np.where(v < 120, (v - 120.0) * 0.5 - 60.0, (v - 720.0) * 0.1)
    return {int(k): "Off" if k == 0 else "%.1f dB" % d for k, d in zip(v, db)}


def some_values(low, high):
    if high - low <= 24:
        return list(range(low, high + 1))
    return sorted({low, low + 1, (low + high) // 2, high - 1, high})


# ---- the input and dose groups ------------------------------------------------------------------

def names_cell(cell, ids):
    if cell == "(empty)":
        return [""] * len(ids)
    q = quoted(cell)
    if len(q) == len(ids):
        return q
    if len(q) == 1:
        return q * len(ids)
    fail("names %r" % cell)


def value_names(cell):
    """value -> name of a value-names cell, or None."""
    m = re.fullmatch(r'value 1 "([^"]*)", 2 "([^"]*)", 3 "([^"]*)" \(the list starts with "([^"]*)" at value 0\)', cell)
    if m:
        return {0: m.group(4), 1: m.group(1), 2: m.group(2), 3: m.group(3)}
    m = re.fullmatch(r'value 1 "([^"]*)", 2 "([^"]*)", 3 "([^"]*)" \("([^"]*)" at value 0\)', cell)
    if m:
        return {0: m.group(4), 1: m.group(1), 2: m.group(2), 3: m.group(3)}
    m = re.fullmatch(r'value 1 "([^"]*)", 2 "([^"]*)" \("([^"]*)" stands at value 0\)', cell)
    if m:
        return {0: m.group(3), 1: m.group(1), 2: m.group(2)}
    head = re.sub(r" \((replaced by user names[^)]*|vendor \"Other\")\)$", "", cell)
    if head.startswith('"') and re.fullmatch(r'"[^"]*"(, "[^"]*")*', head):
        return dict(enumerate(quoted(head)))
    return None


def headphones(text):
    rows = table_after(text, "| vendor | models (impedances) |")
    table = {}
    for vendor, cell in rows:
        models = []
        for m in re.finditer(r'((?:"[^"]*"(?:, )?)+) \(((?:each )?"[^"]*"(?:, "[^"]*")*)\)', cell):
            names = quoted(m.group(1))
            imps = quoted(m.group(2))
            for n in names:
                models.append((n, imps))
        table[vendor] = models
    require(text, 'The model names form a table of nine places per vendor and the impedance names two places per '
                  'model; places without a model or impedance read "N/A".')
    return table


def in_lines(markdown, freq):
    text = section(markdown, "Kestrel input and dose parameter groups")
    rows = table_after(text, "| ids | name | D | min..max | value names / meaning |")
    by_id = {}
    for c in rows:
        ids = ids_of(c[0])
        names = names_cell(c[1], ids)
        lim = c[3]
        m = re.fullmatch(r"(\S+)\.\.(\S+)", lim)
        extra = None
        if m:
            low, high = num(m.group(1)), num(m.group(2))
        elif lim == "0..7, 0..5 at 96 kHz":
            low, high, extra = 0, 7, 5
        elif lim in ("0..models of the vendor - 1", "0..impedances of the model - 1"):
            low, high = 0, None
        else:
            fail("limits %r" % lim)
        for pid, name in zip(ids, names):
            by_id[pid] = {"id": pid, "name": name, "d": c[2], "min": low, "max": high, "high96": extra,
                          "names": value_names(c[4]), "cell": c[4]}
    if len(by_id) != 105:
        fail("%d input rows" % len(by_id))
    vendors = by_id[635]["names"]
    phones = headphones(text)

    require(text, '- `GetParamShortName` (device, param): "Downmix Format" for 542, "Downmix Gain L/R", "Downmix Gain C", '
                  '"Downmix Gain Side", "Downmix Gain Back" for 543-546, "Source 1 Format", "Source 2 Format", '
                  '"Source 3 Format" for 554, 556, 558; every other id the base short name (the row\'s name).')
    shorts = {542: "Downmix Format", 543: "Downmix Gain L/R", 544: "Downmix Gain C", 545: "Downmix Gain Side",
              546: "Downmix Gain Back", 554: "Source 1 Format", 556: "Source 2 Format", 558: "Source 3 Format"}
    out = ["G\tin"]
    for pid in sorted(by_id):
        out.append("Q\t-\t%d\t%s\t%s" % (pid, by_id[pid]["name"], shorts.get(pid, by_id[pid]["name"])))
        out.append("K\t%d\t%s" % (pid, by_id[pid]["d"]))
    # Ranges.
    require(text, "`GetParamMin` and `GetParamMax` also answer for ids 618-621 and 624-629, which have no row (min 0; "
                  "max 1 for 618-623, 0 for 624-629). Every other id answers 0 for both.")
    for pid in sorted(by_id):
        r = by_id[pid]
        if r["max"] is None:
            continue
        out.append("R\t-\t%d\t%d\t%d" % (pid, r["min"], r["max"]))
        if r["high96"] is not None:
            out.append("R\t%s\t%d\t%d\t%d" % (HIGH_RATE, pid, r["min"], r["high96"]))
        if pid == 535:
            out.append("R\t0/1/192=0\t535\t0\t7")
    for pid in list(range(618, 622)):
        out += ["N\t%d" % pid, "R\t-\t%d\t0\t1" % pid]
    for pid in list(range(624, 630)) + [531, 647, 700, 1721]:
        out += ["N\t%d" % pid, "R\t-\t%d\t0\t0" % pid]
    # Model and Impedance by Vendor (and Model): a vendor without models, and a vendor outside the
    # list, keep 0..0, the range never ending below its start.
    for v in range(-1, 9):
        models = phones.get(vendors.get(v), [])
        out.append("R\t%s\t636\t0\t%d" % (ctx(p635=v), max(0, len(models) - 1)))
        for mi in range(-1, 10):
            imps = models[mi][1] if 0 <= mi < len(models) else []
            out.append("R\t%s\t637\t0\t%d" % (ctx(p635=v, p636=mi), max(0, len(imps) - 1)))

    # Texts.
    levels = [585, 588, 590, 591, 592]
    require(text, '- Master Fader, Dim Level and the three Ref Levels (585, 588, 590-592): "Off" at 0; 1 to 84 give v '
                  '- 120 dB (1 dB steps); 85 and above give (v - 84) \u00d7 0.5 - 36 dB (0.5 dB steps, up to +12.0 dB '
                  'at 180); printed "%.1f dB".')
    require(text, '- Sine Level (538): "%0.1f dB" of v \u00d7 0.1. Level RMS (548): "%0.1f dBFS" of v \u00d7 0.1. '
                  'Source gains (555, 557, 559): "%0.1f dB" of v \u00d7 0.1.')
    require(text, '- Down-mix gains (543-546): "Off" at -121, else "%0.1f dB" of v \u00d7 0.1.')
    require(text, '- Sine Frequency (547): "440 Hz" at step 107, "997 Hz" at step 135, else `FormatFrequencyStep` of v '
                  'with its unit')
    # Each rule is checked on both sides of its cross-reference to the output group's description.
    require(text, '- Delay (549): when the Delay Unit of this group reads 1, the delay in frames, "%.1f Frms" of v '
                  '\u00d7 0.001 \u00d7 rate, the rate taken from the Frame Rate of `PRESET_OUT` (parameter 690, ')
    require(text, '): 1 gives 25, 2 gives 30, 3 gives 50, 4 gives 60, anything else 24; otherwise "%.0f ms" of v.')
    require(text, '- Source (532): the user name of source v')
    headphone_rules = [
        '  - Model (636): "N/A" for vendor "Other", else the model name of that vendor.',
        '  - Impedance (637): "N/A" for vendor "Other", else the impedance name of that vendor\'s current Model.',
        '  - Gain Trim (638): for a listed vendor "%0.2f dB" of v \u00d7 0.05, for "Other" "N/A".',
        '  - Balance (639): for a listed vendor the balance text, for "Other" "N/A".',
        '  - Impedance (640): for "Other" the row\'s value name, for a listed vendor "N/A".',
        '  - Gain (641): for "Other" "%0.2f dB" of v \u00d7 0.05, for a listed vendor "N/A".',
        '  - Balance (642): for "Other" the balance text, for a listed vendor "N/A".',
        '  - Balance text: "Center" at 0; below 0 "%0.2f dB L" of -v \u00d7 0.05; above 0 "%0.2f dB R" of v \u00d7 0.05.',
    ]
    for rule in headphone_rules:
        require(text, rule)
    ruled = set(levels) | {538, 548, 555, 557, 559, 543, 544, 545, 546, 547, 549, 636, 637, 638, 639, 640, 641, 642}
    for pid in sorted(by_id):
        r = by_id[pid]
        if pid in ruled or r["max"] is None:
            continue
        for v in sorted(set(some_values(r["min"], r["max"])) | {r["min"] - 1, r["max"] + 1}):
            names = r["names"]
            t = names[v] if names and v in names else "%d" % v
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, t))
    law = level_step_table()
    for pid in levels:
        for v in sorted({0, 1, 84, 85, 120, 179, 180}):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, level_step(v)))
    for v in range(181):
        if law[v] != level_step(v):
            fail("level law %d" % v)
        out.append("T\t-\t585\t%d\t%s" % (v, law[v]))
    for v in range(0, 121, 15):
        out.append("T\t-\t538\t%d\t%.1f dB" % (v, v * 0.1))
    for v in (-400, -399, -230, -120):
        out.append("T\t-\t548\t%d\t%.1f dBFS" % (v, v * 0.1))
    for pid in (555, 557, 559):
        for v in (-240, -1, 0, 1, 120):
            out.append("T\t-\t%d\t%d\t%.1f dB" % (pid, v, v * 0.1))
    for pid in range(543, 547):
        for v in (-121, -120, -1, 0):
            out.append("T\t-\t%d\t%d\t%s" % (pid, v, "Off" if v == -121 else "%.1f dB" % (v * 0.1)))
    for v in sorted(set(range(0, 241, 8)) | {55, 56, 106, 107, 108, 134, 135, 136, 215, 216, 239, 240}):
        t = {107: "440 Hz", 135: "997 Hz"}.get(v, freq(v))
        out.append("T\t-\t547\t%d\t%s" % (v, t))
    rates = {1: 25, 2: 30, 3: 50, 4: 60}
    for v in (0, 1, 18, 40, 86, 500, 999, 1000):
        out.append("T\t-\t549\t%d\t%.0f ms" % (v, v))
        out.append("T\t%s\t549\t%d\t%.0f ms" % (ctx(p550=0, t4_0_690=1), v, v))
        for rate in range(-1, 7):
            out.append("T\t%s\t549\t%d\t%.1f Frms" % (ctx(p550=1, t4_0_690=rate), v, v * 0.001 * rates.get(rate, 24)))
        out.append("T\t%s\t549\t%d\t%.0f ms" % (ctx(p550=2, t4_0_690=1), v, v))
    for vendor in range(-1, 9):
        name = vendors.get(vendor)
        models = phones.get(name, [])
        other = vendor == 0
        c = ctx(p635=vendor) if vendor else "-"
        for v in range(-1, 11):
            if other:
                t = "N/A"
            elif vendor in vendors and 0 <= v < 9:
                t = models[v][0] if v < len(models) else "N/A"
            else:
                t = "%d" % v
            out.append("T\t%s\t636\t%d\t%s" % (c, v, t))
        for mi in range(-1, 10):
            cm = ctx(p635=vendor, p636=mi)
            for v in range(-1, 3):
                if other:
                    t = "N/A"
                elif vendor in vendors and 0 <= mi < 9 and 0 <= v < 2:
                    imps = models[mi][1] if mi < len(models) else []
                    if len(imps) == 1 and imps[0].startswith("each "):
                        fail("impedance %r" % imps)
                    t = imps[v] if v < len(imps) else "N/A"
                else:
                    t = "%d" % v
                out.append("T\t%s\t637\t%d\t%s" % (cm, v, t))
        for v in (-120, -1, 0, 1, 30):
            out.append("T\t%s\t638\t%d\t%s" % (c, v, "N/A" if other else "%0.2f dB" % (v * 0.05)))
        for v in (-120, -1, 0, 1, 120):
            out.append("T\t%s\t639\t%d\t%s" % (c, v, "N/A" if other else balance(v)))
            out.append("T\t%s\t642\t%d\t%s" % (c, v, balance(v) if other else "N/A"))
        for v in range(0, 4):
            out.append("T\t%s\t640\t%d\t%s" % (c, v, by_id[640]["names"][v] if other else "N/A"))
        for v in (-600, -599, -1, 0):
            out.append("T\t%s\t641\t%d\t%s" % (c, v, "%0.2f dB" % (v * 0.05) if other else "N/A"))
    # Dependants.
    require(text, "- `GetRangeDependency` (id, n): the n-th parameter whose limits or text follow this one: Delay Unit "
                  "(550), n 0: Delay (549); Vendor (635), n 0: Model (636), n 1: Impedance (637); Model (636), n 0: "
                  "Impedance (637); always in this group (preset type 3, group 0); false for every other id and index.")
    deps = {550: [549], 635: [636, 637], 636: [637]}
    for pid in sorted(by_id):
        for i, d in enumerate(deps.get(pid, [])):
            out.append("D\t%d\t%d\t%d" % (pid, i, d))
        out.append("D\t%d\t%d\t-" % (pid, len(deps.get(pid, []))))

    # The dose group.
    require(text, '`ParamDef` row of `DeviceParamGroupDose`: id 1721 "Enable", discrete, value names "Disabled", '
                  '"Enabled"; min 0, max 1 (every other id: max 0).')
    out += ["G\tdose", "Q\t-\t1721\tEnable\tEnable", "K\t1721\t1", "R\t-\t1721\t0\t1", "T\t-\t1721\t0\tDisabled",
            "T\t-\t1721\t1\tEnabled", "T\t-\t1721\t2\t2", "D\t1721\t0\t-"]
    for pid in (1720, 1722, 1665, 0):
        out += ["N\t%d" % pid, "R\t-\t%d\t0\t0" % pid]
    return out


# ---- the channel helpers -------------------------------------------------------------------------

def channel_lines(text):
    require(text, "kind 0 = source formats, kind 1 = speaker-set formats; a format above the kind's last is taken as "
                  "the last, 3 for kind 0 and 6 for kind 1; a channel above 15 or a kind above 1 gives the kind-1 "
                  "table's place 15, \"-\"; a negative kind gives an empty text; places past a format's channels read "
                  "\"-\"")
    src_formats = ["Mono", "Stereo", "5.1", "7.1"]
    set_formats = ["Mono", "Stereo", "2.1", "2.2", "5.1", "5.2", "7.1"]

    def helper(name):
        m = re.search(r"^- `" + name + r"` \(kind, format, channel\): (.*)$", text, re.M)
        if not m:
            fail("no helper %s" % name)
        return m.group(1)

    def per_format(cell, formats):
        """{format index: [names]} from "Mono "C"; Stereo "L", "R"; ..." """
        table = {}
        for part in cell.split("; "):
            m = re.fullmatch(r"(\S+) ((?:\"[^\"]*\"(?:, )?)+)(?: and (.*))?", part)
            if m and m.group(1) in formats:
                table[formats.index(m.group(1))] = quoted(m.group(2))
                continue
            m = re.fullmatch(r"(\S+) as (\S+) and ((?:\"[^\"]*\"(?:, )?)+)", part)
            if m and m.group(1) in formats:
                table[formats.index(m.group(1))] = table[formats.index(m.group(2))] + quoted(m.group(3))
                continue
            fail("helper part %r" % part)
        return table

    short = helper("GetChannelShortName")
    m = re.fullmatch(r'kind 0, for every format: ((?:"[^"]*"(?:, )?)+)\. Kind 1: (.*)\.', short)
    if not m:
        fail("short names %r" % short)
    short0 = {f: quoted(m.group(1)) for f in range(4)}
    short1 = per_format(m.group(2), set_formats)
    name = helper("GetChannelName")
    m = re.fullmatch(r"kind 0: (.*)\. Kind 1: (.*)\.", name)
    if not m:
        fail("names %r" % name)
    name0 = per_format(m.group(1), src_formats)
    name1 = per_format(m.group(2), set_formats)
    long_rule = helper("GetChannelLongName")
    m = re.fullmatch(r"as `GetChannelName` with ((?:\"[^\"]*\"(?:, )?)+) for the abbreviated names\.", long_rule)
    if not m:
        fail("long names %r" % long_rule)
    longs = {}
    for full in quoted(m.group(1)):
        a, b = full.split(" ")
        longs["%s %s" % (a, b[0])] = full
    if len(name0) != 4 or len(name1) != 7 or len(short1) != 7:
        fail("helper tables")

    def place(table, f, ch):
        names = table[f]
        return names[ch] if ch < len(names) else "-"
    def names(kind, f, ch):
        if kind < 0:
            return "", "", ""
        if kind > 1 or ch < 0 or ch > 15 or f < 0:
            return "-", "-", "-"
        if kind == 0:
            ff = min(f, 3)
            s, n = place(short0, ff, ch), place(name0, ff, ch)
        else:
            ff = min(f, 6)
            s, n = place(short1, ff, ch), place(name1, ff, ch)
        return s, n, longs.get(n, n)
    out = []
    for kind in (-1, 0, 1, 2):
        for f in (-1, 0, 1, 2, 3, 4, 5, 6, 7, 99):
            for ch in (-1,) + tuple(range(0, 17)):
                out.append("C\t%d\t%d\t%d\t%s\t%s\t%s" % ((kind, f, ch) + names(kind, f, ch)))
    m = re.search(r"^- `IsSubChannel` \(format, channel; speaker-set format\): true for (.*); false otherwise\.$", text, re.M)
    if not m or m.group(1) != "2.1 channel 2; 2.2 channels 2 and 3; 5.1 and 7.1 channel 3; 5.2 channels 3 and 4":
        fail("sub channels changed")
    subs = {(2, 2), (3, 2), (3, 3), (4, 3), (6, 3), (5, 3), (5, 4)}
    m = re.search(r"^- `GetFormatChannelCount` \(format; speaker-set format\): (.*)\.$", text, re.M)
    if not m or m.group(1) != "2 for Stereo, 3 for 2.1, 4 for 2.2, 6 for 5.1, 7 for 5.2, 8 for 7.1, 1 for anything else":
        fail("channel counts changed")
    counts = {1: 2, 2: 3, 3: 4, 4: 6, 5: 7, 6: 8}
    for f in (-1, 0, 1, 2, 3, 4, 5, 6, 7):
        for ch in range(-1, 9):
            out.append("S\t%d\t%d\t%d\t%d" % (f, ch, 1 if (f, ch) in subs else 0, counts.get(f, 1)))
    return out, names, subs, counts


# ---- the output and calibration groups ----------------------------------------------------------

def out_lines(markdown, freq):
    text = section(markdown, "Kestrel output and calibration parameter groups")
    chan, helper_of, subs, counts = channel_lines(text)

    def simple_rows(marker):
        rows = []
        for c in table_after(text, marker):
            if c[0] not in ("id", "ids", "p"):
                rows.append(c)
        return rows

    unit = simple_rows("Unit-wide rows")
    header = simple_rows("Header of a speaker-set block")
    block = simple_rows("Channel blocks:")
    require(text, "Channel blocks: b + 30 + 34c for output channel c = 0..7, each of 34 ids in this order")
    m = re.search(r"Filter names, by value: 0 to 16 (.*?); 17 to 20 (.*?); 21 (\"[^\"]*\"); 22 (\"[^\"]*\")\.", text)
    if not m:
        fail("no filter names")
    filters = quoted(m.group(1)) + quoted(m.group(2)) + quoted(m.group(3)) + quoted(m.group(4))
    if len(filters) != 23:
        fail("filters")

    rows = {}   # id -> dict(name, min, max, texts(v)->text, d)

    def add(pid, name, low, high, texter, **more):
        rows[pid] = dict(name=name, min=low, max=high, text=texter, **more)

    def names_text(names):
        return lambda v, c=None: names[v] if 0 <= v < len(names) else "%d" % v

    def labels_text(labels):
        return lambda v, c=None: labels.get(v, "%d" % v)

    number = lambda v, c=None: "%d" % v

    # Unit-wide rows.
    for c in unit:
        pid = int(c[0])
        low, high = (num(x) for x in c[3].split(".."))
        cell = c[4]
        vn = value_names(cell)
        if cell == "":
            t = number
        elif cell == '"%d dB(A)"':
            t = lambda v, c=None: "%d dB(A)" % v
        elif vn:
            t = labels_text(vn)
        else:
            fail("unit-wide %r" % cell)
        add(pid, quoted(c[1])[0], low, high, t, d=c[2])

    # The header, by position.
    require(text, "| b+3 | \"Channel Select\" | 1 | 0..channels of the set's format - 1 | `GetChannelLongName` of kind 1, "
                  "the set's format and the value |")
    require(text, "| b+0 | \"Set Format\" | 1 | 1..6; set 1 1..5 at 96 kHz; set 2 1..1 at 96 kHz; set 3 1..3, 1..1 at "
                  "96 kHz | \"Mono\", \"Stereo\", \"2.1\", \"2.2\", \"5.1\", \"5.2\", \"7.1\" |")
    last_format = {0: (6, 5), 1: (6, 1), 2: (3, 1)}
    set_formats = quoted('"Mono", "Stereo", "2.1", "2.2", "5.1", "5.2", "7.1"')
    orders = None
    head = {}
    for c in header:
        m = re.fullmatch(r"b\+(\d+)(?:\.\.b\+(\d+))?", c[0])
        if not m:
            fail("header %r" % c[0])
        first = int(m.group(1))
        last = int(m.group(2) or first)
        name = quoted(c[1])[0]
        cell = c[4]
        if first == 0:
            head[0] = (name, 1, 6, "format", c[2])
            continue
        if first == 3:
            head[3] = (name, 0, 7, "select", c[2])
            continue
        low, high = (num(x) for x in c[3].split(".."))
        if cell == "frequency step":
            kind = "freq"
        elif cell.startswith("level text"):
            kind = "level"
        elif cell == "as Lo Order":
            kind = orders
        elif cell == "":
            kind = "number"
        else:
            vn = value_names(cell)
            if not vn:
                fail("header cell %r" % cell)
            kind = vn
            if name == "Lo Order":
                orders = vn
        for p in range(first, last + 1):
            head[p] = (name, low, high, kind, c[2])
    if sorted(head) != list(range(30)):
        fail("header positions")
    require(text, "the level text of the bass-management levels is \"Off\" at 0, (v - 120) \u00d7 0.5 - 60 dB for 1 to "
                  "119, (v - 720) \u00d7 0.1 dB for 120 to 720, printed \"%.1f dB\"")

    chpos = {}
    for c in block:
        ps = [int(x) for x in c[0].split(", ")]
        name = quoted(c[1])[0]
        names = quoted(c[1])
        lim = c[3]
        cell = c[4]
        for i, p in enumerate(ps):
            nm = names[i] if len(names) == len(ps) else name
            if re.fullmatch(r'"Band 1 \w+\.?" to "Band 5 \w+\.?"', c[1]):
                nm = names[0].replace("Band 1", "Band %d" % (i + 1))
            chpos[p] = (nm, lim, cell, c[2])
    if sorted(chpos) != list(range(34)):
        fail("channel positions %r" % sorted(chpos))
    require(text, '| 3, 6, 9, 12 | "Phase" (sweet spots 1 to 4) | 0 | 0..1; 0..360 when `IsSubChannel` holds for the '
                  'set\'s format and channel c | channels 2 to 4: "%i%s" of v and the degree sign (one byte 0xB0); others '
                  'the number |')
    require(text, '| 13 | "Speaker Size" | 1 | 0..2 | "Sub" when `IsSubChannel` holds for the set\'s format and channel c, '
                  'else "Small", "Medium", "Large" |')

    def format_ctx(s, f):
        return ctx(**{"p%d" % (695 + 302 * s): f}) if f else "-"

    out = ["G\tout"]
    out += chan and []
    sets = range(3)
    for s in sets:
        b = 695 + 302 * s
        for p in range(30):
            name, low, high, kind, d = head[p]
            pid = b + p
            if kind == "format":
                high = last_format[s][0]
            add(pid, name, low, high, kind, pos=p, set=s, d=d)
        for ch in range(8):
            for q in range(34):
                name, lim, cell, d = chpos[q]
                pid = b + 30 + 34 * ch + q
                m = re.fullmatch(r"(\S+)\.\.(\S+)", lim)
                if m:
                    low, high = num(m.group(1)), num(m.group(2))
                elif lim.startswith("bands 1 and 5: 0..22; bands 2 to 4: 0..16"):
                    band = (q - 14) // 4
                    low, high = 0, 22 if band in (0, 4) else 16
                elif lim.startswith("0..1; 0..360 when"):
                    low, high = 0, 360 if 2 <= ch <= 4 else 1
                else:
                    fail("channel limits %r" % lim)
                add(pid, name, low, high, (q, cell), pos=30 + 34 * ch + q, set=s, ch=ch, d=d)
    # The sweet spots.
    require(text, 'Sweet-spot rows: spot k = 0..3 has five ids from 1601 + 5k: three flags named by the spot\'s number '
                  '("1" to "4"), one for each speaker set (1601 + 5k + s for set s = 0..2; 0..1, non-zero when the spot '
                  'is available for that set), then "X" (1604 + 5k) and "Y" (1605 + 5k), the spot\'s position, '
                  '-1000..1000 each')
    for k in range(4):
        for s in range(3):
            add(1601 + 5 * k + s, "%d" % (k + 1), 0, 1, "number")
        add(1604 + 5 * k, "X", -1000, 1000, "number")
        add(1605 + 5 * k, "Y", -1000, 1000, "number")
    if len(rows) != 934:
        fail("%d output rows" % len(rows))

    def label_name(r, f):
        """The channel-labelled name of a block row for set format f."""
        p = r.get("pos")
        if p is None:
            return r["name"]
        if 14 <= p <= 21:
            return "%s %s" % (helper_of(0, f, p - 14)[1], r["name"])
        if 22 <= p <= 29:
            return "%s %s" % (helper_of(1, f, p - 22)[1], r["name"])
        if p >= 30:
            q = (p - 30) % 34
            ch = (p - 30) // 34
            if q in (1, 2, 4, 5, 7, 8, 10, 11):
                return "%s %s" % (helper_of(1, f, ch)[1], r["name"])
            if q >= 14 and (q - 14) % 4 != 3:
                return "%s %s" % (helper_of(1, f, ch)[0], r["name"])
        return r["name"]

    require(text, "Ids 1601 to 1620 and the unit-wide rows keep their row names.")
    for pid in sorted(rows):
        r = rows[pid]
        s = r.get("set")
        formats = [0] if s is None else ([-1, 0, 1, 2, 3, 4, 5, 6, 9] if s == 0 else [1, 3, 4, 5])
        for f in formats:
            n = label_name(r, f)
            out.append("Q\t%s\t%d\t%s\t%s" % (format_ctx(s or 0, f) if s is not None else "-", pid, n, n))
        if "d" in r:
            out.append("K\t%d\t%s" % (pid, r["d"]))
    for pid in (653, 686, 1621, 1630, 1665):
        out += ["N\t%d" % pid, "R\t-\t%d\t0\t0" % pid]

    # Ranges and texts.
    bass_law = bass_level_table()
    for pid in sorted(rows):
        r = rows[pid]
        kind = r["text"]
        s = r.get("set")
        # Channel Select and a subwoofer channel's Phase follow the set's format: their lines below.
        if kind != "select" and not (isinstance(kind, tuple) and kind[1].startswith("channels 2 to 4")):
            out.append("R\t-\t%d\t%d\t%d" % (pid, r["min"], r["max"]))
        if kind == "format":
            out.append("R\t%s\t%d\t1\t%d" % (HIGH_RATE, pid, last_format[s][1]))
            for v in range(-1, 9):
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, set_formats[v] if 0 <= v < 7 else "%d" % v))
        elif kind == "select":
            b = 695 + 302 * s
            for f in (-1, 0, 1, 2, 3, 4, 5, 6, 7):
                out.append("R\t%s\t%d\t0\t%d" % (format_ctx(s, f) if f else "-", pid, counts.get(f, 1) - 1))
                out.append("R\t%s\t%d\t0\t%d" % (ctx(**{"p%d" % b: f, "t0_1_192": 1}), pid, counts.get(f, 1) - 1))
                for v in range(-1, 17):
                    out.append("T\t%s\t%d\t%d\t%s" % (format_ctx(s, f) if f else "-", pid, v, helper_of(1, f, v)[2]))
        elif kind == "freq":
            for v in sorted({r["min"], r["min"] + 1, 56, r["max"]}):
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, freq(v)))
        elif kind == "level":
            for v in range(721) if pid == 695 + 14 else (0, 1, 119, 120, 121, 500, 720):
                if bass_law[v] != bass_level(v):
                    fail("bass law %d" % v)
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, bass_law[v]))
        elif kind == "number":
            for v in sorted({r["min"], r["max"], -1, 2}):
                out.append("T\t-\t%d\t%d\t%d" % (pid, v, v))
        elif isinstance(kind, dict):
            for v in range(r["min"] - 1, r["max"] + 2):
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, kind.get(v, "%d" % v)))
        elif callable(kind):
            for v in range(r["min"] - 1, r["max"] + 2):
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, kind(v)))
        elif isinstance(kind, tuple):
            q, cell = kind
            ch = r["ch"]
            if cell == "number":
                for v in (-1, 0, 1, 2):
                    out.append("T\t-\t%d\t%d\t%d" % (pid, v, v))
            elif cell == '"%.2f ms" of v \u00d7 0.01':
                for v in (0, 1, 999, 10000):
                    out.append("T\t-\t%d\t%d\t%.2f ms" % (pid, v, v * 0.01))
            elif cell == '"%.2f dB" of v \u00d7 0.05':
                for v in (-800, -799, -1, 0):
                    out.append("T\t-\t%d\t%d\t%.2f dB" % (pid, v, v * 0.05))
            elif cell.startswith("channels 2 to 4"):
                for f in range(-1, 8):
                    sub = (f, ch) in subs
                    out.append("R\t%s\t%d\t0\t%d" % (format_ctx(s, f) if f else "-", pid, 360 if sub else 1))
                    for v in (0, 1, 180, 360):
                        t = "%d%s" % (v, DEGREE) if 2 <= ch <= 4 else "%d" % v
                        out.append("T\t%s\t%d\t%d\t%s" % (format_ctx(s, f) if f else "-", pid, v, t))
            elif cell.startswith('"Sub" when'):
                for f in range(-1, 8):
                    sub = (f, ch) in subs
                    for v in range(-1, 4):
                        t = "Sub" if sub and 0 <= v <= 2 else ["Small", "Medium", "Large"][v] if 0 <= v <= 2 else "%d" % v
                        out.append("T\t%s\t%d\t%d\t%s" % (format_ctx(s, f) if f else "-", pid, v, t))
            elif cell == "filter names below":
                for v in range(-1, r["max"] + 2):
                    out.append("T\t-\t%d\t%d\t%s" % (pid, v, filters[v] if 0 <= v < 23 else "%d" % v))
            elif cell == "frequency step":
                for v in (0, 24, 80, 136, 239, 240):
                    out.append("T\t-\t%d\t%d\t%s" % (pid, v, freq(v)))
            elif cell == '"%.1f dB" of v \u00d7 0.1':
                for v in (-120, -1, 0, 5, 120):
                    out.append("T\t-\t%d\t%d\t%.1f dB" % (pid, v, v * 0.1))
            else:
                fail("channel text %r" % cell)
        else:
            fail("text kind %r" % (kind,))
    require(text, "- `GetRangeDependency` (id, n): for the Set Format of a speaker set and n = 0, that set's Channel "
                  "Select (b + 3), in this group; false otherwise (the sweet-spot rows have none).")
    for pid in sorted(rows):
        if rows[pid]["text"] == "format":
            out.append("D\t%d\t0\t%d" % (pid, pid + 3))
            out.append("D\t%d\t1\t-" % pid)
        else:
            out.append("D\t%d\t0\t-" % pid)

    # The calibration group.
    cal = [c for c in table_after(text, "`DeviceParamGroupCal` object") if c[0] != "ids"]
    require(text, "`DeviceParamGroupCal`: `GetParam` (id): null unless 1630 < id <= 1685, else the `Param` with this "
                  "id; `GetParamMin` 60 for 1673 to 1675, else 0; `GetParamMax` 1 for 1665 to 1667, 2 for 1669 to "
                  "1671, 90 for 1673 to 1675, else 0; `GetValueText` \"%d dB(C)\" for 1673 to 1675, else the base text")
    out.append("G\tcal")
    for c in cal:
        ids = ids_of(c[0])
        name = quoted(c[1])[0]
        low, high = (num(x) for x in c[3].split(".."))
        vn = value_names(c[4])
        for pid in ids:
            out.append("Q\t-\t%d\t%s\t%s" % (pid, name, name))
            out.append("K\t%d\t%s" % (pid, c[2]))
            out.append("R\t-\t%d\t%d\t%d" % (pid, low, high))
            for v in range(low - 1, high + 2) if high - low < 10 else (low, 83, high):
                if c[4] == '"%d dB(C)"':
                    t = "%d dB(C)" % v
                elif vn:
                    t = vn.get(v, "%d" % v)
                else:
                    t = "%d" % v
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, t))
            out.append("D\t%d\t0\t-" % pid)
    for pid in (1664, 1668, 1672, 1676, 1685):
        out += ["N\t%d" % pid, "R\t-\t%d\t0\t0" % pid]
    return chan, out


# ---- the loudness-meter group ---------------------------------------------------------------------

def gauge_lines(markdown):
    text = section(markdown, "Kestrel loudness-meter parameter group")
    rows = table_after(text, "| r | name | short name | D | min..max | value names / text |")
    require(text, "The absolute ids of M1 are 366 + r, those of M2 432 + r.")
    require(text, '- `GetParamName` (device, param) and `GetParamShortName` (device, param): "Left Descriptor" for id '
                  '409 and "Outer Ring Range" for id 414 (M1 only); every other id the base name and short name.')
    m = re.search(r"- `GetValueTextAlt` \(device, param, v\), the long text that the editor's pages show: Descriptor 1 "
                  r"and 2 (.*?); Loudness Std (.*?); Momentary Range (.*?); everything else as `GetValueText`\.", text)
    if not m:
        fail("alt texts changed")
    alt = {"descriptor": quoted(m.group(1)), "std": quoted(m.group(2)), "momentary": quoted(m.group(3))}
    require(text, "A relative id outside 34..55, or one of 38 and 52, writes")
    require(text, '- LU Reference (35): v \u00d7 0.5, printed "%.1f LKFS" when the unit-wide Loudness Unit of '
                  '`PRESET_OUT` (id 689, ')
    require(text, ') reads 2, else "%.1f LUFS"')
    require(text, '- Peak Indicator (37): x = v \u00d7 0.5 - 12 as a 32-bit float; "0 dBTP" when x is 0, else "%+.1f '
                  'dBTP" of x (-12.0 to +3.0).')
    require(text, '- Back L/R and Side L/R (54, 55): "%.1f dB" of v \u00d7 0.1 when the surround gains apply, else "N/A". '
                  'They apply for M1 when the current source\'s format is 7.1 (`PRESET_IN` Source 532 names the source, '
                  'and that source\'s format parameter 554 + 2 \u00d7 source reads 3; ')
    require(text, '), for M2 when its own Audio Format (r 53) is not 0.')
    require(text, '- `GetRangeDependency` (id, n): Loudness Unit (r 34) and n = 0 give LU Reference (r 35) of the same '
                  'engine, group 6; false otherwise.')
    out = []
    parsed = []
    for c in rows:
        r = int(c[0])
        name = quoted(c[1])[0]
        short = quoted(c[2])[0] if c[2] else name
        low, high = (num(x) for x in c[4].split(".."))
        cell = c[5]
        if cell == "as Descriptor 1":
            names = parsed[-1]["names"]
        else:
            names = value_names(cell)
        parsed.append(dict(r=r, name=name, short=short, min=low, max=high, names=names, cell=cell, d=c[3]))
    if len(parsed) != 19:
        fail("%d gauge rows" % len(parsed))
    for engine, base in ((2, 366), (3, 432)):
        out.append("G\tgauge\t%d" % engine)
        have = {p["r"] for p in parsed}
        for p in parsed:
            pid = base + p["r"]
            name, short = p["name"], p["short"]
            if base == 366 and pid == 409:
                name = short = "Left Descriptor"
            if base == 366 and pid == 414:
                name = short = "Outer Ring Range"
            out.append("Q\t-\t%d\t%s\t%s" % (pid, name, short))
            out.append("K\t%d\t%s" % (pid, p["d"]))
            out.append("R\t-\t%d\t%d\t%d" % (pid, p["min"], p["max"]))
            out.append("W\t%d\t0" % pid)
            out.append("D\t%d\t0\t%s" % (pid, base + 35 if p["r"] == 34 else "-"))
            if p["r"] == 34:
                out.append("D\t%d\t1\t-" % pid)
        for r in list(range(-3, 34)) + [38, 50, 52] + list(range(56, 70)):
            if r in have:
                continue
            pid = base + r
            out.append("N\t%d" % pid)
            out.append("R\t-\t%d\t0\t0" % pid)
            out.append("W\t%d\t%d" % (pid, 0 if r == 50 else 1))
        for p in parsed:
            pid = base + p["r"]
            r = p["r"]
            if r == 35:
                for unit in (None, 0, 1, 2, 3):
                    c = ctx(t4_0_689=unit) if unit is not None else "-"
                    for v in (-72, -46, -45, -12):
                        t = "%.1f %s" % (v * 0.5, "LKFS" if unit == 2 else "LUFS")
                        out.append("T\t%s\t%d\t%d\t%s" % (c, pid, v, t))
                # The meter's own unit does not decide.
                out.append("T\t%s\t%d\t-46\t-23.0 LUFS" % (ctx(p400=2) if base == 366 else ctx(p466=2), pid))
                continue
            if r == 36:
                for v in (-30, -6):
                    out.append("T\t-\t%d\t%d\t%d LU" % (pid, v, v))
                continue
            if r == 37:
                for v in range(0, 31):
                    import struct
                    x = struct.unpack("f", struct.pack("f", v * 0.5 - 12))[0]
                    out.append("T\t-\t%d\t%d\t%s" % (pid, v, "0 dBTP" if x == 0 else "%+.1f dBTP" % x))
                continue
            if r in (54, 55):
                for v in (-30, -1, 0, 30):
                    db = "%.1f dB" % (v * 0.1)
                    if base == 366:
                        for src in range(-1, 4):
                            for fmt in (2, 3):
                                c = ctx(t3_0_532=src, **{"t3_0_%d" % (554 + 2 * max(src, 0)): fmt})
                                ok = 0 <= src <= 2 and fmt == 3
                                out.append("T\t%s\t%d\t%d\t%s" % (c, pid, v, db if ok else "N/A"))
                        out.append("T\t-\t%d\t%d\tN/A" % (pid, v))
                    else:
                        out.append("T\t-\t%d\t%d\tN/A" % (pid, v))
                        out.append("T\t%s\t%d\t%d\t%s" % (ctx(p485=1), pid, v, db))
                        out.append("T\t%s\t%d\t%d\t%s" % (ctx(t3_0_532=0, t3_0_554=3), pid, v, "N/A"))
                continue
            names = p["names"]
            for v in range(p["min"] - 1, p["max"] + 2) if p["max"] - p["min"] < 20 else (0, 1, 500, 999):
                t = names[v] if names and v in names else "%d" % v
                out.append("T\t-\t%d\t%d\t%s" % (pid, v, t))
                altnames = {43: alt["descriptor"], 44: alt["descriptor"], 45: alt["std"], 48: alt["momentary"]}.get(r)
                if altnames is not None:
                    out.append("A\t-\t%d\t%d\t%s" % (pid, v, altnames[v] if 0 <= v < len(altnames) else t))
                elif r != 54:
                    out.append("A\t-\t%d\t%d\t%s" % (pid, v, t))
    # The elapsed time.
    require(text, "is 2 (\"Lock\") or 3 (\"Freewheel\"), the elapsed time as \"%02u:%02u:%02u\" (hours modulo 24, "
                  "minutes, seconds), preceded by the day count as \"%u - %02u:%02u:%02u\" from one day (86400 seconds) "
                  "on; otherwise \"--:--:--\".")
    out.append("G\ttime")
    for lock in range(-1, 5):
        for sec in (0, 59, 3661, 86399, 86400, 90061, 10 * 86400 + 5, 4294967295):
            if lock in (2, 3):
                d, rest = divmod(sec, 86400)
                hms = "%02d:%02d:%02d" % ((sec // 3600) % 24, (sec // 60) % 60, sec % 60)
                t = "%d - %s" % (d, hms) if d else hms
            else:
                t = "--:--:--"
            out.append("E\t%d\t%d\t%s" % (lock, sec, t))
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: kestrel_io_param_expect.py DESCRIPTION.md")
    markdown = open(sys.argv[1], encoding="utf-8").read() + "\n# End\n"
    freq = frequency_steps(markdown)
    out = ["# written by tools/kestrel_io_param_expect.py; do not edit"]
    out += in_lines(markdown, freq)
    chan, outs = out_lines(markdown, freq)
    out += outs
    out += gauge_lines(markdown)
    out.append("G\tchannels")
    out += chan
    print("\n".join(out))


if __name__ == "__main__":
    main()
