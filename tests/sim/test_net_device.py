"""Self-tests of the network device simulator: byte layouts against hand-worked vectors,
then the simulator itself over loopback on ports the system picks."""

import asyncio
import contextlib
import io
import os
import shlex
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

import families  # noqa: E402
import net_device  # noqa: E402
import sysex_codec as sx  # noqa: E402
from netsim import wire  # noqa: E402

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

# Longest wait for something that must come; the machine may be busy with other tests.
# Checks that something does NOT come use short fixed windows instead.
WAIT = 10.0
# Longest run of a helper program (a simulator refusing its options, a table or meter script): its
# start-up alone is a third of a second of processor time, which took over WAIT on two processors
# shared with the rest of the suite. Only a helper that hangs should fail on time.
RUN_WAIT = 6 * WAIT


class WireLayouts(unittest.TestCase):
    def test_program_hvmsg_keepalive_is_a_keepalive(self):
        raw = bytes.fromhex("00 06 00 08 00 00 00 00 02 00 00 00")
        self.assertEqual(raw, wire.PROGRAM_HVMSG_KEEPALIVE)
        frames = wire.FrameSplitter(1596).feed(raw)
        self.assertEqual(len(frames), 1)
        msg_id, payload, whole = frames[0]
        self.assertEqual((msg_id, whole), (6, raw))
        self.assertTrue(wire.is_keepalive(wire.bytes_to_words(payload)))

    def test_midi_keepalive_frame(self):
        self.assertEqual(wire.frame(2, b"\xFE"), bytes.fromhex("00 02 00 01 FE"))
        self.assertEqual(wire.MIDI_KEEPALIVE_FRAME, bytes.fromhex("00 02 00 01 FE"))

    def test_meter_logon(self):
        cases = [
            ("connect with index 2", 1, 2, b"\x82\x01"),
            ("disconnect, no index", 0, None, b"\x00\x00"),
            ("mainframe selection on", 1, None, b"\x00\x01"),
        ]
        for name, state, conn, at72 in cases:
            with self.subTest(name):
                raw = wire.build_meter_logon(wire.meter_logon_value(state, conn))
                self.assertEqual(len(raw), 76)
                self.assertEqual(raw[0:4], bytes.fromhex("12345678"))
                self.assertEqual(raw[4:15], b"METER PORT\0")
                self.assertEqual(raw[15:76], bytes(61)[:61 - 4] + at72 + b"\0\0")
                parsed = wire.parse_meter_logon(raw)
                self.assertEqual((parsed["state"], parsed["connection"]), (state, conn))

    def test_discovery_request_layout(self):
        expected = (bytes.fromhex("12345678") + b"Hv Helm" + bytes(57)
                    + bytes.fromhex("00000007") + bytes(4))
        raw = wire.build_discovery_request("Hv Helm", 7)
        self.assertEqual(raw, expected)
        self.assertEqual(wire.parse_discovery_request(raw), ("Hv Helm", 7, 0))
        self.assertIsNone(wire.parse_discovery_request(raw[:75]))
        self.assertIsNone(wire.parse_discovery_request(raw + b"\0"))
        self.assertIsNone(wire.parse_discovery_request(bytes.fromhex("78563412") + raw[4:]))

    def test_discovery_reply_layout(self):
        expected = (bytes.fromhex("12345678 00460001 1389 0000 00000001 00000003")
                    + b"Sim_Condor_1" + bytes(52) + b"frame" + bytes(59)
                    + bytes.fromhex("00000000 00000000"))
        raw = wire.build_discovery_reply(0x460001, 5001, 1, 3, "Sim_Condor_1", "frame")
        self.assertEqual(len(raw), 156)
        self.assertEqual(raw, expected)
        parsed = wire.parse_discovery_reply(raw)
        self.assertEqual((parsed["port"], parsed["type"], parsed["flags"], parsed["name"]),
                         (5001, 3, 1, "Sim_Condor_1"))

    def test_disk_names_and_texts(self):
        self.assertEqual(wire.disk_name("ab.txt"), b"ab      txt\0")
        self.assertEqual(wire.disk_name("README"), b"README     \0")
        self.assertEqual(wire.disk_name_text(b"ab      txt\0"), "ab.txt")
        self.assertEqual(wire.disk_name_text(b"README     "), "README")
        self.assertEqual(wire.text_to_words("abcde", 2), [0x64636261, 0x65])
        self.assertEqual(wire.words_to_text([0x64636261, 0x65]), "abcde")

    def test_frame_splitter_limits(self):
        s = wire.FrameSplitter(512)
        self.assertEqual(s.feed(bytes.fromhex("0002 0002 F0")), [])
        self.assertEqual(s.feed(bytes.fromhex("F7 0002")), [(2, b"\xF0\xF7", bytes.fromhex("00020002F0F7"))])
        self.assertIsNone(s.error)
        self.assertEqual(s.feed(bytes.fromhex("0201 00")), [])
        self.assertEqual(s.error, bytes.fromhex("00020201"))


