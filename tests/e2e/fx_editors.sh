#!/bin/bash
# The real helm under Xvfb on a simulated frame: engine 1 switched by the frame to Obsidian, Onyx,
# Lazuli and Selenite shows each one's editor; a drag on the first field of its Main page reaches
# the frame as a 0x22 write of (1, algorithm, id); a value the frame sends redraws the field. Then
# the pitch shifters Galena and Gypsum: their step buttons reach the frame as pitch values, and the
# linking mode set on the frame takes the second channel's controls away; and Fluorite: Embed set
# on the frame locks its State and Flag fields.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=fx_editors
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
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

# The pitch shifters: the Pitch tab (the editor's second, root (99, 151)) holds the step controls,
# split buttons 50 x 100 at the panel's y 120: left factor, left adjust, right factor, right adjust
# at x 157, 217, 297 and 357 of the root; an upper half steps up.
PITCH_TAB_X=99; PITCH_TAB_Y=151
STEP_UP_Y=217; STEP_DOWN_Y=267
LEFT_FACTOR=182; LEFT_ADJUST=242; RIGHT_FACTOR=322; RIGHT_ADJUST=382
# The right channel's pitch field and its step controls, right of the left ones.
RIGHT_SIDE=260x190+292+107
show_editor() {   # number name: the frame switches engine 1 to it and its editor shows
    root_shot $EDITOR "$WORK/before_$2.png"
    ctl param 1 0 32 "$1" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/before_$2.png" || fail "the $2 editor did not replace the last one"
}
pitch_editor() {   # number name: show_editor, then its Pitch page
    show_editor "$1" "$2"
    root_shot $EDITOR "$WORK/main_$2.png"
    click_root $PITCH_TAB_X $PITCH_TAB_Y
    until_shot $EDITOR "$WORK/main_$2.png" || fail "the $2 Pitch page did not show"
}
step() { click_root "$1" "$2"; sleep 0.2; }
wrote() { until_ok grep -q "write $1\$" "$WORK/frame.log" || fail "the frame did not get: write $1"; }

# Galena (10): pitches 0 in cents, Dual; a cent up on the left is 7, ten cents up on the right 69.
pitch_editor 10 Galena
for setting in "14 0" "15 0" "26 0" "24 63"; do ctl param 1 10 $setting >/dev/null || fail "ctl param"; done
sleep 0.5
step $LEFT_ADJUST $STEP_UP_Y
wrote "1:10:14 7"
step $RIGHT_FACTOR $STEP_UP_Y
step $RIGHT_ADJUST $STEP_UP_Y
wrote "1:10:15 69"
step $LEFT_ADJUST $STEP_DOWN_Y
wrote "1:10:14 0"
window_shot "$SHOTS/${SHOT_PREFIX}_Galena_pitch.png"
# "Stereo Linked" set on the frame disables the right pitch and hides its step controls.
root_shot $RIGHT_SIDE "$WORK/galena_dual.png"
ctl param 1 10 24 64 >/dev/null || fail "ctl param"
until_shot $RIGHT_SIDE "$WORK/galena_dual.png" || fail "Stereo Linked did not change the right channel"
window_shot "$SHOTS/${SHOT_PREFIX}_Galena_linked.png"
ctl param 1 10 24 63 >/dev/null
until_shot $RIGHT_SIDE "$WORK/galena_dual.png" same || fail "Dual did not bring the right channel back"

# Gypsum (12): Split; a cent up on 1-4 is 7, a cent down on 5-8 is -7; "Link" hides the 5-8 controls.
pitch_editor 12 Gypsum
for setting in "4 0" "5 0" "11 0" "3 1"; do ctl param 1 12 $setting >/dev/null || fail "ctl param"; done
sleep 0.5
step $LEFT_ADJUST $STEP_UP_Y
wrote "1:12:4 7"
step $RIGHT_ADJUST $STEP_DOWN_Y
wrote "1:12:5 -7"
window_shot "$SHOTS/${SHOT_PREFIX}_Gypsum_pitch.png"
root_shot $RIGHT_SIDE "$WORK/gypsum_split.png"
ctl param 1 12 3 0 >/dev/null || fail "ctl param"
until_shot $RIGHT_SIDE "$WORK/gypsum_split.png" || fail "Link did not change the 5-8 group"
window_shot "$SHOTS/${SHOT_PREFIX}_Gypsum_linked.png"

# Fluorite (39): Embed switched on by the frame disables the State and Flag fields.
show_editor 39 Fluorite
for setting in "4 0" "2 1" "3 1"; do ctl param 1 39 $setting >/dev/null || fail "ctl param"; done
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_Fluorite.png"
STATE_FLAG=190x110+152+162
root_shot $STATE_FLAG "$WORK/fluorite_free.png"
ctl param 1 39 4 1 >/dev/null || fail "ctl param"
until_shot $STATE_FLAG "$WORK/fluorite_free.png" || fail "Embed did not lock the State and Flag fields"
window_shot "$SHOTS/${SHOT_PREFIX}_Fluorite_embedding.png"
ctl param 1 39 4 0 >/dev/null
until_shot $STATE_FLAG "$WORK/fluorite_free.png" same || fail "Embed off did not free the fields"

close_helm "$WORK/helm.out"
echo "PASS"
