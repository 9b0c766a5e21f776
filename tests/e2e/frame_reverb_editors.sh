#!/bin/bash
# The real helm under Xvfb on a simulated frame: engine 1 switched by the frame to Amber, Azurite
# and Thulite shows each one's editor; its Reverb tab shows the Reverb page in the Main page's
# place and its Main tab brings the Main page back unchanged; a drag on a field reaches the frame
# as a 0x22 write of (1, algorithm, id); a value the frame sends redraws the field; the Input and
# Output meters follow meters 0/1 and 8/9 of the engine's module (2), each strip its own id.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_reverb
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root, 580 wide: its pages from x 72, the tabs at
# (14, 8) and (14, 64), the meter column 80 wide at its right edge.
EDITOR=580x400+60+62
PAGE=400x370+135+62
MAIN_TAB_X=100; MAIN_TAB_Y=90
REVERB_TAB_X=100; REVERB_TAB_Y=146
# A field at (x, y) of its page: 90 x 50 at the root's (x + 132, y + 62), its drag handle the right
# 12 pixels.
field_area() { echo "90x50+$(($1 + 132))+$(($2 + 62))"; }
drag_field() {   # page x, page y: 40 pixels up the handle
    local hx=$(($1 + 132 + 84)) hy=$(($2 + 62 + 25)) step
    xdotool mousemove $((X + HELM_X + hx)) $((Y + HELM_Y + hy)) mousedown 1
    for step in 10 20 30 40; do
        xdotool mousemove $((X + HELM_X + hx)) $((Y + HELM_Y + hy - step)); sleep 0.05
    done
    xdotool mouseup 1
}

# Still meters while the pages are compared: every level of engine 1 at -60 dB.
ctl meter-values 2 -480 >/dev/null || fail "ctl meter-values"

# algorithm number, name, a Main page field (page x, y, id, a value the frame sends), a Reverb
# page field (page x, y, id)
for row in "13 Amber 20 105 9 450 20 175 8" "14 Azurite 20 105 4 250 120 45 6" "15 Thulite 20 105 9 77 330 235 22"; do
    set -- $row
    number=$1 name=$2 mx=$3 my=$4 mid=$5 value=$6 rx=$7 ry=$8 rid=$9
    root_shot $EDITOR "$WORK/before_$name.png"
    ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/before_$name.png" || fail "the $name editor did not replace the last one"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$name.png"

    # A drag on the Main page's field: a write of (1, number, id) reaches the frame.
    drag_field "$mx" "$my"
    until_ok grep -q "write 1:$number:$mid " "$WORK/frame.log" || fail "the $name drag did not reach the frame"

    # The frame's own value redraws the field.
    root_shot "$(field_area "$mx" "$my")" "$WORK/field_$name.png"
    ctl param 1 "$number" "$mid" "$value" >/dev/null || fail "ctl param"
    until_shot "$(field_area "$mx" "$my")" "$WORK/field_$name.png" || fail "the $name field did not show the frame's value"
    root_shot "$(field_area "$mx" "$my")" "$SHOTS/${SHOT_PREFIX}_${name}_field.png"

    # The Reverb tab: the Reverb page in the Main page's place; its field drags to its own id.
    sleep 0.3
    root_shot $PAGE "$WORK/main_$name.png"
    click_root $REVERB_TAB_X $REVERB_TAB_Y
    until_shot $PAGE "$WORK/main_$name.png" || fail "the $name Reverb tab did not change the page"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_reverb.png"
    drag_field "$rx" "$ry"
    until_ok grep -q "write 1:$number:$rid " "$WORK/frame.log" || fail "the $name Reverb page drag did not reach the frame"

    # The Main tab: exactly the Main page again.
    click_root $MAIN_TAB_X $MAIN_TAB_Y
    until_shot $PAGE "$WORK/main_$name.png" same || fail "the $name Main tab did not bring the Main page back"
done

# The meters, on the last editor: one meter of module 2 raised to 0 dB at a time lights its own
# strip only. The meter column is the root's x 560..640; in each section the L strip lies at x
# 599..609, the R strip at 614..624 (the Input section at the column's top, the Output section
# 210 above the editor's foot).
IN_L=14x110+597+98; IN_R=14x110+612+98
OUT_L=14x170+597+255; OUT_R=14x170+612+255
regions=(IN_L IN_R OUT_L OUT_R)
for r in "${regions[@]}"; do root_shot "${!r}" "$WORK/still_$r.png"; done
# meter id, its region, the values from id 0 up to it (the last one stands for every later id)
for lift in "0 IN_L 0 -480" "1 IN_R -480 0 -480" "8 OUT_L $(printf -- '-480 %.0s' 1 2 3 4 5 6 7 8)0 -480" \
            "9 OUT_R $(printf -- '-480 %.0s' 1 2 3 4 5 6 7 8 9)0 -480"; do
    set -- $lift
    id=$1 region=$2; shift 2
    ctl meter-values 2 "$@" >/dev/null || fail "ctl meter-values"
    until_shot "${!region}" "$WORK/still_$region.png" || fail "meter $id did not move its strip"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_meter_$id.png"
    for r in "${regions[@]}"; do
        [ "$r" = "$region" ] && continue
        root_shot "${!r}" "$WORK/now_$r.png"
        differs "$WORK/now_$r.png" "$WORK/still_$r.png" && fail "meter $id moved the strip of $r too"
    done
    ctl meter-values 2 -480 >/dev/null
    until_shot "${!region}" "$WORK/still_$region.png" same || fail "the strip of meter $id did not fall back"
done

close_helm "$WORK/helm.out"
echo "PASS"
