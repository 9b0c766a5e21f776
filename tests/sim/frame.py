#!/usr/bin/python3
"""A simulated Condor frame on the network, for tests of the program's frame link.

It is net_device.py's frame (discovery, sign-on, keepalives, the disk and upload services)
with the frame's System Exclusive command set on its MIDI service, its data blocks and
parameter map, its preset banks, its meter streams as the frame sends them, and fault
switches. Written from the protocol description, independently of the program's code.
See README-net.md, "frame.py".
"""

import argparse
import asyncio
import math
import os
import shutil
import socket
import struct
import sys
import tempfile
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import algo_engine                                       # noqa: E402
import frame_codec as fc                                 # noqa: E402
import frame_media                                       # noqa: E402
import frame_system                                      # noqa: E402
import frame_upload                                      # noqa: E402
import loudness_log_make                                 # noqa: E402
import gauge_engine                                      # noqa: E402
import level_engine                                      # noqa: E402
import net_device                                        # noqa: E402
import sysex_codec as sx                                 # noqa: E402
from frame_state import FADERS, LIBRARY, FrameState      # noqa: E402
from netsim import wire                                  # noqa: E402
from netsim.control import Controller, _int, _onoff      # noqa: E402
from netsim.device import ALT_REPLY, SimDevice           # noqa: E402

# Edition -> (family tag in the device name, model byte).
EDITIONS = {
    "condor": ("Condor", fc.MODEL_CONDOR),
    "condorx": ("CondorX", fc.MODEL_CONDOR),
    "condorgen2": ("CondorGEN2", fc.MODEL_CONDOR),
    "kite": ("Kite", fc.MODEL_KITE_MERLIN),
    "kitegen2": ("KiteGEN2", fc.MODEL_KITE_MERLIN),
    "merlin": ("Merlin", fc.MODEL_KITE_MERLIN),
    "merlingen2": ("MerlinGEN2", fc.MODEL_KITE_MERLIN),
}

# Preset-command acknowledgement results: 0 and 1 done; 3..6 need code - 2 free DSP processors,
# 7 needs the normal clock mode, 9 engine 3 takes only Zoisite, 10 GEN2 only, 11 a Zoisite preset
# is needed; any other code (2 here) the preset could not be loaded.
RECALL_NOT_LOADED = 2
# Time-code frame rates (6, 0, 39): frames per second counted, seconds per frame.
TIMECODE_RATES = ((24, 1 / 24.0), (25, 1 / 25.0), (30, 1001 / 30000.0), (30, 1001 / 30000.0), (30, 1 / 30.0))
# Media command of a first-generation frame: reset the network card (every connection drops).
NET_CARD_RESET = 11


