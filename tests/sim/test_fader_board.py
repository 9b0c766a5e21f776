"""The simulated fader board, driven over its pseudo-terminal as the fader task drives the port."""

import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sysex_simproc import SimProcess, SimThread  # noqa: E402
import fader_board as fb  # noqa: E402

H = bytes.fromhex


def state(sim):
    reply = sim.ctl("state")
    assert reply.startswith("OK "), reply
    return json.loads(reply[3:])


class Nibbles(unittest.TestCase):
    def test_position_encoding(self):
        cases = [
            ("zero", 0, (0, 3)),
            ("100 is 103 = 0x67", 100, (6, 7)),
            ("top", 224, (0x0E, 3)),
        ]
        for name, position, nibbles in cases:
            with self.subTest(name):
                self.assertEqual(fb.encode_position(position), nibbles)
                self.assertEqual(fb.decode_position(*nibbles), position)

    def test_decoding_limits(self):
        cases = [("v 0", 0, 0, 0), ("v 3", 0, 3, 0), ("v 4", 0, 4, 1), ("v 227", 0x0E, 3, 224),
                 ("v 255", 0x0F, 0x0F, 224), ("low byte only of a large high value", 0x7F, 0x0F, 224)]
        for name, hi, lo, position in cases:
            with self.subTest(name):
                self.assertEqual(fb.decode_position(hi, lo), position)


class Running(unittest.TestCase):
    def test_version_request(self):
        with SimThread("fader_board.py", "--version", "1.10") as sim:
            sim.open().write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 01 0A"))
            self.assertEqual(sim.ctl("version 2 3"), "OK")
            sim.write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 02 03"))

    def test_moves_and_settings_are_taken(self):
        with SimThread("fader_board.py") as sim:
            sim.open()
            # Faders 2 and 5 to 100 and 224, mask 0x12; brightness 127; touch on; thresholds 127 and 5.
            sim.write(H("88 06 07  8B 0E 03  95 12 00  93 7F 00  9B 00 01  97 07 0F  96 00 05"))
            s = sim.wait_until(lambda: (lambda s: s if s["received"] == 7 else None)(state(sim)))
            self.assertEqual(s["positions"], [0, 100, 0, 0, 224, 0])
            self.assertEqual((s["mask"], s["brightness"], s["touch"], s["ac"], s["dc"]), (0x12, 127, 1, 127, 5))
            self.assertEqual(s["received"], 7)
            self.assertEqual(sim.log_lines()[:3], ["88 06 07", "8B 0E 03", "95 12 00"])
            sim.write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 01 0B"), "moves and settings are not answered")

    def test_framing(self):
        with SimThread("fader_board.py") as sim:
            sim.open()
            # Stray data, a start cut short by another start, then a whole move.
            sim.write(H("01 02  87 05  89 01 02"))
            sim.wait_until(lambda: state(sim)["received"] == 1)
            self.assertEqual(state(sim)["positions"], [0, 0, 15, 0, 0, 0])
            self.assertEqual(sim.log_lines(), ["89 01 02"])

    def test_reports_on_command(self):
        with SimThread("fader_board.py") as sim:
            sim.open()
            cases = [
                ("fader 1 at 0", "position 1 0", H("81 00 03")),
                ("fader 6 at 224", "position 6 224", H("86 0E 03")),
                ("raw value 0", "position 2 -3", H("82 00 00")),
                ("raw value above 227", "position 3 230", H("83 0E 09")),
                ("touch fader 1", "touch 1 1", H("8D 01 00")),
                ("release fader 6", "touch 6 0", H("92 00 00")),
            ]
            for name, command, expected in cases:
                with self.subTest(name):
                    self.assertEqual(sim.ctl(command), "OK")
                    self.assertEqual(sim.read(3), expected)
            self.assertTrue(sim.ctl("position 7 1").startswith("ERR"))

    def test_line_settings_as_the_program_left_them(self):
        import termios
        with SimThread("fader_board.py") as sim:
            sim.open()
            attrs = termios.tcgetattr(sim.fd)
            attrs[2] = (attrs[2] & ~(termios.CSIZE | termios.PARENB | termios.CSTOPB | termios.CRTSCTS)) | termios.CS8
            attrs[0] &= ~(termios.IXON | termios.IXOFF)
            attrs[4] = attrs[5] = termios.B9600
            termios.tcsetattr(sim.fd, termios.TCSANOW, attrs)
            self.assertEqual(sim.ctl("line"), "OK speed=9600 stop=1 crtscts=off ixon=off"
                             " ixoff=off icanon=off echo=off opost=off")
            attrs[2] |= termios.CSTOPB | termios.CRTSCTS
            attrs[0] |= termios.IXON
            attrs[4] = attrs[5] = termios.B19200
            termios.tcsetattr(sim.fd, termios.TCSANOW, attrs)
            self.assertTrue(sim.ctl("line").startswith("OK speed=19200 stop=2 crtscts=on ixon=on"))

    def test_echo_after_a_move(self):
        with SimThread("fader_board.py", "--echo-ms", "100") as sim:
            sim.open().write(H("87 06 07 95 01 00"))
            start = time.monotonic()
            self.assertEqual(sim.read(3), H("81 06 07"))
            self.assertGreaterEqual(time.monotonic() - start, 0.08)
            self.assertEqual(state(sim)["echoes"], 1)

    def test_silence(self):
        with SimThread("fader_board.py", "--silent") as sim:
            sim.open().write(H("99 00 00"))
            sim.wait_until(lambda: state(sim)["received"] == 1)
            sim.ctl("version 2 3")
            sim.ctl("silence off")
            sim.write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 02 03"), "the silenced request stays unanswered")


