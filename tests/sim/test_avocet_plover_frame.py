"""Self-tests of what the program's Plover strip, status, routing and library pages and the Cobalt
editor ask of the simulated Plover: status and switch words set and pushed, recalls that push the
edit words they bring, stores, deletes and group names that report themselves, routes written and
pushed back, a 16-channel unit, a Cobalt engine's meters and the remote state."""

import ftplib
import io
import os
import tempfile
import unittest

import heron_remote
from netsim import avocet, plover, wire
from test_avocet_unit import UnitSim, ask, signed_on
from test_net_device import WAIT, collect_until, drain, recv_words, udp_client


def control(pid):
    return 0x1000 + 4 * pid


def status(pid):
    return 0x2000 + 4 * (pid - 2000)


def address(pid):
    return status(pid) if pid >= 2000 else control(pid)


def signed(w):
    return w - (1 << 32) if w & 0x80000000 else w


def text_words(text, nwords=8):
    return wire.text_to_words(text, nwords)


class PloverFrameLocal:
    """A fresh Plover per test (recalls and stores change its memory) with one control connection."""

    class Fixture(unittest.TestCase):
        ARGS = ()
        ADDRESS = "127.0.0.150"

        def setUp(self):
            self.root = tempfile.TemporaryDirectory(prefix="plover-frame-")
            self.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "0", "--ftp-port", "0",
                               "--ftp-user", "helm", "--ftp-password", "pw", "--ftp-root", self.root.name,
                               *self.ARGS, address=self.ADDRESS, inprocess=True)
            self.s = signed_on(self.sim)

        def tearDown(self):
            self.s.close()
            self.sim.close()
            self.root.cleanup()

        def read(self, pid, count=1):
            return [signed(w) for w in ask(self.s, [2, 4, address(pid), count])[3:]]

        def send(self, words):
            self.s.sendall(wire.hvmsg_frame(6, words))

        def pushed(self):
            return recv_words(self.s)[1]

        def assert_nothing_more(self):
            self.assertEqual(ask(self.s, [2, 4, control(0), 1]), [2, 4, control(0), 4])


class StatusWords(PloverFrameLocal.Fixture):
    def test_a_running_unit_reports_power_lock_and_switches(self):
        # (program id, start value): both supplies on, no power warning, locked, not bypassed,
        # external clock, "Frame Identification" offered, sync, alert and signal normal.
        for pid, value in ((2025, 3), (26, 0), (2078, 2), (59, 0), (61, 0), (2023, 1), (2026, 1), (2027, 1),
                           (2028, 1), (2075, 2), (2012, 0)):
            with self.subTest(pid=pid):
                self.assertEqual(self.read(pid), [value])

    def test_status_words_set_by_name_or_number_are_pushed_one_by_one(self):
        # (command arguments, the (id, value) pairs pushed in order)
        cases = [
            ("power=no1off warning=error", [(2025, 2), (26, 2)]),
            ("power=2 warning=1", [(2025, 2), (26, 1)]),
            ("lock=freewheel bypass=on", [(2078, 3), (59, 1)]),
            ("lock=nolock bypass=off master=internal", [(2078, 1), (59, 0), (61, 1)]),
            ("ident=0 sync=sdierror alert=3 signal=silence", [(2023, 0), (2026, 2), (2027, 3), (2028, 0)]),
        ]
        for args, pairs in cases:
            with self.subTest(args):
                answer = self.sim.control("plover-status " + args)
                self.assertEqual(answer, "OK " + " ".join("%d=%d" % p for p in pairs))
                self.assertEqual([self.pushed() for _ in pairs], [[2, 4, address(pid), v] for pid, v in pairs])
                self.assertEqual([self.read(pid) for pid, _ in pairs], [[v] for _, v in pairs])
        for bad in ("plover-status", "plover-status power", "plover-status volume=1", "plover-status lock=maybe",
                    "heron-status power=3"):
            with self.subTest(bad):
                with self.assertRaisesRegex(AssertionError, "ERR"):
                    self.sim.control(bad)