# --- the simulator over loopback ----------------------------------------------

class Sim:
    """A simulator with its DEVICE lines parsed into dicts.

    By default it runs as its own process, as tests of the program run it; with
    `inprocess=True` its event loop runs on a thread of this process (the same control
    socket and log), which keeps the suite quick on a busy machine.
    """

    SCRIPT = "net_device.py"

    @staticmethod
    def run_inprocess(argv, hooks):
        return net_device.run(net_device.parse_args(argv), hooks)

    def __init__(self, *args, address="127.0.0.2", disc_port=0, inprocess=False):
        self.dir = tempfile.TemporaryDirectory(prefix="netsim-")
        self.log = os.path.join(self.dir.name, "log")
        self.ctl = os.path.join(self.dir.name, "ctl")
        argv = ["--bind", address, "--disc-port", str(disc_port),
                "--log", self.log, "--control", self.ctl] + list(args)
        self.proc = None
        self.thread = None
        if inprocess:
            lines = self._start_thread(argv)
        else:
            lines = self._start_process(argv)
        self.devices = [dict(f.split("=", 1) for f in line.split()[2:])
                        for line in lines if line.startswith("DEVICE ")]
        self.ports = [int(p) for p in lines[-1].split()[1:]]

    def _start_process(self, argv):
        self.proc = subprocess.Popen([PYTHON, os.path.join(HERE, self.SCRIPT)] + argv,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        lines = []
        while not lines or not lines[-1].startswith("READY"):
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("simulator ended: " + self.proc.stderr.read())
            lines.append(line.strip())
        return lines

    def _start_thread(self, argv):
        ready = threading.Event()
        hooks = types.SimpleNamespace(lines=None, error=None)

        def on_ready(lines):
            hooks.lines = lines
            ready.set()

        def body():
            try:
                asyncio.run(self.run_inprocess(argv, hooks))
            except BaseException as exc:  # reported to the starting thread
                hooks.error = exc
                ready.set()

        hooks.ready = on_ready
        self.thread = threading.Thread(target=body, daemon=True)
        self.thread.start()
        if not ready.wait(60) or hooks.lines is None:
            raise RuntimeError("simulator did not start: %r" % (hooks.error,))
        return hooks.lines

    def port(self, svc, n=0):
        return int(self.devices[n][svc])

    def addr(self, n=0):
        return self.devices[n]["addr"]

    def control(self, line):
        with socket.socket(socket.AF_UNIX) as c:
            c.settimeout(WAIT)
            c.connect(self.ctl)
            c.sendall((line + "\n").encode())
            answer = c.makefile().readline().strip()
        if not answer.startswith("OK"):
            raise AssertionError("control %r: %s" % (line, answer))
        return answer

    def wait_log(self, direction, service, text):
        """Waits until a log line of that kind ends with `text`."""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if any(" ".join(r[4:]).endswith(text) for r in self.log_lines(direction, service)):
                return
            time.sleep(0.02)
        raise AssertionError("no %s %s line ending with %r" % (direction, service, text))

    def log_lines(self, direction=None, service=None):
        with open(self.log) as f:
            rows = [line.split() for line in f]
        return [r for r in rows if (direction is None or r[1] == direction)
                and (service is None or r[3] == service)]

    def close(self):
        if self.thread is not None:
            self.control("quit")
            self.thread.join(WAIT)
        elif self.proc.poll() is None:
            try:
                self.control("quit")
                self.proc.wait(WAIT)
            except Exception:
                self.proc.kill()
                self.proc.wait()
        if self.proc is not None:
            self.proc.stdout.close()
            self.proc.stderr.close()
        self.dir.cleanup()


def connect(addr, port, timeout=WAIT):
    s = socket.create_connection((addr, port), timeout=timeout)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def recv_exact(s, n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    return data


def recv_frame(s):
    head = recv_exact(s, 4)
    msg_id, length = struct.unpack(">HH", head)
    return msg_id, recv_exact(s, length)


def recv_words(s, skip_keepalives=True):
    while True:
        msg_id, payload = recv_frame(s)
        words = wire.bytes_to_words(payload)
        if not (skip_keepalives and words and words[0] == 0):
            return msg_id, words


def collect_until(u, predicate, seconds=WAIT):
    """Datagrams until one satisfies `predicate` (the list ends with it); fails after `seconds`."""
    out = []
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            raise AssertionError("expected datagram did not come; got %d others" % len(out))
        u.settimeout(left)
        try:
            out.append(u.recvfrom(4096))
        except socket.timeout:
            continue
        if predicate(out[-1][0]):
            return out


def drain(u):
    collect(u, 0.05)


def udp_client(addr="127.0.0.1"):
    u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    u.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    u.bind((addr, 0))
    u.settimeout(0.5)
    return u


def collect(u, seconds, want=None):
    """Datagrams until `seconds` passed or `want` of them came."""
    out = []
    end = time.monotonic() + seconds
    while time.monotonic() < end and (want is None or len(out) < want):
        u.settimeout(max(0.01, end - time.monotonic()))
        try:
            out.append(u.recvfrom(4096))
        except socket.timeout:
            break
    return out


class FrameDevice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = Sim("--kind", "frame", "--count", "2", "--keepalive-ms", "150", "--meter-ms", "30",
                      "--reboot-ms", "700", "--name", "Frame{n}_Kite_A", address="127.0.0.20", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        self.sim.control("silence off")
        self.sim.control("reply-clear")
        self.sim.control("disc-len 156")
        self.sim.control("disc-magic normal")

    def discover(self, target, seconds=WAIT, want=4):
        with udp_client() as u:
            u.sendto(wire.build_discovery_request("Hv Helm", 1), (target, self.sim.ports[0]))
            got = collect(u, seconds, want)
            return got + collect(u, 0.05)

    def test_discovery_answers_each_service(self):
        replies = self.discover(self.sim.addr(0))
        self.assertEqual(len(replies), 4)
        got = {}
        for data, sender in replies:
            self.assertEqual(sender, (self.sim.addr(0), self.sim.ports[0]))
            r = wire.parse_discovery_reply(data)
            self.assertIsNotNone(r)
            self.assertEqual((r["name"], r["device_id"]), ("Frame1_Kite_A", 0x460000))
            got[r["type"]] = r["port"]
        self.assertEqual(got, {1: self.sim.port("disk"), 2: self.sim.port("midi"),
                               3: self.sim.port("meter"), 5: self.sim.port("upload")})

    def test_broadcast_reaches_every_device(self):
        replies = self.discover("127.255.255.255", want=8)
        senders = sorted({s[0] for _, s in replies})
        self.assertEqual(senders, ["127.0.0.20", "127.0.0.21"])
        self.assertEqual(len(replies), 8)

    def test_discovery_ignores_malformed_requests(self):
        good = wire.build_discovery_request("Hv Helm", 1)
        with udp_client() as u:
            for data in (good[:75], good + b"\0", bytes.fromhex("78563412") + good[4:]):
                u.sendto(data, (self.sim.addr(0), self.sim.ports[0]))
            self.assertEqual(collect(u, 0.2), [])
        ignored = [r[4:7] for r in self.sim.log_lines("EV", "disc") if r[2] == "1"]
        self.assertIn(["ignored", "75", "bytes"], ignored)
        self.assertIn(["ignored", "77", "bytes"], ignored)

    def test_discovery_misbehaviour(self):
        for command, length, magic in [("disc-len 155", 155, "12345678"),
                                       ("disc-len 157", 157, "12345678"),
                                       ("disc-magic swapped", 156, "78563412")]:
            with self.subTest(command):
                self.sim.control("disc-len 156")
                self.sim.control("@1 " + command)
                replies = self.discover(self.sim.addr(0))
                self.assertEqual(len(replies), 4)
                for data, _ in replies:
                    self.assertEqual((len(data), data[:4].hex()), (length, magic))
        self.sim.control("disc-magic normal")

    def test_midi_signon_parameters_and_keepalive(self):
        self.sim.control("@1 param 1 2 5 100 -3")
        with connect(self.sim.addr(0), self.sim.port("midi")) as s:
            self.assertEqual(recv_frame(s), (2, b"\xFE"))
            request = bytes.fromhex("F0 00 3C 21 00 46 47 01 02 00 05 00 03 F7")
            s.sendall(wire.frame(2, request[:5]) + wire.frame(2, request[5:]))
            while True:
                msg_id, payload = recv_frame(s)
                if payload != b"\xFE":
                    break
            self.assertEqual(msg_id, 2)
            self.assertEqual(sx.parse_param_dump(payload), (1, 2, 5, [100, -3, 0]))
            # A parameter the program sets is what a later request reads.
            s.sendall(wire.frame(2, sx.param_dump(0, 0x46, 1, 2, 7, [42])))
            s.sendall(wire.frame(2, request))
            while True:
                msg_id, payload = recv_frame(s)
                if payload != b"\xFE":
                    break
            self.assertEqual(sx.parse_param_dump(payload)[3], [100, -3, 42])
            # Device keepalives keep coming while nothing else is sent.
            self.assertEqual(recv_frame(s), (2, b"\xFE"))
            s.sendall(wire.MIDI_KEEPALIVE_FRAME)
            time.sleep(0.1)
        rx = [r[4] for r in self.sim.log_lines("RX", "midi")]
        self.assertIn("00020005f0003c2100", rx)
        self.assertIn("00020001fe", rx)

    def test_canned_sysex_replies(self):
        # Bank information request 'I' answered by a scripted 0x29 reply echoing the request's bytes.
        self.sim.control("@2 canned midi 0x49 F0 00 3C 21 $4 $5 29 $7 $8 $9 01 F7")
        self.sim.control("@2 canned midi 0x49 F0 00 3C 21 $4 $5 28 F7")
        try:
            with connect(self.sim.addr(1), self.sim.port("midi", 1)) as s:
                self.assertEqual(recv_frame(s), (2, b"\xFE"))
                s.sendall(wire.frame(2, bytes.fromhex("F0 00 3C 21 03 46 49 02 01 01 F7")))
                got = []
                while len(got) < 2:
                    msg_id, payload = recv_frame(s)
                    if payload != b"\xFE":
                        got.append(payload.hex())
                self.assertEqual(got, ["f0003c2103462902010101f7", "f0003c21034628f7"])
        finally:
            self.sim.control("@2 canned-clear")

    def test_midi_other_model_is_not_answered(self):
        with connect(self.sim.addr(1), self.sim.port("midi", 1)) as s:
            self.assertEqual(recv_frame(s), (2, b"\xFE"))
            s.sendall(wire.frame(2, bytes.fromhex("F0 00 3C 21 00 5C 47 01 02 00 05 00 03 F7")))
            end = time.monotonic() + 0.35
            while time.monotonic() < end:
                s.settimeout(max(0.01, end - time.monotonic()))
                try:
                    self.assertEqual(recv_frame(s), (2, b"\xFE"))
                except socket.timeout:
                    break

    def test_silence_badframe_and_drop(self):
        with connect(self.sim.addr(1), self.sim.port("midi", 1)) as s:
            self.assertEqual(recv_frame(s), (2, b"\xFE"))
            self.sim.control("@2 silence on")
            s.settimeout(0.05)
            try:
                while True:
                    recv_frame(s)       # what was sent before the command
            except socket.timeout:
                pass
            s.settimeout(0.45)
            self.assertRaises(socket.timeout, recv_frame, s)
            self.assertEqual(self.discover(self.sim.addr(1), 0.15), [])
            self.sim.control("@2 silence off")
            s.settimeout(WAIT)
            self.assertEqual(recv_frame(s), (2, b"\xFE"))
            self.sim.control("@2 keepalives off")
            self.sim.control("@2 badframe midi")
            self.assertEqual(recv_exact(s, 4), bytes.fromhex("0002 0201"))
            self.sim.control("@2 drop midi")
            self.assertEqual(s.recv(100), b"")
            self.sim.control("@2 keepalives on")

    def test_meter_stream_after_logon(self):
        with udp_client() as u:
            target = (self.sim.addr(0), self.sim.port("meter"))
            u.sendto(wire.build_meter_logon(1), target)
            got = collect(u, WAIT, want=10)
            self.assertTrue(got)
            self.assertTrue(all(sender == target for _, sender in got))
            payloads = []
            for data, _ in got:
                msg_id, length = struct.unpack(">HH", data[:4])
                self.assertEqual((msg_id, length), (3, len(data) - 4))
                payloads.append(data[4:])
            engines = {p[7] for p in payloads if len(p) > 7 and p[6] == 0x2A}
            self.assertEqual(engines, {0, 1, 2, 3})
            self.assertIn(b"\xFE", payloads)
            self.sim.control("@1 meter-badlen over")
            collect_until(u, lambda d: struct.unpack(">H", d[2:4])[0] == 513)
            again = [d for d, _ in collect(u, 0.15) if struct.unpack(">H", d[2:4])[0] == 513]
            self.assertEqual(again, [])
            self.sim.control("@1 meter-ms 0")
            drain(u)
            self.sim.control("@1 send-udp meter 0003 0001 fe from=127.0.0.99")
            self.assertEqual(collect(u, WAIT, want=1), [(bytes.fromhex("00030001fe"), ("127.0.0.99", target[1]))])
            # Paused, the frame sends one burst (its four engines, then the end mark) when asked.
            self.assertEqual(self.sim.control("@1 meter-burst"), "OK sent=1")
            burst = collect_until(u, lambda d: d[4:] == b"\xFE")
            self.assertEqual(len(burst), 5)
            self.assertEqual(collect(u, 0.15), [])
            self.sim.control("@1 meter-ms 30")
            u.sendto(wire.build_meter_logon(0), target)
            self.sim.wait_log("EV", "meter", "logoff %s:%d" % u.getsockname())
            drain(u)
            self.assertEqual(collect(u, 0.15), [])
        ev = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "meter")]
        self.assertTrue(any(e.startswith("logon 127.0.0.1:") for e in ev))

    def test_legacy_upload_replies(self):
        self.sim.control("@1 reply upload 2 status=4")
        self.sim.control("@1 reply upload 6 alt")
        self.sim.control("@1 reply upload 205 delay=300")
        self.sim.control("@1 reply upload 3 short")
        self.sim.control("@1 upload-status auto")
        with connect(self.sim.addr(0), self.sim.port("upload")) as s:
            recv_frame(s)

            def ask(cmd, args=b""):
                payload = struct.pack(">H", cmd) + args
                s.sendall(wire.frame(5, payload + bytes(512 - len(payload))))
                return recv_frame(s)

            self.assertEqual(ask(1), (5, bytes.fromhex("0065 00")))
            self.assertEqual(ask(2), (5, bytes.fromhex("0066 04")))
            self.assertEqual(ask(3), (5, bytes.fromhex("0067")))
            self.assertEqual(ask(6)[1][:2], bytes.fromhex("00c6"))
            self.assertEqual(ask(206, bytes.fromhex("03 00 01 23 45"))[1], bytes.fromhex("0132 00"))
            start = time.monotonic()
            self.assertEqual(ask(205, b"\x01\x01name")[1], bytes.fromhex("0131 00"))
            self.assertGreaterEqual(time.monotonic() - start, 0.28)
            percents = [ask(202)[1] for _ in range(4)]
            self.assertEqual([p[5] for p in percents], [25, 50, 75, 100])
            self.assertEqual([p[2] for p in percents], [1, 1, 1, 2])
        rx = [r[4] for r in self.sim.log_lines("RX", "upload")]
        self.assertTrue(any(r.startswith("0005020000ce0300012345") for r in rx))

    def test_remote_disk_put_list_get_delete(self):
        data = bytes(range(256)) * 3 + b"tail"
        self.sim.control("@1 disk-clear")
        with connect(self.sim.addr(0), self.sim.port("disk")) as s:
            recv_frame(s)
            s.sendall(wire.frame(1, struct.pack(">H", 103) + wire.disk_name("song.mid")))
            self.assertEqual(recv_frame(s), (1, struct.pack(">H", 13)))
            replies = []
            for i, off in enumerate(range(0, len(data), 256)):
                block = data[off:off + 256]
                s.sendall(wire.frame(1, struct.pack(">HII", 104, off, len(data)) + block + bytes(256 - len(block))))
                if i % 2 == 1 or off + 256 >= len(data):
                    replies.append(struct.unpack(">H", recv_frame(s)[1])[0])
            self.assertEqual(replies, [13, 14])
            s.sendall(wire.frame(1, struct.pack(">H", 100)))
            self.assertEqual(recv_frame(s), (1, struct.pack(">H", 10) + b"song    mid\0"))
            self.assertEqual(recv_frame(s), (1, struct.pack(">H", 11)))
            self.sim.control("@1 disk-seqerr")
            for seqerr in (True, False):
                s.sendall(wire.frame(1, struct.pack(">H", 101) + wire.disk_name("song.mid")))
                got, offsets = b"", []
                while True:
                    _, payload = recv_frame(s)
                    code = struct.unpack(">H", payload[:2])[0]
                    if code != 13:
                        break
                    off, total = struct.unpack(">II", payload[2:10])
                    offsets.append(off)
                    got += payload[10:]
                self.assertEqual(code, 14)
                self.assertEqual(offsets, [0, 512, 512, 768] if seqerr else [0, 256, 512, 768])
            self.assertEqual(got, data)
            s.sendall(wire.frame(1, struct.pack(">H", 105) + wire.disk_name("song.mid")))
            self.assertEqual(recv_frame(s), (1, struct.pack(">H", 14)))
            s.sendall(wire.frame(1, struct.pack(">H", 105) + wire.disk_name("song.mid")))
            self.assertEqual(recv_frame(s), (1, struct.pack(">H", 12)))
            self.sim.control("@1 disk-protect on")
            s.sendall(wire.frame(1, struct.pack(">H", 156) + b"AUTO\0" + bytes(7)))
            self.assertEqual(recv_frame(s), (1, struct.pack(">H", 16)))
            self.sim.control("@1 disk-protect off")
            s.sendall(wire.frame(1, struct.pack(">H", 156) + b"AUTO\0" + bytes(7)))
            codes = [struct.unpack(">H", recv_frame(s)[1])[0] for _ in range(4)]
            self.assertEqual(codes, [13, 13, 13, 14])

    def test_reset_reboots_the_device(self):
        with connect(self.sim.addr(1), self.sim.port("upload", 1)) as s:
            recv_frame(s)
            s.sendall(wire.frame(5, struct.pack(">H", 4) + bytes(510)))
            self.assertEqual(recv_frame(s), (5, bytes.fromhex("0068 00")))
            self.assertEqual(s.recv(10), b"")
        with self.assertRaises(OSError):
            connect(self.sim.addr(1), self.sim.port("midi", 1)).close()
        deadline = time.monotonic() + WAIT
        while True:
            try:
                with connect(self.sim.addr(1), self.sim.port("midi", 1)) as s:
                    self.assertEqual(recv_frame(s), (2, b"\xFE"))
                break
            except OSError:
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)


