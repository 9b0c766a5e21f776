#!/bin/bash
# The real helm under Xvfb with a simulated Condor frame (tests/sim/frame.py) in a network namespace
# of the test's own (frame_system_io_*.sh open every system page of each edition): the frame's
# Gantry card reports a sync error on input 3-4, the DSP page offers "Reset Error" and the press
# reaches the frame as (6, 11, 26) = 1; the memory card page's format, after Yes, reaches the frame
# as a media command. $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=system_io WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0 --bank-size 1 --card 0=2 --card 1=5 --card 2=4"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
source "$SRC/tests/e2e/lib/frame_system_pages.sh"

written() { ctl get "$@" 2>/dev/null | grep -q "value=$4"; }

system_pages_open

# I/O / DSP: the Gantry card's input 3-4 in sync error; "Reset Error" at (20, 300) of the page.
visit $SYS_COL1 1 io_setup
visit $SYS_COL2 1 dsp
root_shot 60x60+222+362 "$WORK/reset_before.png"
ctl card-inputs 0 1 2 1 1 >/dev/null || fail "ctl card-inputs"
until_shot 60x60+222+362 "$WORK/reset_before.png" || fail "no reset button for the sync error"
window_shot "$SHOTS/${SHOT_PREFIX}_sync_error.png"
click_root 252 382
until_ok written 6 11 26 1 || fail "the reset did not reach the frame: $(ctl get 6 11 26 2>&1)"

# Main / Card: "Format Card with Empty Preset Banks", then Yes.
visit $SYS_COL1 0 main
visit $SYS_COL2 5 card
click_root 262 157
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_format_question.png"
click_root 360 342
wait_for "$WORK/frame.log" "M medium=1 type=0 cmd=0 value=1" 50 || fail "the format did not reach the frame"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_format_done.png"

close_helm "$WORK/helm.out"
system_pages_check
echo "PASS"
