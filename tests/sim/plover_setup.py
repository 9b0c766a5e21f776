"""The Plover's I/O, remote-control, network and label words as the simulated unit keeps them: their
start values, their names in the unit's log, and what the unit does itself when the SDI board's
advanced switch is turned off. Written from the parameter descriptions alone (program ids of the
unit's global system group)."""

BOARD_SDI, BOARD_AES = 0, 1
BYPASS = 59
BYPASS_OPTION = 60
CLOCK_MASTER = 61
CLOCK_FALLBACK = 64
AES_ADVANCED = 65
SDI_ADVANCED = 67
ADVANCED = {BOARD_SDI: SDI_ADVANCED, BOARD_AES: AES_ADVANCED}
# Values the SDI board's advanced fields return to when its advanced switch goes off.
SDI_ADVANCED_DEFAULTS = {62: 0, 64: 1, 66: 0, 65: 0}

GPI_FUNCTIONS = (12, 13, 14, 15)
GPI_LO = 16                     # GPI n's low threshold at 16 + n - 1, high at 20 + n - 1 (0..1000)
GPI_HI = 20
GPI_VOLTAGE = 2034              # GPI n's measured voltage at 2034 + n - 1 (0..6000)
GPI_STATUS = (2055, 2056, 2057)
IP_ADDRESS, SUBNET_MASK, GATEWAY = 595, 596, 597
IDENTIFIER = 612
LABEL_FIRST = 620
LABELS = 32

START = {
    BYPASS: 0, BYPASS_OPTION: 1, CLOCK_MASTER: 0, 62: 0, 63: 0, CLOCK_FALLBACK: 1, AES_ADVANCED: 0, 66: 0,
    SDI_ADVANCED: 0,
    12: 1, 13: 1, 14: 1, 15: 1, 16: 200, 17: 250, 18: 300, 19: 350, 20: 800, 21: 850, 22: 900, 23: 950,
    24: 0, 25: 0, 27: 0, 28: 0, 29: 0, 30: 1, 31: 1, 32: 1, 33: 1, 34: 1, 37: 0,
    2034: 1200, 2035: 2500, 2036: 3700, 2037: 4900, 2042: 0, 2043: 0, 2044: 0, 2045: 0,
    2055: 0, 2056: 0, 2057: 0,
    SUBNET_MASK: -256, GATEWAY: 0,          # 255.255.255.0, no gateway
}
# Names of the single words the unit's log gives a write of.
NAMES = {
    BYPASS: "io bypass", BYPASS_OPTION: "io bypass-option", CLOCK_MASTER: "io clock-master", 62: "io 62",
    63: "io 63", CLOCK_FALLBACK: "io clock-fallback", AES_ADVANCED: "io aes-advanced", 66: "io 66",
    SDI_ADVANCED: "io sdi-advanced",
    12: "gpi 1 function", 13: "gpi 2 function", 14: "gpi 3 function", 15: "gpi 4 function",
    24: "gpo 1 function", 25: "gpo 2 function", 27: "gpi scene-bank", 28: "gpo 1 idle", 29: "gpo 2 idle",
    30: "gpi 2 engine", 31: "gpi 3 engine", 32: "gpi scene-recall enable", 33: "gpi processing enable",
    34: "gpi resetting enable", 37: "sdi processing enable",
}
for _n in range(4):
    NAMES[GPI_LO + _n] = "gpi %d lo-threshold" % (_n + 1)
    NAMES[GPI_HI + _n] = "gpi %d hi-threshold" % (_n + 1)


def label_channel(k):
    """("input"|"output", channel 1..16) of label k (0..31): inputs 1..8, outputs 1..8, inputs 9..16,
    outputs 9..16."""
    return ("input", "output")[(k // 8) % 2], k % 8 + 1 + 8 * (k // 16)


def label_first(kind, channel):
    """The first word of a channel's label: 620 inputs, 652 outputs, four a channel, 32 more from 9."""
    return LABEL_FIRST + (32 if kind == "output" else 0) + 4 * ((channel - 1) % 8) + (64 if channel > 8 else 0)


def address_text(word):
    word &= 0xFFFFFFFF
    return "%d.%d.%d.%d" % (word >> 24, (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF)


def written_lines(values, ids, text_of):
    """The unit's log lines of a write over the program ids `ids` (a range), after it was stored:
    one per named word in order, one per network word, the identifier and each label touched once
    (`text_of(first, nwords)` reads a text)."""
    lines = []
    for pid in ids:
        if pid in NAMES:
            lines.append("%s = %d" % (NAMES[pid], values.get(pid, 0)))
        elif pid in (IP_ADDRESS, SUBNET_MASK, GATEWAY):
            lines.append("net %s = %s" % (("address", "mask", "gateway")[pid - IP_ADDRESS],
                                          address_text(values.get(pid, 0))))
    if IDENTIFIER < ids.stop and ids.start < IDENTIFIER + 8:
        lines.append('text identifier = "%s"' % text_of(IDENTIFIER, 8))
    for k in range(LABELS):
        first = LABEL_FIRST + 4 * k
        if first < ids.stop and ids.start < first + 4:
            kind, channel = label_channel(k)
            lines.append('text label %s %d = "%s"' % (kind, channel, text_of(first, 4)))
    return lines


def advanced_off(board, before, values, ids):
    """{id: value} the unit sets itself after a write: on the SDI board, its advanced switch going
    from on to off brings the advanced fields back to their defaults; nothing otherwise."""
    if board != BOARD_SDI or SDI_ADVANCED not in ids or not before or values.get(SDI_ADVANCED, 0):
        return {}
    return {pid: v for pid, v in SDI_ADVANCED_DEFAULTS.items() if values.get(pid, 0) != v}
