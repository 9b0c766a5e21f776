"""Self-tests of the simulated Condor frame (frame.py) and of the independent frame encoder
(frame_codec.py): hand-worked byte vectors, the frame's parameter map, then the frame itself
over loopback on ports the system picks."""

import asyncio
import os
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame  # noqa: E402
import frame_codec as fc  # noqa: E402
import sysex_codec as sx  # noqa: E402
from netsim import wire  # noqa: E402

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
WAIT = 10.0


def h(text):
    return bytes.fromhex(text)


class CodecVectors(unittest.TestCase):
    """Every message the program sends to a frame, worked out by hand from the byte layouts."""

    CASES = [
        ("G system globals", fc.param_request(6, 127, 0, 46), "F0 00 3C 21 00 46 47 06 7F 00 00 00 2E F7"),
        ("G id and count above 127", fc.param_request(1, 9, 200, 130), "F0 00 3C 21 00 46 47 01 09 01 48 01 02 F7"),
        ("E current system block", fc.data_request(6, 0, 1), "F0 00 3C 21 00 46 45 06 00 00 00 01 F7"),
        ("E preset 300", fc.data_request(1, 300, 1), "F0 00 3C 21 00 46 45 01 02 2C 00 01 F7"),
        ("I bank 33", fc.bank_request(0, 33), "F0 00 3C 21 00 46 49 00 21 01 F7"),
        ("I bank above 127 keeps 7 bits", fc.bank_request(5, 130), "F0 00 3C 21 00 46 49 05 02 01 F7"),
        ("F engine headers", fc.header_request(1, 4097, 128, 0, 58),
         "F0 00 3C 21 00 46 46 01 20 01 01 00 00 00 00 3A F7"),
        ("C factory range", fc.cmd_c(0, 129, 10), "F0 00 3C 21 00 46 43 00 01 01 00 0A F7"),
        ("O 1", fc.cmd_o(1), "F0 00 3C 21 00 46 4F 01 00 00 F7"),
        ("J inputs and bit 20", fc.meter_request((1 << 20) | (1 << 10) | 1), "F0 00 3C 21 00 46 4A 40 08 01 F7"),
        ("0x22 negative value", fc.param_message(6, 0, 36, -1), "F0 00 3C 21 00 46 22 06 00 00 24 7F 7F F7"),
        ("0x22 id 255, value 8191", fc.param_message(2, 7, 255, 8191), "F0 00 3C 21 00 46 22 02 07 01 7F 3F 7F F7"),
        ("0x22 text with a Latin-1 letter", fc.param_text(1, 0, 0, b"A\xe9"),
         "F0 00 3C 21 00 46 22 01 00 00 00 00 41 01 69 F7"),
        ("L store preset 129", fc.preset_command(0, 129, 1, 1), "F0 00 3C 21 00 46 4C 00 01 01 01 01 F7"),
        ("M name AB", fc.media_command(1, 0, 9, 1, b"AB"), "F0 00 3C 21 00 46 4D 01 00 09 01 04 01 04 02 7D F7"),
        ("M no name", fc.media_command(1, 0, 11, 1), "F0 00 3C 21 00 46 4D 01 00 0B 01 00 F7"),
        ("0x20 two bytes, unit 5, Kite model", fc.preset_data(9, 1, b"\x12\xF0", unit=5, model=0x4D),
         "F0 00 3C 21 05 4D 20 09 00 01 01 02 0F 00 7E F7"),
    ]

    def test_bytes_match_the_hand_worked_vectors(self):
        for name, got, want in self.CASES:
            with self.subTest(name):
                self.assertEqual(got.hex(" ").upper(), want)

    def test_each_is_one_complete_message_for_mido(self):
        for name, got, _ in self.CASES:
            with self.subTest(name):
                self.assertTrue(fc.is_one_sysex(got))

    def test_mido_check_refuses_what_is_not_one_whole_message(self):
        g = fc.param_request(6, 0, 36, 2)
        for name, data in (("no end byte", g[:-1]), ("two messages", g + g), ("a status byte inside", g[:5] + b"\x90" + g[6:]),
                           ("a note before it", b"\x90\x40\x40" + g)):
            with self.subTest(name):
                self.assertFalse(fc.is_one_sysex(data))

    def test_decode_gives_back_the_fields(self):
        cases = [
            ("G", fc.param_request(6, 11, 96, 4, unit=3), {"type": 6, "group": 11, "first": 96, "count": 4, "unit": 3}),
            ("E", fc.data_request(2, 4097, 1), {"type": 2, "first": 4097, "count": 1}),
            ("F", fc.header_request(0, 1, 128, 0, 32), {"first": 1, "count": 128, "length": 32}),
            ("J", fc.meter_request(0x1FFFFF), {"mask": 0x1FFFFF}),
            ("param", fc.param_message(6, 1, 0, -8192), {"first": 0, "values": [-8192]}),
            ("L", fc.preset_command(1, 4096, 2, 1), {"number": 4096, "command": 2, "value": 1}),
            ("M", fc.media_command(0, 1, 7, 1, b"BANK.BNK"), {"command": 7, "data": b"BANK.BNK"}),
            ("meter", fc.meter_message(1, [(3, -4096, True), (15, 72, False)]),
             {"kind": 1, "triples": [(3, -4096, True), (15, 72, False)]}),
        ]
        for name, msg, want in cases:
            with self.subTest(name):
                got = fc.decode(msg)
                self.assertIsNotNone(got)
                self.assertEqual(got[0], name)
                for key, value in want.items():
                    self.assertEqual(got[1][key], value, key)

    def test_decode_refuses_malformed_messages(self):
        block = fc.preset_data(5, 0, bytes(106))
        bad_sum = bytearray(block)
        bad_sum[-2] ^= 1
        cases = [
            ("G one byte short", fc.param_request(6, 0, 36, 2)[:-2] + b"\xF7"),
            ("block of the wrong size", fc.preset_data(5, 0, bytes(105))),
            ("checksum off by one", bytes(bad_sum)),
            ("another model", fc.param_request(6, 0, 36, 2, model=0x4F)),
            ("data byte above 0x7F", fc.param_request(6, 0, 36, 2)[:-2] + b"\x80\xF7"),
            ("another maker", b"\xF0\x00\x3C\x22" + fc.cmd_o(0)[4:]),
        ]
        for name, msg in cases:
            with self.subTest(name):
                self.assertIsNone(fc.decode(msg))

    def test_command_line(self):
        cases = [
            (["encode", "G", "6", "127", "0", "46"], 0, "F0 00 3C 21 00 46 47 06 7F 00 00 00 2E F7"),
            (["encode", "J", "0x401", "--unit", "5", "--model", "0x4D"], 0, "F0 00 3C 21 05 4D 4A 00 08 01 F7"),
            (["encode", "M", "1", "0", "9", "1", "text:AB"], 0, "F0 00 3C 21 00 46 4D 01 00 09 01 04 01 04 02 7D F7"),
            (["check", "F0 00 3C 21 00 46 4F 01 00 00 F7"], 0, "OK"),
            (["check", "F0 00 3C 21 00 46 4F 01 00 00"], 1, "NOT ONE MESSAGE"),
            (["decode", "F0 00 3C 21 00 46 49 00 21 01 F7"], 0, "I unit=0 model=70 type=0 bank=33 one=1"),
            (["encode", "G", "6", "127"], 2, ""),
        ]
        for argv, code, out in cases:
            with self.subTest(" ".join(argv)):
                r = subprocess.run([PYTHON, os.path.join(HERE, "frame_codec.py")] + argv,
                                   capture_output=True, text=True, timeout=WAIT)
                self.assertEqual(r.returncode, code, r.stderr)
                self.assertEqual(r.stdout.strip(), out)


