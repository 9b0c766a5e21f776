#!/usr/bin/python3
"""The Plover, Ibis, Kestrel and Osprey links' mirror rules as tables: which (preset type, group, id) a read serves
and which warning it logs, the changed-map slot of a (type, group), and what a store does: whether
it stores, compares with the stored word first, and where it marks the change.

Written from the protocol description alone, so a C++ test can hold the program's mirror against
it. A blocked task stores and marks nothing; that case is not listed. Command line:

    unit_mirror.py get FAMILY TYPE GROUP ID     # "served" or "0 [WARNING TEXT]"
    unit_mirror.py slot FAMILY TYPE GROUP       # the slot, or "none"
    unit_mirror.py set FAMILY TYPE GROUP ID     # STORE MARK [NOTE], see `set_outcome`
    unit_mirror.py table FAMILY TYPE GROUP      # "ID | get | set" for every id 0 .. last + 1

    unit_mirror.py reset kestrel                # "ID VALUE" of every id the reset leaves not 0

FAMILY is plover, ibis, kestrel or osprey.
"""

import sys

PLOVER, IBIS = "plover", "ibis"
LAST_ID = {PLOVER: 3777, IBIS: 10370}
BITS = {PLOVER: 4096, IBIS: 16384}
OSPREY = "osprey"
LAST_ID[OSPREY] = 3145
BITS[OSPREY] = 4096
KESTREL = "kestrel"
LAST_ID[KESTREL] = 11381
BITS[KESTREL] = 16384


def within(pid, *ranges):
    return any(a <= pid <= b for a, b in ranges)


# -- reads ---------------------------------------------------------------------------

PLOVER_GET = {
    1: ((78, 114), "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: {id}"),
    2: ((115, 191), "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_ROUTING. paramID: {id}"),
    3: ((318, 455), "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: {group}, paramID: {id}"),
    4: ((456, 593), "WARNING: PloverSyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: {group}, paramID: {id}"),
    5: ((192, 254), "WARNING: PloverSyncTask::GetParamValue(): PRESET_ENGINE_3, paramGroup: {group}, paramID: {id}"),
    6: ((255, 317), "WARNING: PloverSyncTask::GetParamValue(): PRESET_ENGINE_4, paramGroup: {group}, paramID: {id}"),
}
IBIS_GET = {
    1: ((58, 94), "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: {id}"),
    2: ((183, 260), "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ROUTER. paramID: {id}"),
    3: ((261, 374), "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramGroup: {group}, paramID: {id}"),
    4: ((375, 488), "WARNING: Ibis SyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramGroup: {group}, paramID: {id}"),
    5: ((489, 602), "WARNING"),         # a warning line whose text is not fixed
}
SYSTEM_GET = {
    PLOVER: {1: ((0, 77), (594, 811), (2000, 2099), (2144, 2955), (3660, 3776))},
    IBIS: {0: ((95, 131),), 1: ((0, 57), (132, 182), (603, 820), (10000, 10118), (10169, 10369))},
}


def get_outcome(family, ptype, group, pid):
    """(served, warning text or None) of GetParamValue; type and group are taken by their low byte
    (the Osprey's as they come, the Kestrel's group only)."""
    if family == OSPREY:
        return osprey_get(ptype, group, pid)
    if family == KESTREL:
        return kestrel_get(ptype, group & 0xFF, pid)
    ptype, group = ptype & 0xFF, group & 0xFF
    if ptype == 0:
        return within(pid, *SYSTEM_GET[family].get(group, ())), None
    table = PLOVER_GET if family == PLOVER else IBIS_GET
    if ptype not in table:
        return False, None
    (lo, hi), warning = table[ptype]
    if ptype == 1 and group != 0:
        return False, None
    if lo <= pid <= hi:
        return True, None
    return False, warning.format(id=pid, group=group)


# -- changed maps ------------------------------------------------------------------------

