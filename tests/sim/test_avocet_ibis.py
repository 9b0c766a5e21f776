"""Self-tests of the Ibis unit (avocet_unit.py --family ibis) and of the models the program's tests
hold the Ibis link against: the layouts (ibis_map.py) and the meter store (ibis_meters.py)."""

import os
import subprocess
import unittest

import ibis_map as im
import ibis_meters as meters
import ibis_router
from netsim import heron, ibis, wire
from test_avocet_unit import UnitSim, ask, assert_refused, signed_on
from test_net_device import PYTHON, RUN_WAIT, WAIT, collect_until, drain, recv_frame, recv_words, udp_client

HERE = os.path.dirname(os.path.abspath(__file__))


def status_address(pid):
    return 0x20000 + 4 * (pid - 10000)


class Layouts(unittest.TestCase):
    def test_every_id_maps_to_itself_in_its_module(self):
        for space, lo, hi, count in (("control", 0, 820, 11), ("status", 10000, 10369, 8)):
            modules = im.MAP.modules_of(space, 0)
            self.assertEqual((len(modules), im.MAP.span(modules)), (count, (lo, hi)))
            self.assertEqual(sorted(p for m in modules for p in range(m.first, m.last + 1)), list(range(lo, hi + 1)))
            for pid in range(lo, hi + 1):
                for direction in (im.HELM2HOST, im.HOST2HELM):
                    c = im.MAP.convert(direction, pid, 0, 0)
                    self.assertEqual((c.id, c.space, c.clamped), (pid, space, False))
        # (id, module): the module order is the unit's, not the ids'.
        for pid, module in ((100, 2), (58, 3), (260, 5), (261, 6), (602, 8), (10047, 1), (10119, 3), (10252, 6)):
            self.assertEqual(im.MAP.convert(im.HOST2HELM, pid, 0, 0).module, module, pid)
        for pid in (821, 9999, 10370, -1):
            self.assertIsNone(im.MAP.convert(im.HELM2HOST, pid, 0, 0), pid)
        self.assertIsNone(im.MAP.convert_range(im.HELM2HOST, 90, 100, 0, 0))     # scene and system group 0
        self.assertEqual((im.CONTROL_BYTES, im.STATUS_BYTES), (4 * 821, 4 * 370))
        self.assertEqual(im.MAP.unit_address(10047), status_address(10047))

    def test_version_check(self):
        for control, status, conflict in ((4, 3, False), (5, 3, True), (4, 2, True), (3, 3, True),
                                          (0, 3, None), (4, 0, None)):
            with self.subTest(control=control, status=status):
                self.assertEqual(im.version_conflict(control, status), conflict)

    def test_start_up_requests(self):
        got = im.MAP.start_up_requests(0, 0, {0: (1, 0), 1: (0, 0), 2: (1, 1)})
        self.assertEqual([w for s, n, w in got if s == 0],
                         [[2, 4, 0x1000, 4], [2, 4, status_address(10004), 1], [2, 4, status_address(10012), 1],
                          [2, 4, 0x20000, 1]])
        reads = [(s, n, w[2], w[3]) for s, n, w in got if 2 <= s <= 10]
        self.assertEqual(reads, [
            (2, "REQ_SYSTEM_CONTROL", 0x1000 + 4 * 11, 47), (2, "REQ_SYSTEM_CONTROL", 0x1000 + 4 * 132, 51),
            (2, "REQ_SYSTEM_CONTROL", 0x1000 + 4 * 603, 17), (2, "REQ_SYSTEM_CONTROL", 0x1000 + 4 * 620, 201),
            (4, "REQ_SYSTEM", 0x1000 + 4 * 95, 37), (5, "REQ_SCENE_EDIT", 0x1000 + 4 * 58, 37),
            (6, "REQ_ENGINE_1_EDIT", 0x1000 + 4 * 261, 114), (7, "REQ_ENGINE_2_EDIT", 0x1000 + 4 * 375, 114),
            (8, "REQ_ENGINE_3_EDIT", 0x1000 + 4 * 489, 114), (9, "REQ_ROUTER_CONTROL", 0x1000 + 4 * 183, 78),
            (10, "REQ_SYSTEM_STATUS", 0x20000, 23), (10, "REQ_SYSTEM_STATUS", status_address(10023), 60),
            (10, "REQ_SYSTEM_STATUS", status_address(10083), 36), (10, "REQ_SYSTEM_STATUS", status_address(10253), 117)])
        self.assertEqual([(s, w) for s, n, w in got if s >= 11], [
            (11, [17, 5, 0, 0, 0]), (11, [17, 5, 0, 0, 1]), (11, [17, 5, 0, 1, 0]),
            (12, [17, 5, 1, 0, 0]), (12, [17, 5, 1, 1, 0]),
            (13, [17, 5, 2, 0, 0]), (13, [17, 5, 2, 0, 1]), (13, [17, 5, 2, 1, 0]), (13, [17, 5, 2, 1, 1]),
            (14, [18, 7, 0, 0, 0, 0, 32]), (16, [18, 7, 2, 0, 0, 0, 32]), (16, [18, 7, 2, 1, 0, 0, 32])])

    def test_command_line(self):
        for args, status, lines in ((["convert", "Helm2Host", "0", "0", "10047"], 0, ["10047 1 status exact"]),
                                    (["layouts", "5", "0"], 0, ["0 0"]),
                                    (["versions", "5", "3"], 0, ["conflict=1"]),
                                    (["versions", "0", "3"], 0, ["called-before"]),
                                    (["convert", "Helm2Host", "0", "1", "5"], 2, None)):
            with self.subTest(args=args):
                done = subprocess.run([PYTHON, os.path.join(HERE, "ibis_map.py")] + args, capture_output=True,
                                      text=True, timeout=RUN_WAIT)
                self.assertEqual(done.returncode, status, done.stderr)
                if lines is not None:
                    self.assertEqual(done.stdout.splitlines(), lines)