class FrameDevice(SimDevice):
    """net_device's frame with the frame's System Exclusive command set and meter streams."""

    def __init__(self, cfg, log, opts):
        super().__init__(cfg, log)
        self.opts = opts
        self.state = FrameState(engines=opts.engines, sysex_id=opts.sysex_id, version=opts.version,
                                banks=opts.banks, bank_size=opts.bank_size, category=opts.category,
                                address=tuple(int(x) for x in cfg.address.split(".")),
                                algorithms=opts.algorithms, fader_defaults=opts.fader_defaults)
        for slot, kind in opts.card:
            self.state.set(6, 11 + slot, 0, kind)
        self.state.set_start_values(opts.start_value)
        raw = cfg.name.encode("latin-1", "replace")[:frame_system.IDENTIFIER_LENGTH - 1]
        self.state.global_bytes[0:len(raw)] = list(raw)
        self.system = frame_system.FrameSystem(self.state, kite=EDITIONS[opts.edition][1] == fc.MODEL_KITE_MERLIN)
        self.midi_out = []              # preset types dumped to the MIDI output port, in order
        self.tc_running = False         # a time-code source feeds the reader (control timecode-run)
        self.tc = [0, 0, 0, 0]
        self.tc_handle = None
        self.written = {}               # (type, group, id) -> last value the program wrote
        self.counts = {}                # request name -> number received
        self.mask = 0                   # the meter mask of the last 'J'
        self.meter_fixed = {}           # kind -> fixed values
        self.engine_pins = {}           # engine 1..4 -> {word id: value} over its algorithm-meter words
        self.meter_clip = set()         # (kind, index) sent with the clip flag
        self.gauges = {}                # engine 1..4 -> its loudness meter, while it runs 43, 46 or 48
        self.levels = {}                # engine 1..4 -> its level-control meters, while it runs 42 or 47
        self.processing = {}            # engine 1..4 -> its processing meters (algo_engine.METERS)
        self.channels = {}              # engine 1..4 -> its channel levels (algo_engine.CHANNELS)
        self.meters_never = opts.meters_never
        self.meter_silence = opts.meter_silence
        self.drop_stage = dict(opts.drop_stage)   # stage -> drops left (-1: always)
        self.stall_after = opts.stall_after       # None, or presets answered before a transfer stalls
        self.transfer_count = 0
        self.error_after_j = opts.error_words     # 'midi' / 'meter': once after the first 'J'
        self.last_media = None
        self.preset_rules = {}          # "silent" / "answer" -> (result code, uses left; -1 always)
        self.media_fail = {}            # media command or "any" -> (result code, uses left; -1 always)
        self.pyrite = {}                # engine 1..4 -> its noise-print workflow (algo_engine.PyritePrint)
        self.media = frame_media.FrameMedia(self.state, self.disks, LIBRARY,
                                            floppy=not opts.edition.endswith("gen2"), card_banks=opts.card_banks)
        self.media.disk_protect = lambda: self.disk_protect
        self.media.disk_full = lambda: self.disk_full
        self.ftp = None                 # netsim.ftp.FtpService, when started with a login
        self.upload = frame_upload.FrameUpload(None, cfg.device_id)
        self.upload.make_gauge_log = self.gauge_log
        self.gauge_log_seconds = opts.gauge_log_seconds
        self.gauge_log_clock = False    # the log says the clock was interrupted
        self.stay_down_ms = 24 * 3600 * 1000

    # -- ports, lifetime and the upload service ---------------------------------------

    def start_ftp(self, root, user, password, port):
        from netsim.ftp import FtpService
        loop = asyncio.get_running_loop()

        def report(text):
            loop.call_soon_threadsafe(self.ev, "ftp", text)

        self.ftp = FtpService(self.cfg.address, port, root, user, password, report)
        self.upload.root = root

    def describe(self):
        return super().describe() + (" ftp=%d" % self.ftp.port if self.ftp else "")

    def ready_ports(self):
        return super().ready_ports() + ([self.ftp.port] if self.ftp else [])

    async def close(self):
        self.timecode_run(False)
        await super().close()
        if self.ftp is not None:
            self.ftp.stop()

    def handle_upload(self, conn, payload):
        cmd = struct.unpack_from(">H", payload, 0)[0] if len(payload) >= 2 else -1
        if cmd == frame_upload.CMD_STATUS and self.upload_state is not None:
            return super().handle_upload(conn, payload)
        reply = self.upload.handle(payload)
        for text in self.upload.events:
            self.ev("upload", text)
        self.upload.events.clear()
        if reply is None:
            return super().handle_upload(conn, payload)
        r = self.rules.get((conn.svc, cmd))
        if r is not None and r.status is not None:
            reply = reply[:2] + bytes((r.status & 0xFF,)) + reply[3:]
        if r is not None and r.alt and cmd in ALT_REPLY:
            reply = struct.pack(">H", ALT_REPLY[cmd]) + b"\0"
        elif r is not None and r.short:
            reply = reply[:2]
        self.respond(conn, cmd, lambda: reply)
        if cmd == frame_upload.CMD_RESET and (r is None or not r.none):
            delay = (r.delay_ms if r is not None else 0) + 200
            ms = self.stay_down_ms if self.upload.stay_down else self.cfg.reboot_ms
            # Not tied to the connection: the program closes it right after the reset's answer.
            asyncio.get_running_loop().call_later(delay / 1000.0, self.reboot, ms)

    def handle_disk(self, conn, payload):
        # A DOS format of the memory card (disk service 50, format) leaves no preset banks on it.
        if len(payload) >= 2 and struct.unpack_from(">H", payload, 0)[0] == 156 and not (self.disk_protect or self.disk_error):
            self.media.drop_card_banks()
            self.ev("disk", "card-format dos")
        super().handle_disk(conn, payload)

    def gauge_log(self, index, dump_time):
        """The binary loudness log of engine `index` (0-based), or None when it does not run Zoisite:
        the 132-byte header from the engine's descriptors and preset, then one short-term value
        per second in hundredths of LUFS."""
        engine = index + 1
        if not 1 <= engine <= self.state.engines or self.state.algorithm(engine) != gauge_engine.ZOISITE:
            return None
        gauge, _ = self.gauge(engine)
        d = gauge.descriptors
        modes = ("0.4 sec", "3 sec", "4 sec", "5 sec", "10 sec")
        mode = self.state.get(engine, gauge_engine.ZOISITE, 18)
        block = self.state.engine_block(engine)
        name = bytes(block[:32]).split(b"\0", 1)[0].decode("latin-1")
        major, minor = divmod(self.state.get(6, 127, 64) & 0xFFFF, 256)
        fields = types.SimpleNamespace(
            program=d[32], maximum=d[35], range=d[33], true_peak=d[36], clock_interrupted=self.gauge_log_clock,
            firmware=(major << 8) | minor, preset_name=name, edited=False, preset_number="U1.%d" % engine,
            max_mode=modes[mode] if 0 <= mode < len(modes) else "", engine=index)
        values = [int(d[34] * 10 + 300 * math.sin(i / 9.0)) for i in range(self.gauge_log_seconds)]
        stream = struct.pack("<%dh" % len(values), *values)
        return loudness_log_make.frame_header(fields, len(stream)) + stream

    def come_back(self):
        """Ends a reboot at once: the frame listens again."""
        if self.reboot_handle is None:
            return False
        self.reboot_handle.cancel()
        self.reboot_handle = None
        asyncio.get_running_loop().create_task(self.start())
        return True

    # -- helpers -----------------------------------------------------------------

    @property
    def unit(self):
        return self.state.sysex_id

    def msg(self, builder, *args):
        return builder(*args, unit=self.unit, model=self.cfg.model)

    def midi_to_all(self, data):
        n = 0
        for c in self.conns(wire.SVC_MIDI):
            self.send_midi(c, data)
            n += 1
        return n

    def dropped(self, stage):
        left = self.drop_stage.get(stage)
        if not left:
            return False
        if left > 0:
            self.drop_stage[stage] = left - 1
        self.ev("midi", "drop-stage %d" % stage)
        return True

    def transfer_stalled(self):
        if self.stall_after is None:
            return False
        if self.transfer_count >= self.stall_after:
            self.ev("midi", "stalled")
            return True
        self.transfer_count += 1
        return False

    # -- meters ------------------------------------------------------------------

    def on_meter_datagram(self, svc, data, addr):
        if svc != wire.SVC_METER:
            return super().on_meter_datagram(svc, data, addr)
        self.log.write("RX", self.cfg.index, "meter", data.hex())
        if self.down:
            return
        logon = wire.parse_meter_logon(data)
        if logon is None:
            self.ev("meter", "ignored %d bytes from %s:%d" % (len(data), addr[0], addr[1]))
            return
        if self.meters_never:
            self.ev("meter", "logon-ignored %s:%d" % addr[:2])
            return
        targets = self.meter_targets.setdefault(svc, {})
        dest = (addr[0], self.opts.meter_port or addr[1])
        # The frame's log-on word is the meter selection: 0 stops the stream, anything else starts it.
        if logon["value"] != 0:
            targets[dest] = None
            self.ev("meter", "logon %s:%d sel=0x%04x" % (dest[0], dest[1], logon["value"]))
        else:
            targets.pop(dest, None)
            self.ev("meter", "logoff %s:%d" % dest)

    def meter_burst(self, svc):
        if svc != wire.SVC_METER:
            return super().meter_burst(svc)
        if self.meter_silence or self.meters_never:
            return []
        # Bit 10 asks for the outputs too (the program asks for it while its inputs or outputs are
        # not shown): their clip flags light the frame's lamps whatever page is open, and the stream
        # keeps the meter link alive.
        mask = self.mask | (1 << 1 if self.mask & (1 << 10) else 0)
        kinds = [k for k in range(10) if mask & (1 << k)
                 and not (2 <= k <= 5 and k - 2 >= self.state.engines)
                 and not (6 <= k <= 9 and k - 6 >= self.state.engines)]
        if not kinds:
            return []
        n = self.meter_counter
        out = []
        levels = self.level_words()
        for kind in kinds:
            size = 128 if kind >= 6 else 16
            fixed = self.meter_fixed.get(kind)
            if kind >= 6:
                gauge = self.gauge_words(kind - 5) or levels.get(kind, {}) or self.processing_words(kind - 5)
                pins = self.engine_pins.get(kind - 5)
                if pins:
                    gauge = dict(gauge)
                    gauge.update(pins)
            else:
                gauge = levels.get(kind, {})
            triples = []
            for i in range(size):
                if i in gauge and fixed is None:
                    v = gauge[i]
                elif fixed is not None:
                    v = fixed[i] if i < len(fixed) else fixed[-1]
                else:
                    v = (n * 7 + i * 13 + kind * 29) % 552 - 480 if kind < 6 else (n + i) % 100
                clip = (kind, i) in self.meter_clip
                triples.append((i, v, clip))
            out.append(wire.frame(svc, self.msg(fc.meter_message, kind, triples)))
        out.append(wire.frame(svc, bytes((0xFE,))))
        return out

    def level_words(self):
        """{kind: {id: value}} of the engines running Malachite or Beryl, each advanced by one burst:
        their level words (kind 2 + index) and algorithm meters (kind 6 + index); and the level words
        of the engines with channel levels (algo_engine.CHANNELS)."""
        out = {}
        for e in range(1, self.state.engines + 1):
            channels = self.advanced_model(self.channels, e, algo_engine.CHANNELS, algo_engine.ChannelLevels)
            if channels is not None:
                out[1 + e] = channels.words()
            engine = self.advanced_model(self.levels, e, level_engine.ALGORITHMS, level_engine.LevelEngine)
            if engine is None:
                continue
            out[1 + e] = engine.level_words()
            out[5 + e] = engine.words()
        return out

    def gauge_words(self, engine):
        """The loudness words of an engine running a loudness meter, advanced by one burst; {} otherwise."""
        gauge = self.advanced_model(self.gauges, engine, gauge_engine.ALGORITHMS, self.make_gauge)
        return gauge.words() if gauge is not None else {}

    @staticmethod
    def make_gauge(algorithm):
        return gauge_engine.GaugeEngine(algorithm=algorithm)

    def gauge(self, engine):
        """(the engine's loudness meter or None, whether it was made just now)."""
        return self.engine_model(self.gauges, engine, gauge_engine.ALGORITHMS, self.make_gauge)

    def processing_words(self, engine):
        """The processing meter words of an engine running an algorithm of algo_engine.METERS,
        advanced by one burst; {} otherwise."""
        meters = self.advanced_model(self.processing, engine, algo_engine.METERS, algo_engine.AlgoMeters)
        return meters.words() if meters is not None else {}

    def advanced_model(self, models, engine, algorithms, make):
        """engine_model's model moved on by one burst unless it was made just now; or None."""
        model, fresh = self.engine_model(models, engine, algorithms, make)
        if model is not None and not fresh:
            model.advance()
        return model

    def engine_model(self, models, engine, algorithms, make):
        """(the model in `models` of the engine's running algorithm, or None when `algorithms` has
        none for it; whether it was made just now). A model of another algorithm is dropped."""
        algorithm = self.state.algorithm(engine)
        if algorithm not in algorithms:
            models.pop(engine, None)
            return None, False
        model = models.get(engine)
        if model is not None and model.algorithm == algorithm:
            return model, False
        model = models[engine] = make(algorithm)
        return model, True

    def set_meters_never(self, on):
        self.meters_never = on
        if on:
            self.meter_targets.pop(wire.SVC_METER, None)

    def send_error_words(self, svc):
        """Input that sets the program's service error words: a frame longer than the MIDI
        service's maximum; an empty meter datagram (a closed socket to the program)."""
        if svc == "midi":
            for c in self.conns(wire.SVC_MIDI):
                c.send(wire.frame_header(wire.SVC_MIDI, wire.max_payload(wire.SVC_MIDI) + 1))
            return len(self.conns(wire.SVC_MIDI))
        proto = self.udp.get(wire.SVC_METER)
        if proto is None or proto.transport is None:
            return 0
        # asyncio drops empty datagrams; a duplicate of the service's socket sends them.
        ts = proto.transport.get_extra_info("socket")
        targets = list(self.meter_targets.get(wire.SVC_METER, {}))
        with socket.socket(ts.family, ts.type, fileno=os.dup(ts.fileno())) as sock:
            for addr in targets:
                sock.sendto(b"", addr)
                self.log.write("TX", self.cfg.index, "meter", "(empty)")
        return len(targets)

    # -- the MIDI service ----------------------------------------------------------

    def handle_sysex(self, conn, msg):
        head = sx.parse_header(msg)
        if head is None:
            return
        unit, model, cmd = head
        if model != self.cfg.model:
            self.ev("midi", "other-model 0x%02x" % model)
            return
        canned = self.canned.get((wire.SVC_MIDI, cmd))
        if canned:
            return super().handle_sysex(conn, msg)
        decoded = fc.decode(msg)
        if decoded is None:
            self.ev("midi", "bad-message %s" % msg.hex())
            return
        name, f = decoded
        self.counts[name] = self.counts.get(name, 0) + 1
        handler = getattr(self, "on_" + name.replace("-", "_"), None)
        if handler is None:
            self.ev("midi", "unhandled %s" % name)
            return
        handler(conn, f)

    def reply(self, conn, data):
        self.send_midi(conn, data)

    def on_G(self, conn, f):
        t, g, first, count = f["type"], f["group"], f["first"], f["count"]
        self.ev("midi", "G %d:%d:%d+%d" % (t, g, first, count))
        count = min(count, 256 - first) if first < 256 else 0
        if count <= 0:
            return
        values = [self.state.get(t, g, first + i) for i in range(count)]
        self.reply(conn, self.msg(fc.param_dump, t, g, first, values))

    def on_E(self, conn, f):
        t, first, count = f["type"], f["first"], f["count"]
        self.ev("midi", "E %d:%d+%d" % (t, first, count))
        if first == 0:
            if (t == 6 and self.dropped(0)) or (t == 0 and self.dropped(1)):
                return
            block = self.state.block(t)
            if block is not None:
                self.reply(conn, self.msg(fc.preset_data, t, 0, block))
            return
        for n in range(first, first + max(count, 1)):
            if self.transfer_stalled():
                return
            block = self.state.preset_block(t, n)
            if block is None:
                self.reply(conn, self.msg(fc.range_end, t, n, 1))
            else:
                self.reply(conn, self.msg(fc.preset_data, t, n, block))

    def on_I(self, conn, f):
        t, b = f["type"], f["bank"]
        self.ev("midi", "I %d:%d" % (t, b))
        stage = {0: 2, 5: 3}.get(t, 4)
        if self.dropped(stage):
            return
        info = self.state.bank_info(t, b)
        self.reply(conn, self.msg(fc.bank_info, t, b * 128 + 1, info))

    def on_F(self, conn, f):
        t, first, count, length = f["type"], f["first"], f["count"], f["length"]
        self.ev("midi", "F %d:%d+%d len=%d" % (t, first, count, length))
        stage = {0: 5, 5: 6}.get(t, 7)
        if self.dropped(stage):
            return
        run = None
        for n in range(first, first + count):
            block = self.state.preset_block(t, n)
            if block is None:
                if run is None:
                    run = n
                continue
            if run is not None:
                self.reply(conn, self.msg(fc.range_end, t, run, n - run))
                run = None
            header = block[:min(length, 200, len(block))]
            self.reply(conn, self.msg(fc.preset_header, t, n, length, header))
        if run is not None:
            self.reply(conn, self.msg(fc.range_end, t, run, first + count - run))

    def on_C(self, conn, f):
        t, first, count = f["type"], f["first"], f["count"]
        self.ev("midi", "C %d:%d+%d" % (t, first, count))
        for n in range(first, first + count):
            if self.state.occupied(t, n):
                self.reply(conn, self.msg(fc.preset_text, t, n, self.state.info_text(t, n)))

    def on_O(self, conn, f):
        self.ev("midi", "O %d" % f["n"])

    def on_J(self, conn, f):
        self.mask = f["mask"]
        self.ev("midi", "J 0x%06x" % self.mask)
        if self.error_after_j:
            svc, self.error_after_j = self.error_after_j, None
            self.send_error_words(svc)
            self.ev("midi", "error-words %s" % svc)

    def preset_rule(self, name):
        """Takes one use of a preset-command fault switch ("silent" or "answer"); its value or None."""
        rule = self.preset_rules.get(name)
        if rule is None:
            return None
        value, left = rule
        if left > 0:
            left -= 1
            if left == 0:
                del self.preset_rules[name]
            else:
                self.preset_rules[name] = (value, left)
        return value

    def on_L(self, conn, f):
        t, n, command, value = f["type"], f["number"], f["command"], f["value"]
        self.ev("midi", "L %d:%d cmd=%d value=%d" % (t, n, command, value))
        st = self.state
        status, result = 1, 0
        if command in (0, 1, 2):
            if self.preset_rule("silent") is not None:
                self.ev("midi", "unanswered L %d:%d cmd=%d" % (t, n, command))
                return
            forced = self.preset_rule("answer")
            if forced is not None and forced not in (0, 1):
                # A refusal changes nothing on the frame.
                self.ev("midi", "refused L %d:%d cmd=%d result=%d" % (t, n, command, forced))
                self.reply(conn, self.msg(fc.preset_ack, t, n, command, 0, forced))
                return
        else:
            forced = None
        if command == 0:
            block = st.preset_block(t, n)
            if block is None or t not in LIBRARY:
                # Result 1 reads as success; 2 is the frame's "could not load".
                status, result = 0, RECALL_NOT_LOADED
            else:
                st.set_block(t, block)
        elif command == 1:
            block = st.block(t)
            if block is None or not st.store_preset(t, n, block):
                status, result = 0, RECALL_NOT_LOADED
        elif command == 2:
            # Deleting an empty slot leaves it empty: done, so a bank upload can step past it.
            if n != 0 and LIBRARY.get(t) is None:
                status, result = 0, RECALL_NOT_LOADED
            elif n != 0:
                st.delete_preset(t, n)
            if self.transfer_stalled():
                return
        elif command == 3:
            block = st.block(t)
            if block is None or (1 <= t <= 4 and t > st.engines):
                self.ev("midi", "midi-out none %d" % t)
                return
            # The dump goes to the frame's MIDI output port; the program gets the same block.
            self.midi_out.append(t)
            self.ev("midi", "midi-out dump %d bytes=%d" % (t, len(block)))
            self.reply(conn, self.msg(fc.preset_data, t, 0, block))
            return
        else:
            status, result = 0, 2
        if forced is not None and status == 1:
            result = forced
        self.reply(conn, self.msg(fc.preset_ack, t, n, command, status, result))

    def on_M(self, conn, f):
        self.last_media = f
        self.ev("midi", "M medium=%d type=%d cmd=%d value=%d data=%s"
                % (f["medium"], f["type"], f["command"], f["value"], f["data"].hex()))
        args = (f["medium"], f["type"], f["command"], f["value"])
        self.reply(conn, self.msg(fc.media_result, *args, 1, 50))
        forced = self.media_rule(f["command"])
        if forced is not None:
            code = forced
            self.ev("midi", "media-failed cmd=%d code=%d" % (f["command"], code))
        elif f["command"] == NET_CARD_RESET:
            code = frame_media.DONE
            self.ev("midi", "net-card-reset")
            # Not tied to the connection: the reset drops it.
            asyncio.get_running_loop().call_later(0.2, self.reboot, self.opts.net_reset_ms)
        else:
            self.media.unit, self.media.model = self.unit, self.cfg.model
            code = self.media.run(f["medium"], f["type"], f["command"], bytes(f["data"]))
            for text in self.media.events:
                self.ev("midi", text)
            self.media.events.clear()
            if code != frame_media.DONE:
                self.ev("midi", "media-failed cmd=%d code=%d" % (f["command"], code))
        self.reply(conn, self.msg(fc.media_result, *args, code, 100 if code == frame_media.DONE else 50))

    def media_rule(self, command):
        """The forced result of a media command (switch `media-fail`), or None."""
        for key in (command, "any"):
            rule = self.media_fail.get(key)
            if rule is None:
                continue
            code, left = rule
            if left > 0:
                if left == 1:
                    del self.media_fail[key]
                else:
                    self.media_fail[key] = (code, left - 1)
            return code
        return None

    def on_param(self, conn, f):
        t, g, first = f["type"], f["group"], f["first"]
        before = self.engine_algorithm(t)
        copies = algo_engine.LINK_COPIES.get(g) if g == before else None
        linked_before = self.state.get(t, g, copies[1]) if copies else None
        for i, v in enumerate(f["values"]):
            pid = first + i
            self.written[(t, g, pid)] = v
            if not self.state.set(t, g, pid, v):
                self.ev("midi", "outside %d:%d:%d" % (t, g, pid))
        self.ev("midi", "write %d:%d:%d %s" % (t, g, first, ",".join(str(v) for v in f["values"])))
        if t == 6:
            self.system_written(g, first, f["values"])
        self.engine_switched(t, before)
        linked = self.state.get(t, g, copies[1]) if copies else None
        if copies and self.engine_algorithm(t) == g and linked != linked_before and linked in copies[2]:
            self.link_copy(t, g, copies[0], copies[2][linked])
        if g == before and g in algo_engine.UPMIX_EQ:
            self.upmix_follow(t, g, set(range(first, first + len(f["values"]))))
        if g == before == algo_engine.PYRITE:
            for i, v in enumerate(f["values"]):
                self.pyrite_written(t, first + i, v)

    def pyrite_written(self, t, pid, value):
        """A Pyrite engine's answer to a noise-print switch: its status word (66), reported."""
        engine = self.pyrite.setdefault(t, algo_engine.PyritePrint())
        g = algo_engine.PYRITE
        status = engine.written(pid, value, self.state.get(t, g, algo_engine.PYRITE_STATUS))
        if status is None:
            return
        self.pyrite_status(t, status)
        if status == algo_engine.CALCULATING and self.opts.pyrite_ms > 0:
            asyncio.get_running_loop().call_later(self.opts.pyrite_ms / 1000.0, self.pyrite_calculated, t)

    def pyrite_calculated(self, t):
        engine = self.pyrite.get(t)
        g = algo_engine.PYRITE
        if engine is None or self.engine_algorithm(t) != g \
                or self.state.get(t, g, algo_engine.PYRITE_STATUS) != algo_engine.CALCULATING:
            return
        self.pyrite_status(t, engine.calculated())

    def pyrite_status(self, t, status):
        self.ev("midi", "pyrite status %d %d" % (t, status))
        self.send_params(t, algo_engine.PYRITE, algo_engine.PYRITE_STATUS, [status])

    def upmix_follow(self, t, g, changed):
        """An up-mixer engine keeps each band's filter choice and its type and width in step
        (algo_engine.upmix_follow) and reports each value it changed in turn."""
        for pid, v in algo_engine.upmix_follow(g, lambda i: self.state.get(t, g, i), changed):
            self.ev("midi", "upmix follow %d:%d:%d %d" % (t, g, pid, v))
            self.send_params(t, g, pid, [v])

    def engine_algorithm(self, t):
        return self.state.algorithm(t) if 1 <= t <= 4 else None

    def link_copy(self, t, g, name, blocks):
        """An engine whose algorithm copies settings on linking (algo_engine.LINK_COPIES) copies and
        reports each block of the link value the program has just set."""
        for first, count, target in blocks:
            self.ev("midi", "%s copy %d:%d %d+%d to %d" % (name, t, g, first, count, target))
            self.send_params(t, g, target, [self.state.get(t, g, first + i) for i in range(count)])

    def engine_switched(self, t, before):
        """An engine that took another algorithm reports the fader defaults it knows for it
        (34..39), and the start settings it loaded for it (ids 0..255, four dumps of 64), so that
        the program reads the new algorithm's values instead of the old one's words."""
        algorithm = self.engine_algorithm(t)
        if algorithm == before:
            return
        if algorithm in self.state.fader_defaults:
            words = self.state.fader_default_words(t)
            self.ev("midi", "report %d:0:34 %s" % (t, ",".join(str(v) for v in words)))
            self.midi_to_all(self.msg(fc.param_dump, t, 0, 34, words))
        if algorithm in level_engine.DEFAULTS or algorithm in algo_engine.DEFAULTS:
            self.ev("midi", "report %d:%d:0+256" % (t, algorithm))
            for first in range(0, 256, 64):
                values = [self.state.get(t, algorithm, first + i) for i in range(64)]
                self.midi_to_all(self.msg(fc.param_dump, t, algorithm, first, values))

    def system_written(self, g, first, values):
        """The frame acts on a system write and reports the values it changed in turn."""
        sent = self.system.written(g, first, values)
        for text in self.system.events:
            self.ev("midi", text)
        self.system.events.clear()
        for g2, pid, vals in sent:
            self.ev("midi", "report 6:%d:%d %s" % (g2, pid, ",".join(str(v) for v in vals)))
            self.midi_to_all(self.msg(fc.param_dump, 6, g2, pid, vals))
        if g == 127 and first < frame_system.IDENTIFIER_LENGTH:
            name = self.system.identifier()
            if name and name != self.cfg.name:
                # The identifier is the frame's name on the network: discovery answers with it.
                self.cfg.name = name
                self.ev("midi", "identifier %s" % name)

    def on_preset_data(self, conn, f):
        t, n = f["type"], f["number"]
        self.ev("midi", "store %d:%d" % (t, n))
        if self.transfer_stalled():
            return
        if n == 0:
            self.state.set_block(t, f["block"])
            return
        ok = self.state.store_preset(t, n, f["block"])
        self.reply(conn, self.msg(fc.preset_ack, t, n, 1, 1 if ok else 0, 0 if ok else 1))

    # -- the time-code reader ---------------------------------------------------------

    def timecode_run(self, on, start=None):
        if start is not None:
            self.tc = list(start)
        self.tc_running = on
        if self.tc_handle is not None:
            self.tc_handle.cancel()
            self.tc_handle = None
        if on:
            self.timecode_tick()

    def timecode_tick(self):
        """While the reader is enabled (6, 0, 38) the frame reports each frame of the running time
        code as (6, 0, 40..43) at the frame rate (6, 0, 39)."""
        self.tc_handle = None
        if not self.tc_running:
            return
        rate = self.state.get(6, 0, 39)
        fps, period = TIMECODE_RATES[rate if 0 <= rate < len(TIMECODE_RATES) else 1]
        if self.state.get(6, 0, 38) == 1 and not self.down:
            self.midi_to_all(self.msg(fc.param_dump, 6, 0, 40, list(self.tc)))
            h, m, sec, fr = self.tc
            fr += 1
            if fr >= fps:
                fr, sec = 0, sec + 1
            if sec >= 60:
                sec, m = 0, m + 1
            if m >= 60:
                m, h = 0, (h + 1) % 24
            self.tc = [h, m, sec, fr]
        self.tc_handle = asyncio.get_running_loop().call_later(period, self.timecode_tick)

    # -- unsolicited messages --------------------------------------------------------

    def send_params(self, t, g, first, values):
        """Stores values on the frame and sends them to the program as one 0x22 message."""
        before = self.engine_algorithm(t)
        for i, v in enumerate(values):
            self.state.set(t, g, first + i, v)
        sent = self.midi_to_all(self.msg(fc.param_dump, t, g, first, values))
        self.engine_switched(t, before)
        return sent


