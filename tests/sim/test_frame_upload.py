"""Self-tests of the simulated frame's upload service (frame.py, frame_upload.py): the program's
side is played here with plain sockets on the upload service and Python's ftplib on the
frame's file-transfer service (pyftpdlib), over loopback."""

import ftplib
import io
import os
import socket
import struct
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame_upload as fu  # noqa: E402
import loudness_log_text  # noqa: E402
from netsim import wire  # noqa: E402
from test_frame import WAIT, FrameSim  # noqa: E402

USER, PASSWORD = "tester", "not-a-default"
DEVICE_ID = 0x00460000
LOG_NAME = "RS%u.TXT" % DEVICE_ID
GAUGE_NAME = "Gauge%u.BIN" % DEVICE_ID
DUMP_TIME = 0x1_6543_2100


def request(cmd, args=b""):
    """A request payload: the command, its argument bytes from byte 2, 512 bytes in all."""
    payload = struct.pack(">H", cmd) + bytes(args)
    return payload + bytes(512 - len(payload))


class UploadLink:
    """The program's side of the upload service (5): one request, its acknowledgement."""

    def __init__(self, sim):
        self.sock = socket.create_connection((sim.addr, sim.port("upload")), timeout=WAIT)
        self.splitter = wire.FrameSplitter(512)
        self.pending = []

    def ask(self, cmd, args=b""):
        self.sock.sendall(wire.frame(wire.SVC_UPLOAD, request(cmd, args)))
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            while self.pending:
                payload = self.pending.pop(0)
                if len(payload) >= 2 and struct.unpack_from(">H", payload)[0] != 0:
                    return payload
            data = self.sock.recv(4096)
            if not data:
                raise ConnectionError("closed")
            self.pending += [p for _, p, _ in self.splitter.feed(data)]
        raise AssertionError("no answer to %d" % cmd)

    def status(self, cmd, args=b""):
        reply = self.ask(cmd, args)
        self.assert_ack(reply, cmd)
        return reply[2]

    @staticmethod
    def assert_ack(reply, cmd):
        if struct.unpack_from(">H", reply)[0] != cmd + 100:
            raise AssertionError("answer %r to %d" % (reply[:6].hex(), cmd))

    def closed_within(self, seconds):
        self.sock.settimeout(seconds)
        try:
            while True:
                if not self.sock.recv(4096):
                    return True
        except OSError:
            return True

    def close(self):
        self.sock.close()


def create_ctl_args(code, name):
    raw = name.encode("latin-1")[:31]
    return bytes((code, 1)) + raw + bytes(32 - len(raw))


def length_args(code, length):
    return bytes((code, 0, (length >> 16) & 0xFF, (length >> 8) & 0xFF, length & 0xFF))


class UploadFixture(unittest.TestCase):
    """A frame with a file-transfer service on a folder of the test's, and the program's upload link."""

    def setUp(self):
        self.root = tempfile.TemporaryDirectory(prefix="frameftp-")
        self.sim = FrameSim("--ftp-port", "0", "--ftp-user", USER, "--ftp-password", PASSWORD,
                            "--ftp-root", self.root.name, "--reboot-ms", "300", address="127.0.0.81")
        self.link = UploadLink(self.sim)

    def tearDown(self):
        self.link.close()
        self.sim.close()
        self.root.cleanup()

    def ftp(self):
        f = ftplib.FTP()
        f.connect(self.sim.addr, int(self.sim.device["ftp"]), timeout=WAIT)
        f.login(USER, PASSWORD)
        return f

    def put(self, name, data):
        with self.ftp() as f:
            f.storbinary("STOR " + name, io.BytesIO(data))

    def reconnect(self):
        """After a reset: the link drops, the frame comes back on the same port."""
        self.assertTrue(self.link.closed_within(WAIT))
        self.link.close()
        deadline = time.monotonic() + WAIT
        while True:
            try:
                self.link = UploadLink(self.sim)
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)