class Meters(unittest.TestCase):
    def test_values_peaks_and_counts(self):
        store = meters.IbisMeterStore()
        # (type, index, value arriving with t = 200, what GetMeterValue serves at index, at the peak index)
        cases = [
            (2, 10, 45, 30, 30),           # router level limited; GetMeterValue (2, 60) is its peak
            (5, 3, 45, 30, 30),            # engine level index 3 limited
            (6, 20, 45, 45, 0),            # engine index 20 kept as it is, no peak
            (1, 35, -7, -7, 0),
            (1, 36, -7, 0, 0),             # past the I/O words: not served
        ]
        for kind, index, value, served, peak in cases:
            with self.subTest(kind=kind, index=index):
                store.set(kind, index, value, 200)
                self.assertEqual(store.value(kind, index), served)
                if kind in meters.PEAK_OFFSET and index < meters.PEAK_OFFSET[kind]:
                    self.assertEqual(store.value(kind, index + meters.PEAK_OFFSET[kind]), peak)
        self.assertEqual(store.value(11, 0), 0)
        store.set(0, 5, 9, 200)
        store.set(0, 5, 9, 200)
        self.assertEqual(store.served_count(0, 5), 1)          # status word 10028, changed once
        store.levels = (1, 1)
        store.set(0, 70, 0, 200)
        self.assertEqual((store.value(12, 0), store.value(13, 0)), (2000, 2000))

    def test_ballistics_without_activity_drop(self):
        store = meters.IbisMeterStore()
        store.set(5, 20, 7, 200)
        store.set(5, 9, 20, 200)
        store.set(5, 1, -100, 200)
        store.step(200)
        self.assertEqual(store.value(5, 1), -110)              # -100 + -100 / 16 - 4, truncated towards zero
        store.step(10000)
        self.assertEqual(store.value(5, 20), 7)                # no deadline drop on this family
        self.assertEqual(store.value(5, 9), 20)                # engine words 9..16 do not fall

    def test_blocks(self):
        router = [0] * 50
        router[49] = 1
        cases = [
            ("router", 10119, router, 49),
            ("router valid 0", 10119, router[:49] + [0], "valid 0"),
            ("engine 3", 10225, [1] * 28, 27),
            ("further status words", 10253, [1] * 117, "unhandled 10253..10369"),
        ]
        for label, first, values, expected in cases:
            with self.subTest(label):
                got = meters.IbisMeterStore().block(first, values, 200)
                self.assertEqual(got if isinstance(got, str) else len(got), expected)

    def test_command_line(self):
        script = "set 2 10 45 200\nvalue 2 60\nset 5 20 45 200\nvalue 5 20\nshow 5 20\n"
        done = subprocess.run([PYTHON, os.path.join(HERE, "ibis_meters.py"), "run"], input=script,
                              capture_output=True, text=True, timeout=RUN_WAIT)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines(), [
            "2 60 30", "5 20 45", "5 20 value=45 hold=0 release=0 hold_time=0 flag_time=3200 count=1"])


