"""A simulated unit of the Avocet families: a small parameter table behind the HvMsg control
service, banks and presets, reports, an HvMsg meter stream and the faults a test asks for.

The message layouts are the unit's (word 0 the command, word 1 the message's length in words
with the two header words, then the arguments); texts lie four characters to a word with the
first character in the least significant byte. Built on the shared network device (device.py).
"""

import os
import shutil
import tempfile
import xml.etree.ElementTree as ET
from dataclasses import dataclass, field

from . import wire
from .control import HELP, Controller, _int, _onoff
from .device import SimDevice

CONTROL_BASE = 0x1000       # address of control parameter 0; parameter n at + 4n
STATUS_BASE = 0x2000        # address of status parameter 0

NAME_WORDS = 8              # a 32-byte name field
COMMENT_WORDS = 16          # a 64-byte comment field
REPORT_WORDS = 72           # a 288-byte program report
HEADER_REPLY_WORDS = 32     # {18, 32, ..., algorithm type in word 31}
MAX_PRESETS_PER_REQUEST = 100

CMD_WRITE = 1
CMD_READ = 2
CMD_METER = 8
CMD_BANK_INFO = 17
CMD_PRESET_HEADER = 18
CMD_RECALL = 19
CMD_STORE = 20
CMD_DELETE = 21
CMD_NAME = 22
CMD_BANK = 27
CMD_PROGRAM_REPORT = 30
CMD_SHORT_TERM_OVER = 31

DEFAULT_UNKNOWN_ID = 25     # below 32, so a well-formed header, but no command the program knows

# Bank command (word 5 of command 27): what the unit does with the bank (type, id, number).
BANK_TO_FILE = 0
FILE_TO_BANK = 1
CLEAN_UP = 2
DELETE_BANK = 3
# Result words of a bank command.
BANK_OK = 0
BANK_MISSING = 1            # no such bank
BANK_FILE_BAD = 2           # the unit's bank file is missing, unreadable or of another type
BANK_UNKNOWN_COMMAND = 4
# The unit's bank file per unit preset type, in the root of its file system.
UNIT_BANK_FILES = {0: "Usr_Sce_0.xml", 1: "Usr_Rou_0.xml", 2: "Usr_Pro_0.xml", 3: "Usr_Met_0.xml"}
MAX_BANK_FILE = 1 << 20     # a larger file is not a bank file


@dataclass(frozen=True)
class UnitParam:
    """One parameter of the table: its address, how many words it spans, what it is."""
    address: int
    name: str
    value: object           # an int, or a str for a text parameter
    words: int = 1

    def start_words(self):
        if isinstance(self.value, str):
            return wire.text_to_words(self.value, self.words)
        return [self.value & 0xFFFFFFFF]


# The small table a test family mirrors (README-net.md lists it).
UNIT_PARAMS = (
    UnitParam(CONTROL_BASE + 0x00, "control version", 0x00000102),
    UnitParam(CONTROL_BASE + 0x04, "gain", -12),
    UnitParam(CONTROL_BASE + 0x08, "mode", 2),
    UnitParam(CONTROL_BASE + 0x0C, "bypass", 0),
    UnitParam(CONTROL_BASE + 0x10, "name", "Abcd", words=4),
    UnitParam(STATUS_BASE + 0x00, "software version", 0x00014601),
    UnitParam(STATUS_BASE + 0x04, "status", 0),
)

METER_ADDRESS = STATUS_BASE + 4 * 100   # status parameters 100.. carry the meters
METER_VALUES = 8


def table_words(params=UNIT_PARAMS):
    """address -> word for every word of the table."""
    out = {}
    for p in params:
        for i, w in enumerate(p.start_words()):
            out[p.address + 4 * i] = w
    return out


def table_holds(params, address, count):
    """True when every one of `count` words from `address` lies in a parameter of the table."""
    held = set(table_words(params))
    return all(((address + 4 * i) & 0xFFFFFFFF) in held for i in range(count))


@dataclass
class Preset:
    name: str
    comment: str = ""
    algorithm: int = 1
    words: dict = None          # a stored preset's edit words (program id -> value), where kept


