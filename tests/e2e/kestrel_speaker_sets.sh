#!/bin/bash
# The real helm under Xvfb with a simulated Kestrel unit (tests/sim/avocet_unit.py --family kestrel)
# in a network namespace of the test's own. On the speaker sets of the "Frame" tab: "Assign" with
# "Default" writes the set's format and then its Format Reset = 1, with "Convert" the format alone;
# a typed set name reaches the unit as its string and comes back as the set's name; the band 2
# button of the EQ page's fader set puts the band's Filter, Freq. and Gain on faders 1 to 3; a band
# the unit switches on redraws the curve; Copy on Set1 channel 0 and Paste on Set2 channel 3 go to
# the unit as one write of 20 words, seen by the simulator and in a capture of the namespace's
# traffic. Every page is shot. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS="unit_slot kestrel_sets"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need tshark

# Root coordinates (units/kestrel/frame/KestrelSystemPage.cpp, speaker_sets/SpeakerSetPage*.cpp): the Frame's Set1
# and Set2 tabs, a set's Setup and Eq tabs, the Setup page's Config and Bass
# tabs, the Config page's "Assign" button, two list rows ("Stereo, 2 Subs", "7 Ch, 1 Sub") and the
# name field, the assign dialog's "Default" and "Convert", the EQ page's Copy and Paste and the
# fader set's band 2 button.
SET1_TAB="28 262"; SET2_TAB="28 318"
SETUP_TAB="89 92"; EQ_TAB="89 204"
CONFIG_TAB="150 92"; BASS_TAB="150 149"
ASSIGN="227 104"
ROW_2_2="257 224"; ROW_7_1="257 308"
NAME_FIELD="524 94"
DEFAULT="296 357"; CONVERT="416 357"
COPY="521 174"; PASTE="521 234"
BAND_2="232 402"
# Areas: the EQ page's graph, the six faders.
GRAPH=310x190+142+81
FADERS=640x200+0+480

NAME=Sets_Kestrel_1
start_unit kestrel --board aes
# The namespace's traffic toward the unit, for the paste.
tshark -q -i lo -f "tcp and dst host 10.77.0.2" -w "$WORK/paste.pcapng" > "$WORK/tshark.out" 2>&1 & CAPTURE=$!
stop_at_exit CAPTURE

open_speaker_set 97 $SET1_TAB
window_shot "$SHOTS/kestrel_sets_config.png"

# "Assign": Default writes the format, then Format Reset; Convert the format alone.
click_root $ROW_2_2
click_root $ASSIGN
sleep 1
window_shot "$SHOTS/kestrel_sets_assign.png"
click_root $DEFAULT
wait_for "$WORK/unit.log" 'trigger 696$' 50 || fail "Default did not write Format Reset"
grep -E 'hvmsg write (695|696)\+1 = ' "$WORK/unit.log" > "$WORK/default.txt"
[ "$(cat "$WORK/default.txt" | sed 's/.*write //')" = "$(printf '695+1 = 3\n696+1 = 1')" ] \
    || fail "Default did not write the format and then Format Reset = 1: $(cat "$WORK/default.txt")"
sleep 0.7
window_shot "$SHOTS/kestrel_sets_default.png"
click_root $ROW_7_1
click_root $ASSIGN
sleep 1
click_root $CONVERT
wait_for "$WORK/unit.log" 'write 695\+1 = 6$' 50 || fail "Convert did not write the format"
sleep 1
[ "$(grep -c 'hvmsg write 696+1' "$WORK/unit.log")" = 1 ] || fail "Convert wrote Format Reset: $(grep -E 'write 69[56]' "$WORK/unit.log" | tr '\n' ';')"

# The set name: typed on the keypad, written as the set's string, shown back as the set's name.
click_root $NAME_FIELD
sleep 1
window_shot "$SHOTS/kestrel_sets_keypad.png"
for k in 1 2 3 4 5 6; do xdotool key BackSpace; done
xdotool type --delay 40 "Mains Wall"
xdotool key Return
words=$(/usr/bin/python3 -c 'import struct; b=b"Mains Wall".ljust(16, b"\0"); print(" ".join(str(v) for v in struct.unpack("<4i", b)))')
wait_for "$WORK/unit.log" "write 1898\\+4 = $words\$" 50 || fail "the set name did not reach the unit as its string"
click_root $BASS_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_sets_bass.png"
click_root $CONFIG_TAB
sleep 1
window_shot "$SHOTS/kestrel_sets_name.png"

# The EQ page: channel 0 of Set1, band 1 off at first; the unit switches it on, the curve follows.
ctl kestrel-set 698 0 >/dev/null || fail "kestrel-set refused"
ctl kestrel-set 739 10 100 60 0 4 140 -40 1 12 180 30 1 6 200 -20 1 20 220 50 1 >/dev/null || fail "kestrel-set refused"
click_root $EQ_TAB
sleep 1
window_shot "$SHOTS/kestrel_sets_eq.png"
changes_with $GRAPH "a band switched on at the unit did not redraw the curve" kestrel-set 742 1
window_shot "$SHOTS/kestrel_sets_eq_band1.png"

# The fader set: band 2's Filter, Freq. and Gain on faders 1 to 3.
root_shot $FADERS "$WORK/faders.png"
click_root $BAND_2
until_shot $FADERS "$WORK/faders.png" || fail "band 2 did not take the faders"
window_shot "$SHOTS/kestrel_sets_faders.png"

# Copy on Set1 channel 0, Paste on Set2 channel 3 (Set2 at 5.1): one write of the 20 words.
click_root $COPY
ctl kestrel-set 997 4 >/dev/null || fail "kestrel-set refused"
ctl kestrel-set 1000 3 >/dev/null || fail "kestrel-set refused"
click_root $SET2_TAB
sleep 1
click_root $EQ_TAB
sleep 1
click_root $PASTE
values="10 100 60 1 4 140 -40 1 12 180 30 1 6 200 -20 1 20 220 50 1"
wait_for "$WORK/unit.log" "write 1143\\+20 = $values\$" 50 || fail "the paste did not reach the unit as one write"
[ "$(grep -c 'hvmsg write 11[4-6][0-9]+' "$WORK/unit.log")" = 1 ] || fail "the paste went as more than one write"
sleep 1
window_shot "$SHOTS/kestrel_sets_paste.png"
kill -INT "$CAPTURE"; wait "$CAPTURE" 2>/dev/null; CAPTURE=""
tshark -r "$WORK/paste.pcapng" -T fields -e tcp.payload > "$WORK/payload.txt" 2>/dev/null
/usr/bin/python3 - "$WORK/payload.txt" $values <<'PY' || fail "the capture does not hold the paste as one write {1, 23, address, 20 values}"
import struct, sys
data = b"".join(bytes.fromhex(line.strip().replace(":", "")) for line in open(sys.argv[1]) if line.strip())
words = [1, 23, 0x1000 + 4 * 1143] + [int(v) for v in sys.argv[2:]]
body = b"".join(struct.pack(">i", w) for w in words)
at = data.find(struct.pack(">H", len(body)) + body)
sys.exit(0 if at >= 2 and data.count(body) == 1 else 1)
PY

grep -E 'ERROR: (SpeakerSetPage|PageBuilder|no paramlink)' "$WORK/syslog.txt" && fail "a speaker-set page was not made whole"
close_helm "$WORK/helm.out"
echo "PASS"