class FrameParameterMap(unittest.TestCase):
    """The frame's own storage of each address, read back through its blocks."""

    def setUp(self):
        self.st = frame.FrameState(sysex_id=0)

    def test_values_land_at_their_block_offsets(self):
        cases = [
            # name, address, value, block type, offset, bytes at the offset
            ("scene name byte", (0, 0, 3), 0x41, 0, 3, b"\x41"),
            ("engine bypass bit 2", (0, 0, 34), 1, 0, 34, b"\x00\x04"),
            ("route 0", (5, 1, 0), 17, 0, 44 + 42, b"\x11"),
            ("engine 3 word at 40", (3, 0, 35), 300, 0, 1290 + 40, b"\x01\x2c"),
            ("engine 2 byte 53", (2, 0, 41), 9, 0, 720 + 53, b"\x09"),
            ("clock mode", (6, 0, 33), 1, 6, 8, b"\x00\x01"),
            ("power display", (6, 0, 49), 2, 6, 918, b"\x00\x02"),
            ("SysEx device id", (6, 1, 0), 17, 6, 222, b"\x00\x11"),
            ("group 1 id 14 sets bit 1 of 236", (6, 1, 14), 1, 6, 236, b"\x00\x02"),
            ("card 2 type", (6, 13, 0), 7, 6, 14 + 104, b"\x00\x07"),
            ("card 0 id 44 is the field at 6", (6, 11, 44), 5, 6, 14 + 6, b"\x00\x05"),
            ("card 1 24-bit id 27", (6, 12, 27), 0x123456, 6, 14 + 52 + 2, b"\x12\x34\x00\x56"),
            ("label text 41", (6, 41, 19), 0x5A, 6, 576 + 19, b"\x5a"),
            ("version", (6, 127, 64), 0x041E, 6, 4, b"\x04\x1e"),
        ]
        for name, addr, value, btype, offset, want in cases:
            with self.subTest(name):
                self.assertTrue(self.st.set(*addr, value))
                self.assertEqual(self.st.block(btype)[offset:offset + len(want)], want)
                self.assertEqual(self.st.get(*addr), value)

    def test_algorithm_groups_follow_the_engines_algorithm(self):
        self.st.set(2, 0, 32, 9)
        self.assertFalse(self.st.set(2, 7, 10, 123))
        self.assertEqual(self.st.get(2, 7, 10), 0)
        self.st.set(2, 0, 32, 7)
        self.assertTrue(self.st.set(2, 7, 10, -123))
        self.assertEqual(self.st.block(2)[58 + 20:58 + 22], struct.pack(">h", -123))

    def test_live_and_unkept_values(self):
        cases = [
            ("time code reads -1", (6, 0, 40), 5, -1),
            ("locked clock rate", (6, 0, 36), 0, 0),
            ("card input state", (6, 12, 39), 2, 2),
            ("status group 121", (6, 121, 49), -7, -7),
            ("IP address byte", (6, 127, 35), 200, 200),
            ("unmapped system id", (6, 0, 99), 5, 0),
        ]
        for name, addr, value, want in cases:
            with self.subTest(name):
                self.st.set(*addr, value)
                self.assertEqual(self.st.get(*addr), want)
        # The two names of a card input state are one value.
        self.assertEqual(self.st.get(6, 12, 23), 2)

    def test_sysex_id_is_the_system_blocks_byte_223(self):
        st = frame.FrameState(sysex_id=0x15)
        self.assertEqual((st.sysex_id, st.block(6)[223]), (0x15, 0x15))

    def test_block_sizes(self):
        for ptype, size in fc.BLOCK_SIZES.items():
            with self.subTest(ptype):
                self.assertEqual(len(self.st.block(ptype)), size)