def dirty_slot(family, ptype, group):
    """The changed-map slot of (type, group), or None."""
    if family == OSPREY:
        return OSPREY_SLOTS.get((ptype, group))
    if family == KESTREL:
        return KESTREL_SLOTS.get((ptype, group))
    fixed = {(0, 0): 0, (0, 1): 1, (1, 0): 2, (2, 0): 3 if family == PLOVER else 4}
    if (ptype, group) in fixed:
        return fixed[(ptype, group)]
    if family == PLOVER and 3 <= ptype <= 6:
        if group == 9:
            return ptype + 2
        if group in (0, 4, 5, 7):
            return ptype + 6
    if family == IBIS and 3 <= ptype <= 5 and group in (8, 9):
        return ptype + 2
    return None


# -- stores --------------------------------------------------------------------------------

STORE, COMPARE, NONE = "store", "compare", "none"    # stored as it comes / unless equal / not stored
PLOVER_ENGINES = {3: ((318, 593), (343, 481), (318, 456), (0, 4, 7, 9)),
                  5: ((192, 317), (217, 280), (192, 255), (0, 5, 9))}
IBIS_ENGINE_BASES = (261, 375, 489)


def set_outcome(family, ptype, group, pid):
    """What SetParamValue does: (store, mark or None, note). store is STORE, COMPARE or NONE; mark
    is (slot, mark group, index) when a bit is set (the slot's changed byte with it), else None;
    note names a log line, a meter it feeds or a counter it raises ("" when none)."""
    store, mark, note = NONE, (group, pid), ""
    if family == KESTREL:
        return kestrel_set(ptype, group & 0xFF, pid)
    if family == OSPREY:
        store, mark, note = osprey_set(ptype, group, pid)
        if mark is None:
            return store, None, note
    elif family == PLOVER:
        if ptype == 0 and group == 0:
            return NONE, None, "WARNING: PloverSyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %d" % pid
        if ptype == 0 and group == 1:
            if pid in (0, 2000):
                store, note = STORE, "layout"
            elif within(pid, (1, 77), (594, 811), (2001, 2022), (2074, 2099), (3660, 3776)):
                store, note = COMPARE, "meter (0, 2)" if pid == 26 else ""
            elif within(pid, (2023, 2073)):
                store, note = COMPARE, "meter (0, %d)" % (pid - 2023) if 2025 <= pid <= 2030 else ""
            elif within(pid, (2144, 2955)):
                store, note = STORE, "counter"
        elif ptype == 0 or ptype > 6:
            return NONE, None, "dependents"
        elif ptype == 1:
            if group != 0:
                return NONE, None, ""
            if within(pid, (78, 114)):
                store = STORE
                mark = (0, pid - 78) if pid <= 104 else (0, pid)
        elif ptype == 2:
            if within(pid, (115, 191)):
                store = STORE
                mark = (0, pid - 115) if pid <= 141 else (group, pid)
        else:
            (lo, hi), algorithm, bases, groups = PLOVER_ENGINES[3 if ptype <= 4 else 5]
            if group not in groups:
                return NONE, None, ("WARNING: PloverSyncTask::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. "
                                    "paramGroup: %d , paramID: %d" % (group, pid))
            if lo <= pid <= hi:
                if pid in algorithm:
                    store = STORE
                else:
                    store = COMPARE
                    for base in bases:
                        if base <= pid < base + 34:
                            mark = (9, pid - base)
    else:
        if ptype == 0 and group == 0:
            if within(pid, (95, 131)):
                return STORE, None, ""
            return NONE, None, "WARNING: Ibis SyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %d" % pid
        if ptype == 0 and group == 1:
            if within(pid, (0, 57), (58, 94), (132, 182), (603, 820), (10000, 10022), (10083, 10118), (10253, 10369)):
                store, note = STORE, "layout" if pid in (0, 10000) else ""
            elif within(pid, (10023, 10082)):
                store = STORE
                note = "meter (0, %d)" % (pid - 10023) if pid in (10025, 10026, 10027, 10028, 10060, 10061) else ""
            elif within(pid, (10169, 10252)):
                store, note = STORE, "counter"
        elif ptype == 0 or ptype > 5:
            return NONE, None, "dependents"
        elif ptype == 1:
            if group != 0:
                return NONE, None, ""
            if within(pid, (58, 94)):
                store = STORE
                mark = (0, pid - 58) if pid <= 84 else (0, pid)
        elif ptype == 2:
            if within(pid, (183, 260)):
                store = STORE
                mark = (0, pid - 183) if pid <= 209 else (group, pid)
        else:
            if group not in (0, 8, 9):
                return NONE, None, "dependents"
            if within(pid, (261, 602)):
                store = STORE
                for base in IBIS_ENGINE_BASES:
                    if base <= pid < base + 34 and pid not in (286, 400, 514):
                        mark = (9, pid - base)
    slot = dirty_slot(family, ptype, mark[0])
    if slot is None or not 0 <= mark[1] < BITS[family]:
        return store, None, note
    return store, (slot,) + mark, note


