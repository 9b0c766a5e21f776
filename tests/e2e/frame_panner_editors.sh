#!/bin/bash
# The real helm under Xvfb on a simulated frame with the MIDI joystick enabled for its slot: engine
# 1 switched to Rutile shows the panner; S3 selects source 3; a drag on the View page's square
# reaches the frame as writes of source 3's X and Y; an X the frame sends moves the dot; joystick
# Control Changes on the frame's MIDI stream move source 3 only while the grab is on, and nothing
# while the editor is hidden; engine 1 switched to Agate shows the positioner.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_panner
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_prepare() { frame_ball_joystick_setting; }
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD"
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

close_helm "$WORK/helm.out"
echo "PASS"
