"""Family records: which simulator plays which record, what --family and today's options give, and
how a record's parameter table answers."""

import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import net_device  # noqa: E402
import sysex_codec as sx  # noqa: E402
import sysex_unit  # noqa: E402
from sysex_simproc import SimThread  # noqa: E402

H = bytes.fromhex


def refused(make, argv):
    """The text a command line is refused with, or None when it is taken."""
    err = io.StringIO()
    try:
        with contextlib.redirect_stderr(err):
            made = make(argv)
    except SystemExit:
        return err.getvalue()
    if isinstance(made, sysex_unit.SysExUnit):
        close(made)
    return None


def close(sim):
    """Closes a serial simulator that was made and never run."""
    sim.shutdown()
    sim.release()


@contextlib.contextmanager
def serial_unit(argv):
    sim = sysex_unit.make(argv)
    try:
        yield sim
    finally:
        close(sim)


class Records(unittest.TestCase):
    def test_names_are_unique_and_found_in_any_case(self):
        self.assertEqual(len(set(families.names())), len(families.FAMILIES))
        self.assertEqual(families.names()[0], "test-unit")
        self.assertIs(families.find("Condor"), families.find("condor"))
        self.assertIsNone(families.find("nothing"))

    def test_every_record_is_whole(self):
        for family in families.FAMILIES:
            with self.subTest(family.name):
                self.assertTrue(0 <= family.model <= 0x7F)
                self.assertTrue(family.blocks)
                self.assertTrue(family.transports)
                for t in family.transports:
                    self.assertIn(t, (families.SERIAL,) + families.NETWORK_KINDS)
                self.assertTrue(0 <= family.identity.device_id < 1 << 28, "28 bits in an identity reply")
                self.assertIn(family.fill, ("id", "zero"))

    def test_layout_rows_fit_their_images_and_never_overlap(self):
        for family in (f for f in families.FAMILIES if f.images):
            sizes = dict(family.images)
            used = {kind: set() for kind in sizes}
            addresses = set()
            table = families.ParamTable(family)
            for row in family.rows:
                with self.subTest(family=family.name, row=row):
                    self.assertLessEqual(row.first, row.last)
                    ids = {(row.ptype, row.group, i) for i in range(row.first, row.last + 1)}
                    self.assertFalse(ids & addresses, "an address in two rows")
                    addresses |= ids
                    if not row.in_image:
                        self.assertTrue(all(table.holds(*a) for a in ids), "unit values are asked for with 'G'")
                        continue
                    places = set(range(row.offset, row.place(row.last) + row.width))
                    self.assertLessEqual(max(places), sizes[row.ptype] - 1)
                    self.assertFalse(places & used[row.ptype], "two rows on one byte")
                    used[row.ptype] |= places
            self.assertGreater(family.header_text, 0)

    def test_each_network_kind_has_a_record_of_its_kind(self):
        for kind, name in families.KIND_DEFAULTS.items():
            with self.subTest(kind):
                self.assertEqual(families.find(name).network_kind(), kind)

    def test_choosing_a_record_for_a_transport(self):
        cases = [
            ("the test unit on a line", "test-unit", families.SERIAL, "test-unit"),
            ("the test unit has no network", "test-unit", families.NETWORK, None),
            ("wren on a line", "Wren", families.SERIAL, "wren"),
            ("wren has no network", "wren", families.NETWORK, None),
            ("the frame has no serial line", "condor", families.SERIAL, None),
            ("the frame on the network", "condor", families.NETWORK, "condor"),
            ("the frame is kind frame", "condor", families.FRAME, "condor"),
            ("the frame is not kind avocet", "condor", families.AVOCET, None),
            ("heron is kind avocet", "HERON", families.AVOCET, "heron"),
            ("unknown", "sparrow", families.SERIAL, None),
        ]
        for name, family, transport, expected in cases:
            with self.subTest(name):
                found, reason = families.choose(family, transport)
                if expected is None:
                    self.assertIsNone(found)
                    self.assertTrue(reason)
                else:
                    self.assertEqual(found.name, expected)
                    self.assertIsNone(reason)


class Table(unittest.TestCase):
    def test_answers(self):
        bounded = families.Family("b", 0x10, (families.Block(1, 2, 20), families.Block(None, 3, 5)),
                                  families.Identity("B", "b", 1), (families.SERIAL,), fill="id")
        endless = families.Family("e", 0x11, (families.Block(None, None, None),),
                                  families.Identity("E", "e", 1), (families.FRAME,), dump_limit=250)
        cases = [
            ("inside", bounded, (1, 2, 5, 3), [5, 6, 7]),
            ("clipped at the block's end", bounded, (1, 2, 18, 5), [18, 19]),
            ("wholly past the end", bounded, (1, 2, 20, 4), None),
            ("no ids asked for", bounded, (1, 2, 3, 0), None),
            ("no block for the type", bounded, (2, 2, 0, 1), None),
            ("a group in every type", bounded, (7, 3, 4, 9), [4]),
            ("endless, zero until set", endless, (9, 9, 1000, 3), [0, 0, 0]),
            ("at most 250 in one dump", endless, (0, 0, 0, 300), [0] * 250),
            ("endless, nothing asked for", endless, (0, 0, 0, 0), []),
        ]
        for name, family, request, expected in cases:
            with self.subTest(name):
                self.assertEqual(families.ParamTable(family).answer(*request), expected)

    def test_stores_only_inside_its_blocks(self):
        table = families.ParamTable(families.find("test-unit"))
        self.assertTrue(table.set(4, 5, 127, -8192))
        self.assertFalse(table.set(4, 5, 128, 1))
        self.assertFalse(table.set(4, 5, -1, 1))
        self.assertEqual(table.get(4, 5, 127), -8192)
        self.assertEqual(table.get(4, 5, 126), 126, "the test unit's values start as their ids")
        self.assertEqual(table.answer(4, 5, 126, 5), [126, -8192])

    def test_block_size_and_fill_overrides(self):
        family = families.with_fill(families.with_block_size(families.find("test-unit"), 3), "zero")
        self.assertEqual(families.ParamTable(family).answer(0, 0, 0, 10), [0, 0, 0])
        endless = families.with_block_size(families.find("condor"), 3)
        self.assertIsNone(endless.blocks[0].size, "a block without end keeps none")