def _report_bytes(size, seed):
    return bytes((seed + i) & 0xFF for i in range(size))


class FrameController(Controller):
    """net_device's control commands plus the frame's own."""

    def apply(self, d, cmd, args):
        if not isinstance(d, FrameDevice):
            return super().apply(d, cmd, args)
        if cmd == "param":
            t, g, first = _int(args[0]), _int(args[1]), _int(args[2])
            values = [_int(v) for v in args[3:]]
            if not values:
                raise ValueError("no values")
            before = d.engine_algorithm(t)
            sent = d.send_params(t, g, first, values)
            if g == before and g in algo_engine.UPMIX_EQ:
                d.upmix_follow(t, g, set(range(first, first + len(values))))
            return "sent=%d" % sent
        if cmd == "param-quiet":
            t, g, first = _int(args[0]), _int(args[1]), _int(args[2])
            for i, v in enumerate(args[3:]):
                d.state.set(t, g, first + i, _int(v))
            return None
        if cmd == "get":
            key = (_int(args[0]), _int(args[1]), _int(args[2]))
            if key not in d.written:
                raise ValueError("%d:%d:%d never written" % key)
            return "value=%d" % d.written[key]
        if cmd == "value":
            t, g, first = _int(args[0]), _int(args[1]), _int(args[2])
            if len(args) == 3:
                return "value=%d" % d.state.get(t, g, first)
            count, step = _int(args[3]), _int(args[4]) if len(args) > 4 else 1
            if not 1 <= count <= 256 or step < 1:
                raise ValueError("value T G FIRST [COUNT 1..256 [STEP 1..]]")
            return "values=%s" % ",".join(str(d.state.get(t, g, first + k * step)) for k in range(count))
        if cmd == "pyrite-fault":
            engine, fault = _int(args[0]), args[1] if len(args) > 1 else ""
            if not 1 <= engine <= 4 or fault not in ("none", "error", "unknown"):
                raise ValueError("pyrite-fault ENGINE none|error|unknown")
            d.pyrite.setdefault(engine, algo_engine.PyritePrint()).fault = None if fault == "none" else fault
            return None
        if cmd == "pyrite-end":
            engine = _int(args[0]) if args else 0
            if not 1 <= engine <= 4:
                raise ValueError("pyrite-end ENGINE")
            d.pyrite_calculated(engine)
            return None
        if cmd == "clock-lock":
            values = [_int(args[0])] + ([_int(args[1])] if len(args) > 1 else [])
            return "sent=%d" % d.send_params(6, 0, 36, values)
        if cmd == "power":
            return "sent=%d" % d.send_params(6, 0, 48, [_int(args[0])])
        if cmd == "card-inputs":
            slot = _int(args[0])
            values = [_int(v) for v in args[1:5]]
            if not 0 <= slot <= 3 or not values:
                raise ValueError("card-inputs SLOT S0 [S1 S2 S3]")
            return "sent=%d" % d.send_params(6, 11 + slot, 22, values)
        if cmd == "timecode":
            return "sent=%d" % d.send_params(6, 0, 40, [_int(v) for v in args[:4]])
        if cmd in ("engine-report", "engine-status"):
            size = fc.ENGINE_REPORT_SIZE if cmd == "engine-report" else fc.ENGINE_STATUS_SIZE
            engine, value = _int(args[0]), _int(args[1])
            for opt in args[2:]:
                if opt.startswith("len="):
                    size = _int(opt[4:])
            build = fc.engine_report if cmd == "engine-report" else fc.engine_status
            return "sent=%d" % d.midi_to_all(d.msg(build, engine, value, _report_bytes(size, engine)))
        if cmd == "media-result":
            command, code, progress = _int(args[0]), _int(args[1]), _int(args[2])
            medium = _int(args[3]) if len(args) > 3 else 1
            return "sent=%d" % d.midi_to_all(d.msg(fc.media_result, medium, 0, command, 1, code, progress))
        if cmd == "meters-never":
            d.set_meters_never(_onoff(args))
            return None
        if cmd == "meter-silence":
            d.meter_silence = _onoff(args)
            return None
        if cmd == "meter-values":
            d.meter_fixed[_int(args[0])] = [_int(v) for v in args[1:]] or None
            if not args[1:]:
                d.meter_fixed.pop(_int(args[0]), None)
            return None
        if cmd == "engine-meter":
            engine = _int(args[0]) if args else 0
            if not 1 <= engine <= 4 or len(args) < 2:
                raise ValueError("engine-meter ENGINE ID=V... | engine-meter ENGINE off")
            if args[1:] == ["off"]:
                d.engine_pins.pop(engine, None)
                return None
            pins = d.engine_pins.setdefault(engine, {})
            for word in args[1:]:
                pid, _, value = word.partition("=")
                if not 0 <= _int(pid) <= 127 or not value:
                    raise ValueError("engine-meter ENGINE ID=V... (ID 0..127)")
                pins[_int(pid)] = _int(value)
            return None
        if cmd == "gauge-reset":
            gauge = d.gauges.get(_int(args[0]))
            if gauge is None:
                raise ValueError("engine %s runs no loudness radar" % args[0])
            gauge.clear()
            return "resets=%d" % gauge.resets
        if cmd == "gauge-descriptor":
            gauge, _ = d.gauge(_int(args[0]))
            if gauge is None:
                raise ValueError("engine %s runs no loudness meter" % args[0])
            what = args[1] if args[1] in ("state", "steady") else _int(args[1])
            gauge.set_descriptor(what, _int(args[2]))
            return None
        if cmd == "meter-clip":
            key = (_int(args[0]), _int(args[1]))
            if _onoff(args[2:]):
                d.meter_clip.add(key)
            else:
                d.meter_clip.discard(key)
            return None
        if cmd == "error-words":
            if args[0] not in ("midi", "meter"):
                raise ValueError("expected midi|meter")
            return "sent=%d" % d.send_error_words(args[0])
        if cmd == "drop-stage":
            stage = _int(args[0])
            count = -1 if len(args) > 1 and args[1] == "always" else (_int(args[1]) if len(args) > 1 else 1)
            d.drop_stage[stage] = count
            return None
        if cmd == "drop-clear":
            d.drop_stage.clear()
            return None
        if cmd == "stall-transfer":
            on = _onoff(args[:1])
            after = 1
            for opt in args[1:]:
                if opt.startswith("after="):
                    after = _int(opt[6:])
            d.stall_after = after if on else None
            d.transfer_count = 0
            return None
        if cmd in ("preset-result", "preset-silent"):
            name = "answer" if cmd == "preset-result" else "silent"
            rest = args[1:] if cmd == "preset-result" else args
            if cmd == "preset-result" and args[:1] == ["off"] or rest[:1] == ["off"]:
                d.preset_rules.pop(name, None)
                return None
            code = (_int(args[0]) & 0x7F) if cmd == "preset-result" else 0
            mode = rest[0] if rest else "once"
            if mode not in ("once", "always"):
                raise ValueError("expected once|always|off")
            d.preset_rules[name] = (code, 1 if mode == "once" else -1)
            return None
        if cmd == "timecode-run":
            on = _onoff(args[:1])
            start = [_int(v) for v in args[1:5]] if len(args) >= 5 else None
            d.timecode_run(on, start)
            return None
        if cmd == "midi-out":
            if args[:1] == ["clear"]:
                d.midi_out.clear()
                return None
            return "[%s]" % " ".join(str(t) for t in d.midi_out)
        if cmd == "clock-external":
            return "sent=%d" % sum(d.send_params(6, 0, pid, [v]) for pid, v in d.system.set_external(_int(args[0])))
        if cmd == "sync-sticky":
            slot = _int(args[0])
            if _onoff(args[1:]):
                d.system.sticky_sync.add(slot)
            else:
                d.system.sticky_sync.discard(slot)
            return None
        if cmd == "label":
            if args[0] not in ("in", "out") or not 1 <= _int(args[1]) <= 16:
                raise ValueError("label in|out 1..16 TEXT")
            g = (21 if args[0] == "in" else 41) + _int(args[1]) - 1
            raw = " ".join(args[2:]).encode("latin-1", "replace")[:frame_system.LABEL_LENGTH]
            values = list(raw) + [0] * (frame_system.LABEL_LENGTH - len(raw))
            return "sent=%d" % d.send_params(6, g, 0, values)
        if cmd == "identifier":
            text = " ".join(args).encode("latin-1", "replace")[:frame_system.IDENTIFIER_LENGTH - 1]
            values = list(text) + [0] * (frame_system.IDENTIFIER_LENGTH - len(text))
            sent = d.send_params(6, 127, 0, values)
            d.cfg.name = text.decode("latin-1")
            return "sent=%d" % sent
        if cmd == "media-fail":
            if args[:1] == ["off"]:
                d.media_fail.clear()
                return None
            key = "any" if args[0] == "any" else _int(args[0])
            mode = args[2] if len(args) > 2 else "once"
            if mode not in ("once", "always"):
                raise ValueError("media-fail CMD|any CODE [once|always] | media-fail off")
            d.media_fail[key] = (_int(args[1]) & 0x7F, 1 if mode == "once" else -1)
            return None
        if cmd == "preset-clear":
            if not d.state.delete_preset(_int(args[0]), _int(args[1])):
                raise ValueError("no such preset")
            return None
        if cmd == "upload-fail":
            if args == ["clear"]:
                d.upload.fail.clear()
            else:
                d.upload.fail[_int(args[0])] = _int(args[1]) & 0xFF
            return None
        if cmd in ("upload-ctl-create", "upload-stay-down", "upload-ctl-stall", "upload-log"):
            attr = {"upload-ctl-create": "creates_ctl", "upload-stay-down": "stay_down",
                    "upload-ctl-stall": "ctl_stall", "upload-log": "write_log"}[cmd]
            setattr(d.upload, attr, _onoff(args))
            return None
        if cmd == "gauge-log-seconds":
            d.gauge_log_seconds = max(0, _int(args[0]))
            return None
        if cmd == "gauge-log-types":
            d.upload.gauge_types = (_int(args[0]) & 0xFF, _int(args[1]) & 0xFF)
            return None
        if cmd in ("gauge-log-abort", "gauge-log-absent"):
            setattr(d.upload, "gauge_" + cmd.split("-")[-1], _onoff(args))
            return None
        if cmd == "gauge-log-clock-interrupted":
            d.gauge_log_clock = _onoff(args)
            return None
        if cmd == "upload-come-back":
            if not d.come_back():
                raise ValueError("the frame is up")
            return None
        if cmd == "upload-session":
            u = d.upload
            left = ",".join(str(f[0]) for f in u.installing) if u.installing else "-"
            return "[session=%s code=%s length=%s ctl=%s programmed=%s installing=%s finished=%d]" % (
                u.session or "-", u.ctl_code, u.image_length, u.created_ctl or "-",
                "-" if u.programmed is None else "%s+%s" % u.programmed, left, u.finished)
        if cmd == "count":
            return "count=%d" % d.counts.get(args[0], 0)
        if cmd == "frame-status":
            return "[unit=%d model=0x%02x mask=0x%06x engines=%d]" % (d.unit, d.cfg.model, d.mask, d.state.engines)
        return super().apply(d, cmd, args)


