"""The simulated Finch unit (sysex_unit.py --family finch): its images and the algorithm group that
follows the engine's algorithm, its unit values, banks and 144-byte engine headers, the algorithm
switched by command, and its memory card of kind-127 blocks dumped and grabbed, driven over its
pseudo-terminal like the program drives a port."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import families  # noqa: E402
import sysex_codec as sx  # noqa: E402
import sysex_mirror  # noqa: E402
import sysex_unit  # noqa: E402
from sysex_simproc import SimThread  # noqa: E402
from test_sysex_wren import read_messages, unpacked  # noqa: E402

FINCH = 0x51
CARD = 127


def finch(*args):
    return SimThread("sysex_unit.py", "--family", "finch", "--stream-gap-ms", "0", "--media-steps", "1",
                     "--media-step-ms", "0", *args)


def card_block(number, data):
    """The kind-127 0x20 that carries one 512-byte block, as the program sends a file."""
    return sx.preset_data(0, FINCH, CARD, number, data.ljust(512, b"\0"))


def store_ack(number, act=1, res=0):
    return sx.preset_result(0, FINCH, CARD, number, 1, act, res)


def numbered(msg):
    return msg[7], sx.join14(msg[8], msg[9])


def file_blocks(data):
    """A file cut into the 512-byte blocks a dump sends (card_block pads the last one)."""
    return [data[k:k + 512] for k in range(0, len(data), 512)]


class Layout(unittest.TestCase):
    def test_the_algorithm_group_follows_the_engines_algorithm(self):
        mirror = sysex_mirror.Mirror(families.find("finch"))
        self.assertEqual(mirror.get(1, 0, 32), 4, "the engine starts on algorithm 4")
        self.assertTrue(mirror.set(1, 0, 32, 6))
        mirror.images[1][144:146] = bytes.fromhex("FF 38")
        mirror.images[1][510:512] = bytes.fromhex("7F FF")
        # (type, group, id, value read, whether a store is kept)
        cases = [
            (1, 6, 0, -200, True), (1, 6, 183, 32767, True), (1, 6, 184, 0, False),
            (1, 5, 0, 0, False), (1, 2, 0, 0, False), (1, 9, 0, 0, False),
        ]
        for t, g, pid, value, kept in cases:
            with self.subTest(address=(t, g, pid)):
                self.assertEqual(mirror.get(t, g, pid), value)
                self.assertEqual(mirror.set(t, g, pid, 7), kept)
        self.assertEqual(mirror.images[1][144:146], b"\0\7")
        # A new algorithm makes its own group the valid one over the same bytes.
        mirror.set(1, 0, 32, 5)
        self.assertEqual((mirror.get(1, 5, 0), mirror.get(1, 6, 0)), (7, 0))

    def test_system_image_unit_values_and_engine_words(self):
        mirror = sysex_mirror.Mirror(families.find("finch"))
        self.assertEqual([len(mirror.images[k]) for k in (0, 1)], [496, 512])
        mirror.images[0][144:146] = bytes.fromhex("80 01")
        mirror.images[0][494:496] = bytes.fromhex("12 34")
        mirror.images[1][126:130] = bytes.fromhex("81 02 03 04")
        # (type, group, id, value): words unsigned, bytes of groups 0 and 1 signed.
        cases = [
            (0, 2, 16, 0x8001), (0, 2, 17, 0), (0, 4, 127, 0x1234), (0, 4, 128, 0),
            (1, 0, 40, 0x81), (1, 0, 43, 4), (0, 127, 66, 3), (0, 127, 64, 0x0104), (0, 127, 67, 0),
        ]
        for t, g, pid, value in cases:
            with self.subTest(address=(t, g, pid)):
                self.assertEqual(mirror.get(t, g, pid), value)
        self.assertFalse(mirror.set(0, 127, 67, 1), "the Finch has no unit value 67")


class Line(unittest.TestCase):
    def test_stage_requests(self):
        with finch() as sim:
            sim.open().write(sx.identity_request())
            self.assertEqual(sim.read(142), sx.identity_reply(0x00510000, b"Sim1_Finch_1", b"Simulated Finch", 0,
                                                               FINCH))
            sim.write(sx.param_request(0, FINCH, 0, 127, 0, 33) + sx.param_request(0, FINCH, 0, 127, 66, 1)
                      + sx.param_request(0, FINCH, 0, 127, 64, 2) + sx.preset_request(0, FINCH, 0, 0, 1)
                      + sx.preset_request(0, FINCH, 1, 0, 1))
            got = read_messages(sim, 5)
            self.assertEqual(sx.parse_param_dump(got[0]), (0, 127, 0, list(b"FinchSm1") + [0] * 25))
            self.assertEqual(sx.parse_param_dump(got[1]), (0, 127, 66, [3]))
            self.assertEqual(sx.parse_param_dump(got[2]), (0, 127, 64, [0x0104, 0x0100]))
            self.assertEqual((len(got[3]), got[3][7]), (10 + 2 * 496 + 2, 0))
            engine = unpacked(got[4], 512)
            self.assertEqual(engine[112:114], b"\0\4")
            # The user faders start on ids 4..7, the last two free.
            self.assertEqual(engine[114:126], bytes.fromhex("0004 0005 0006 0007 FFFF FFFF"))
            # Unit value 67 is not there: a request for it alone gets nothing.
            sim.write(sx.param_request(0, FINCH, 0, 127, 67, 1))
            self.assertEqual(sim.read(timeout=0.3), b"")

    def test_banks_from_0_32_and_64(self):
        with finch() as sim:
            sim.open()
            for kind, banks in ((0, {0, 32, 64}), (1, {0, 1, 32, 64})):
                for bank in (0, 1, 2, 31, 32, 33, 63, 64, 65):
                    with self.subTest(kind=kind, bank=bank):
                        sim.write(sx.bank_request(0, FINCH, kind, bank))
                        msg = read_messages(sim, 1)[0]
                        self.assertEqual(len(msg) > 11, bank in banks)

    def test_engine_headers_carry_comment_algorithm_and_search_word(self):
        with finch("--banks", "1:0,64", "--preset-count", "8") as sim:
            sim.open()
            # (kind, number, asked length, text length)
            for kind, number, length in ((1, 3, 144), (1, 64 * 128 + 5, 144), (1, 5, 96), (0, 1, 96)):
                with self.subTest(kind=kind, number=number, length=length):
                    sim.write(sx.header_request(0, FINCH, kind, number, 1, 0, length))
                    head = read_messages(sim, 1)[0]
                    text = sx.unpack_binary(head[14:-1], length)
                    self.assertEqual(len(text), length)
                    self.assertEqual(text[:32].rstrip(b"\0"), (b"Eng %d" if kind else b"Sys %d") % number)
                    self.assertEqual(text[32:96].rstrip(b"\0"), b"Comment of preset %d" % number)
                    if length == 144:
                        self.assertEqual(text[113], sysex_unit.algorithm_of(number, families.find("finch").algorithm_group))
                        self.assertIn(text[113], range(2, 10))
                        self.assertEqual(int.from_bytes(text[126:130], "big"), sysex_unit.search_word(number))

    def test_the_algorithm_switched_by_command_and_written_by_the_program(self):
        with finch() as sim:
            sim.open()
            self.assertEqual(sim.ctl("algorithm 9"), "OK")
            edit = read_messages(sim, 1)[0]
            self.assertEqual((edit[7], sx.join14(edit[8], edit[9])), (1, 0))
            self.assertEqual(unpacked(edit, 512)[112:114], b"\0\x09")
            # The program's writes land in the running algorithm's group only.
            sim.write(sx.param_dump(0, FINCH, 1, 9, 0, [-300]) + sx.param_dump(0, FINCH, 1, 4, 1, [55])
                      + sx.preset_request(0, FINCH, 1, 0, 1))
            engine = unpacked(read_messages(sim, 1)[0], 512)
            self.assertEqual(engine[144:148], (-300 & 0xFFFF).to_bytes(2, "big") + bytes(engine[146:148]))
            self.assertNotEqual(engine[146:148], b"\0\x37")
            self.assertEqual(sim.ctl("algorithm 5 value"), "OK")
            self.assertEqual(sx.parse_param_dump(read_messages(sim, 1)[0]), (1, 0, 32, [5]))
            sim.write(sx.param_dump(0, FINCH, 1, 0, 32, [2]))
            self.assertTrue(sim.wait_until(lambda: sim.ctl("get 1 0 32") == "OK 2"))
            for bad in ("algorithm", "algorithm 3 dump", "algorithm 70000"):
                with self.subTest(command=bad):
                    self.assertTrue(sim.ctl(bad).startswith("ERR"))


class Library(unittest.TestCase):
    def header(self, sim, number):
        sim.write(sx.header_request(0, FINCH, 1, number, 1, 0, 144))
        return sx.unpack_binary(read_messages(sim, 1)[0][14:-1], 144)

    def test_a_store_keeps_the_search_word_and_the_info_the_setting_asks_for(self):
        user = 32 * 128 + 1
        # (automatic info, the info the stored header carries)
        for auto, info in ((0, b"Engine settings of the simulated unit"), (1, b"Auto info: algorithm 7")):
            with self.subTest(auto=auto):
                with finch() as sim:
                    sim.open()
                    sim.ctl("algorithm 7 value")
                    read_messages(sim, 1)
                    sim.write(sx.param_dump(0, FINCH, 0, 3, 12, [auto])
                              + sx.param_dump(0, FINCH, 1, 0, 40, [0x81, 0x02, 0x03, 0x04])
                              + sx.preset_command(0, FINCH, 1, user, 1))
                    self.assertEqual(read_messages(sim, 1), [sx.preset_result(0, FINCH, 1, user, 1, 1, 0)])
                    text = self.header(sim, user)
                    self.assertEqual(text[32:96].rstrip(b"\0"), info)
                    self.assertEqual((text[113], text[126:130]), (7, bytes.fromhex("81 02 03 04")))
                    self.assertEqual(sim.ctl("get 0 3 12"), "OK %d" % auto)

    def test_a_preset_dump_sends_the_preset_then_its_result(self):
        with finch("--banks", "1:0,32", "--headers", "1:32=0") as sim:
            sim.open()
            # (type, number, the image dumped or None when the unit refuses)
            cases = [(0, 0, sysex_unit.edit_image(0, 496, 96)), (1, 2, "stored"), (1, 5, None),
                     (1, 32 * 128 + 1, "stored"), (1, 32 * 128 + 2, None)]
            for kind, number, image in cases:
                with self.subTest(kind=kind, number=number):
                    sim.write(sx.preset_command(0, FINCH, kind, number, 3))
                    if image is None:
                        self.assertEqual(read_messages(sim, 1), [sx.preset_result(0, FINCH, kind, number, 3, 0, 2)])
                        continue
                    data, result = read_messages(sim, 2)
                    self.assertEqual(numbered(data), (kind, number))
                    if image != "stored":
                        self.assertEqual(unpacked(data, len(image))[:96], bytes(image)[:96], "the edit preset")
                    self.assertEqual(result, sx.preset_result(0, FINCH, kind, number, 3, 1, 0))

    def test_the_program_map_lives_in_the_system_image(self):
        with finch() as sim:
            sim.open()
            entries = [(i * 37) % 300 for i in range(128)]
            sim.write(sx.param_dump(0, FINCH, 0, 4, 0, entries[:64]) + sx.param_dump(0, FINCH, 0, 4, 64, entries[64:])
                      + sx.preset_request(0, FINCH, 0, 0, 1))
            image = unpacked(read_messages(sim, 1)[0], 496)
            self.assertEqual([int.from_bytes(image[240 + 2 * i:242 + 2 * i], "big") for i in range(128)], entries)
            self.assertEqual(sim.ctl("values 0 4 0 128"), "OK " + " ".join(map(str, entries)))


class Card(unittest.TestCase):
    def test_a_dumped_file_is_kept_and_grabbed_back(self):
        data = bytes((i * 11 + 3) & 0xFF for i in range(1300))
        with finch() as sim, tempfile.TemporaryDirectory() as tmp:
            sim.open()
            for number, block in enumerate(file_blocks(data), 1):
                sim.write(card_block(number, block))
                self.assertEqual(read_messages(sim, 1), [store_ack(number)])
            self.assertEqual(sim.ctl("card"), "OK blocks=3 contiguous=3")
            saved = os.path.join(tmp, "card.bin")
            self.assertEqual(sim.ctl("card-save " + saved), "OK 1536")
            with open(saved, "rb") as f:
                self.assertEqual(f.read(), data.ljust(1536, b"\0"))
            # A grab of 2048 blocks from the three-block card: blocks 1..3, then nothing.
            sim.write(sx.preset_request(0, FINCH, CARD, 1, 2048))
            got = read_messages(sim, 4, timeout=0.5)
            self.assertEqual([(m[7], sx.join14(m[8], m[9])) for m in got], [(CARD, 1), (CARD, 2), (CARD, 3)])
            self.assertEqual(b"".join(unpacked(m, 512) for m in got), data.ljust(1536, b"\0"))
            self.assertEqual(sim.ctl("asked E"), "OK 1 127:1+2048")
            # A card loaded from a file is what the next grab sends.
            with open(saved, "wb") as f:
                f.write(b"\x5A" * 600)
            self.assertEqual(sim.ctl("card-load " + saved), "OK 2")
            sim.write(sx.preset_request(0, FINCH, CARD, 2, 5))
            got = read_messages(sim, 2, timeout=0.5)
            self.assertEqual([unpacked(m, 512) for m in got], [b"\x5A" * 88 + b"\0" * 424])

    def test_switches_stop_or_spoil_a_transfer(self):
        # (commands, blocks dumped, the answers expected: ack numbers, or (number, Act, Res) of a fault)
        cases = [
            (["card-stop 2"], 4, [1, 2]),
            (["card-fault 6"], 2, [(1, 1, 6), 2]),
            (["card-fault 50 1", "card-fault 9 1 refuse"], 4, [1, (2, 1, 50), 3, (4, 0, 9)]),
            (["card-stop 1", "card-stop off"], 2, [1, 2]),
        ]
        for commands, count, answers in cases:
            with self.subTest(commands=commands):
                with finch() as sim:
                    sim.open()
                    for command in commands:
                        self.assertEqual(sim.ctl(command), "OK")
                    for number in range(1, count + 1):
                        sim.write(card_block(number, bytes([number]) * 512))
                    want = [store_ack(a) if isinstance(a, int) else store_ack(*a) for a in answers]
                    self.assertEqual(read_messages(sim, len(want) + 1, timeout=0.5), want)
        with finch("--card-blocks", "5") as sim:
            sim.open()
            sim.ctl("card-stop 2")
            sim.write(sx.preset_request(0, FINCH, CARD, 1, 2048))
            got = read_messages(sim, 3, timeout=0.5)
            self.assertEqual([sx.join14(m[8], m[9]) for m in got], [1, 2])
            self.assertEqual(unpacked(got[1], 512), sysex_unit.card_pattern(2))
            # The switch was for one transfer: the next grab is whole.
            sim.write(sx.preset_request(0, FINCH, CARD, 1, 2048))
            self.assertEqual(len(read_messages(sim, 6, timeout=0.5)), 5)

    def test_format_and_card_events(self):
        with finch("--card-blocks", "3", "--banks", "1:0,64") as sim:
            sim.open()
            sim.write(sx.media_command(0, FINCH, 1, 0, 0, 1))
            got = read_messages(sim, 2)
            self.assertEqual(got[-1], sx.media_result(0, FINCH, 1, 0, 0, 1, 0, 100))
            self.assertEqual(sim.ctl("card"), "OK blocks=0 contiguous=0")
            sim.write(sx.header_request(0, FINCH, 1, 64 * 128 + 1, 4, 0, 144))
            self.assertEqual(read_messages(sim, 1), [sx.range_end(0, FINCH, 1, 64 * 128 + 1, 4)])
            # The card bank takes a store again; an event of Cmd 5 goes out as asked.
            sim.write(sx.preset_data(0, FINCH, 1, 64 * 128 + 2, bytes(512)))
            self.assertEqual(read_messages(sim, 1), [sx.preset_result(0, FINCH, 1, 64 * 128 + 2, 1, 1, 0)])
            for res in (9, 10):
                self.assertEqual(sim.ctl("card-event %d" % res), "OK")
                self.assertEqual(read_messages(sim, 1), [sx.media_result(0, FINCH, 1, 0, 5, 1, res, 100)])

    def test_the_wren_has_no_card(self):
        with SimThread("sysex_unit.py", "--family", "wren") as sim:
            sim.open()
            self.assertTrue(sim.ctl("card").startswith("ERR"))
            self.assertTrue(sim.ctl("algorithm 4").startswith("ERR"))


if __name__ == "__main__":
    unittest.main()
