"""The frame's software-upload service (service 5): the session the program opens, the control and
image files it puts over the frame's file-transfer service, check, program, reset, the installation
after the restart with its status and percent, and the result log the frame leaves for the program.

Requests are 512-byte payloads with the command in bytes 0-1 (big-endian); the answer is the command
+ 100, the status in byte 2 (0: success) and the command's further bytes. Written from the
protocol description; the frame's side of what it leaves open is chosen here and listed in
README-net.md ("frame.py: the upload service").
"""

import os
import struct

CMD_START = 1
CMD_CHECK = 2
CMD_PROGRAM = 3
CMD_RESET = 4
CMD_START_LOG = 5
CMD_START_GAUGE_LOG = 6
CMD_ABORT = 10
CMD_STATUS = 202
CMD_LOG_CHECK = 203
CMD_CREATE_CTL = 205
CMD_IMAGE_LENGTH = 206
CMD_GAUGE_LOG_CHECK = 207
CMD_GAUGE_LOG_DELETE = 208

FILE_GAUGE_LOG = 5              # file type and log type of a loudness log build
LOG_GAUGE = 3
STATUS_NO_ZOISITE = 2           # a loudness log asked of an engine that does not run Zoisite

FILE_CONTROL = 2                # file types the status reply reports while installing
FILE_IMAGE = 3
STATE_INSTALLING = 1
STATE_FINISHED = 2
STATUS_NO_SESSION = 1           # a check or program outside a session
STATUS_MISSING_FILE = 4         # a check that does not find the announced files
PERCENT_STEP = 25               # percent per status poll while a file installs

# Control-file type code -> (name the frame gives the file it creates, control-file type it reports).
CONTROL_CODES = {1: ("CNDBOOT.CTL", 1), 2: ("CNDBOOT.CTL", 1), 3: ("CNDAPPL.CTL", 2),
                 4: ("CNDAPPL.CTL", 2), 5: ("CNDAPPL.CTL", 2)}


def result_log_name(device_id):
    """The result log the frame leaves: "RS" + its serial number (its discovery id) + ".TXT"."""
    return "RS%u.TXT" % (device_id & 0xFFFFFFFF)


def gauge_log_name(device_id):
    """The loudness log the frame builds: "Gauge" + its serial number + ".BIN"."""
    return "Gauge%u.BIN" % (device_id & 0xFFFFFFFF)


def ack(cmd, status, extra=b""):
    return struct.pack(">H", cmd + 100) + bytes((status & 0xFF,)) + bytes(extra)