class IbisUnit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "ibis", "--keepalive-ms", "0", "--meter-ms", "40", "--meter-port", "0",
                          "--invalid", "4", address="127.0.0.74", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def tearDown(self):
        for line in ("ibis-fault-clear", "ibis-put 0 4", "ibis-put 10000 3", "ibis-rate 48"):
            self.sim.control(line)

    def test_start_up_words(self):
        with signed_on(self.sim) as s:
            self.assertEqual(ask(s, [2, 4, 0x1000, 4]), [2, 7, 0x1000, 4, 1, 2, 3])
            self.assertEqual(ask(s, [2, 4, 0x20000, 1])[3], 3)
            self.assertEqual(ask(s, [2, 4, status_address(10004), 1])[3], 0x010500)
            engines = [ask(s, [2, 4, 0x1000 + 4 * base, 114])[3:] for base in im.ENGINE_BASES]
            for e, words in enumerate(engines):
                self.assertEqual(words[25:32], [ibis.ALGORITHM] + list(ibis_router.QUICK[e]))   # the selectors
                self.assertEqual(wire.words_to_text(words[1:9]), "Chert %d" % (e + 1))
            router = ask(s, [2, 4, 0x1000 + 4 * 183, 78])[3:]
            self.assertEqual(router[:3] + router[64:66], [0, 1, 2, 38, 39])          # 247, 248: E2 outputs 6, 7
            self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 604, 1])[3], 0x7F00004A)    # the unit's own address
            self.sim.control("ibis-put 0 0")
            self.assertEqual(ask(s, [2, 4, 0x1000, 1])[3], 0)

    def test_status_clock_and_names_the_strip_shows(self):
        def read(s, pid, count=1):
            address = status_address(pid) if pid >= 10000 else 0x1000 + 4 * pid
            return [w - (1 << 32) if w & 0x80000000 else w for w in ask(s, [2, 4, address, count])[3:]]

        with signed_on(self.sim) as s:
            # (first id, words): status all well, GPI lock off, no AES board, not muted, the
            # internal clock at 48 kHz and locked.
            cases = [(10025, [1, 1, 1, 1]), (10047, [0]), (10012, [0]), (154, [0, 0, 1, 3]),
                     (10084, [1, 3, 48000, 2])]
            for pid, words in cases:
                with self.subTest(id=pid):
                    self.assertEqual(read(s, pid, len(words)), words)
            for which, pid, name in (("scene", 59, "Sim scene"), ("1", 262, "Chert 1"), ("3", 490, "Chert 3")):
                with self.subTest(name=which):
                    self.assertEqual(wire.words_to_text(read(s, pid, 8)), name)
            # Set on the unit: pushed as unasked read replies at once.
            self.assertEqual(self.sim.control("ibis-name 2 Hall reverb"), "OK 0x%x" % (0x1000 + 4 * 376))
            pushed = recv_words(s)[1]
            self.assertEqual((pushed[:3], wire.words_to_text(pushed[3:])), ([2, 11, 0x1000 + 4 * 376], "Hall reverb"))
            self.sim.control("ibis-rate 96")
            self.assertEqual([recv_words(s)[1] for _ in range(3)],
                             [[2, 4, 0x1000 + 4 * 155, 1], [2, 4, 0x1000 + 4 * 157, 4],
                              [2, 5, status_address(10085), 4, 96000]])
            self.sim.control("ibis-rate 48")
            self.assertEqual(recv_words(s)[1][3], 0)
            self.assertEqual(recv_words(s)[1][3], 3)
            self.assertEqual(recv_words(s)[1][3:], [3, 48000])
            self.sim.control("ibis-name 2 Chert 2")
            recv_words(s)
            for line in ("ibis-name 4 x", "ibis-name scene", "plover-name 1 x"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)

    def test_banks_and_recall_at_96k(self):
        with signed_on(self.sim) as s:
            for ptype, area0, area1 in ((0, 2, 1), (1, 1, 1), (2, 1, 1)):
                for pid, count in ((0, area0), (1, area1)):
                    self.assertEqual([ask(s, [17, 5, ptype, pid, n])[6] for n in range(count + 1)],
                                     [1] * count + [0], (ptype, pid))
            self.assertEqual(ask(s, [17, 5, 3, 0, 0])[6], 0)
            recall = [19, 7, 0, 1, 0, 0, 0]
            current = 48
            for rate, ptype, status in ((48, 0, 0), (96, 0, 3), (96, 2, 0)):
                with self.subTest(rate=rate, type=ptype):
                    self.sim.control("ibis-rate %d" % rate)
                    if rate != current:
                        current = rate
                        for _ in range(3):          # the clock words of the new rate, pushed
                            recv_words(s)
                    s.sendall(wire.hvmsg_frame(6, recall[:2] + [ptype] + recall[3:]))
                    self.assertEqual(recv_words(s)[1][-1], status)

    def test_meter_blocks(self):
        with udp_client() as u:
            u.sendto(wire.build_meter_logon(wire.meter_logon_value(1, 2)), (self.sim.addr(), self.sim.port("hvmeter")))
            start = status_address(10023)
            first = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[-1:]
            rest = collect_until(u, lambda d: wire.bytes_to_words(d[4:])[2] == start)[:-1]
            blocks = [wire.bytes_to_words(d[4:]) for d, _ in first + rest]
            modules = im.STATUS_LAYOUTS[0]
            self.assertEqual([(b[2], b[1] - 3) for b in blocks],
                             [(status_address(modules[m].first), modules[m].count) for m in range(1, 7)])
            self.assertEqual([b[-1] for b in blocks], [1, 1, 1, 0, 1, 1])          # --invalid 4
            router = [w - (1 << 32) if w & 0x80000000 else w for w in blocks[2][3:]]
            self.assertEqual(len(meters.IbisMeterStore().block(10119, router, 200)), 49)
            drain(u)

    def test_faults_and_other_families_commands(self):
        with signed_on(self.sim) as s:
            self.sim.control("ibis-fault control:5 truncate 68")
            reply = ask(s, [2, 4, 0x1000 + 4 * 183, 78])
            self.assertEqual((reply[1], reply[2]), (71, 0x1000 + 4 * 183))          # ends at 250, not 260
            self.sim.control("ibis-fault header:2 nozero")
            s.sendall(wire.hvmsg_frame(6, [18, 7, 2, 0, 0, 0, 1]))
            self.assertEqual(wire.bytes_to_words(recv_frame(s)[1])[7:31], [heron.NO_ZERO_WORD] * 24)
            self.assertEqual(self.sim.control("ibis-set 10047 1"), "OK 0x%x" % status_address(10047))
            self.assertEqual(recv_words(s)[1], [2, 4, status_address(10047), 1])
            self.sim.control("ibis-put 10047 0")
            for line in ("plover-get 0", "ibis-history 0 0 1", "ibis-rate 44", "ibis-set 821 1"):
                with self.subTest(line):
                    with self.assertRaisesRegex(AssertionError, "ERR"):
                        self.sim.control(line)


