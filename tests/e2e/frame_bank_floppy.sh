#!/bin/bash
# The real helm under Xvfb on a simulated Condor frame (tests/sim/frame.py): on the library's bank
# page an empty floppy answers "File not found", a user bank goes to a new floppy file (typed in
# lower case, written upper case), the floppy list then shows it and it goes back into another
# bank; that bank is renamed and cleared. Each step is checked in what the simulated frame did.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_bank_floppy
FRAME_SIM_ARGS="--banks 0,32,33 --bank-size 4"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/bank_page.sh"

open_bank_page

press "$TO_FLOPPY" 0.5
press "$OK"
press "$SOURCE_ROW0"
press "$COPY" 0.5
xdotool type --delay 40 "sh1"
xdotool key Return
sleep 0.3
press "$YES"
until_event "bank-to-floppy 0:32 SH1.CNS" || fail "the frame did not write SH1.CNS"
ctl disk-list 0 | grep -q "SH1.CNS" || fail "SH1.CNS is not on the floppy"

# The floppy list was read before the file came: "Get" "List" reads it again.
press "$FROM_FLOPPY" 0.5
press "$GET_LIST" 0.7
window_shot "$SHOTS/${SHOT_PREFIX}_list.png"
press "$DEST_ROW1"
press "$COPY" 0.3
press "$YES"
until_event "floppy-to-bank SH1.CNS 0:33" || fail "the floppy file did not go into U2"
sleep 0.5

# U2 renamed "Live" (its old name taken off first), then cleared.
press "$TO_BANK"
press "$DEST_ROW1"
press "$RENAME" 0.5
xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
    BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 "Live"
xdotool key Return
until_event "bank-rename 0:33 Live" || fail "the frame did not rename U2"
sleep 0.5
until_idle || fail "the page stayed covered after the rename"
window_shot "$SHOTS/${SHOT_PREFIX}_renamed.png"
press "$DELETE" 0.5
press "$YES"
until_event "bank-clear 0:33" || fail "the frame did not clear U2"

close_helm "$WORK/helm.out"
echo "PASS"
