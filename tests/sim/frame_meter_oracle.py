#!/usr/bin/python3
"""A reference of the frame's meter store, written from its description alone (not from the C++), and
a comparison of frame_meter's answers against it on the manual clock.

The reference decodes meter messages (13-bit values, clip flags, kinds 0..9), keeps peaks, holds and
indicators with their raise rule and fall times, decays them every pass, reads them back (with the
warning and error conditions), resets the indicators, and builds the request mask, the service word
and the selection of a running pass. After every command of a scenario the whole store (every
value, every change counter and the refresh flag) is compared.

One rule is the store's own and not the description's: a decay step strictly lowers a level that is
still falling. The step is checked on its own over every 13-bit value: where "value + value / 16 - 4"
lowers the value, the step must be exactly that; everywhere it must fall (the description gives no
amount for values of 64 and more). The scenarios then take frame_meter's step as their own, so that
they check the ballistics (fall times, holds, counters, masks) apart from the step.

    frame_meter_oracle.py PATH/TO/frame_meter
"""
import subprocess
import sys

import numpy as np

# Expected disagreements between the C++ and this reference: case name -> the reason.
EXPECTED_FAILURES = {
    "decay step where the formula falls":
        "levels 16..63 step by value - value / 16 - 4, not by 'value + value / 16 - 4 (integer division "
        "rounding toward zero)', which already falls there",
    "decode levels beyond 2000":
        "engine levels (kinds 2..5) are kept within -2000..2000; the message carries 'a 13-bit two's-complement "
        "number' and gives the engine levels no other range",
}

MASK32 = 0xFFFFFFFF
ENTRIES = [32] * 6 + [128] * 4 + [16, 4, 1, 1, 1, 1]
LEVEL_MIN, LEVEL_MAX = -4096, 4095          # a 13-bit two's-complement value
IO_MAX = 72
FLOOR = -480
SIGNAL = -479


