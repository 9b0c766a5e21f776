#!/bin/bash
# The real helm under Xvfb on a simulated frame (tests/sim/frame.py): engine 1 switched to Pyrite
# shows its editor. Capture, Play and Calculate reach the frame; the status box of every page follows
# the frame's noise-print status (recording, calculating, running, an error and an unknown status
# read "Err: 7"); Link asks first, Yes links and the crossover page hides channel 2's row.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_pyrite
FRAME_SIM_ARGS="--banks 0,32 --bank-size 8 --algorithms 23,2,3,4 --pyrite-ms 0"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

PYRITE=23
# Engine 1's editor has its top-left corner at (60, 62) of the root; these are root coordinates.
TAB_MAIN="94 90"; TAB_MODEL="94 146"; TAB_PRINT="94 202"
CAPTURE="${CAPTURE_AT:-180 122}"; PLAY="${PLAY_AT:-180 202}"; CALCULATE="${CALCULATE_AT:-180 352}"
LINK="${LINK_AT:-425 85}"; XOVER="${XOVER_AT:-280 118}"
YES="${YES_AT:-265 330}"
STATUS=76x26+479+169          # the colour box of the shown page's status panel
frame_get() { ctl value 1 $PYRITE "$1" | sed -n 's/.*value=\(-\?[0-9]*\).*/\1/p'; }
status_is() { [ "$(frame_get 66)" = "$1" ]; }

# Engine 1 starts on Pyrite with the engine's start settings (Basic, stereo, unlinked, status 0).
until_ok grep -q "TX 1 midi .*" "$WORK/frame.log" || fail "no answer from the frame"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_main.png"
root_shot $STATUS "$WORK/status_none.png"

# Print: Capture records (status 1) and the box changes.
click_root $TAB_PRINT
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_print.png"
root_shot $STATUS "$WORK/print_none.png"
click_root $CAPTURE
until_ok grep -q "write 1:$PYRITE:5 1" "$WORK/frame.log" || fail "Capture did not reach the frame"
until_ok status_is 1 || fail "the frame is not recording"
until_shot $STATUS "$WORK/print_none.png" || fail "the status box did not follow the recording"
window_shot "$SHOTS/${SHOT_PREFIX}_recording.png"
click_root $CAPTURE
until_ok grep -q "write 1:$PYRITE:5 0" "$WORK/frame.log" || fail "Capture off did not reach the frame"

# Play: the trim fields come alive and Capture hides.
root_shot 320x300+140+72 "$WORK/print_stopped.png"
click_root $PLAY
until_ok grep -q "write 1:$PYRITE:6 1" "$WORK/frame.log" || fail "Play did not reach the frame"
until_shot 320x300+140+72 "$WORK/print_stopped.png" || fail "the Print page did not follow Play"
window_shot "$SHOTS/${SHOT_PREFIX}_playing.png"
click_root $PLAY
until_ok grep -q "write 1:$PYRITE:6 0" "$WORK/frame.log" || fail "Play off did not reach the frame"

# Calculate: 2 (calculating), then 4 (running), on the Main page's box too.
click_root $CALCULATE
until_ok grep -q "write 1:$PYRITE:9 1" "$WORK/frame.log" || fail "Calculate did not reach the frame"
until_ok status_is 2 || fail "the frame is not calculating"
window_shot "$SHOTS/${SHOT_PREFIX}_calculating.png"
root_shot $STATUS "$WORK/calculating.png"
ctl pyrite-end 1 >/dev/null || fail "ctl pyrite-end"
until_ok status_is 4 || fail "the frame did not finish"
until_shot $STATUS "$WORK/calculating.png" || fail "the status box did not follow the end"
click_root $TAB_MAIN
until_shot $STATUS "$WORK/status_none.png" || fail "the Main page's status box does not read running"
root_shot $STATUS "$WORK/running.png"
window_shot "$SHOTS/${SHOT_PREFIX}_running_main.png"

# An unknown status: Err: 7 on the Model page.
click_root $TAB_PRINT
sleep 0.5
click_root $CALCULATE
until_ok grep -q "write 1:$PYRITE:9 0" "$WORK/frame.log" || fail "Calculate off did not reach the frame"
ctl pyrite-fault 1 unknown >/dev/null || fail "ctl pyrite-fault"
click_root $CALCULATE
until_ok status_is 2 || fail "the frame is not calculating again"
ctl pyrite-end 1 >/dev/null || fail "ctl pyrite-end"
until_ok status_is 7 || fail "the frame did not end in 7"
click_root $TAB_MODEL
until_shot $STATUS "$WORK/running.png" || fail "the Model page's status box does not read the unknown status"
window_shot "$SHOTS/${SHOT_PREFIX}_unknown_model.png"

# Link asks first; Yes links; the frame copies channel 1 and the crossover page loses channel 2.
ctl param 1 $PYRITE 0 1 >/dev/null || fail "ctl param"
sleep 0.7
click_root $XOVER
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_xover_unlinked.png"
root_shot 320x250+142+132 "$WORK/xover_unlinked.png"
click_root $LINK
sleep 0.7
window_shot "$SHOTS/${SHOT_PREFIX}_question.png"
grep -q "write 1:$PYRITE:2 " "$WORK/frame.log" && fail "the link was written before the answer"
click_root $YES
until_ok grep -q "write 1:$PYRITE:2 1" "$WORK/frame.log" || fail "Yes did not reach the frame"
until_shot 320x250+142+132 "$WORK/xover_unlinked.png" || fail "the crossover page did not follow the link"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_xover_linked.png"

close_helm "$WORK/helm.out"
echo "PASS"
