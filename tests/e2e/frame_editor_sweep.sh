#!/bin/bash
# The real helm (AddressSanitizer build) under Xvfb on a simulated frame: the frame switches engine 1
# through every algorithm of the EQ, effects, surround and dynamics editors twice. Each switch shows
# the new editor (a screenshot of each is kept) and re-assigns the engine's faders to parameters of
# the new group; in the end the system log holds no error line and helm ends without a sanitizer
# report. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_editor_sweep
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
FRAME_SIM_ARGS="--banks 0,32 --bank-size 8 --fader-defaults $(dirname "${BASH_SOURCE[0]}")/sweep_fader_defaults.txt"
frame_ball_start
frame_ball_open

# Engine 1's editor at (60, 62) of the root; the engine page's fader fields along the bottom.
EDITOR=580x380+60+62
FADERS=330x40+0+455
ALGORITHMS="6 7 8 9 10 12 16 17 18 19 20 21 23 24 25 26 27 28 29 30 32 37 38 39 40 41 44"

for pass in 1 2; do
    for number in $ALGORITHMS; do
        root_shot $EDITOR "$WORK/editor_before.png"
        root_shot $FADERS "$WORK/faders_before.png"
        ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
        until_shot $EDITOR "$WORK/editor_before.png" || fail "pass $pass: the editor of $number did not show"
        until_shot $FADERS "$WORK/faders_before.png" || fail "pass $pass: the faders were not re-assigned for $number"
        sleep 0.3
        window_shot "$SHOTS/${SHOT_PREFIX}_${pass}_$number.png"
    done
done

grep -q "ERROR: " "$WORK/syslog.txt" && fail "an error line in the system log: $(grep -m1 'ERROR: ' "$WORK/syslog.txt")"
close_helm "$WORK/helm.out"
echo "PASS"
