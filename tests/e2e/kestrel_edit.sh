#!/bin/bash
# The real helm under Xvfb opens a simulated Kestrel (tests/sim/avocet_unit.py --family kestrel) in
# a network namespace of the test's own and shows its "Edit" page: each sub-page drawn with the
# unit's values; "Ref 2" twice writes 589 = 2, then 0; a source's "On" while the tone runs writes
# 537 = 0 before 532; in "Asgn" mode a touched field writes its id to 524 (fader 1), the fader takes
# it, and a second touch writes -1; another page ends the mode; the remote state 10034 disables
# "Master Fader"; the GPI lock 10047 covers M2 but not its "Log" page; the strip on the Select page
# shows the source "Src 2" with its meters and "External 48.0".
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates: the page tabs, the edit page's sub-page tabs and fader button, the Main
# sub-page's "Ref 2", "On" of source 3, the Src 1 Gain and Master Fader fields, the first fader strip,
# the engine page's "Log" tab and its cover's area, the loudness editor's "Main" tab, the Select
# page's portal and first slot.
MAIN_TAB="487 27"; EDIT_TAB="552 27"; M2_TAB="606 27"
SUB_MAIN="28 93"; SUB_FORMAT="28 149"; SUB_SETUP="28 205"; SUB_REMOTE="28 261"; ASGN="28 390"
TONE_TAB="90 149"
REF_2="350 332"; SOURCE_3_ON="487 127"; GAIN_1="175 169"; MASTER=555x40+515+372
FADER_1=90x200+10+490
LOG_TAB="28 149"; COVER=300x300+150+100; GAUGE_MAIN="92 94"
PORTAL="50 20"; SLOT_1="65 120"

unit_value() { [ "$(ctl kestrel-get "$1")" = "OK $2" ]; }
write_line() { grep -nE "EV [0-9]+ hvmsg write $1\+1 = $2\$" "$WORK/unit.log" | head -1 | cut -d: -f1; }
written() { [ -n "$(write_line "$1" "$2")" ]; }

NAME=Desk_Kestrel_1
start_unit kestrel

unit_home E4 10.77.0.2 "$NAME"
start_helm_slot 97 Kestrel
readings_done() { grep -qE 'KestrelSyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt"; }
poll_until 150 readings_done || fail "the reading did not end"
click_root $PORTAL
sleep 0.5
click_root $SLOT_1
settle
click_root $EDIT_TAB
settle
window_shot "$SHOTS/kestrel_edit_main.png"
for sub in FORMAT SETUP REMOTE; do
    t=SUB_$sub
    click_root ${!t}
    settle
    window_shot "$SHOTS/kestrel_edit_${sub,,}.png"
done
click_root $SUB_SETUP
settle
click_root $TONE_TAB
settle
window_shot "$SHOTS/kestrel_edit_tone.png"
click_root $SUB_MAIN
settle

# "Ref 2" twice: the reference on, then off.
click_root $REF_2
poll_until 30 unit_value 589 2 || fail "Ref 2 did not write 589 = 2"
settle
window_shot "$SHOTS/kestrel_edit_ref2.png"
click_root $REF_2
poll_until 30 unit_value 589 0 || fail "a second Ref 2 did not write 589 = 0"

# A source's "On" while the tone runs switches the tone off first.
ctl kestrel-set 537 1 >/dev/null || fail "kestrel-set refused"
settle
click_root $SOURCE_3_ON
poll_until 30 unit_value 532 2 || fail "On of source 3 did not write 532 = 2"
tone_off=$(write_line 537 0); source_on=$(write_line 532 2)
[ -n "$tone_off" ] && [ "$tone_off" -lt "$source_on" ] || fail "537 = 0 was not written before 532 = 2"
settle
window_shot "$SHOTS/kestrel_edit_source3.png"

# "Asgn": a touched field goes on fader 1, a second touch takes it off; another page ends the mode.
root_shot $FADER_1 "$WORK/fader1_before.png"
click_root $ASGN
settle
click_root $GAIN_1
poll_until 30 unit_value 524 555 || fail "the touched Src 1 Gain field did not write 524 = 555"
until_shot $FADER_1 "$WORK/fader1_before.png" || fail "fader 1 did not take Src 1 Gain"
window_shot "$SHOTS/kestrel_edit_assigned.png"
click_root $GAIN_1
poll_until 30 unit_value 524 -1 || fail "a second touch did not write 524 = -1"
click_root $MAIN_TAB
settle
click_root $EDIT_TAB
settle
click_root $GAIN_1
sleep 1
unit_value 524 -1 || fail "the mode outlived the page"
window_shot "$SHOTS/kestrel_edit_after_mode.png"

# The remote state disables "Master Fader".
root_shot $MASTER "$WORK/master_local.png"
ctl kestrel-set 10034 1 >/dev/null
until_shot $MASTER "$WORK/master_local.png" || fail "10034 did not disable Master Fader"
window_shot "$SHOTS/kestrel_edit_remote.png"
ctl kestrel-set 10034 0 >/dev/null

# The GPI lock covers M2's editor on its Main page (its Radar page keeps the cover off) but not its
# loudness log.
click_root $M2_TAB
settle
click_root $GAUGE_MAIN
settle
changes_with $COVER "10047 did not cover M2" kestrel-set 10047 1
window_shot "$SHOTS/kestrel_edit_m2_covered.png"
root_shot $COVER "$WORK/m2_covered.png"
click_root $LOG_TAB
until_shot $COVER "$WORK/m2_covered.png" || fail "the Log page did not show"
settle
window_shot "$SHOTS/kestrel_edit_m2_log.png"
ctl kestrel-set 10047 0 >/dev/null

# The strip: the project's name, source 2 and the SDI board's clock.
ctl kestrel-set 59 1685419091 1092644713 0 >/dev/null || fail "kestrel-set refused"   # "Studio A", four characters a word
ctl kestrel-set 532 1 >/dev/null
click_root $PORTAL
settle
sleep 1
window_shot "$SHOTS/kestrel_edit_strip.png"
grep -qE 'ERROR: (DeviceEditPage|PageBuilder)' "$WORK/syslog.txt" && fail "the edit page logged an error"
close_helm "$WORK/helm.out"
echo "PASS"
