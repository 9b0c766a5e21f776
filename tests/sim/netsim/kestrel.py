"""A simulated Kestrel monitor controller: the unit of heron.py with the Kestrel's tables
(kestrel_map.py): three control and four status tables picked by its version words, a memory
whose every parameter starts inside its row's range, banks of the five unit preset types (4 Studio,
0 scene, 1 routing, 2 input, 3 loudness meters), trigger parameters the unit sets back to 0 and
pushes, a Studio recall refused at 96 kHz with the speaker-set formats that do not fit, and the
meter stream of status modules 3, 4, 5, 6, 7, 9, 2, 1 (validity word last), with the loudness
meters' radar history from word 46.
"""

import asyncio
import socket
import struct
import time

import kestrel_cal
import kestrel_map as km
import kestrel_output
import kestrel_setup as ks
import unit_gauge

from . import wire
from .avocet import CMD_RECALL, Bank, Preset
from .heron import (GAUGE_PAUSE, MAX_VALUES, PRESETS_PER_BANK, HeronUnit, fill_levels, history_value, moving_levels,
                    pack_address)
from .setup_log import push_status

BANK_TYPES = (0, 1, 2, 3, 4)
TYPE_NAMES = ("Scene", "Routing", "Input", "Metering", "Studio")
DEFAULT_BANKS = {t: (1, 1) for t in BANK_TYPES}
STUDIO_TYPE = 4
# The unit's user-bank file of each unit preset type, in the root of its file system.
BANK_FILES = {4: "Usr_Sys_0.xml", 0: "Usr_Sce_0.xml", 1: "Usr_Rou_0.xml", 2: "Usr_Inp_0.xml", 3: "Usr_Met_0.xml"}
METER_ORDER = (3, 4, 5, 6, 7, 9, 2, 1)        # status modules of one burst, in the unit's order
MAX = 2147483647
SET_BASES = (695, 997, 1299)                   # speaker set s: 302 output ids from 695 + 302 s
GAUGE_BASES = (366, 432)                       # M1, M2
GENERAL_BASES = (498, 653) + GAUGE_BASES       # modules with an engine-general block
SAMPLE_DOMAIN_ID = 192                         # not 0: the unit runs at 96 kHz
RECALL_AT_96K = 3
# The formats (speaker sets 1..3) a Studio preset holds unless kestrel-studio says otherwise:
# 7.1, Stereo, 2.1; at 96 kHz sets 1..3 take at most 5.2, Stereo, Stereo.
STUDIO_FORMATS = (6, 1, 2)
HIGH_RATE_LAST = (5, 1, 1)
FORMAT_CHANNELS = (1, 2, 3, 4, 6, 7, 8)
SUB_CHANNELS = {2: (2,), 3: (2, 3), 4: (3,), 5: (3, 4), 6: (3,)}
# Parameters the unit acts on and sets back to 0, pushing the 0: settings reset and reboot, the
# output Reset and Reset Dose, the meters' Reset, each set's Format Reset (the calibration requests
# are kestrel_cal.py's).
TRIGGERS = (10001, 10002, 687, 694) + tuple(b + 42 for b in GAUGE_BASES) + tuple(b + 1 for b in SET_BASES)
# Output status words (meter module 4) at the start: no microphone level, 78.0 dB(A), no time or
# dose yet, exposure 82.0 dB(A), no flag, microphone status 0.
OUTPUT_START = {2: 0, 3: 780, 4: 0, 5: 0, 6: 820, 7: 0, 8: 0}
# Unit status: running OK, net connected, remote OK, sync all inputs OK.
UNIT_STATUS = {10025: 1, 10026: 1, 10027: 1, 10028: 1, 10053: 415}
# Each output channel's five-band room EQ at the start (filter, frequency step, gain in tenths of a
# dB, on): a 6 dB/oct low shelf at 63 Hz -2.0 dB, one-octave bells at 250 Hz -3.0 dB, 1.00 kHz
# 0.0 dB and 4.00 kHz -1.5 dB, a 6 dB/oct high shelf at 12.5 kHz +1.0 dB, all on.
ROOM_EQ = ((18, 40, -20, 1), (10, 88, -30, 1), (10, 136, 0, 1), (10, 184, -15, 1), (18, 224, 10, 1))
# The number of connected controllers (the program and other apps on the control service).
CONNECTED_ID = 11265
SPL_WEIGHTING_ID = 634          # 0 A, 1 C: a calibration with pink noise reads in dB(C)
# The level words that move with --moving-levels: (status module, words 1..count) of the level
# meters and of the input meters.
MOVING_LEVELS = ((3, 164), (6, 8))


