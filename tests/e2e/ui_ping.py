#!/usr/bin/python3
"""Measures how quickly a window's UI thread answers: sends the window manager's ping
(_NET_WM_PING) to window WID every 20 ms for SECONDS and times each answer, which the window's
event loop gives as soon as it runs. Writes "pings=N max_ms=M missed=K" to OUT when done; a ping
not answered within MISS seconds (2 unless given) counts as missed.

usage: ui_ping.py WID SECONDS OUT [MISS]
"""
import os
import sys
import time

from Xlib import X, display, protocol


def main():
    wid, seconds, out = int(sys.argv[1], 0), float(sys.argv[2]), sys.argv[3]
    miss = float(sys.argv[4]) if len(sys.argv) > 4 else 2.0
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    window = d.create_resource_object("window", wid)
    protocols = d.intern_atom("WM_PROTOCOLS")
    ping = d.intern_atom("_NET_WM_PING")
    delays, slow, missed, stamp = [], [], 0, 1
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
                    delays.append(time.monotonic() - sent)
                    if delays[-1] > 0.05:
                        slow.append("%.3f:%d" % (time.time() - delays[-1], int(delays[-1] * 1000)))
                    answered = True
                    break
        if not answered:
            missed += 1
        stamp += 1
        time.sleep(0.02)
    worst = max(delays) * 1000 if delays else -1
    with open(out, "w") as f:
        f.write("pings=%d max_ms=%d missed=%d\n" % (len(delays), int(worst), missed))
        f.write("slow %s\n" % " ".join(slow))


if __name__ == "__main__":
    main()
