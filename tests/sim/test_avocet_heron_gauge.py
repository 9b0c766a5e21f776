"""Self-tests of the Heron's loudness meters on engines 3 and 4: the measuring words and radar of
unit_gauge.py, and the simulated Heron moving them, serving the radar history (and withholding a
read of it), and building the loudness log on its file-transfer service."""

import ftplib
import io
import struct
import tempfile
import unittest

import heron_map as hm
import unit_gauge as ug
from netsim import heron, wire
from test_avocet_unit import UnitSim, ask, signed_on
from test_net_device import WAIT, collect_until, connect, drain, recv_words, udp_client


address = hm.helm_address


def signed(words):
    return [v - (1 << 32) if v & 0x80000000 else v for v in words]


M1 = 2144                      # loudness instance 1's module: word i is status id 2144 + i
HISTORY = M1 + heron.HISTORY_INDEX


class Meters(unittest.TestCase):
    def test_newest_points_follow_the_position(self):
        meters = ug.GaugeMeters(0, started=0.0, position=355)
        # (steps, position afterwards)
        for steps, position in ((1, 356), (3, 359), (1, 0), (25, 25)):
            with self.subTest(steps=steps):
                points = meters.advance(steps)
                self.assertEqual(len(points), steps)
                self.assertEqual(meters.position, position)
                w = meters.words(1.0)
                self.assertEqual(w[22], position)
                # Word 22 + d: the point at position p - d + 1, here from what the steps wrote.
                for d in range(1, min(steps, 10) + 1):
                    self.assertEqual(w[22 + d], points[(position - d + 1) % 360])

    def test_measuring_words(self):
        meters = ug.GaugeMeters(1, started=10.0, resets=4)
        seen = [meters.words(10.0 + n) for n in range(40)]
        self.assertEqual([w[15] for w in seen[:3]], [0, 1, 2])
        self.assertEqual({w[18] for w in seen}, {2})
        self.assertEqual({w[33] for w in seen}, {4})
        for w in seen:
            self.assertTrue(w[11] > w[10] > -999 and w[12] > 0)
            self.assertTrue(200 <= w[13] - w[10] <= 240, w[13] - w[10])         # PLR near 21.5 (22.5 on M2)
        self.assertGreater(len({w[14] for w in seen}), 3)
        meters.reset(60.0)
        self.assertEqual((meters.words(61.0)[33], meters.words(61.0)[15]), (5, 1))

    def test_log_file_layout(self):
        data = ug.GaugeMeters(1, 0.0).log_bytes(firmware=0x020401, seconds=5)
        self.assertEqual(len(data), 120 + 10)
        self.assertEqual(data[:8], b"\x5A" * 8)
        length, program = struct.unpack_from("<ii", data, 8)
        self.assertEqual((length, program), (10, -240))
        self.assertEqual(struct.unpack_from("<iI", data, 36), (0, 0x020401))
        self.assertEqual(struct.unpack_from("<i", data, 80)[0], 1)                # meter index
        self.assertEqual(data[84:97], b"Sim loudness\0")
        self.assertEqual(list(struct.unpack_from("<5h", data, 120)), [ug.point_value(k, 1) for k in range(5)])


