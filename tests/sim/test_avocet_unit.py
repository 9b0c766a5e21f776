"""Self-tests of the simulated Avocet unit: reply layouts against hand-worked words, then the
unit over loopback (discovery, control link, meters, file transfer and every fault switch)."""

import ftplib
import hashlib
import io
import os
import shlex
import socket
import struct
import subprocess
import tempfile
import time
import unittest

import avocet_unit
from netsim import avocet, wire
from test_net_device import (NAMESPACE_SETUP, PYTHON, RUN_WAIT, WAIT, Sim, collect, collect_until, connect, drain,
                             recv_frame, recv_words, udp_client)

HERE = os.path.dirname(os.path.abspath(__file__))


class UnitSim(Sim):
    SCRIPT = "avocet_unit.py"

    @staticmethod
    def run_inprocess(argv, hooks):
        return avocet_unit.run(avocet_unit.parse_args(argv), hooks)


def signed_on(sim, **kw):
    """A control connection whose sign-on has been read."""
    s = connect(sim.addr(), sim.port("hvmsg"), **kw)
    assert recv_words(s, skip_keepalives=False)[1][:2] == [0, 3]
    return s


# (first status id, its HvMsg address) of each unit family; control words start at 0x1000.
STATUS_ADDRESSES = {"heron": (2000, 0x2000), "plover": (2000, 0x2000), "ibis": (10000, 0x20000)}


def word_address(family, pid):
    """The HvMsg address of a program id of a unit of `family`."""
    first, base = STATUS_ADDRESSES[family]
    return 0x1000 + 4 * pid if pid < first else base + 4 * (pid - first)


def write_words(s, family, pid, values):
    """The program's write of `values` from program id `pid` on."""
    s.sendall(wire.hvmsg_frame(6, [1, len(values) + 3, word_address(family, pid)] + list(values)))


def ask(s, words):
    s.sendall(wire.hvmsg_frame(6, words))
    return recv_words(s)[1]


def assert_refused(test, address, cases):
    """Each (label, arguments) of `cases` ends the simulator with the usage status 2."""
    for label, args in cases:
        with test.subTest(label):
            done = subprocess.run([PYTHON, os.path.join(HERE, "avocet_unit.py"), "--bind", address] + args,
                                  capture_output=True, text=True, timeout=RUN_WAIT)
            test.assertEqual(done.returncode, 2, done.stderr)


def assert_dropped(test, s, seconds=5):
    """The unit closes the connection `s` (within `seconds`)."""
    s.settimeout(seconds)
    with test.assertRaises((ConnectionError, socket.timeout, OSError)):
        while True:
            if not s.recv(4096):
                raise ConnectionError("closed")


def is_keepalive(words):
    return words in ([0, 2], [0, 3, words[-1]])


class Layouts(unittest.TestCase):
    def test_text_parameter_word(self):
        # "Abcd": 'A' in the least significant byte, the word big-endian on the wire.
        words = avocet.table_words()
        self.assertEqual([words[0x1010 + 4 * i] for i in range(4)], [0x64636241, 0, 0, 0])
        self.assertEqual(wire.words_to_bytes([0x64636241]), bytes.fromhex("64636241"))

    def test_replies(self):
        bank = avocet.Bank("Bk", 20, ["G1"], {})
        name = [0x6B42, 0, 0, 0, 0, 0, 0, 0]
        cases = [
            ("bank with two groups, the second unnamed", avocet.bank_info_reply(0, 1, 0, bank),
             [17, 31, 0, 1, 0, 20, 1] + name + [0x3147] + [0] * 7 + [0] * 8),
            ("missing bank", avocet.bank_info_reply(3, 0, 9, None), [17, 15, 3, 0, 9, 0, 0] + [0] * 8),
            ("unused preset", avocet.preset_header_reply(1, 1, 0, 5, None), [18, 32, 1, 1, 0, 5, 0] + [0] * 25),
            ("used preset", avocet.preset_header_reply(0, 0, 0, 2, avocet.Preset("Bk", "c", 7)),
             [18, 32, 0, 0, 0, 2, 1] + name + [0x63] + [0] * 15 + [7]),
            ("short-term over", avocet.short_term_over_reply(2, 9), [31, 9, 2, 9, 2004, 2005, 2006, 2007, 2008]),
            ("meter message", avocet.meter_message(0x2190, [1, -1]), [8, 5, 0x2190, 1, 0xFFFFFFFF]),
        ]
        for label, got, expected in cases:
            with self.subTest(label):
                self.assertEqual(got, expected)
                self.assertEqual(got[1], len(got))
        report = avocet.program_report_reply(1, 3)
        self.assertEqual((report[:6], report[-1], len(report)), ([30, 76, 1, 3, 1000, 1001], 1071, 76))

    def test_split_point(self):
        for count, at, expected in ((11, None, 5), (2, None, 1), (11, 2, 2), (11, 11, 5), (11, 0, 5), (3, 1, 1)):
            with self.subTest(count=count, at=at):
                self.assertEqual(avocet.split_point(count, at), expected)

    def test_login_file(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "login")
            for text, expected in (("u\np w\n", ("u", "p w")), ("u\r\np\r\n", ("u", "p")),
                                   ("u\n", None), ("\npass\n", None)):
                with self.subTest(text=text):
                    with open(path, "w") as f:
                        f.write(text)
                    from netsim.ftp import read_login
                    self.assertEqual(read_login(path), expected)


