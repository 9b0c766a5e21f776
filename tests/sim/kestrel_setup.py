"""The Kestrel's status, I/O and MADI words as the simulated unit keeps them (netsim/kestrel.py): the
words each I/O board reports, the status keys `kestrel-status` sets by name, and the names the
unit's log gives a write of its I/O and MADI words. Written from the parameter descriptions alone
(program ids of the unit's global system group and of its MADI router)."""

BOARD_SDI, BOARD_AES = 0, 1
BYPASS = 191                    # 1 while the unit is bypassed
DOMAIN = 192                    # AES board: the sample-rate domain (1: up to 96 kHz); SDI board: Bypass Option
SDI_ADVANCED = 199
MADI_CARD, MADI_CHANNELS, MADI_AVAILABLE = 10105, 10106, 10107
MADI_ROUTER_CHANNEL = 331       # the MADI routing channel being edited (0..23)
MADI_INPUT_FIRST = 332          # routing channel k carries MADI input 332 + k (0..63)
MADI_ROUTES = 24
IO_STATES = range(10090, 10100)

# The I/O words each board reports from the start (the clock words of the rate come apart):
# SDI: source internal, lock, format 66 ("1080i50 HD"), groups 1 and 2 present, no MADI card;
# AES: clock master internal, freewheeling "Audio Unmuted", every AES pair, TOS and MADI input
# locked (2), a MADI card of 64 channels, all available.
BOARD_WORDS = {
    BOARD_SDI: {193: 0, 194: 0, 195: 0, 196: 0, 198: 0, 10084: 1, 10087: 2, 10090: 66, 10091: 1, 10092: 1,
                10093: 0, 10094: 0, 10095: 0, 10096: 0, 10097: 0, 10098: 0, 10099: 0,
                MADI_CARD: 0, MADI_CHANNELS: 0, MADI_AVAILABLE: 0},
    BOARD_AES: {193: 1, 195: 0, 196: 1, 198: 0, 10084: 1, 10087: 2, 10090: 2, 10091: 2, 10092: 2, 10093: 2,
                10094: 2, 10095: 2, 10096: 2, 10097: 2, 10098: 2, 10099: 2,
                MADI_CARD: 1, MADI_CHANNELS: 64, MADI_AVAILABLE: 64},
}

# kestrel-status keys: program id and the value names the unit's lists give (a number always does).
STATUS_KEYS = {
    "running": (10025, ("na", "ok", "warning", "error")),
    "net": (10026, ("notconnected", "connected", "warning", "error")),
    "remote": (10027, ("notconnected", "ok", "unsupported", "error")),
    "sync": (10028, ("na", "ok", "warning", "noclock")),
    "lock": (10087, ("na", "nolock", "lock", "freewheel")),
    "bypass": (BYPASS, ("off", "on")),
    "temperature": (10053, ()),
    "format": (10090, ()),
    "input": (10098, ()),
    "processing": (10099, ()),
    "tos": (10098, ()),
    "madi": (10099, ()),
    "channels": (MADI_CHANNELS, ()),
    "available": (MADI_AVAILABLE, ()),
}
for _k in range(8):
    STATUS_KEYS["aes%d" % (_k + 1)] = (10090 + _k, ())
for _k in range(4):
    STATUS_KEYS["group%d" % (_k + 1)] = (10091 + _k, ())
for _k in range(10):
    STATUS_KEYS["io%d" % _k] = (10090 + _k, ())

# Names of the I/O words the unit's log gives a write of, by board.
NAMES = {
    BOARD_SDI: {191: "io bypass", 192: "io bypass-option", 194: "io clock-mode", 195: "io audio-groups",
                196: "io audio-out-groups", 197: "io stream-3g", 198: "io rate-detect", 199: "io sdi-advanced"},
    BOARD_AES: {191: "io bypass", 192: "io domain", 193: "io clock-master", 194: "io internal-rate",
                195: "io sync-source", 196: "io freewheeling", 197: "io advanced", 198: "io accept-rate"},
}


def parse_status(words):
    """KEY=V... -> [(program id, value)] in the order given; ValueError for anything else."""
    changes = []
    for w in words:
        key, sep, value = w.partition("=")
        if not sep or key not in STATUS_KEYS:
            raise ValueError("expected KEY=V with KEY %s" % ", ".join(sorted(STATUS_KEYS)))
        pid, names = STATUS_KEYS[key]
        if value in names:
            changes.append((pid, names.index(value)))
        else:
            try:
                changes.append((pid, int(value, 0)))
            except ValueError:
                raise ValueError("%s: a number or %s" % (key, ", ".join(names) or "a number")) from None
    if not changes:
        raise ValueError("nothing to set")
    return changes


def madi_words(args):
    """`off` or `on [CHANNELS [AVAILABLE]]` -> {id: word} of the MADI card (installed, its channels,
    the channels available, 0..64 each; 64 unless given)."""
    if args == ["off"]:
        return {MADI_CARD: 0, MADI_CHANNELS: 0, MADI_AVAILABLE: 0}
    if not args or args[0] != "on" or len(args) > 3:
        raise ValueError("expected off or on [CHANNELS [AVAILABLE]]")
    counts = [int(a, 0) for a in args[1:]] + [64] * (3 - len(args))
    if not all(0 <= c <= 64 for c in counts):
        raise ValueError("channels 0..64")
    return {MADI_CARD: 1, MADI_CHANNELS: counts[0], MADI_AVAILABLE: counts[1]}


def written_lines(board, values, ids):
    """The unit's log lines of a write over the program ids `ids` (a range), after it was stored:
    one per named I/O word, the MADI routing channel and each MADI input in order."""
    names = NAMES.get(board, NAMES[BOARD_SDI])
    lines = []
    for pid in ids:
        if pid in names:
            lines.append("%s = %d" % (names[pid], values.get(pid, 0)))
        elif pid == MADI_ROUTER_CHANNEL:
            lines.append("madi router-channel = %d" % values.get(pid, 0))
        elif MADI_INPUT_FIRST <= pid < MADI_INPUT_FIRST + MADI_ROUTES:
            lines.append("madi route %d = %d" % (pid - MADI_INPUT_FIRST + 1, values.get(pid, 0)))
    return lines
