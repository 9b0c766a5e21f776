#!/bin/bash
# The real helm under Xvfb on a simulated frame (tests/sim/frame.py): engine 1 switched to Dolomite
# and then to Emerald shows each editor. On the Center page the "Gain" band button puts the band
# gains on the faders; the Lo band's type changed on the frame to a notch re-evaluates the faders
# (fader 1 then carries the notch depth). Solo and Mute of column "C" on the Output page reach the
# frame's output state; Emerald's indicator strip moves with the frame's meter word 1.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_upmix
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root, 580 x 378: its tabs at (14, 8 + 56k), its pages
# from x 132 of the root; the band buttons 60 above the page's bottom, 56 apart.
EDITOR=580x378+60+62
FADERS=330x40+0+455
INDICATOR=30x16+606+241
tab() { click_root 100 $((90 + 56 * $1)); }
written() { ctl get 1 "$1" "$2" | grep -q "value=$3\$"; }

# algorithm number, name, id shift from Dolomite's 31 on
for row in "25 Dolomite 0" "41 Emerald 6"; do
    set -- $row
    number=$1 name=$2 s=$3
    root_shot $EDITOR "$WORK/before_$name.png"
    ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/before_$name.png" || fail "the $name editor did not come"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$name.png"

    # Center page, "Gain": the band gains on the faders; the Lo band made a parametric one first.
    ctl param 1 "$number" $((33 + s)) 0 >/dev/null || fail "ctl param"
    tab 1
    sleep 0.5
    click_root $((132 + 10 + 56 + 25)) $((62 + 378 - 60 + 5 + 18))
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_center_gain.png"
    root_shot $FADERS "$WORK/faders_bell_$name.png"
    ctl param 1 "$number" $((33 + s)) 1 >/dev/null || fail "ctl param"
    until_shot $FADERS "$WORK/faders_bell_$name.png" || fail "the $name faders did not follow the band type"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_center_notch.png"

    # Output page: Solo, then Mute of column "C" (screen column 1, state 91 + shift, starting at 1).
    ctl param 1 "$number" $((91 + s)) 1 >/dev/null || fail "ctl param"
    tab 4
    sleep 0.5
    click_root $((132 + 10 + 60 + 25)) $((62 + 10 + 91 + 18))
    until_ok written "$number" $((91 + s)) 3 || fail "the $name Solo did not send 3: $(ctl get 1 "$number" $((91 + s)) 2>&1)"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_soloed.png"
    click_root $((132 + 10 + 60 + 25)) $((62 + 10 + 35 + 18))
    until_ok written "$number" $((91 + s)) 2 || fail "the $name Mute did not send 2: $(ctl get 1 "$number" $((91 + s)) 2>&1)"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_muted.png"
done

# Emerald's indicator: meter 1 of the engine's algorithm meters, dark at 0, lit at 1.
ctl meter-values 6 0 0 >/dev/null || fail "ctl meter-values"
sleep 0.5
root_shot $INDICATOR "$WORK/indicator_off.png"
ctl meter-values 6 0 1 >/dev/null || fail "ctl meter-values"
until_shot $INDICATOR "$WORK/indicator_off.png" || fail "the indicator did not follow the meter word"
window_shot "$SHOTS/${SHOT_PREFIX}_Emerald_indicator.png"

close_helm "$WORK/helm.out"
echo "PASS"
