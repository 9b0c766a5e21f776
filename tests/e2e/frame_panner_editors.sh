#!/bin/bash
# The real helm under Xvfb on a simulated frame with the MIDI joystick enabled for its slot: engine
# 1 switched to Rutile shows the panner; S3 selects source 3; a drag on the View page's square
# reaches the frame as writes of source 3's X and Y; an X the frame sends moves the dot; joystick
# Control Changes on the frame's MIDI stream move source 3 only while the grab is on, and nothing
# while the editor is hidden; engine 1 switched to Agate shows the positioner. Engine 1 switched to
# the early-reflection generators Sodalite and Sunstone: Mirror L/R negates every tap's pan on the
# frame, a press and drag on the Dry page's panner writes Position (Sunstone: X Pos and Y Pos), and
# the Taps page's Hyper view turns by itself once Auto is on.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_panner
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_prepare() { frame_ball_joystick_setting; }
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root, 580 x 400, its tabs at (14, 8 + 56k); its pages
# from x 72, the View page's square 261 wide at (69, 15) of the view at (10, 10) of the page (the
# joystick's strip left of it), the grab switch at (5, 120) of the view; the select buttons at
# (10 + 50k, 10) of the panel along the editor's bottom 70 pixels.
EDITOR=580x400+60+62
SQ_X=$((60 + 72 + 10 + 69)); SQ_Y=$((62 + 10 + 15))
SQUARE=281x281+$((SQ_X - 10))+$((SQ_Y - 10))
GRAB_X=$((60 + 72 + 10 + 5 + 25)); GRAB_Y=$((62 + 10 + 120 + 25))
tab() { click_root 100 $((90 + 56 * $1)); }
select_source() { click_root $((60 + 10 + 50 * ($1 - 1) + 23)) $((62 + 400 - 70 + 10 + 23)); }
written() { ctl get 1 20 "$1" | grep -q "value=$2\$"; }
written_to() { ctl get 1 "$1" "$2" | grep -q "value=$3\$"; }
cc() { ctl send-midi "$(printf 'B0%02X%02X' "$1" "$2")" >/dev/null || fail "ctl send-midi"; }

root_shot $EDITOR "$WORK/before_rutile.png"
ctl param 1 0 32 20 >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/before_rutile.png" || fail "the Rutile editor did not come"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_main.png"

select_source 3
until_ok written 81 2 || fail "S3 did not select source 3"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_source3.png"

tab 1
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_view.png"

# A drag from the centre to three quarters right and up: X = Y = 195 * 16383 / 260 - 8192.
xdotool mousemove $((X + HELM_X + SQ_X + 130)) $((Y + HELM_Y + SQ_Y + 130)) mousedown 1
for step in 15 30 45 65; do
    xdotool mousemove $((X + HELM_X + SQ_X + 130 + step)) $((Y + HELM_Y + SQ_Y + 130 - step)); sleep 0.05
done
xdotool mouseup 1
until_ok written 26 4095 || fail "the drag did not reach the frame as source 3's X"
until_ok written 27 4095 || fail "the drag did not reach the frame as source 3's Y"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_dragged.png"

# The frame moves source 3 to the left edge: the dot and its glow follow.
root_shot $SQUARE "$WORK/square_dragged.png"
ctl param 1 20 26 -8192 >/dev/null || fail "ctl param"
until_shot $SQUARE "$WORK/square_dragged.png" || fail "an X from the frame did not move the dot"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_moved_by_frame.png"

# The stick without the grab moves nothing: its X goes right and back before the grab; a grabbed
# stick moves both axes to where it stands (X 64 is -1, Y 0 is -8192). The task takes the stream in
# order, so once that Y is written the ungrabbed X was seen, and the X it would give never appears.
mark=$(wc -l < "$WORK/frame.log")
since_mark() { tail -n +$((mark + 1)) "$WORK/frame.log" | grep -q "write 1:20:$1 $2\$"; }
cc 80 127
cc 80 64
cc 82 127
cc 81 0
until_ok written 27 -8192 || fail "the grabbed stick did not move source 3's Y"
since_mark 26 8191 && fail "the stick moved source 3's X without the grab"
written 26 -1 || fail "the grab did not put source 3 where the stick stands"
cc 80 127
until_ok written 26 8191 || fail "the grabbed stick did not move source 3's X"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_grabbed.png"

