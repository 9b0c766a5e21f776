#!/usr/bin/python3
"""Writes the expected rows, ranges, range warnings, value texts and dependants of the Kestrel's
global system group (before a board and with each board), its router group and its engines'
general groups, read from the markdown description of the Kestrel's system, router and
engine-general parameter groups, for tests/units/kestrel to check the C++ groups against:

    tools/kestrel_param_expect.py DESCRIPTION.md > tests/units/kestrel/kestrel_groups.expected

Lines (tab-separated):
    G  system|router|engine N BASE   the group the lines after it check (engine N at id BASE)
    B  KIND                          system: a new group, given board KIND ("-": none reported)
    P  ID NAME                       a row and its name
    N  ID                            an id the group does not hold
    R  CONTEXT ID MIN MAX            the range in a context ("-" for none)
    W  ID WARNS                      1 when asking the range warns (no declared range)
    T  CONTEXT ID VALUE TEXT         a value's text
    D  ID INDEX DEPENDANT|-          the dependants in order, "-" after the last
A context is "-" or "o/ID=VALUE,..." (system values) and "TYPE/GROUP/ID=VALUE" (another group's).
The rows and plain texts come from the tables; each rule text is applied only while its cell or
sentence still reads as this script knows it (a changed one: exit 1).
"""
import re
import sys

from algo_param_expect import fail, quoted, section, table_after
from heron_param_expect import require

HEADING = "Kestrel system, router and engine-general parameter groups"
INT_MAX = 2147483647
NEWER = 0x010100
DEGREE = "\u00b0"


def num(text):
    return int(text.replace("\u2212", "-"))


