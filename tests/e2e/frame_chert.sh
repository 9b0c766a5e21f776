#!/bin/bash
# The real helm under Xvfb on a simulated frame with the MIDI joystick enabled for its slot: engine
# 1 starts on Chert (the four pairs in four quadrants) and shows the eight-channel reverb; on its Grid page a press on nothing selected
# and Reset send nothing; a press on the Decay field selects its pair and a drag in the square
# reaches the frame as Decay X and Y; Reset sends zeros; a press on Hi Cut moves the joystick to
# Hi Cut's pair at once, and the stick moves it only while grabbed; No of Channels changed on the
# frame moves a fader that shows the Assignment to the new configuration's.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_chert
FRAME_SIM_ARGS="--banks 0,32 --bank-size 8 --algorithms 49,2,3,4"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_prepare() { frame_ball_joystick_setting; }
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root, 580 x 400, its tabs at (14, 8 + 56k), its pages
# from x 72. The Grid page's view is at (10, 10) of the page, its square 261 wide at (85, 20) of the
# view (the joystick's strip left of it); the four fields 80 wide at (5 + 85k, 5) of the panel at
# (10, 340) of the page; Reset at (15, 25) of the page, in the joystick's strip, clear of the square.
EDITOR=580x400+60+62
PAGE_X=$((60 + 72)); PAGE_Y=62
SQ_X=$((PAGE_X + 10 + 85)); SQ_Y=$((PAGE_Y + 10 + 20))
tab() { click_root 100 $((90 + 56 * $1)); }
field() { click_root $((PAGE_X + 10 + 5 + 85 * $1 + 20)) $((PAGE_Y + 340 + 5 + 25)); }
reset() { click_root $((PAGE_X + 15 + 15)) $((PAGE_Y + 25 + 12)); }
press() { click_root $((SQ_X + $1)) $((SQ_Y + $2)); }
written() { ctl get 1 49 "$1" | grep -q "value=$2\$"; }
cc() { ctl send-midi "$(printf 'B0%02X%02X' "$1" "$2")" >/dev/null || fail "ctl send-midi"; }
writes_since() { tail -n +$((mark + 1)) "$WORK/frame.log" | grep -c "write 1:49:" ; }

sleep 1
window_shot "$SHOTS/${SHOT_PREFIX}_main.png"

tab 1
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_grid.png"

# Nothing selected: a press in the square and Reset send nothing. A frame value sent afterwards,
# shown in the Decay field, tells the presses were taken first.
mark=$(wc -l < "$WORK/frame.log")
press 30 30
reset
FIELD=80x50+$((PAGE_X + 15))+$((PAGE_Y + 345))
root_shot $FIELD "$WORK/decay_field.png"
ctl param 1 49 11 150 >/dev/null || fail "ctl param"
until_shot $FIELD "$WORK/decay_field.png" || fail "the Decay field did not show the frame's decay"
[ "$(writes_since)" = 0 ] || fail "a press or Reset with nothing selected sent a value"

# A press on Decay selects its pair; a drag from the centre to three quarters right and a quarter
# down sends X = 195 * 32 / 260 - 16 = 8 and Y = (260 - 195) * 32 / 260 - 16 = -8.
field 0
sleep 0.3
xdotool mousemove $((X + HELM_X + SQ_X + 130)) $((Y + HELM_Y + SQ_Y + 130)) mousedown 1
for step in 15 30 45 65; do
    xdotool mousemove $((X + HELM_X + SQ_X + 130 + step)) $((Y + HELM_Y + SQ_Y + 130 + step)); sleep 0.05
done
sleep 0.2
xdotool mouseup 1
until_ok written 12 8 || fail "the drag did not reach the frame as Decay X"
until_ok written 13 -8 || fail "the drag did not reach the frame as Decay Y"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_decay_dragged.png"

reset
until_ok written 12 0 || fail "Reset did not send Decay X 0"
until_ok written 13 0 || fail "Reset did not send Decay Y 0"

# A press on Hi Cut: the joystick moves Hi Cut's pair at once, only while grabbed, and the cursor
# follows. X 127 is 16, Y 0 is -16.
field 3
sleep 0.3
mark=$(wc -l < "$WORK/frame.log")
cc 80 127
cc 82 127
cc 81 0
until_ok written 22 -16 || fail "the grabbed stick did not move Hi Cut Y"
written 21 16 || fail "the grab did not put Hi Cut X where the stick stands"
tail -n +$((mark + 1)) "$WORK/frame.log" | grep -q "write 1:49:1[23] " && fail "the stick moved the Decay pair"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_hicut_grabbed.png"
SQUARE=281x281+$((SQ_X - 10))+$((SQ_Y - 10))
root_shot $SQUARE "$WORK/square_grabbed.png"
cc 80 1
until_ok written 21 -16 || fail "the grabbed stick did not move Hi Cut X"
until_shot $SQUARE "$WORK/square_grabbed.png" || fail "the cursor did not follow the stick"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_cursor_moved.png"

# The Rev page: a press on the "5-16" Assignment puts it on fader 6; "16-32" from the frame moves
# that fader to the "16-32" Assignment, whose text the fader strip then shows.
tab 3
sleep 0.5
click_root $((PAGE_X + 10 + 110 + 30)) $((PAGE_Y + 10 + 35 + 25))
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_rev_assignment_touched.png"
FADER6=110x45+545+465
root_shot $FADER6 "$WORK/fader6.png"
ctl param 1 49 34 4 >/dev/null || fail "ctl param"
ctl param 1 49 31 2 >/dev/null || fail "ctl param"
until_shot $FADER6 "$WORK/fader6.png" || fail "the fader on the Assignment did not follow No of Channels"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_rev_16_32.png"
for k in 2 4; do
    tab $k
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_page$k.png"
done

close_helm "$WORK/helm.out"
echo "PASS"
