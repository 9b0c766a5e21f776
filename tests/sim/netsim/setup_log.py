"""What a simulated four-engine unit (the Plover, the Osprey) does with its I/O, remote-control,
network and label words (`setup_words`, a unit_setup.SetupWords) and its status words
(`status_keys`): each write logged by name, the SDI board's advanced switch turned off setting its
fields back, and the status, switch and GPI voltage words set by command and pushed."""

from . import wire
from .control import _int
from .heron import to_word


class SetupLog:
    """A mixin before PresetLibrary and HeronUnit: `setup_words`, `status_keys` {key: (id, value
    names)}, `gpi_voltage_id` (GPI 1's measured voltage) and the board word come from the family's
    class."""

    setup_words = None
    status_keys = {}
    status_ids = ()               # further ids `KEY=V` takes by number
    gpi_voltage_id = 2034

    def text_of(self, pid, nwords):
        return wire.words_to_text([to_word(self.values.get(pid + i, 0)) for i in range(nwords)])

    def setup_written(self, conn, ids):
        """I/O, remote, network, identifier and label words of a write, each logged by name
        (`io aes-advanced = 0`, `net address = 127.0.0.9`, `text label output 9 = "..."`); the SDI
        board's advanced switch turned off sets the advanced fields back, each pushed."""
        board = self.values.get(self.board_id, 0)
        words = self.setup_words
        for line in words.written_lines(self.values, ids, self.text_of, board):
            self.ev(conn.name, line)
        names = words.names_of(board)
        for pid, v in sorted(words.advanced_off(board, self.advanced_before, self.values, ids).items()):
            self.heron_set(pid, [v])
            self.ev(conn.name, "io default %s = %d" % (names[pid], v))

    def heron_write(self, conn, address, values):
        self.advanced_before = self.values.get(self.setup_words.sdi_advanced, 0)
        super().heron_write(conn, address, values)

    def gpi_voltage(self, args):
        """gpi-voltage N MV: GPI N's measured voltage (2034 + N - 1, 0..6000) stored and pushed."""
        if len(args) != 2 or not 1 <= _int(args[0]) <= 4 or not 0 <= _int(args[1]) <= 6000:
            raise ValueError("expected N (1..4) MV (0..6000)")
        return "0x%x" % self.heron_set(self.gpi_voltage_id + _int(args[0]) - 1, [_int(args[1])])

    def family_command(self, cmd, args):
        """`status KEY=V...` and `gpi-voltage N MV`; the next class's commands otherwise."""
        if cmd == "status":
            return self.set_status(args)
        if cmd == "gpi-voltage":
            return self.gpi_voltage(args)
        return super().family_command(cmd, args)

    def set_status(self, words):
        """KEY=V...: status and switch words (`status_keys` by name, with a value by number or by its
        name; `status_ids` by number) stored and each pushed as an unasked read reply."""
        return push_status(self, words, self.status_keys, self.status_ids)


def push_status(unit, words, status_keys, status_ids=()):
    """KEY=V... on a unit: the words (`status_keys` {key: (id, value names)} by name, a value by
    number or by its name; `status_ids` by number) stored and each pushed as an unasked read reply,
    in the order given; the answer "ID=V ..."."""
    changes = []
    for w in words:
        key, sep, value = w.partition("=")
        if sep and key in status_keys:
            pid, names = status_keys[key]
            changes.append((pid, names.index(value) if value in names else _int(value)))
        elif sep and key.isdigit() and int(key) in status_ids:
            changes.append((int(key), _int(value)))
        else:
            raise ValueError("expected KEY=V with KEY %s%s" % (", ".join(status_keys),
                                                               " or an id" if status_ids else ""))
    if not changes:
        raise ValueError("nothing to set")
    for pid, v in changes:
        unit.heron_set(pid, [v])
    return " ".join("%d=%d" % c for c in changes)
