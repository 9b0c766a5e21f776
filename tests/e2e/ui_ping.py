#!/usr/bin/python3
"""Measures how quickly a window's UI thread answers: sends the window manager's ping
(_NET_WM_PING) to window WID every 20 ms for SECONDS (or until the file OUT.stop appears) and times
each answer, which the window's event loop gives as soon as it runs. A ping not answered within
MISS seconds (2 unless given) counts as missed.

OUT is always written, once, whole (through a temporary file renamed into place):
    pings=N max_ms=M missed=K
    slow SENT:MS ...                      (the answers slower than 50 ms)
    failed: WHAT                          (only when the tool itself failed; the lines above hold
                                           the pings until then)
The exit status is 0 when the measurement ran to its end, 1 when the tool failed (its traceback on
stderr), 2 on wrong arguments (no OUT then, as there may be none).

usage: ui_ping.py WID SECONDS OUT [MISS]
"""
import os
import signal
import sys
import time
import traceback


class Pings:
    def __init__(self):
        self.delays, self.slow, self.missed = [], [], 0

    def write(self, out, failure=None):
        worst = max(self.delays) * 1000 if self.delays else -1
        lines = ["pings=%d max_ms=%d missed=%d" % (len(self.delays), int(worst), self.missed),
                 "slow %s" % " ".join(self.slow)]
        if failure:
            lines.append("failed: %s" % failure)
        part = out + ".part"
        with open(part, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.replace(part, out)


def measure(wid, seconds, out, miss, pings):
    from Xlib import X, display, protocol

    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    window = d.create_resource_object("window", wid)
    protocols = d.intern_atom("WM_PROTOCOLS")
    ping = d.intern_atom("_NET_WM_PING")
    stamp = 1
    end = time.monotonic() + seconds
    while time.monotonic() < end and not os.path.exists(out + ".stop"):
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [ping, stamp, wid, 0, 0]))
        sent = time.monotonic()
        window.send_event(event, event_mask=0)
        d.flush()
        answered = False
        while time.monotonic() - sent < miss:
            if not d.pending_events():
                time.sleep(0.0005)
                continue
            e = d.next_event()
            if e.type == X.ClientMessage and e.client_type == protocols:
                values = e.data[1]
                if values[0] == ping and values[1] == stamp:
                    delay = time.monotonic() - sent
                    pings.delays.append(delay)
                    if delay > 0.05:
                        pings.slow.append("%.3f:%d" % (time.time() - delay, int(delay * 1000)))
                    answered = True
                    break
        if not answered:
            pings.missed += 1
        stamp += 1
        time.sleep(0.02)


def terminated(number, _frame):
    raise SystemExit("stopped by signal %d" % number)


def main():
    try:
        wid, seconds, out = int(sys.argv[1], 0), float(sys.argv[2]), sys.argv[3]
        miss = float(sys.argv[4]) if len(sys.argv) > 4 else 2.0
    except (IndexError, ValueError):
        sys.stderr.write(__doc__)
        return 2
    signal.signal(signal.SIGTERM, terminated)
    signal.signal(signal.SIGINT, terminated)
    pings = Pings()
    try:
        measure(wid, seconds, out, miss, pings)
    except BaseException as e:   # noqa: B902 - a signal's SystemExit too: the file says what ended it
        traceback.print_exc()
        pings.write(out, "%s: %s" % (type(e).__name__, str(e).replace("\n", " ") or "-"))
        return 1
    pings.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