class Unit(unittest.TestCase):
    """One unit in this process, steered through its control socket; every test leaves it as it found it."""

    @classmethod
    def setUpClass(cls):
        cls.meter_sink = udp_client("127.0.0.1")
        cls.login = tempfile.NamedTemporaryFile("w", delete=False)
        cls.login.write("helm\nsecret word\n")
        cls.login.close()
        cls.root = tempfile.TemporaryDirectory(prefix="avocet-root-")
        cls.sim = UnitSim("--name", "Unit_Heron_7", "--device-id", "0x005C0101", "--keepalive-ms", "60",
                          "--meter-ms", "30", "--meter-port", str(cls.meter_sink.getsockname()[1]),
                          "--ftp-port", "0", "--ftp-login", cls.login.name, "--ftp-root", cls.root.name,
                          address="127.0.0.61", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()
        cls.meter_sink.close()
        os.unlink(cls.login.name)
        cls.root.cleanup()

    def tearDown(self):
        for line in ("reply-clear", "split off", "no-reply-27 off", "meters on", "drop-after 0",
                     "signon on", "ftp-fail off", "meter-default"):
            self.sim.control(line)

    def test_discovery_reply_bytes(self):
        with udp_client() as u:
            u.sendto(wire.build_discovery_request("Hv Helm", 1), (self.sim.addr(), self.sim.ports[0]))
            got = {d[16:20]: d for d, _ in collect(u, 2.0, want=3)}
        tail = b"Unit_Heron_7" + bytes(52) + b"Simulated processor" + bytes(45) + bytes(8)
        for svc, flags in ((6, 0), (7, 0), (8, 1)):
            with self.subTest(service=svc):
                port = self.sim.port(wire.service_name(svc))
                expected = (bytes.fromhex("12345678 005C0101") + struct.pack(">HH", port, 0)
                            + struct.pack(">II", flags, svc) + tail)
                self.assertEqual(len(expected), 156)
                self.assertEqual(got.get(struct.pack(">I", svc)), expected)

    def test_read_write_framing(self):
        with signed_on(self.sim) as s:
            s.sendall(wire.hvmsg_frame(6, [2, 4, 0x1000, 8]))
            raw = wire.frame(*recv_frame(s))
            while raw[4:8] == bytes(4):     # keepalives
                raw = wire.frame(*recv_frame(s))
            self.assertEqual(raw, bytes.fromhex(
                "0006002c 00000002 0000000b 00001000 00000102 fffffff4 00000002 00000000"
                " 64636241 00000000 00000000 00000000"))
            # A write split over two frames counts once its length word is satisfied.
            text = wire.text_to_words("Wxyz12", 4)
            s.sendall(wire.hvmsg_frame(6, [1, 9, 0x1008, 5, 1]) + wire.hvmsg_frame(6, text))
            self.assertEqual(ask(s, [2, 4, 0x1008, 6]), [2, 9, 0x1008, 5, 1] + text)
            self.assertEqual(ask(s, [2, 4, 0x2000, 2]), [2, 5, 0x2000, 0x14601, 0])
            self.assertEqual(ask(s, [2, 4, 0x3000, 1]), [2, 4, 0x3000, 0])
            s.sendall(wire.hvmsg_frame(6, [1, 7, 0x1008, 2, 0, 0x64636241, 0]))
        self.sim.wait_log("EV", "hvmsg", "outside read 0x3000+1")
        self.assertIn("00060010000000020000000400001000" "00000008", [r[4] for r in self.sim.log_lines("RX", "hvmsg")])

    def test_bank_preset_and_report_commands(self):
        name = wire.text_to_words("User Scenes", 8)
        cases = [
            ("bank information", [17, 5, 0, 1, 0], [[17, 39, 0, 1, 0, 32, 1] + name
                                                    + sum((wire.text_to_words(g, 8) for g in ("User A", "User B", "User C")), [])]),
            ("missing bank", [17, 5, 2, 0, 0], [[17, 15, 2, 0, 0, 0, 0] + [0] * 8]),
            ("preset headers past the bank's end", [18, 7, 0, 0, 0, 8, 5],
             [avocet.preset_header_reply(0, 0, 0, 8, None), avocet.preset_header_reply(0, 0, 0, 9, None)]),
            ("recall", [19, 7, 0, 0, 0, 1, 0], [[19, 8, 0, 0, 0, 1, 0, 0]]),
            ("recall of an unused preset", [19, 7, 0, 0, 0, 7, 1], [[19, 8, 0, 0, 0, 7, 1, 1]]),
            ("bank command", [27, 6, 1, 1, 0, 3], [[27, 7, 1, 1, 0, 3, 0]]),
            ("program report", [30, 4, 2, 5], [avocet.program_report_reply(2, 5)]),
            ("short-term over", [31, 4, 3, 0x10000], [[31, 9, 3, 0x10000, 3004, 3005, 3006, 3007, 3008]]),
        ]
        with signed_on(self.sim) as s:
            for label, request, replies in cases:
                with self.subTest(label):
                    s.sendall(wire.hvmsg_frame(6, request))
                    self.assertEqual([recv_words(s)[1] for _ in replies], replies)
            # Store, name and delete change what the headers say; the last request shows nothing was left over.
            self.assertEqual(ask(s, [20, 7, 1, 1, 0, 4, 0]), [20, 8, 1, 1, 0, 4, 0, 0])
            self.assertEqual(ask(s, [22, 14, 1, 1, 0, 4] + wire.text_to_words("Abcd", 8)),
                             [22, 7, 1, 1, 0, 4, 0])
            self.assertEqual(ask(s, [18, 7, 1, 1, 0, 4, 1]),
                             avocet.preset_header_reply(1, 1, 0, 4, avocet.Preset("Abcd", "", 1)))
            self.assertEqual(ask(s, [21, 6, 1, 1, 0, 4]), [21, 7, 1, 1, 0, 4, 0])
            self.assertEqual(ask(s, [18, 7, 1, 1, 0, 4, 1]), avocet.preset_header_reply(1, 1, 0, 4, None))
            # A bank that does not exist has no headers: the next reply is the read's.
            s.sendall(wire.hvmsg_frame(6, [18, 7, 9, 9, 9, 0, 1]))
            self.assertEqual(ask(s, [2, 4, 0x100C, 1]), [2, 4, 0x100C, 0])

    def test_meters_go_to_the_meter_port_until_log_off(self):
        sink = self.meter_sink
        drain(sink)
        with signed_on(self.sim), udp_client() as u:
            target = (self.sim.addr(), self.sim.port("hvmeter"))
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), target)
            self.sim.control("hvmeter-words 10 -20")
            expected = wire.hvmsg_frame(8, [8, 5, avocet.METER_ADDRESS, 10, 0xFFFFFFEC])
            got = collect_until(sink, lambda d: d == expected)
            self.assertTrue(all(sender == target for _, sender in got))
            self.assertEqual(collect(u, 0.1), [])      # nothing to the log-on's own port
            self.sim.control("meters off")
            drain(sink)
            self.assertEqual(collect(sink, 0.2), [])
            self.sim.control("meters on")
            collect_until(sink, lambda d: d == expected)
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(0)), target)
            self.sim.wait_log("EV", "hvmeter", "logoff %s:%d" % u.getsockname())
            drain(sink)
            self.assertEqual(collect(sink, 0.2), [])

    def test_split_reply_keeps_everything_else_behind_it(self):
        first = avocet.preset_header_reply(0, 0, 0, 0, avocet.Preset("Default", "Start here", 1))
        second = avocet.preset_header_reply(0, 0, 0, 1, avocet.Preset("Speech", "", 2))
        self.sim.control("split on at=3 gap=200")
        with signed_on(self.sim) as s:
            s.sendall(wire.hvmsg_frame(6, [18, 7, 0, 0, 0, 0, 2]))
            started = time.monotonic()
            frames = []
            while sum(1 for f in frames if not is_keepalive(f)) < 4:
                frames.append(wire.bytes_to_words(recv_frame(s)[1]))
            elapsed = time.monotonic() - started
            at = [i for i, f in enumerate(frames) if not is_keepalive(f)]
            pieces = [frames[i] for i in at]
            self.assertEqual([len(p) for p in pieces], [3, 29, 3, 29])
            self.assertEqual(sum(pieces, []), first + second)
            # Keepalives (every 60 ms) wait behind the held pieces: each message's pieces are adjacent.
            self.assertEqual((at[1] - at[0], at[3] - at[2]), (1, 1))
            self.assertGreaterEqual(elapsed, 0.35)
            self.sim.control("split once")
            s.sendall(wire.hvmsg_frame(6, [2, 4, 0x1000, 1]))
            self.assertEqual(recv_words(s)[1], [2, 4])
            self.assertEqual(recv_words(s)[1], [0x1000, 0x102])
            self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 0x102])

    def test_unknown_id(self):
        with signed_on(self.sim) as s:
            for msg_id in (25, 40):
                with self.subTest(id=msg_id):
                    self.sim.control("unknown-id %d" % msg_id)
                    self.assertEqual(recv_words(s)[1], [msg_id, 3, 0xFFFFFFFF])
                    self.assertEqual(ask(s, [2, 4, 0x100C, 1]), [2, 4, 0x100C, 0])

    def test_bank_command_left_unanswered(self):
        self.sim.control("no-reply-27 on")
        with signed_on(self.sim) as s:
            s.sendall(wire.hvmsg_frame(6, [27, 6, 0, 1, 0, 1]))
            self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 0x102])
            self.sim.control("no-reply-27 off")
            self.assertEqual(ask(s, [27, 6, 0, 1, 0, 2]), [27, 7, 0, 1, 0, 2, 0])
        self.sim.wait_log("EV", "hvmsg", "no-reply 27")

    def test_link_drops_and_withheld_sign_on(self):
        with signed_on(self.sim) as s:
            self.sim.control("drop hvmsg")
            s.settimeout(WAIT)
            with self.assertRaises((ConnectionError, OSError)):
                while True:
                    recv_frame(s)
        self.sim.control("drop-after 150")
        with signed_on(self.sim) as s:
            started = time.monotonic()
            with self.assertRaises((ConnectionError, OSError)):
                while True:
                    recv_frame(s)
            self.assertGreaterEqual(time.monotonic() - started, 0.1)
        self.sim.control("drop-after 0")
        self.sim.control("signon off")
        with connect(self.sim.addr(), self.sim.port("hvmsg")) as s:
            self.assertEqual(recv_words(s, skip_keepalives=False)[1], [0, 2])
            # The link is otherwise served.
            self.assertEqual(ask(s, [2, 4, 0x1000, 1]), [2, 4, 0x1000, 0x102])

    def test_file_transfer_round_trip(self):
        data = os.urandom(70000)
        ftp = ftplib.FTP()
        ftp.connect(self.sim.addr(), self.sim.port("ftp"), timeout=WAIT)
        with self.assertRaises(ftplib.error_perm):
            ftp.login("helm", "secret")
        ftp.connect(self.sim.addr(), self.sim.port("ftp"), timeout=WAIT)
        ftp.login("helm", "secret word")
        ftp.storbinary("STOR Usr_Sce_0.xml", io.BytesIO(data))
        back = io.BytesIO()
        ftp.retrbinary("RETR Usr_Sce_0.xml", back.write)
        self.assertEqual(hashlib.sha256(back.getvalue()).hexdigest(), hashlib.sha256(data).hexdigest())
        with open(os.path.join(self.root.name, "Usr_Sce_0.xml"), "rb") as f:
            self.assertEqual(f.read(), data)
        self.sim.control("ftp-fail on")
        for command in ("RETR Usr_Sce_0.xml", "STOR Usr_Sce_0.xml"):
            with self.subTest(command), self.assertRaisesRegex(ftplib.error_perm, "^550"):
                if command.startswith("RETR"):
                    ftp.retrbinary(command, io.BytesIO().write)
                else:
                    ftp.storbinary(command, io.BytesIO(b"x"))
        ftp.quit()
        self.sim.wait_log("EV", "ftp", "refused STOR %s" % os.path.join(self.root.name, "Usr_Sce_0.xml"))
        events = " ".join(" ".join(r[4:]) for r in self.sim.log_lines("EV", "ftp"))
        self.assertIn("login-failed helm", events)
        self.assertNotIn("secret", events)


