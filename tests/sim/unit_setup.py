"""The I/O, remote-control, network and label words of a four-engine unit family as its simulated
unit keeps them (plover_setup.py, osprey_setup.py give each family's ids): the names the unit's log
gives their writes, the channel labels' places, and what the unit does itself when the SDI board's
advanced switch is turned off."""

BOARD_SDI, BOARD_AES = 0, 1
LABELS = 32


def label_channel(k):
    """("input"|"output", channel 1..16) of label k (0..31): inputs 1..8, outputs 1..8, inputs 9..16,
    outputs 9..16."""
    return ("input", "output")[(k // 8) % 2], k % 8 + 1 + 8 * (k // 16)


def address_text(word):
    word &= 0xFFFFFFFF
    return "%d.%d.%d.%d" % (word >> 24, (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF)


def status_keys(lock, bypass, master, **more):
    """The status keys of a unit's `status` command: {key: (program id, value names)} for the keys
    every four-engine family has (the lock, bypass and clock-master ids given), and `more`."""
    keys = {
        "power": (2025, ("na", "no2off", "no1off", "both")),
        "warning": (26, ("off", "warning", "error")),
        "lock": (lock, ("na", "nolock", "lock", "freewheel")),
        "bypass": (bypass, ("off", "on")),
        "master": (master, ("external", "internal")),
        "sync": (2026, ("na", "normal", "sdierror", "error")),
        "alert": (2027, ("na", "normal", "warning", "error")),
        "signal": (2028, ("silence", "normal", "warning", "error")),
        "ident": (2023, ()),
    }
    keys.update(more)
    return keys


class SetupWords:
    """One family's setup words: `names` {id: log name} of every board, `board_names` {board: {id:
    name}} of the ids whose meaning follows the I/O board, the network words (address, mask,
    gateway), the identifier's first word (eight text words), the first label word (four text words
    a label), and the SDI board's advanced switch with the values it brings back when turned off."""

    def __init__(self, names, net, identifier, label_first, sdi_advanced, sdi_defaults, board_names=None):
        self.names = names
        self.board_names = board_names or {}
        self.net = net
        self.identifier = identifier
        self.first_label = label_first
        self.sdi_advanced = sdi_advanced
        self.sdi_defaults = sdi_defaults

    def names_of(self, board):
        names = dict(self.names)
        names.update(self.board_names.get(board, {}))
        return names

    def label_first(self, kind, channel):
        """The first word of a channel's label: inputs from the first label word, outputs 32 above,
        four words a channel, 64 more from channel 9."""
        return (self.first_label + (32 if kind == "output" else 0) + 4 * ((channel - 1) % 8)
                + (64 if channel > 8 else 0))

    def written_lines(self, values, ids, text_of, board=BOARD_SDI):
        """The unit's log lines of a write over the program ids `ids` (a range), after it was stored:
        one per named word in order, one per network word, the identifier and each label touched
        once (`text_of(first, nwords)` reads a text)."""
        names = self.names_of(board)
        lines = []
        for pid in ids:
            if pid in names:
                lines.append("%s = %d" % (names[pid], values.get(pid, 0)))
            elif pid in self.net:
                lines.append("net %s = %s" % (("address", "mask", "gateway")[self.net.index(pid)],
                                              address_text(values.get(pid, 0))))
        if self.identifier < ids.stop and ids.start < self.identifier + 8:
            lines.append('text identifier = "%s"' % text_of(self.identifier, 8))
        for k in range(LABELS):
            first = self.first_label + 4 * k
            if first < ids.stop and ids.start < first + 4:
                kind, channel = label_channel(k)
                lines.append('text label %s %d = "%s"' % (kind, channel, text_of(first, 4)))
        return lines

    def advanced_off(self, board, before, values, ids):
        """{id: value} the unit sets itself after a write: on the SDI board, its advanced switch going
        from on to off brings the advanced fields back to their defaults; nothing otherwise."""
        if board != BOARD_SDI or self.sdi_advanced not in ids or not before or values.get(self.sdi_advanced, 0):
            return {}
        return {pid: v for pid, v in self.sdi_defaults.items() if values.get(pid, 0) != v}
