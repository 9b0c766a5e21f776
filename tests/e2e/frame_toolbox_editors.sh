#!/bin/bash
# The real helm under Xvfb on a simulated frame: engine 1 switched by the frame to Citrine and then
# Coral shows each one's editor; with the Format tab shown, an output format the frame sends
# redraws the mix-level fields and moves and empties the faders on mix levels; the Trim page's
# second sub-page tab switches its sub-page; the Calib. page's switch turns the calibration signal
# on at the frame; the limiter lamp (meter id 1 of the engine's algorithm meters) is dark at 0 and
# lights otherwise; Citrine's bypass-disable switch (78) set on the frame hides the engine's Bypass
# button and clearing it brings it back.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_toolbox
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
FRAME_SIM_ARGS="--banks 0,32 --bank-size 8 --fader-defaults $(dirname "${BASH_SOURCE[0]}")/toolbox_fader_defaults.txt"
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root, 580 x 400: its tabs at (14, 8 + 56k), its
# pages from x 72; the engine page's Bypass button at (4, 64) of the engine column.
EDITOR=580x400+60+62
PAGE=340x370+135+62
BYPASS=56x56+0+122
FADERS=330x40+0+455
LIMIT=130x30+510+204
tab() { click_root 100 $((90 + 56 * $1)); }
written() { ctl get 1 "$1" "$2" | grep -q "value=$3\$"; }

ctl meter-values 2 -480 >/dev/null || fail "ctl meter-values"

# algorithm number, name, id shift of the shared rows, x of the second Trim sub-page tab in the page
for row in "8 Citrine 0 76" "28 Coral 24 70"; do
    set -- $row
    number=$1 name=$2 s=$3 subtab=$4
    root_shot $EDITOR "$WORK/before_$name.png"
    ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/before_$name.png" || fail "the $name editor did not replace the last one"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$name.png"

    # The Format page: 5.1 thru shows no mix level; stereo shows three, mono three others.
    ctl param 1 "$number" $((41 + s)) 0 >/dev/null || fail "ctl param"
    tab 1
    sleep 0.5
    root_shot $PAGE "$WORK/format0_$name.png"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_format_thru.png"
    ctl param 1 "$number" $((41 + s)) 2 >/dev/null || fail "ctl param"
    until_shot $PAGE "$WORK/format0_$name.png" || fail "the $name Format page did not follow format 2"
    sleep 0.3
    root_shot $PAGE "$WORK/format2_$name.png"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_format_stereo.png"
    ctl param 1 "$number" $((41 + s)) 3 >/dev/null || fail "ctl param"
    until_shot $PAGE "$WORK/format2_$name.png" || fail "the $name Format page did not follow format 3"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_format_mono.png"

    # The limiter lamp: dark while its word is 0, lit at -6 dB.
    ctl meter-values 6 0 0 >/dev/null || fail "ctl meter-values"
    sleep 0.5
    root_shot $LIMIT "$WORK/limit_off_$name.png"
    ctl meter-values 6 0 -48 >/dev/null || fail "ctl meter-values"
    until_shot $LIMIT "$WORK/limit_off_$name.png" || fail "the $name limiter lamp did not light"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_limiter.png"
    ctl meter-values 6 0 0 >/dev/null || fail "ctl meter-values"
    until_shot $LIMIT "$WORK/limit_off_$name.png" same || fail "the $name limiter lamp did not go dark"

    # Trim: the first sub-page opens; the second tab (above the sub-pages, from x 132 of the root)
    # shows the second.
    tab 4
    sleep 0.5
    root_shot $PAGE "$WORK/trim0_$name.png"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_trim.png"
    click_root $((132 + subtab + 20)) 82
    until_shot $PAGE "$WORK/trim0_$name.png" || fail "the $name Trim page did not show its second sub-page"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_trim2.png"

    # Calib.: the switch at (40, 30) of the page sends the enable.
    ctl param 1 "$number" $((26 + s)) 0 >/dev/null || fail "ctl param"
    tab 5
    sleep 0.5
    click_root 202 122
    until_ok written "$number" $((26 + s)) 1 || fail "the $name calibration switch did not send 1: $(ctl get 1 "$number" $((26 + s)) 2>&1)"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_calib_on.png"
done

# Citrine again. Its faders 1..3 hold the mono mix levels 52..54; format 1 empties 52 and 53 and
# moves 54 to 44.
ctl param 1 0 32 8 >/dev/null || fail "ctl param"
sleep 1
ctl param 1 8 41 3 >/dev/null || fail "ctl param"
sleep 1
root_shot $FADERS "$WORK/faders_mono.png"
window_shot "$SHOTS/${SHOT_PREFIX}_Citrine_faders_mono.png"
ctl param 1 8 41 1 >/dev/null || fail "ctl param"
until_shot $FADERS "$WORK/faders_mono.png" || fail "format 1 did not move the faders"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_Citrine_faders_lcrs.png"

# Its Level page; 78 set on the frame hides the engine's Bypass button.
tab 3
sleep 0.5
ctl param 1 8 78 0 >/dev/null || fail "ctl param"
sleep 0.5
root_shot $BYPASS "$WORK/bypass_shown.png"
window_shot "$SHOTS/${SHOT_PREFIX}_Citrine_level.png"
ctl param 1 8 78 1 >/dev/null || fail "ctl param"
until_shot $BYPASS "$WORK/bypass_shown.png" || fail "78 = 1 did not hide the Bypass button"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_Citrine_bypass_hidden.png"
ctl param 1 8 78 0 >/dev/null || fail "ctl param"
until_shot $BYPASS "$WORK/bypass_shown.png" same || fail "78 = 0 did not bring the Bypass button back"

close_helm "$WORK/helm.out"
echo "PASS"