@dataclass
class Bank:
    """One bank of a unit preset type: id 0 factory, id 1 user."""
    name: str
    count: int
    groups: list
    presets: dict = field(default_factory=dict)     # number -> Preset


def start_banks():
    """(unit preset type, id, bank number) -> Bank; every other bank does not exist."""
    return {
        (0, 0, 0): Bank("Factory Scenes", 10, ["Basic"],
                        {0: Preset("Default", "Start here", 1), 1: Preset("Speech", "", 2),
                         2: Preset("Music", "", 3)}),
        (0, 1, 0): Bank("User Scenes", 32, ["User A", "User B", "User C"],
                        {0: Preset("Abcd", "My own scene", 1)}),
        (1, 0, 0): Bank("Factory Routing", 10, ["Routes"],
                        {0: Preset("Straight", "", 0), 1: Preset("Swapped", "", 0)}),
        (1, 1, 0): Bank("User Routing", 32, ["User A", "User B", "User C"]),
    }


# --- bank files (pure) -----------------------------------------------------------

def bank_to_xml(ptype, pid, number, bank):
    """The unit's bank file: the bank's name, groups and used presets."""
    root = ET.Element("Bank", type=str(ptype), id=str(pid), number=str(number), name=bank.name,
                      count=str(bank.count))
    for g in bank.groups:
        ET.SubElement(root, "Group", name=g)
    for n in sorted(bank.presets):
        p = bank.presets[n]
        ET.SubElement(root, "Preset", number=str(n), name=p.name, comment=p.comment, algorithm=str(p.algorithm))
    return ET.tostring(root, encoding="utf-8", xml_declaration=True) + b"\n"


def bank_from_xml(data, ptype, count):
    """{number: Preset} from a bank file of unit preset type `ptype`, presets 0..count-1 only;
    None when the file is not such a bank file."""
    if len(data) > MAX_BANK_FILE or b"<!DOCTYPE" in data or b"<!ENTITY" in data:
        return None
    try:
        root = ET.fromstring(data)
        if root.tag != "Bank" or int(root.get("type", "-1")) != ptype:
            return None
        presets = {}
        for e in root.findall("Preset"):
            n = int(e.get("number", "-1"))
            if not 0 <= n < count:
                return None
            presets[n] = Preset(e.get("name", "")[:31], e.get("comment", "")[:63], int(e.get("algorithm", "0")))
        return presets
    except (ET.ParseError, ValueError):
        return None


# --- replies (pure) ------------------------------------------------------------

