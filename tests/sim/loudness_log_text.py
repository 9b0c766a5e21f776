#!/usr/bin/python3
"""Converts a binary loudness log into its text log, and shows a text log's header, as the
loudness-log page does; written from the file layouts and the text formats alone, to compare
with the program's converter (tools/loudness_log) on the same logs.

    loudness_log_text.py convert IN.BIN OUTDIR --type N --serial N --dump SECONDS [--id TEXT]
                         [--meter I] [--type-name TEXT] [--algorithm TEXT] [--tz ZONE]
    loudness_log_text.py trim FILE
    loudness_log_text.py egret LOG.BIN OUT.txt --serial N --end SECONDS [--tz ZONE]

convert names the next text log of the device in OUTDIR (the counter follows the names already
there), copies IN.BIN beside it as the download would, converts it with the dump time SECONDS
(seconds since 1970) in the time zone ZONE (default: TZ), deletes the copy, and prints the text
log's name; status 1 when the conversion fails (its error text, if any, on stderr), 2 when the
command cannot be read. Header texts are Latin-1 in the binary and UTF-8 in the text log; line
ends are CR LF. trim prints the header display of a text log (its first 1024 bytes).

egret writes the text file of an Egret's downloaded log (LOG.BIN: the 120-byte header, then the
data blocks' bytes, as loudness_log_make.py --kind egret writes it): the unit's serial number N,
the header taken at SECONDS (the end time; the start lies length / 2 seconds before it), values
in tenths of LUFS, as many as the bytes after the header hold up to the header's length; no file
when the header announces no blocks. Line ends CR LF.
"""

import argparse
import os
import shutil
import struct
import sys
import time

FRAME_HEADER = 132
UNIT_HEADER = 120
AVOCET_TYPES = range(15, 20)
PREFIX = {17: "Egret ", 18: "Snipe "}
MARKER = b"--- Loudness log"
SHOW_LIMIT = 1024


def is_avocet(device_type):
    return device_type in AVOCET_TYPES


def prefix(device_type):
    return PREFIX.get(device_type, "Zoisite ")


def signed32(n):
    n &= 0xFFFFFFFF
    return n - (1 << 32) if n & 0x80000000 else n


def trunc_half(n):
    """n / 2 rounded toward zero, as an integer division in C."""
    return n // 2 if n >= 0 else -((-n) // 2)


def field_text(raw):
    return raw.split(b"\0", 1)[0].decode("latin-1")


def next_counter(name):
    """The name with the four characters before its last four counted up by one, decimally."""
    digits = list(name[-8:-4])
    for i in range(3, -1, -1):
        if digits[i] == "9":
            digits[i] = "0"
            continue
        digits[i] = chr(ord(digits[i]) + 1)
        break
    return name[:-8] + "".join(digits) + name[-4:]


def text_file_name(device_type, id_text, meter, date, existing):
    base = "%s%s %s%d %s" % (prefix(device_type), id_text, "M" if is_avocet(device_type) else "E", meter + 1, date)
    for entry in reversed(existing):
        if entry[:len(base)].lower() == base.lower():
            return next_counter(entry)
    return base + " 0000" + ".txt"


def stamp(t):
    lt = time.localtime(t)
    return "%4.4d-%2.2d-%2.2d\t%2.2d:%2.2d:%2.2d" % lt[:6]


