#!/bin/bash
# The real helm under Xvfb on a simulated frame (tests/sim/frame.py): engine 1 switched to Mica shows
# its editor, its Eq page and the zoom view with the large graph; a band button switches the band on
# the frame; A/B restores a gain the frame changed after "Mem"; the absolute link asks first ("No"
# writes nothing), "Yes" links, the frame copies the left channel to the right and, unlinked again,
# the right channel's band buttons show the copied values. $1 = the build folder; HELM_E2E_SHOTS
# keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_mica
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD"
frame_ball_start
frame_ball_open

MICA=29
# Root coordinates; engine 1's editor has its top-left corner at (56, 56) of the root.
EDITOR=560x330+60+102
TAB_MAIN="94 90"; TAB_EQ="94 147"; ZOOM="90 398"
ABSOLUTE="492 374"
BAND2="239 327"; AB="502 162"; MEM="502 220"; CHANNEL="502 399"
YES="265 ${DIALOG_Y:-330}"; NO="385 ${DIALOG_Y:-330}"
GRAPH=300x185+150+80        # the Eq page's graph
BANDS=320x62+146+303        # the Eq page's band buttons
LARGE=560x270+60+62         # the zoom view's graph
frame_get() { ctl value 1 $MICA "$1" | sed -n 's/.*value=\(-\?[0-9]*\).*/\1/p'; }

root_shot $EDITOR "$WORK/before.png"
ctl param 1 0 32 $MICA >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/before.png" || fail "the Mica editor did not come"
# Unlinked, gains 0 dB; left: an LF shelf, three bells (Q 1.00) and an HF shelf, each with a gain;
# right: the same bands on and flat.
VALUES="0 0 0 0 0"
for k in 0 1 2 3 4; do
    set -- "0 150 15" "7 400 -10" "7 600 20" "7 800 -25" "1 950 10"
    shift $k; read -r curve freq gain <<< "$1"
    VALUES="$VALUES 1 $curve $freq $gain"
done
VALUES="$VALUES 0 0"
for k in 0 1 2 3 4; do
    set -- "0 150" "7 400" "7 600" "7 800" "1 950"
    shift $k; read -r curve freq <<< "$1"
    VALUES="$VALUES 1 $curve $freq 0"
done
ctl param 1 $MICA 0 $VALUES >/dev/null || fail "ctl param"
until_ok [ "$(frame_get 46)" = 0 ] || fail "the frame did not take the values"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_main.png"

# The Eq page draws the left curve; a band button switches band 2 off on the frame.
click_root $TAB_EQ
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_eq.png"
root_shot $GRAPH "$WORK/graph_all.png"
root_shot $BANDS "$WORK/bands_left.png"
click_root $BAND2
until_ok grep -q "write 1:$MICA:9 0" "$WORK/frame.log" || fail "the band button did not reach the frame"
until_shot $GRAPH "$WORK/graph_all.png" || fail "the graph did not drop band 2"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_band2_off.png"

# Mem stores the setting; a gain the frame changes turns A/B green, and A/B sends the stored one back.
click_root $MEM
sleep 0.3
ctl param 1 $MICA 8 -50 >/dev/null || fail "ctl param"
until_shot $GRAPH "$WORK/graph_all.png" || fail "the graph did not follow the frame's gain"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_gain_changed.png"
click_root $AB
until_ok grep -q "write 1:$MICA:8 15" "$WORK/frame.log" || fail "A/B did not restore the gain"
[ "$(frame_get 8)" = 15 ] || fail "the frame's gain is $(frame_get 8)"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_ab_restored.png"

# The zoom view: the large graph and the strip; Scale steps the zoom on the frame.
click_root $ZOOM
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_zoom.png"
root_shot $LARGE "$WORK/large_1.png"
click_root 576 398
until_ok grep -q "write 1:$MICA:2 1" "$WORK/frame.log" || fail "Scale did not reach the frame"
until_shot $LARGE "$WORK/large_1.png" || fail "the large graph did not zoom"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_zoom_x2.png"
click_root $ZOOM
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_zoom_off.png"

# The right channel's band buttons, flat, before the link.
click_root $CHANNEL
sleep 0.5
root_shot $BANDS "$WORK/bands_right_flat.png"
window_shot "$SHOTS/${SHOT_PREFIX}_right.png"
click_root $CHANNEL
sleep 0.3

# The absolute link asks first; No writes nothing.
click_root $TAB_MAIN
sleep 0.3
click_root $ABSOLUTE
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_question.png"
click_root $NO
sleep 0.5
grep -q "write 1:$MICA:1 " "$WORK/frame.log" && fail "No wrote the link"
[ "$(frame_get 1)" = 0 ] || fail "No linked the frame"

# Yes links: the frame copies the left channel to the right one.
click_root $ABSOLUTE
sleep 0.5
click_root $YES
until_ok grep -q "write 1:$MICA:1 1" "$WORK/frame.log" || fail "Yes did not reach the frame"
until_ok grep -q "mica copy 1:$MICA 3+22 to 25" "$WORK/frame.log" || fail "the frame did not copy the channel"
[ "$(frame_get 30)" = 15 ] || fail "the right band 1 gain is $(frame_get 30)"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_linked.png"

# Unlinked at once; the right channel's band buttons now show the copied gains.
click_root $ABSOLUTE
until_ok grep -q "write 1:$MICA:1 0" "$WORK/frame.log" || fail "the unlink did not reach the frame"
sleep 0.3
click_root $TAB_EQ
sleep 0.3
click_root $CHANNEL
until_shot $BANDS "$WORK/bands_right_flat.png" || fail "the copied values were not redrawn"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_right_copied.png"

close_helm "$WORK/helm.out"
echo "PASS"