# --- the frame over loopback ---------------------------------------------------------------

class FrameSim:
    """frame.py with its event loop on a thread of this process, its control socket and log."""

    def __init__(self, *args, address="127.0.0.70"):
        self.dir = tempfile.TemporaryDirectory(prefix="framesim-")
        self.log = os.path.join(self.dir.name, "log")
        self.ctl = os.path.join(self.dir.name, "ctl")
        argv = ["--bind", address, "--disc-port", "0", "--log", self.log, "--control", self.ctl] + list(args)
        ready = threading.Event()
        hooks = types.SimpleNamespace(lines=None, error=None)

        def on_ready(lines):
            hooks.lines = lines
            ready.set()

        def body():
            try:
                a, opts = frame.parse_args(argv)
                asyncio.run(frame.run(a, opts, hooks))
            except BaseException as exc:  # reported to the starting thread
                hooks.error = exc
                ready.set()

        hooks.ready = on_ready
        self.thread = threading.Thread(target=body, daemon=True)
        self.thread.start()
        if not ready.wait(60) or hooks.lines is None:
            raise RuntimeError("frame did not start: %r" % (hooks.error,))
        self.device = dict(f.split("=", 1) for f in hooks.lines[0].split()[2:])
        self.ports = [int(p) for p in hooks.lines[-1].split()[1:]]

    def port(self, svc):
        return int(self.device[svc])

    @property
    def addr(self):
        return self.device["addr"]

    def control(self, line):
        with socket.socket(socket.AF_UNIX) as c:
            c.settimeout(WAIT)
            c.connect(self.ctl)
            c.sendall((line + "\n").encode())
            answer = c.makefile().readline().strip()
        if not answer.startswith("OK"):
            raise AssertionError("control %r: %s" % (line, answer))
        return answer

    def log_has(self, text):
        with open(self.log) as f:
            return any(text in line for line in f)

    def wait_log(self, text):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if self.log_has(text):
                return
            time.sleep(0.02)
        raise AssertionError("no log line with %r" % text)

    def close(self):
        self.control("quit")
        self.thread.join(WAIT)
        self.dir.cleanup()


class Link:
    """The program's side of the MIDI service: System Exclusive out, whole messages in."""

    def __init__(self, sim, unit=0, model=fc.MODEL_CONDOR):
        self.sock = socket.create_connection((sim.addr, sim.port("midi")), timeout=WAIT)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.splitter = wire.FrameSplitter(512)
        self.collector = sx.SysExCollector()
        self.pending = []
        self.keepalives = 0
        self.unit, self.model = unit, model

    def send(self, msg):
        # The MIDI service carries at most 512 bytes per frame.
        for i in range(0, len(msg), 512):
            self.sock.sendall(wire.frame(wire.SVC_MIDI, msg[i:i + 512]))

    def request(self, builder, *args):
        self.send(builder(*args, unit=self.unit, model=self.model))

    def _fill(self, deadline):
        self.sock.settimeout(max(0.01, deadline - time.monotonic()))
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("closed")
        for msg_id, payload, _ in self.splitter.feed(data):
            if payload == b"\xFE":
                self.keepalives += 1
                continue
            self.pending += self.collector.feed(payload)

    def next(self, name=None, seconds=WAIT):
        """The next whole message (of that decoded name), skipping others."""
        deadline = time.monotonic() + seconds
        while True:
            while self.pending:
                msg = self.pending.pop(0)
                d = fc.decode(msg)
                if name is None or (d is not None and d[0] == name):
                    return msg, d
            if time.monotonic() >= deadline:
                raise AssertionError("no %s message" % name)
            try:
                self._fill(deadline)
            except socket.timeout:
                pass

    def quiet(self, seconds=0.2):
        """Messages that come within `seconds`."""
        out = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                self._fill(deadline)
            except socket.timeout:
                break
        out, self.pending = self.pending, []
        return out

    def wait_keepalive(self):
        deadline = time.monotonic() + WAIT
        while self.keepalives == 0 and time.monotonic() < deadline:
            try:
                self._fill(deadline)
            except socket.timeout:
                pass
        return self.keepalives

    def close(self):
        self.sock.close()


