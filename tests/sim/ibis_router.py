"""The Ibis's MADI routing, quick-parameter selectors and MADI clock words as the simulated Ibis
keeps them. Written from the router and system parameter descriptions alone.

Router words (preset type 2, group 0): input c (0..7) of engine e (0..2) at 210 + 8 e + c, the MADI
channel feeding it (0 "Off", 1..64); output c at 234 + 8 e + c, the channel it goes to; the engine's
selected channel on the routing page at 258 + e (0..7). At the start engine e's inputs take MADI
channels 8 e + 1 .. 8 e + 8 and its outputs go to 24 + 8 e + 1 .., every selection 0.

Quick-parameter selectors: the six words m + 26 .. m + 31 of engine module base m each hold a
relative engine id (34..103) whose parameter the overview's row shows; at the start QUICK (engine
e's rows differ: the third engine's sixth row names 20, an id the engine has no parameter for).

MADI and clock: 10106 the MADI channels present (64), 10107 "Available Channels" (56, so the Clock
page reads "1-56"), 10099 "MADI" 1, "Sync Source" 158 at 9 ("MADI"), "Clock Freewheeling" 159 at 1,
"Ext.Clk. Accept Rate" 161 at 0.
"""

ENGINE_BASES = (261, 375, 489)
INPUT_FIRST, OUTPUT_FIRST, SELECT_FIRST = 210, 234, 258
ROUTE_IDS = range(INPUT_FIRST, SELECT_FIRST + 3)
QUICK_OFFSET = 26
QUICK = ((34, 35, 45, 54, 65, 69), (36, 37, 48, 51, 71, 72), (34, 45, 77, 78, 79, 20))
PRESENT_ID, AVAILABLE_ID, MADI_ID = 10106, 10107, 10099
CLOCK = {MADI_ID: 1, PRESENT_ID: 64, AVAILABLE_ID: 56, 158: 9, 159: 1, 161: 0}


def start_values():
    """Program id -> word of the router, the selectors and the MADI clock words at the start."""
    values = dict(CLOCK)
    for e in range(3):
        for c in range(8):
            values[INPUT_FIRST + 8 * e + c] = 8 * e + c + 1
            values[OUTPUT_FIRST + 8 * e + c] = 24 + 8 * e + c + 1
        values[SELECT_FIRST + e] = 0
        for i, rel in enumerate(QUICK[e]):
            values[ENGINE_BASES[e] + QUICK_OFFSET + i] = rel
    return values


def route_name(pid):
    """"E2 input 3", "E1 output 8" or "E3 select" of a router word (1-based engines and channels)."""
    if pid >= SELECT_FIRST:
        return "E%d select" % (pid - SELECT_FIRST + 1)
    side, first = ("input", INPUT_FIRST) if pid < OUTPUT_FIRST else ("output", OUTPUT_FIRST)
    e, c = divmod(pid - first, 8)
    return "E%d %s %d" % (e + 1, side, c + 1)


def route_id(engine, what, channel=1):
    """The router word of engine 1..3: `what` input, output (channel 1..8) or select."""
    if engine not in (1, 2, 3) or what not in ("input", "output", "select") or not 1 <= channel <= 8:
        raise ValueError("engine 1..3, input|output 1..8 or select")
    if what == "select":
        return SELECT_FIRST + engine - 1
    return (INPUT_FIRST if what == "input" else OUTPUT_FIRST) + 8 * (engine - 1) + channel - 1
