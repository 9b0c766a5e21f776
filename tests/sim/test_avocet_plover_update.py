"""Self-tests of the Plover's side of its software pages: the version, build and DSP words, a
firmware update over the upload and file-transfer services that the unit comes back from with the
new version, the reset to defaults, and a system-log fetch whose link drops in the middle."""

import ftplib
import io
import os
import tempfile
import unittest

import unit_update as uu
from netsim import heron, wire
from test_avocet_heron_update import archive, wait_connect, wait_rebooted
from test_avocet_unit import UnitSim, ask, signed_on
from test_net_device import WAIT, recv_words

ADDRESS = "127.0.0.153"


def address(pid):
    return 0x2000 + 4 * (pid - 2000) if pid >= 2000 else 0x1000 + 4 * pid


class PloverUpdateLocal:
    class Fixture(unittest.TestCase):
        def setUp(self):
            self.root = tempfile.TemporaryDirectory(prefix="plover-update-")
            self.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "0", "--reboot-ms", "200",
                               "--ftp-port", "0", "--ftp-user", "helm", "--ftp-password", "pw",
                               "--ftp-root", self.root.name, address=ADDRESS, inprocess=True)

        def tearDown(self):
            self.sim.close()
            self.root.cleanup()

        def ftp(self):
            f = ftplib.FTP()
            f.connect(ADDRESS, self.sim.port("ftp"), timeout=WAIT)
            f.login("helm", "pw")
            return f

        def cmd(self, s, *words):
            s.sendall(wire.hvmsg_frame(7, list(words)))
            return recv_words(s)[1]

        def versions(self):
            with signed_on(self.sim) as s:
                return ask(s, [2, 4, address(2004), 6])[3:]


class PloverUpdate(PloverUpdateLocal.Fixture):
    def test_an_update_brings_the_unit_back_with_the_archive_version(self):
        # Software 1.2.3 (svn 3999) on the unit and its two DSPs.
        self.assertEqual(self.versions(), [0x010203, heron.START_SVN, 0x010203, 0x010203, 3999, 3999])
        data = archive(self.root.name, "../new.hva", "--entries", "2", "--set", "1:SWVersion=1.4.0",
                       "--set", "2:SWVersion=1.4.0", "--set", "1:SVNInfo=r4321")
        with self.ftp() as f:
            f.storbinary("STOR new.hva", io.BytesIO(data))
        with wait_connect(ADDRESS, self.sim.port("hvupload")) as s:
            info = self.cmd(s, 7, 2)
            self.assertEqual(info[:7], [7, uu.INFO_WORDS, 0, 1, 2, 3, 3999])
            area = b"".join(w.to_bytes(4, "little") for w in info[7:])
            self.assertEqual([area[i:i + 17].split(b"\0")[0] for i in (0, 17, 34, 51)],
                             [b"COMP-1", b"HWP-11", b"COMP-2", b"HWP-12"])   # hva_make.py's first two entries
            self.assertEqual(self.cmd(s, 4, 20, *(wire.text_to_words("new.hva", 16) + [len(data) + 1])), [4, 3, 2])
            self.assertEqual(self.cmd(s, 4, 20, *(wire.text_to_words("new.hva", 16) + [len(data)])), [4, 3, 0])
            self.assertEqual(self.cmd(s, 5, 2), [5, 3, 0])
        wait_rebooted(self.sim, 2)
        with wait_connect(ADDRESS, self.sim.port("hvupload")) as s:
            self.assertEqual(self.cmd(s, 7, 2)[3:7], [1, 4, 0, 4321])
        self.assertEqual(self.versions(), [0x010400, 4321, 0x010400, 0x010400, 4321, 4321])
        log = io.BytesIO()
        with self.ftp() as f:
            f.retrbinary("RETR syslog.txt", log.write)
        started = [line.split(" ", 2)[2] for line in log.getvalue().decode("latin-1").splitlines() if "started" in line]
        self.assertEqual(started, ["Sim1_Plover_1 started at %s, software 1.2.3 (svn 3999)" % ADDRESS,
                                   "Sim1_Plover_1 started at %s, software 1.4.0 (svn 4321)" % ADDRESS])

    def test_a_long_reboot_ends_on_request(self):
        self.sim.control("reboot 60000")
        self.sim.wait_log("EV", "dev", "reboot 60000")
        self.sim.control("reboot-end")
        self.sim.wait_log("EV", "dev", "reboot-end")
        with wait_connect(ADDRESS, self.sim.port("hvupload")) as s:
            self.assertEqual(self.cmd(s, 7, 2)[3:7], [1, 2, 3, 3999])

    def test_reset_to_defaults_at_the_next_start(self):
        with signed_on(self.sim) as s:
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(174), 25]))
            self.assertEqual(recv_words(s)[1], [2, 4, address(174), 25])     # the route pushed back
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(2001), 1]))
            self.assertEqual(ask(s, [2, 4, address(2001), 1])[3], 1)        # kept until the next start
            s.sendall(wire.hvmsg_frame(6, [1, 4, address(2002), 1]))
            self.sim.wait_log("EV", "hvmsg", "reboot requested")
        wait_rebooted(self.sim, 2)
        with wait_connect(ADDRESS, self.sim.port("hvmsg")) as s:
            self.assertEqual([ask(s, [2, 4, address(pid), 1])[3] for pid in (2001, 2002, 174, 2003)],
                             [0, 0, 9, 2345678])

    def test_a_system_log_fetch_whose_link_drops_gets_part_of_the_file(self):
        with self.ftp() as f:
            whole = io.BytesIO()
            f.retrbinary("RETR syslog.txt", whole.write)
        self.assertGreater(len(whole.getvalue()), 20)
        self.sim.control("ftp-cut 10")
        got = io.BytesIO()
        f = self.ftp()
        with self.assertRaises((ftplib.Error, EOFError, OSError)):
            f.retrbinary("RETR syslog.txt", got.write)
            f.voidcmd("NOOP")
        f.close()
        self.assertLessEqual(len(got.getvalue()), 10)
        self.sim.wait_log("EV", "ftp", "cut RETR %s after 10" % os.path.join(self.root.name, "syslog.txt"))
        with self.ftp() as f:                                               # the next fetch is whole again
            again = io.BytesIO()
            f.retrbinary("RETR syslog.txt", again.write)
        self.assertEqual(again.getvalue(), whole.getvalue())


if __name__ == "__main__":
    unittest.main()