# Hidden (engine 2's page shown, running Obsidian): the stick grabbed and moved there moves nothing.
# A delay the frame sends after the Control Changes, shown on engine 2's page, tells they were taken.
ctl param 2 0 32 17 >/dev/null || fail "ctl param"
click_root $((640 - 56 * 3 + 20)) 14
sleep 1
FIELD=90x50+152+167
root_shot $FIELD "$WORK/e2_field.png"
window_shot "$SHOTS/${SHOT_PREFIX}_hidden.png"
mark=$(wc -l < "$WORK/frame.log")
cc 82 127
cc 80 0
cc 81 127
ctl param 2 17 4 1234 >/dev/null || fail "ctl param"
until_shot $FIELD "$WORK/e2_field.png" || fail "engine 2's field did not show the frame's delay"
since_mark 26 -8192 && fail "the stick moved source 3's X while the editor was hidden"
since_mark 27 8191 && fail "the stick moved source 3's Y while the editor was hidden"

# Shown again: the grab was released; the on-screen switch grabs and the stick moves source 3.
click_root $((640 - 56 * 4 + 20)) 14
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_shown_again.png"
click_root $GRAB_X $GRAB_Y
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_rutile_switch_grabbed.png"
cc 80 64
until_ok written 26 -1 || fail "the stick grabbed on screen did not move source 3's X"

# Agate.
root_shot $EDITOR "$WORK/before_agate.png"
ctl param 1 0 32 21 >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/before_agate.png" || fail "the Agate editor did not replace Rutile"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_agate_main.png"
tab 1
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_agate_output.png"

# The early-reflection generators. Their pages from the root's (132, 62), 385 wide: the Mirror
# L/R button at (290, 100) of the page, the arc panner's box 261 wide at (67, 85), the square
# position view's at (97, 25) beside the joystick's strip; the Taps page's Hyper tab at (325, 10)
# and Auto at (269, 10), the hyper view below them from (10, 70).
HYPER=365x330+142+132
pans() { ctl value 1 "$1" "$2" 24 6 | sed -n 's/.*values=//p'; }
negated() { echo "$1" | tr ',' '\n' | while read -r v; do echo $((-v)); done | paste -sd, -; }
pan_are() { [ "$(pans "$1" "$2")" = "$3" ]; }
# algorithm, name, first pan id, the X id and the point pressed then the point dragged to
for row in "34 sodalite 21 8 199 197 459 197" "35 sunstone 24 8 229 87 489 347"; do
    set -- $row
    number=$1 name=$2 pan=$3 xid=$4 px=$5 py=$6 dx=$7 dy=$8
    root_shot $EDITOR "$WORK/before_$name.png"
    ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/before_$name.png" || fail "the $name editor did not come"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_main.png"

    before=$(pans "$number" "$pan")
    [ -n "$before" ] || fail "the frame did not tell $name's pans"
    click_root $((132 + 290 + 15)) $((62 + 100 + 15))
    until_ok pan_are "$number" "$pan" "$(negated "$before")" || fail "Mirror L/R did not negate $name's pans"
    click_root $((132 + 290 + 15)) $((62 + 100 + 15))
    until_ok pan_are "$number" "$pan" "$before" || fail "Mirror L/R twice did not restore $name's pans"

    tab 1
    sleep 0.5
    xdotool mousemove $((X + HELM_X + px)) $((Y + HELM_Y + py)) mousedown 1
    until_ok written_to "$number" "$xid" -63 || fail "a press on $name's panner did not write its left end"
    for step in 65 130 195 260; do
        xdotool mousemove $((X + HELM_X + px + step * (dx - px) / 260)) $((Y + HELM_Y + py + step * (dy - py) / 260))
        sleep 0.05
    done
    xdotool mouseup 1
    until_ok written_to "$number" "$xid" 63 || fail "a drag on $name's panner did not write its right end"
    if [ "$number" = 35 ]; then
        until_ok written_to 35 9 -63 || fail "a drag on Sunstone's square did not write Y Pos"
    fi
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_dry.png"

    tab 2
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_groups.png"
    click_root $((132 + 76 + 15)) $((62 + 10 + 15))
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_single.png"
    click_root $((132 + 325 + 15)) $((62 + 10 + 15))
    sleep 0.5
    root_shot $HYPER "$WORK/hyper_still_$name.png"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_hyper.png"
    click_root $((132 + 269 + 15)) $((62 + 10 + 15))
    until_shot $HYPER "$WORK/hyper_still_$name.png" || fail "Auto did not turn $name's hyper view"
    root_shot $HYPER "$WORK/hyper_turning_$name.png"
    until_shot $HYPER "$WORK/hyper_turning_$name.png" || fail "$name's hyper view stopped after one turn step"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_hyper_auto.png"
    tab 3
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_shade.png"
    tab 0
done

close_helm "$WORK/helm.out"
echo "PASS"