class GaugeUnit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory(prefix="heron-gauge-")
        cls.sim = UnitSim("--family", "heron", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          "--ftp-port", "0", "--ftp-user", "helm", "--ftp-password", "pw", "--ftp-root",
                          cls.root.name, address="127.0.0.145", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()
        cls.root.cleanup()

    def blocks(self, u, count):
        """Words 0..44 of loudness module 4 in `count` bursts."""
        out = []
        for _ in range(count):
            d = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == address(M1))[-1][0]
            out.append(signed(wire.bytes_to_words(d[4:])[3:]))
        return out

    def test_a_running_meter_moves_its_radar_into_the_history(self):
        with udp_client() as u, signed_on(self.sim) as s:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            try:
                still = self.blocks(u, 2)
                self.assertEqual(still[0][22], still[1][22])
                self.sim.control("heron-gauge 1 run")
                drain(u)
                moving = self.blocks(u, 4)
                positions = [b[22] for b in moving]
                self.assertEqual([(b - a) % 360 for a, b in zip(positions, positions[1:])], [1, 1, 1])
                self.assertEqual({b[18] for b in moving}, {2})
                # The newest point is in the history at its position (read as the program reads it).
                self.sim.control("heron-gauge 1 stop")
                drain(u)
                block = self.blocks(u, 1)[0]
                p = block[22]
                self.assertEqual(signed(ask(s, [2, 4, address(M1 + ug.history_word(p)), 1])[3:]), [block[23]])
                # A jump of 25: the ten newest words and the history agree on the last ten positions.
                answer = self.sim.control("heron-gauge 1 jump 25")
                drain(u)
                block = self.blocks(u, 1)[0]
                p = block[22]
                self.assertEqual(answer, "OK position=%d" % p)
                for d in range(1, 11):
                    got = signed(ask(s, [2, 4, address(M1 + ug.history_word((p - d + 1) % 360)), 1])[3:])
                    self.assertEqual(got, [block[22 + d]], d)
                # A reset counts up and clears the history.
                self.sim.control("heron-gauge 1 reset")
                drain(u)
                block = self.blocks(u, 1)[0]
                self.assertEqual(block[33], moving[-1][33] + 1)
                self.assertEqual(signed(ask(s, [2, 4, address(M1 + ug.history_word((block[22] + 5) % 360)), 1])[3:]),
                                 [ug.CLEARED])
            finally:
                u.sendto(wire.build_meter_logon(0), (self.sim.addr(), self.sim.port("hvmeter")))

    def test_a_history_read_left_unanswered(self):
        with signed_on(self.sim) as s:
            self.sim.control("heron-fault history:1 mute times=1")
            # The meter words of the module are no history: answered while the fault waits.
            self.assertEqual(ask(s, [2, 4, address(M1), 1])[:3], [2, 4, address(M1)])
            s.sendall(wire.hvmsg_frame(6, [2, 4, address(HISTORY + 300), 60]))
            self.sim.wait_log("EV", "hvmsg", "heron-fault history:1 mute")
            reply = ask(s, [2, 4, address(HISTORY + 300), 60])          # the next one is answered
            self.assertEqual(reply[:3], [2, 63, address(HISTORY + 300)])
            # The second meter's history is its own target.
            self.sim.control("heron-fault history:2 mute times=1")
            s.sendall(wire.hvmsg_frame(6, [2, 4, address(2550 + 46), 2]))
            self.sim.wait_log("EV", "hvmsg", "heron-fault history:2 mute")
            self.assertEqual(ask(s, [2, 4, address(HISTORY), 1])[:2], [2, 4])

    def upload(self):
        s = connect(self.sim.addr(), self.sim.port("hvupload"))
        self.assertEqual(recv_words(s, skip_keepalives=False), (7, [0, 2]))
        return s

    def ftp_get(self, name):
        f = ftplib.FTP()
        f.connect(self.sim.addr(), self.sim.port("ftp"), timeout=WAIT)
        f.login("helm", "pw")
        got = io.BytesIO()
        try:
            f.retrbinary("RETR " + name, got.write)
        finally:
            f.quit()
        return got.getvalue()

    def test_the_log_is_built_served_and_cleaned_up(self):
        with self.upload() as s:
            def cmd(*words):
                s.sendall(wire.hvmsg_frame(7, list(words)))
                return recv_words(s)[1]

            self.assertEqual(cmd(24, 6, 0, 0, 0, 0), [24, 5, 0, 0, 0])              # no log yet
            self.assertEqual(cmd(23, 6, 0, 0, 0, 0), [23, 5, 0, 0, 0])
            self.assertEqual([cmd(24, 6, 0, 0, 0, 0)[4] for _ in range(4)], [1, 1, 3, 3])
            data = self.ftp_get("LOG_METER_0.bin")
            self.assertEqual(len(data), 120 + 2 * ug.LOG_SECONDS)
            self.assertEqual(struct.unpack_from("<iI", data, 36)[1], 0x020401)
            self.assertEqual(cmd(26, 6, 0, 0, 0, 0), [26, 5, 0, 0, 0])
            self.assertEqual(cmd(24, 6, 0, 0, 0, 0)[4], 0)
            with self.assertRaises(ftplib.error_perm):
                self.ftp_get("LOG_METER_0.bin")
            # (fault, status words while the log builds, whether the file appears)
            cases = [("absent", [1, 1, 3, 3], False), ("aborted", [1, 1, 5, 5], False), ("off", [1, 1, 3], True)]
            for fault, statuses, present in cases:
                with self.subTest(fault=fault):
                    self.sim.control("heron-log-fault " + fault)
                    self.assertEqual(cmd(23, 6, 1, 0, 0, 0), [23, 5, 0, 1, 0])
                    self.assertEqual([cmd(24, 6, 1, 0, 0, 0)[4] for _ in statuses], statuses)
                    if present:
                        self.assertEqual(struct.unpack_from("<i", self.ftp_get("LOG_METER_1.bin"), 80)[0], 1)
                    else:
                        with self.assertRaises(ftplib.error_perm):
                            self.ftp_get("LOG_METER_1.bin")
                    self.assertEqual(cmd(26, 6, 1, 1, 0, 0), [26, 5, 0, 1, 0])          # abort
            # A meter engine without the loudness meter refuses; an unknown meter index too.
            self.sim.control("heron-algorithm 4 none")
            self.assertEqual(cmd(23, 6, 1, 0, 0, 0), [23, 5, 2, 1, 0])
            self.sim.control("heron-algorithm 4 loudness")
            self.assertEqual(cmd(23, 6, 2, 0, 0, 0)[2], 1)
        events = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvupload")]
        self.assertIn("gauge-log file LOG_METER_0.bin size=%d" % (120 + 2 * ug.LOG_SECONDS), events)
        self.assertIn("gauge-log cleanup M1 mode=0 removed", events)

    def test_refused(self):
        for line in ("heron-gauge 3 run", "heron-gauge 2 jump 5", "heron-gauge 1 fly", "heron-log-fault maybe",
                     "heron-gauge 1"):
            with self.subTest(line):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(line)


if __name__ == "__main__":
    unittest.main()