class Recalls(PloverFrameLocal.Fixture):
    def recall(self, unit_type, user, number, selector):
        self.send([19, 7, unit_type, user, 0, number, selector])
        return self.pushed()

    def test_a_recall_pushes_the_edit_words_it_brings(self):
        engines = [(b, n) for b, n in zip(plover.ENGINE_BASES, plover.ENGINE_WORDS)]
        # (label, recall words, the blocks pushed after the answer, (id, text) checks, (id, word) checks)
        cases = [
            ("factory scene", (0, 0, 0, 0), [(78, 37)] + engines,
             [(79, "F0.0 P0"), (87, "Factory Scene"), (319, "F0.0 P0 E1"), (256, "F0.0 P0 E4")], [(343, 4), (481, 7)]),
            ("user routing", (1, 1, 5, 0), [(115, 77)], [(116, "U1.0 P5"), (124, "")],
             [(174, 6), (175, 7), (181, 29), (189, 5)]),                  # outputs turned by 5
            ("factory processing into E2", (2, 0, 0, 1), [(456, 138)], [(457, "F2.0 P0"), (465, "Factory Processing")],
             [(481, 4), (343, 4)]),
            ("user processing into E1", (2, 1, 5, 0), [(318, 138)], [(319, "U2.0 P5")], [(343, 7)]),
            ("factory metering into M2", (3, 0, 3, 1), [(255, 63)], [(256, "F3.0 P3")], [(280, 5), (217, 5)]),
        ]
        for label, (unit_type, user, number, selector), blocks, texts, words in cases:
            with self.subTest(label):
                self.assertEqual(self.recall(unit_type, user, number, selector),
                                 [19, 8, unit_type, user, 0, number, selector, 0])
                for first, count in blocks:
                    self.assertEqual(self.pushed()[:3], [2, count + 3, control(first)])
                for pid, text in texts:
                    self.assertEqual(wire.words_to_text(self.read(pid, 8 if pid not in (87, 124, 465) else 16)), text)
                for pid, value in words:
                    self.assertEqual(self.read(pid), [value])
        self.sim.wait_log("EV", "hvmsg", "recalled 3 0 0 3 1 pushed 255+63")

    def test_a_recall_that_fails_or_goes_unanswered_pushes_nothing(self):
        name = self.read(79, 8)
        self.assertEqual(self.recall(0, 1, 1, 0)[-1], 1)                 # an empty preset
        self.sim.control("plover-fault recall refuse")
        self.assertEqual(self.recall(0, 0, 0, 0)[-1], 1)                 # refused: "could not load"
        self.sim.control("plover-fault recall mute times=1")
        self.send([19, 7, 0, 0, 0, 3, 0])                                 # left unanswered
        self.sim.wait_log("EV", "hvmsg", "unanswered recall 0 0 0 3 0")
        self.assert_nothing_more()
        self.assertEqual(self.read(79, 8), name)

    def test_a_recall_on_the_unit_itself_pushes_without_an_answer(self):
        self.assertEqual(self.sim.control("plover-recall 2 0 0 3 1"), "OK pushed=456+138")
        self.assertEqual(self.pushed()[:3], [2, 141, control(456)])
        self.assertEqual(self.read(481), [7])
        self.assert_nothing_more()
        with self.assertRaisesRegex(AssertionError, "ERR"):
            self.sim.control("plover-recall 2 0 0 1 0")                  # factory preset 1 is empty


