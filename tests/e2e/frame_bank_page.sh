#!/bin/bash
# The real helm under Xvfb on a simulated Condor frame (tests/sim/frame.py): on the library's bank
# page a user bank goes to a new bank file, which mido reads as one message per preset, and the
# file goes back into another user bank, whose presets the frame then stores.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_bank_page
FRAME_SIM_ARGS="--banks 0,32,33 --bank-size 4"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/bank_page.sh"
/usr/bin/python3 -c 'import mido' 2>/dev/null || { echo "SKIP: python3-mido is not installed"; exit 0; }

# The number of System Exclusive messages mido reads from file $1.
syx_count() { /usr/bin/python3 -c 'import mido, sys; print(len(mido.read_syx_file(sys.argv[1])))' "$1" 2>/dev/null; }

open_bank_page

# U1 (bank 32, four scenes) to a new file "Show1" of the default bank folder.
press "$TO_FILE"
press "$COPY" 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_keyboard.png"
xdotool type --delay 40 "Show1"
xdotool key Return
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_save_question.png"
press "$YES"
FILE="$XDG_DATA_HOME/Helm/Condor Presets/Show1_CNDS.syx"
syx_holds() { [ "$(syx_count "$1")" = "$2" ]; }
poll_until 200 syx_holds "$FILE" 4
[ "$(syx_count "$FILE")" = 4 ] || fail "the bank file holds $(syx_count "$FILE") messages, not 4"

# The file back into U2 (bank 33): presets 4225..4228 stored on the frame.
press "$FROM_FILE"
press "$DEST_ROW1"
press "$COPY" 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_load_question.png"
press "$YES"
until_event "store 0:4228" || fail "the file did not reach bank U2"
[ "$(grep -c ' EV 1 midi store 0:422[5-8]$' "$WORK/frame.log")" = 4 ] || fail "not four presets stored into U2"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_loaded.png"

close_helm "$WORK/helm.out"
echo "PASS"