FRAME_HELP = """frame commands: param T G ID V... (stored and sent) | param-quiet T G ID V... | get T G ID (last
written by the program) | value T G ID [COUNT [STEP]] | clock-lock RATE [DETECTED] | power V | card-inputs SLOT S0..S3 |
timecode H M S F | engine-report E V [len=N] | engine-status E V [len=N] | media-result CMD CODE PROGRESS [MEDIUM] |
meters-never on|off | meter-silence on|off | meter-values KIND [V...] | meter-clip KIND INDEX on|off |
engine-meter E ID=V... | engine-meter E off | gauge-reset E | gauge-descriptor E KIND|state|steady V |
error-words midi|meter | drop-stage N [COUNT|always] | drop-clear | stall-transfer on|off [after=N] |
preset-result CODE [once|always] | preset-result off | preset-silent [once|always|off] |
media-fail CMD|any CODE [once|always] | media-fail off | midi-out [clear] |
clock-external RATE | sync-sticky SLOT on|off | timecode-run on|off [H M S F] | label in|out N TEXT | identifier TEXT |
preset-clear T N | count NAME | frame-status | upload-fail CMD STATUS|clear | upload-ctl-create on|off |
upload-stay-down on|off | upload-come-back | upload-ctl-stall on|off | upload-log on|off | upload-session |
gauge-log-seconds N | gauge-log-types F T | gauge-log-abort on|off | gauge-log-absent on|off |
gauge-log-clock-interrupted on|off"""