def discover(sim):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
        u.bind(("127.0.0.1", 0))
        u.settimeout(WAIT)
        u.sendto(wire.build_discovery_request("Hv Helm", 1), (sim.addr, sim.ports[0]))
        replies = []
        while len(replies) < 4:
            replies.append(wire.parse_discovery_reply(u.recvfrom(4096)[0]))
        return replies


class CondorFrame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = FrameSim("--sysex-id", "0x15", "--keepalive-ms", "100", address="127.0.0.70")

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def setUp(self):
        self.link = Link(self.sim)

    def tearDown(self):
        self.link.close()

    def test_discovery_names_the_four_services_with_meters_to_5017(self):
        replies = discover(self.sim)
        got = {r["type"]: (r["port"], r["flags"]) for r in replies}
        self.assertEqual(got, {1: (self.sim.port("disk"), 0), 2: (self.sim.port("midi"), 0),
                               3: (self.sim.port("meter"), 1), 5: (self.sim.port("upload"), 0)})
        self.assertEqual(replies[0]["name"], "Sim1_Condor_1")

    def test_signs_on_and_keeps_alive(self):
        self.assertGreaterEqual(self.link.wait_keepalive(), 1)

    def test_answers_G_from_its_blocks_with_its_own_unit_byte(self):
        self.link.request(fc.param_request, 6, 127, 0, 46)
        msg, (name, f) = self.link.next("param")
        self.assertEqual((f["unit"], f["type"], f["group"], f["first"], len(f["values"])), (0x15, 6, 127, 0, 46))
        self.assertEqual(f["values"][32:36], [127, 0, 0, 70])
        self.link.request(fc.param_request, 6, 127, 64, 4)
        _, (_, f) = self.link.next("param")
        self.assertEqual(f["values"][0], 4 * 256 + 30)

    def test_G_past_id_255_is_cut(self):
        self.link.request(fc.param_request, 2, 0, 250, 10)
        _, (_, f) = self.link.next("param")
        self.assertEqual((f["first"], len(f["values"])), (250, 6))

    def test_answers_E_with_each_current_block(self):
        for ptype, size in ((6, 996), (0, 2430), (1, 570), (4, 570), (5, 106)):
            with self.subTest(ptype=ptype):
                self.link.request(fc.data_request, ptype, 0, 1)
                msg, (_, f) = self.link.next("preset-data")
                self.assertEqual((f["type"], f["number"], len(f["block"])), (ptype, 0, size))
                self.assertEqual(len(msg), 12 + 2 * size)
                self.assertTrue(fc.is_one_sysex(msg))
        self.link.request(fc.data_request, 6, 0, 1)
        _, (_, f) = self.link.next("preset-data")
        self.assertEqual(f["block"][223], 0x15)

    def test_takes_any_unit_byte_but_only_its_model(self):
        self.link.unit = 0x33
        self.link.request(fc.param_request, 6, 0, 36, 2)
        _, (_, f) = self.link.next("param")
        self.assertEqual(f["values"], [2, 6000])
        self.link.model = fc.MODEL_KITE_MERLIN
        self.link.request(fc.param_request, 6, 0, 36, 2)
        self.assertEqual(self.link.quiet(0.3), [])
        self.sim.wait_log("other-model 0x4d")


class KiteEdition(unittest.TestCase):
    def test_kite_answers_as_model_0x4D_and_is_named_so(self):
        sim = FrameSim("--edition", "kite", "--engines", "2", address="127.0.0.71")
        try:
            self.assertEqual(discover(sim)[0]["name"], "Sim1_Kite_1")
            link = Link(sim, model=fc.MODEL_KITE_MERLIN)
            link.request(fc.data_request, 6, 0, 1)
            msg, (_, f) = link.next("preset-data")
            self.assertEqual((msg[5], f["type"]), (0x4D, 6))
            link.close()
        finally:
            sim.close()


def scan_banks(link, ptype):
    """The bank scan of the start-up sequence: 'I' from bank 0 on, jumping to 32 and 64 at a gap.
    Returns ({bank: (name, count)}, the banks asked for)."""
    banks, asked, counter = {}, [], 0
    while counter < 128:
        asked.append(counter)
        link.request(fc.bank_request, ptype, counter)
        _, (_, f) = link.next("bank-info")
        if f["number"] != counter * 128 + 1:
            raise AssertionError("bank information for %d, asked %d" % (f["number"], counter))
        if f["info"] is None:
            if counter >= 64:
                break
            counter = 32 if counter < 32 else 64
            continue
        info = f["info"]
        banks[counter] = (info[:31].split(b"\0")[0].decode("latin-1"), struct.unpack(">H", info[32:34])[0], info[31])
        counter += 1
    return banks, asked


