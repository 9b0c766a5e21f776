"""The frame's media commands ('M') on its preset library, its floppy drive and its memory card,
for frame.py. Pure logic on a FrameState and the disk service's file tables: each command gives
the media result code the frame reports at its end.

Commands (medium 1: the frame's memory, 0: the floppy), data after the fixed bytes:
  0 format the memory card with empty preset banks    4 dump DUMPFILE.BIN from the floppy to the card
  6 bank copy (source, destination)                   7 bank to floppy (source, 12-character name)
  8 floppy to bank (destination, 12-character name)   9 rename (destination, name characters)
 10 clear (destination)
Result codes: 0 done, 2 unspecified error, 4 no media, 6 media full, 7 write protected, 8 data error.
"""

import frame_codec as fc

DONE = 0
UNSPECIFIED = 2
NO_MEDIA = 4
MEDIA_FULL = 6
WRITE_PROTECTED = 7
DATA_ERROR = 8

# Floppy file extension by library (scene, routing, engine presets).
FLOPPY_EXT = {0: "CNS", 5: "CNR", 1: "CNP"}
DUMP_FILE = "DUMPFILE.BIN"
CARD_FIRST_BANK = 64
FLOPPY = 0
CARD = 50
# A bank file never holds more than one message per preset; bigger files are not bank files.
MAX_FILE = 128 * 2 * (12 + 2 * 2430)


def floppy_name(raw):
    """The disk service's dotted name of a 12-character floppy name ("A       .CNP" -> "A.CNP"),
    or None when it is not one."""
    try:
        text = bytes(raw[:12]).decode("ascii")
    except UnicodeDecodeError:
        return None
    base, dot, ext = text.partition(".")
    base, ext = base.strip(), ext.strip()
    if not dot or not base or len(base) > 8 or len(ext) != 3:
        return None
    if not all(c.isalnum() or c == "_" for c in base + ext):
        return None
    return "%s.%s" % (base.upper(), ext.upper())


def split_sysex(data):
    """The F0..F7 messages of a file; None when anything else stands between them."""
    out, i = [], 0
    while i < len(data):
        if data[i] != 0xF0:
            return None
        end = data.find(b"\xF7", i)
        if end < 0:
            return None
        out.append(data[i:end + 1])
        i = end + 1
    return out


