"""Self-tests of the Heron's side of the setup pages: the archive reading and information words of
unit_update.py, and the simulated Heron taking a firmware update over its upload and file-transfer
services, keeping a system log, rebooting on 2002, resetting on 2001 and coming back at a new
address."""

import ftplib
import io
import os
import subprocess
import tempfile
import time
import unittest

import heron_map as hm
import net_device
import unit_update as uu
from netsim import heron, wire
from test_avocet_unit import UnitSim, ask, signed_on
from test_net_device import PYTHON, RUN_WAIT, WAIT, connect, recv_words

HERE = os.path.dirname(os.path.abspath(__file__))
ADDRESS = "127.0.0.146"
MOVED = "127.0.0.147"


address = hm.helm_address


def archive(folder, name, *args):
    path = os.path.join(folder, name)
    subprocess.run([PYTHON, os.path.join(HERE, "hva_make.py"), path] + list(args), check=True, timeout=RUN_WAIT)
    with open(path, "rb") as f:
        return f.read()


class Archives(unittest.TestCase):
    def test_firmware_of_generated_archives(self):
        with tempfile.TemporaryDirectory() as tmp:
            # (hva_make arguments, version and build the unit takes, or None)
            cases = [
                (["--entries", "1"], (uu.pack_version(1, 1, 0), 4001)),
                (["--entries", "2", "--set", "1:SWVersion=2.5.0", "--set", "2:SWVersion=2.5.0",
                  "--set", "1:SVNInfo=r4321"], (0x020500, 4321)),
                (["--entries", "3", "--set", "1:SWVersion=1.70.0", "--omit", "1:SVNInfo"], (83456, 0)),
                (["--binary-first"], (uu.pack_version(1, 1, 0), 4001)),
                (["--set", "1:SWVersion=newest"], None),
                (["--break", "truncated"], None),
                (["--break", "huge-length"], None),
                (["--break", "missing-end"], None),
                (["--break", "no-version"], None),
                (["--break", "empty"], None),
            ]
            for args, expected in cases:
                with self.subTest(args=args):
                    self.assertEqual(uu.staged_firmware(archive(tmp, "a.hva", *args)), expected)
            texts = uu.firmware_texts(archive(tmp, "b.hva", "--entries", "2"))
            self.assertEqual([(t["SwComponentID"], t["HwPlatformID"], t["ProductID"]) for t in texts],
                             [(uu.COMPONENT_A, uu.PLATFORM_A, uu.PRODUCT), (uu.COMPONENT_B, uu.PLATFORM_B, "PROD-2")])
            self.assertIsNone(uu.firmware_texts(b"\0" * 11))

    def test_information_words(self):
        words = uu.info_words(0x020401, 3999)
        self.assertEqual(len(words) + 3, uu.INFO_WORDS)
        self.assertEqual(words[:4], [2, 4, 1, 3999])
        area = b"".join(w.to_bytes(4, "little") for w in words[4:])
        self.assertEqual([area[i:i + 17].split(b"\0")[0] for i in (0, 17, 34, 51)],
                         [b"COMP-1", b"HWP-11", b"COMP-2", b"HWP-12"])
        self.assertEqual(area[68:68 + 33].split(b"\0")[0], b"PROD-1")


def wait_rebooted(sim, starts):
    """Waits until the unit has come up `starts` times in all."""
    deadline = time.monotonic() + WAIT
    while len([r for r in sim.log_lines("EV", "dev") if r[4:] == ["up"]]) < starts:
        if time.monotonic() > deadline:
            raise AssertionError("the unit did not come up again")
        time.sleep(0.02)


def wait_connect(addr, port):
    deadline = time.monotonic() + WAIT
    while True:
        try:
            s = connect(addr, port, timeout=2)
            recv_words(s, skip_keepalives=False)
            return s
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