def read_headers(link, ptype, bank, count, length):
    """'F' (and 'C' for a factory bank) for one bank: {number: header} of the occupied presets,
    the empty ranges, and the info texts."""
    first = bank * 128 + 1
    link.request(fc.header_request, ptype, first, count, 0, length)
    if bank < 32:
        link.request(fc.cmd_c, ptype, first, count)
    headers, empty, texts, covered = {}, [], {}, set()
    while len(covered) < count:
        msg, (name, f) = link.next()
        if name == "preset-header":
            headers[f["number"]] = f["header"]
            covered.add(f["number"])
        elif name == "range-end":
            empty.append((f["first"], f["count"]))
            covered.update(range(f["first"], f["first"] + f["count"]))
        elif name == "preset-text":
            texts[f["number"]] = f["text"]
    if bank < 32:
        while len(texts) < len(headers):
            _, (_, f) = link.next("preset-text")
            texts[f["number"]] = f["text"]
    return headers, empty, texts


class PresetDirectory(unittest.TestCase):
    """Banks, headers, preset commands and System Exclusive transfers."""

    def setUp(self):
        self.sim = FrameSim("--banks", "0,1,32,33", "--bank-size", "10", "--category", "0x21",
                            "--keepalive-ms", "0", address="127.0.0.72")
        self.link = Link(self.sim)

    def tearDown(self):
        self.link.close()
        self.sim.close()

    def test_bank_scan_asks_across_the_gaps(self):
        for ptype in (0, 5, 1):
            with self.subTest(ptype=ptype):
                banks, asked = scan_banks(self.link, ptype)
                self.assertEqual(asked, [0, 1, 2, 32, 33, 34, 64])
                self.assertEqual(sorted(banks), [0, 1, 32, 33])
                self.assertEqual(banks[0][1], 10)
                # The category mask rides in byte 31, on factory engine banks only.
                self.assertEqual([banks[b][2] for b in (0, 32)], [0x21, 0] if ptype == 1 else [0, 0])

    def test_headers_with_an_empty_tail_end_with_a_range(self):
        for n in (3, 4, 6, 7, 8, 9, 10):
            self.sim.control("preset-clear 1 %d" % n)
        headers, empty, texts = read_headers(self.link, 1, 0, 10, 58)
        self.assertEqual(sorted(headers), [1, 2, 5])
        self.assertEqual(empty, [(3, 2), (6, 5)])
        self.assertEqual(len(headers[5]), 58)
        self.assertEqual(headers[5][35], 5)                                # algorithm 1 + (5-1) % 49
        self.assertEqual(struct.unpack(">I", headers[5][52:56])[0], 0)
        self.assertEqual(texts, {1: b"Info 1", 2: b"Info 2", 5: b"Info 5"})

    def test_user_bank_headers_come_without_texts(self):
        headers, empty, texts = read_headers(self.link, 0, 32, 10, 32)
        self.assertEqual(sorted(headers), list(range(4097, 4107)))
        self.assertEqual(headers[4097][:12], b"Scene 4097\0\0")
        self.assertEqual((empty, texts), ([], {}))
        self.assertEqual(self.link.quiet(0.2), [])

    def test_preset_commands_are_acknowledged(self):
        cases = [
            # name, (type, number, command), (status, result), then a current-data check
            ("recall engine preset 2 into engine 3", (3, 2, 0), (1, 0)),
            # Result 1 would read as success on the program's side: the refusal says "could not load".
            ("recall an empty preset", (0, 200, 0), (0, 2)),
            ("store the current scene as 11", (0, 11, 1), (1, 0)),
            ("delete preset 2", (1, 2, 2), (1, 0)),
            # An empty slot stays empty: done, so a bank upload goes on past a missing block.
            ("delete it again", (1, 2, 2), (1, 0)),
            ("delete in a type without a library", (6, 2, 2), (0, 2)),
            ("delete preset 0", (1, 0, 2), (1, 0)),
        ]
        for name, (t, n, command), (status, result) in cases:
            with self.subTest(name):
                self.link.request(fc.preset_command, t, n, command, 1)
                _, (_, f) = self.link.next("preset-ack")
                self.assertEqual((f["type"], f["number"], f["command"], f["status"], f["result"]),
                                 (t, n, command, status, result))
        self.assertEqual(self.sim.control("value 3 0 32"), "OK value=2")    # engine 3 now runs algorithm 2
        self.link.request(fc.data_request, 0, 11, 1)
        _, (_, f) = self.link.next("preset-data")
        self.assertEqual((f["number"], f["block"][:9]), (11, b"Sim scene"))
        self.link.request(fc.data_request, 1, 2, 1)
        _, (_, f) = self.link.next("range-end")
        self.assertEqual((f["first"], f["count"]), (2, 1))

    def test_dump_command_sends_the_current_block(self):
        self.link.request(fc.preset_command, 5, 0, 3, 1)
        _, (_, f) = self.link.next("preset-data")
        self.assertEqual((f["type"], f["number"], len(f["block"])), (5, 0, 106))

    def test_upload_stores_and_acknowledges_each_block(self):
        block = frame.FrameState.default_engine_block(12, "Uploaded")
        self.link.request(fc.preset_data, 2, 4099, block)
        _, (_, f) = self.link.next("preset-ack")
        self.assertEqual((f["type"], f["number"], f["command"], f["status"]), (2, 4099, 1, 1))
        self.link.request(fc.data_request, 1, 4099, 1)
        _, (_, f) = self.link.next("preset-data")
        self.assertEqual(f["block"], bytes(block))

    def test_a_stalled_transfer_stops_answering(self):
        self.sim.control("stall-transfer on after=2")
        for n in (1, 2):
            self.link.request(fc.data_request, 0, n, 1)
            self.link.next("preset-data")
        self.link.request(fc.data_request, 0, 3, 1)
        self.link.request(fc.preset_data, 5, 5, bytes(106))
        self.assertEqual(self.link.quiet(0.3), [])
        self.sim.control("stall-transfer off")
        self.link.request(fc.data_request, 0, 3, 1)
        self.link.next("preset-data")

    def test_media_command_reports_progress_then_its_result(self):
        # Rename scene bank 32.
        self.link.request(fc.media_command, 1, 0, 9, 1, b"\x20NEWNAME")
        for code, progress in ((1, 50), (0, 100)):
            msg, (_, f) = self.link.next("media-result")
            self.assertEqual((msg[9], msg[11], msg[12]), (9, code, progress))
        self.sim.wait_log("M medium=1 type=0 cmd=9 value=1 data=%s" % b"\x20NEWNAME".hex())