def bank_info_reply(ptype, pid, number, bank):
    """Reply 17: type, id, bank number, preset count, valid flag, name, one group name per ten
    presets. A bank that does not exist answers valid 0, count 0 and an empty name."""
    if bank is None:
        return [CMD_BANK_INFO, 7 + NAME_WORDS, ptype, pid, number, 0, 0] + [0] * NAME_WORDS
    groups = [(bank.groups[i] if i < len(bank.groups) else "") for i in range(bank.count // 10)]
    words = [ptype, pid, number, bank.count, 1] + wire.text_to_words(bank.name, NAME_WORDS)
    for g in groups:
        words += wire.text_to_words(g, NAME_WORDS)
    return [CMD_BANK_INFO, len(words) + 2] + words


def preset_header_reply(ptype, pid, number, preset_number, preset):
    """Reply 18: type, id, bank, preset number, used flag, name, comment, algorithm type."""
    used = preset is not None
    words = ([ptype, pid, number, preset_number, 1 if used else 0]
             + wire.text_to_words(preset.name if used else "", NAME_WORDS)
             + wire.text_to_words(preset.comment if used else "", COMMENT_WORDS)
             + [preset.algorithm if used else 0])
    return [CMD_PRESET_HEADER, len(words) + 2] + words


def program_report_reply(engine, value):
    """Reply 30: engine, value, then a 288-byte report; report word i is engine * 1000 + i."""
    return [CMD_PROGRAM_REPORT, 4 + REPORT_WORDS, engine, value] + [engine * 1000 + i for i in range(REPORT_WORDS)]


def short_term_over_reply(engine, value):
    """Reply 31: engine, value, then words 4 to 8 of the record, 1000 * engine + 4 .. + 8."""
    return [CMD_SHORT_TERM_OVER, 9, engine, value] + [engine * 1000 + i for i in range(4, 9)]


def meter_message(address, values):
    """Meter message {8, n + 3, address, n values}."""
    return [CMD_METER, len(values) + 3, address & 0xFFFFFFFF] + [v & 0xFFFFFFFF for v in values]


def unknown_message(msg_id):
    """{ID, 3, 0xFFFFFFFF}: its last word can start no message, so a reader that drops an ID of
    32 or more word by word does not take the next message's first word for a length."""
    return [msg_id, 3, 0xFFFFFFFF]


def split_point(count, at=None):
    """Where a message of `count` words is cut into two frames: `at` when it leaves both parts
    non-empty, else in the middle."""
    if at is not None and 0 < at < count:
        return at
    return max(1, count // 2)


# --- the unit --------------------------------------------------------------------

class AvocetUnit(SimDevice):
    """The network device of kind avocet, playing one unit with the table above."""

    bank_files = UNIT_BANK_FILES        # unit preset type -> its user-bank file

    def __init__(self, cfg, log, options=None):
        super().__init__(cfg, log)
        self.hvwords.update(table_words())
        self.banks = start_banks()
        self.meter_address = METER_ADDRESS
        self.meter_port = 5017          # meters go to this port of the log-on's sender (0: its port)
        self.meters_on = True
        self.answer_27 = True
        self.withhold_27 = set()        # bank commands left unanswered (all of them: answer_27 False)
        self.bank_fail = {}             # bank command -> result word it answers instead
        self.split_mode = None          # None, "on" (every reply) or "once" (the next reply)
        self.split_at = None
        self.split_gap_ms = 100
        self.unknown_first = None       # an id sent before the first reply on each connection
        self.drop_after_ms = 0
        self.ftp = None                 # netsim.ftp.FtpService, when started with a login
        self.own_files = None           # the unit's file system when no file-transfer service serves one
        if options is not None:
            self.meter_port = options.meter_port
            self.meter_address = options.meter_address
            self.meters_on = not options.no_meters
            self.answer_27 = not options.no_reply_27
            self.split_mode = "on" if options.split else None
            self.split_at = options.split_at
            self.split_gap_ms = options.split_gap_ms
            self.unknown_first = options.unknown_id
            self.drop_after_ms = options.drop_after_ms
        self.split_defaults = (self.split_at, self.split_gap_ms)

    # -- ports and lifetime -----------------------------------------------------

    def describe(self):
        return super().describe() + " ftp=%d" % (self.ftp.port if self.ftp else 0)

    def ready_ports(self):
        return super().ready_ports() + [self.ftp.port if self.ftp else 0]

    async def close(self):
        await super().close()
        if self.ftp is not None:
            self.ftp.stop()
        if self.own_files is not None:
            shutil.rmtree(self.own_files, ignore_errors=True)

    # -- connections --------------------------------------------------------------

    def on_accept(self, conn):
        if conn.svc != wire.SVC_HVMSG:
            return
        conn.unknown_pending = self.unknown_first
        if self.drop_after_ms > 0:
            conn.later(self.drop_after_ms, self.drop_connection, conn)

    def drop_connection(self, conn):
        self.ev(conn.name, "drop-after %d" % self.drop_after_ms)
        conn.drop()

    def send_unknown(self, conn, msg_id):
        self.ev(conn.name, "unknown-id %d" % msg_id)
        conn.send_words(unknown_message(msg_id))

    def send_reply(self, conn, words):
        if conn.held is not None:
            conn.held.append(lambda: self.send_reply(conn, words))
            return
        pending = getattr(conn, "unknown_pending", None)
        if pending is not None:
            conn.unknown_pending = None
            self.send_unknown(conn, pending)
        if self.split_mode is None or len(words) < 2:
            conn.send_words(words)
            return
        if self.split_mode == "once":
            self.split_mode = None
        k = split_point(len(words), self.split_at)
        self.ev(conn.name, "split %d+%d" % (k, len(words) - k))
        conn.send_words(words[:k])
        conn.hold()

        def rest():
            conn.send(wire.hvmsg_frame(conn.svc, words[k:]), through=True)
            conn.release()

        conn.later(self.split_gap_ms, rest)

    # -- HvMsg control ----------------------------------------------------------

    def handle_hvmsg(self, conn, words):
        cmd = words[0]
        if (wire.SVC_HVMSG, cmd) in self.canned:
            super().handle_hvmsg(conn, words)
            return
        args = words[2:]
        if self.own_hvmsg(conn, cmd, args):
            return
        if cmd in (CMD_WRITE, CMD_READ):
            self.check_table(conn, cmd, args)
            super().handle_hvmsg(conn, words)
        elif cmd == CMD_BANK_INFO and len(args) >= 3:
            ptype, pid, number = args[:3]
            bank = self.banks.get((ptype, pid, number))
            self.ev(conn.name, "bank-info %d %d %d%s" % (ptype, pid, number, "" if bank else " none"))
            self.respond(conn, cmd, lambda: bank_info_reply(ptype, pid, number, bank))
        elif cmd == CMD_PRESET_HEADER and len(args) >= 5:
            self.preset_headers(conn, *args[:5])
        elif cmd in (CMD_RECALL, CMD_STORE) and len(args) >= 5:
            self.preset_command(conn, cmd, args[:5])
        elif cmd == CMD_DELETE and len(args) >= 4:
            self.preset_command(conn, cmd, args[:4])
        elif cmd == CMD_NAME and len(args) >= 4 + NAME_WORDS:
            self.preset_command(conn, cmd, args[:4], wire.words_to_text(args[4:4 + NAME_WORDS]))
        elif cmd == CMD_BANK and len(args) >= 4:
            self.ev(conn.name, "bank-command type=%d id=%d number=%d cmd=%d" % tuple(args[:4]))
            if not self.answer_27 or args[3] in self.withhold_27:
                self.ev(conn.name, "no-reply %d" % cmd)
                return
            result = self.bank_command(*args[:4])
            result = self.bank_fail.get(args[3], result)
            self.ev(conn.name, "bank-result %d" % result)
            self.respond(conn, cmd, lambda: [CMD_BANK, 7] + args[:4] + [self.rule_status(conn.svc, cmd, result)])
        elif cmd == CMD_PROGRAM_REPORT and len(args) >= 2:
            self.respond(conn, cmd, lambda: program_report_reply(args[0], args[1]))
        elif cmd == CMD_SHORT_TERM_OVER and len(args) >= 2:
            self.respond(conn, cmd, lambda: short_term_over_reply(args[0], args[1]))
        else:
            self.ev(conn.name, "unanswered %d len=%d" % (cmd, len(words)))

    def own_hvmsg(self, conn, cmd, args):
        """A unit of another family answers its own requests here first: True when it did."""
        return False

    def ftp_stall(self, args):
        """`preset-stall once|always|off [get|put] [after=N]`: bank-file transfers stop in the middle."""
        from .ftp import Stall
        if self.ftp is None:
            raise ValueError("no file-transfer service")
        if not args or args[0] not in ("once", "always", "off"):
            raise ValueError("expected once|always|off [get|put] [after=N]")
        ways, after = ("get", "put"), None
        for opt in args[1:]:
            if opt in ("get", "put"):
                ways = (opt,)
            elif opt.startswith("after="):
                after = max(0, _int(opt[6:]))
            else:
                raise ValueError("unknown option %s" % opt)
        self.ftp.stall = None if args[0] == "off" else Stall(args[0], ways, after)
        self.ev("ftp", "preset-stall %s" % " ".join(args))

    def files_root(self):
        """The unit's file system: the file-transfer folder, else a folder of its own."""
        if self.ftp is not None:
            return self.ftp.root
        if self.own_files is None:
            self.own_files = tempfile.mkdtemp(prefix="avocet-files-")
        return self.own_files

    def bank_command(self, ptype, pid, number, command):
        """Carries out a bank command on the unit's banks and its bank file; the result word."""
        bank = self.banks.get((ptype, pid, number))
        root = self.files_root()
        name = self.bank_files.get(ptype)
        path = os.path.join(root, name) if name is not None else None
        if command == DELETE_BANK:
            if bank is None:
                return BANK_MISSING
            bank.presets.clear()
            return BANK_OK
        if command not in (BANK_TO_FILE, FILE_TO_BANK, CLEAN_UP):
            return BANK_UNKNOWN_COMMAND
        if command == CLEAN_UP:
            if path is not None and os.path.exists(path):
                os.unlink(path)
            return BANK_OK
        if bank is None or path is None:
            return BANK_MISSING
        if command == BANK_TO_FILE:
            with open(path, "wb") as f:
                f.write(bank_to_xml(ptype, pid, number, bank))
            return BANK_OK
        try:
            with open(path, "rb") as f:
                data = f.read(MAX_BANK_FILE + 1)
        except OSError:
            return BANK_FILE_BAD
        presets = bank_from_xml(data, ptype, bank.count)
        if presets is None:
            return BANK_FILE_BAD
        bank.presets = presets
        return BANK_OK

    def check_table(self, conn, cmd, args):
        """Notes reads and writes that reach past the table; they are still served."""
        if len(args) < 2 and cmd == CMD_READ:
            return
        address = args[0] if args else 0
        count = args[1] if cmd == CMD_READ else len(args) - 1
        if not table_holds(UNIT_PARAMS, address, min(count, wire.HVMSG_MAX_WORDS)):
            self.ev(conn.name, "outside %s 0x%x+%d" % ("read" if cmd == CMD_READ else "write", address, count))

    def preset_headers(self, conn, ptype, pid, number, first, count):
        bank = self.banks.get((ptype, pid, number))
        if bank is None:
            self.ev(conn.name, "preset-header %d %d %d none" % (ptype, pid, number))
            return
        last = min(first + min(count, MAX_PRESETS_PER_REQUEST), bank.count)
        self.ev(conn.name, "preset-header %d %d %d %d..%d" % (ptype, pid, number, first, last - 1))
        for n in range(first, last):
            preset = bank.presets.get(n)
            self.respond(conn, CMD_PRESET_HEADER,
                         lambda n=n, p=preset: preset_header_reply(ptype, pid, number, n, p))

    def preset_command(self, conn, cmd, args, name=None):
        """Recall, store, delete and name act on the bank (type, id, bank) of the command.
        The result word is 0, or 1 when the bank or (for a recall) the preset is missing."""
        ptype, pid, number, preset_number = args[:4]
        bank = self.banks.get((ptype, pid, number))
        ok = bank is not None and 0 <= preset_number < bank.count
        if ok and cmd == CMD_RECALL:
            ok = preset_number in bank.presets
        elif ok and cmd == CMD_STORE:
            bank.presets[preset_number] = self.stored_preset(args, bank.presets.get(preset_number))
        elif ok and cmd == CMD_DELETE:
            bank.presets.pop(preset_number, None)
        elif ok and cmd == CMD_NAME:
            self.name_command(bank, preset_number, name)
        self.ev(conn.name, "preset-command %d %s%s" % (cmd, " ".join(str(a) for a in args),
                                                       "" if ok else " failed"))
        result = self.rule_status(conn.svc, cmd, self.command_result(cmd, ptype, ok))
        self.respond(conn, cmd, lambda: [cmd, len(args) + 3] + list(args) + [result])
        if ok and result == 0:
            self.preset_done(cmd, args)

    def stored_preset(self, args, old):
        """The preset a store (args of command 20) leaves in its place (old: the one there, or None)."""
        return old or Preset("Preset %d" % args[3])

    def name_command(self, bank, number, name):
        """Command 22 on an existing bank: names preset `number`."""
        bank.presets.setdefault(number, Preset("")).name = name

    def preset_done(self, cmd, args):
        """After a recall, store, delete or name command the unit carried out and answered 0."""

    def command_result(self, cmd, ptype, ok):
        """The result word of a preset command the unit carried out (ok) or could not."""
        return 0 if ok else 1

    # -- meters -----------------------------------------------------------------

    def meter_burst(self, svc):
        if svc != wire.SVC_HVMETER:
            return super().meter_burst(svc)
        if not self.meters_on:
            return []
        values = self.hvmeter_words
        if values is None:
            values = [(self.meter_counter * 3 + i * 7) % 1000 for i in range(METER_VALUES)]
        return [wire.hvmsg_frame(svc, meter_message(self.meter_address, values))]

    def send_meter(self, svc, raw, addr):
        if svc == wire.SVC_HVMETER and self.meter_port:
            addr = (addr[0], self.meter_port)
        super().send_meter(svc, raw, addr)


AVOCET_HELP = HELP + """
  meters on|off             withhold the meter stream (subscriptions are kept)
  split on|off|once [at=K] [gap=MS]   send replies as two frames, the second MS later
  unknown-id [ID]           send {ID, 3, 0xFFFFFFFF} on every control connection now (default 25)
  no-reply-27 on|off [CMD...]   leave bank commands (27) unanswered (only bank commands CMD...)
  bank-fail CMD RESULT|off  bank command CMD answers RESULT (its work is still done)
  drop-after MS             drop each new control connection MS after it was accepted (0: never)
  ftp-fail on|off           refuse every file transfer (550)
  ftp-cut N|off             the next get sends N bytes, then the file-transfer session drops
  ftp-cut-put N|off         the next put keeps N bytes, then the file-transfer session drops
  preset-stall once|always|off [get|put] [after=N]
                            the next / every fetch or store of a bank file stops after N bytes and stays open"""


class AvocetController(Controller):
    help_text = AVOCET_HELP

    def apply(self, d, cmd, args):
        if cmd == "meters":
            d.meters_on = _onoff(args)
            d.ev("hvmeter", "meters %s" % args[0])
        elif cmd == "split":
            if not args or args[0] not in ("on", "off", "once"):
                raise ValueError("expected on|off|once")
            d.split_mode = None if args[0] == "off" else args[0]
            d.split_at, d.split_gap_ms = d.split_defaults
            for opt in args[1:]:
                if opt.startswith("at="):
                    d.split_at = _int(opt[3:])
                elif opt.startswith("gap="):
                    d.split_gap_ms = max(0, _int(opt[4:]))
                else:
                    raise ValueError("unknown option %s" % opt)
        elif cmd == "unknown-id":
            msg_id = _int(args[0]) if args else DEFAULT_UNKNOWN_ID
            for c in d.conns(wire.SVC_HVMSG):
                d.send_unknown(c, msg_id)
        elif cmd == "no-reply-27":
            on = _onoff(args[:1])
            commands = {_int(a) for a in args[1:]}
            if not on:
                d.answer_27, d.withhold_27 = True, set()
            elif commands:
                d.withhold_27 |= commands
            else:
                d.answer_27 = False
        elif cmd == "bank-fail":
            if args[1] == "off":
                d.bank_fail.pop(_int(args[0]), None)
            else:
                d.bank_fail[_int(args[0])] = _int(args[1]) & 0xFFFFFFFF
        elif cmd == "drop-after":
            d.drop_after_ms = max(0, _int(args[0]))
        elif cmd == "ftp-fail":
            if d.ftp is None:
                raise ValueError("no file-transfer service")
            d.ftp.fail = _onoff(args)
        elif cmd == "ftp-cut":
            if d.ftp is None:
                raise ValueError("no file-transfer service")
            d.ftp.cut = None if args == ["off"] else max(0, _int(args[0]))
        elif cmd == "ftp-cut-put":
            if d.ftp is None:
                raise ValueError("no file-transfer service")
            d.ftp.cut_put = None if args == ["off"] else max(1, _int(args[0]))
        elif cmd == "preset-stall":
            d.ftp_stall(args)
        else:
            return super().apply(d, cmd, args)
        return None