def _stage_arg(text):
    stage, _, count = text.partition(":")
    return int(stage), (-1 if count == "always" else int(count) if count else 1)


def _algorithms_arg(text):
    algorithms = tuple(int(a) for a in text.split(","))
    if not 1 <= len(algorithms) <= 4 or not all(0 <= a <= 49 for a in algorithms):
        raise argparse.ArgumentTypeError("one to four algorithm numbers 0..49")
    return algorithms


def _start_value_arg(text):
    """T:G:ID=V[,V...] -> (type, group, first id, values)."""
    try:
        where, _, values = text.partition("=")
        t, g, pid = (int(x, 0) for x in where.split(":"))
        vals = [int(v, 0) for v in values.split(",")]
    except ValueError:
        raise argparse.ArgumentTypeError("not T:G:ID=V[,V...]: %s" % text)
    return t, g, pid, vals


def read_fader_defaults(path):
    """{algorithm: six parameter ids} from a file of lines 'ALGORITHM ID1 .. ID6' (-1 none; '#' a comment)."""
    out = {}
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
    except OSError as exc:
        raise argparse.ArgumentTypeError(str(exc))
    for number, line in enumerate(lines, 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        try:
            values = [int(w) for w in words]
        except ValueError:
            values = []
        if len(values) != 1 + FADERS or not 0 <= values[0] <= 49 or not all(-1 <= v <= 16383 for v in values[1:]):
            raise argparse.ArgumentTypeError("%s:%d: not 'ALGORITHM ID1 .. ID6'" % (path, number))
        out[values[0]] = tuple(values[1:])
    return out


def _card_arg(text):
    slot, _, kind = text.partition("=")
    return int(slot), int(kind, 0)


def frame_parser():
    p = argparse.ArgumentParser(
        description=__doc__.splitlines()[0], add_help=False,
        epilog="Every option of net_device.py is taken as well (--bind, --port, --log, --control, ...).")
    p.add_argument("--help", action="store_true")
    p.add_argument("--edition", choices=sorted(EDITIONS), default="condor",
                   help="name tag and model byte (0x46; 0x4D for kite and merlin)")
    p.add_argument("--engines", type=int, choices=(2, 3, 4),
                   help="DSP engines of the frame (default 4; merlin 2, merlingen2 3)")
    p.add_argument("--sysex-id", type=lambda t: int(t, 0), default=0,
                   help="the frame's SysEx device id (system block byte 223; the unit byte of its messages)")
    p.add_argument("--version", default="4.30", help="software version MAJOR.MINOR, (6, 127, 64)")
    p.add_argument("--banks", default="0,1,32", help="bank numbers of every library (default 0,1,32)")
    p.add_argument("--bank-size", type=int, default=128, help="presets per bank")
    p.add_argument("--category", type=lambda t: int(t, 0), default=0,
                   help="category mask of the factory engine banks")
    p.add_argument("--net-reset-ms", type=int, default=1000,
                   help="how long the frame is away after a reset of its network card")
    p.add_argument("--pyrite-ms", type=int, default=500,
                   help="how long a Pyrite engine calculates its noise model (ms); 0: until `pyrite-end`")
    p.add_argument("--card-banks", type=int, default=2,
                   help="banks per library that a memory-card format makes (from bank 64 on)")
    p.add_argument("--card", type=_card_arg, action="append", default=[], help="SLOT=TYPE: a card in a slot")
    p.add_argument("--meter-port", type=int, default=5017,
                   help="port the meters go to on the program's address (0: the log-on's source port)")
    p.add_argument("--meters-never", action="store_true", help="log-ons are ignored; no meters at all")
    p.add_argument("--meter-silence", action="store_true", help="log-ons are taken; no meter data is sent")
    p.add_argument("--error-words", choices=("midi", "meter"),
                   help="after the first 'J': input that sets the program's service error words")
    p.add_argument("--drop-stage", type=_stage_arg, action="append", default=[],
                   help="STAGE[:COUNT|:always]: do not answer that start-up stage's request (COUNT times, default 1)")
    p.add_argument("--stall-after", type=int, help="a preset transfer stops answering after N presets")
    p.add_argument("--algorithms", type=_algorithms_arg, default=(),
                   help="A,B,...: the algorithm each engine runs at start, from E1 (default 1, 2, 3, 4)")
    p.add_argument("--fader-defaults", type=read_fader_defaults, default={}, metavar="FILE",
                   help="each algorithm's fader defaults (engine words 34..39): lines 'ALGORITHM ID1 .. ID6'")
    p.add_argument("--start-value", type=_start_value_arg, action="append", default=[], metavar="T:G:ID=V[,V...]",
                   help="a value the frame holds at start, after --algorithms loaded the engines' settings")
    p.add_argument("--gauge-log-seconds", type=int, default=90,
                   help="values in a loudness log the frame builds (one per second)")
    p.add_argument("--ftp-port", type=int, default=21, help="file-transfer port (0: any free port)")
    p.add_argument("--ftp-root", help="folder the file-transfer service serves (default: a fresh temporary one)")
    p.add_argument("--ftp-login", help="file of two lines, user and password, of the file-transfer login")
    p.add_argument("--ftp-user", help="file-transfer user (with --ftp-password)")
    p.add_argument("--ftp-password", help="file-transfer password (with --ftp-user)")
    return p


def parse_args(argv):
    p = frame_parser()
    opts, rest = p.parse_known_args(argv)
    if opts.help:
        p.print_help()
        print("\n" + FRAME_HELP)
        raise SystemExit(0)
    tag, model = EDITIONS[opts.edition]
    if opts.engines is None:
        opts.engines = {"merlin": 2, "merlingen2": 3}.get(opts.edition, 4)
    major, _, minor = opts.version.partition(".")
    opts.version = (int(major), int(minor or 0))
    opts.banks = [int(b) for b in opts.banks.split(",") if b != ""]
    if opts.ftp_login and (opts.ftp_user or opts.ftp_password):
        p.error("give the login either as --ftp-login or as --ftp-user and --ftp-password")
    if bool(opts.ftp_user) != bool(opts.ftp_password):
        p.error("--ftp-user and --ftp-password go together")
    rest = ["--family", "condor", "--engines", str(opts.engines)] + rest
    if "--name" not in rest:
        rest += ["--name", "Sim{n}_%s_{n}" % tag]
    if "--model" not in rest:
        rest += ["--model", str(model)]
    if "--meter-flags" not in rest:
        rest += ["--meter-flags", "1" if opts.meter_port else "0"]
    args = net_device.parse_args(rest)
    return args, opts


async def run(args, opts, hooks=None):
    from netsim.ftp import login_from_args
    login = login_from_args(opts, "frame")
    made_root = None
    if login is not None and not opts.ftp_root:
        made_root = tempfile.mkdtemp(prefix="frame-ftp-")

    def make(cfg, log, _args):
        dev = FrameDevice(cfg, log, opts)
        if login is not None:
            root = opts.ftp_root or made_root
            if args.count > 1:
                root = os.path.join(root, "frame%d" % cfg.index)
                os.makedirs(root, exist_ok=True)
            dev.start_ftp(root, login[0], login[1], opts.ftp_port)
        return dev

    try:
        await net_device.run(args, hooks, make_device=make, make_controller=FrameController)
    finally:
        if made_root is not None:
            shutil.rmtree(made_root, ignore_errors=True)


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["ctl"]:
        return net_device.main(argv)
    args, opts = parse_args(argv)
    try:
        asyncio.run(run(args, opts))
    except OSError as exc:
        print("frame: %s" % exc, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