def rows(board=0, rate=48, values=None):
    """(first, last, minimum, maximum) of every parameter row with limits, as the program's groups
    give them for a unit of this board (0 SDI, 1 AES and MADI) at this rate; limits that follow
    other parameters read them from `values` (program id -> word)."""
    values = values or {}
    high = rate == 96
    out = [(0, 0, 0, MAX), (1, 1, 0, 1), (2, 2, 0, MAX), (3, 3, -480, -380), (12, 12, 0, 9), (13, 13, 0, 5),
           (14, 14, 0, 3), (15, 15, 0, 0), (16, 23, 0, 1000), (24, 25, 0, 3), (26, 26, 0, 2), (27, 27, 0, 6),
           (28, 29, 0, 1), (30, 31, 0, 2), (32, 39, 0, 1), (174, 174, 0, 3), (175, 175, 0, 1), (1736, 1736, -24, 24),
           (1737, 1737, 0, 2), (1738, 1738, 0, 1), (10001, 10002, 0, 1), (10003, 10003, 0, MAX),
           (10025, 10028, 0, 3), (10029, 10030, 0, 1), (10031, 10031, 0, 0), (10035, 10038, 0, 6000),
           (10043, 10043, 0, 16), (10044, 10044, 0, 25), (10045, 10045, 0, 18), (10046, 10046, 0, 0),
           (10051, 10052, 0, 1), (10053, 10053, -2000, 2000), (10054, 10054, 0, 6), (10056, 10056, 0, 32),
           (10057, 10058, 0, 1), (10059, 10059, 0, 0), (10062, 10067, 0, 3), (11136, 11136, 0, MAX),
           (11137, 11142, 0, 1), (11183, 11223, -800, 0), (11224, 11231, 0, 2), (11232, 11239, 0, 360),
           (11240, 11241, 0, 0)]
    for k in range(8):
        first = 11143 + 5 * k
        out += [(first + i, first + i, lo, hi) for i, (lo, hi) in enumerate(((0, 3), (0, 1), (0, 10000), (-800, 0),
                                                                             (0, 10000)))]
    if board == 0:
        out += [(192, 192, 0, 1), (194, 194, 0, 1), (195, 195, 0, 5), (196, 196, 0, 6), (197, 197, 0, 1),
                (198, 198, 0, 3), (200, 203, 0, 4), (204, 204, 1, 9), (205, 205, 9, 20), (206, 206, 0, 2),
                (207, 207, 0, 1 if values.get(206) == 2 else 3), (208, 208, 0, 2), (10084, 10084, 0, 2),
                (10085, 10085, 0, 15), (10086, 10086, 3, 15), (10087, 10087, 0, 3), (10090, 10090, 0, 125),
                (10091, 10094, 0, 1), (10098, 10098, 0, 18), (10099, 10099, 0, 12)]
    else:
        out += [(170, 173, 0, 3), (176, 176, 0, 1), (191, 191, 0, 1), (192, 192, 0, 1), (193, 193, 0, 1),
                (194, 194, 2, 4 if high else 3), (195, 195, 0, 9), (196, 196, 1, 2), (197, 197, 0, 1),
                (198, 198, 0, 3 if high else 2), (212, 219, 0, 4), (10084, 10084, 0, 4), (10085, 10085, 0, 15),
                (10086, 10086, -MAX, MAX), (10087, 10087, 0, 3), (10090, 10099, 0, 3), (10105, 10105, 0, 1),
                (10106, 10107, 0, 64)]
    out += [(331, 331, 0, 23), (332, 355, 0, 63)]
    for base in GENERAL_BASES:
        out += [(base + a, base + b, 0, 255) for a, b in ((0, 4), (9, 12), (25, 25))]
        out.append((base + 26, base + 31, -1, 16383))
    for base in GAUGE_BASES:
        out += [(base + r, base + r, lo, hi) for r, lo, hi in (
            (34, 0, 2), (35, -72, -12), (36, -30, -6), (37, 0, 30), (39, 0, 8), (40, 0, 5), (41, 0, 1), (42, 0, 1),
            (43, 0, 4), (44, 0, 4), (45, 0, 2), (46, 0, 8), (47, 0, 4), (48, 0, 1), (49, 0, 999), (51, 0, 1),
            (53, 0, 1), (54, -30, 30), (55, -30, 30))]
    vendor, model = values.get(635, 0), values.get(636, 0)
    models = {1: (2, 1, 1, 2), 2: (1,) * 9, 3: (1,) * 8, 4: (1, 1), 5: (1, 1), 6: (1,)}.get(vendor, ())
    out += [(532, 532, 0, 2), (533, 533, 0, 4), (534, 534, 0, 1), (535, 535, 0, 5 if high else 7), (536, 537, 0, 1),
            (538, 538, 0, 120), (539, 539, 0, 1), (540, 540, 0, 3), (541, 541, 0, 1), (542, 542, 1, 3),
            (543, 546, -121, 0), (547, 547, 0, 240), (548, 548, -400, -120), (549, 549, 0, 1000), (550, 550, 0, 1),
            (551, 551, 0, 2), (552, 553, 0, 1), (554, 554, 1, 3), (556, 556, 1, 3), (558, 558, 1, 3),
            (555, 555, -240, 120), (557, 557, -240, 120), (559, 559, -240, 120), (560, 584, 0, 1), (585, 585, 0, 180),
            (586, 587, 0, 1), (588, 588, 120, 120), (589, 589, 0, 3), (590, 592, 0, 180), (593, 595, 0, 19),
            (644, 645, 0, 19), (596, 596, 0, 2), (597, 597, 0, 3), (598, 623, 0, 1), (624, 629, 0, 0),
            (630, 630, 0, 0), (631, 633, 0, 2), (634, 634, 0, 1), (635, 635, 0, 6), (636, 636, 0, len(models) - 1),
            (637, 637, 0, (models[model] if 0 <= model < len(models) else 0) - 1), (638, 638, -120, 30),
            (639, 639, -120, 120), (640, 640, 0, 3), (641, 641, -600, 0), (642, 642, -120, 120), (643, 643, 0, 3),
            (646, 646, 0, 0), (1721, 1721, 0, 1)]
    out += [(687, 687, 0, 1), (688, 688, 0, 1), (689, 689, 0, 2), (690, 690, 0, 4), (691, 691, 0, 1),
            (692, 692, 1, 2), (693, 693, 77, 88), (694, 694, 0, 1)]
    for s, b in enumerate(SET_BASES):
        fmt = values.get(b, 1)
        subs = SUB_CHANNELS.get(fmt, ())
        out += [(b, b, 1, HIGH_RATE_LAST[s] if high else (6 if s < 2 else 3)), (b + 1, b + 2, 0, 1),
                (b + 3, b + 3, 0, FORMAT_CHANNELS[min(max(fmt, 0), 6)] - 1), (b + 4, b + 4, 0, 0), (b + 5, b + 5, 0, 2)]
        for p in (6, 8, 10, 12):
            out += [(b + p, b + p, 24, 80), (b + p + 1, b + p + 1, 0, 2)]
        out.append((b + 14, b + 29, 0, 720))
        for c in range(8):
            ch = b + 30 + 34 * c
            out += [(ch, ch, 0, 1), (ch + 13, ch + 13, 0, 2)]
            for k in range(4):
                out += [(ch + 1 + 3 * k, ch + 1 + 3 * k, 0, 10000), (ch + 2 + 3 * k, ch + 2 + 3 * k, -800, 0),
                        (ch + 3 + 3 * k, ch + 3 + 3 * k, 0, 360 if c in subs else 1)]
            for band in range(5):
                f = ch + 14 + 4 * band
                out += [(f, f, 0, 22 if band in (0, 4) else 16), (f + 1, f + 1, 0, 240), (f + 2, f + 2, -120, 120),
                        (f + 3, f + 3, 0, 1)]
    for k in range(4):
        out += [(1601 + 5 * k, 1603 + 5 * k, 0, 1), (1604 + 5 * k, 1605 + 5 * k, -1000, 1000)]
    out += [(1665, 1667, 0, 1), (1669, 1671, 0, 2), (1673, 1675, 60, 90)]
    return out


