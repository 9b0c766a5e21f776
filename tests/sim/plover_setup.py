"""The Plover's I/O, remote-control, network and label words as the simulated unit keeps them: their
start values, their names in the unit's log, and what the unit does itself when the SDI board's
advanced switch is turned off (unit_setup.py). Written from the parameter descriptions alone (program
ids of the unit's global system group)."""

from unit_setup import BOARD_AES, BOARD_SDI, SetupWords, label_channel

__all__ = ["BOARD_AES", "BOARD_SDI", "label_channel"]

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

START = {
    BYPASS: 0, BYPASS_OPTION: 1, CLOCK_MASTER: 0, 62: 0, 63: 0, CLOCK_FALLBACK: 1, AES_ADVANCED: 0, 66: 0,
    SDI_ADVANCED: 0,
    12: 1, 13: 1, 14: 1, 15: 1, 16: 200, 17: 250, 18: 300, 19: 350, 20: 800, 21: 850, 22: 900, 23: 950,
    24: 0, 25: 0, 27: 0, 28: 0, 29: 0, 30: 1, 31: 1, 32: 1, 33: 1, 34: 1, 37: 0,
    2034: 1200, 2035: 2500, 2036: 3700, 2037: 4900, 2042: 0, 2043: 0, 2044: 0, 2045: 0,
    2055: 0, 2056: 0, 2057: 0,
    SUBNET_MASK: -256, GATEWAY: 0,          # 255.255.255.0, no gateway
}
# The 32 channel labels (four text words each from 620) start empty: the program shows its own names.
START_LABELS = {pid: 0 for pid in range(LABEL_FIRST, LABEL_FIRST + 4 * 32)}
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


PLOVER = SetupWords(NAMES, (IP_ADDRESS, SUBNET_MASK, GATEWAY), IDENTIFIER, LABEL_FIRST, SDI_ADVANCED,
                    SDI_ADVANCED_DEFAULTS)


def label_first(kind, channel):
    """The first word of a channel's label: 620 inputs, 652 outputs, four a channel, 32 more from 9."""
    return PLOVER.label_first(kind, channel)


def written_lines(values, ids, text_of):
    return PLOVER.written_lines(values, ids, text_of)


def advanced_off(board, before, values, ids):
    return PLOVER.advanced_off(board, before, values, ids)