class BankFiles(unittest.TestCase):
    """Command 27 on a unit with a file system: bank to file, file to bank, clean-up, delete bank."""

    def setUp(self):
        self.root = tempfile.TemporaryDirectory(prefix="avocet-banks-")
        self.sim = UnitSim("--ftp-port", "0", "--ftp-user", "helm", "--ftp-password", "pw", "--ftp-root", self.root.name,
                           "--keepalive-ms", "0", address="127.0.0.64", inprocess=True)
        self.s = signed_on(self.sim)

    def tearDown(self):
        self.s.close()
        self.sim.close()
        self.root.cleanup()

    def ftp(self):
        f = ftplib.FTP()
        f.connect(self.sim.addr(), self.sim.port("ftp"), timeout=WAIT)
        f.login("helm", "pw")
        return f

    def bank(self, ptype, command, number=0):
        return ask(self.s, [27, 6, ptype, 1, number, command])[6]

    def header(self, ptype, n):
        return ask(self.s, [18, 7, ptype, 1, 0, n, 1])

    def test_a_bank_goes_to_its_file_is_deleted_and_comes_back_from_the_file(self):
        self.assertEqual(self.bank(0, avocet.BANK_TO_FILE), 0)
        got = io.BytesIO()
        with self.ftp() as f:
            f.retrbinary("RETR Usr_Sce_0.xml", got.write)
        self.assertIn(b'name="Abcd"', got.getvalue())
        self.assertEqual(self.bank(0, avocet.DELETE_BANK), 0)
        self.assertEqual(self.header(0, 0), avocet.preset_header_reply(0, 1, 0, 0, None))
        self.assertEqual(ask(self.s, [17, 5, 0, 1, 0])[5:7], [32, 1])     # the bank itself stays
        os.unlink(os.path.join(self.root.name, "Usr_Sce_0.xml"))
        with self.ftp() as f:
            f.storbinary("STOR Usr_Sce_0.xml", io.BytesIO(got.getvalue()))
        self.assertEqual(self.bank(0, avocet.FILE_TO_BANK), 0)
        self.assertEqual(self.header(0, 0), avocet.preset_header_reply(0, 1, 0, 0, avocet.Preset("Abcd", "My own scene", 1)))
        self.assertEqual(self.bank(0, avocet.CLEAN_UP), 0)
        self.assertEqual(os.listdir(self.root.name), [])
        self.sim.wait_log("EV", "hvmsg", "bank-result 0")

    def test_failing_bank_commands_answer_their_result(self):
        with open(os.path.join(self.root.name, "Usr_Rou_0.xml"), "wb") as f:
            f.write(avocet.bank_to_xml(1, 1, 0, avocet.start_banks()[(1, 1, 0)]))
        # (name, unit preset type, bank number, bank command, result)
        cases = [
            ("file to bank without a file", 0, 0, avocet.FILE_TO_BANK, avocet.BANK_FILE_BAD),
            ("bank to file of a missing bank", 0, 5, avocet.BANK_TO_FILE, avocet.BANK_MISSING),
            ("delete of a missing bank", 1, 7, avocet.DELETE_BANK, avocet.BANK_MISSING),
            ("unknown bank command", 0, 0, 9, avocet.BANK_UNKNOWN_COMMAND),
        ]
        for name, ptype, number, command, result in cases:
            with self.subTest(name):
                self.assertEqual(self.bank(ptype, command, number), result)
        # A routing bank file does not load into the scene bank, and the scene bank keeps its preset.
        os.rename(os.path.join(self.root.name, "Usr_Rou_0.xml"), os.path.join(self.root.name, "Usr_Sce_0.xml"))
        self.assertEqual(self.bank(0, avocet.FILE_TO_BANK), avocet.BANK_FILE_BAD)
        self.assertEqual(self.header(0, 0)[6], 1)

    def test_withheld_and_forced_replies(self):
        self.sim.control("no-reply-27 on 2")
        self.s.sendall(wire.hvmsg_frame(6, [27, 6, 1, 1, 0, avocet.CLEAN_UP]))
        self.assertEqual(self.bank(1, avocet.BANK_TO_FILE), 0)        # the next reply is this one's
        self.sim.wait_log("EV", "hvmsg", "no-reply 27")
        self.sim.control("no-reply-27 off")
        self.sim.control("bank-fail 0 0x80000005")
        self.assertEqual(self.bank(1, avocet.BANK_TO_FILE), 0x80000005)
        self.sim.control("bank-fail 0 off")
        self.assertEqual(self.bank(1, avocet.CLEAN_UP), 0)

    def test_a_unit_without_a_file_transfer_login_keeps_its_bank_files_to_itself(self):
        sim = UnitSim("--keepalive-ms", "0", address="127.0.0.65", inprocess=True)
        try:
            with signed_on(sim) as s:
                # (bank command, result): its own file system takes the file and gives it back.
                for command, result in ((avocet.BANK_TO_FILE, 0), (avocet.DELETE_BANK, 0), (avocet.FILE_TO_BANK, 0),
                                        (avocet.CLEAN_UP, 0), (avocet.FILE_TO_BANK, avocet.BANK_FILE_BAD)):
                    with self.subTest(command=command):
                        self.assertEqual(ask(s, [27, 6, 0, 1, 0, command])[6], result)
                self.assertEqual(ask(s, [18, 7, 0, 1, 0, 0, 1])[6], 1)
        finally:
            sim.close()

    def test_bank_file_reader_refuses_what_is_no_bank_file(self):
        good = avocet.bank_to_xml(0, 1, 0, avocet.start_banks()[(0, 1, 0)])
        cases = [
            ("truncated", good[:-12]),
            ("another root element", good.replace(b"<Bank ", b"<Bonk ").replace(b"</Bank>", b"</Bonk>")),
            ("preset beyond the bank", good.replace(b'number="0" name="Abcd"', b'number="40" name="Abcd"')),
            ("entity declaration", b'<!DOCTYPE Bank [<!ENTITY a "x">]>' + good[good.index(b"<Bank"):]),
            ("too large", good + b" " * avocet.MAX_BANK_FILE),
        ]
        self.assertEqual(list(avocet.bank_from_xml(good, 0, 32)), [0])
        for name, data in cases:
            with self.subTest(name):
                self.assertIsNone(avocet.bank_from_xml(data, 0, 32))


