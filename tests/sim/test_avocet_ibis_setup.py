"""Self-tests of the simulated Ibis's setup and software words as the program's version, network
and update pages use them: a reset through 10001 and a reboot through 10002 (both logged in
syslog.txt), a new address in 604 taken at the next start, the reboot time, the update service's
information from the Ibis's version words, and the I/O board word 10012 switched between connections."""

import ftplib
import tempfile
import unittest

from netsim import heron, wire
from test_avocet_heron_update import wait_connect, wait_rebooted
from test_avocet_unit import UnitSim, ask, signed_on, word_address, write_words
from test_net_device import WAIT, recv_words

ADDRESS = "127.0.0.155"
MOVED = "127.0.0.156"


def at(pid):
    return word_address("ibis", pid)





class IbisSetup(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory(prefix="ibis-setup-")
        self.sim = UnitSim("--family", "ibis", "--keepalive-ms", "0", "--meter-ms", "0", "--reboot-ms", "300",
                           "--ftp-port", "0", "--ftp-user", "helm", "--ftp-password", "pw",
                           "--ftp-root", self.root.name, address=ADDRESS, inprocess=True)

    def tearDown(self):
        self.sim.close()
        self.root.cleanup()

    def syslog(self, addr):
        f = ftplib.FTP()
        f.connect(addr, self.sim.port("ftp"), timeout=WAIT)
        f.login("helm", "pw")
        lines = []
        f.retrlines("RETR syslog.txt", lines.append)
        f.quit()
        return lines

    def test_reset_reboot_and_a_new_address(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, at(604), 1])[3], heron.pack_address(ADDRESS) & 0xFFFFFFFF)
            write_words(s, "ibis", 375 + 35, [111])                                   # an engine word the reset brings back
            write_words(s, "ibis", 10001, [1])
            self.assertEqual(ask(s, [2, 4, at(10001), 1])[3], 1)     # kept until the next start
            write_words(s, "ibis", 604, [heron.pack_address(MOVED)])
            write_words(s, "ibis", 10002, [1])
            self.sim.wait_log("EV", "hvmsg", "reboot requested")
        wait_rebooted(self.sim, 2)
        self.assertIn(["reboot", "300"], [r[4:] for r in self.sim.log_lines("EV", "dev")])
        with wait_connect(MOVED, self.sim.port("hvmsg")) as s:
            self.assertEqual([ask(s, [2, 4, at(pid), 1])[3] for pid in (10001, 10002)], [0, 0])
            self.assertEqual(ask(s, [2, 4, at(375 + 35), 1])[3], 580)          # E2's start Dry Level
            self.assertEqual(ask(s, [2, 4, at(604), 1])[3], heron.pack_address(MOVED))
        text = "\n".join(self.syslog(MOVED))
        for part in ("started at %s" % ADDRESS, "settings reset requested", "reboot requested",
                     "started at %s" % MOVED):
            self.assertIn(part, text)

    def test_update_information_and_board_switch(self):
        with wait_connect(ADDRESS, self.sim.port("hvupload")) as s:
            s.sendall(wire.hvmsg_frame(7, [7, 2]))
            info = recv_words(s)[1]
            self.assertEqual(info[:7], [7, 125, 0, 1, 5, 0, heron.START_SVN])       # 10004 0x010500, 10005
        for board, word in (("aes", 1), ("sdi", 0)):
            with self.subTest(board=board):
                with signed_on(self.sim) as s:
                    self.assertEqual(self.sim.control("ibis-board " + board), "OK dropped=1")
                with signed_on(self.sim) as s:
                    self.assertEqual(ask(s, [2, 4, at(10012), 1])[3], word)


if __name__ == "__main__":
    unittest.main()