class FrameUpload:
    """One frame's upload session; `root` is the folder its file-transfer service serves
    (None: the frame has no file server and every file check finds nothing)."""

    def __init__(self, root, device_id):
        self.root = root
        self.log_name = result_log_name(device_id)
        self.session = None         # None, "upload" or "log"
        self.creates_ctl = True     # answer 205 with 0 and write the control file itself
        self.fail = {}              # command -> status it answers instead of its own
        self.stay_down = False      # after a reset the frame does not come back by itself
        self.ctl_stall = False      # the control file's installation stays at 0 %
        self.write_log = True       # the installation leaves a result log
        self.ctl_code = None
        self.image_length = None
        self.created_ctl = None
        self.programmed = None      # (control file, image file) stored by command 3
        self.installing = None      # [(file type, control-file type, name)] left to install
        self.percent = 0
        self.finished = False
        self.events = []            # what happened, for the simulator's log
        self.gauge_name = gauge_log_name(device_id)
        self.gauge_job = None       # (engine index, dump time) of the loudness log being built
        self.gauge_percent = 0
        self.gauge_types = (FILE_GAUGE_LOG, LOG_GAUGE)   # what the status reports while building
        self.gauge_abort = False    # the build answers the status request with "aborted" (110)
        self.gauge_absent = False   # the built log never appears in the file-transfer folder
        self.make_gauge_log = None  # (engine index, dump time) -> the log's bytes, or None: no Zoisite

    # -- files ------------------------------------------------------------------------

    def files(self):
        if self.root is None or not os.path.isdir(self.root):
            return {}
        return {n: os.path.getsize(os.path.join(self.root, n)) for n in sorted(os.listdir(self.root))
                if os.path.isfile(os.path.join(self.root, n))}

    def control_file(self):
        return next((n for n in self.files() if n.lower().endswith(".ctl")), None)

    def image_file(self):
        """The uploaded image: a file that is neither a control file nor the result log; with a
        length announced, one of that length."""
        for name, size in self.files().items():
            if name.lower().endswith(".ctl") or name.upper() == self.log_name.upper():
                continue
            if self.image_length is None or size == self.image_length:
                return name
        return None

    def write(self, name, text):
        if self.root is None:
            return
        with open(os.path.join(self.root, name), "w", newline="") as f:
            f.write(text)

    # -- requests ---------------------------------------------------------------------

    def handle(self, payload):
        """The acknowledgement payload of one request, or None for a command the frame does not
        know. Commands 4 and 10 end the session; the caller reboots the frame after a 4."""
        if len(payload) < 2:
            return None
        cmd = struct.unpack_from(">H", payload, 0)[0]
        handler = {CMD_START: self.on_start, CMD_CHECK: self.on_check, CMD_PROGRAM: self.on_program,
                   CMD_RESET: self.on_reset, CMD_START_LOG: self.on_start_log, CMD_ABORT: self.on_abort,
                   CMD_STATUS: self.on_status, CMD_LOG_CHECK: self.on_log_check,
                   CMD_CREATE_CTL: self.on_create_ctl, CMD_IMAGE_LENGTH: self.on_image_length,
                   CMD_START_GAUGE_LOG: self.on_start_gauge_log, CMD_GAUGE_LOG_CHECK: self.on_gauge_log_check,
                   CMD_GAUGE_LOG_DELETE: self.on_gauge_log_delete}.get(cmd)
        if handler is None:
            return None
        status, extra = handler(payload)
        if status is None:
            return struct.pack(">H", 110) + b"\0"      # the job was aborted on the frame
        if cmd in self.fail and cmd != CMD_STATUS:
            status = self.fail[cmd]
            self.events.append("forced %d status=%d" % (cmd, status))
        return ack(cmd, status, extra)

    def on_start(self, payload):
        self.session = "upload"
        self.ctl_code = self.image_length = self.created_ctl = self.programmed = None
        self.installing = None
        self.finished = False
        self.percent = 0
        self.events.append("session upload")
        return 0, b""

    def on_start_log(self, payload):
        self.session = "log"
        self.installing = None
        self.events.append("session log")
        return 0, b""

    def on_create_ctl(self, payload):
        code = payload[2] if len(payload) > 2 else 0
        raw = bytes(payload[4:36]).split(b"\0", 1)[0]
        name = raw.decode("latin-1")
        self.ctl_code = code
        if self.session != "upload" or not self.creates_ctl or code not in CONTROL_CODES:
            self.events.append("create-ctl code=%d image=%s refused" % (code, name))
            return 1, b""
        ctl = CONTROL_CODES[code][0]
        self.write(ctl, "IMAGE=%s\r\nTYPE=%d\r\n" % (name, code))
        self.created_ctl = ctl
        self.events.append("create-ctl code=%d image=%s file=%s" % (code, name, ctl))
        return 0, b""

    def on_image_length(self, payload):
        if len(payload) < 7:
            return 1, b""
        self.ctl_code = payload[2]
        self.image_length = (payload[4] << 16) | (payload[5] << 8) | payload[6]
        self.events.append("image-length code=%d length=%d" % (self.ctl_code, self.image_length))
        return 0, b""

    def on_check(self, payload):
        if self.session != "upload":
            return STATUS_NO_SESSION, b""
        ctl, image = self.control_file(), self.image_file()
        # A control-file upload alone carries no image and announces no length.
        ok = ctl is not None and (image is not None or self.image_length is None)
        self.events.append("check ctl=%s image=%s %s" % (ctl, image, "ok" if ok else "missing"))
        return (0 if ok else STATUS_MISSING_FILE), b""

    def on_program(self, payload):
        if self.session != "upload":
            return STATUS_NO_SESSION, b""
        if CMD_PROGRAM in self.fail:
            self.events.append("program failed")
            return self.fail[CMD_PROGRAM], b""
        self.programmed = (self.control_file(), self.image_file())
        self.events.append("program ctl=%s image=%s" % self.programmed)
        return 0, b""

    def on_reset(self, payload):
        if self.session == "upload" and self.programmed is not None:
            ctl, image = self.programmed
            ctl_type = CONTROL_CODES.get(self.ctl_code, (None, 3))[1]
            self.installing = ([(FILE_CONTROL, ctl_type, ctl)] if ctl else []) + \
                              ([(FILE_IMAGE, ctl_type, image)] if image else [])
            self.percent = 0
            self.finished = False
        self.session = None
        self.events.append("reset")
        return 0, b""

    def on_abort(self, payload):
        self.session = None
        self.installing = None
        if self.gauge_job is not None:
            self.events.append("gauge-log cancelled")
        self.gauge_job = None
        self.events.append("abort")
        return 0, b""

    def on_start_gauge_log(self, payload):
        """Byte 2 the engine index, 3..6 and 7..10 the dump time's two words, least significant
        byte first (the low word first)."""
        if len(payload) < 11:
            return 1, b""
        engine = payload[2]
        low, high = struct.unpack_from("<II", payload, 3)
        dump = (high << 32) | low
        if self.make_gauge_log is None or self.make_gauge_log(engine, dump) is None:
            self.events.append("gauge-log engine=%d refused" % engine)
            return STATUS_NO_ZOISITE, b""
        self.session = "gauge"
        self.gauge_job = (engine, dump)
        self.gauge_percent = 0
        self.events.append("gauge-log engine=%d time=%d" % (engine, dump))
        return 0, b""

    def gauge_status(self):
        """The status reply while a loudness log is built: None when the build was aborted."""
        if self.gauge_abort:
            self.gauge_job = None
            self.events.append("gauge-log aborted")
            return None
        self.gauge_percent = min(self.gauge_percent + PERCENT_STEP, 100)
        ftype, ltype = self.gauge_types
        if self.gauge_percent < 100:
            return STATE_INSTALLING, bytes((ftype, ltype, self.gauge_percent))
        engine, dump = self.gauge_job
        self.gauge_job = None
        data = self.make_gauge_log(engine, dump)
        if not self.gauge_absent and data is not None and self.root is not None:
            with open(os.path.join(self.root, self.gauge_name), "wb") as f:
                f.write(data)
        self.events.append("gauge-log built %s bytes=%d%s" % (self.gauge_name, len(data or b""),
                                                              " absent" if self.gauge_absent else ""))
        return STATE_FINISHED, bytes((ftype, ltype, 100))

    def on_gauge_log_check(self, payload):
        present = self.gauge_name in self.files()
        return 0, bytes((0 if present else 1,))

    def on_gauge_log_delete(self, payload):
        path = os.path.join(self.root, self.gauge_name) if self.root is not None else None
        deleted = path is not None and os.path.exists(path)
        if deleted:
            os.unlink(path)
        self.events.append("gauge-log delete %s" % ("done" if deleted else "none"))
        return 0, bytes((1 if deleted else 0,))

    def on_status(self, payload):
        """State, file type, control-file type, percent (bytes 2-5)."""
        if self.gauge_job is not None:
            return self.gauge_status() or (None, b"")
        if self.installing:
            ftype, ctype, name = self.installing[0]
            if not (ftype == FILE_CONTROL and self.ctl_stall):
                self.percent = min(self.percent + PERCENT_STEP, 100)
            state = (STATE_INSTALLING, ftype, ctype, self.percent)
            if self.percent >= 100:
                self.installing.pop(0)
                self.percent = 0
                if not self.installing:
                    self.finish()
            return state[0], bytes(state[1:])
        if self.installing is not None and not self.finished:
            self.finish()
        return STATE_FINISHED, bytes((0, 0, 100))

    def finish(self):
        self.installing = None
        self.finished = True
        ctl, image = self.programmed or (None, None)
        if self.write_log:
            self.write(self.log_name, "Upload result\r\nControl file: %s\r\nImage: %s\r\nResult: OK\r\n"
                       % (ctl or "-", image or "-"))
        self.events.append("installed log=%s" % ("yes" if self.write_log else "no"))

    def on_log_check(self, payload):
        present = self.log_name in self.files()
        return 0, bytes((0 if present else 1,))
