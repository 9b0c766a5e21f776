#!/usr/bin/python3
"""A numpy model of the Kestrel loudness meter's readings, written from the unit's description of
its radar and descriptor views: where a radar point lands for LU Reference and Radar Resolution,
the ten ring labels for each Loudness Unit and Momentary Range, the descriptor texts by display
mode, state and value, and the peak-to-loudness ratio. tests/units/kestrel replays every line on
the real editor:

    tools/kestrel_radar_expect.py > tests/units/kestrel/kestrel_radar.expected

Lines, tab-separated:

    R reference resolution hundredths fraction   a radar point's radius (0 centre .. 1 outer ring)
    L unit reference range t0 c0 ... t9 c9       the ring labels' texts and colours (decimal)
    D mode state value text                      a descriptor field's text ('_' for a blank)
    P state program truepeak text                the PLR text
"""
import numpy as np

RED, WHITE = 255, 0xFFFFFF
UNIT_LU = 1


def span(resolution):
    """dB per ring: 3 for 0, else 2 r + 2."""
    return 3 if resolution == 0 else 2 * resolution + 2


def fraction(reference, resolution, hundredths):
    """The centre stands for the centre level less three spans, the outer ring for one span above it;
    computed as the unit's 32-bit float, limited to 0..1."""
    centre = np.float32(reference * 0.5)
    s = np.float32(span(resolution))
    r = (np.float32(hundredths) * np.float32(0.01) - centre + 3 * s) / (4 * s)
    return float(np.clip(r, 0.0, 1.0))


def labels(unit, reference, momentary_range):
    step, top = (6, 18) if momentary_range == 1 else (3, 9)
    out = []
    if unit == UNIT_LU:
        for i in range(10):
            v = top - step * i
            out.append(("%d" % v if v == 0 else "%+d" % v, RED if v > 0 else WHITE))
        return out
    first = reference * 0.5 + top
    whole = float(first).is_integer()
    for i in range(10):
        v = first - step * i
        if whole:
            text = "%.0f" % v if v == 0 else "%+.0f" % v
        else:
            text = "%.1f" % v if v == 0 else "%+.1f" % v
        out.append((text, RED if v > 0 else WHITE))
    return out


def number(mode, v):
    return "%.1f" % (v * 0.1) if mode == 1 or v == 0 else "%+.1f" % (v * 0.1)


def descriptor(mode, state, v):
    """Modes 1 Range and 2 program loudness follow the measurement state; 3, 4, 5 the value alone."""
    if mode in (1, 2):
        if state == 2:
            return "-" if v <= -1000 else number(mode, v)
        return {0: "--", 1: "-", 3: " "}[state]
    return "-" if v <= -1000 else number(mode, v)


def plr(state, program, true_peak):
    if state != 2 or program < -999 or true_peak < -999:
        return "-"
    d = true_peak - program
    return "%i.%i" % (d // 10, d % 10) if d >= 0 else "-%i.%i" % (-d // 10, -d % 10)


def main():
    for reference in (-46, -40, -47, 0):
        for resolution in range(6):
            for v in (-4500, -4100, -3200, -2600, -2300, -2000, -1700, -1100, -500, 0):
                print("R\t%d\t%d\t%d\t%.6f" % (reference, resolution, v, fraction(reference, resolution, v)))
    for unit in (0, 1, 2):
        for reference in (-46, -47, -18, -19, -12, -72):
            for momentary_range in (0, 1):
                cells = ["%s\t%d" % (t, c) for t, c in labels(unit, reference, momentary_range)]
                print("L\t%d\t%d\t%d\t%s" % (unit, reference, momentary_range, "\t".join(cells)))
    for mode in (1, 2, 3, 4, 5):
        for state in ((0, 1, 2, 3) if mode in (1, 2) else (2,)):
            for v in (-1200, -1000, -999, -231, -5, 0, 15, 72):
                print("D\t%d\t%d\t%d\t%s" % (mode, state, v, descriptor(mode, state, v).replace(" ", "_")))
    for state, program, true_peak in ((2, -230, -10), (2, -100, -105), (2, -230, -230), (2, -1000, -10),
                                      (2, -230, -1000), (1, -230, -10), (2, -999, 0), (2, 15, 270)):
        print("P\t%d\t%d\t%d\t%s" % (state, program, true_peak, plr(state, program, true_peak)))


if __name__ == "__main__":
    main()
