#!/bin/bash
# The real helm under Xvfb on a simulated condor frame with the simulator's full libraries (three
# banks of 128 presets in each): the link gets through the directory scan to the meter selection;
# the frame switches engine 1 to Zircon (algorithm 43), the loudness editor shows on E1, the tab of
# the page holding it takes the loudness colour, and the loudness words the frame sends move the
# editor's radar and read-outs. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
# E1 starts on Aragonite (11), an algorithm without an editor by design, so its tab starts in the plain colour.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_zircon FRAME_SIM_ARGS="--algorithms 11,2,3,4"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

grep -q "receive full" "$WORK/syslog.txt" && fail "the directory scan overflowed the MIDI receive ring"
grep -q ' F 1:97+32 len=58' "$WORK/frame.log" || fail "the engine library was not scanned to its last piece"

# The tab of the page that holds E1's editor (the engine page's "Edit" tab, at the top of its left
# column) and the editor's area.
tab=56x40+6+74
editor=640x300+0+110
root_shot $tab "$WORK/tab_plain.png"
root_shot $editor "$WORK/editor_plain.png"
ctl param 1 0 32 43 >/dev/null || fail "ctl param"
until_shot $editor "$WORK/editor_plain.png" || fail "the Zircon editor did not replace engine 1's editor"
until_shot $tab "$WORK/tab_plain.png" || fail "the editor's tab did not take the loudness colour"
window_shot "$SHOTS/${SHOT_PREFIX}_editor.png"

# The frame's loudness words arrive with every meter burst: the editor keeps changing.
root_shot $editor "$WORK/editor_a.png"
until_shot $editor "$WORK/editor_a.png" || fail "the loudness meters did not move"
sleep 1
window_shot "$SHOTS/${SHOT_PREFIX}_moved.png"
grep -q 'J 0x' "$WORK/frame.log" || fail "no meter selection"

close_helm "$WORK/helm.out"
echo "PASS"
