#!/usr/bin/python3
"""A simulated fader board (six motorised, touch-sensitive faders) on a serial line.

Line: 9600 baud 8N1 (a pseudo-terminal ignores the speed). In running mode every message
is 3 bytes and the first has bit 7 set; positions travel as position + 3 split into two
nibbles. The board answers version requests, takes moves, brightness and touch settings,
enters its loader on 0x94 (it then sends 0x98 and takes a firmware image: a 3-byte frame
count, least significant first, then 3-byte frames, each asked for with one byte), and on
command reports positions and touches. Usage: see README.md in this folder.
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sysex_serial import Simulator  # noqa: E402
import sysex_codec as sx  # noqa: E402

FADERS = 6
MOVE_FIRST = 0x87       # move fader 1..6: 0x87..0x8C
MOVE_MASK = 0x95
BRIGHTNESS = 0x93
TOUCH_SWITCH = 0x9B
AC_THRESHOLD = 0x97
DC_THRESHOLD = 0x96
VERSION = 0x99
ENTER_LOADER = 0x94
LOADER_READY = 0x98
POSITION_FIRST = 0x81   # position report of fader 1..6: 0x81..0x86
TOUCH_FIRST = 0x8D      # touch report of fader 1..6: 0x8D..0x92
POSITION_MAX = 224


def _int(text):
    return int(text, 0)


def parse_version(text):
    major, _, minor = text.partition(".")
    return int(major), int(minor or 0)


def decode_position(hi, lo):
    """A move's or report's nibbles back to a position 0..224."""
    v = ((hi << 4) | (lo & 0x0F)) & 0xFF
    return 0 if v <= 3 else min(v - 3, POSITION_MAX)


def encode_position(position):
    """Position + 3 as high nibble, low nibble (a position outside 0..224 is sent as given)."""
    v = (position + 3) & 0xFF
    return v >> 4, v & 0x0F


class FaderBoard(Simulator):
    RUNNING, LOADER, UPLOAD = "running", "loader", "upload"

    def __init__(self, args):
        super().__init__(args)
        self.version = parse_version(args.version)
        self.after_upload = parse_version(args.after_upload_version)
        self.silent = args.silent
        self.echo_ms = args.echo_ms
        self.stall_after = args.stall_after
        self.positions = [0] * FADERS
        self.touched = [0] * FADERS
        self.brightness = None
        self.touch_switch = None
        self.ac = None
        self.dc = None
        self.last_mask = None
        self.frame = bytearray()
        self.received = 0
        self.echoes = 0
        self.uploads = 0
        self.upload_frames = 0
        self.upload_count = 0
        self.image = bytearray()
        self.raw = bytearray()
        self.loader_serial = 0
        self.host_spoke = False
        self.upload_last = 0.0
        self.idle_armed = False
        self.mode = self.RUNNING
        if args.start_in_loader:
            self.enter_loader(0)

    # Sending.
    def out(self, data):
        if not self.silent:
            self.send(data)

    def report_position(self, fader, position):
        hi, lo = encode_position(position)
        self.send(bytes([POSITION_FIRST + fader, hi, lo]))

    def echo(self, fader, position):
        """The board reporting a fader where a move put it (a silent board reports nothing)."""
        if not self.silent:
            self.report_position(fader, position)
            self.echoes += 1

    # The loader.
    def enter_loader(self, delay_ms):
        self.mode = self.LOADER
        self.raw = bytearray()
        self.host_spoke = False
        self.loader_serial += 1
        serial = self.loader_serial
        self.after(delay_ms, lambda: self._loader_ready(serial))

    def _loader_ready(self, serial):
        """Announces the loader, again every --loader-interval-ms until the host answers."""
        if self.mode != self.LOADER or serial != self.loader_serial or self.host_spoke:
            return
        self.out(bytes([LOADER_READY]))
        self.after(self.args.loader_interval_ms, lambda: self._loader_ready(serial))

    def _arm_idle_abort(self):
        """Notes an upload byte; one timer at a time watches for the line going quiet."""
        self.upload_last = time.monotonic()
        if not self.idle_armed:
            self.idle_armed = True
            self.after(self.args.upload_timeout_ms, self._idle_abort)

    def _idle_abort(self):
        self.idle_armed = False
        if self.mode != self.UPLOAD:
            return
        quiet_ms = (time.monotonic() - self.upload_last) * 1000.0
        if quiet_ms < self.args.upload_timeout_ms:
            self.idle_armed = True
            self.after(self.args.upload_timeout_ms - quiet_ms, self._idle_abort)
            return
        self.log("LOADER ABORTED frames=%d of %d" % (self.upload_frames, self.upload_count))
        self.mode = self.RUNNING
        self.frame = bytearray()

    def _ack(self):
        if self.stall_after is not None and self.upload_frames >= self.stall_after:
            return
        self.out(bytes([self.args.ack_byte]))

    def loader_bytes(self, data):
        for b in data:
            if self.mode == self.LOADER:
                self.host_spoke = True
                self.raw.append(b)
                if len(self.raw) < 3:
                    continue
                if bytes(self.raw) == bytes([VERSION, 0, 0]):
                    # A version request while the loader waits: announce the loader again.
                    self.log("99 00 00")
                    self.raw = bytearray()
                    self.out(bytes([LOADER_READY]))
                    continue
                self.upload_count = self.raw[0] | (self.raw[1] << 8) | (self.raw[2] << 16)
                self.log("LOADER COUNT %d" % self.upload_count)
                self.raw = bytearray()
                self.image = bytearray()
                self.upload_frames = 0
                self.mode = self.UPLOAD
                self._arm_idle_abort()
                if self.upload_count == 0:
                    self._upload_done()
                else:
                    self._ack()
            elif self.mode == self.UPLOAD:
                self.image.append(b)
                self._arm_idle_abort()
                if len(self.image) % 3:
                    continue
                self.upload_frames += 1
                if self.upload_frames >= self.upload_count:
                    self._upload_done()
                else:
                    self._ack()
            else:
                self.running_bytes(bytes([b]))

    def _upload_done(self):
        self.uploads += 1
        self.log("LOADER DONE bytes=%d" % len(self.image))
        if self.args.image_out:
            with open(self.args.image_out, "wb") as f:
                f.write(self.image)
        self.version = self.after_upload
        self.mode = self.RUNNING
        self.frame = bytearray()

    # Running mode.
    def on_bytes(self, data):
        if self.mode != self.RUNNING:
            self.loader_bytes(data)
        else:
            self.running_bytes(data)

    def running_bytes(self, data):
        for i, b in enumerate(data):
            if self.mode != self.RUNNING:
                self.loader_bytes(data[i:])
                return
            if b & 0x80:
                self.frame = bytearray()
            elif not self.frame:
                continue  # a data byte without a frame start
            self.frame.append(b)
            if len(self.frame) == 3:
                msg = bytes(self.frame)
                self.frame = bytearray()
                self.received += 1
                self.log(sx.to_hex(msg))
                self.handle(msg)

    def handle(self, msg):
        cmd, b1, b2 = msg
        if MOVE_FIRST <= cmd < MOVE_FIRST + FADERS:
            fader = cmd - MOVE_FIRST
            self.positions[fader] = decode_position(b1, b2)
            if self.echo_ms > 0:
                position = self.positions[fader]
                self.after(self.echo_ms, lambda: self.echo(fader, position))
        elif cmd == MOVE_MASK:
            self.last_mask = b1
        elif cmd == BRIGHTNESS:
            self.brightness = b1
        elif cmd == TOUCH_SWITCH:
            self.touch_switch = b2
        elif cmd == AC_THRESHOLD:
            self.ac = (b1 << 4) | b2
        elif cmd == DC_THRESHOLD:
            self.dc = (b1 << 4) | b2
        elif cmd == VERSION:
            self.out(bytes([VERSION, self.version[0] & 0x7F, self.version[1] & 0x7F]))
        elif cmd == ENTER_LOADER:
            self.enter_loader(self.args.loader_delay_ms)
        else:
            self.note("unknown message " + sx.to_hex(msg))

    # The control channel.
    def _fader(self, text):
        n = _int(text)
        if not 1 <= n <= FADERS:
            raise ValueError("fader 1..6")
        return n - 1

    def on_command(self, word, args):
        if word == "position":
            fader = self._fader(args[0])
            position = _int(args[1])
            if 0 <= position <= POSITION_MAX:
                self.positions[fader] = position
            self.report_position(fader, position)
            return "OK"
        if word == "touch":
            fader = self._fader(args[0])
            self.touched[fader] = 1 if _int(args[1]) == 1 else 0
            self.send(bytes([TOUCH_FIRST + fader, _int(args[1]) & 0x7F, 0]))
            return "OK"
        if word == "version":
            self.version = (_int(args[0]), _int(args[1]))
            return "OK"
        if word == "loader":
            self.enter_loader(0)
            return "OK"
        if word == "silence":
            self.silent = args[0] == "on"
            return "OK"
        if word == "echo":
            self.echo_ms = _int(args[0])
            return "OK"
        if word == "stall":
            self.stall_after = None if args[0] == "off" else _int(args[0])
            return "OK"
        if word == "garbage":
            self.send(self.garbage(_int(args[0])))
            return "OK"
        if word == "send":
            self.send(sx.from_hex("".join(args)))
            return "OK"
        if word == "state":
            return "OK " + json.dumps({
                "mode": self.mode,
                "version": "%d.%d" % self.version,
                "positions": self.positions,
                "touched": self.touched,
                "mask": self.last_mask,
                "brightness": self.brightness,
                "touch": self.touch_switch,
                "ac": self.ac,
                "dc": self.dc,
                "received": self.received,
                "echoes": self.echoes,
                "uploads": self.uploads,
                "upload_count": self.upload_count,
                "upload_frames": self.upload_frames,
                "image_bytes": len(self.image),
            }, separators=(",", ":"))
        return "ERR unknown command %s" % word


def make(argv=None):
    """The simulator for these command-line arguments, not yet running."""
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    Simulator.add_common_arguments(p)
    p.add_argument("--version", default="1.11", help="the board's firmware version MAJOR.MINOR (default 1.11)")
    p.add_argument("--after-upload-version", default="1.11", help="its version after an upload (default 1.11)")
    p.add_argument("--start-in-loader", action="store_true", help="start in the loader, announcing it with 0x98")
    p.add_argument("--loader-delay-ms", type=_int, default=20, help="delay between 0x94 and the 0x98 reply")
    p.add_argument("--loader-interval-ms", type=_int, default=3000, help="repeat of 0x98 while the loader waits")
    p.add_argument("--upload-timeout-ms", type=_int, default=2000,
                   help="an upload with no byte for this long is abandoned (back to running, old version)")
    p.add_argument("--ack-byte", type=_int, default=0x06, help="the byte that asks for the next image frame")
    p.add_argument("--stall-after", type=_int, help="stop asking for frames after this many")
    p.add_argument("--image-out", help="write each uploaded image to this file")
    p.add_argument("--echo-ms", type=_int, default=0,
                   help="report a moved fader's position this many ms after the move (0: never)")
    p.add_argument("--silent", action="store_true", help="start silent (answer nothing)")
    return FaderBoard(p.parse_args(argv))


def main(argv=None):
    make(argv).run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
