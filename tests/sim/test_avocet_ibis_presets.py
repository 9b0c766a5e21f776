"""Self-tests of the simulated Ibis's library words as the program's library pages write them: a
name or comment written into the fields of one of the library's types (the Chert engines' at
114 x type - 80) is stored and logged as text; the factory presets' headers are the Ibis's own."""

import unittest

from netsim import wire
from test_avocet_unit import UnitSim, ask, signed_on, word_address, write_words


def at(pid):
    return word_address("ibis", pid)



class IbisLibraryTexts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = UnitSim("--family", "ibis", "--keepalive-ms", "0", "--meter-ms", "0",
                          address="127.0.0.157", inprocess=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.close()

    def test_name_and_comment_writes_logged_by_type(self):
        # (library type, first word, words, text, log line)
        cases = [(1, 59, 8, "Opera", 'text scene name = "Opera"'),
                 (1, 67, 16, "Second act", 'text scene comment = "Second act"'),
                 (2, 184, 8, "MADI A", 'text routing name = "MADI A"'),
                 (3, 262, 8, "Hall", 'text E1 name = "Hall"'),
                 (4, 384, 16, "Wide and dark", 'text E2 comment = "Wide and dark"'),
                 (5, 490, 8, "Chamber", 'text E3 name = "Chamber"')]
        with signed_on(self.sim) as s:
            for ptype, first, nwords, text, line in cases:
                with self.subTest(type=ptype, first=first):
                    if ptype >= 3:
                        self.assertIn(first, (114 * ptype - 80, 114 * ptype - 72))
                    words = wire.text_to_words(text, nwords)
                    write_words(s, "ibis", first, words)
                    self.assertEqual(ask(s, [2, 4, at(first), nwords])[3:], words)
                    events = [" ".join(r[4:]) for r in self.sim.log_lines("EV", "hvmsg") if r[4] == "text"]
                    self.assertEqual(events[-1], line)

    def test_factory_headers_name_the_ibis_types(self):
        # (unit bank type, comment, algorithm of the used presets): the engine presets run Chert (8).
        cases = [(0, "Factory Scene", 0), (1, "Factory Routing", 0), (2, "Factory Chert", 8)]
        with signed_on(self.sim) as s:
            for ptype, comment, algorithm in cases:
                with self.subTest(type=ptype):
                    reply = ask(s, [18, 7, ptype, 0, 0, 0, 1])
                    self.assertEqual(reply[:7], [18, 32, ptype, 0, 0, 0, 1])
                    self.assertEqual(wire.words_to_text(reply[15:31]), comment)
                    self.assertEqual(reply[31], algorithm)


if __name__ == "__main__":
    unittest.main()
