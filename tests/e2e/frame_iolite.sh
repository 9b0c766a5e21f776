#!/bin/bash
# The real helm under Xvfb on a simulated condor frame: the frame switches engine 1 to Iolite (26)
# and the engine page shows its editor; the engine's gain reductions (meters 1..10 of module 6,
# below zero) move the band-gain strips; a channel mode the frame sets relabels the editor.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_iolite
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD"
frame_ball_start
frame_ball_open

editor=640x330+0+102
strips=130x150+510+110
ctl meter-values 6 0 >/dev/null || fail "ctl meter-values"
root_shot $editor "$WORK/editor_plain.png"
ctl param 1 0 32 26 >/dev/null || fail "ctl param"
until_shot $editor "$WORK/editor_plain.png" || fail "the Iolite editor did not replace engine 1's editor"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_editor.png"

root_shot $strips "$WORK/strips_still.png"
ctl meter-values 6 0 -40 -80 -120 -160 -200 -40 -80 -120 -160 -200 0 >/dev/null || fail "ctl meter-values"
until_shot $strips "$WORK/strips_still.png" || fail "the engine's meters did not move the band-gain strips"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_strips.png"

root_shot $editor "$WORK/editor_stereo.png"
ctl param 1 26 2 1 >/dev/null || fail "ctl param"
until_shot $editor "$WORK/editor_stereo.png" || fail "the channel mode did not relabel the editor"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_dual_mono.png"

close_helm "$WORK/helm.out"
echo "PASS"
