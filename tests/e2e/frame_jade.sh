#!/bin/bash
# The real helm under Xvfb on a simulated condor frame: the frame switches engine 1 to Jade (6) and
# the engine page shows its editor. On the Exp. page the band-reduction meters follow the frame's
# meter words (module 6, words 1..6) and the zoom button shifts them; "Thresh." puts the expander
# thresholds on the fader strips and the Comp. tab moves them to the compressor's. An Input Mode
# the frame sets (M/S Unlinked) relabels the channel tabs and the fader-group buttons, shows Swap,
# and Swap moves the faders to the side channel's thresholds; M/S Linked from the frame re-assigns
# them to the mid channel's. On the EQ page a bell the frame sets on channel 1 is drawn, in front
# and, after Swap, behind. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the
# screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_jade WINDOW_SIZE=LARGE
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD"
frame_ball_start
frame_ball_open

JADE=6
# Root coordinates (the window's less 10, 26) of engine 1's editor in the six-strip window.
EDITOR=640x330+0+102
TAB_EXP="98 263"; TAB_COMP="98 319"; TAB_EQ="98 151"
THRESH="177 191"; SWAP="528 192"; ZOOM="167 392"
REDUCTION=175x190+295+246    # the two band-reduction sections
FADERS=620x38+5+442          # the fader strips' parameter names
TABS=200x52+150+72           # the dynamics page's sub-page tabs
GROUPS=410x56+150+164        # the fader-group buttons and Swap
VIEW=400x196+152+162         # the EQ view
EQ_SWAP="527 402"

root_shot $EDITOR "$WORK/editor_plain.png"
ctl param 1 0 32 $JADE >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/editor_plain.png" || fail "the Jade editor did not replace engine 1's editor"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_main.png"

# The reduction meters: still at 0, then the frame's words, then zoomed.
ctl meter-values 6 0 >/dev/null || fail "ctl meter-values"
click_root $TAB_EXP
sleep 0.7
root_shot $REDUCTION "$WORK/reduction_zero.png"
ctl meter-values 6 0 -24 -40 -56 8 16 -8 0 >/dev/null || fail "ctl meter-values"
until_shot $REDUCTION "$WORK/reduction_zero.png" || fail "the frame's meter words did not move the reduction meters"
sleep 0.5
root_shot $REDUCTION "$WORK/reduction_words.png"
window_shot "$SHOTS/${SHOT_PREFIX}_reduction.png"
click_root $ZOOM
until_shot $REDUCTION "$WORK/reduction_words.png" || fail "the zoom did not shift the reduction meters"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_zoomed.png"
click_root $ZOOM
until_shot $REDUCTION "$WORK/reduction_words.png" same || fail "the zoom did not come back"

# Fader groups: the expander's thresholds, then the compressor's with the Comp. tab alone.
root_shot $FADERS "$WORK/faders_default.png"
click_root $THRESH
until_shot $FADERS "$WORK/faders_default.png" || fail "Thresh. did not put the thresholds on the faders"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_exp_thresholds.png"
root_shot $FADERS "$WORK/faders_exp.png"
click_root $TAB_COMP
until_shot $FADERS "$WORK/faders_exp.png" || fail "the Comp. tab did not move the faders to the compressor"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_comp_thresholds.png"

# The frame sets M/S Unlinked: the channel tabs and the fader-group buttons relabel, Swap shows.
root_shot $TABS "$WORK/tabs_stereo.png"
root_shot $GROUPS "$WORK/groups_stereo.png"
ctl param 1 $JADE 2 3 >/dev/null || fail "ctl param"
until_shot $TABS "$WORK/tabs_stereo.png" || fail "the input mode did not relabel the channel tabs"
until_shot $GROUPS "$WORK/groups_stereo.png" || fail "the input mode did not relabel the fader-group buttons"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_ms_unlinked.png"
# Swap puts the S channel's thresholds on the faders; M/S Linked from the frame takes them back to M's.
root_shot $FADERS "$WORK/faders_mid.png"
click_root $SWAP
until_shot $FADERS "$WORK/faders_mid.png" || fail "Swap did not move the faders to the other channel"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_swapped.png"
root_shot $FADERS "$WORK/faders_side.png"
ctl param 1 $JADE 2 2 >/dev/null || fail "ctl param"
until_shot $FADERS "$WORK/faders_side.png" || fail "the input mode did not re-assign the faders"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_ms_linked.png"

# The EQ page: a bell the frame sets on channel 1 (M) is drawn in front, and behind once Swap
# selects channel 2 (S).
click_root $TAB_EQ
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_eq_ms.png"
root_shot $VIEW "$WORK/view_flat.png"
ctl param 1 $JADE 84 1 0 240 0 56 10 >/dev/null || fail "ctl param"
until_shot $VIEW "$WORK/view_flat.png" || fail "the frame's Lo band did not reach the EQ view"
sleep 0.3
root_shot $VIEW "$WORK/view_front.png"
window_shot "$SHOTS/${SHOT_PREFIX}_eq_bell.png"
click_root $EQ_SWAP
until_shot $VIEW "$WORK/view_front.png" || fail "Swap did not put the other channel in front"
root_shot $VIEW "$WORK/view_behind.png"
differs "$WORK/view_behind.png" "$WORK/view_flat.png" || fail "the unselected channel's bell is not drawn behind"
window_shot "$SHOTS/${SHOT_PREFIX}_eq_bell_behind.png"

close_helm "$WORK/helm.out"
echo "PASS"
