#!/bin/bash
# The real helm under Xvfb with a simulated Condor frame (tests/sim/frame.py) in a network namespace
# of the test's own: the slot's monitor names the first eight outputs after the frame's cards. The
# frame starts with an AES card in card slot 1 ("AES/EBU1 L" ...); it then reports an SDI card there
# ("SDI Gr.n Ch.m") and then none (no names). The card's input states the frame sends change no name.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_monitor WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0,32 --bank-size 8 --card 0=2"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"

# The portal's first place: the monitor's rows of output numbers and names, left of its meters.
NAMES=95x75+160+90
has_ink() { [ "$(convert "$1" -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:)" -gt 20 ]; }

frame_ball_start
sleep 0.5
root_shot $NAMES "$WORK/names_aes.png"
window_shot "$SHOTS/${SHOT_PREFIX}_aes.png"
has_ink "$WORK/names_aes.png" || fail "the monitor shows no output names for the AES card"

# Input states of the card change nothing the monitor names.
ctl card-inputs 0 2 2 1 1 >/dev/null || fail "ctl card-inputs"
sleep 1
root_shot $NAMES "$WORK/names_inputs.png"
differs "$WORK/names_inputs.png" "$WORK/names_aes.png" && fail "the card's input states changed the names"

# An SDI card (type 6) in card slot 1, groups 3 and 4 for the outputs: other names.
ctl param 6 11 94 2 3 >/dev/null || fail "ctl param"
ctl param 6 11 0 6 >/dev/null || fail "ctl param"
until_shot $NAMES "$WORK/names_aes.png" || fail "the monitor's names did not follow the SDI card"
sleep 0.3
root_shot $NAMES "$WORK/names_sdi.png"
window_shot "$SHOTS/${SHOT_PREFIX}_sdi.png"

# No card: the rows are empty.
ctl param 6 11 0 0 >/dev/null
until_shot $NAMES "$WORK/names_sdi.png" || fail "the monitor's names did not go with the card"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_none.png"

close_helm "$WORK/helm.out"
echo "PASS"
