"""The Osprey's I/O, remote-control, network, label and status words as the simulated unit keeps
them (netsim/osprey.py): their start values on each I/O board, their names in the unit's log, the
I/O status words each board reports, and which settings the unit's remote-control words take over
on an engine. Written from the parameter descriptions alone (program ids of the unit's global
system group); the I/O words lie 20 below the Plover's, the I/O status 10 below."""

from unit_setup import BOARD_AES, BOARD_SDI, SetupWords, status_keys

OPTION = 38                     # below 2: the I/O pages offer "Bypass Option"
BYPASS = 39
BYPASS_OPTION = 40
CLOCK_MASTER = 41               # AES board: 1 the internal 48 kHz clock
SDI_ADVANCED = 47
AES_ADVANCED = 45
POWER_WARNING = 26
GPI_VOLTAGE = 2034              # GPI n's measured voltage at 2034 + n - 1 (0..6000)
IP_ADDRESS, SUBNET_MASK, GATEWAY = 477, 478, 479
IDENTIFIER = 494
LABEL_FIRST = 502
FRAME_INFO = 2023
ACTIVITY = 2032                 # holds the monitor's remote-activity lamp up
CURRENT_SCENE = 2042
CURRENT_PROCESSING = 2043       # the GPI processing state (0..25)
GPI_LOCK = 2046
LOCK = 2068
SDI_PROCESSING = 2080           # the SDI metadata's processing state (0..12)

# Values the SDI board's advanced fields return to when its advanced switch goes off: Clock Mode
# "Normal", Audio Out Groups "Follow In Gr.", Stream 1, Rate Detect "Automatic".
SDI_ADVANCED_DEFAULTS = {42: 1, 44: 0, 45: 0, 46: 0}

# Start values of every board, then of each board's own rows.
START = {
    12: 1, 13: 1, 14: 0, 15: 0, 16: 200, 17: 250, 18: 300, 19: 350, 20: 800, 21: 850, 22: 900, 23: 950,
    24: 0, 25: 0, POWER_WARNING: 0, 27: 0, 28: 0, 29: 0, 30: 1, 31: 1, 32: 1, 33: 1, 34: 0,
    OPTION: 0, BYPASS: 0, BYPASS_OPTION: 1,
    2034: 1200, 2035: 2500, 2036: 3700, 2037: 4900, 2042: 0, 2043: 0, 2044: 0, 2045: 0,
    2055: 0, 2056: 0, 2057: 0, FRAME_INFO: 1,
    GATEWAY: 0,
}
BOARD_START = {
    BOARD_SDI: {42: 1, 43: 0, 44: 0, 45: 0, 46: 0, SDI_ADVANCED: 0, 48: 0, 49: 0, 50: 0, 51: 0,
                52: 1, 53: 9, 54: 0, 55: 0, 56: 2},
    BOARD_AES: {CLOCK_MASTER: 0, 43: 0, 44: 1, AES_ADVANCED: 0, 50: 0, 51: 0, 52: 0, 53: 0, 54: 0, 55: 0,
                56: 0, 57: 0},
}
# The I/O status words each board reports: source, nominal rate, sample rate, lock, then the SDI
# format and its four groups' presence with the input status and SDI processing, or the eight AES
# pairs' states.
IO_STATUS = {
    BOARD_SDI: {2065: 2, 2066: 3, 2067: 3, LOCK: 2, 2071: 66, 2072: 1, 2073: 1, 2074: 0, 2075: 1,
                2076: 0, 2077: 0, 2078: 0, 2079: 0, SDI_PROCESSING: 0},
    BOARD_AES: {2065: 4, 2066: 3, 2067: 48000, LOCK: 2, 2071: 1, 2072: 1, 2073: 1, 2074: 0, 2075: 2,
                2076: 1, 2077: 3, 2078: 0, 2079: 0, SDI_PROCESSING: 0},
}