# -- the Osprey ------------------------------------------------------------------------------
# Marks are given as the link's changed maps hold them: (slot, group, bit), with the bit relative to
# the block for scene ids 58..84 (id - 58), routing ids 95..121 (id - 95) and engine ids base..base + 33
# (id - base, group 9); every other bit is the id itself.

OSPREY_GET = {
    1: ((58, 94), "WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: {id}"),
    2: ((95, 171), "WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_ROUTING. paramID: {id}"),
    3: ((298, 386), "WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_ENGINE_1, paramID: {id}"),
    4: ((387, 475), "WARNING: OspreySyncTask::GetParamValue(): Device::PRESET_ENGINE_2, paramID: {id}"),
}
OSPREY_SYSTEM = ((0, 57), (476, 661), (2000, 2089), (3028, 3144))     # type 0, group 1: served and stored
OSPREY_SLOTS = {(0, 0): 0, (0, 1): 1, (1, 0): 2, (2, 0): 3, (3, 9): 5, (4, 9): 6, (3, 0): 7, (3, 1): 7,
                (4, 0): 8, (4, 1): 8}
OSPREY_ENGINE_BASES = (298, 387)


def osprey_get(ptype, group, pid):
    if ptype == 0:
        return group == 1 and within(pid, *OSPREY_SYSTEM), None
    if ptype not in OSPREY_GET or (ptype == 1 and group != 0):
        return False, None
    (lo, hi), warning = OSPREY_GET[ptype]
    if lo <= pid <= hi:
        return True, None
    return False, warning.format(id=pid)


def osprey_set(ptype, group, pid):
    """(store, (mark group, bit) or None, note) of the Osprey's SetParamValue."""
    if ptype == 0 and group == 0:
        return NONE, None, "WARNING: OspreySyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %d" % pid
    if ptype == 0 and group == 1:
        if pid in (0, 2000):
            return STORE, (1, pid), "layout"
        if within(pid, (1, 57), (476, 661), (2001, 2089), (3028, 3144)):
            note = "meter (0, 2)" if pid == 26 else "meter (0, %d)" % (pid - 2023) if 2025 <= pid <= 2030 else ""
            return COMPARE, (1, pid), note
        return NONE, (1, pid), ""
    if ptype == 0 or ptype > 4:
        return NONE, None, "dependents"
    if ptype == 1:
        if group != 0:
            return NONE, None, ""
        if within(pid, (58, 94)):
            return STORE, (0, pid - 58) if pid <= 84 else (0, pid), ""
        return NONE, (0, pid), ""
    if ptype == 2:
        if within(pid, (95, 171)):
            return STORE, (0, pid - 95) if pid <= 121 else (group, pid), ""
        return NONE, (group, pid), ""
    if group not in (0, 1, 9):
        return NONE, None, ("WARNING: OspreySyncTask::SetParamValue(): Device::PRESET_ENGINE_1/2, in default. "
                            "paramGroup: %d , paramID: %d" % (group, pid))
    for base in OSPREY_ENGINE_BASES:
        if pid == base + 25:
            return STORE, (group, pid), ""
        if base <= pid <= base + 33:
            return COMPARE, (9, pid - base), ""
        if base + 34 <= pid <= base + 88:
            return COMPARE, (group, pid), ""
    return NONE, (group, pid), ""