class CommandLine(unittest.TestCase):
    def test_options(self):
        sim = UnitSim("--family", "ibis", "--control-version", "5", "--status-version", "3", "--sample-rate", "96",
                      "--banks", "2:0:1", "--keepalive-ms", "0", "--board", "aes", "--scene-name", "Opera",
                      "--engine-name", "3=Choir hall", address="127.0.0.75")
        try:
            with signed_on(sim) as s:
                self.assertEqual([ask(s, [2, 4, a, 1])[3] for a in (0x1000, 0x20000)], [5, 3])
                self.assertEqual(ask(s, [2, 4, status_address(10012), 1])[3], 1)
                self.assertEqual(ask(s, [2, 4, 0x1000 + 4 * 155, 3])[3:], [1, 1, 4])
                self.assertEqual(ask(s, [2, 4, status_address(10085), 2])[3:], [4, 96000])
                names = [ask(s, [2, 4, 0x1000 + 4 * pid, 8])[3:] for pid in (59, 376, 490)]
                self.assertEqual([wire.words_to_text(words) for words in names],
                                 ["Opera", "Chert 2", "Choir hall"])
                self.assertEqual([ask(s, [17, 5, 2, i, 0])[6] for i in (0, 1)], [0, 1])
                s.sendall(wire.hvmsg_frame(6, [19, 7, 0, 0, 0, 0, 0]))
                self.assertEqual(recv_words(s)[1][-1], 3)
        finally:
            sim.close()

    def test_refused_options(self):
        assert_refused(self, "127.0.0.76", [
            ("banks of type 3", ["--family", "ibis", "--banks", "3:1:1"]),
            ("invalid module 7", ["--family", "ibis", "--invalid", "7"]),
            ("sample rate 44", ["--family", "ibis", "--sample-rate", "44"]),
            ("engine 4", ["--family", "ibis", "--engine-name", "4=x"]),
            ("engine name without a number", ["--family", "ibis", "--engine-name", "x"]),
            ("names on a Plover", ["--family", "plover", "--scene-name", "x"]),
        ])


if __name__ == "__main__":
    unittest.main()