class AvocetDevice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = Sim("--kind", "avocet", "--keepalive-ms", "100", "--meter-ms", "30",
                      "--reboot-ms", "700", "--meter-strict", "--name", "1234_Heron_Sim", address="127.0.0.30",
                      inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        self.sim.control("reply-clear")

    def test_discovery_answers_each_service(self):
        with udp_client() as u:
            u.sendto(wire.build_discovery_request("Hv Helm", 1), (self.sim.addr(), self.sim.ports[0]))
            replies = [wire.parse_discovery_reply(d) for d, _ in collect(u, 2.0, want=3)]
        self.assertEqual({r["type"]: r["port"] for r in replies},
                         {6: self.sim.port("hvmsg"), 7: self.sim.port("hvupload"), 8: self.sim.port("hvmeter")})
        self.assertEqual({r["name"] for r in replies}, {"1234_Heron_Sim"})

    def test_hvmsg_signon_read_write_keepalives(self):
        self.sim.control("conn-index 2")
        with connect(self.sim.addr(), self.sim.port("hvmsg")) as s:
            self.assertEqual(recv_exact(s, 16), bytes.fromhex("0006000c 00000000 00000003 00000002"))
            s.sendall(wire.PROGRAM_HVMSG_KEEPALIVE)
            s.sendall(wire.hvmsg_frame(6, [1, 5, 0x1000, 7, 8]))
            # A read split over two frames is cut by its length word.
            s.sendall(wire.hvmsg_frame(6, [2, 4]) + wire.hvmsg_frame(6, [0x1000, 3]))
            self.assertEqual(recv_words(s), (6, [2, 6, 0x1000, 7, 8, 0]))
            self.sim.control("hvset 0x2000 -1 5")
            s.sendall(wire.hvmsg_frame(6, [2, 4, 0x2000, 2]))
            self.assertEqual(recv_words(s), (6, [2, 5, 0x2000, 0xFFFFFFFF, 5]))
            seen = set()
            deadline = time.monotonic() + WAIT
            while len(seen) < 2 and time.monotonic() < deadline:
                seen.add(tuple(recv_words(s, skip_keepalives=False)[1]))
            self.assertEqual(seen, {(0, 2), (0, 3, 2)})
            # One write of 1000 words arrives as frames of 399, 399 and 202 words.
            write = [1, 1000, 0x3000] + list(range(100, 1097))
            for a, b in ((0, 399), (399, 798), (798, 1000)):
                s.sendall(wire.hvmsg_frame(6, write[a:b]))
            s.sendall(wire.hvmsg_frame(6, [2, 4, 0x3000 + 4 * 995, 3]))
            self.assertEqual(recv_words(s), (6, [2, 6, 0x3000 + 4 * 995, 1095, 1096, 0]))
            self.sim.control("send-hvmsg 19 8 1 2 0 5 1 0")
            self.assertEqual(recv_words(s), (6, [19, 8, 1, 2, 0, 5, 1, 0]))
        rx = [r[4] for r in self.sim.log_lines("RX", "hvmsg")]
        self.assertIn("000600080000000002000000", rx)

    def test_canned_hvmsg_replies(self):
        self.sim.control("canned hvmsg 17 17 6 $2 $3+1 0x20 $len")
        try:
            with connect(self.sim.addr(), self.sim.port("hvmsg")) as s:
                recv_words(s, skip_keepalives=False)
                s.sendall(wire.hvmsg_frame(6, [17, 4, 2, 31]))
                self.assertEqual(recv_words(s), (6, [17, 6, 2, 32, 0x20, 4]))
        finally:
            self.sim.control("canned-clear hvmsg 17")

    def test_hvmsg_meter_stream(self):
        control = connect(self.sim.addr(), self.sim.port("hvmsg"))
        with control, udp_client() as u:
            self.assertEqual(recv_words(control, skip_keepalives=False)[1], [0, 3, 2])
            target = (self.sim.addr(), self.sim.port("hvmeter"))
            # Without the index of an open control connection the strict device sends nothing.
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 7)), target)
            self.assertEqual(collect(u, 0.15), [])
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), target)
            self.sim.control("hvmeter-words 10 20 30")
            expected = wire.hvmsg_frame(8, [8, 5, 10, 20, 30])
            got = collect_until(u, lambda d: d == expected)
            self.assertTrue(all(sender == target for _, sender in got))
            self.sim.control("meter-badlen short")
            collect_until(u, lambda d: struct.unpack(">H", d[2:4])[0] == len(d) - 4 + 3)
            again = [d for d, _ in collect(u, 0.15) if struct.unpack(">H", d[2:4])[0] != len(d) - 4]
            self.assertEqual(again, [])
            u.sendto(wire.build_meter_logon(0), target)
            self.sim.wait_log("EV", "hvmeter", "logoff %s:%d" % u.getsockname())
            drain(u)
            self.assertEqual(collect(u, 0.15), [])
            self.sim.control("meter-default")
        ev = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmeter")]
        self.assertTrue(any(e.startswith("logon-refused") and e.endswith("conn=7") for e in ev))
        self.assertTrue(any(e.startswith("logon ") and e.endswith("conn=2") for e in ev))

    def test_each_control_connection_has_its_own_index(self):
        with connect(self.sim.addr(), self.sim.port("hvmsg")) as a, \
                connect(self.sim.addr(), self.sim.port("hvmsg")) as b:
            first = recv_words(a, skip_keepalives=False)[1]
            second = recv_words(b, skip_keepalives=False)[1]
            self.assertEqual(sorted([first, second]), [[0, 3, 2], [0, 3, 3]])

    def test_ctl_from_the_shell(self):
        def run(*words):
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = net_device.main(["ctl", self.sim.ctl] + list(words))
            return code, out.getvalue()
        code, out = run("status")
        self.assertEqual(code, 0)
        self.assertIn("name=1234_Heron_Sim", out)
        code, out = run("nonsense", "1")
        self.assertEqual((code, out.split(":")[0]), (1, "ERR nonsense"))

    def test_hvmsg_upload_replies(self):
        with connect(self.sim.addr(), self.sim.port("hvupload")) as s:
            self.assertEqual(recv_words(s, skip_keepalives=False), (7, [0, 2]))

            def ask(words):
                s.sendall(wire.hvmsg_frame(7, words))
                return recv_words(s)[1]

            self.assertEqual(ask([3, 0]), [3, 3, 0])
            info = ask([7, 0])
            self.assertEqual(len(info), 125)
            self.assertEqual(info[:7], [7, 125, 0, 1, 2, 3, 4567])
            area = struct.pack("<118I", *info[7:])
            self.assertEqual(area[68:68 + 12], b"SIM_PRODUCT\0")
            self.assertEqual(ask([24, 4, 1, 0, 0, 0]), [24, 5, 0, 1, 3])
            self.sim.control("reply hvupload 4 short once")
            name = wire.text_to_words("image.hva", 16)
            self.assertEqual(ask([4, 17] + name + [1234]), [4, 2, 0])
            self.assertEqual(ask([4, 17] + name + [1234]), [4, 3, 0])
            self.sim.control("reply hvupload 4 status=3")
            self.assertEqual(ask([4, 17] + name + [1234]), [4, 3, 3])
            self.sim.control("reply hvupload 23 alt")
            self.assertEqual(ask([23, 4, 0, 1, 0, 0]), [99, 3, 23])
            self.assertEqual(ask([5, 0]), [5, 3, 0])
            self.assertEqual(s.recv(10), b"")
        ev = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvupload")]
        self.assertIn("store image.hva size=1234", ev)
        deadline = time.monotonic() + WAIT
        while True:
            try:
                with connect(self.sim.addr(), self.sim.port("hvmsg")) as s:
                    self.assertEqual(recv_words(s, skip_keepalives=False)[1], [0, 3, 2])
                break
            except OSError:
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)

    def test_signon_switched_off(self):
        self.sim.control("signon off")
        try:
            with connect(self.sim.addr(), self.sim.port("hvmsg")) as s:
                first = recv_words(s, skip_keepalives=False)[1]
                self.assertEqual(first, [0, 2])
        finally:
            self.sim.control("signon on")


