#!/usr/bin/python3
"""Presses a button of the program's window and times each press to the write it puts on the wire.

Moves the pointer onto (X, Y) of the display once, then PRESSES times: takes the clock, sends a
button press and release through the XTEST extension (one flush, no reply awaited), and waits for
the first TCP segment on adapter IFACE whose payload holds the parameter write PATTERN (hex). The
wire's time is the kernel's time stamp of the segment on a packet socket (the adapter's own moment
of sending), so neither this script's wake-up nor Python's speed is in the figure. Presses are
spaced by a pause that varies, so that they fall on every phase of the program's 50 ms tick.

Prints "PRESS us=N" per press and "LOST n=N" for presses that put nothing on the wire within the
time-out. Needs root (the packet socket); run it in the namespace whose adapter it watches.
"""
import argparse
import ctypes
import random
import select
import socket
import struct
import sys
import time

SO_TIMESTAMPNS = 35
ETH_P_ALL = 0x0003


def x11():
    xlib = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    return xlib, xtst


def payload_of(frame):
    """The TCP payload of an Ethernet frame, or None."""
    if len(frame) < 14 + 20 or struct.unpack("!H", frame[12:14])[0] != 0x0800:
        return None
    ip = frame[14:]
    if ip[9] != 6:
        return None
    ihl = (ip[0] & 0x0F) * 4
    total = struct.unpack("!H", ip[2:4])[0]
    tcp = ip[ihl:total]
    if len(tcp) < 20:
        return None
    return tcp[(tcp[12] >> 4) * 4:]


def stamp_of(ancillary):
    for level, kind, data in ancillary:
        if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(data) >= 16:
            sec, nsec = struct.unpack("qq", data[:16])
            return sec * 1_000_000_000 + nsec
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--display", required=True)
    parser.add_argument("--x", type=int, required=True)
    parser.add_argument("--y", type=int, required=True)
    parser.add_argument("--iface", required=True)
    parser.add_argument("--pattern", required=True, help="hex bytes the write's payload holds")
    parser.add_argument("--presses", type=int, default=60)
    parser.add_argument("--pause-ms", type=int, default=60, help="least pause between presses")
    parser.add_argument("--timeout-ms", type=int, default=1000)
    args = parser.parse_args()
    pattern = bytes.fromhex(args.pattern)

    xlib, xtst = x11()
    display = xlib.XOpenDisplay(args.display.encode())
    if not display:
        print("press_to_wire: no display %s" % args.display, file=sys.stderr)
        return 1
    sock = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
    sock.bind((args.iface, 0))
    sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
    sock.setblocking(False)

    xtst.XTestFakeMotionEvent(display, -1, args.x, args.y, 0)
    xlib.XSync(display, 0)
    time.sleep(0.3)
    rng = random.Random(108)
    lost = 0
    for _ in range(args.presses):
        while True:   # what came before the press is not its write
            try:
                sock.recvmsg(65536, 64)
            except BlockingIOError:
                break
        start = time.time_ns()
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
        xlib.XFlush(display)
        deadline = time.monotonic() + args.timeout_ms / 1000
        wire = None
        while wire is None:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([sock], [], [], left)[0]:
                break
            while True:
                try:
                    frame, ancillary, _, _ = sock.recvmsg(65536, 64)
                except BlockingIOError:
                    break
                data = payload_of(frame)
                if data and pattern in data:
                    wire = stamp_of(ancillary)
                    break
        if wire is None:
            lost += 1
        else:
            print("PRESS us=%.1f" % ((wire - start) / 1000), flush=True)
        time.sleep((args.pause_ms + rng.randrange(0, 50)) / 1000)
    print("LOST n=%d" % lost, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