class UploadService(UploadFixture):
    def upload_to_reset(self, image=b"\x34" * 1000, code=1):
        self.assertEqual(self.link.status(fu.CMD_START), 0)
        self.assertEqual(self.link.status(fu.CMD_CREATE_CTL, create_ctl_args(code, "FRAME.CND")), 0)
        self.assertEqual(self.link.status(fu.CMD_IMAGE_LENGTH, length_args(code, len(image))), 0)
        self.put("FRAME.CND", image)
        self.assertEqual(self.link.status(fu.CMD_CHECK), 0)
        self.assertEqual(self.link.status(fu.CMD_PROGRAM), 0)
        self.assertEqual(self.link.status(fu.CMD_RESET), 0)

    def statuses(self):
        """Status polls until the installation has finished: [(state, file type, type, percent)]."""
        out = []
        for _ in range(20):
            reply = self.link.ask(fu.CMD_STATUS)
            self.link.assert_ack(reply, fu.CMD_STATUS)
            out.append(tuple(reply[2:6]))
            if reply[2] == fu.STATE_FINISHED:
                return out
        raise AssertionError("never finished: %r" % out)

    def test_a_whole_upload_installs_after_the_reset_and_leaves_a_result_log(self):
        self.upload_to_reset(code=1)
        self.assertEqual(sorted(os.listdir(self.root.name)), ["CNDBOOT.CTL", "FRAME.CND"])
        with open(os.path.join(self.root.name, "CNDBOOT.CTL")) as f:
            self.assertIn("IMAGE=FRAME.CND", f.read())
        self.reconnect()
        steps = self.statuses()
        self.assertEqual(steps, [(1, 2, 1, 25), (1, 2, 1, 50), (1, 2, 1, 75), (1, 2, 1, 100),
                                 (1, 3, 1, 25), (1, 3, 1, 50), (1, 3, 1, 75), (1, 3, 1, 100), (2, 0, 0, 100)])
        reply = self.link.ask(fu.CMD_LOG_CHECK)
        self.assertEqual((reply[2], reply[3]), (0, 0))
        got = io.BytesIO()
        with self.ftp() as f:
            f.retrbinary("RETR " + LOG_NAME, got.write)
        self.assertIn(b"Image: FRAME.CND", got.getvalue())
        self.assertIn(b"Result: OK", got.getvalue())
        self.sim.wait_log("EV 1 upload installed log=yes")

    def test_an_appl_control_file_reports_its_type_while_installing(self):
        self.upload_to_reset(code=4)
        self.reconnect()
        self.assertEqual({s[2] for s in self.statuses()[:-1]}, {2})
        self.assertIn("CNDAPPL.CTL", os.listdir(self.root.name))

    def test_faults_the_program_must_report(self):
        # (name, control commands, files the program puts, the request that fails, its status)
        cases = [
            ("program fails with a flash error", ["upload-fail 3 16"], ["NET.ETH"], fu.CMD_PROGRAM, 16),
            ("check finds no image of the announced length", [], [], fu.CMD_CHECK, fu.STATUS_MISSING_FILE),
            ("frame refuses to create the control file", ["upload-ctl-create off"], ["NET.ETH", "CNDBOOT.CTL"],
             fu.CMD_CREATE_CTL, 1),
        ]
        for name, commands, files, failing, status in cases:
            with self.subTest(name):
                for c in commands:
                    self.sim.control(c)
                self.assertEqual(self.link.status(fu.CMD_START), 0)
                got = {fu.CMD_CREATE_CTL: self.link.status(fu.CMD_CREATE_CTL, create_ctl_args(2, "NET.ETH")),
                       fu.CMD_IMAGE_LENGTH: self.link.status(fu.CMD_IMAGE_LENGTH, length_args(2, 77))}
                for f in files:
                    self.put(f, bytes(77))
                got[fu.CMD_CHECK] = self.link.status(fu.CMD_CHECK)
                if got[fu.CMD_CHECK] == 0:
                    got[fu.CMD_PROGRAM] = self.link.status(fu.CMD_PROGRAM)
                self.assertEqual(got[failing], status)
                self.assertEqual({k: v for k, v in got.items() if k != failing and v != 0}, {})
                self.assertEqual(self.link.status(fu.CMD_ABORT), 0)
                self.assertIn("session=-", self.sim.control("upload-session"))
                self.sim.control("upload-fail clear")
                self.sim.control("upload-ctl-create on")
                for n in os.listdir(self.root.name):
                    os.unlink(os.path.join(self.root.name, n))

    def test_check_and_program_outside_a_session_fail(self):
        self.assertEqual(self.link.status(fu.CMD_CHECK), fu.STATUS_NO_SESSION)
        self.assertEqual(self.link.status(fu.CMD_PROGRAM), fu.STATUS_NO_SESSION)

    def test_a_frame_kept_down_comes_back_only_when_told(self):
        self.sim.control("upload-stay-down on")
        self.upload_to_reset()
        self.assertTrue(self.link.closed_within(WAIT))
        time.sleep(0.6)  # twice the reboot time: it would be back by now
        with self.assertRaises(OSError):
            UploadLink(self.sim)
        self.sim.control("upload-come-back")
        self.reconnect()
        self.assertEqual(self.statuses()[-1][0], fu.STATE_FINISHED)

    def test_a_stalled_control_file_stays_at_zero_percent(self):
        self.sim.control("upload-ctl-stall on")
        self.upload_to_reset()
        self.reconnect()
        for _ in range(3):
            reply = self.link.ask(fu.CMD_STATUS)
            self.assertEqual(tuple(reply[2:6]), (1, 2, 1, 0))

    def test_a_log_request_finds_the_log_only_when_one_is_there(self):
        self.assertEqual(self.link.status(fu.CMD_START_LOG), 0)
        self.assertEqual(self.link.ask(fu.CMD_LOG_CHECK)[3], 1)
        self.put(LOG_NAME, b"earlier result\r\n")
        self.assertEqual(self.link.ask(fu.CMD_LOG_CHECK)[3], 0)
        self.assertEqual(self.link.ask(fu.CMD_STATUS)[2], fu.STATE_FINISHED)

    def test_an_installation_without_a_log_leaves_none(self):
        self.sim.control("upload-log off")
        self.upload_to_reset()
        self.reconnect()
        self.statuses()
        self.assertEqual(self.link.ask(fu.CMD_LOG_CHECK)[3], 1)
        self.assertNotIn(LOG_NAME, os.listdir(self.root.name))