class PresetStall(unittest.TestCase):
    """`preset-stall`: a bank file's fetch or store stops in the middle and stays open, on every
    unit family, while transfers of other files go on."""

    # (family, unit preset type of a user bank, its bank file)
    FAMILIES = [("avocet-test", 0, "Usr_Sce_0.xml"), ("heron", 1, "Usr_Rou_0.xml"), ("plover", 2, "Usr_Pro_0.xml"),
                ("ibis", 2, "Usr_Rev_0.xml"), ("kestrel", 2, "Usr_Inp_0.xml"), ("osprey", 0, "Usr_Sce_0.xml")]

    def test_fetch_and_store_stall_on_every_family(self):
        for index, (family, ptype, name) in enumerate(self.FAMILIES):
            with self.subTest(family), tempfile.TemporaryDirectory(prefix="avocet-stall-") as root:
                sim = UnitSim("--family", family, "--ftp-port", "0", "--ftp-user", "helm", "--ftp-password", "pw",
                              "--ftp-root", root, "--keepalive-ms", "0", "--meter-ms", "0",
                              address="127.0.0.%d" % (70 + index), inprocess=True)
                try:
                    self.check_family(sim, root, ptype, name)
                finally:
                    sim.close()

    def ftp(self, sim):
        f = ftplib.FTP()
        f.connect(sim.addr(), sim.port("ftp"), timeout=WAIT)
        f.login("helm", "pw")
        return f

    def stalled_fetch(self, sim, name):
        """What a fetch of `name` brings before it stops; it must bring no end-of-transfer reply."""
        f = self.ftp(sim)
        try:
            data = f.transfercmd("RETR " + name)
            got = b""
            data.settimeout(1.0)
            try:
                while True:
                    chunk = data.recv(4096)
                    if not chunk:
                        self.fail("the fetch of %s ended" % name)
                    got += chunk
            except socket.timeout:
                pass
            f.sock.settimeout(0.5)
            with self.assertRaises(socket.timeout):     # no 226, no 426
                f.getline()
            data.close()
            return got
        finally:
            f.close()

    def stalled_store(self, sim, name, content):
        f = self.ftp(sim)
        try:
            data = f.transfercmd("STOR " + name)
            data.sendall(content)
            data.close()
            f.sock.settimeout(1.0)
            with self.assertRaises(socket.timeout):
                f.getline()
        finally:
            f.close()

    def check_family(self, sim, root, ptype, name):
        with signed_on(sim) as s:
            self.assertEqual(ask(s, [27, 6, ptype, 1, 0, avocet.BANK_TO_FILE])[6], 0)
        with open(os.path.join(root, name), "rb") as f:
            whole = f.read()
        with open(os.path.join(root, "other.bin"), "wb") as f:
            f.write(b"x" * 300)
        sim.control("preset-stall once")
        with self.ftp(sim) as f:                        # another file is no preset transfer
            got = io.BytesIO()
            f.retrbinary("RETR other.bin", got.write)
            self.assertEqual(len(got.getvalue()), 300)
        self.assertEqual(self.stalled_fetch(sim, name), whole[:len(whole) // 2])
        sim.wait_log("EV", "ftp", "stall RETR %s after %d" % (os.path.join(root, name), len(whole) // 2))
        with self.ftp(sim) as f:                        # "once" is used up
            got = io.BytesIO()
            f.retrbinary("RETR " + name, got.write)
            self.assertEqual(got.getvalue(), whole)
        sim.control("preset-stall always put after=10")
        for _ in range(2):                              # "always": every store, and no fetch
            self.stalled_store(sim, name, whole)
            with open(os.path.join(root, name), "rb") as f:
                self.assertEqual(f.read(), whole[:10])
            with self.ftp(sim) as f:
                got = io.BytesIO()
                f.retrbinary("RETR " + name, got.write)
                self.assertEqual(got.getvalue(), whole[:10])
        stalls = [r for r in sim.log_lines("EV", "ftp") if r[4] == "stall" and r[5] == "STOR"]
        self.assertEqual(len(stalls), 2)
        sim.control("preset-stall off")
        with self.ftp(sim) as f:
            f.storbinary("STOR " + name, io.BytesIO(whole))
            got = io.BytesIO()
            f.retrbinary("RETR " + name, got.write)
            self.assertEqual(got.getvalue(), whole)
        for bad in ("preset-stall", "preset-stall sometimes", "preset-stall once both"):
            with self.subTest(bad), self.assertRaisesRegex(AssertionError, "ERR"):
                sim.control(bad)


class CommandLine(unittest.TestCase):
    """The fault switches given on the command line, in a process of its own as tests of the program run it."""

    def test_fault_options(self):
        sim = UnitSim("--no-reply-27", "--unknown-id", "40", "--split", "--split-gap-ms", "50",
                      "--drop-after-ms", "1500", "--no-meters", "--meter-port", "0", "--ftp-port", "0",
                      address="127.0.0.62")
        try:
            self.assertEqual(sim.devices[0]["ftp"], "0")     # no login, no file transfer
            self.assertEqual(sim.ports[-1], 0)
            with udp_client() as u:
                u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (sim.addr(), sim.port("hvmeter")))
                sim.wait_log("EV", "hvmeter", "conn=2")
                self.assertEqual(collect(u, 0.3), [])
                sim.control("meters on")
                collect_until(u, lambda d: d[:4] == bytes.fromhex("0008002c"))
            with signed_on(sim) as s:
                s.sendall(wire.hvmsg_frame(6, [27, 6, 0, 1, 0, 0]) + wire.hvmsg_frame(6, [2, 4, 0x1004, 1]))
                self.assertEqual(recv_words(s)[1], [40, 3, 0xFFFFFFFF])
                self.assertEqual(recv_words(s)[1], [2, 4])
                self.assertEqual(recv_words(s)[1], [0x1004, 0xFFFFFFF4])
                self.assertEqual(ask(s, [2, 4, 0x1008, 1])[:2], [2, 4])    # the unknown id came once
                s.settimeout(WAIT)
                with self.assertRaises((ConnectionError, OSError)):
                    while True:
                        recv_frame(s)
            sim.wait_log("EV", "hvmsg", "drop-after 1500")
        finally:
            sim.close()

    def test_login_options_are_checked(self):
        cases = [
            ("user without password", ["--ftp-user", "u"]),
            ("login file and user", ["--ftp-login", "/dev/null", "--ftp-user", "u", "--ftp-password", "p"]),
            ("frame kind", ["--kind", "frame"]),
        ]
        assert_refused(self, "127.0.0.63", cases)


def namespace_probe():
    """Run inside a fresh network namespace: the unit on its real ports (discovery 17, file
    transfer 21, meters to 5017), as the program meets it there."""
    result = {}
    with tempfile.TemporaryDirectory() as d:
        login = os.path.join(d, "login")
        with open(login, "w") as f:
            f.write("helm\npw\n")
        sim = UnitSim("--ftp-login", login, "--meter-ms", "20", address="10.77.0.2", disc_port=17)
        try:
            with udp_client("10.77.0.1") as u:
                u.sendto(wire.build_discovery_request("Hv Helm", 1), ("10.77.0.255", 17))
                replies = [(wire.parse_discovery_reply(data), sender) for data, sender in collect(u, WAIT, want=3)]
            result["discovery"] = sorted((r["type"], r["flags"], "%s:%d" % sender) for r, sender in replies)
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as m:
                m.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                m.bind(("10.77.0.1", 5017))
                m.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), ("10.77.0.2", sim.port("hvmeter")))
                data, sender = collect_until(m, lambda d: d[:2] == b"\x00\x08")[-1]
                result["meter"] = (wire.bytes_to_words(data[4:])[:3], "%s:%d" % sender == "10.77.0.2:%d" % sim.port("hvmeter"))
            ftp = ftplib.FTP()
            ftp.connect("10.77.0.2", 21, timeout=WAIT)
            ftp.login("helm", "pw")
            ftp.storbinary("STOR Usr_Rou_0.xml", io.BytesIO(b"bank" * 1000))
            back = io.BytesIO()
            ftp.retrbinary("RETR Usr_Rou_0.xml", back.write)
            ftp.quit()
            result["ftp"] = back.getvalue() == b"bank" * 1000
        finally:
            sim.close()
    print(repr(result))


class NetworkNamespace(unittest.TestCase):
    def test_unit_on_its_real_ports(self):
        try:
            check = subprocess.run(["unshare", "-n", "ip", "link", "add", "v0", "type", "veth",
                                    "peer", "name", "v1"], capture_output=True, timeout=RUN_WAIT)
        except (OSError, subprocess.SubprocessError):
            self.skipTest("unshare is not available")
        if check.returncode != 0:
            self.skipTest("no network namespace of our own here")
        code = "import sys; sys.path.insert(0, %r); import test_avocet_unit as t; t.namespace_probe()" % HERE
        script = NAMESPACE_SETUP + "exec %s -c %s\n" % (PYTHON, shlex.quote(code))
        run = subprocess.run(["unshare", "-n", "bash", "-e", "-c", script],
                             capture_output=True, text=True, timeout=3 * WAIT)
        self.assertEqual(run.returncode, 0, run.stderr)
        result = eval(run.stdout.strip().splitlines()[-1], {})
        self.assertEqual(result["discovery"], [(6, 0, "10.77.0.2:17"), (7, 0, "10.77.0.2:17"), (8, 1, "10.77.0.2:17")])
        self.assertEqual(result["meter"], ([8, 11, avocet.METER_ADDRESS], True))
        self.assertTrue(result["ftp"])


if __name__ == "__main__":
    unittest.main()