class StartUpWalk(unittest.TestCase):
    def test_every_stage_of_the_start_up_sequence_is_answered(self):
        sim = FrameSim("--sysex-id", "9", "--keepalive-ms", "0", address="127.0.0.78")
        link = Link(sim)
        try:
            stage0 = [(6, 127, 0, 46), (6, 127, 64, 4), (6, 120, 0, 50), (6, 121, 0, 50), (6, 0, 36, 2),
                      (6, 0, 40, 4), (6, 0, 48, 1), (6, 0, 49, 1), (6, 0, 50, 2), (6, 11, 22, 4)]
            for args in stage0:
                link.request(fc.param_request, *args)
            link.request(fc.cmd_o, 0)
            link.request(fc.cmd_o, 1)
            link.request(fc.data_request, 6, 0, 1)
            got = []
            while True:
                msg, (name, f) = link.next()
                if name == "preset-data":
                    break
                got.append((f["type"], f["group"], f["first"], len(f["values"])))
            self.assertEqual(got, stage0)
            self.assertEqual(f["block"][223], 9)
            link.unit = 9
            link.request(fc.data_request, 0, 0, 1)
            self.assertEqual(len(link.next("preset-data")[1][1]["block"]), 2430)
            headers = 0
            for ptype, length in ((0, 32), (5, 32), (1, 58)):
                banks, asked = scan_banks(link, ptype)
                self.assertEqual(asked, [0, 1, 2, 32, 33, 64])
                for bank, (_, count, _) in sorted(banks.items()):
                    got_headers, empty, _ = read_headers(link, ptype, bank, count, length)
                    self.assertEqual(empty, [])
                    headers += len(got_headers)
            self.assertEqual(headers, 3 * 3 * 128)
            self.assertEqual(link.quiet(0.2), [])
            self.assertEqual(sim.control("count I"), "OK count=18")
        finally:
            link.close()
            sim.close()


