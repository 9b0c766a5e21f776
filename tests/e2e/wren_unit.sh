#!/bin/bash
# The real helm under Xvfb finds the simulated Wren (tests/sim/sysex_unit.py --family wren) on a
# pseudo-terminal and opens it in slot 1: the header shows the unit's name, the Engine page its
# Bypass, which goes to the unit and comes back from it; the monitor strip's meters follow the
# unit's meter messages; a clock status of 0 turns the I/O and System tabs red; an identifier
# typed on the Net page reaches the unit and the header. The test SNMP agent sees the link come
# up, the clip and the lost clock (presence). A simulated Gannet on a second pseudo-terminal opens in
# slot 2: its Front page has no code fields (a touch there opens no keypad), a lost clock turns its
# tabs red and the clock back takes the red away; on its library a recall and a store reach it, and
# a bank copied to a new file lands in its own folder. The Engine pages hold the engine editors: a
# configuration set on a simulator relabels their pages, the band-gain strips follow a band's gain,
# and the Gannet's "Stereo Wide" shows the mid/side gain-correction meters and the EQ page's
# "Select", which brings the second channel's curve to the front. Screenshots of each page.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_SIMS="UNIT GANNET" E2E_LIBS=serial_unit
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
AGENT=$BUILD/snmp-agent
need "$AGENT/libHvSnmpAgent.so"

# The Wren ball in root coordinates: the page tabs in the header, the System page's sub-page tabs
# in its left column, the Engine page's Bypass, the Net page's identifier field.
TAB_ROW=18; TAB_ENGINE=598; TAB_SYSTEM=522
SUB_X=30; SUB_IO=90; SUB_FRONT=146; SUB_NET=202
BYPASS_X=30; BYPASS_Y=146
IDENT_X=250; IDENT_Y=240
NAME_AREA=110x50+140+4
LOGO_X=40; LOGO_Y=20; SLOT2_X=55; SLOT2_Y=220
LOCK_X=400; LOCK_Y=150
# The Library page (device/pages): its tab, sub-page tabs, the action button, the preset and bank
# lists' rows, the Bank page's "to file" and Copy buttons, the question's Yes.
TAB_LIBRARY=446; SUB_STORE=150; SUB_BANK=262
ACTION_X=396; ACTION_Y=106; PRESET_X=490; ROW1=174; ROW2=208
FROM_X=200; TO_X=440; TO_FILE_X=462; COPY_X=598; BANK_BUTTON_Y=107
YES_X=294; YES_Y=329
# The engine editor in root coordinates: its tab column, its pages, its meter column at the right.
ED_X=62; ED_Y=62; ED_TAB_X=$((ED_X + 38))
ED_MAIN=$((ED_Y + 30)); ED_LOUDNESS=$((ED_Y + 86)); ED_EQ=$((ED_Y + 142)); ED_FIVE_BAND=$((ED_Y + 198))
PAGE_X=$((ED_X + 72))
SUBTABS=110x40+$((PAGE_X + 20))+$((ED_Y + 14))
CORRECTION=380x88+$PAGE_X+$((ED_Y + 284))

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
shot_same() { ! shot_differs "$1" "$2"; }
# The colour of root pixel ($1, $2) now.
root_pixel() { root_shot 1x1+$1+$2 "$WORK/pixel.png" && pixel "$WORK/pixel.png" 0 0; }
unit_value() { ctl get 0 127 "$1" | awk '{print $2}'; }

serial_unit_start wren

GANNET_NAME=Sim1_Gannet_1
/usr/bin/python3 -B "$SRC/tests/sim/sysex_unit.py" --family gannet --pty-link "$WORK/com3" \
    --control "$WORK/gannet.ctl" --log "$WORK/gannet.log" --banks 1:0,32,33 --headers 1:32=0,2 \
    > "$WORK/gannet.out" 2>&1 & GANNET=$!
wait_for "$WORK/gannet.out" '^PTY ' 100 || fail "the Gannet's simulator did not start"

serial_unit_home "$NAME" "$GANNET_NAME"