def gauge_args(engine, dump):
    return bytes((engine,)) + struct.pack("<II", dump & 0xFFFFFFFF, dump >> 32)


class GaugeLog(UploadFixture):
    """The frame builds a Zoisite engine's loudness log and serves it for the log transfer."""

    def setUp(self):
        super().setUp()
        self.sim.control("param-quiet 2 0 32 46")
        self.sim.control("param-quiet 2 46 18 0")
        self.sim.control("gauge-log-seconds 5")

    def build(self):
        self.assertEqual(self.link.status(fu.CMD_START_GAUGE_LOG, gauge_args(1, DUMP_TIME)), 0)
        steps = []
        while not steps or steps[-1][0] != fu.STATE_FINISHED:
            reply = self.link.ask(fu.CMD_STATUS)
            self.link.assert_ack(reply, fu.CMD_STATUS)
            steps.append(tuple(reply[2:6]))
            self.assertLess(len(steps), 10)
        return steps

    def test_the_built_log_is_fetched_converted_and_deleted(self):
        self.assertEqual(self.build(), [(1, 5, 3, 25), (1, 5, 3, 50), (1, 5, 3, 75), (2, 5, 3, 100)])
        self.sim.wait_log("EV 1 upload gauge-log engine=1 time=%d" % DUMP_TIME)
        self.assertEqual(self.link.ask(fu.CMD_GAUGE_LOG_CHECK)[2:4], b"\0\0")
        got = os.path.join(self.root.name, "fetched.bin")
        with self.ftp() as f, open(got, "wb") as out:
            f.retrbinary("RETR " + GAUGE_NAME, out.write)
        out_dir = tempfile.TemporaryDirectory(prefix="gaugelog-")
        self.addCleanup(out_dir.cleanup)
        args = loudness_log_text.parser().parse_args(
            ["convert", got, out_dir.name, "--type", "4", "--serial", str(DEVICE_ID), "--dump", "1710000000"])
        ok, error = loudness_log_text.convert(got, os.path.join(out_dir.name, "log.txt"), args)
        self.assertTrue(ok, error)
        with open(os.path.join(out_dir.name, "log.txt"), "rb") as f:
            text = f.read().decode()
        self.assertIn("# Engine number 2\r\n", text)
        self.assertIn("# Preset U1.2: Engine 2 \r\n", text)
        self.assertIn("# Loudness Max 0.4 sec:\t -19.0\t LUFS", text)
        self.assertEqual(len(text.split("Shortterm Loudness (LUFS)\r\n\r\n")[1].splitlines()), 5)
        reply = self.link.ask(fu.CMD_GAUGE_LOG_DELETE)
        self.assertEqual((reply[2], reply[3]), (0, 1))
        self.assertEqual(self.link.ask(fu.CMD_GAUGE_LOG_CHECK)[3], 1)
        self.assertEqual(self.link.ask(fu.CMD_GAUGE_LOG_DELETE)[3], 0)

    def test_an_engine_without_zoisite_is_refused(self):
        for engine in (0, 3, 7):
            with self.subTest(engine=engine):
                self.assertEqual(self.link.status(fu.CMD_START_GAUGE_LOG, gauge_args(engine, 1)),
                                 fu.STATUS_NO_ZOISITE)

    def test_build_faults(self):
        # (name, control commands, what the status polls show, whether the file appears)
        cases = [
            ("wrong types", ["gauge-log-types 1 1"], [(1, 1, 1, 25), (1, 1, 1, 50), (1, 1, 1, 75), (2, 1, 1, 100)],
             True),
            ("log never appears", ["gauge-log-absent on"], [(1, 5, 3, 25), (1, 5, 3, 50), (1, 5, 3, 75), (2, 5, 3, 100)],
             False),
        ]
        for name, commands, steps, present in cases:
            with self.subTest(name):
                for c in commands:
                    self.sim.control(c)
                self.assertEqual(self.build(), steps)
                self.assertEqual(self.link.ask(fu.CMD_GAUGE_LOG_CHECK)[3], 0 if present else 1)
                self.link.ask(fu.CMD_GAUGE_LOG_DELETE)
                self.sim.control("gauge-log-types 5 3")
                self.sim.control("gauge-log-absent off")

    def test_an_aborted_build_answers_110_and_a_cancel_ends_it(self):
        self.assertEqual(self.link.status(fu.CMD_START_GAUGE_LOG, gauge_args(1, 5)), 0)
        self.sim.control("gauge-log-abort on")
        self.assertEqual(self.link.ask(fu.CMD_STATUS)[:2], struct.pack(">H", 110))
        self.sim.control("gauge-log-abort off")
        self.assertEqual(self.link.status(fu.CMD_START_GAUGE_LOG, gauge_args(1, 5)), 0)
        self.assertEqual(self.link.status(fu.CMD_ABORT), 0)
        self.sim.wait_log("EV 1 upload gauge-log cancelled")
        self.assertEqual(self.link.ask(fu.CMD_STATUS)[2], fu.STATE_FINISHED)
        self.sim.control("reply upload 6 alt")
        self.assertEqual(self.link.ask(fu.CMD_START_GAUGE_LOG, gauge_args(1, 5))[:2], struct.pack(">H", 198))


if __name__ == "__main__":
    unittest.main()