class Meters(unittest.TestCase):
    def logon(self, sim, u, value=1):
        u.sendto(wire.build_meter_logon(value), (sim.addr, sim.port("meter")))

    def burst(self, u):
        """The next whole burst: {kind: triples}, up to the end-of-burst datagram."""
        kinds, started = {}, False
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            u.settimeout(WAIT)
            data, _ = u.recvfrom(4096)
            msg_id, length = struct.unpack(">HH", data[:4])
            self.assertEqual((msg_id, length), (3, len(data) - 4))
            if data[4:] == b"\xFE":
                if started:
                    return kinds
                started = True
                continue
            if started:
                self.assertTrue(fc.is_one_sysex(data[4:]))
                name, f = fc.decode(data[4:])
                self.assertEqual((name, f["unit"]), ("meter", 7))
                kinds[f["kind"]] = f["triples"]
        raise AssertionError("no whole burst")

    def test_a_loudness_engine_sends_its_radar_words(self):
        sim = FrameSim("--meter-port", "0", "--meter-ms", "20", "--engines", "2", "--sysex-id", "7",
                       address="127.0.0.75")
        link = Link(sim)
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
                u.bind(("127.0.0.1", 0))
                sim.control("param-quiet 1 0 32 43")
                self.logon(sim, u)
                link.request(fc.meter_request, 1 << 6)

                def words():
                    # 13-bit two's complement as sent; words 1 and 4..30 arrive negated.
                    raw = {i: v for i, v, _ in self.burst(u)[6]}
                    return {i: (-raw[i] if i == 1 or 4 <= i <= 30 else raw[i]) for i in range(1, 31)}

                blocks, positions = set(), set()
                for _ in range(40):
                    w = words()
                    block = (w[11] >> 7) & 0x1F
                    blocks.add(block)
                    positions.add(w[9])
                    self.assertTrue(0 <= w[9] < 360 and 0 <= w[10] <= 127)
                    for i in range(20):
                        self.assertEqual((w[11 + i] >> 7) & 0x1F, block)
                # One block per burst, round the circle (the reader sees every other burst).
                self.assertTrue(blocks <= set(range(18)) and len(blocks) >= 9, blocks)
                self.assertGreater(len(positions), 5)
                before = words()[8]
                self.assertIn("resets=1", sim.control("gauge-reset 1"))
                self.assertEqual(words()[8], before + 1)
                with self.assertRaises(AssertionError):
                    sim.control("gauge-reset 2")
        finally:
            link.close()
            sim.close()

    def test_streams_the_kinds_the_last_J_selected(self):
        sim = FrameSim("--meter-port", "0", "--meter-ms", "30", "--engines", "2", "--sysex-id", "7",
                       address="127.0.0.73")
        link = Link(sim)
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
                u.bind(("127.0.0.1", 0))
                self.logon(sim, u, 0x02C3)
                sim.wait_log("logon 127.0.0.1:%d sel=0x02c3" % u.getsockname()[1])
                cases = [
                    ("inputs, engine 1, algorithm meters of engine 2", 0b1010000101, {0: 16, 2: 16, 7: 128}),
                    ("outputs and engines 3 and 4 of a two-engine frame", (1 << 10) | 0b110010, {1: 16}),
                ]
                for name, mask, want in cases:
                    with self.subTest(name):
                        link.request(fc.meter_request, mask)
                        sim.wait_log("J 0x%06x" % mask)
                        self.burst(u)
                        kinds = self.burst(u)
                        self.assertEqual({k: len(v) for k, v in kinds.items()}, want)
                sim.control("meter-values 1 -480 72 -4096")
                sim.control("meter-clip 1 1 on")
                self.burst(u)
                triples = self.burst(u)[1]
                self.assertEqual(triples[:3], [(0, -480, False), (1, 72, True), (2, -4096, False)])
                self.assertEqual(triples[15], (15, -4096, False))    # the last value stands for the rest
                sim.control("meter-clip 1 1 off")
                self.burst(u)
                self.assertFalse(self.burst(u)[1][1][2])
                self.logon(sim, u, 0)
                sim.wait_log("logoff 127.0.0.1:%d" % u.getsockname()[1])
        finally:
            link.close()
            sim.close()

    def test_meters_go_to_the_meter_port_and_obey_the_fault_switches(self):
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as rx, \
                socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
            rx.bind(("127.0.0.1", 0))
            u.bind(("127.0.0.1", 0))
            sim = FrameSim("--meter-port", str(rx.getsockname()[1]), "--meter-ms", "30", "--sysex-id", "7",
                           address="127.0.0.74")
            link = Link(sim)
            try:
                self.logon(sim, u)
                link.request(fc.meter_request, 1)
                self.assertIn(0, self.burst(rx))
                sim.control("meter-silence on")
                time.sleep(0.1)
                rx.settimeout(0.01)
                with self.assertRaises(socket.timeout):
                    while True:
                        rx.recvfrom(4096)
                rx.settimeout(0.3)
                with self.assertRaises(socket.timeout):
                    rx.recvfrom(4096)
                sim.control("meter-silence off")
                self.burst(rx)
                sim.control("error-words meter")
                rx.settimeout(WAIT)
                for _ in range(1000):
                    if rx.recvfrom(4096)[0] == b"":
                        break
                else:
                    self.fail("no empty datagram")
                sim.control("meters-never on")
                self.logon(sim, u)
                sim.wait_log("logon-ignored")
                rx.settimeout(0.01)
                with self.assertRaises(socket.timeout):
                    while True:
                        rx.recvfrom(4096)
                rx.settimeout(0.3)
                with self.assertRaises(socket.timeout):
                    rx.recvfrom(4096)
            finally:
                link.close()
                sim.close()