class Library(PloverFrameLocal.Fixture):
    def command(self, words):
        self.send(words)
        return self.pushed()

    def write_text(self, pid, text, nwords=8):
        self.send([1, nwords + 3, control(pid)] + text_words(text, nwords))

    def test_store_overwrite_recall_and_delete_report_the_preset(self):
        self.write_text(319, "Morning show")
        self.write_text(327, "Quiet start", 16)
        self.sim.wait_log("EV", "hvmsg", 'text E1 comment = "Quiet start"')
        # Store into the empty fourth row of the third group: number 19, engine 1, answered then reported.
        self.assertEqual(self.command([20, 7, 2, 1, 0, 19, 0]), [20, 8, 2, 1, 0, 19, 0, 0])
        header = self.pushed()
        self.assertEqual(header, avocet.preset_header_reply(2, 1, 0, 19, avocet.Preset("Morning show", "Quiet start", 4)))
        self.assertEqual(self.sim.control("plover-preset 2 1 0 19"),
                         'OK used name="Morning show" comment="Quiet start" algorithm=4')
        # The edit words move on; a recall of 19 into engine 2 brings engine 1's stored words there.
        self.write_text(319, "Evening show")
        self.command([20, 7, 2, 1, 0, 19, 0])                            # overwrite
        self.assertEqual(wire.words_to_text(self.pushed()[7:15]), "Evening show")
        self.write_text(319, "Changed")
        self.assertEqual(self.command([19, 7, 2, 1, 0, 19, 0])[-1], 0)
        self.assertEqual(self.pushed()[:3], [2, 141, control(318)])
        self.assertEqual(wire.words_to_text(self.read(319, 8)), "Evening show")
        self.assertEqual(self.command([21, 6, 2, 1, 0, 19]), [21, 7, 2, 1, 0, 19, 0])
        self.assertEqual(self.pushed(), avocet.preset_header_reply(2, 1, 0, 19, None))
        self.assertEqual(self.sim.control("plover-preset 2 1 0 19"), "OK empty")

    def test_group_renamed_reports_the_bank(self):
        # The library names group 3 of the user bank with index 2.
        self.assertEqual(self.command([22, 14, 0, 1, 0, 2] + text_words("Late news")), [22, 7, 0, 1, 0, 2, 0])
        info = self.pushed()
        self.assertEqual(info[:7], [17, 39, 0, 1, 0, 32, 1])
        self.assertEqual([wire.words_to_text(info[15 + 8 * g:23 + 8 * g]) for g in range(3)],
                         ["User A", "User B", "Late news"])
        self.assertEqual(self.sim.control("plover-bank 0 1 0"), 'OK name="User Scene 1" groups=User A|User B|Late news used=0,5')
        self.assertEqual(self.command([22, 14, 0, 1, 7, 2] + text_words("x"))[-1], 1)  # no such bank
        self.assert_nothing_more()

    def test_a_bank_file_comes_back_with_the_same_bytes(self):
        self.assertEqual(ask(self.s, [27, 6, 2, 1, 0, avocet.BANK_TO_FILE])[-1], 0)
        got = io.BytesIO()
        with ftplib.FTP() as f:
            f.connect(self.sim.addr(), self.sim.port("ftp"), timeout=WAIT)
            f.login("helm", "pw")
            f.retrbinary("RETR Usr_Pro_0.xml", got.write)
            self.assertEqual(ask(self.s, [27, 6, 2, 1, 0, avocet.DELETE_BANK])[-1], 0)
            f.storbinary("STOR Usr_Pro_0.xml", io.BytesIO(got.getvalue()))
        self.assertEqual(ask(self.s, [27, 6, 2, 1, 0, avocet.FILE_TO_BANK])[-1], 0)
        os.unlink(os.path.join(self.root.name, "Usr_Pro_0.xml"))
        self.assertEqual(ask(self.s, [27, 6, 2, 1, 0, avocet.BANK_TO_FILE])[-1], 0)
        with open(os.path.join(self.root.name, "Usr_Pro_0.xml"), "rb") as f:
            self.assertEqual(f.read(), got.getvalue())
        self.assertIn(b'algorithm="7"', got.getvalue())


class Routes(PloverFrameLocal.Fixture):
    def test_start_routes_and_written_routes_pushed_back(self):
        self.assertEqual(self.read(142, 32)[:4] + self.read(150, 4) + self.read(158, 2) + self.read(166, 2),
                         [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18])
        self.assertEqual(self.read(174, 16), [9, 10, 17, 18, 5, 6, 7, 8] + list(range(25, 33)))
        # (write: first id and words, the log lines)
        cases = [
            (174, [17], ["route output 1 = 17"]),
            (142 + 8 * 2, [9, 10], ["route E3 input 1 = 9", "route E3 input 2 = 10"]),
        ]
        for first, words, lines in cases:
            with self.subTest(first=first):
                self.send([1, len(words) + 3, control(first)] + words)
                self.assertEqual(self.pushed(), [2, len(words) + 3, control(first)] + words)
                for line in lines:
                    self.sim.wait_log("EV", "hvmsg", line)
        self.sim.control("plover-gpi 1")
        self.pushed()
        self.send([1, 4, control(175), 25])
        self.assertEqual(self.pushed(), [2, 4, control(175), 25])
        self.sim.wait_log("EV", "hvmsg", "route output 2 = 25 locked")
        self.assertEqual(self.sim.control("plover-route output 3 11"), "OK 176")
        self.assertEqual(self.pushed(), [2, 4, control(176), 11])


class SixteenChannels(PloverFrameLocal.Fixture):
    ARGS = ("--board", "aes")
    ADDRESS = "127.0.0.151"

    def test_the_aes_unit_reports_its_board_and_clock(self):
        # 16 channels: the AES board with software above 1.0.0; its source, rate and pairs.
        self.assertEqual(self.read(2012) + self.read(2004), [1, 0x010203])
        self.assertEqual(self.read(2075, 4), [4, 3, 48000, 2])
        self.assertEqual(self.read(2081, 8), [1, 1, 1, 0, 2, 1, 3, 0])
        self.assertEqual(self.sim.control("plover-status master=internal"), "OK 61=1")
        self.assertEqual(self.pushed(), [2, 4, control(61), 1])
        self.assertEqual(self.sim.control("plover-board sdi"), "OK dropped=1")
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, status(2075), 4])[3:], [2, 3, 3, 2])