class Update(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory(prefix="heron-update-")
        self.sim = UnitSim("--family", "heron", "--keepalive-ms", "0", "--reboot-ms", "200", "--ftp-port", "0",
                           "--ftp-user", "helm", "--ftp-password", "pw", "--ftp-root", self.root.name,
                           address=ADDRESS, inprocess=True)

    def tearDown(self):
        self.sim.close()
        self.root.cleanup()

    def ftp(self, addr=ADDRESS):
        f = ftplib.FTP()
        f.connect(addr, self.sim.port("ftp"), timeout=WAIT)
        f.login("helm", "pw")
        return f

    def upload(self, addr=ADDRESS):
        s = wait_connect(addr, self.sim.port("hvupload"))
        return s

    def cmd(self, s, *words):
        s.sendall(wire.hvmsg_frame(7, list(words)))
        return recv_words(s)[1]

    def test_an_update_stores_the_archive_and_the_unit_comes_back_with_its_version(self):
        data = archive(self.root.name, "../new.hva", "--entries", "2", "--set", "1:SWVersion=2.5.0",
                       "--set", "2:SWVersion=2.5.0", "--set", "1:SVNInfo=r4321")
        f = self.ftp()
        f.storbinary("STOR new.hva", io.BytesIO(data))
        f.storbinary("STOR junk.hva", io.BytesIO(b"not an archive"))
        f.quit()
        name = wire.text_to_words("new.hva", 16)
        with self.upload() as s:
            self.assertEqual(self.cmd(s, 3, 2), [3, 3, 0])
            self.assertEqual(self.cmd(s, 7, 2)[:7], [7, 125, 0, 2, 4, 1, heron.START_SVN])
            # (store arguments, result): wrong size, no such file, no archive, a result a test asks for
            cases = [
                (name + [len(data) + 1], 2),
                (wire.text_to_words("none.hva", 16) + [len(data)], 2),
                (wire.text_to_words("junk.hva", 16) + [14], 3),
            ]
            for args, result in cases:
                with self.subTest(args=args[:2]):
                    self.assertEqual(self.cmd(s, 4, 20, *args), [4, 3, result])
            self.sim.control("reply hvupload 4 status=4 once")
            self.assertEqual(self.cmd(s, 4, 20, *(name + [len(data)])), [4, 3, 4])
            self.assertEqual(self.cmd(s, 4, 20, *(name + [len(data)])), [4, 3, 0])
            self.assertEqual(self.cmd(s, 5, 2), [5, 3, 0])
        wait_rebooted(self.sim, 2)
        with self.upload() as s:
            self.assertEqual(self.cmd(s, 7, 2)[3:7], [2, 5, 0, 4321])
        with signed_on(self.sim) as c:
            self.assertEqual(ask(c, [2, 4, address(2004), 2])[3:], [0x020500, 4321])
        events = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvupload")]
        self.assertIn("store new.hva size=%d result=4" % len(data), events)
        self.assertIn("store new.hva size=%d result=0" % len(data), events)
        log = io.BytesIO()
        f = self.ftp()
        f.retrbinary("RETR syslog.txt", log.write)
        f.quit()
        lines = log.getvalue().decode("latin-1").splitlines()
        self.assertEqual([l.split(" ", 2)[2] for l in lines if "started" in l],
                         ["Sim1_Heron_1 started at %s, software 2.4.1 (svn 3999)" % ADDRESS,
                          "Sim1_Heron_1 started at %s, software 2.5.0 (svn 4321)" % ADDRESS])
        self.assertTrue(any(l.endswith("firmware new.hva stored") for l in lines))

    def test_an_abort_forgets_the_stored_archive(self):
        data = archive(self.root.name, "one.hva", "--set", "1:SWVersion=3.0.0")
        with self.upload() as s:
            self.assertEqual(self.cmd(s, 4, 20, *(wire.text_to_words("one.hva", 16) + [len(data)])), [4, 3, 0])
            self.assertEqual(self.cmd(s, 6, 2), [6, 3, 0])
        self.sim.control("reboot 100")
        wait_rebooted(self.sim, 2)
        with self.upload() as s:
            self.assertEqual(self.cmd(s, 7, 2)[3:6], [2, 4, 1])

    def test_reboot_reset_and_a_new_address(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, address(595), 1])[3], heron.pack_address(ADDRESS))
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(330), 77]))
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(2001), 1]))
            self.assertEqual(ask(s, [2, 4, address(2001), 1])[3], 1)          # kept until the next start
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(595), heron.pack_address(MOVED)]))
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(2002), 1]))
            self.sim.wait_log("EV", "hvmsg", "reboot requested")
        with wait_connect(MOVED, self.sim.port("hvmsg")) as s:
            self.assertEqual([ask(s, [2, 4, address(pid), 1])[3] for pid in (2001, 2002, 330, 595)],
                             [0, 0, 330, heron.pack_address(MOVED)])
            f = self.ftp(MOVED)
            f.quit()
        with self.assertRaises(OSError):
            connect(ADDRESS, self.sim.port("hvmsg"), timeout=1).close()
        if not net_device.in_own_network_namespace():
            # An address off the loopback is never taken outside a namespace of the test's own.
            self.sim.control("heron-put 595 %d" % heron.pack_address("10.1.2.3"))
            self.sim.control("reboot 100")
            wait_rebooted(self.sim, 3)
            with wait_connect(MOVED, self.sim.port("hvmsg")) as s:
                self.assertEqual(ask(s, [2, 4, address(595), 1])[3], heron.pack_address(MOVED))
            self.assertIn("address 10.1.2.3 refused", [" ".join(r[4:]) for r in self.sim.log_lines("EV", "dev")])

    def test_reboot_time_at_run_time(self):
        self.sim.control("reboot-ms 1500")
        with signed_on(self.sim) as s:
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(2002), 1]))
            self.sim.wait_log("EV", "dev", "reboot 1500")
        for line in ("reboot-ms", "reboot-ms -1"):
            with self.subTest(line):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(line)


if __name__ == "__main__":
    unittest.main()
