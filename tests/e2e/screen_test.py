#!/usr/bin/python3
"""The end-to-end scripts' screen helper against ImageMagick: the same pixels from the same
screen, PNG files either writes read alike, and pixel counts as `compare -metric AE` gives them."""
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen  # noqa: E402


def ae(a, b):
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return int(float(out.stderr.split()[0]))


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, "src.png")
        subprocess.run(["convert", "-size", "97x41", "plasma:fractal", "-depth", "8", self.src], check=True)

    def tearDown(self):
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_a_file_written_here_and_one_imagemagick_wrote_read_alike(self):
        w, h, rgb = screen.read_png(self.src)
        self.assertEqual((w, h, len(rgb)), (97, 41, 97 * 41 * 3))
        screen.write_png(self.path("own.png"), w, h, rgb)
        self.assertEqual(ae(self.src, self.path("own.png")), 0)
        self.assertEqual(screen.read_png(self.path("own.png")), (w, h, rgb))

    def test_pixels_are_counted_as_compare_counts_them(self):
        w, h, rgb = screen.read_png(self.src)
        cases = [  # (pixels changed, channel, limit, more than the limit)
            (0, 0, 0, False), (1, 2, 0, True), (1, 1, 1, False), (20, 0, 20, False), (21, 2, 20, True),
            (300, 1, 20, True)]
        for changed, channel, limit, more in cases:
            with self.subTest(changed=changed, channel=channel, limit=limit):
                other = bytearray(rgb)
                for k in range(changed):
                    i = 3 * ((k * 37) % (w * h)) + channel
                    other[i] ^= 0x01
                screen.write_png(self.path("other.png"), w, h, bytes(other))
                self.assertEqual(ae(self.src, self.path("other.png")), changed)
                self.assertEqual(screen.more_differ_than(rgb, bytes(other), w, limit), more)
                self.assertEqual(screen.count_differing(rgb, bytes(other), w), changed)
                out = []
                screen.Session().run(None, "count", [self.src, self.path("other.png"), "30x20+40+10"], out)
                subprocess.run(["convert", self.path("other.png"), "-crop", "30x20+40+10", "+repage",
                                self.path("other_area.png")], check=True)
                subprocess.run(["convert", self.src, "-crop", "30x20+40+10", "+repage", self.path("src_area.png")],
                               check=True)
                self.assertEqual(int(out[0]), ae(self.path("src_area.png"), self.path("other_area.png")))

    def test_a_colour_is_found_as_imagemagick_finds_it(self):
        w, h, rgb = screen.read_png(self.src)
        present = "#%02X%02X%02X" % tuple(rgb[3 * 500:3 * 500 + 3])
        absent = next("#%02X%02X%02X" % (r, 7, 200) for r in range(256)
                      if bytes((r, 7, 200)) not in {rgb[i:i + 3] for i in range(0, len(rgb), 3)})
        for colour in (present, absent, present.lower()):
            with self.subTest(colour=colour):
                found = subprocess.run(["convert", self.src, "-fill", "black", "+opaque", colour, "-fill", "white",
                                        "-opaque", colour, "-format", "%[fx:int(maxima*255)]", "info:"],
                                       capture_output=True, text=True, check=True).stdout == "255"
                self.assertEqual(screen.Session().run(None, "holds", [self.src, colour], []), 0 if found else 1)
        with self.assertRaises(screen.Failure):
            screen.Session().run(None, "holds", [self.src, "red"], [])

    def test_broken_files_are_refused(self):
        with open(self.src, "rb") as f:
            whole = f.read()
        cases = {"empty": b"", "text": b"not an image", "cut": whole[:60]}
        for name, data in cases.items():
            with self.subTest(name=name):
                with open(self.path(name), "wb") as f:
                    f.write(data)
                with self.assertRaises(screen.Failure):
                    screen.read_png(self.path(name))


class Served(unittest.TestCase):
    """The helper as the scripts use it: requests through a pipe, an X server of its own."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.xvfb = None
        for n in range(7950, 7990):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            cls.xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "320x200x24", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(200):
                if os.path.exists(f"/tmp/.X11-unix/X{n}") or cls.xvfb.poll() is not None:
                    break
                time.sleep(0.05)
            if cls.xvfb.poll() is None:
                cls.display = f":{n}"
                break
        if cls.xvfb is None or cls.xvfb.poll() is not None:
            raise unittest.SkipTest("no Xvfb display")
        cls.requests, cls.answers = os.path.join(cls.dir.name, "in"), os.path.join(cls.dir.name, "out")
        os.mkfifo(cls.requests)
        os.mkfifo(cls.answers)
        cls.server = threading.Thread(target=screen.serve, args=(cls.requests, cls.answers), daemon=True)
        cls.server.start()
        cls.to = open(cls.requests, "w")
        cls.back = open(cls.answers, "r")

    @classmethod
    def tearDownClass(cls):
        cls.to.close()
        cls.server.join(5)
        cls.back.close()
        cls.xvfb.terminate()
        cls.xvfb.wait()
        cls.dir.cleanup()

    def ask(self, *fields):
        self.to.write("\t".join((self.display,) + fields) + "\n")
        self.to.flush()
        return self.back.readline().rstrip("\n")

    def test_a_shot_is_the_screen_import_sees_clipped_at_its_edge(self):
        for geometry in ["320x200+0+0", "50x30+10+20", "100x100+280+150"]:
            with self.subTest(geometry=geometry):
                own, theirs = os.path.join(self.dir.name, "own.png"), os.path.join(self.dir.name, "theirs.png")
                self.assertEqual(self.ask("shot", geometry, own), "0")
                subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", geometry,
                                "+repage", theirs], check=True)
                self.assertEqual(screen.read_png(own)[:2], screen.read_png(theirs)[:2])
                self.assertEqual(ae(own, theirs), 0)
                self.assertEqual(self.ask("differs", own, theirs, "0"), "1")
                self.assertEqual(self.ask("until", geometry, own, "0.2"), "1")
                last = os.path.join(self.dir.name, "last.png")
                self.assertEqual(self.ask("until-same", geometry, own, "0.2", "20", last), "0")
                self.assertEqual(ae(own, last), 0)
                self.assertEqual(self.ask("pixel", own, "3", "4"), "0 #000000")

    def test_a_request_it_cannot_do_is_answered_and_the_next_one_served(self):
        for fields in [("shot", "10x10", "x.png"), ("shot", "10x10+400+0", "x.png"), ("pixel", "none.png", "0", "0"),
                       ("flip",), ("differs", "a")]:
            with self.subTest(fields=fields):
                self.assertTrue(self.ask(*fields).startswith("2 "))
        own = os.path.join(self.dir.name, "own.png")
        self.assertEqual(self.ask("shot", "8x8+0+0", own), "0")
        self.assertEqual(self.ask("pixel", own, "8", "0")[:2], "2 ")


if __name__ == "__main__":
    unittest.main()