start_display 91 1280x1024x24
RECORDS=$WORK/records.bin
# Its own network: discovery's broadcasts go nowhere.
HELM_SNMP_RECORD_FILE=$RECORDS LD_LIBRARY_PATH=$AGENT${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    unshare -n "$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(Wren, found\\)" 150 || fail "the slot did not find the unit"
wait_for "$WORK/syslog.txt" "slot 2: $GANNET_NAME \\(Gannet, found\\)" 150 || fail "slot 2 did not find the Gannet"
wait_for "$WORK/syslog.txt" 'SNMP: Slot1\(.*\) : SNMP Status changed from [0-9] to [23]' 300 \
    || fail "the device record never reported the unit synchronised"
eval "$(xdotool getwindowgeometry --shell "$WID")"
HELM_X=10; HELM_Y=26

# The Select page's slot shows the monitor strip: its level bars follow the unit's meters.
sleep 0.5
window_shot "$SHOTS/wren_select.png"
MONITOR_SHOT=$WORK/monitor_quiet.png
window_shot "$MONITOR_SHOT"
for i in 1 2 3 4 5 6; do ctl meter 0 0=-20 1=-30 2=-10 3=-40 > /dev/null; sleep 0.15; done
window_shot "$SHOTS/wren_select_meters.png"
differs "$MONITOR_SHOT" "$SHOTS/wren_select_meters.png" 40 || fail "the monitor strip's meters did not move"

# The slot's ball: the Engine page with the unit's name fitted in the header.
click_root 70 30
settle
window_shot "$SHOTS/wren_engine.png"
root_shot $NAME_AREA "$WORK/name.png"
[ "$(spread "$WORK/name.png")" -gt 20 ] || fail "the header shows no name"

# Bypass: lit on the unit, then switched off by the unit.
root_shot 60x60+0+126 "$WORK/bypass_off.png"
click_root $BYPASS_X $BYPASS_Y
unit_is() { [ "$(unit_value "$1")" = "$2" ]; }
poll_until 50 unit_is 32 1 || fail "the unit's Bypass was not switched on"
until_shot 60x60+0+126 "$WORK/bypass_off.png" || fail "the Bypass button did not light"
window_shot "$SHOTS/wren_bypass_on.png"
ctl set 0 127 32 0 > /dev/null || fail "ctl set"
poll_until 50 shot_same 60x60+0+126 "$WORK/bypass_off.png" || fail "the Bypass button did not follow the unit"

# The System page's I/O page; a lost clock turns its tab and the System tab red.
click_root $TAB_SYSTEM $TAB_ROW
settle
window_shot "$SHOTS/wren_system_io.png"
ctl clock 0 > /dev/null || fail "ctl clock"
# How much redder than green area $1 of file $2 is on average (0..255): a red tab is well above 30.
red_share() { convert "$2" -crop "$1" +repage -format '%[fx:int(255*(mean.r-mean.g))]' info:; }
red_tabs() {
    window_shot "$WORK/tabs.png"
    [ "$(red_share 60x40+$((HELM_X + TAB_SYSTEM - 30))+$((HELM_Y + 4)) "$WORK/tabs.png")" -gt 30 ]
}
# A selected tab takes its page's colour: the red shows on the tabs of the pages not shown.
click_root $SUB_X $SUB_FRONT
click_root $TAB_ENGINE $TAB_ROW
poll_until 50 red_tabs || { window_shot "$SHOTS/wren_no_lock.png"; fail "the System tab did not turn red"; }
window_shot "$SHOTS/wren_no_lock.png"
click_root $TAB_SYSTEM $TAB_ROW
window_shot "$SHOTS/wren_system_front.png"
[ "$(red_share 50x40+$((HELM_X + 8))+$((HELM_Y + SUB_IO - 20)) "$SHOTS/wren_system_front.png")" -gt 30 ] ||
    fail "the I/O tab did not turn red"

# The Net page: an identifier typed on the keyboard goes to the unit and into the header.
click_root $SUB_X $SUB_NET
settle
window_shot "$SHOTS/wren_system_net.png"
root_shot $NAME_AREA "$WORK/name_before.png"
click_root $IDENT_X $IDENT_Y
settle
window_shot "$SHOTS/wren_net_keyboard.png"
xdotool key --delay 50 --repeat 8 BackSpace   # the unit's "WrenSim1"
xdotool type --delay 50 "Stage"
xdotool key Return
settle
poll_until 50 unit_is 0 83 || fail "the identifier did not reach the unit: $(unit_value 0)"
[ "$(unit_value 4)" = 101 ] || fail "the identifier's last letter is not on the unit"
until_shot $NAME_AREA "$WORK/name_before.png" || fail "the header did not take the identifier"
window_shot "$SHOTS/wren_net_named.png"

# The Wren's engine editor: "Stereo Wide" set on the unit relabels the 5Band page's channel tabs.
STRIP=125x140+$((WIDTH - 20 - 125))+$((ED_Y + 10))
click_root $TAB_ENGINE $TAB_ROW
settle
window_shot "$SHOTS/wren_editor_main.png"
click_root $ED_TAB_X $ED_FIVE_BAND
settle
window_shot "$SHOTS/wren_editor_5band.png"
root_shot $SUBTABS "$WORK/subtabs.png"
ctl set 1 2 2 2 > /dev/null || fail "ctl set configuration"
until_shot $SUBTABS "$WORK/subtabs.png" || fail "the configuration did not relabel the 5Band page"
window_shot "$SHOTS/wren_editor_5band_wide.png"
# The first channel's level trim moves its band-gain strips down.
for v in "5 5" "16 0" "105 0" "15 0"; do ctl set 1 2 $v > /dev/null || fail "ctl set $v"; done
sleep 0.5
root_shot $STRIP "$WORK/strip.png"
ctl set 1 2 105 -180 > /dev/null || fail "ctl set trim"
until_shot $STRIP "$WORK/strip.png" || fail "the band-gain strips did not follow the level trim"
window_shot "$SHOTS/wren_editor_5band_gain.png"

# The Gannet in slot 2, from the Select page.
gctl() { sim_ctl "$WORK/gannet.ctl" "$@"; }
click_root $LOGO_X $LOGO_Y
settle
window_shot "$SHOTS/gannet_select.png"
click_root $SLOT2_X $SLOT2_Y
settle
window_shot "$SHOTS/gannet_engine.png"
# The Gannet's engine editor in "Stereo Wide": the M/S gain-correction meters on the Loudn. page,
# "Select" on the EQ page, which brings the second channel's curve to the front.
click_root $ED_TAB_X $ED_LOUDNESS
settle
root_shot $CORRECTION "$WORK/correction_lr.png"
window_shot "$SHOTS/gannet_editor_loudness.png"
gctl set 1 2 2 2 > /dev/null || fail "gctl set configuration"
until_shot $CORRECTION "$WORK/correction_lr.png" || fail "Stereo Wide did not show the M/S gain correction"
window_shot "$SHOTS/gannet_editor_loudness_ms.png"
# The EQ on, a bell up on the first channel's Lo band and a notch on the second's Hi band.
for v in "64 0" "65 20" "66 100" "67 200" "73 20" "77 20" "81 20" "89 20" "93 5" "94 200" "96 0" "67 200"; do
    gctl set 1 2 $v > /dev/null || fail "gctl set $v"
done
click_root $ED_TAB_X $ED_EQ
settle
window_shot "$SHOTS/gannet_editor_eq.png"
SELECT_X=$((PAGE_X + 345)); SELECT_Y=$((ED_Y + 338))
EQ_VIEW=340x200+$((PAGE_X + 20))+$((ED_Y + 80))
root_shot $EQ_VIEW "$WORK/eq_first.png"
click_root $SELECT_X $SELECT_Y
until_shot $EQ_VIEW "$WORK/eq_first.png" || fail "Select did not bring the second curve to the front"
window_shot "$SHOTS/gannet_editor_eq_select.png"
click_root $TAB_SYSTEM $TAB_ROW
click_root $SUB_X $SUB_FRONT
settle
window_shot "$SHOTS/gannet_system_front.png"
# Where the Wren has its lock code field: nothing opens.
click_root $LOCK_X $LOCK_Y
sleep 0.5
window_shot "$WORK/gannet_front_touched.png"
differs "$SHOTS/gannet_system_front.png" "$WORK/gannet_front_touched.png" && fail "a touch on the Front page changed it"
# The clock lost: the I/O tab turns red on the Front page and the System tab beside the Engine page.
gctl clock 0 > /dev/null || fail "gctl clock"
click_root $TAB_ENGINE $TAB_ROW
poll_until 50 red_tabs || { window_shot "$SHOTS/gannet_no_lock.png"; fail "the Gannet's System tab did not turn red"; }
window_shot "$SHOTS/gannet_no_lock.png"
click_root $TAB_SYSTEM $TAB_ROW
window_shot "$SHOTS/gannet_system_front_red.png"
[ "$(red_share 50x40+$((HELM_X + 8))+$((HELM_Y + SUB_IO - 20)) "$SHOTS/gannet_system_front_red.png")" -gt 30 ] ||
    fail "the Gannet's I/O tab did not turn red"
# The clock back, the I/O page shown and its System tab pressed again: the I/O tab has lost its red.
gctl clock 3 > /dev/null || fail "gctl clock"
click_root $SUB_X $SUB_IO
click_root $TAB_SYSTEM $TAB_ROW
settle
window_shot "$SHOTS/gannet_system_io.png"
[ "$(red_share 50x40+$((HELM_X + 8))+$((HELM_Y + SUB_IO - 20)) "$SHOTS/gannet_system_io.png")" -lt 30 ] ||
    fail "the shown I/O page did not refresh its tab"

# The Gannet's library: a recall of U1's third preset, a store into U1's empty second slot, and U2
# (four presets) copied to a new file, which lands in the Gannet's folder under the typed name.
gasked_has() { gctl asked "$1" | cut -d' ' -f3- | grep -qw -- "$2"; }
click_root $TAB_LIBRARY $TAB_ROW
settle
click_root $PRESET_X $ROW2
click_root $ACTION_X $ACTION_Y
poll_until 50 gasked_has L 1:4099:0:1 || fail "the Gannet's recall did not reach it: $(gctl asked L)"
sleep 0.5
window_shot "$SHOTS/gannet_lib_recalled.png"
click_root $SUB_X $SUB_STORE
settle
click_root $PRESET_X $ROW2
click_root $ACTION_X $ACTION_Y
poll_until 50 gasked_has L 1:4098:1:1 || fail "the Gannet's store did not reach it: $(gctl asked L)"
gannet_stored() { gctl preset 1 4098 | grep -q '^OK used'; }
poll_until 50 gannet_stored || fail "the Gannet did not store the preset"
sleep 0.5
window_shot "$SHOTS/gannet_lib_stored.png"
click_root $SUB_X $SUB_BANK
settle
click_root $TO_FILE_X $BANK_BUTTON_Y
click_root $FROM_X $ROW2
click_root $TO_X $ROW1
click_root $COPY_X $BANK_BUTTON_Y
settle
xdotool type --delay 50 "Tour"
xdotool key Return
settle
window_shot "$SHOTS/gannet_lib_bank_save_question.png"
click_root $YES_X $YES_Y
GANNET_FILE="$XDG_DATA_HOME/Helm/Gannet Presets/Tour_GannetE.syx"
four_presets() { /usr/bin/python3 -c "import mido,sys; sys.exit(len(mido.read_syx_file(sys.argv[1])) != 4)" "$GANNET_FILE"; }
poll_until 100 four_presets || fail "U2 did not reach the file as four presets: $(ls "$XDG_DATA_HOME/Helm"/*Presets*)"
sleep 1
window_shot "$SHOTS/gannet_lib_bank_to_file.png"

# The unit clips on its output: the agent's records show it, with the lost clock as absence.
# The agent is handed a record at the program's own pace: the check is repeated until the clip is in.
for i in 1 2 3; do ctl meter 0 0=-100 1=-10o > /dev/null; sleep 0.4; done
records_hold() {
    /usr/bin/python3 -B "$SRC/tests/sim/snmp_records.py" "$RECORDS" --json > "$WORK/records.json" || return 1
    /usr/bin/python3 -B - "$WORK/records.json" <<'PY'
import json, sys
calls = json.load(open(sys.argv[1]))
devices = [c["fields"] for c in calls if c["entry"] == "HvSnmpAgent_SetDeviceData"]
assert devices, "no device record"
for d in devices:
    assert (d["slot"], d["model"]) in ((1, "Halvern : Wren"), (2, "Halvern : Gannet")), d
assert any(d["slot"] == 2 for d in devices), "no Gannet record"
devices = [d for d in devices if d["slot"] == 1]
synced = [d for d in devices if d["link"] == 4]
assert synced and synced[0]["presence"] == 1, [(d["link"], d["presence"]) for d in devices]
assert any(d["presence"] == 3 and d["status"] == 4 for d in synced), "no absence"
assert any(d["clip"] & 2 for d in synced), "no clip"
print("records: %d device, link up in %d" % (len(devices), len(synced)))
PY
}
poll_until 100 records_hold || { records_hold; fail "the records are not what this run should hand over"; }
/usr/bin/python3 -B "$SRC/tests/sim/snmp_records.py" "$RECORDS" --quiet || fail "the reader found faulty records"
close_helm "$WORK/helm.out"
echo "PASS"
