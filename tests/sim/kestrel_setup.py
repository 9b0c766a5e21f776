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


# The routes: source channel k (0..55) at 247 + k holds the input number feeding it, speaker-set
# channel k (0..25) at 305 + k the output number it goes to; each box reserves a stretch of numbers.
SOURCE_ROUTE_FIRST, SET_ROUTE_FIRST = 247, 305
SOURCE_BOXES = (("Src1", 0, 16), ("Src2", 16, 16), ("Src3", 32, 16), ("M2", 48, 8))
SET_BOXES = (("Set1", 0, 8), ("Set2", 8, 8), ("Set3", 16, 8), ("Ph", 24, 2))
ROUTE_IDS = range(SOURCE_ROUTE_FIRST, SET_ROUTE_FIRST + 26)


def route_name(pid):
    """"Src2 3" or "Ph 1" of a routing word (channel from 1), or None for a word of no route."""
    for first, boxes in ((SOURCE_ROUTE_FIRST, SOURCE_BOXES), (SET_ROUTE_FIRST, SET_BOXES)):
        for name, start, count in boxes:
            if first + start <= pid < first + start + count:
                return "%s %d" % (name, pid - first - start + 1)
    return None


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
    one per named I/O word, route, the MADI routing channel and each MADI input in order; a route
    written while the remote lock (10047) is set is marked ` locked`."""
    names = NAMES.get(board, NAMES[BOARD_SDI])
    lines = []
    for pid in ids:
        route = route_name(pid) if pid in ROUTE_IDS else None
        if route is not None:
            lines.append("route %s = %d%s" % (route, values.get(pid, 0), " locked" if values.get(10047, 0) else ""))
        elif pid in names:
            lines.append("%s = %d" % (names[pid], values.get(pid, 0)))
        elif pid == MADI_ROUTER_CHANNEL:
            lines.append("madi router-channel = %d" % values.get(pid, 0))
        elif MADI_INPUT_FIRST <= pid < MADI_INPUT_FIRST + MADI_ROUTES:
            lines.append("madi route %d = %d" % (pid - MADI_INPUT_FIRST + 1, values.get(pid, 0)))
    return lines