def tdiv(a, b):
    """Integer division truncating towards zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def after(now, then):
    """`now` lies after `then` on the 32-bit millisecond clock."""
    return 0 < ((now - then) & MASK32) < 0x80000000


def decode(high, low):
    v = ((high & 0x3F) << 7) | (low & 0x7F)
    return v - 0x2000 if v & 0x1000 else v


def formula_step(v):
    return v + tdiv(v, 16) - 4


class Reference:
    def __init__(self, steps):
        self.steps = steps        # value -> frame_meter's own step where the formula does not fall
        self.values = [np.array([-2000] * 32 if k < 6 else [0] * ENTRIES[k], dtype=np.int64) for k in range(16)]
        self.counts = [np.zeros(16 if k < 6 else ENTRIES[k], dtype=np.int64) for k in range(16)]
        self.falls = [np.zeros(32 if k < 6 else ENTRIES[k], dtype=np.int64) for k in range(16)]
        self.signal = [[0] * 16, [0] * 16]
        self.sticky = self.warning = self.error = False
        self.refresh = False
        self.last_mask = self.acc_mask = self.word = 0
        self.sent = 0

    def step(self, v):
        return self.steps[v]

    def count(self, kind, entry):
        self.counts[kind][entry % 16 if kind < 6 else entry] += 1
        self.refresh = True

    def raise_(self, kind, entry, value, fall):
        if value > self.values[kind][entry]:
            self.values[kind][entry] = value
            self.count(kind, entry)
        if value == self.values[kind][entry]:
            self.falls[kind][entry] = fall & MASK32

    def store_value(self, kind, index, value, t):
        if kind in (0, 1) and 0 <= index < 16:
            if value >= SIGNAL:
                self.signal[kind][index] = t & MASK32
            value = min(value, IO_MAX)
        if 0 <= kind <= 5 and 0 <= index < 16:
            self.raise_(kind, index, value, t)
            self.raise_(kind, 16 + index, value, t + 3000)
        elif 6 <= kind <= 9 and 0 <= index <= 127:
            if value != self.values[kind][index]:
                self.values[kind][index] = value
                self.count(kind, index)
        elif kind == 10 and 0 <= index <= 15:
            for k, e in ((10, index), (12, 0), (14, 0)):
                self.raise_(k, e, value, t)
        elif kind == 11 and 0 <= index <= 3:
            for k, e in ((11, index), (14, 0)):
                self.raise_(k, e, value, t)
        elif kind in (12, 13) and index == 0:
            for k in (kind, kind + 2):
                self.raise_(k, 0, value, t)
        elif kind in (14, 15) and index == 0:
            self.raise_(kind, 0, value, t)

    def store(self, message, now):
        if len(message) < 13:
            return
        kind = message[7]
        if kind > 9:
            return
        t = now + 200
        for i in range(8, len(message) - 2, 3):
            index, high, low = message[i:i + 3]
            value = decode(high, low)
            if kind in (0, 1):
                self.store_value(kind, index, value, t)
                if kind == 1 and high & 0x40:
                    self.store_value(10, index, 2000, t)
            elif kind >= 6:
                if value in (-2000, 2000):
                    continue
                self.store_value(kind, index, value, t)
                if index == 0 and value != 0:
                    self.store_value(11, kind - 6, 2000, t)
            else:
                self.store_value(kind, index, value, t)

    def decay(self, now):
        for kind in range(6):
            if not self.acc_mask & (1 << kind):
                continue
            v, f = self.values[kind], self.falls[kind]
            falling = False
            for i in range(16):
                if v[i] >= FLOOR:
                    falling = True
                    if after(now, f[i]):
                        v[i] = self.step(int(v[i]))
                        self.count(kind, i)
                        f[i] = (f[i] + 40) & MASK32
            for i in range(16, 32):
                if v[i] >= FLOOR:
                    falling = True
                    if after(now, f[i]):
                        s = self.step(int(v[i]))
                        if s > v[i - 16]:
                            v[i], f[i] = s, (f[i] + 40) & MASK32
                        else:
                            v[i], f[i] = v[i - 16], (f[i] + 3000) & MASK32
                        self.count(kind, i)
            if not falling and not self.last_mask & (1 << kind):
                self.acc_mask &= ~(1 << kind)
        for kind in range(10, 16):
            v, f = self.values[kind], self.falls[kind]
            for i in range(ENTRIES[kind]):
                if v[i] > 0 and after(now, f[i]) and (not self.sticky or v[i] > 1000):
                    v[i] = max(v[i] - 100, 0)
                    self.count(kind, i)
                    f[i] = (f[i] + 40) & MASK32

    def reset(self):
        for kind in range(10, 16):
            for i in range(ENTRIES[kind]):
                if self.values[kind][i] > 0:
                    self.values[kind][i] = 0
                    self.count(kind, i)

    def peek(self, kind, entry):
        if not 0 <= kind < 16 or not 0 <= entry < ENTRIES[kind]:
            return None
        if kind in (12, 14) and self.warning or kind in (13, 15) and self.error:
            return 2000
        return int(self.values[kind][entry])

    def change_count(self, kind, entry):
        if not 0 <= kind < 16 or not 0 <= entry < ENTRIES[kind]:
            return 0
        return int(self.counts[kind][entry % 16 if kind < 6 else entry])

    def dump(self):
        lines = []
        for kind in range(16):
            lines.append("kind %d values %s" % (kind, " ".join(str(self.peek(kind, e)) for e in range(ENTRIES[kind]))))
            lines.append("kind %d counts %s" % (kind, " ".join(str(self.change_count(kind, e))
                                                               for e in range(ENTRIES[kind]))))
        lines.append("refresh %d" % self.refresh)
        self.refresh = False
        return lines

    def select(self, now, counters):
        d = request_mask(counters)
        if d != self.last_mask or (self.last_mask != 0 and ((now - self.sent) & MASK32) >= 800):
            self.acc_mask |= d
            self.sent = now & MASK32
            self.last_mask = d
            self.word = service_word(d)
            return d
        return None


def request_mask(c):
    d = 0
    for bit, counter in enumerate(range(3, 13)):
        if c[counter] > 0:
            d |= 1 << bit
    if c[3] == 0 or c[4] == 0:
        d |= 1 << 10
    for bit, counter in zip(range(11, 15), range(9, 13)):
        if c[counter] == 0:
            d |= 1 << bit
    return d


def service_word(d):
    return (d & 0x3FF) | (2 if d & (1 << 10) else 0) | (((d >> 11) & 0xF) << 6)


# ---- messages ----

def encode(value, clip=False):
    v = value & 0x1FFF
    return [((v >> 7) & 0x3F) | (0x40 if clip else 0), v & 0x7F]


def message(kind, triples, tail=(0xF7,)):
    """A meter message: the frame header, the kind, the triples (index, value[, clip]) and the tail."""
    body = [0xF0, 0x00, 0x3C, 0x21, 0x00, 0x10, 0x2A, kind]
    for t in triples:
        body += [t[0]] + encode(t[1], len(t) > 2 and t[2])
    return body + list(tail)


def hexes(message):
    return " ".join("%02X" % b for b in message)


# ---- scenarios: (name, commands); a command is a tuple the reference and the tool both run ----

def scenarios():
    out = []
    # Decode: every value class, signs, the 13-bit edges, clip flags on inputs and outputs.
    decode_values = [0, 1, -1, 72, 73, -479, -480, -2000, 2000, 63, 64, 100, -1000, -1999, 1999]
    out.append(("decode levels", [("store", 0, message(k, [(i, v) for i, v in enumerate(decode_values)]))
                                  for k in range(6)]))
    out.append(("decode levels beyond 2000", [("store", 0, message(k, [(0, 4095), (1, -4096), (2, 2001), (3, 3000)]))
                                              for k in range(6)]))
    out.append(("decode algorithm meters", [
        ("store", 0, message(6, [(0, 5), (1, -2000), (2, 2000), (3, -4096), (127, 4095), (5, 0)])),
        ("store", 0, message(7, [(0, -2000), (1, 7)])),
        ("store", 0, message(8, [(0, 0), (1, 9)])),
        ("store", 0, message(9, [(0, -3), (0, -3), (128, 5)]))]))
    out.append(("clip flags", [
        ("store", 0, message(1, [(3, -100, True), (15, 10, True), (16, 10, True)])),
        ("store", 0, message(0, [(4, 10, True)])),
        ("store", 0, message(2, [(4, 10, True)]))]))
    out.append(("short, odd and foreign messages", [
        ("store", 0, message(0, [(0, 5)], tail=())),              # 11 bytes
        ("store", 0, message(0, [(1, 5)], tail=(0xF7,))),         # 12 bytes
        ("store", 0, message(0, [(2, 5)], tail=(0x00, 0xF7))),    # 13 bytes
        ("store", 0, message(0, [(3, 6), (4, 7)]) + [9]),
        ("store", 0, message(10, [(0, 2000), (1, 2000)])),
        ("store", 0, message(12, [(0, 2000), (1, 2000)])),
        ("store", 0, message(0xF7, [(0, 2000), (1, 2000)])),
        ("store", 0, message(0, [(16, 5), (127, 5), (0xF7 & 0x7F, 5)]))]))
    # Raise: a lower value changes nothing, an equal one refreshes only the fall time.
    out.append(("raise and equal values", [
        ("store", 100, message(0, [(0, -100)])),
        ("store", 150, message(0, [(0, -100)])),
        ("store", 160, message(0, [(0, -200)])),
        ("acc", 1)] + [("decay", t) for t in range(300, 500, 20)] + [
        ("store", 480, message(0, [(0, -50)]))] + [("decay", t) for t in range(500, 900, 20)]))
    # The hold that steps down to its peak, then waits 3000 ms.
    out.append(("hold onto peak", [
        ("value", 2, 5, -100, 0), ("value", 2, 5, 0, 0),
        ("acc", 1 << 2)] + [("decay", t) for t in range(20, 4000, 20)]))
    # Levels of every size fall, including those the formula would hold or raise.
    high = [72, 64, 79, 80, 100, 1000, 2000, 1999]
    out.append(("falls from high levels", [("value", k, i, v, 0) for k in (0, 1, 3) for i, v in enumerate(high)]
                + [("acc", 0b1011)] + [("decay", t) for t in range(20, 2400, 20)]))
    out.append(("falls with late passes", [("value", 5, 0, 50, 0), ("value", 5, 1, 2000, 0), ("acc", 1 << 5),
                                           ("decay", 1000), ("decay", 1001), ("decay", 1500), ("decay", 9000)]))
    out.append(("signal times", [("value", 0, 0, -479, 500), ("value", 0, 1, -480, 500), ("value", 1, 2, 3000, 700),
                                 ("value", 2, 3, 0, 700), ("store", 1000, message(1, [(5, -400)])),
                                 ("signal", 0, 0), ("signal", 0, 1), ("signal", 1, 2), ("signal", 2, 3),
                                 ("signal", 1, 5), ("signal", 0, 16)]))
    # Indicators: fall, sticky clips, reset, the conditions.
    out.append(("indicators fall", [
        ("value", 10, 3, 2000, 0), ("value", 11, 2, 1500, 0), ("value", 13, 0, 2000, 0),
        ("value", 15, 0, 50, 100)] + [("decay", t) for t in range(20, 1200, 20)]))
    out.append(("sticky clips and reset", [
        ("sticky", 1), ("store", 0, message(1, [(7, 0, True)])), ("value", 11, 0, 900, 0)]
        + [("decay", t) for t in range(20, 1200, 20)] + [("reset",), ("reset",), ("sticky", 0),
                                                         ("value", 10, 1, 1200, 1200), ("decay", 1300)]))
    out.append(("conditions", [("warning", 1), ("peek", 12, 0), ("peek", 14, 0), ("peek", 13, 0), ("error", 1),
                               ("peek", 13, 0), ("peek", 15, 0), ("warning", 0), ("peek", 12, 0),
                               ("value", 12, 0, 2000, 0)] + [("decay", t) for t in range(20, 900, 40)]))
    out.append(("reads out of range", [("peek", k, e) for k, e in
                                       ((0, 32), (5, 31), (6, 128), (9, 127), (10, 16), (11, 4), (12, 1),
                                        (15, 0), (16, 0), (-1, 0), (0, -1))]
                + [("count", k, e) for k, e in ((0, 31), (0, 32), (6, 128), (11, 4), (12, 1), (16, 0))]))
    # Request masks and the selection of running passes.
    out.append(("selection", [
        ("select", 0, [0] * 13), ("select", 500, [0] * 13), ("select", 799, [0] * 13), ("select", 800, [0] * 13),
        ("select", 900, [0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0]), ("select", 1000, [0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0]),
        ("value", 0, 0, 0, 1000), ("value", 1, 0, 0, 1000), ("value", 3, 0, -470, 1000),
        ("select", 1100, [0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0])]
        + [("decay", t) for t in range(1120, 2000, 20)]
        + [("select", 2000, [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])]
        + [("decay", t) for t in range(2020, 3400, 20)]))
    # A resync forgets the request state: the next pass sends at once, and unrequested kinds stop falling.
    out.append(("resync", [("select", 0, [0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]), ("value", 2, 0, 0, 0),
                           ("decay", 300), ("resync", 320), ("decay", 340), ("select", 340, [0] * 13),
                           ("decay", 400), ("select", 360, [0] * 13), ("select", 1140, [0] * 13)]))
    # The clock's wrap: fall times and the 800 ms repeat across it.
    w = 0xFFFFFF00
    out.append(("clock wrap", [("select", w, [0] * 13), ("select", (w + 799) & MASK32, [0] * 13),
                               ("select", (w + 800) & MASK32, [0] * 13),
                               ("value", 0, 0, 10, w), ("acc", 1)]
                + [("decay", (w + t) & MASK32) for t in range(20, 800, 20)]))
    rng = np.random.default_rng(7)
    for n in range(6):
        commands, t = [], 0
        for _ in range(150):
            t += int(rng.integers(1, 60))
            r = rng.random()
            if r < 0.35:
                kind = int(rng.integers(0, 10))
                triples = [(int(rng.integers(0, 20 if kind < 6 else 130)),
                            int(rng.choice([rng.integers(-4096, 4096) if kind >= 6 else rng.integers(-2000, 2001),
                                            rng.integers(-600, 100), 2000, -2000])),
                            bool(rng.random() < 0.2)) for _ in range(int(rng.integers(1, 6)))]
                commands.append(("store", t, message(kind, triples)))
            elif r < 0.75:
                commands.append(("decay", t))
            elif r < 0.85:
                counters = [int(x) for x in rng.integers(0, 2, 13)]
                commands.append(("select", t, counters))
            elif r < 0.88:
                commands.append(("reset",))
            elif r < 0.92:
                commands.append(("sticky", int(rng.integers(0, 2))))
            elif r < 0.96:
                commands.append(("warning" if rng.random() < 0.5 else "error", int(rng.integers(0, 2))))
            else:
                commands.append(("value", int(rng.integers(10, 16)), int(rng.integers(0, 17)), 2000, t))
        out.append(("random %d" % n, commands))
    return out


def tool_line(c):
    if c[0] == "store":
        return "store %d %s" % (c[1], hexes(c[2]))
    if c[0] == "select":
        return "select %d %s" % (c[1], " ".join(map(str, c[2])))
    return " ".join(map(str, c))


def run_reference(ref, c):
    """Runs one command on the reference; returns the lines the tool is expected to print."""
    op = c[0]
    if op == "store":
        ref.store(c[2], c[1])
    elif op == "value":
        ref.store_value(c[1], c[2], c[3], c[4])
    elif op == "decay":
        ref.decay(c[1])
    elif op == "reset":
        ref.reset()
    elif op == "resync":
        ref.last_mask = ref.acc_mask = ref.word = 0
        ref.sent = c[1] & MASK32
    elif op in ("sticky", "warning", "error"):
        setattr(ref, op, bool(c[1]))
    elif op == "peek":
        v = ref.peek(c[1], c[2])
        return ["peek fail" if v is None else "peek %d" % v]
    elif op == "count":
        return ["count %d" % ref.change_count(c[1], c[2])]
    elif op == "signal":
        s = ref.signal[c[1]][c[2]] if c[1] in (0, 1) and 0 <= c[2] < 16 else None
        return ["signal none" if s is None else "signal %d" % s]
    elif op == "select":
        d = ref.select(c[1], c[2])
        return ["select %d %d last %d acc %d word %d" % (d is not None, d or 0, ref.last_mask, ref.acc_mask, ref.word)]
    return []


def run(tool, lines):
    done = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise SystemExit("frame_meter failed (%d): %s" % (done.returncode, done.stderr.strip()))
    return done.stdout.splitlines()


def main(tool):
    faults, expected = [], []

    def check(name, problem):
        reason = EXPECTED_FAILURES.get(name)
        if problem and reason:
            expected.append("%s: %s (%s)" % (name, problem, reason))
        elif problem:
            faults.append("%s: %s" % (name, problem))
        elif reason:
            faults.append("%s: agrees, but is listed as an expected failure" % name)

    # Decode and decay steps of every 13-bit value.
    values = list(range(LEVEL_MIN, LEVEL_MAX + 1))
    steps_out = run(tool, ["step %d" % v for v in values])
    steps, wrong, not_falling = {}, [], []
    for v, line in zip(values, steps_out):
        s = int(line.split()[1])
        steps[v] = s
        if formula_step(v) < v and s != formula_step(v):
            wrong.append((v, s, formula_step(v)))
        if v >= FLOOR and s >= v:
            not_falling.append((v, s))
    check("decay step where the formula falls",
          wrong and "%d differ, first %d -> %d, reference %d" % (len(wrong), *wrong[0]))
    check("decay step always falls", not_falling and "%d do not fall, first %d -> %d" % (len(not_falling),
                                                                                          *not_falling[0]))
    highs = [v for v in values if formula_step(v) >= v]
    check("decay step of high values stays in range",
          any(steps[v] < FLOOR for v in highs) and "a value of 64 or more falls below the floor in one step")

    masks = []
    for bits in range(1 << 10):
        c = [0, 0, 0] + [(bits >> i) & 1 for i in range(10)]
        masks.append(c)
    out = run(tool, ["mask " + " ".join(map(str, c)) for c in masks])
    bad = [(c, line) for c, line in zip(masks, out)
           if line != "mask %d word %d" % (request_mask(c), service_word(request_mask(c)))]
    check("request masks", bad and "%d differ, first counters %s: %s" % (len(bad), bad[0][0][3:], bad[0][1]))

    cases = scenarios()
    first_problem = {}
    for name, commands in cases:
        ref = Reference(steps)
        lines, expect = [], []
        for c in commands:
            if c[0] == "acc":
                # Starts the kinds decaying as a selection would, without a 'J' of its own in the script.
                c = ("select", 0, [0, 0, 0] + [(c[1] >> i) & 1 for i in range(10)])
            lines.append(tool_line(c))
            expect.append((tool_line(c), run_reference(ref, c)))
            lines.append("dump")
            expect.append(("dump after " + tool_line(c)[:40], ref.dump()))
        got, pos = run(tool, lines), 0
        for what, want in expect:
            have = got[pos:pos + len(want)]
            pos += len(want)
            if have != want:
                diff = [(h, w) for h, w in zip(have, want) if h != w]
                h, w = diff[0] if diff else (have, want)
                first_problem[name] = "%s: got %r, reference %r" % (what, h[:160], w[:160])
                break
    for name, _ in cases:
        check(name, first_problem.get(name))

    for line in expected:
        print("expected failure:", line)
    for fault in faults:
        print("FAIL:", fault)
    print("%d scenarios, %d decay steps and %d request masks compared, %d failed, %d expected failures"
          % (len(cases), len(values), len(masks), len(faults), len(expected)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
