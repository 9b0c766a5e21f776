#!/bin/bash
# The real helm under Xvfb with a simulated Kestrel unit (tests/sim/avocet_unit.py --family kestrel)
# in a network namespace of the test's own, in the large window with its six fader strips. On set 1
# (5.1) of the "Frame" tab, the "Cal" sub-page: the start view offers "Wizard" and "Manual". With
# "Ready" on, "Manual" locks every calibration value ("Unlock Cal parameters by setting Ready off")
# and faders 1 to 4 carry nothing, so fader 3 writes nothing; with "Ready" off the sub's display
# selects the sub (only in the manual view), whose Phase fader 3 then writes; "Exit" gives the
# faders back and the start view returns. Every view is shot.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS="unit_slot kestrel_sets"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/kestrel/frame/KestrelSystemPage.cpp, speaker_sets/SpeakerSetPage*.cpp): the Frame's Set1
# tab and the set's Cal tab; on the Cal page (at CAL_X, CAL_Y) the start
# box's "Wizard" and "Manual", "Exit", the 5.1 displays of "L" and "Sub" and the lock text.
SET1_TAB="28 262"
CAL_TAB="89 148"
CAL_X=124; CAL_Y=62
at() { echo $((CAL_X + $1)) $((CAL_Y + $2)); }
MANUAL=$(at 227 215)
EXIT_BUTTON=$(at 411 327)
LEFT_DISPLAY=$(at 64 295)
SUB_DISPLAY=$(at 182 329)
# Areas: the lock text, the microphone's level, the output meter's bar.
LOCK_TEXT=250x14+$((CAL_X + 198))+$((CAL_Y + 124))
MIC_LEVEL=90x18+$((CAL_X + 358))+$((CAL_Y + 42))
METER_BAR=30x300+$((CAL_X + 466))+$((CAL_Y + 40))
# Clicks on-screen fader strip $1 (0..5) at its top end: the fader's highest value.
fader_top() { xdotool mousemove $((X + 38 + 107 * $1 + 25)) $((Y + 521)) click 1; sleep 0.5; }
writes_of() { grep -c "hvmsg write $1+1 = " "$WORK/unit.log"; }

# Set 1 (base 695): 5.1, channel 0 selected, sweet spot 1, the set marked ready; the sub is channel
# 3, its sweet spot 1 Phase 695 + 30 + 34 * 3 + 3.
SUB_PHASE=830
NAME=Cal_Kestrel_1
start_unit kestrel
unit_puts kestrel-put 695 4 697 1 698 0 643 0 $SUB_PHASE 90
unit_puts kestrel-put 1665 0   # the set's generator off
ctl kestrel-meter mic=0 mic-status=0 >/dev/null || fail "kestrel-meter refused"

open_speaker_set 93 $SET1_TAB
click_root $CAL_TAB
sleep 1
window_shot "$SHOTS/kestrel_cal_start.png"

# Ready on: the manual view locked; fader 3 carries nothing.
click_root $MANUAL
sleep 1
window_shot "$SHOTS/kestrel_cal_manual_ready.png"
root_shot $LOCK_TEXT "$WORK/lock_on.png"
click_root $SUB_DISPLAY
wait_for "$WORK/unit.log" 'write 698\+1 = 3$' 50 || fail "the sub's display did not select the sub"
sleep 1
before=$(writes_of $SUB_PHASE)
fader_top 3
sleep 1
[ "$(writes_of $SUB_PHASE)" = "$before" ] || fail "fader 3 wrote the sub's phase while the set is ready"
window_shot "$SHOTS/kestrel_cal_manual_ready_sub.png"

# Ready off: everything unlocked, the sub's Phase on fader 3.
ctl kestrel-set 697 0 >/dev/null || fail "kestrel-set refused"
until_shot $LOCK_TEXT "$WORK/lock_on.png" || fail "the lock text stayed with Ready off"
sleep 0.5
window_shot "$SHOTS/kestrel_cal_manual_sub.png"
fader_top 3
wait_for "$WORK/unit.log" "write $SUB_PHASE\\+1 = 360\$" 50 || fail "fader 3 did not write the sub's phase"
sleep 0.5
window_shot "$SHOTS/kestrel_cal_manual_sub_fader.png"

# The generator on: the microphone's level and the output meter's bar.
root_shot $MIC_LEVEL "$WORK/mic_off.png"
root_shot $METER_BAR "$WORK/bar_off.png"
ctl kestrel-meter mic=783 >/dev/null || fail "kestrel-meter refused"
ctl kestrel-set 1665 1 >/dev/null || fail "kestrel-set refused"
until_shot $MIC_LEVEL "$WORK/mic_off.png" || fail "the microphone's level did not show with the generator on"
until_shot $METER_BAR "$WORK/bar_off.png" || fail "the output meter's bar did not show with the generator on"
sleep 0.5
window_shot "$SHOTS/kestrel_cal_manual_generator.png"

# Exit: the faders go back, the start view returns, a display selects nothing.
click_root $EXIT_BUTTON
sleep 1
window_shot "$SHOTS/kestrel_cal_exit.png"
ctl kestrel-set $SUB_PHASE 90 >/dev/null
before=$(writes_of $SUB_PHASE)
fader_top 3
sleep 1
[ "$(writes_of $SUB_PHASE)" = "$before" ] || fail "fader 3 still wrote the sub's phase after Exit"
click_root $LEFT_DISPLAY
sleep 1
grep -q 'write 698+1 = 0$' "$WORK/unit.log" && fail "a display selected a channel in the start view"
window_shot "$SHOTS/kestrel_cal_exit_faders.png"

grep -E 'ERROR: (SpeakerSetPage|PageBuilder|no paramlink)' "$WORK/syslog.txt" && fail "a speaker-set page was not made whole"
close_helm "$WORK/helm.out"
echo "PASS"
