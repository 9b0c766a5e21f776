#!/usr/bin/python3
"""Writes the expected value texts of the Opal matrix mixer's delays, balances, levels and limiter
threshold, computed from the formulas of its description, for tests/algorithms/eq_fx_surround to
check ParamGroupOpal against.

    tools/opal_text_expect.py > tests/algorithms/eq_fx_surround/opal_texts.expected

Lines, tab-separated: "delay VALUE UNIT RATE_CODE TEXT", "balance VALUE TEXT", "level VALUE TEXT",
"threshold VALUE TEXT".
"""

RATES_KHZ = {1: 32.0, 2: 44.1, 4: 88.2, 5: 96.0}     # every other code: 48 kHz
DELAYS = (-8000, -7999, -7952, -1, 0, 1, 47, 4000, 7999, 8000)
RATE_CODES = (0, 1, 2, 3, 4, 5, 6, 36)


def delay_text(v, unit, code):
    d = v + 8000
    t = d / 48.0
    if unit == 1:
        return "%.1f ms" % t
    if unit == 2:
        return "%.2f m" % (t * 0.334)
    if unit == 3:
        return "%.2f ft" % (t * 1.12)
    return "%i smp" % int(RATES_KHZ.get(code, 48.0) * d / 48.0 + 0.5)


def balance_text(v):
    if v == -393:
        return "Hard Right"
    if v == 393:
        return "Hard Left"
    if v == 0:
        return "Center"
    if 1 <= v <= 240:
        return "%.01f dB L" % (v / 10.0)
    if -240 <= v <= -1:
        return "%.01f dB R" % (-v / 10.0)
    if 241 <= v <= 392:
        return "%.01f dB L" % ((v - 240) * 0.5 + 24)
    return "%.01f dB R" % (24 - (v + 240) * 0.5)


def level_text(v):
    if v == -720:
        return "Off"
    if v < -600:
        return "%.1f dB" % ((v + 600) * 0.5 - 60)
    return "%.1f dB" % (v / 10.0)


def threshold_text(v):
    return "Off" if v == 1 else "%.1f dBFS" % (v / 10.0)


def main():
    for code in RATE_CODES:
        for unit in (0, 1, 2, 3, 7):
            for v in DELAYS:
                print("delay\t%d\t%d\t%d\t%s" % (v, unit, code, delay_text(v, unit, code)))
    for v in range(-393, 394):
        print("balance\t%d\t%s" % (v, balance_text(v)))
    for v in range(-720, 121):
        print("level\t%d\t%s" % (v, level_text(v)))
    for v in range(-180, 2):
        print("threshold\t%d\t%s" % (v, threshold_text(v)))


if __name__ == "__main__":
    main()