class FrameMedia:
    """The media side of one frame. `library` maps a preset type to its library (frame.LIBRARY);
    `disks` is the disk service's {base: {name: bytes}}; `floppy` whether the edition has a drive."""

    def __init__(self, state, disks, library, floppy=True, card_banks=2, unit=0, model=fc.MODEL_CONDOR):
        self.state = state
        self.disks = disks
        self.library = library
        self.floppy = floppy
        self.card_banks = card_banks
        self.unit = unit
        self.model = model
        self.disk_protect = lambda: False
        self.disk_full = lambda: False
        self.events = []

    def run(self, medium, ptype, command, data):
        """Carries out one media command; its final result code."""
        lib = self.library.get(ptype)
        if command == 0:
            return self.format_card()
        if command == 4:
            return self.dump_to_card()
        if command in (6, 7, 8, 9, 10) and (lib is None or not data):
            return UNSPECIFIED
        if command == 6:
            return self.copy(lib, data[0], data[1]) if len(data) >= 2 else UNSPECIFIED
        if command == 7:
            return self.bank_to_floppy(ptype, lib, data[0], data[1:13])
        if command == 8:
            return self.floppy_to_bank(lib, data[0], data[1:13])
        if command == 9:
            return self.rename(lib, data[0], data[1:])
        if command == 10:
            return self.clear(lib, data[0])
        self.events.append("media-other cmd=%d" % command)
        return DONE

    # -- banks -----------------------------------------------------------------

    def bank(self, lib, number):
        return self.state.libraries[lib].get(number)

    def presets(self, lib, number):
        """{index: block} of the occupied presets of a bank."""
        rec = self.bank(lib, number)
        first = number * 128 + 1
        out = {}
        for i in range(rec["count"]):
            block = self.state.preset_block(lib, first + i)
            if block is not None:
                out[i] = block
        return out

    def fill(self, lib, number, name, count, presets):
        """Bank `number` becomes exactly these presets (created when missing)."""
        if self.bank(lib, number) is None:
            self.state.add_bank(lib, number, count)
        rec = self.bank(lib, number)
        first = number * 128 + 1
        rec["name"] = name
        rec["count"] = count
        rec["blocks"] = {first + i: bytes(b) for i, b in presets.items()}
        rec["empty"] = {first + i for i in range(128) if i not in presets}

    @staticmethod
    def user_bank(number):
        return number >= 32

    def copy(self, lib, src, dst):
        source = self.bank(lib, src)
        if source is None or src == dst or not self.user_bank(dst):
            return UNSPECIFIED
        self.fill(lib, dst, source["name"], source["count"], self.presets(lib, src))
        self.events.append("bank-copy %d:%d->%d" % (lib, src, dst))
        return DONE

    def rename(self, lib, dst, raw):
        rec = self.bank(lib, dst)
        if rec is None or not self.user_bank(dst):
            return UNSPECIFIED
        rec["name"] = bytes(raw).split(b"\0", 1)[0][:31].decode("latin-1")
        self.events.append("bank-rename %d:%d %s" % (lib, dst, rec["name"]))
        return DONE

    def clear(self, lib, dst):
        rec = self.bank(lib, dst)
        if rec is None or not self.user_bank(dst):
            return UNSPECIFIED
        self.fill(lib, dst, rec["name"], rec["count"], {})
        self.events.append("bank-clear %d:%d" % (lib, dst))
        return DONE

    # -- floppy ------------------------------------------------------------------

    def bank_file(self, ptype, lib, number):
        """The bank as the frame writes it: one 0x20 message per occupied preset, ascending."""
        first = number * 128 + 1
        ftype = ptype if lib == 1 else lib
        return b"".join(fc.preset_data(ftype, first + i, block, unit=self.unit, model=self.model)
                        for i, block in sorted(self.presets(lib, number).items()))

    def floppy_file(self, lib, raw):
        name = floppy_name(raw)
        if name is None or not name.endswith("." + FLOPPY_EXT[lib]):
            return None
        return name

    def bank_to_floppy(self, ptype, lib, src, raw):
        if not self.floppy:
            return NO_MEDIA
        name = self.floppy_file(lib, raw)
        if name is None or self.bank(lib, src) is None:
            return UNSPECIFIED
        if self.disk_protect():
            return WRITE_PROTECTED
        if self.disk_full():
            return MEDIA_FULL
        self.disks[FLOPPY][name] = self.bank_file(ptype, lib, src)
        self.events.append("bank-to-floppy %d:%d %s" % (lib, src, name))
        return DONE

    def floppy_to_bank(self, lib, dst, raw):
        if not self.floppy:
            return NO_MEDIA
        name = self.floppy_file(lib, raw)
        if name is None or not self.user_bank(dst):
            return UNSPECIFIED
        data = self.disks[FLOPPY].get(name)
        if data is None:
            return UNSPECIFIED
        msgs = split_sysex(data) if len(data) <= MAX_FILE else None
        if not msgs:
            return DATA_ERROR
        presets = {}
        for msg in msgs:
            decoded = fc.decode(msg)
            if decoded is None or decoded[0] != "preset-data" or self.library.get(decoded[1]["type"]) != lib:
                return DATA_ERROR
            number = decoded[1]["number"]
            if number < 1:
                return DATA_ERROR
            presets[(number - 1) % 128] = decoded[1]["block"]
        old = self.bank(lib, dst)
        count = max([i + 1 for i in presets] + [old["count"] if old else 0])
        name_of = old["name"] if old else "Bank %d" % dst
        self.fill(lib, dst, name_of, count, presets)
        self.events.append("floppy-to-bank %s %d:%d" % (name, lib, dst))
        return DONE

    # -- memory card ---------------------------------------------------------------

    def format_card(self):
        for lib in self.state.libraries:
            for number in [b for b in self.state.libraries[lib] if b >= CARD_FIRST_BANK]:
                del self.state.libraries[lib][number]
            for k in range(self.card_banks):
                number = CARD_FIRST_BANK + k
                self.state.add_bank(lib, number, 128)
                self.fill(lib, number, "Card bank %d" % (k + 1), 128, {})
        self.disks[CARD].clear()
        self.events.append("card-format banks=%d" % self.card_banks)
        return DONE

    def dump_to_card(self):
        if not self.floppy:
            return NO_MEDIA
        data = self.disks[FLOPPY].get(DUMP_FILE)
        if data is None:
            return UNSPECIFIED
        for lib in self.state.libraries:
            for number in [b for b in self.state.libraries[lib] if b >= CARD_FIRST_BANK]:
                del self.state.libraries[lib][number]
        self.disks[CARD].clear()
        self.disks[CARD][DUMP_FILE] = bytes(data)
        self.events.append("card-dump %d bytes" % len(data))
        return DONE