# -- the Kestrel -----------------------------------------------------------------------------

KESTREL_WARNING = "WARNING: Kestrel SyncTask::GetParamValue(): "
# type -> (id ranges, first and size of its module's general block, warning of an id outside)
KESTREL_TYPES = {
    1: (((58, 94),), (58, 27), KESTREL_WARNING + "Device::PRESET_SCENE, Device::SCENEGROUP_GENERAL, paramID: {id}"),
    9: (((132, 168),), (132, 27), KESTREL_WARNING + "Device::PRESET_IN_M1. paramID: {id}"),
    2: (((220, 365),), (220, 27), KESTREL_WARNING + "Device::PRESET_ROUTER. paramID: {id}"),
    5: (((366, 431),), (366, 34), KESTREL_WARNING + "PRESET_GAUGE_1, paramGroup: {group}, paramID: {id}"),
    6: (((432, 497),), (432, 34), KESTREL_WARNING + "PRESET_GAUGE_2, paramGroup: {group}, paramID: {id}"),
    3: (((498, 652),), (498, 34), KESTREL_WARNING + "Device::PRESET_IN. paramID: {id}"),
    4: (((653, 1630),), (653, 34), KESTREL_WARNING + "Device::PRESET_OUT. paramID: {id}"),
    7: (((1631, 1686),), (1631, 34), KESTREL_WARNING + "Device::PRESET_CAL. paramID: {id}"),
    8: (((1687, 1731),), (1687, 34), KESTREL_WARNING + "Device::PRESET_DOSE. paramID: {id}"),
}
KESTREL_SYSTEM_GET = {0: ((95, 131),), 1: ((0, 57), (169, 219), (1732, 1977), (10000, 10118), (10285, 11116),
                                           (11136, 11250), (11264, 11380))}
KESTREL_SYSTEM_SET = ((0, 57), (169, 219), (1732, 1977), (10000, 10118), (11097, 11116), (11136, 11250),
                      (11264, 11380), (10285, 11096))
KESTREL_SLOTS = {(0, 0): 0, (0, 1): 1, (1, 0): 2, (9, 0): 3, (2, 0): 4, (5, 9): 6, (6, 9): 7, (5, 6): 8, (6, 6): 9,
                 (3, 0): 10, (4, 0): 11, (7, 0): 12, (8, 0): 13}
KESTREL_ENGINE_GROUP_IDS = (391, 457)     # hold the loudness meter's group; marked at their own bit


def kestrel_get(ptype, group, pid):
    if ptype == 0:
        return within(pid, *KESTREL_SYSTEM_GET.get(group, ())), None
    if ptype not in KESTREL_TYPES or (ptype == 1 and group != 0):
        return False, None
    ranges, _, warning = KESTREL_TYPES[ptype]
    if ptype == 7:
        ranges += ((11136, 11250),)
    if within(pid, *ranges):
        return True, None
    return False, warning.format(id=pid, group=group)