def header_lines(h, a, start, dump):
    """The header block of the text log, or None when the header is not there."""
    avocet = is_avocet(a.type)
    if avocet:
        length, program, maximum, lrange, peak = struct.unpack_from("<5i", h, 8)
        mode = field_text(h[28:36])
        clock, firmware = struct.unpack_from("<iI", h, 36)
        meter = struct.unpack_from("<i", h, 80)[0]
        if meter < 2:
            meter += 2
        name = field_text(h[84:116])
        edited = struct.unpack_from("<i", h, 116)[0]
        lines = ["# --- %s log file -------------------------\n#\n" % a.type_name,
                 "# Halvern %s Loudness Meter\n" % a.algorithm,
                 "# %s serial number %i - Firmware %i.%02i.%02i\n"
                 % (a.type_name, signed32(a.serial), firmware >> 16, (firmware >> 8) & 0xFF, firmware & 0xFF),
                 "# Meter M%d\n" % (meter - 1),
                 "# Preset: %s %s\n#\n" % (name, "(Edited)" if edited else "")]
    else:
        length, program, maximum, lrange, peak, clock = struct.unpack_from("<6i", h, 4)
        firmware = struct.unpack_from("<I", h, 28)[0]
        name = field_text(h[32:76])
        edited = struct.unpack_from("<i", h, 76)[0]
        number = field_text(h[80:112])
        mode = field_text(h[112:120])
        family = {5: "Kite", 6: "Kite", 7: "Merlin", 8: "Merlin"}.get(a.type, "Condor")
        lines = ["# --- Zoisite log file -------------------------\n#\n",
                 "# Halvern Zoisite Loudness Meter\n",
                 "# %s serial number %i - DSP Firmware %i.%02i\n" % (family, signed32(a.serial), firmware >> 8,
                                                                    firmware & 0xFF),
                 "# Engine number %d\n" % (h[120] + 1),
                 "# Preset %s: %s %s\n#\n" % (number, name, "(Edited)" if edited else "")]
    if clock:
        lines += ["# --- Warning! --------------------------------\n#\n",
                  "# System clock was interrupted during the measurement.\n"
                  "# Time stamps in this log may therefore be invalid!\n#\n"]
    lines += ["# --- Overall Statistics ----------------------\n#\n",
              "# Start time:\t%s\n" % stamp(start),
              "# End time:  \t%s\n#\n" % stamp(dump),
              "# Program Loudness:    \t%6s\t LUFS\n" % ("%+5.1f" % (program / 10.0)),
              "# Loudness Max %s:%s\t%6s\t LUFS\n" % (mode, " " * max(0, 7 - len(mode)), "%+5.1f" % (maximum / 10.0)),
              "# Loudness Range:      \t%6s\t LUFS\n" % ("%5.1f" % (lrange / 10.0)),
              "# True-Peak Max:       \t%6s\t LUFS\n" % ("%+5.1f" % (peak / 10.0))]
    return lines