class SerialSimulator(unittest.TestCase):
    def test_default_is_the_test_unit(self):
        for argv in (["--family", "test-unit"], []):
            with self.subTest(" ".join(argv) or "no option"), serial_unit(argv) as sim:
                self.assertEqual((sim.args.name, sim.args.description, sim.args.id, sim.model),
                                 ("Hv_Wren", "Wren simulator", 1234567, 0x4F))
                self.assertEqual(sim.family.blocks[0].size, 128)
                self.assertEqual(sim.family.fill, "id")

    def test_todays_options_override_the_record(self):
        with serial_unit(["--model", "egret", "--name", "Hv_Egret", "--id", "0x0ABCDEF", "--params", "20",
                          "--fill", "zero"]) as sim:
            self.assertEqual((sim.args.name, sim.args.id, sim.model), ("Hv_Egret", 0x0ABCDEF, 0x5B))
            self.assertEqual(sim.table.answer(0, 0, 18, 5), [0, 0])

    def test_refused_families(self):
        cases = [
            ("a network family", ["--family", "condor"], "does not speak on a serial line"),
            ("an unknown one", ["--family", "sparrow"], "no family"),
        ]
        for name, argv, text in cases:
            with self.subTest(name):
                self.assertIn(text, refused(sysex_unit.make, argv) or "")

    def test_plays_the_record_on_the_line(self):
        with SimThread("sysex_unit.py", "--family", "test-unit") as sim:
            sim.open().write(sx.identity_request() + sx.param_request(0, 0x4F, 3, 4, 126, 4))
            stream = sim.read(142 + 16)
            self.assertEqual(stream[:142], sx.identity_reply(1234567, b"Hv_Wren", b"Wren simulator", 0, 0x4F))
            # Ids 126 and 127 of the 128, each its own id: 00 7E, 00 7F.
            self.assertEqual(stream[142:], H("F0 00 3C 21 00 4F 22 03 04 00 7E 00 7E 00 7F F7"))


class NetworkSimulator(unittest.TestCase):
    def test_kinds_and_families(self):
        cases = [
            ("no option: the frame", [], "condor", "frame", 0x46, "Sim{n}_Condor_{n}", 0x00460000),
            ("--kind frame", ["--kind", "frame"], "condor", "frame", 0x46, "Sim{n}_Condor_{n}", 0x00460000),
            ("--kind avocet", ["--kind", "avocet"], "heron", "avocet", 0x5C, "Sim{n}_Heron_{n}", 0x005C0000),
            ("--family condor", ["--family", "condor"], "condor", "frame", 0x46, "Sim{n}_Condor_{n}", 0x00460000),
            ("--family heron", ["--family", "heron"], "heron", "avocet", 0x5C, "Sim{n}_Heron_{n}", 0x005C0000),
            ("both, agreeing", ["--family", "heron", "--kind", "avocet"], "heron", "avocet", 0x5C,
             "Sim{n}_Heron_{n}", 0x005C0000),
        ]
        for name, argv, family, kind, model, device_name, device_id in cases:
            with self.subTest(name):
                args = net_device.parse_args(argv)
                self.assertEqual((args.family.name, args.kind), (family, kind))
                cfg = net_device.build_configs(args)[0]
                self.assertEqual((cfg.model, cfg.name, cfg.device_id, cfg.description),
                                 (model, device_name.replace("{n}", "1"), device_id, "Simulated processor"))

    def test_todays_options_override_the_record(self):
        args = net_device.parse_args(["--family", "heron", "--model", "0x5D", "--name", "Lab_Heron_{n}",
                                      "--device-id", "7", "--description", "rack 2", "--count", "2"])
        configs = net_device.build_configs(args)
        self.assertEqual([(c.model, c.name, c.device_id, c.description) for c in configs],
                         [(0x5D, "Lab_Heron_1", 7, "rack 2"), (0x5D, "Lab_Heron_2", 8, "rack 2")])

    def test_refused_families(self):
        cases = [
            ("a serial family", ["--family", "test-unit"], "does not speak on the network"),
            ("the kind disagrees", ["--family", "condor", "--kind", "avocet"], "speaks kind frame"),
            ("an unknown one", ["--family", "sparrow"], "no family"),
        ]
        for name, argv, text in cases:
            with self.subTest(name):
                self.assertIn(text, refused(net_device.parse_args, argv) or "")


if __name__ == "__main__":
    unittest.main()