class Loader(unittest.TestCase):
    def upload(self, sim, image, ack_timeout=1.0):
        """Sends the image as the fader task does: count, then one frame per byte from the board."""
        frames = (len(image) + 2) // 3
        padded = image + bytes(frames * 3 - len(image))
        sim.write(bytes([frames & 0xFF, (frames >> 8) & 0xFF, (frames >> 16) & 0xFF]))
        sent = 0
        while sent < frames:
            ack = sim.read(1, timeout=ack_timeout)
            if not ack:
                return sent
            sim.write(padded[3 * sent:3 * sent + 3])
            sent += 1
        return sent

    def test_update_from_an_older_version(self):
        image_out = os.path.join(tempfile.mkdtemp(prefix="helm-fb-"), "image.bin")
        with SimProcess("fader_board.py", "--version", "1.10", "--image-out", image_out) as sim:
            sim.open().write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 01 0A"))
            sim.write(H("94 00 00"))
            self.assertEqual(sim.read(1), H("98"))
            image = bytes(range(200, 210))           # 10 bytes: 4 frames, the last padded
            self.assertEqual(self.upload(sim, image), 4)
            sim.write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 01 0B"), "no request after the last frame, then the new version")
            s = state(sim)
            self.assertEqual((s["mode"], s["uploads"], s["upload_count"], s["image_bytes"]), ("running", 1, 4, 12))
            self.assertIn("LOADER COUNT 4", sim.log_lines())
            self.assertIn("LOADER DONE bytes=12", sim.log_lines())
        with open(image_out, "rb") as f:
            self.assertEqual(f.read(), image + bytes(2))
        shutil.rmtree(os.path.dirname(image_out))

    def test_image_file_and_ack_byte(self):
        with SimThread("fader_board.py", "--ack-byte", "0x41") as sim:
            sim.open().write(H("94 00 00"))
            self.assertEqual(sim.read(1), H("98"))
            sim.write(H("02 00 00"))
            self.assertEqual(sim.read(1), b"A")
            sim.write(H("80 FF 01"))              # raw 8-bit bytes: bit 7 means nothing here
            self.assertEqual(sim.read(1), b"A")
            sim.write(H("02 03 04"))
            self.assertTrue(sim.wait_until(lambda: state(sim)["uploads"] == 1))

    def test_stalled_upload_is_abandoned(self):
        # The loader's time-out is long enough for a loaded machine to send the first frame in time;
        # the second frame's acknowledgement never comes, so the wait for it ends the upload.
        with SimThread("fader_board.py", "--version", "1.10", "--stall-after", "1",
                        "--upload-timeout-ms", "1500") as sim:
            sim.open().write(H("94 00 00"))
            self.assertEqual(sim.read(1), H("98"))
            self.assertEqual(self.upload(sim, bytes(9), ack_timeout=3.0), 1)
            s = sim.wait_until(lambda: (lambda s: s if s["mode"] == "running" else None)(state(sim)))
            self.assertEqual((s["mode"], s["uploads"], s["upload_frames"]), ("running", 0, 1))
            self.assertIn("LOADER ABORTED frames=1 of 3", sim.log_lines())
            sim.write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 01 0A"), "the old version stays")

    def test_loader_repeats_its_announcement(self):
        with SimThread("fader_board.py", "--start-in-loader", "--loader-interval-ms", "50") as sim:
            self.assertEqual(sim.open().read(3, timeout=1), H("98 98 98"))

    def test_start_in_loader(self):
        with SimThread("fader_board.py", "--start-in-loader", "--version", "1.2", "--loader-interval-ms", "10000") as sim:
            sim.open()
            self.assertEqual(sim.read(1), H("98"))
            sim.write(H("99 00 00"))                # a version request is answered with 98
            self.assertEqual(sim.read(1), H("98"))
            sim.write(H("01 00 00"))
            self.assertEqual(sim.read(1), H("06"))
            sim.write(H("11 22 33"))
            sim.write(H("99 00 00"))
            self.assertEqual(sim.read(3), H("99 01 0B"))


if __name__ == "__main__":
    unittest.main()