def convert(binary, text_path, a):
    """Converts; (True, "") or (False, error text). The text log is removed on failure."""
    try:
        with open(binary, "rb") as f:
            data = f.read()
    except OSError:
        return False, "Error opening the transfered log file"
    size = UNIT_HEADER if is_avocet(a.type) else FRAME_HEADER
    header = data[:size]
    if not header:
        return False, "Error reading the transfered data"
    # A short header reads as a partly filled one; the missing bytes count as zero here.
    h = header + bytes(size - len(header))
    length = struct.unpack_from("<i", h, 8 if is_avocet(a.type) else 4)[0]
    start = a.dump - trunc_half(length)
    lines = header_lines(h, a, start, a.dump)
    lines += ["# --- Loudness log ----------------------------\n#\n",
              "Date      \tTime    \tShortterm Loudness (LUFS)\n\n"]
    remaining = len(data) - len(header)
    ok = True
    if remaining > 0:
        if remaining != length:
            ok = False
        else:
            stream = data[len(header):]
            for i in range(length // 2):
                v = struct.unpack_from("<h", stream, 2 * i)[0]
                lines.append("%s\t%.2f\n" % (stamp(start + i), v / 100.0))
    if not ok:
        return False, ""
    try:
        with open(text_path, "wb") as f:
            f.write("".join(lines).replace("\n", "\r\n").encode("utf-8"))
    except OSError:
        return False, "Error opening the destination file"
    return True, ""


EGRET_HEADER = 120


def egret_lines(h, values, serial, end):
    """The lines of an Egret log's text file (header h, the values in tenths of LUFS)."""
    length, program, maximum, lrange, peak, clock = struct.unpack_from("<6i", h, 4)
    version = struct.unpack_from("<i", h, 28)[0]
    start = end - trunc_half(length)
    lines = ["# --- Egret log file -------------------------\n#\n",
             "# Halvern Egret Stereo Loudness Meter\n",
             "# Egret serial number %d - Firmware %d.%02d\n" % (signed32(serial), (version >> 8) & 0xFF, version & 0xFF)]
    if version < 51:
        lines.append("# Update firmware to get Log header info...\n")
    else:
        name, edited, label, mode = field_text(h[32:76]), struct.unpack_from("<i", h, 76)[0], field_text(h[80:112]), \
            field_text(h[112:120])
        lines.append("# Preset %s: %s %s\n#\n" % (label, name, "(Edited)" if edited else ""))
        if clock:
            lines += ["# --- Warning! ------------------------------\n#\n",
                      "# System clock was interrupted during the measurement.\n"
                      "# Time stamps in this log may therefore be invalid!\n#\n"]
        lines += ["# --- Overall Statistics ----------------------\n#\n",
                  "# Start time:\t%s\n" % stamp(start),
                  "# End time:  \t%s\n#\n" % stamp(end),
                  "# Program Loudness:    \t%+5.1f\t LUFS\n# Loudness Max %s:%s\t%+5.1f\t LUFS\n"
                  "# Loudness Range:      \t%5.1f\t LU\n# True-Peak Max:       \t%+5.1f\t dBFS\n#\n"
                  % (program / 10.0, mode, " " * max(0, 7 - len(mode)), maximum / 10.0, lrange / 10.0, peak / 10.0)]
    lines += ["# --- Loudness log ----------------------------\n#\n",
              "Date      \tTime    \tShortterm Loudness (LUFS)\n\n"]
    lines += ["%s\t%.1f\n" % (stamp(start + i), v / 10.0) for i, v in enumerate(values)]
    return lines


def egret_text(data, serial, end):
    """The text file's bytes of an Egret log (header and data bytes), or None when the header
    announces no data blocks."""
    h = data[:EGRET_HEADER].ljust(EGRET_HEADER, b"\0")
    if struct.unpack_from("<i", h, 0)[0] & 0xFFFF == 0:
        return None
    length = max(0, struct.unpack_from("<i", h, 4)[0])
    stream = data[EGRET_HEADER:EGRET_HEADER + length]
    values = [struct.unpack_from("<h", stream, 2 * i)[0] for i in range(len(stream) // 2)]
    return "".join(egret_lines(h, values, serial, end)).replace("\n", "\r\n").encode("utf-8")


def trim(raw):
    """The header display of a text log's first 1024 bytes (bytes in, bytes out). They are read
    as text: each CR LF line end becomes one LF."""
    raw = raw[:SHOW_LIMIT].replace(b"\r\n", b"\n")
    pos = raw.find(MARKER)
    text = bytearray(raw[:pos] if pos >= 0 else raw[:SHOW_LIMIT - 1])
    expand = True
    i = len(text) - 1
    while i >= 0:
        c = text[i]
        if c == 0x09 and expand:
            if len(text) + 3 > SHOW_LIMIT:
                expand = False
            else:
                text[i:i + 1] = b"    "
        elif c == 0x23:
            follower_space = i + 1 < len(text) and text[i + 1] == 0x20
            del text[i:i + (2 if follower_space else 1)]
            before = bytes(text[:i])
            line_break = b"\r\n" if before.endswith(b"\r\n") else b"\n" if before.endswith(b"\n") else b""
            if line_break and before[:-len(line_break)].endswith(b"-"):
                del text[i - len(line_break):i]
                i -= len(line_break)
        i -= 1
    return bytes(text)


def parser():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = p.add_subparsers(dest="command", required=True)
    c = sub.add_parser("convert")
    c.add_argument("binary")
    c.add_argument("outdir")
    c.add_argument("--type", type=int, required=True)
    c.add_argument("--serial", type=lambda t: int(t, 0), required=True)
    c.add_argument("--dump", type=int, required=True)
    c.add_argument("--id", default="")
    c.add_argument("--meter", type=int, default=0)
    c.add_argument("--type-name", default="")
    c.add_argument("--algorithm", default="")
    c.add_argument("--tz")
    t = sub.add_parser("trim")
    t.add_argument("file")
    e = sub.add_parser("egret")
    e.add_argument("binary")
    e.add_argument("out")
    e.add_argument("--serial", type=lambda t: int(t, 0), required=True)
    e.add_argument("--end", type=int, required=True)
    e.add_argument("--tz")
    return p


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    try:
        a = parser().parse_args(argv)
    except SystemExit:
        return 2
    if a.command == "trim":
        try:
            with open(a.file, "rb") as f:
                sys.stdout.buffer.write(trim(f.read(SHOW_LIMIT)))
        except OSError as exc:
            print("loudness_log_text: %s" % exc, file=sys.stderr)
            return 2
        return 0
    if a.tz:
        os.environ["TZ"] = a.tz
    time.tzset()
    if a.command == "egret":
        with open(a.binary, "rb") as f:
            text = egret_text(f.read(), a.serial, a.end)
        if text is None:
            return 1
        with open(a.out, "wb") as f:
            f.write(text)
        return 0
    id_text = a.id or "%i" % signed32(a.serial)
    date = "%4.4d%2.2d%2.2d" % time.localtime(a.dump)[:3]
    existing = sorted(n for n in os.listdir(a.outdir) if os.path.isfile(os.path.join(a.outdir, n)))
    name = text_file_name(a.type, id_text, a.meter, date, existing)
    binary = os.path.join(a.outdir, (name[:-4] if len(name) >= 4 else "") + ".BIN")
    try:
        shutil.copyfile(a.binary, binary)
    except OSError:
        binary = a.binary + ".missing"
    text_path = os.path.join(a.outdir, name)
    ok, error = convert(binary, text_path, a)
    if os.path.exists(binary):
        os.unlink(binary)
    if not ok:
        if os.path.exists(text_path):
            os.unlink(text_path)
        if error:
            print(error, file=sys.stderr)
        return 1
    print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