def ids_of(cell):
    ids = []
    for part in cell.split(", "):
        m = re.fullmatch(r"(\d+)-(\d+)", part)
        if m:
            ids += list(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.fullmatch(r"\d+", part):
            ids.append(int(part))
        else:
            fail("ids %r" % cell)
    return ids


def names_of(cell, ids):
    n = len(ids)
    unit = None
    m = re.fullmatch(r'(.*), unit "([^"]*)"', cell)
    if m:
        cell, unit = m.group(1), m.group(2)
    if cell == "\u2014":
        return [""] * n, unit
    if cell == "see GetParamName":
        return [None] * n, unit
    cell = re.sub(r" \(two channels each\)$", "", cell)
    q = quoted(cell)
    if re.fullmatch(r'"[^"]*"(, "[^"]*")*', cell):
        if len(q) == n:
            return q, unit
        if len(q) == 1:
            return q * n, unit
    a = re.fullmatch(r'"(.*?)(\d+)/(\d+)" to "(.*?)(\d+)/(\d+)"', cell)
    if a:   # "AES 1/2" to "AES 15/16": pairs counted up
        first = int(a.group(2))
        return ["%s%d/%d" % (a.group(1), first + 2 * i, first + 2 * i + 1) for i in range(n)], unit
    a = re.fullmatch(r'"(.*?)(\d+)(.*)" to "(.*?)(\d+)(.*)"', cell)
    if a and a.group(1) == a.group(4) and a.group(3) == a.group(6) and int(a.group(5)) - int(a.group(2)) + 1 == n:
        return ["%s%d%s" % (a.group(1), int(a.group(2)) + i, a.group(3)) for i in range(n)], unit
    fail("names %r" % cell)


def limits_of(cell, ids):
    """[(minimum, maximum, declared, [(context, minimum, maximum)])] per id."""
    n = len(ids)
    if cell == "none":
        return [(0, 0, False, [])] * n
    m = re.fullmatch(r"eight groups of five ids \(11143 \+ 5k to 11147 \+ 5k\): (.*)", cell)
    if m:
        five = [tuple(num(x) for x in p.split(" to ")) for p in m.group(1).split(", ")]
        if len(five) != 5 or n != 40:
            fail("limits %r" % cell)
        return [(five[i % 5][0], five[i % 5][1], True, []) for i in range(n)]
    m = re.fullmatch(r"(\S+) to (\S+)(?:; (\S+) to (\S+) when value of (\d+) (=|\u2260) (\d+))?", cell)
    if not m:
        fail("limits %r" % cell)
    extra = []
    if m.group(3):
        v = int(m.group(7)) if m.group(6) == "=" else int(m.group(7)) + 1
        extra = [("o/%s=%d" % (m.group(5), v), num(m.group(3)), num(m.group(4)))]
    return [(num(m.group(1)), num(m.group(2)), True, extra)] * n


def labels_of(cell):
    """ '1 "0x01", 2 "0x02 (Ch. 1/2)"' -> {1: ..., 2: ...} or None."""
    pairs = re.findall(r'(\d+) "([^"]*)"', cell)
    if pairs and re.fullmatch(r'(\d+ "[^"]*")(, \d+ "[^"]*")*', cell):
        return {int(v): t for v, t in pairs}
    return None


def plain_texts(cell, rows_by_id, lists):
    """value -> text of a display cell's plain part, the number rule (None), or "rule"."""
    head = cell.split("; ")[0]
    if head == "number" or head.startswith("number ("):
        return None
    if head == '"-"':
        return "dash"
    if re.fullmatch(r'"[^"]*"(, "[^"]*")*', head) and "%" not in head:
        return dict(enumerate(quoted(head)))
    lab = labels_of(head)
    if lab is not None:
        return lab
    m = re.fullmatch(r"as (\d+)", head)
    if m:
        return rows_by_id[int(m.group(1))]["texts"]
    m = re.fullmatch(r"the (?:dither )?texts of (\d+)", head)
    if m:
        return rows_by_id[int(m.group(1))]["texts"]
    if head == "as in the SDI rows":
        return lists["rates"]
    if head == "the format list below":
        return lists["formats"]
    if head == '"%.3f Vs" of value / 1000':
        return "volts"
    m = re.fullmatch(r'"None", "32 kHz", (.*), "User 1" to "User 8", "Any"', head)
    if m:
        return dict(enumerate(["None", "32 kHz"] + quoted(m.group(1)) + ["User %d" % i for i in range(1, 9)] + ["Any"]))
    m = re.fullmatch(r'"Follow In Gr\." and the six texts of (\d+)', head)
    if m:
        return dict(enumerate(["Follow In Gr."] + [rows_by_id[int(m.group(1))]["texts"][i] for i in range(6)]))
    return "rule"


def parse(rows_cells, rows_by_id, lists):
    rows = []
    for cells in rows_cells:
        if cells[0] == "ids":
            continue
        ids = ids_of(cells[0])
        names, unit = names_of(cells[1], ids)
        limits = limits_of(cells[2], ids)
        for pid, name, (low, high, declared, extra) in zip(ids, names, limits):
            row = {"id": pid, "name": name, "unit": unit, "min": low, "max": high, "declared": declared,
                   "extra": extra, "display": cells[3]}
            rows_by_id[pid] = row
            rows.append(row)
        texts = plain_texts(cells[3], rows_by_id, lists)
        for pid in ids:
            rows_by_id[pid]["texts"] = texts
    return rows


def text_of(row, v):
    texts = row["texts"]
    if texts == "volts":
        return "%.3f Vs" % (v / 1000)
    if texts == "dash":
        return "-"
    if isinstance(texts, dict) and v in texts:
        return texts[v]
    return "%d %s" % (v, row["unit"]) if row["unit"] else "%d" % v


def format_list(text):
    m = re.search(r"The format list of 10090 \(value, text\): (.*?)\.\n", text)
    if not m:
        fail("no format list")
    pairs = re.findall(r'(\d+) "([^"]*)"', m.group(1))
    formats = {int(v): t for v, t in pairs}
    if sorted(formats) != list(range(126)):
        fail("format list")
    return formats


def ctx(**values):
    return ",".join("o/%s=%d" % (k[1:], v) for k, v in values.items()) or "-"


def rule_texts(text, kind):
    """(context, id, value, text) of the rules' own cases, for board `kind` ("-", 0 or 1)."""
    out = []
    def cell(pid, board=None):
        table = {None: "Base table:", 0: "SDI rows (I/O kind 0):", 1: "AES and MADI rows (I/O kind 1):"}[board]
        for c in table_after(text, table):
            if c[0] != "ids" and pid in ids_of(c[0]):
                return c[3]
        fail("no row %d" % pid)
    def known(pid, words, board=None):
        if cell(pid, board) != words:
            fail("rule changed: %d %r" % (pid, cell(pid, board)))

    known(3, '"%.1f dBV" of value / 10')
    out += [("-", 3, -480, "-48.0 dBV"), ("-", 3, -380, "-38.0 dBV"), ("-", 3, -425, "-42.5 dBV")]
    known(13, '"Off", "Not Norm./Norm.", "Profile A/B", "Bypass Loudn.", "Bypass Format", "Bypass All"; '
              '"-" when value of 32 \u2260 0 and value of 12 > 5')
    out += [(ctx(p32=1, p12=6), 13, 1, "-"), (ctx(p32=1, p12=5), 13, 5, "Bypass All"), (ctx(p12=9), 13, 2, "Profile A/B")]
    # Scene Bank
    require(text, '*Scene Bank text (27).* With f = value of 12 and v the value: f = 0: "-"; f = 2, 4 or 6: '
                  '"User %i (idle,2-%i)" of v + 1 and 4, 8, 4; f = 8: "User %i + %i (idle)" of v + 1 and v + 2; '
                  'f = 9: "User %i + %i" of v + 1 and v + 2; f = 1, 3, 5, 7: "User %i (1-%i)" of v + 1 and 2, 4, 8, 4.')
    for v in (0, 2, 6):
        out.append(("-", 27, v, "-"))
        for f, top in ((2, 4), (4, 8), (6, 4)):
            out.append((ctx(p12=f), 27, v, "User %d (idle,2-%d)" % (v + 1, top)))
        out.append((ctx(p12=8), 27, v, "User %d + %d (idle)" % (v + 1, v + 2)))
        out.append((ctx(p12=9), 27, v, "User %d + %d" % (v + 1, v + 2)))
        for f, top in ((1, 2), (3, 4), (5, 8), (7, 4)):
            out.append((ctx(p12=f), 27, v, "User %d (1-%d)" % (v + 1, top)))
    known(30, '"E1", "E2", "E1 & E2" when (value of 32 = 0 or value of 12 < 6) and value of 13 \u2260 0; else "-"')
    for v, t in enumerate(["E1", "E2", "E1 & E2"]):
        out += [("-", 30, v, "-"), (ctx(p13=1), 30, v, t), (ctx(p13=1, p32=1, p12=5), 30, v, t),
                (ctx(p13=1, p32=1, p12=6), 30, v, "-"), (ctx(p13=1, p12=9), 30, v, t)]
    c31 = cell(31)
    m = re.fullmatch(r'text 3 \u00d7 \(value of 14\) \+ value of (.*)', c31)
    if not m:
        fail("rule changed: 31")
    engine_texts = quoted(m.group(1))
    for f in range(4):
        for v in range(3):
            out.append((ctx(p14=f), 31, v, engine_texts[3 * f + v]))
    known(1736, 'half hours: "UTC" for 0, else "UTC %+i:%02i" of value / 2 (truncated) and 30 for an odd value, '
                '0 for an even one')
    for v in range(-24, 25):
        if v == 0:
            t = "UTC"
        else:
            # The sign is the value's own: a truncated half hour (-1) keeps its minus.
            t = "UTC %s%d:%02d" % ("-" if v < 0 else "+", abs(int(v / 2)), 30 if v % 2 else 0)
        out.append(("-", 1736, v, t))
    known(1737, '"%i Hour" for 1, else "%i Hours"')
    out += [("-", 1737, 0, "0 Hours"), ("-", 1737, 1, "1 Hour"), ("-", 1737, 2, "2 Hours")]
    known(10003, "the value as an unsigned decimal number")
    out += [("-", 10003, 0, "0"), ("-", 10003, INT_MAX, str(INT_MAX)), ("-", 10003, -1, "4294967295")]
    require(text, '*Net text (10026).* When value of 10054 \u2260 0: "LED blinking". Else, for value 1: "This Helm" '
                  'when status 11265 is 1, else "%i Helms/Apps" of status 11265. Other values: the list.')
    net = quoted(cell(10026).split(";")[0])
    out += [(ctx(p11265=1), 10026, 1, "This Helm"), (ctx(p11265=3), 10026, 1, "3 Helms/Apps"),
            ("-", 10026, 1, "0 Helms/Apps"), (ctx(p11265=1, p10054=2), 10026, 1, "LED blinking"),
            (ctx(p10054=1), 10026, 3, "LED blinking")]
    out += [("-", 10026, v, net[v]) for v in (0, 2, 3)]
    require(text, '*Sync text (10028).* When the unit is bypassed (value of the synchronisation task\'s bypass '
                  'parameter, 191, \u2260 0): "Bypassed". With the AES and MADI board and value 2: "AES Anomaly" when '
                  'status 10102 \u2260 0, else "Input Slip" when status 10104 \u2260 0. Otherwise the list.')
    sync = quoted(cell(10028).split(";")[0])
    out += [("-", 10028, v, sync[v]) for v in range(4)]
    out += [(ctx(p191=1), 10028, 1, "Bypassed"), (ctx(p10102=1), 10028, 1, sync[1])]
    aes = kind == 1
    out += [(ctx(p10102=1), 10028, 2, "AES Anomaly" if aes else sync[2]),
            (ctx(p10104=1), 10028, 2, "Input Slip" if aes else sync[2]),
            (ctx(p10102=1, p10104=1), 10028, 2, "AES Anomaly" if aes else sync[2]),
            (ctx(p10104=1), 10028, 3, sync[3])]
    known(10043, '"-"')
    out += [("-", 10043, v, "-") for v in (0, 1, 16)]
    c = cell(10044)
    m = re.fullmatch(r'when value of 33 \u2260 0, \(value of 32 = 0 or value of 12 \u2264 5\) and value of 13 '
                     r'\u2260 0: (.*); else "-"', c)
    if not m:
        fail("rule changed: 10044")
    processing = quoted(m.group(1))
    for v in (0, 1, 12, 25):
        out += [("-", 10044, v, "-"), (ctx(p33=1, p13=1), 10044, v, processing[v]),
                (ctx(p33=1, p13=1, p32=1, p12=5), 10044, v, processing[v]),
                (ctx(p33=1, p13=1, p32=1, p12=6), 10044, v, "-"), (ctx(p33=1), 10044, v, "-"),
                (ctx(p13=1), 10044, v, "-")]
    c = cell(10045)
    m = re.fullmatch(r'when value of 34 \u2260 0: "Idle" up to 9, then (.*); else "-"', c)
    if not m:
        fail("rule changed: 10045")
    resets = {int(v): t for v, t in re.findall(r'(\d+) "([^"]*)"', m.group(1))}
    for v in range(0, 19):
        out += [("-", 10045, v, "-"), (ctx(p34=1), 10045, v, "Idle" if v <= 9 else resets[v])]
    known(10046, '"-"')
    out += [("-", 10046, 0, "-")]
    if not re.fullmatch(r'"%\.1f%sC" of value / 10 and the degree sign \(one byte 0xB0\); "%\.1f%sF" of \(value / 10\) '
                        r'\u00d7 9 / 5 \+ 32 and the degree sign when `PRESET_OUT` parameter 688 \(the temperature unit[^)]*\) '
                        r'is 1 or more', cell(10053)):
        fail("rule changed: 10053")
    # The program's texts are UTF-8: the degree sign is written as the one character it stands for.
    for v in (-2000, -5, 0, 235, 2000):
        out += [("-", 10053, v, "%.1f%sC" % (v / 10, DEGREE)),
                ("4/0/688=1", 10053, v, "%.1f%sF" % (v / 10 * 9 / 5 + 32, DEGREE)),
                ("4/0/688=2", 10053, v, "%.1f%sF" % (v / 10 * 9 / 5 + 32, DEGREE))]
    c = cell(10056)
    if c != ('when value of 32 \u2260 0: "Idle" for value 1 when value of 12 is 2, 4, 6 or 8; else "-", "1" to '
             '"16", "1 (NA)" to "16 (NA)" (values 0 to 32); when value of 32 = 0: "-"'):
        fail("rule changed: 10056")
    status = ["-"] + [str(i) for i in range(1, 17)] + ["%d (NA)" % i for i in range(1, 17)]
    for v in range(33):
        out.append(("-", 10056, v, "-"))
        out.append((ctx(p32=1), 10056, v, status[v]))
    for f in range(10):
        out.append((ctx(p32=1, p12=f), 10056, 1, "Idle" if f in (2, 4, 6, 8) else "1"))
        out.append((ctx(p32=1, p12=f), 10056, 2, "2"))
    known(10057, '"Idle", "Active" when (value of 32 = 0 or value of 12 \u2264 5), value of 13 \u2260 0 and value of '
                 '33 \u2260 0; else "-"')
    for v, t in enumerate(["Idle", "Active"]):
        out += [("-", 10057, v, "-"), (ctx(p13=1, p33=1), 10057, v, t), (ctx(p13=1, p33=1, p32=1, p12=5), 10057, v, t),
                (ctx(p13=1, p33=1, p32=1, p12=6), 10057, v, "-"), (ctx(p13=1), 10057, v, "-"), (ctx(p33=1), 10057, v, "-")]
    known(10058, '"Idle", "Reset" when value of 34 \u2260 0; else "-"')
    out += [("-", 10058, 0, "-"), ("-", 10058, 1, "-"), (ctx(p34=1), 10058, 0, "Idle"), (ctx(p34=1), 10058, 1, "Reset")]
    known(10059, '"Idle" when value of 35 \u2260 0; else "-"')
    out += [("-", 10059, 0, "-"), (ctx(p35=1), 10059, 0, "Idle")]
    known(11224, '"Sub" when the channel is a subwoofer channel, else "Small", "Medium", "Large"')
    # The subwoofer channels follow the speaker set's format (the output group's); not checked here.
    known(11232, '"%i%s" of the value and the degree sign (one byte 0xB0)')
    for pid in range(11232, 11240):
        out += [("-", pid, v, "%d%s" % (v, DEGREE)) for v in (0, 90, 360)]
    known(2, "number")
    # The password is a secret: its text is never its number (checked in the test by hand).

    if kind == 0:
        known(205, '"Line %i"', 0)
        out += [("-", 205, v, "Line %d" % v) for v in range(9, 21)]
        known(207, '"Off", "Bypass Format", "Bypass Loudn.", "Bypass All"; when value of 206 = 2: "Off", "Osprey"', 0)
        out += [(ctx(p206=2), 207, 0, "Off"), (ctx(p206=2), 207, 1, "Osprey"), (ctx(p206=1), 207, 1, "Bypass Format")]
        known(10087, '"N/A", "No Lock", "Lock", "Freewheel"; "Bypassed" when value of 191 \u2260 0; "N/A" while the '
                     'synchronisation task has a version conflict', 0)
        lock = ["N/A", "No Lock", "Lock", "Freewheel"]
        for v in range(4):
            out += [("-", 10087, v, lock[v]), (ctx(p191=1), 10087, v, "Bypassed"), (ctx(p191=2), 10087, v, "Bypassed")]
    if kind == 1:
        known(195, '"AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16", '
                   '"TOS 1/2", "MADI"; "MADI" followed by " (N/A)" when MADI is not available (below)', 1)
        require(text, "MADI is available when value of 10105 \u2260 0 and the unit's software version (status 10004) "
                      "is above 0x010100")
        sources = quoted(cell(195, 1).split(";")[0])
        madi = dict(p10105=1, p10004=NEWER + 1)
        for v in range(10):
            out.append((ctx(**madi), 195, v, sources[v]))
            out.append(("-", 195, v, sources[v] + (" (N/A)" if v == 9 else "")))
        out += [(ctx(p10105=1, p10004=NEWER), 195, 9, "MADI (N/A)"), (ctx(p10004=NEWER + 1), 195, 9, "MADI (N/A)")]
        known(10084, '"No Lock", "Internal", "SDI", "SPDIF", "AES"; "Bypassed" when value of 191 = 1; "Internal" when '
                     'value of 193 = 1; for value 4 the text of the current sync source (195)', 1)
        src = ["No Lock", "Internal", "SDI", "SPDIF", "AES"]
        for v in range(4):
            out += [("-", 10084, v, src[v]), (ctx(p191=1), 10084, v, "Bypassed"), (ctx(p193=1), 10084, v, "Internal"),
                    (ctx(p191=2), 10084, v, src[v])]
        out += [(ctx(p195=s, **madi), 10084, 4, sources[s]) for s in range(10)]
        out += [(ctx(p195=9), 10084, 4, "MADI (N/A)"), (ctx(p193=1, p195=3), 10084, 4, "Internal"),
                (ctx(p191=1, p193=1), 10084, 4, "Bypassed")]
        known(10086, '"%d Hz"; "" for 0', 1)
        out += [("-", 10086, 0, ""), ("-", 10086, 48000, "48000 Hz"), ("-", 10086, -1, "-1 Hz"),
                ("-", 10086, INT_MAX, "%d Hz" % INT_MAX), ("-", 10086, -INT_MAX, "%d Hz" % -INT_MAX)]
        known(10087, '"N/A", "No Lock", "Lock", "Freewheel"; "Bypassed" when value of 191 = 1; "Internal" when value of '
                     '193 = 1', 1)
        lock = ["N/A", "No Lock", "Lock", "Freewheel"]
        for v in range(4):
            out += [("-", 10087, v, lock[v]), (ctx(p191=1), 10087, v, "Bypassed"), (ctx(p193=1), 10087, v, "Internal"),
                    (ctx(p191=1, p193=1), 10087, v, "Bypassed")]
        require(text, '*Available Channels text (10107).* Value of 10105 = 0: "MADI card not installed". Software '
                      'version not above 0x010100: "MADI not available". Else n = the smaller of the value and value '
                      'of 10106: "1-%i" of n, or "N/A" for 0.')
        for v in (0, 8, 64):
            out += [("-", 10107, v, "MADI card not installed"), (ctx(p10004=NEWER + 1, p10106=64), 10107, v,
                                                                  "MADI card not installed"),
                    (ctx(p10105=1, p10004=NEWER, p10106=64), 10107, v, "MADI not available")]
            for channels in (0, 32, 64):
                n = min(v, channels)
                out.append((ctx(p10105=1, p10004=NEWER + 1, p10106=channels), 10107, v, "1-%d" % n if n else "N/A"))
    return out


def dependants(text):
    rows = table_after(text, "*Range dependencies.*")
    require(text, "*Range dependencies.* All answers name group 1.")
    deps, sdi = {}, {}
    for c in rows:
        if c[0] == "id":
            continue
        m = re.fullmatch(r"(\d+)( \(SDI board only\))?", c[0])
        if not m:
            fail("dependency %r" % c[0])
        (sdi if m.group(2) else deps)[int(m.group(1))] = [int(x) for x in c[1:] if x]
    return deps, sdi


def system_lines(text):
    lists = {"formats": format_list(text)}
    by_id = {}
    base = parse(table_after(text, "Base table:"), by_id, lists)
    sdi_by_id = {**by_id}
    sdi = parse(table_after(text, "SDI rows (I/O kind 0):"), sdi_by_id, lists)
    lists["rates"] = sdi_by_id[10085]["texts"]
    # The AES rows borrow the SDI rows' texts (the dither texts of 200).
    aes = parse(table_after(text, "AES and MADI rows (I/O kind 1):"), {**sdi_by_id}, lists)
    require(text, "Its rows are a base table (222 rows, built by the constructor)")
    if len(base) != 222:
        fail("%d base rows" % len(base))
    require(text, "up to 589 in all")
    if len(base) + max(len(sdi), len(aes)) > 589:
        fail("too many rows")
    require(text, "an id that they do not know gives 0 and logs")
    deps, sdi_deps = dependants(text)
    boards = {"-": [], 0: sdi, 1: aes}
    every_io = sorted({r["id"] for r in sdi + aes})
    out = ["G\tsystem"]
    for kind in ("-", 0, 1):
        out.append("B\t%s" % kind)
        rows = base + boards[kind]
        ids = {r["id"] for r in rows}
        for r in rows:
            if r["name"] is not None:
                out.append("P\t%d\t%s" % (r["id"], r["name"]))
        absent = [i for i in every_io if i not in ids] + [5, 11, 40, 176 if kind != 1 else 177, 1910, 10055, 11242,
                                                          11265, 12345]
        for i in absent:
            out.append("N\t%d" % i)
            out.append("R\t-\t%d\t0\t0" % i)
            out.append("W\t%d\t1" % i)
        for r in rows:
            out.append("R\t-\t%d\t%d\t%d" % (r["id"], r["min"], r["max"]))
            for context, low, high in r["extra"]:
                out.append("R\t%s\t%d\t%d\t%d" % (context, r["id"], low, high))
            out.append("W\t%d\t%d" % (r["id"], 0 if r["declared"] else 1))
        ruled = set()
        for r in rows:
            if r["texts"] == "rule" or ";" in r["display"] or r["id"] in (2, 10026, 10028):
                ruled.add(r["id"])
                continue
            lo, hi = r["min"], r["max"]
            if hi - lo > 200 or not r["declared"]:
                values = sorted({lo, hi, 0, 1, 7} if r["declared"] else {0, 1, 7})
            else:
                values = range(lo, hi + 1)
            for v in values:
                out.append("T\t-\t%d\t%d\t%s" % (r["id"], v, text_of(r, v)))
        for context, rid, v, t in rule_texts(text, kind):
            if rid in ids:
                out.append("T\t%s\t%d\t%d\t%s" % (context, rid, v, t))
        for rid in sorted(ids | set(absent) | set(deps) | set(sdi_deps)):
            listed = deps.get(rid, []) + (sdi_deps.get(rid, []) if kind == 0 else [])
            for i, d in enumerate(listed):
                out.append("D\t%d\t%d\t%d" % (rid, i, d))
            out.append("D\t%d\t%d\t-" % (rid, len(listed)))
    return out


def router_lines(text):
    rows = table_after(text, "*`KestrelParamGroupRouter`*")
    require(text, "The constructor makes the 24 rows 332 to 355 from one template row "
                  "(\"MADI In Channel\", id 332) by adding 0 to 23 to its id.")
    out = ["G\trouter"]
    every = []
    for c in rows:
        if c[0] == "ids":
            continue
        ids = ids_of(c[0])
        names, _ = names_of(c[1], ids)
        low, high, _, _ = limits_of(c[2], ids)[0]
        if c[3] != '"%i" of value + 1':
            fail("router text %r" % c[3])
        for pid, name in zip(ids, names):
            every.append((pid, name, low, high))
    if len(every) != 25:
        fail("%d router rows" % len(every))
    for pid, name, _, _ in every:
        out.append("P\t%d\t%s" % (pid, name))
    for pid, _, low, high in every:
        out.append("R\t-\t%d\t%d\t%d" % (pid, low, high))
        for v in sorted({low, low + 1, (low + high) // 2, high}):
            out.append("T\t-\t%d\t%d\t%d" % (pid, v, v + 1))
        out.append("D\t%d\t0\t-" % pid)
    for absent in (330, 356, 220, 12345):
        out.append("N\t%d" % absent)
    return out


def engine_lines(text):
    m = re.search(r"n = 0 to 3: `PRESET_IN` (\d+), `PRESET_OUT` (\d+), `PRESET_GAUGE_1` (\d+), `PRESET_GAUGE_2` (\d+)",
                  text)
    if not m:
        fail("no engine bases")
    bases = [int(x) for x in m.groups()]
    m = re.search(r"Its 16 rows come from a template with relative ids ([0-9, and]+) and no names", text)
    if not m:
        fail("no engine template")
    rel = [int(x) for x in re.split(r", | and ", m.group(1).replace(", and ", ", "))]
    if len(rel) != 16:
        fail("template %r" % rel)
    require(text, "answers only ids from base to base + 33: the `Param` whose row has the id, else null (no log)")
    require(text, "Limits: relative ids 26 to 31 take \u22121 to 16383, every other id 0 to 255.")
    out = []
    for n, base in enumerate(bases):
        out.append("G\tengine\t%d\t%d" % (n, base))
        for r in rel:
            out.append("P\t%d\t" % (base + r))
        for r in range(34):
            if r not in rel:
                out.append("N\t%d" % (base + r))
        for r in (-1, 34, 35):
            out.append("N\t%d" % (base + r))
        for r in range(34):
            low, high = (-1, 16383) if 26 <= r <= 31 else (0, 255)
            out.append("R\t-\t%d\t%d\t%d" % (base + r, low, high))
        for r in rel:
            for v in (-1, 0, 255) if 26 <= r <= 31 else (0, 255):
                out.append("T\t-\t%d\t%d\t%d" % (base + r, v, v))
            out.append("D\t%d\t0\t-" % (base + r))
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: kestrel_param_expect.py DESCRIPTION.md")
    text = section(open(sys.argv[1], encoding="utf-8").read(), HEADING)
    out = ["# written by tools/kestrel_param_expect.py; do not edit"]
    out += system_lines(text)
    out += router_lines(text)
    out += engine_lines(text)
    print("\n".join(out))


if __name__ == "__main__":
    main()
