#!/bin/bash
# The real helm under Xvfb on a simulated frame: engine 1 switched by the frame to Obsidian, Onyx,
# Lazuli and Selenite shows each one's editor; a drag on the first field of its Main page reaches
# the frame as a 0x22 write of (1, algorithm, id); a value the frame sends redraws the field.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=fx_editors
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD"
frame_ball_start
frame_ball_open

# Engine 1's editor lies right of the engine page's left column and its Edit tab: the first
# panel's first field at (152, 167) of the root, 90 x 50, its drag handle the right 12 pixels.
EDITOR=560x330+0+102
FIELD=90x50+152+167
HANDLE_X=236; HANDLE_Y=192

# algorithm number, name, the first field's id and a value the frame sends
for row in "17 Obsidian 4 1234" "18 Onyx 4 777" "16 Lazuli 3 40" "19 Selenite 1 20"; do
    set -- $row
    number=$1 name=$2 id=$3 value=$4
    root_shot $EDITOR "$WORK/before_$name.png"
    ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/before_$name.png" || fail "the $name editor did not replace the last one"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$name.png"

    # A drag of 40 pixels up the handle: a write of (1, number, id) reaches the frame.
    xdotool mousemove $((X + HELM_X + HANDLE_X)) $((Y + HELM_Y + HANDLE_Y)) mousedown 1
    for step in 10 20 30 40; do
        xdotool mousemove $((X + HELM_X + HANDLE_X)) $((Y + HELM_Y + HANDLE_Y - step)); sleep 0.05
    done
    xdotool mouseup 1
    until_ok grep -q "write 1:$number:$id " "$WORK/frame.log" || fail "the $name drag did not reach the frame"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_dragged.png"

    # The frame's own value redraws the field.
    root_shot $FIELD "$WORK/field_$name.png"
    ctl param 1 "$number" "$id" "$value" >/dev/null || fail "ctl param"
    until_shot $FIELD "$WORK/field_$name.png" || fail "the $name field did not show the frame's value"
    root_shot $FIELD "$SHOTS/${SHOT_PREFIX}_${name}_field.png"
done

close_helm "$WORK/helm.out"
echo "PASS"
