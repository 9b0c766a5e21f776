#!/usr/bin/python3
"""Screenshots and their comparison for the end-to-end scripts: the X screen is read through
libX11 and the PNG files are written and read here, in a process that lives as long as the script
(`serve`), so a poll costs a few milliseconds instead of an ImageMagick `import` and `compare`.

    screen.py serve IN OUT                answers requests, one a line, from the pipe IN on the
                                          pipe OUT: the commands below with their arguments,
                                          separated by tabs, after the display's name; each
                                          answer is a line, the exit code then any output
    screen.py shot WxH+X+Y OUT.png        the root window's area into OUT.png
    screen.py differs A.png B.png [N]     exit 0 when more than N (20) pixels differ, else 1
    screen.py until WxH+X+Y REF.png SECONDS [N [LAST.png]]
                                          polls the area until more than N (20) of its pixels
                                          differ from REF.png; exit 1 when the time runs out
    screen.py until-same WxH+X+Y REF.png SECONDS [N [LAST.png]]
                                          the same until no more than N (20) differ; either
                                          writes the last look at the area to a fifth argument
    screen.py pixel FILE.png X Y          prints the pixel's colour as #RRGGBB
    screen.py holds FILE.png #RRGGBB      exit 0 when a pixel of the file has that colour, else 1
    screen.py count A.png B.png [WxH+X+Y] prints how many pixels differ (within the area)
    screen.py ping WID SECONDS            sends the window manager's ping (_NET_WM_PING) to window
                                          WID and waits for its answer, which the window's event
                                          loop gives when it next reads its events; exit 1 when
                                          none came in time

Images are compared by their RGB bytes, as `compare -metric AE` counts them without a fuzz. PNG
files this script did not write are decoded once through ImageMagick's `convert`. Exit code 2 on
an error (no display, an unreadable file, images of different sizes)."""
import ctypes
import os
import re
import struct
import sys
import time
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Failure(Exception):
    pass


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel layout needs them.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class Screen:
    def __init__(self, name=None):
        self.x11 = ctypes.CDLL("libX11.so.6")
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A request the server refuses must not end this process, as Xlib's own handler would.
        self.handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x11.XSetErrorHandler(self.handler)
        self.display = x11.XOpenDisplay(name.encode() if name else None)
        if not self.display:
            raise Failure(f"no display {name or ''}")
        self.root = x11.XDefaultRootWindow(self.display)
        self.size = x11.XDisplayWidth(self.display, 0), x11.XDisplayHeight(self.display, 0)
        self.atoms = None
        self.stamp = 0

    def ping(self, window, seconds):
        """Whether the window answered a _NET_WM_PING within the time: a client answers by sending
        the message back to the root window, where this connection listens."""
        x11, d = self.x11, self.display
        if self.atoms is None:
            x11.XInternAtom.restype = ctypes.c_ulong
            x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
            x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
            x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                       ctypes.POINTER(XEvent)]
            x11.XPending.argtypes = x11.XFlush.argtypes = [ctypes.c_void_p]
            x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
            self.atoms = x11.XInternAtom(d, b"WM_PROTOCOLS", 0), x11.XInternAtom(d, b"_NET_WM_PING", 0)
            x11.XSelectInput(d, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        protocols, ping = self.atoms
        event = XEvent()
        while x11.XPending(d):   # what came before this ping
            x11.XNextEvent(d, ctypes.byref(event))
        self.stamp += 1
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = protocols
        event.xclient.format = 32
        event.xclient.data[:] = [ping, self.stamp, window, 0, 0]
        if not x11.XSendEvent(d, window, 0, 0, ctypes.byref(event)):
            raise Failure(f"cannot send to window {window}")
        x11.XFlush(d)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while x11.XPending(d):
                x11.XNextEvent(d, ctypes.byref(event))
                c = event.xclient
                if c.type == CLIENT_MESSAGE and c.message_type == protocols and c.data[0] == ping \
                        and c.data[1] == self.stamp:
                    return True
            time.sleep(0.002)
        return False

    def clip(self, w, h, x, y):
        """The area's part on the screen, as `import -crop` takes it."""
        w, h = min(w, self.size[0] - x), min(h, self.size[1] - y)
        if w <= 0 or h <= 0:
            raise Failure(f"the area {w}x{h}+{x}+{y} lies off the screen")
        return w, h, x, y

    def grab(self, w, h, x, y):
        """The area's pixels as RGB bytes, row after row."""
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.x11.XGetImage(self.display, self.root, x, y, w, h, all_planes, z_pixmap)
        if not image:
            raise Failure(f"cannot read {w}x{h}+{x}+{y} of the screen")
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or im.byte_order != 0 or im.red_mask != 0xFF0000 \
                    or im.blue_mask != 0xFF:
                raise Failure("the screen is not 24-bit BGRX")
            raw = ctypes.string_at(im.data, im.bytes_per_line * h)
            stride = im.bytes_per_line
        finally:
            self.x11.XDestroyImage(image)
        if stride != 4 * w:
            raw = b"".join(raw[r * stride:r * stride + 4 * w] for r in range(h))
        rgb = bytearray(3 * w * h)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return bytes(rgb)


def parse_geometry(text):
    m = re.fullmatch(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", text)
    if not m:
        raise Failure(f"not a geometry: {text}")
    w, h, x, y = (int(g) for g in m.groups())
    if w <= 0 or h <= 0 or x < 0 or y < 0:
        raise Failure(f"an area outside the screen: {text}")
    return w, h, x, y


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(path, w, h, rgb):
    stride = 3 * w
    rows = b"".join(b"\0" + rgb[r * stride:(r + 1) * stride] for r in range(h))
    with open(path, "wb") as f:
        f.write(PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def read_png(path):
    """(width, height, RGB bytes) of a PNG file."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise Failure(f"cannot read {path}: {e.strerror}")
    if not data.startswith(PNG_SIGNATURE) or len(data) < 33 or data[12:16] != b"IHDR":
        raise Failure(f"not a PNG file: {path}")
    w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    if w == 0 or h == 0 or w * h > 1 << 26:
        raise Failure(f"an image size out of range in {path}")
    rgb = None
    if depth == 8 and colour == 2 and interlace == 0:
        rgb = plain_rows(data, w, h)
    if rgb is None:
        rgb = through_convert(path, w, h)
    return w, h, rgb


def plain_rows(data, w, h):
    """The pixels of an 8-bit RGB PNG whose rows are all unfiltered (as written here), else None."""
    idat = []
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if pos + 12 + length > len(data):
            return None
        if kind == b"IDAT":
            idat.append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    stride = 3 * w
    try:
        rows = zlib.decompressobj().decompress(b"".join(idat), (stride + 1) * h + 1)
    except zlib.error:
        return None
    if len(rows) != (stride + 1) * h or any(rows[r * (stride + 1)] for r in range(h)):
        return None
    return b"".join(rows[r * (stride + 1) + 1:(r + 1) * (stride + 1)] for r in range(h))


def through_convert(path, w, h):
    import subprocess
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True)
    if out.returncode != 0 or len(out.stdout) != 3 * w * h:
        raise Failure(f"cannot decode {path}")
    return out.stdout


def count_differing(a, b, w):
    count, stride = 0, 3 * w
    for start in range(0, len(a), stride):
        end = start + stride
        if a[start:end] != b[start:end]:
            count += sum(a[p:p + 3] != b[p:p + 3] for p in range(start, end, 3))
    return count


def more_differ_than(a, b, w, limit):
    """True when more than `limit` pixels of the two images (RGB rows `w` wide) differ; stops
    counting as soon as they do."""
    if a == b:
        return False
    stride, count = 3 * w, 0
    for start in range(0, len(a), stride):
        end = start + stride
        if a[start:end] == b[start:end]:
            continue
        for p in range(start, end, 3):
            if a[p:p + 3] != b[p:p + 3]:
                count += 1
                if count > limit:
                    return True
    return False


class Images:
    """The images this process wrote or read, kept while their files stay as they were."""

    def __init__(self):
        self.known = {}

    def stamp(self, path):
        st = os.stat(path)
        return st.st_mtime_ns, st.st_size, st.st_ino

    def read(self, path):
        try:
            stamp = self.stamp(path)
        except OSError as e:
            raise Failure(f"cannot read {path}: {e.strerror}")
        kept = self.known.get(path)
        if kept and kept[0] == stamp:
            return kept[1]
        image = read_png(path)
        self.known[path] = (stamp, image)
        return image

    def write(self, path, w, h, rgb):
        write_png(path, w, h, rgb)
        self.known[path] = (self.stamp(path), (w, h, rgb))


class Session:
    def __init__(self):
        self.screens = {}
        self.images = Images()

    def screen(self, name):
        if name not in self.screens:
            self.screens[name] = Screen(name)
        return self.screens[name]

    def run(self, display, command, args, out):
        """The exit code of one command; its printed output goes to the list `out`."""
        if command == "shot" and len(args) == 2:
            screen = self.screen(display)
            w, h, x, y = screen.clip(*parse_geometry(args[0]))
            self.images.write(args[1], w, h, screen.grab(w, h, x, y))
            return 0
        if command == "differs" and len(args) in (2, 3):
            wa, ha, a = self.images.read(args[0])
            wb, hb, b = self.images.read(args[1])
            if (wa, ha) != (wb, hb):
                raise Failure(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
            return 0 if more_differ_than(a, b, wa, int(args[2]) if len(args) > 2 else 20) else 1
        if command in ("until", "until-same") and len(args) in (3, 4, 5):
            screen = self.screen(display)
            w, h, x, y = screen.clip(*parse_geometry(args[0]))
            rw, rh, ref = self.images.read(args[1])
            if (rw, rh) != (w, h):
                raise Failure(f"sizes differ: {w}x{h} and {rw}x{rh}")
            limit = int(args[3]) if len(args) > 3 else 20
            end = time.monotonic() + float(args[2])
            while True:
                now = screen.grab(w, h, x, y)
                found = more_differ_than(now, ref, w, limit) == (command == "until")
                if found or time.monotonic() >= end:
                    if len(args) > 4:
                        self.images.write(args[4], w, h, now)
                    return 0 if found else 1
                time.sleep(0.05)
        if command == "pixel" and len(args) == 3:
            w, h, rgb = self.images.read(args[0])
            px, py = int(args[1]), int(args[2])
            if not (0 <= px < w and 0 <= py < h):
                raise Failure(f"({px}, {py}) lies outside {w}x{h}")
            i = 3 * (py * w + px)
            out.append("#%02X%02X%02X" % (rgb[i], rgb[i + 1], rgb[i + 2]))
            return 0
        if command == "holds" and len(args) == 2:
            w, h, rgb = self.images.read(args[0])
            m = re.fullmatch(r"#([0-9A-Fa-f]{6})", args[1])
            if not m:
                raise Failure(f"not a colour: {args[1]}")
            want = bytes.fromhex(m.group(1))
            return 0 if any(rgb[i:i + 3] == want for i in range(0, len(rgb), 3)) else 1
        if command == "count" and len(args) in (2, 3):
            a, b = self.images.read(args[0]), self.images.read(args[1])
            if len(args) > 2:
                a, b = crop(a, args[2]), crop(b, args[2])
            if a[:2] != b[:2]:
                raise Failure(f"sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
            out.append(str(count_differing(a[2], b[2], a[0])))
            return 0
        if command == "ping" and len(args) == 2:
            return 0 if self.screen(display).ping(int(args[0], 0), float(args[1])) else 1
        raise Failure(f"not a request: {command} {' '.join(args)}")


def serve(requests, answers):
    session = Session()
    with open(requests, "r", encoding="utf-8", errors="replace") as inp, \
            open(answers, "w", encoding="utf-8") as outp:
        for line in inp:
            fields = line.rstrip("\n").split("\t")
            out = []
            try:
                if len(fields) < 2:
                    raise Failure(f"not a request: {line.strip()}")
                code = session.run(fields[0], fields[1], fields[2:], out)
            except (Failure, ValueError) as e:
                code, out = 2, [str(e).replace("\n", " ")]
            outp.write(" ".join([str(code)] + out) + "\n")
            outp.flush()
    return 0


def crop(image, area):
    w, h, rgb = image
    cw, ch, x, y = parse_geometry(area)
    cw, ch = min(cw, w - x), min(ch, h - y)
    if cw <= 0 or ch <= 0:
        raise Failure(f"the area {area} lies outside {w}x{h}")
    return cw, ch, b"".join(rgb[3 * ((y + r) * w + x):3 * ((y + r) * w + x + cw)] for r in range(ch))


def main(argv):
    if len(argv) == 4 and argv[1] == "serve":
        return serve(argv[2], argv[3])
    if len(argv) < 2:
        raise Failure(__doc__)
    out = []
    code = Session().run(os.environ.get("DISPLAY"), argv[1], argv[2:], out)
    for line in out:
        print(line)
    return code


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (Failure, ValueError) as e:
        print(f"screen.py: {e}", file=sys.stderr)
        sys.exit(2)