class ControlChannels(unittest.TestCase):
    def test_stdin_control_and_quit(self):
        proc = subprocess.Popen([PYTHON, os.path.join(HERE, "net_device.py"), "--bind", "127.0.0.40",
                                 "--disc-port", "0", "--control", "-"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            while not proc.stdout.readline().startswith("READY"):
                pass
            proc.stdin.write("bogus\n@9 status\nsilence on\nquit\n")
            proc.stdin.flush()
            answers = [proc.stdout.readline().strip() for _ in range(4)]
            self.assertTrue(answers[0].startswith("ERR bogus"))
            self.assertTrue(answers[1].startswith("ERR no device"))
            self.assertEqual(answers[2:], ["OK", "OK bye"])
            self.assertEqual(proc.wait(3), 0)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            proc.stdin.close()
            proc.stdout.close()

    def test_fifo_control_and_devices_on_one_address(self):
        with tempfile.TemporaryDirectory(prefix="netsim-") as tmp:
            fifo = os.path.join(tmp, "ctl")
            os.mkfifo(fifo)
            proc = subprocess.Popen([PYTHON, os.path.join(HERE, "net_device.py"), "--bind", "127.0.0.41",
                                     "--addr-step", "0", "--count", "2", "--disc-port", "0",
                                     "--kind", "avocet", "--control", fifo],
                                    stdout=subprocess.PIPE, text=True)
            try:
                lines = []
                while not lines or not lines[-1].startswith("READY"):
                    lines.append(proc.stdout.readline())
                devices = [dict(f.split("=", 1) for f in l.split()[2:]) for l in lines[:-1]]
                self.assertEqual([d["addr"] for d in devices], ["127.0.0.41", "127.0.0.41"])
                self.assertNotEqual(devices[0]["disc"], devices[1]["disc"])
                self.assertNotEqual(devices[0]["hvmsg"], devices[1]["hvmsg"])
                with open(fifo, "w") as f:
                    f.write("@2 conn-index 5\n")
                self.assertEqual(proc.stdout.readline().strip(), "OK")
                with connect("127.0.0.41", int(devices[1]["hvmsg"])) as s:
                    self.assertEqual(recv_words(s, skip_keepalives=False)[1], [0, 3, 5])
                with connect("127.0.0.41", int(devices[0]["hvmsg"])) as s:
                    self.assertEqual(recv_words(s, skip_keepalives=False)[1], [0, 3, 2])
                with open(fifo, "w") as f:
                    f.write("quit\n")
                self.assertEqual(proc.wait(3), 0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
                proc.stdout.close()

    def test_refuses_addresses_outside_loopback_and_own_namespace(self):
        with self.assertRaisesRegex(SystemExit, "not 0.0.0.0"):
            net_device.build_configs(net_device.parse_args(["--bind", "0.0.0.0"]))
        # Addresses beyond loopback are the test's own inside a namespace of its own.
        if not net_device.in_own_network_namespace():
            with self.assertRaisesRegex(SystemExit, "loopback"):
                net_device.build_configs(net_device.parse_args(["--bind", "127.255.255.250", "--count", "9"]))
            with self.assertRaisesRegex(SystemExit, "198.51.100.7"):
                net_device.build_configs(net_device.parse_args(["--bind", "198.51.100.7"]))

    def test_startup_misbehaviour_options(self):
        sim = Sim("--disc-len", "157", "--disc-magic", "swapped", "--no-signon", address="127.0.0.42")
        try:
            with udp_client() as u:
                u.sendto(wire.build_discovery_request("Hv Helm", 1), (sim.addr(), sim.ports[0]))
                replies = collect(u, WAIT, want=4)
            self.assertEqual([(len(d), d[:4].hex()) for d, _ in replies], [(157, "78563412")] * 4)
            with connect(sim.addr(), sim.port("disk")) as s:
                s.settimeout(0.3)
                self.assertRaises(socket.timeout, s.recv, 10)
        finally:
            sim.close()


NAMESPACE_SETUP = """
ip link set lo up
ip link add v0 type veth peer name v1
ip addr add 10.77.0.1/24 brd 10.77.0.255 dev v0
ip addr add 10.77.0.2/24 brd 10.77.0.255 dev v1
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1
ip addr add 10.77.0.4/24 brd 10.77.0.255 dev v1
ip link set v0 up
ip link set v1 up
"""


def namespace_probe():
    """Run inside a fresh network namespace: which devices answer which kind of inquiry."""
    sim = Sim("--count", "3", "--kind", "avocet", address="10.77.0.2", disc_port=17, inprocess=True)
    result = {}
    try:
        with udp_client("10.77.0.1") as u:
            for target in ("10.77.0.255", "255.255.255.255", "10.77.0.3"):
                u.sendto(wire.build_discovery_request("Hv Helm", 1), (target, 17))
                replies = collect(u, WAIT, want=9 if target.endswith("255") else 3)
                replies += collect(u, 0.1)
                result[target] = sorted("%s:%d" % sender for _, sender in replies)
    finally:
        sim.close()
    print(repr(result))


class NetworkNamespace(unittest.TestCase):
    def test_every_device_answers_broadcasts_in_a_namespace(self):
        try:
            check = subprocess.run(["unshare", "-n", "ip", "link", "add", "v0", "type", "veth",
                                    "peer", "name", "v1"], capture_output=True, timeout=WAIT)
        except (OSError, subprocess.SubprocessError):
            self.skipTest("unshare is not available")
        if check.returncode != 0:
            self.skipTest("no network namespace of our own here")
        code = "import sys; sys.path.insert(0, %r); import test_net_device as t; t.namespace_probe()" % HERE
        script = NAMESPACE_SETUP + "exec %s -c %s\n" % (PYTHON, shlex.quote(code))
        run = subprocess.run(["unshare", "-n", "bash", "-e", "-c", script],
                             capture_output=True, text=True, timeout=3 * WAIT)
        self.assertEqual(run.returncode, 0, run.stderr)
        result = eval(run.stdout.strip().splitlines()[-1], {})
        everyone = sorted(["10.77.0.2:17"] * 3 + ["10.77.0.3:17"] * 3 + ["10.77.0.4:17"] * 3)
        self.assertEqual(result["10.77.0.255"], everyone)
        self.assertEqual(result["255.255.255.255"], everyone)
        self.assertEqual(result["10.77.0.3"], ["10.77.0.3:17"] * 3)


if __name__ == "__main__":
    unittest.main()
