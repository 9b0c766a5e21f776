"""The library commands of a simulated four-engine unit (the Plover, the Osprey) as they report
themselves: a recall pushes the edit words it brings, a store or delete the preset's header, a group
rename (command 22) the bank's information; and the unit's own recall and the preset and bank
questions of its control commands (`recall`, `preset`, `bank`)."""

from . import wire
from .avocet import CMD_DELETE, CMD_NAME, CMD_RECALL, CMD_STORE, Preset, bank_info_reply, preset_header_reply
from .control import _int
from .heron import put_text

NAME_OFFSET = 1                 # an engine's preset name: eight text words from its base + 1


class PresetLibrary:
    """A mixin before HeronUnit. The family's class gives `edit_blocks(unit_type, selector)` ->
    ([(first, last)], name id, comment id, algorithm id or None), `text_of`, `text_fields`, and for
    a routing preset made from the unit's words its output routes (`output_route`,
    `start_output_routes`)."""

    output_route = None
    start_output_routes = ()
    text_fields = ()              # (what, name id, comment id) of each edit buffer's texts

    def texts_written(self, conn, ids):
        """A write into a name or comment of the edit words is logged as text:
        `text scene name = "..."`, `text E1 comment = "..."`."""
        for what, name_id, comment_id in self.text_fields:
            for field, pid, nwords in (("name", name_id, 8), ("comment", comment_id, 16)):
                if pid < ids.stop and ids.start < pid + nwords:
                    self.ev(conn.name, 'text %s %s = "%s"' % (what, field, self.text_of(pid, nwords)))

    def engine_of_base(self, base):
        return list(self.engine_bases).index(base) + 1

    def stored_preset(self, args, old):
        """A store keeps the edit words of its type (and engine) with their name, comment and
        algorithm, so a later recall brings exactly them back."""
        blocks, name_id, comment_id, algo_id = self.edit_blocks(args[0], args[4] if len(args) > 4 else 0)
        words = {pid: self.values.get(pid, 0) for first, last in blocks for pid in range(first, last + 1)}
        algorithm = self.values.get(algo_id, 0) if algo_id is not None else 0
        if algo_id is not None:
            # An engine preset is kept by offset from its engine's base: either engine recalls it.
            words = {pid - blocks[0][0]: v for pid, v in words.items()}
        preset = Preset(self.text_of(name_id, 8), self.text_of(comment_id, 16), algorithm, words)
        preset.by_offset = algo_id is not None
        return preset

    def name_command(self, bank, number, name):
        """The library's group rename: command 22 names group `number` of the bank."""
        while len(bank.groups) <= number:
            bank.groups.append("")
        bank.groups[number] = name

    def recalled_words(self, args, preset):
        """The edit words a recall of `preset` brings: a stored preset's own (an engine preset's at
        the recalling engine's offsets), else words made from
        the unit's present ones: the preset's name and comment (a scene's engines named after it),
        an engine preset's algorithm, a routing preset's outputs turned by its number."""
        unit_type, number, selector = args[0], args[3], args[4] if len(args) > 4 else 0
        blocks, name_id, comment_id, algo_id = self.edit_blocks(unit_type, selector)
        if preset.words is not None:
            shift = blocks[0][0] if getattr(preset, "by_offset", False) else 0
            return {shift + pid: v for pid, v in preset.words.items()}
        words = {pid: self.values.get(pid, 0) for first, last in blocks for pid in range(first, last + 1)}
        put_text(words, name_id, preset.name, 8)
        put_text(words, comment_id, preset.comment, 16)
        if unit_type == 0:
            for e, base in enumerate(self.engine_bases):
                put_text(words, base + NAME_OFFSET, "%s E%d" % (preset.name[:26], e + 1), 8)
        if algo_id is not None and preset.algorithm in self.engine_types[self.engine_of_base(blocks[0][0])]:
            words[algo_id] = preset.algorithm
        if unit_type == 1 and self.start_output_routes:
            outputs = len(self.start_output_routes)
            for i in range(outputs):
                words[self.output_route + i] = self.start_output_routes[(i + number) % outputs]
        return words

    def load_preset(self, args):
        """Recall on the unit: the preset's edit words stored and each block pushed as one unasked
        read reply. The blocks pushed, as "FIRST+COUNT"; None when there is no such preset."""
        bank = self.banks.get(tuple(args[:3]))
        preset = bank.presets.get(args[3]) if bank is not None else None
        if preset is None:
            return None
        words = self.recalled_words(args, preset)
        pushed = []
        for first, last in self.edit_blocks(args[0], args[4] if len(args) > 4 else 0)[0]:
            self.heron_set(first, [words.get(pid, self.values.get(pid, 0)) for pid in range(first, last + 1)])
            pushed.append("%d+%d" % (first, last - first + 1))
        self.ev("hvmsg", "recalled %s pushed %s" % (" ".join(map(str, args)), " ".join(pushed)))
        return pushed

    def preset_done(self, cmd, args):
        """What the unit tells every control connection after a command it carried out: a recall
        its new edit words, a store or delete the preset's header, a group rename the bank's
        information."""
        if cmd == CMD_RECALL:
            self.load_preset(args)
            return
        bank = self.banks.get(tuple(args[:3]))
        if cmd in (CMD_STORE, CMD_DELETE):
            words = preset_header_reply(*args[:4], bank.presets.get(args[3]))
        elif cmd == CMD_NAME:
            words = bank_info_reply(*args[:3], bank)
        else:
            return
        for c in self.conns(wire.SVC_HVMSG):
            self.send_reply(c, words)

    def family_command(self, cmd, args):
        """`recall T ID BANK N [E]`, `preset T ID BANK N`, `bank T ID BANK`; NotImplemented for others."""
        if cmd == "recall":
            if len(args) not in (4, 5):
                raise ValueError("expected T ID BANK N [E]")
            pushed = self.load_preset([_int(a) for a in args] + ([0] if len(args) == 4 else []))
            if pushed is None:
                raise ValueError("no such preset")
            return "pushed=" + ",".join(pushed)
        if cmd == "preset":
            if len(args) != 4:
                raise ValueError("expected T ID BANK N")
            bank = self.banks.get(tuple(_int(a) for a in args[:3]))
            preset = bank.presets.get(_int(args[3])) if bank is not None else None
            if preset is None:
                return "empty"
            return 'used name="%s" comment="%s" algorithm=%d' % (preset.name, preset.comment, preset.algorithm)
        if cmd == "bank":
            if len(args) != 3:
                raise ValueError("expected T ID BANK")
            bank = self.banks.get(tuple(_int(a) for a in args))
            if bank is None:
                raise ValueError("no such bank")
            return 'name="%s" groups=%s used=%s' % (bank.name, "|".join(bank.groups),
                                                  ",".join(str(n) for n in sorted(bank.presets)))
        return NotImplemented