class CobaltEngine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "plover", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          address="127.0.0.152", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def engine_block(self, u, module_first):
        start = status(module_first)
        d = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1][0]
        return [signed(w) for w in wire.bytes_to_words(d[4:])[3:]]

    def test_cobalt_meters_move_and_hold_what_is_set(self):
        moving = (1, 2, 3, 4, 9, 10, 17, 18, 25)
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            drain(u)
            a, b = self.engine_block(u, 2956), self.engine_block(u, 2956)
            self.assertTrue(all(a[k] != b[k] or a[k] != self.engine_block(u, 2956)[k] for k in moving))
            for k in moving:
                self.assertTrue(-600 <= a[k] <= 60, (k, a[k]))
            self.assertEqual((a[26], a[51]), (1, 1))                     # main input; valid flag
            self.sim.control("plover-algorithm 2 none")
            drain(u)
            still = self.engine_block(u, 3308)
            self.assertEqual(self.engine_block(u, 3308)[1:52], still[1:52])   # no algorithm: nothing moves
            self.sim.control("plover-algorithm 2 kyanite")
            self.assertEqual(self.sim.control("plover-meter 1 26=2 17=-60 25=0"), "OK")
            drain(u)
            for _ in range(2):
                block = self.engine_block(u, 2956)
                self.assertEqual((block[26], block[17], block[25]), (2, -60, 0))
            self.sim.control("plover-meter 1 free")
            self.sim.control("plover-put 2982 1")
            for bad in ("plover-meter 3 26=1", "plover-meter 1 51=0", "plover-meter 1", "plover-meter 1 26"):
                with self.subTest(bad):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(bad)

    def test_kyanite_meters_move_and_its_butterfly_comes_as_read_replies(self):
        with udp_client() as u, signed_on(self.sim) as s:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            drain(u)
            blocks = [self.engine_block(u, 3308) for _ in range(8)]
            for k in range(28, 36):
                self.assertGreater(len({b[k] for b in blocks}), 1, k)
            for b in blocks:
                self.assertTrue(b[29] > b[28] > b[30], b[28:31])           # the bracket holds the marker
                self.assertEqual(b[37], 0)                                  # profile A
            # The two butterfly blocks of engine 2 arrive together, about once a second.
            got = {}
            while len(got) < 2:
                words = recv_words(s)[1]
                if words[0] == 2 and words[2] in (status(3308 + 52), status(3308 + 152)):
                    got[words[2]] = words[3:]
            for values in got.values():
                self.assertEqual(len(values), 100)
                self.assertTrue(all(0 <= v <= 10000 for v in values))
            self.assertNotEqual(got[status(3360)], got[status(3460)])
            self.sim.control("plover-set %d 1" % (456 + 63))              # Profile B chosen
            drain(u)
            self.engine_block(u, 3308)
            self.assertEqual(self.engine_block(u, 3308)[37], 1)
            self.sim.control("plover-put %d 0" % (456 + 63))

    def test_remote_states_pushed_with_the_flags_they_set(self):
        with signed_on(self.sim) as s:
            # (command, word, value, flags of E1 and E2 as the remote model gives them)
            cases = [
                ("plover-remote 19", 2043, 19),
                ("plover-remote 17", 2043, 17),
                ("plover-remote sdi 8", 2090, 8),
                ("plover-remote 0", 2043, 0),
                ("plover-remote sdi 0", 2090, 0),
            ]
            for command, pid, value in cases:
                with self.subTest(command):
                    current = value if pid == 2043 else signed(ask(s, [2, 4, status(2043), 1])[3])
                    sdi = value if pid == 2090 else signed(ask(s, [2, 4, status(2090), 1])[3])
                    flags = " ".join("E%d=%s" % (e, heron_remote.flags_text(heron_remote.overrides(current, sdi, 0, e)))
                                     for e in (1, 2))
                    self.assertEqual(self.sim.control(command), "OK " + flags)
                    self.assertEqual(recv_words(s)[1], [2, 4, status(pid), value])
            self.assertIn("loudness-off", heron_remote.flags_text(heron_remote.overrides(19, 0, 0, 2)))


if __name__ == "__main__":
    unittest.main()
