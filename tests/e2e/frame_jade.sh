#!/bin/bash
# The real helm under Xvfb on a simulated condor frame: the frame switches engine 1 to Jade (6) and
# the engine page shows its editor. On the Exp. page the band-reduction meters follow the frame's
# meter words (module 6, words 1..6) and the zoom button shifts them; "Thresh." puts the expander
# thresholds on the fader strips and the Comp. tab moves them to the compressor's. An Input Mode
# the frame sets (M/S Unlinked) relabels the channel tabs and the fader-group buttons, shows Swap,
# and Swap moves the faders to the side channel's thresholds; M/S Linked from the frame re-assigns
# them to the mid channel's. On the EQ page a bell the frame sets on channel 1 is drawn, in front
# and, after Swap, behind. Then engine 1 runs Larimar (7): its reduction meters on the limiter page
# follow the frame's meter words and the zoom shifts them, and a Mute button writes the inverse of
# its output switch and lights once the switch has changed; then Nephrite (40): the DXP page's
# reduction meters follow the meter words, "Gain" puts side chain 1's gains on the faders and the
# SC2 tab moves them to side chain 2's, and Mute writes the inverse. $1 = the build folder;
# HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_jade WINDOW_SIZE=LARGE
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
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
GROUP_BUTTONS=410x56+150+164        # the fader-group buttons and Swap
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
root_shot $GROUP_BUTTONS "$WORK/groups_stereo.png"
ctl param 1 $JADE 2 3 >/dev/null || fail "ctl param"
until_shot $TABS "$WORK/tabs_stereo.png" || fail "the input mode did not relabel the channel tabs"
until_shot $GROUP_BUTTONS "$WORK/groups_stereo.png" || fail "the input mode did not relabel the fader-group buttons"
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


# Larimar (7) on engine 1: the reduction meters on the limiter page follow the frame's meter words
# (module 6, words 1..10) and the zoom shifts them; a Mute button writes the inverse of its output
# switch and lights once the switch has changed.
LARIMAR=7; NEPHRITE=40
TAB_5_1="98 207"; TAB_5_1_LIMIT="98 319"; TAB_5_1_OUTPUT="98 375"
REDUCTION_5_1=300x160+190+272
ZOOM_5_1="167 394"
root_shot $EDITOR "$WORK/editor_before_larimar.png"
ctl param 1 0 32 $LARIMAR >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/editor_before_larimar.png" || fail "the Larimar editor did not replace engine 1's editor"
ctl meter-values 6 0 >/dev/null || fail "ctl meter-values"
click_root $TAB_5_1_LIMIT
sleep 0.7
root_shot $REDUCTION_5_1 "$WORK/larimar_zero.png"
ctl meter-values 6 0 -24 -40 -56 8 16 -8 0 -96 -48 -72 >/dev/null || fail "ctl meter-values"
until_shot $REDUCTION_5_1 "$WORK/larimar_zero.png" || fail "the frame's meter words did not move Larimar's reduction meters"
sleep 0.5
root_shot $REDUCTION_5_1 "$WORK/larimar_words.png"
window_shot "$SHOTS/${SHOT_PREFIX}_larimar_limit.png"
click_root $ZOOM_5_1
until_shot $REDUCTION_5_1 "$WORK/larimar_words.png" || fail "the zoom did not shift Larimar's reduction meters"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_larimar_zoomed.png"

MUTE_RF="395 181"; MUTE_RF_AREA=70x56+360+155
ctl param 1 $LARIMAR 79 1 1 1 1 1 1 >/dev/null || fail "ctl param"
click_root $TAB_5_1_OUTPUT
sleep 0.7
root_shot $MUTE_RF_AREA "$WORK/larimar_mute_off.png"
click_root $MUTE_RF
until_ok ctl_answers value=0 get 1 $LARIMAR 80 || fail "Mute did not write 0 to the right front's output switch"
until_shot $MUTE_RF_AREA "$WORK/larimar_mute_off.png" || fail "the Mute button did not light"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_larimar_muted.png"
click_root $MUTE_RF
until_ok ctl_answers value=1 get 1 $LARIMAR 80 || fail "a lit Mute did not write 1"
until_shot $MUTE_RF_AREA "$WORK/larimar_mute_off.png" same || fail "the Mute button did not go out"

# Nephrite (40): with the normalisers, gains and thresholds at 0 dB the reduction meters of the
# DXP page's side chains follow the frame's meter words; "Gain" puts side chain 1's gains on the
# faders, the SC2 tab moves them to side chain 2's at once; Mute writes the inverse.
SC2="232 96"; GAIN="232 191"; MUTE_LF="177 181"; TAB_DXP="98 207"; TAB_NEPH_OUTPUT="98 319"
root_shot $EDITOR "$WORK/editor_before_nephrite.png"
ctl param 1 0 32 $NEPHRITE >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/editor_before_nephrite.png" || fail "the Nephrite editor did not replace Larimar's"
ctl param 1 $NEPHRITE 0 180 180 >/dev/null || fail "ctl param"
for sc in 0 1 2; do
    ctl param 1 $NEPHRITE $((27 + 9 * sc)) 40 40 40 181 181 181 0 0 0 >/dev/null || fail "ctl param"
done
ctl param 1 $NEPHRITE 60 40 181 0 >/dev/null || fail "ctl param"
ctl meter-values 6 0 >/dev/null || fail "ctl meter-values"
click_root $TAB_DXP
sleep 0.7
root_shot $REDUCTION_5_1 "$WORK/nephrite_zero.png"
ctl meter-values 6 0 -40 -80 -120 -160 -200 -240 -280 -320 -360 -100 >/dev/null || fail "ctl meter-values"
until_shot $REDUCTION_5_1 "$WORK/nephrite_zero.png" || fail "the frame's meter words did not move Nephrite's reduction meters"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_nephrite_dxp.png"
root_shot $FADERS "$WORK/nephrite_faders_default.png"
click_root $GAIN
until_shot $FADERS "$WORK/nephrite_faders_default.png" || fail "Gain did not put side chain 1's gains on the faders"
sleep 0.3
root_shot $FADERS "$WORK/nephrite_faders_sc1.png"
window_shot "$SHOTS/${SHOT_PREFIX}_nephrite_sc1_gains.png"
click_root $SC2
until_shot $FADERS "$WORK/nephrite_faders_sc1.png" || fail "the SC2 tab did not move the faders to side chain 2"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_nephrite_sc2_gains.png"

ctl param 1 $NEPHRITE 74 1 1 1 1 1 1 >/dev/null || fail "ctl param"
click_root $TAB_NEPH_OUTPUT
sleep 0.7
click_root $MUTE_LF
until_ok ctl_answers value=0 get 1 $NEPHRITE 74 || fail "Nephrite's Mute did not write 0 to the left front's output switch"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_nephrite_muted.png"

close_helm "$WORK/helm.out"
echo "PASS"