def kestrel_values(control_version=54, status_version=24, sw_version=0x010200, serial=7654321, board=0, rate=48,
                   address="127.0.0.1"):
    """Program id -> word of a Kestrel fresh from its start: every row's word inside its limits
    (0 where the limits hold it, else a plausible setting), the version, board and address words,
    a healthy status, the internal clock at `rate` kHz, meters with their validity words and the
    loudness meters' radar histories."""
    values = {pid: 0 for pid in range(0, 1978)}
    values.update({pid: 0 for pid in range(10000, 11381)})
    values.update({3: -420, 204: 1, 205: 9, 542: 1, 548: -200, 554: 1, 556: 1, 558: 1, 585: 120, 588: 120,
                   635: 1, 692: 1, 693: 85, 1673: 83, 1674: 83, 1675: 83})
    for b, fmt in zip(SET_BASES, (4, 1, 1)):                # 5.1, Stereo, Stereo: each fits 96 kHz too
        values[b] = fmt
        for p in (6, 8, 10, 12):
            values[b + p] = 24
    for b in SET_BASES:
        for c in range(8):
            for band, words in enumerate(ROOM_EQ):
                for i, v in enumerate(words):
                    values[b + 30 + 34 * c + 14 + 4 * band + i] = v
    values[SPL_WEIGHTING_ID] = 1
    for k in range(3):
        values[1601 + k] = 1                                 # sweet spot 1 for every set
    for base in GENERAL_BASES:
        for rel in range(26, 32):
            values[base + rel] = -1
    for base in GAUGE_BASES:
        values[base + 25] = 6                                # the loudness meter's engine group
        values[base + 35], values[base + 36] = -46, -20      # -23.0 LUFS, -20 LU
    values.update({pid: n for n, pid in enumerate(range(332, 356))})     # MADI inputs 1..24
    values[km.CONTROL_VERSION_ID] = control_version
    values[km.STATUS_VERSION_ID] = status_version
    values[10003], values[km.SW_VERSION_ID], values[km.BOARD_ID] = serial, sw_version, board
    values[km.GPI_LOCK_ID] = 0
    values[km.IP_ADDRESS_ID] = struct.unpack(">i", socket.inet_aton(address))[0]
    values[1734] = pack_address("255.255.255.0")
    values.update(UNIT_STATUS)
    values.update(ks.BOARD_WORDS.get(board, ks.BOARD_WORDS[ks.BOARD_SDI]))
    values.update(rate_words(board, rate))
    status = km.STATUS_LAYOUTS[km.HELM_STATUS]
    fill_levels(values, status[3].first, 164, -200, 2)
    fill_levels(values, status[6].first, 8, -150, 10)
    fill_levels(values, status[7].first, 17, -160, 5)
    for index, v in OUTPUT_START.items():
        values[status[7].first + index] = v
    for i in range(1, 12):
        values[status[9].first + i] = 10 * i                  # dose values
    for inst, m in enumerate((4, 5)):
        base = status[m].first
        fill_levels(values, base, 8, -230, 10, inst)
        for i in (9, 10, 11, 13, 14):
            values[base + i] = -1200
        for p in range(km.HISTORY_ENTRIES):
            values[base + unit_gauge.history_word(p)] = history_value(inst, p)
    return values