# Names of the single words the unit's log gives a write of, on every board.
NAMES = {
    12: "gpi 1 function", 13: "gpi 2 function", 14: "gpi 3 function", 15: "gpi 4 function",
    24: "gpo 1 function", 25: "gpo 2 function", POWER_WARNING: "status power-warning", 27: "gpi scene-bank",
    28: "gpo 1 idle", 29: "gpo 2 idle", 30: "gpi 2 engine", 31: "gpi 3 engine", 32: "gpi scene-recall enable",
    33: "gpi processing enable", 34: "sdi processing enable",
    OPTION: "io 38", BYPASS: "io bypass", BYPASS_OPTION: "io bypass-option",
    480: "net time-zone", 481: "net daylight-saving", 482: "net daylight-saving-on",
}
for _n in range(4):
    NAMES[16 + _n] = "gpi %d lo-threshold" % (_n + 1)
    NAMES[20 + _n] = "gpi %d hi-threshold" % (_n + 1)
# Names of the words whose meaning follows the I/O board.
BOARD_NAMES = {
    BOARD_SDI: {41: "io 41", 42: "io clock-mode", 43: "io audio-groups", 44: "io audio-out-groups",
                45: "io stream-3g", 46: "io rate-detect", SDI_ADVANCED: "io sdi-advanced",
                52: "sdi sdid", 53: "sdi extraction-line", 54: "sdi detecting", 55: "sdi processing-control",
                56: "sdi engines", 57: "io 57"},
    BOARD_AES: {CLOCK_MASTER: "io clock-master", 42: "io 42", 43: "io sync-source", 44: "io clock-fallback",
                AES_ADVANCED: "io aes-advanced", 46: "io 46", 47: "io 47"},
}
for _n in range(4):
    BOARD_NAMES[BOARD_SDI][48 + _n] = "io dither %d/%d" % (2 * _n + 1, 2 * _n + 2)
for _n in range(8):
    BOARD_NAMES[BOARD_AES][50 + _n] = "io dither %d/%d" % (2 * _n + 1, 2 * _n + 2)

OSPREY = SetupWords(NAMES, (IP_ADDRESS, SUBNET_MASK, GATEWAY), IDENTIFIER, LABEL_FIRST, SDI_ADVANCED,
                    SDI_ADVANCED_DEFAULTS, BOARD_NAMES)

# osprey-status keys: program id and the value names the unit's lists give.
STATUS_KEYS = status_keys(LOCK, BYPASS, CLOCK_MASTER, activity=(ACTIVITY, ()), scene=(CURRENT_SCENE, ()),
                          processing=(CURRENT_PROCESSING, ()), gpi=(GPI_LOCK, ("off", "on")),
                          sdi=(SDI_PROCESSING, ()), option=(OPTION, ()))
# Ids osprey-status also takes by number: the I/O words and every status word of modules 1 and 2.
STATUS_IDS = frozenset(range(38, 58)) | frozenset(range(2023, 2090))

FORMAT_OFF, LOUDNESS_OFF, UPMIX = "format-off", "loudness-off", "upmix"
FLAGS = (FORMAT_OFF, LOUDNESS_OFF, UPMIX)
# SDI word 2080 (read on the SDI board only) and word 2043: the first value of each group of three
# (E1, E2, both) and the flags it sets.
BY_2080 = ((1, (FORMAT_OFF,)), (4, (LOUDNESS_OFF,)), (7, (LOUDNESS_OFF, FORMAT_OFF)), (10, (UPMIX, FORMAT_OFF)))
BY_2043 = ((14, (FORMAT_OFF,)), (23, (UPMIX, FORMAT_OFF)))


def remote_flags(current, sdi, board, engine):
    """The flags the unit's remote words set for engine 1 or 2: 2080 on the SDI board, then 2043
    on either board."""
    out = set()
    groups = (BY_2080 if board == BOARD_SDI else ()), BY_2043
    for value, table in zip((sdi, current), groups):
        for first, flags in table:
            if value in (first + engine - 1, first + 2):
                out.update(flags)
    return out


def flags_text(flags):
    return ",".join(f for f in FLAGS if f in flags) or "none"
