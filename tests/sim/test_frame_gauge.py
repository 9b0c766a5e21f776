"""Self-tests of the loudness-meter words (gauge_engine.py): what each engine kind puts into its
words, and the simulated frame sending them for engines running Zoisite and Garnet."""

import os
import socket
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import frame_codec as fc  # noqa: E402
import gauge_engine as ge  # noqa: E402
from netsim import wire  # noqa: E402
from test_frame import FrameSim, Link, Meters  # noqa: E402


def pairs(engine, bursts):
    out = []
    for _ in range(bursts):
        w = engine.words()
        out.append((w[2], w[3]))
        engine.advance()
    return out


class DescriptorPairs(unittest.TestCase):
    def test_each_algorithm_cycles_through_its_tags(self):
        # (name, algorithm, the tags of one cycle)
        cases = [
            ("Zoisite", ge.ZOISITE, [0, -1, -2, -3, -4, -5, -6]),
            ("Garnet", ge.GARNET, [0, -1, -5]),
        ]
        for name, algorithm, tags in cases:
            with self.subTest(name):
                got = pairs(ge.GaugeEngine(algorithm=algorithm), 2 * len(tags))
                self.assertEqual([t for t, _ in got], tags * 2)
                want = {0: 2, -1: -230, -2: 65, -3: -215, -4: -190, -5: -10, -6: 1}
                for tag, value in got:
                    self.assertEqual(value, want[tag], tag)
                # Each burst a new tag: a reader watching word 2's count sees every pair.
                self.assertTrue(all(a[0] != b[0] for a, b in zip(got, got[1:])))

    def test_zircon_keeps_its_two_long_term_values(self):
        self.assertEqual(set(pairs(ge.GaugeEngine(algorithm=ge.ZIRCON), 5)), {(87, -231)})

    def test_set_descriptor_changes_the_value_of_its_tag(self):
        e = ge.GaugeEngine(algorithm=ge.ZOISITE)
        e.set_descriptor(36, -250)
        e.set_descriptor("state", 1)
        e.set_descriptor("steady", 0)
        got = dict(pairs(e, 7))
        self.assertEqual((got[-5], got[0], got[-6]), (-250, 1, 0))
        with self.assertRaises(ValueError):
            e.set_descriptor(37, 0)

    def test_radar_words_go_out_negated_and_descriptor_words_as_they_are(self):
        e = ge.GaugeEngine(algorithm=ge.ZOISITE)
        for _ in range(45):
            e.advance()
        w = e.words()
        self.assertEqual(-w[9], e.position)
        self.assertEqual(-w[10], e.values[e.position])
        self.assertEqual(w[2], ge.TAGS[ge.ZOISITE][45 % 7])


class EgretWords(unittest.TestCase):
    def test_one_word_per_descriptor_and_the_read_outs_follow_their_modes(self):
        e = ge.EgretEngine(modes=(1, 0))
        w = e.words()
        self.assertEqual({k: w[k] for k in range(31, 38)},
                         {31: 2, 32: -230, 33: 65, 34: -215, 35: -190, 36: -10, 37: 1})
        self.assertEqual((w[2], w[3]), (-230, 65))
        # (modes, words 2 and 3): sliding / maximum, and "Off" sends no value.
        for modes, want in (((2, 3), (-215, -190)), ((4, 1), (ge.NO_VALUE, -230))):
            with self.subTest(modes):
                e.modes = list(modes)
                w = e.words()
                self.assertEqual((w[2], w[3]), want)
        self.assertNotIn(38, e.words())


class FrameSendsTheWords(unittest.TestCase):
    burst = Meters.burst

    def test_engines_running_zoisite_and_garnet_send_their_pairs(self):
        sim = FrameSim("--meter-port", "0", "--meter-ms", "20", "--engines", "2", "--sysex-id", "7",
                       address="127.0.0.83")
        link = Link(sim)
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as u:
                u.bind(("127.0.0.1", 0))
                sim.control("param-quiet 1 0 32 46")
                sim.control("param-quiet 2 0 32 48")
                sim.control("gauge-descriptor 1 36 -250")
                u.sendto(wire.build_meter_logon(1), (sim.addr, sim.port("meter")))
                link.request(fc.meter_request, (1 << 6) | (1 << 7))
                seen = {6: {}, 7: {}}
                for _ in range(30):
                    kinds = self.burst(u)
                    for kind in (6, 7):
                        raw = {i: v for i, v, _ in kinds[kind]}
                        seen[kind][raw[2]] = raw[3]
                self.assertEqual(seen[6], {0: 2, -1: -230, -2: 65, -3: -215, -4: -190, -5: -250, -6: 1})
                self.assertEqual(seen[7], {0: 2, -1: -230, -5: -10})
                with self.assertRaises(AssertionError):
                    sim.control("gauge-descriptor 2 37 0")
                sim.control("param-quiet 2 0 32 0")
                with self.assertRaises(AssertionError):
                    sim.control("gauge-descriptor 2 36 0")
        finally:
            link.close()
            sim.close()


if __name__ == "__main__":
    unittest.main()