class UnsolicitedAndFaults(unittest.TestCase):
    def setUp(self):
        self.sim = FrameSim("--keepalive-ms", "0", "--sysex-id", "3", address="127.0.0.75")
        self.link = Link(self.sim)
        self.link.wait_keepalive()      # the sign-on

    def tearDown(self):
        self.link.close()
        self.sim.close()

    def test_control_commands_send_the_frames_own_messages(self):
        cases = [
            ("clock lock lost", "clock-lock 0 -8192", (6, 0, 36, [0, -8192])),
            ("power error", "power 2", (6, 0, 48, [2])),
            ("card 1 inputs", "card-inputs 1 1 2 0 1", (6, 12, 22, [1, 2, 0, 1])),
            ("time code", "timecode 1 2 3 24", (6, 0, 40, [1, 2, 3, 24])),
            ("any parameter", "param 2 0 0 65 66", (2, 0, 0, [65, 66])),
        ]
        for name, command, (t, g, first, values) in cases:
            with self.subTest(name):
                self.sim.control(command)
                _, (_, f) = self.link.next("param")
                self.assertEqual((f["unit"], f["type"], f["group"], f["first"], f["values"]), (3, t, g, first, values))
        self.assertEqual(self.sim.control("value 6 12 39"), "OK value=2")
        self.assertEqual(self.sim.control("value 2 0 1"), "OK value=66")

    def test_engine_report_and_status(self):
        cases = [
            ("report", "engine-report 2 300", "engine-report", 288),
            ("status", "engine-status 1 5", "engine-status", 16),
            ("report one byte short", "engine-report 2 300 len=287", "engine-report", 287),
        ]
        for name, command, kind, size in cases:
            with self.subTest(name):
                self.sim.control(command)
                msg, (got, f) = self.link.next(kind)
                self.assertEqual(len(f["data"]), size)
                self.assertEqual(len(msg), 12 + 2 * size)
        self.sim.control("media-result 5 9 3")
        msg, _ = self.link.next("media-result")
        self.assertEqual((msg[9], msg[11], msg[12]), (5, 9, 3))

    def test_get_reports_what_the_program_wrote(self):
        self.link.request(fc.param_message, 6, 0, 33, 1)
        self.link.request(fc.param_text, 0, 0, 0, "Hi")
        self.sim.wait_log("write 0:0:0 72,105")
        self.assertEqual(self.sim.control("get 6 0 33"), "OK value=1")
        self.assertEqual(self.sim.control("get 0 0 1"), "OK value=105")
        self.assertEqual(self.sim.control("value 0 0 0"), "OK value=72")
        with self.assertRaises(AssertionError):
            self.sim.control("get 6 0 34")

    def test_a_written_sysex_id_becomes_the_frames_unit_byte(self):
        self.link.request(fc.param_message, 6, 1, 0, 0x12)
        self.link.request(fc.data_request, 6, 0, 1)
        msg, (_, f) = self.link.next("preset-data")
        self.assertEqual((msg[4], f["block"][223]), (0x12, 0x12))

    def test_a_dropped_stage_reply_is_answered_when_asked_again(self):
        self.sim.control("drop-stage 0")
        self.link.request(fc.param_request, 6, 127, 0, 46)
        self.link.next("param")
        self.link.request(fc.data_request, 6, 0, 1)
        self.assertEqual(self.link.quiet(0.3), [])
        self.link.request(fc.data_request, 6, 0, 1)
        self.link.next("preset-data")
        self.sim.control("drop-stage 2 always")
        for _ in range(2):
            self.link.request(fc.bank_request, 0, 0)
            self.assertEqual(self.link.quiet(0.2), [])
        self.link.request(fc.bank_request, 5, 0)
        self.link.next("bank-info")

    def test_error_words_break_the_midi_stream_after_the_first_J(self):
        self.sim.control("error-words midi")
        self.link.sock.settimeout(WAIT)
        head = self.link.sock.recv(4)
        self.assertEqual(struct.unpack(">HH", head), (2, 513))


class CommandLineFaults(unittest.TestCase):
    def test_no_signon_and_error_after_J(self):
        sim = FrameSim("--no-signon", "--keepalive-ms", "0", "--error-words", "midi", address="127.0.0.76")
        try:
            link = Link(sim)
            self.assertEqual(link.quiet(0.3), [])
            self.assertEqual(link.keepalives, 0)
            link.request(fc.meter_request, 1)
            link.sock.settimeout(WAIT)
            self.assertEqual(struct.unpack(">HH", link.sock.recv(4)), (2, 513))
            link.close()
        finally:
            sim.close()

    def test_drop_stage_and_stall_from_the_command_line(self):
        sim = FrameSim("--drop-stage", "1:2", "--stall-after", "0", address="127.0.0.77")
        try:
            link = Link(sim)
            for _ in range(2):
                link.request(fc.data_request, 0, 0, 1)
                link.request(fc.data_request, 0, 1, 1)
                self.assertEqual([fc.decode(m)[0] for m in link.quiet(0.3)], [])
            link.request(fc.data_request, 0, 0, 1)
            link.next("preset-data")
            link.close()
        finally:
            sim.close()


class OwnProcess(unittest.TestCase):
    def test_runs_as_a_process_steered_by_ctl(self):
        with tempfile.TemporaryDirectory(prefix="framesim-") as d:
            ctl = os.path.join(d, "ctl")
            proc = subprocess.Popen([PYTHON, os.path.join(HERE, "frame.py"), "--bind", "127.0.0.79", "--disc-port", "0",
                                     "--control", ctl, "--edition", "merlingen2", "--engines", "3"],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                lines = [proc.stdout.readline().strip(), proc.stdout.readline().strip()]
                self.assertTrue(lines[0].startswith("DEVICE 1 name=Sim1_MerlinGEN2_1 kind=frame"), lines)
                self.assertTrue(lines[1].startswith("READY "), lines)

                def ctl_run(*words):
                    return subprocess.run([PYTHON, os.path.join(HERE, "frame.py"), "ctl", ctl] + list(words),
                                          capture_output=True, text=True, timeout=WAIT)
                r = ctl_run("frame-status")
                self.assertEqual((r.returncode, r.stdout.strip()), (0, "OK [unit=0 model=0x4d mask=0x000000 engines=3]"))
                self.assertEqual(ctl_run("get", "6", "0", "33").returncode, 1)
                self.assertEqual(ctl_run("quit").returncode, 0)
                self.assertEqual(proc.wait(WAIT), 0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
                proc.stdout.close()
                proc.stderr.close()


if __name__ == "__main__":
    unittest.main()