def kestrel_set(ptype, group, pid):
    """The Kestrel's SetParamValue (group by its low byte): every store is unconditional; an id of
    a general block is marked at its place in the block, in (type, 0) or, for the loudness meters,
    (type, 9); any other id at its own bit in (type, group), stored or not."""
    store, mark, note = NONE, (group, pid), ""
    if ptype == 0 and group == 0:
        if within(pid, (95, 131)):
            return STORE, None, ""
        return NONE, None, "WARNING: Kestrel SyncTask::SetParamValue(): Device::SYSTEMGROUP_GENERAL paramID: %d" % pid
    if ptype == 0 and group == 1:
        if within(pid, *KESTREL_SYSTEM_SET):
            store = STORE
            if pid in (0, 10000):
                note = "layout"
            elif pid in (10025, 10026, 10027, 10028, 10060, 10061):
                note = "meter (0, %d)" % (pid - 10023)
            elif within(pid, (11097, 11116)):
                note = "meter (3, %d)" % (pid - 11097)
            elif within(pid, (10285, 11096)):
                note = "counter"
    elif ptype == 0:
        return NONE, None, "dependents"
    elif ptype == 1 and group != 0:
        return NONE, None, ""
    elif ptype in (5, 6) and group not in (0, 6, 9):
        return NONE, None, ("WARNING: Kestrel SyncTask::SetParamValue(): PRESET_GAUGE_1/PRESET_GAUGE_2, in default. "
                            "paramGroup: %d , paramID: %d" % (group, pid))
    elif ptype in KESTREL_TYPES:
        ranges, (first, size), _ = KESTREL_TYPES[ptype]
        if within(pid, *ranges):
            store = STORE
            if first <= pid < first + size and pid not in KESTREL_ENGINE_GROUP_IDS:
                mark = (9 if ptype in (5, 6) else 0, pid - first)
    else:
        return NONE, None, "dependents"
    slot = KESTREL_SLOTS.get((ptype, mark[0]))
    if slot is None or not 0 <= mark[1] < BITS[KESTREL]:
        return store, None, note
    return store, (slot,) + mark, note


def kestrel_reset():
    """Id -> value of every mirror word the Kestrel's reset leaves other than 0: the fader
    assignments (general block 26..31) of the loudness-meter, input, output, calibration and dose
    modules and 1665..1668 at -1; the level, input, output and dose meters at -1000; each loudness
    meter's words 1..8 at -1000, 9, 10, 11, 13, 14 at -1200 and its radar history at -10000."""
    out = {}
    for first in (366, 432, 498, 653, 1631, 1687):
        out.update({first + rel: -1 for rel in range(26, 32)})
    out.update({pid: -1 for pid in range(1665, 1669)})
    for first, count in ((10119, 164), (11097, 18), (11117, 17), (11251, 11)):
        out.update({first + i: -1000 for i in range(1, count + 1)})
    for first in (10285, 10691):
        out.update({first + i: -1000 for i in range(1, 9)})
        out.update({first + i: -1200 for i in (9, 10, 11, 13, 14)})
        out.update({first + i: -10000 for i in range(46, 406)})
    return out


# -- command line --------------------------------------------------------------------------

def get_text(family, ptype, group, pid):
    served, warning = get_outcome(family, ptype, group, pid)
    return "served" if served else "0" + ("" if warning is None else " " + warning)


def set_text(family, ptype, group, pid):
    store, mark, note = set_outcome(family, ptype, group, pid)
    mark_text = "nomark" if mark is None else "mark=%d:%d:%d" % mark
    return " ".join(x for x in (store, mark_text, note) if x)


def main(argv):
    try:
        if argv == ["reset", KESTREL]:
            print("\n".join("%d %d" % kv for kv in sorted(kestrel_reset().items())))
            return 0
        if len(argv) >= 4 and argv[1] in LAST_ID:
            family, numbers = argv[1], [int(x, 0) for x in argv[2:]]
            if argv[0] == "get" and len(numbers) == 3:
                print(get_text(family, *numbers))
                return 0
            if argv[0] == "set" and len(numbers) == 3:
                print(set_text(family, *numbers))
                return 0
            if argv[0] == "slot" and len(numbers) == 2:
                slot = dirty_slot(family, *numbers)
                print("none" if slot is None else slot)
                return 0
            if argv[0] == "table" and len(numbers) == 2:
                for pid in range(LAST_ID[family] + 1):
                    print("%d | %s | %s" % (pid, get_text(family, numbers[0], numbers[1], pid),
                                            set_text(family, numbers[0], numbers[1], pid)))
                return 0
    except ValueError as exc:
        print("unit_mirror: %s" % exc, file=sys.stderr)
        return 2
    print(__doc__.split("\n\n")[2], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
