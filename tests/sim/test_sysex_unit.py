"""The simulated System-Exclusive unit, driven over its pseudo-terminal like the program drives a port."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sysex_codec as sx  # noqa: E402
from sysex_simproc import SimProcess, SimThread  # noqa: E402

H = bytes.fromhex
WREN = 0x4F


def find_identity_reply(stream):
    """The program's recogniser: every F0 restarts; a 142-byte candidate is a reply when its
    maker id, command 0x19 and final F7 are right, else the scan waits for the next F0."""
    buf = None
    for b in stream:
        if b == 0xF0:
            buf = bytearray([b])
        elif buf is not None:
            buf.append(b)
            if len(buf) == 142:
                if buf[1:4] == sx.MAKER_ID and buf[6] == 0x19 and buf[141] == 0xF7:
                    return bytes(buf)
                buf = None
    return None


class Identity(unittest.TestCase):
    def test_reply_carries_the_configured_identity(self):
        with SimThread("sysex_unit.py", "--name", "Hv_Egret", "--description", "Meter on COM3",
                        "--id", "0x0ABCDEF", "--model", "egret", "--unit", "2") as sim:
            sim.open().write(sx.identity_request())
            reply = sim.read(142)
            self.assertEqual(reply, sx.identity_reply(0x0ABCDEF, b"Hv_Egret", b"Meter on COM3", 2, 0x5B))
            self.assertEqual(reply[:11], H("F0 00 3C 21 02 5B 19 05 2F 1B 6F"))

    def test_noise_and_damaged_replies_come_first(self):
        with SimThread("sysex_unit.py", "--noise", "40", "--truncated-first", "--bad-end-first") as sim:
            sim.open().write(sx.identity_request())
            stream = sim.read(40 + 60 + 142 + 142)
            self.assertEqual(len(stream), 40 + 60 + 142 + 142)
            good = sx.identity_reply(1234567, b"Hv_Wren", b"Wren simulator", 0, WREN)
            self.assertEqual(stream[-142:], good)
            self.assertEqual(stream[40:100], good[:60])
            self.assertEqual(stream[100:241], good[:141])
            self.assertEqual(stream[241], 0x00)
            self.assertEqual(find_identity_reply(stream), good)
            # Only the first reply is damaged; noise comes every time.
            sim.write(sx.identity_request())
            again = sim.read(40 + 142)
            self.assertEqual(again[40:], good)

    def test_malformed_requests_get_no_reply(self):
        good = sx.identity_request()
        cases = [
            ("another program name", sx.identity_request(b"Hv Other")),
            ("one byte short", good[:-2] + b"\xF7"),
            ("other maker", good[:1] + H("00 3C 22") + good[4:]),
        ]
        # Each bad request is followed by a parameter request: its dump must be the first thing back.
        probe = sx.param_request(0, WREN, 0, 0, 1, 1)
        with SimThread("sysex_unit.py") as sim:
            sim.open()
            for name, request in cases:
                with self.subTest(name):
                    sim.write(request + probe)
                    self.assertEqual(sim.read(14), sx.param_dump(0, WREN, 0, 0, 1, [1]))
            self.assertEqual(sim.log_lines(), [sx.to_hex(m) for _, r in cases for m in (r, probe)])
            self.assertEqual(len(sim.sim.notes), len(cases), sim.sim.notes)

    def test_silence_and_delay(self):
        with SimThread("sysex_unit.py", "--silent", "--delay-ms", "200") as sim:
            sim.open().write(sx.identity_request())
            sim.wait_until(lambda: sim.ctl("received") == "OK 1")
            self.assertEqual(sim.ctl("silence off"), "OK")
            sim.write(sx.param_request(0, WREN, 0, 0, 1, 1))
            self.assertEqual(sim.read(14), sx.param_dump(0, WREN, 0, 0, 1, [1]), "the silenced request stays unanswered")
            start = time.monotonic()
            sim.write(sx.identity_request())
            self.assertEqual(len(sim.read(142, timeout=2)), 142)
            self.assertGreaterEqual(time.monotonic() - start, 0.18)


    def test_replies_in_pieces(self):
        with SimThread("sysex_unit.py", "--chunk", "50", "--chunk-gap-ms", "40") as sim:
            sim.open().write(sx.identity_request() + sx.param_request(0, WREN, 0, 0, 0, 1))
            start = time.monotonic()
            stream = sim.read(142 + 14)
            self.assertGreaterEqual(time.monotonic() - start, 0.11, "four pieces, 40 ms apart")
            self.assertEqual(stream[:142], sx.identity_reply(1234567, b"Hv_Wren", b"Wren simulator", 0, WREN))
            self.assertEqual(stream[142:], sx.param_dump(0, WREN, 0, 0, 0, [0]))


class Parameters(unittest.TestCase):
    def test_requests_are_answered_from_the_table(self):
        with SimThread("sysex_unit.py", "--params", "20", "--value", "1:2:6=-300", "--value", "1:2:7=8191") as sim:
            sim.open()
            cases = [
                ("three values", (1, 2, 5, 3), (1, 2, 5, [5, -300, 8191])),
                ("clipped at the table's end", (0, 0, 18, 5), (0, 0, 18, [18, 19])),
            ]
            for name, request, expected in cases:
                with self.subTest(name):
                    sim.write(sx.param_request(0, WREN, *request))
                    reply = sim.read(12 + 2 * len(expected[3]))
                    self.assertEqual(sx.parse_param_dump(reply), expected)
                    self.assertEqual(reply[:7], H("F0 00 3C 21 00 4F 22"))
            # Hand-worked: ids 6 and 7 of type 1, group 2: -300 is 7D 54, 8191 is 3F 7F.
            sim.write(sx.param_request(0, WREN, 1, 2, 6, 2))
            self.assertEqual(sim.read(16), H("F0 00 3C 21 00 4F 22 01 02 00 06 7D 54 3F 7F F7"))

    def test_unanswered_requests(self):
        with SimThread("sysex_unit.py", "--params", "20", "--match-unit", "--unit", "3") as sim:
            sim.open()
            cases = [
                ("beyond the table", sx.param_request(3, WREN, 0, 0, 20, 4)),
                ("another family's model byte", sx.param_request(3, 0x51, 0, 0, 0, 4)),
                ("another unit", sx.param_request(4, WREN, 0, 0, 0, 4)),
                ("request one byte long", sx.param_request(3, WREN, 0, 0, 0, 4)[:-2] + b"\xF7"),
            ]
            probe = sx.param_request(0x7F, WREN, 0, 0, 0, 1)
            for name, request in cases:
                with self.subTest(name):
                    sim.write(request + probe)
                    self.assertEqual(sx.parse_param_dump(sim.read(14)), (0, 0, 0, [0]))

    def test_parameter_messages_change_the_table(self):
        with SimThread("sysex_unit.py", "--params", "300", "--fill", "zero") as sim:
            sim.open()
            sim.write(sx.param_dump(0, WREN, 1, 2, 250, [1, -1, 300]))
            sim.write(H("F0 00 3C 21 00 4F 22 01 02 00 05") + sx.encode_text_pairs(b"Hi\xe9") + b"\xF7")
            sim.wait_until(lambda: sim.ctl("received") == "OK 2")
            for ident, value in [(250, 1), (251, -1), (252, 300), (5, ord("H")), (6, ord("i")), (7, 0xE9 - 256)]:
                with self.subTest(ident=ident):
                    self.assertEqual(sim.ctl("get 1 2 %d" % ident), "OK %d" % value)
            sim.write(sx.param_request(0, WREN, 1, 2, 250, 1))
            self.assertEqual(sim.read(14), sx.param_dump(0, WREN, 1, 2, 250, [1]), "a parameter message is not echoed")

    def test_control_commands_send_unsolicited_messages(self):
        with SimThread("sysex_unit.py", "--params", "4", "--type", "1", "--group", "3") as sim:
            sim.open()
            self.assertEqual(sim.ctl("set 2 -5"), "OK")
            self.assertEqual(sim.read(14), sx.param_dump(0, WREN, 1, 3, 2, [-5]))
            self.assertEqual(sim.ctl("set 7 1 0 9"), "OK")
            self.assertEqual(sim.read(14), sx.param_dump(0, WREN, 7, 1, 0, [9]))
            self.assertEqual(sim.ctl("dump"), "OK")
            self.assertEqual(sim.read(20), sx.param_dump(0, WREN, 1, 3, 0, [0, 1, -5, 3]))
            self.assertEqual(sim.ctl("dump 7 1 0 2"), "OK")
            self.assertEqual(sim.read(16), sx.param_dump(0, WREN, 7, 1, 0, [9, 1]))
            self.assertEqual(sim.ctl("cc 2 16 127"), "OK")
            self.assertEqual(sim.read(3), H("B2 10 7F"))
            self.assertEqual(sim.ctl("garbage 25"), "OK")
            self.assertEqual(len(sim.read(25)), 25)
            self.assertEqual(sim.ctl("send F0 00 3C 21 00 4F 2A 01 F7"), "OK")
            self.assertEqual(sim.read(9), H("F0 00 3C 21 00 4F 2A 01 F7"))
            self.assertTrue(sim.ctl("set 9 1").startswith("ERR"))
            self.assertTrue(sim.ctl("frobnicate").startswith("ERR"))
            self.assertEqual(sim.ctl("dump 7 1 0 1"), "OK")
            self.assertEqual(sim.read(14), sx.param_dump(0, WREN, 7, 1, 0, [9]), "refused commands send nothing")

    def test_log_holds_every_message_received(self):
        with SimThread("sysex_unit.py") as sim:
            sim.open()
            sent = [sx.identity_request(), sx.param_request(0, WREN, 0, 0, 0, 1), sx.param_dump(0, 0x5B, 0, 0, 0, [1])]
            # Real-time bytes and stray data between messages are not messages.
            sim.write(sent[0] + b"\xF8\x01\x02" + sent[1][:4] + b"\xFE" + sent[1][4:] + sent[2])
            sim.wait_until(lambda: sim.ctl("received") == "OK 3")
            self.assertEqual(sim.log_lines(), [sx.to_hex(m) for m in sent])
            self.assertEqual(sim.ctl("received"), "OK 3")


class Lifecycle(unittest.TestCase):
    def test_sigterm_exits_cleanly_and_removes_its_paths(self):
        sim = SimProcess("sysex_unit.py")
        try:
            self.assertTrue(os.path.islink(sim.link_path))
            self.assertEqual(os.readlink(sim.link_path), sim.pty_path)
            self.assertTrue(os.path.exists(sim.control_path))
            self.assertEqual(sim.stop(), 0)
            self.assertFalse(os.path.lexists(sim.link_path))
            self.assertFalse(os.path.exists(sim.control_path))
        finally:
            sim.close()

    def test_quit_command(self):
        with SimThread("sysex_unit.py") as sim:
            self.assertEqual(sim.ctl("quit"), "OK")
            sim.thread.join(5)
            self.assertFalse(sim.thread.is_alive())
            self.assertFalse(os.path.lexists(sim.link_path))

    def test_port_reopened_by_the_program(self):
        with SimThread("sysex_unit.py") as sim:
            for _ in range(2):
                sim.open(sim.link_path).write(sx.identity_request())
                self.assertEqual(len(sim.read(142)), 142)
                os.close(sim.fd)
                sim.fd = None

    def test_unplug_and_replug(self):
        with SimThread("sysex_unit.py") as sim:
            sim.open(sim.link_path)
            self.assertEqual(sim.ctl("unplug"), "OK")
            self.assertFalse(os.path.lexists(sim.link_path))
            with self.assertRaises(OSError):
                for _ in range(100):      # the kernel hangs the line up; writes fail at once or soon
                    sim.write(sx.identity_request())
                    time.sleep(0.005)
            self.assertEqual(sim.ctl("set 1 5"), "OK", "commands work while unplugged; nothing is sent")
            sim.close_line()
            reply = sim.ctl("replug")
            self.assertTrue(reply.startswith("OK /dev/pts/"), reply)
            self.assertEqual(os.readlink(sim.link_path), reply[3:])
            sim.open(sim.link_path).write(sx.param_request(0, WREN, 0, 1, 1, 1))
            self.assertEqual(sx.parse_param_dump(sim.read(14)), (0, 1, 1, [1]))

    @unittest.skipUnless(shutil.which("socat"), "socat not installed")
    def test_attached_to_a_socat_pair(self):
        with tempfile.TemporaryDirectory() as folder:
            a, b = os.path.join(folder, "ttyA"), os.path.join(folder, "ttyB")
            socat = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b],
                                     stderr=subprocess.DEVNULL)
            try:
                deadline = time.monotonic() + 3
                while not (os.path.exists(a) and os.path.exists(b)) and time.monotonic() < deadline:
                    time.sleep(0.02)
                with SimThread("sysex_unit.py", attach=b) as sim:
                    sim.open(a).write(sx.param_request(0, WREN, 0, 0, 3, 1))
                    self.assertEqual(sx.parse_param_dump(sim.read(14)), (0, 0, 3, [3]))
            finally:
                socat.terminate()
                socat.wait(5)


if __name__ == "__main__":
    unittest.main()