def rate_words(board, rate):
    """The clock words of a unit on its internal clock at `rate` kHz: the sample domain, the
    internal rate (AES board), the nominal rate and the sample rate."""
    high = rate == 96
    words = {SAMPLE_DOMAIN_ID: int(high), 10085: 4 if high else 3}
    if board:
        words.update({194: 4 if high else 3, 10086: 96000 if high else 48000})
    else:
        words[10086] = 4 if high else 3
    return words


class CalibrationPeer:
    """What the calibration jobs (kestrel_cal.py) reach of the unit: its words, pushes, output
    status words, timers and log."""

    def __init__(self, unit):
        self.unit = unit

    def get(self, pid):
        return self.unit.values.get(pid, 0)

    def push(self, pid, value):
        self.unit.heron_set(pid, [value])

    def meter(self, index, value):
        self.unit.values[self.unit.output_first() + index] = value

    def later(self, seconds, fn):
        asyncio.get_running_loop().call_later(seconds, fn)

    def log(self, text):
        self.unit.ev("hvmsg", text)


class KestrelUnit(HeronUnit):
    map = km.MAP
    family_word = "kestrel"
    meter_modules = tuple(sorted(METER_ORDER))
    proc_blocks = ()
    bank_types = BANK_TYPES
    default_banks = DEFAULT_BANKS
    type_names = TYPE_NAMES
    bank_files = BANK_FILES
    history_modules = (4, 5)
    valid_last = True
    hessonite_modules = {}
    engine_types = {}
    route_ids = ()
    update_ids = True
    dsp_ids = ()                           # no DSP rows of the Heron's
    reset_id, reboot_id, ip_id = 10001, 10002, km.IP_ADDRESS_ID
    svn_id, serial_id = 10005, 10003
    board_id = km.BOARD_ID
    sw_version_id = km.SW_VERSION_ID
    io_status = ks.BOARD_WORDS             # board -> its I/O words (a swap brings them)
    engine_bases = GAUGE_BASES             # the loudness meters M1, M2 (engine group word at + 25)
    engine_words = (66, 66)
    gauge_engines = (1, 2)
    gauge_type = 6
    gauge_class = unit_gauge.KestrelGaugeMeters
    gauge_bases = GAUGE_BASES

    def start_memory(self, option):
        self.studio_formats = STUDIO_FORMATS
        self.defaults_next = getattr(self, "defaults_next", False)
        return kestrel_values(control_version=option("control_version", 54),
                              status_version=option("status_version", 24),
                              sw_version=option("sw_version", 0x010200), serial=option("serial", 7654321),
                              board=option("board", 0), rate=option("sample_rate", 48), address=self.cfg.address)

    def fresh_banks(self, counts=None):
        """(unit type, id, bank number) -> Bank: factory banks (id 0) with every third preset used,
        user banks (id 1) with presets 0 and 5; named after the Kestrel's types."""
        given = dict(DEFAULT_BANKS)
        given.update(counts or {})
        banks = {}
        for t, (factory, user) in given.items():
            kind = TYPE_NAMES[t]
            for pid, n in [(0, n) for n in range(factory)] + [(1, n) for n in range(user)]:
                area = "Factory" if pid == 0 else "User"
                used = range(0, PRESETS_PER_BANK, 3) if pid == 0 else (0, 5)
                presets = {p: Preset("%s %s %d.%d" % (kind, area[0], n + 1, p), area, t + 1) for p in used}
                banks[(t, pid, n)] = Bank("%s %s %d" % (area, kind, n + 1), PRESETS_PER_BANK,
                                          ["%s Group %d" % (area, g + 1) for g in range(3)], presets)
        return banks

    def high_rate(self):
        return self.values.get(SAMPLE_DOMAIN_ID, 0) != 0

    def set_rate(self, rate):
        """The unit runs at `rate` kHz from now on: its clock words change, each pushed."""
        for pid, v in sorted(rate_words(self.values.get(km.BOARD_ID, 0), rate).items()):
            if self.values.get(pid) != v:
                self.heron_set(pid, [v])

    def swap(self, words):
        """A board swap brings the new board's I/O words and its clock words at the present rate."""
        answer = super().swap(words)
        self.values.update(rate_words(self.values.get(km.BOARD_ID, 0), 96 if self.high_rate() else 48))
        return answer

    def set_status(self, words):
        """KEY=V...: status and I/O words (kestrel_setup.STATUS_KEYS) stored and each pushed."""
        return push_status(self, words, ks.STATUS_KEYS)

    def set_madi(self, args):
        """off | on [CHANNELS [AVAILABLE]]: the MADI card's words stored and each pushed."""
        words = ks.madi_words(args)
        for pid, v in sorted(words.items()):
            self.heron_set(pid, [v])
        return " ".join("%d=%d" % kv for kv in sorted(words.items()))

    def output_meters(self):
        meters = getattr(self, "outputs", None)
        if meters is None:
            meters = self.outputs = kestrel_output.OutputMeters(time.monotonic())
        return meters

    def output_first(self):
        return self.map.STATUS_LAYOUTS[self.map.HELM_STATUS][7].first

    def move_engines(self):
        """Once a burst: the output status words (meter module 4) move (kestrel_output.py); with
        --moving-levels also the level meters, the input meters and both loudness meters, which
        then measure from the first burst on (until the editor's Pause or kestrel-gauge M stop)."""
        if self.moved_at == self.meter_counter:
            return
        if self.option("moving_levels", False):
            if not getattr(self, "gauges_started", False):
                self.gauges_started = True
                for instance in range(len(self.gauge_bases)):
                    if instance not in self.gauges and not self.values.get(self.gauge_bases[instance] + GAUGE_PAUSE, 0):
                        self.gauge_meters(instance, running=True)
            status = self.map.STATUS_LAYOUTS[self.map.HELM_STATUS]
            for module, count in MOVING_LEVELS:
                for word, v in moving_levels(self.meter_counter, count, salt=module).items():
                    self.values[status[module].first + word] = v
        super().move_engines()
        first = self.output_first()
        for index, v in self.output_meters().words(time.monotonic()).items():
            self.values[first + index] = v

    def meter_command(self, args):
        """KEY=V... | free | stop | run of the output status words; held words are stored at once."""
        meters = self.output_meters()
        answer = meters.command(args)
        first = self.output_first()
        for index, v in meters.pinned.items():
            self.values[first + index] = v
        return answer

    # -- the calibration interface ------------------------------------------------------

    def calibration(self):
        cal = getattr(self, "cal", None)
        if cal is None:
            cal = self.cal = kestrel_cal.Calibration(CalibrationPeer(self))
        return cal

    def family_command(self, cmd, args):
        if cmd == "cal":
            return self.calibration().command(args)
        if cmd == "meter":
            return self.meter_command(args)
        if cmd == "status":
            return self.set_status(args)
        if cmd == "madi":
            return self.set_madi(args)
        if cmd == "studio":
            # studio A B C: the speaker-set formats every Studio preset holds
            if len(args) != 3 or not all(a.isdigit() and int(a) <= 6 for a in args):
                raise ValueError("expected three formats 0..6")
            self.studio_formats = tuple(int(a) for a in args)
            return None
        if cmd == "radar-jump":
            return self.radar_jump(args)
        return NotImplemented

    # -- meters and the radar history ------------------------------------------------

    def meter_blocks(self):
        modules = self.map.STATUS_LAYOUTS[self.status_layout]
        return [(modules[m].first, modules[m].count) for m in METER_ORDER]

    def heron_read(self, conn, address, count):
        """A read longer than one message (the output module's 978 words) is answered by several
        read replies of at most 396 words, in order, the last ending at the read's last word. The
        number of connected controllers reads as the control connections open now."""
        self.values[CONNECTED_ID] = len(self.conns(wire.SVC_HVMSG))
        for start in range(0, max(count, 1), MAX_VALUES):
            super().heron_read(conn, (address + 4 * start) & 0xFFFFFFFF, min(MAX_VALUES, count - start))

    # -- writes the unit acts on -------------------------------------------------------

    def heron_write(self, conn, address, values):
        """A write is stored as the Heron's and recorded as one event with its words, however many
        it carries: `write ID+COUNT = V...` (program ids, signed values)."""
        self.cal_before = {pid: self.values.get(pid, 0) for pid in kestrel_cal.REQUESTS}
        super().heron_write(conn, address, values)
        at = self.map.unit_id_at(address, *self.layouts())
        if at is None or not values:
            return
        first = self.map.convert(self.map.HOST2HELM, at[0], *self.layouts(), space=at[1]).id
        words = [v - (1 << 32) if v & 0x80000000 else v for v in values]
        self.ev(conn.name, "write %d+%d = %s" % (first, len(values), " ".join(map(str, words))))

    def system_written(self, conn, first, count):
        """The Heron's reset (10001, kept for the next start) and reboot (10002); then every trigger
        among the written words that is not 0 is set back to 0 and the 0 pushed."""
        super().system_written(conn, first, count)
        ids = range(first, first + count)
        board = self.values.get(km.BOARD_ID, 0)
        for line in ks.written_lines(board, self.values, ids):
            self.ev(conn.name, line)
        self.gauge_written(conn, ids)
        for pid in ids:
            if pid in kestrel_cal.REQUESTS:
                self.calibration().written(pid, self.values.get(pid, 0), self.cal_before.get(pid, 0))
        if board == ks.BOARD_AES and ks.DOMAIN in ids:
            # The unit takes the written domain: its clock words follow, each pushed.
            self.set_rate(96 if self.high_rate() else 48)
        for pid in ids:
            if pid in TRIGGERS and self.values.get(pid, 0):
                if pid == self.reset_id:
                    self.defaults_next = True
                self.ev(conn.name, "trigger %d" % pid)
                self.heron_set(pid, [0])

    def restart_settings(self):
        if self.defaults_next:
            self.values[self.reset_id] = 1
            self.defaults_next = False
        super().restart_settings()

    # -- presets -------------------------------------------------------------------------

    def preset_command(self, conn, cmd, args, name=None):
        """A Studio recall at 96 kHz is not carried out: it answers status 3 with three bytes, the
        format of each speaker set the preset holds that the rate does not allow (else 0)."""
        bank = self.banks.get(tuple(args[:3])) if len(args) >= 4 else None
        if (cmd != CMD_RECALL or args[0] != STUDIO_TYPE or not self.high_rate() or bank is None
                or args[3] not in bank.presets):
            return super().preset_command(conn, cmd, args, name)
        config = [f if f > last else 0 for f, last in zip(self.studio_formats, HIGH_RATE_LAST)]
        self.ev(conn.name, "preset-command 19 %s refused at 96 kHz config=%s"
                % (" ".join(str(a) for a in args), ",".join(map(str, config))))
        result = self.rule_status(conn.svc, cmd, RECALL_AT_96K)
        self.respond(conn, cmd, lambda: [cmd, len(args) + 6] + list(args) + [result] + config)
        return None
