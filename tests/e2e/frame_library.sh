#!/bin/bash
# The real helm under Xvfb with a simulated Condor frame (tests/sim/frame.py) in a network namespace
# of the test's own: the library's Recall, Delete and Store pages recall, delete and store (under a
# new name) a scene, a routing and an engine preset of the user bank. $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_library
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"

source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_library_places.sh"

STORED_ROW=200x20+430+$((EDIT_ROW0 + 40))

frame_ball_start
frame_ball_open
click_root $LIBRARY_X $LIBRARY_Y
sleep 0.7
window_shot "$SHOTS/${SHOT_PREFIX}_recall_page.png"

# type name, type-button y, preset type of the frame
TYPES=("scene $SCENE_Y 0" "routing $ROUTING_Y 5" "engine $ENGINE_Y 1")

# Recall the user bank's first preset of each type (the list's second row: preset 1 heads it).
for row in "${TYPES[@]}"; do
    read -r name y t <<< "$row"
    click_root $COLUMN_X $RECALL_Y
    click_root $TYPE_X $y
    click_root $USER_X $TABS_Y
    sleep 0.3
    click_root $PRESET_X $((RECALL_ROW0 + 25))
    root_shot $TYPE_COLUMN "$WORK/column.png"
    click_root $ACTION_X $ACTION_Y
    saw "L $t:$(number_of 0) cmd=0"
    logged "LibraryBasePage: recall answer 0: [[:cntrl:]]*$"
    window_shot "$SHOTS/${SHOT_PREFIX}_recall_$name.png"
    # A scene recall keeps "Recalling scene..." over the ball until the scene's data has come.
    until_shot $TYPE_COLUMN "$WORK/column.png" same || fail "a dialog stayed over the $name recall"
done

# Delete the third preset of each type's user bank: the page asks, "Yes" deletes.
click_root $COLUMN_X $DELETE_Y
for row in "${TYPES[@]}"; do
    read -r name y t <<< "$row"
    click_root $TYPE_X $y
    sleep 0.3
    click_root $PRESET_X $((EDIT_ROW0 + 50))
    click_root $ACTION_X $ACTION_Y
    sleep 0.3
    [ "$name" = engine ] && window_shot "$SHOTS/${SHOT_PREFIX}_delete_question.png"
    click_root $YES_X $YES_Y
    saw "L $t:$(number_of 2) cmd=2"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_deleted_$name.png"
done

# Store into the emptied place under a new name typed on the keyboard.
click_root $COLUMN_X $STORE_Y
for row in "${TYPES[@]}"; do
    read -r name y t <<< "$row"
    click_root $TYPE_X $y
    sleep 0.3
    click_root $PRESET_X $((EDIT_ROW0 + 50))
    sleep 0.4   # not a double click: the field opens its keyboard on a single press
    click_root $NAME_X $NAME_Y
    sleep 0.4
    [ "$name" = engine ] && window_shot "$SHOTS/${SHOT_PREFIX}_keyboard.png"
    xdotool key --repeat 24 --delay 5 BackSpace
    xdotool type --delay 20 "New $name"
    xdotool key Return
    saw "write $t:0:0 78,101,119,32"
    root_shot $STORED_ROW "$WORK/row_empty.png"
    click_root $ACTION_X $ACTION_Y
    saw "L $t:$(number_of 2) cmd=1"
    until_shot $STORED_ROW "$WORK/row_empty.png" || fail "the stored $name preset's row still reads <Empty>"
    window_shot "$SHOTS/${SHOT_PREFIX}_stored_$name.png"
done

grep -q 'ERROR: LibraryBasePage' "$WORK/syslog.txt" && fail "a library page error"
close_helm "$WORK/helm.out"
echo "PASS"
