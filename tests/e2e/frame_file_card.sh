#!/bin/bash
# The event-list File page in the real program under Xvfb with a simulated Condor frame
# (tests/sim/frame.py) found in a network namespace of the test's own: on the frame's card (its
# disk service) the page lists the file already there, stores the working list of one event as
# "SHOW1", and after the list is cleared fetches it back into the working list.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_file_card
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"

frame_ball_prepare() {
    printf 'HELMLISTV1\n00000000,1,R0,0\n' > "$XDG_DATA_HOME/Helm/current.evl"   # the working list: one event
}
# Root coordinates of the Auto page's File tab and the File page's buttons.
AUTO="447 29"; FILE="93 152"; CARD="288 192"; GET="609 262"; NEW="285 273"; YES="327 310"
CLEAR="175 416"; KEEP="173 141"; FIRST_ROW="400 250"; SECOND_ROW="400 275"; LOAD="285 385"
click() { click_root "$@"; sleep 0.4; }
current() { tr '\n' '|' < "$XDG_DATA_HOME/Helm/current.evl"; }

frame_ball_start
# A list already on the card ("HELMLISTV1\n").
ctl disk-put 50 OLD.EVL 48454c4d4c49535456310a >/dev/null || fail "ctl disk-put"
click $AUTO
click $FILE
window_shot "$SHOTS/${SHOT_PREFIX}_file.png"
click $CARD
click $GET
sleep 1
window_shot "$SHOTS/${SHOT_PREFIX}_card.png"

click $NEW
xdotool type --delay 50 "show1"
xdotool key Return
sleep 0.4
window_shot "$SHOTS/${SHOT_PREFIX}_ask_save.png"
click $YES
wait_for "$WORK/frame.log" "RX 1 disk .*53484f5731" 50 || fail "SHOW1 did not reach the frame's card"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_saved.png"

click $CLEAR
click $YES
click $KEEP
wait_for "$XDG_DATA_HOME/Helm/current.evl" 'HELMLISTV1' 50 || fail "no current.evl"
[ "$(current)" = "HELMLISTV1|" ] || fail "Clear left $(current)"

click $SECOND_ROW   # "SHOW1", after "OLD"
click $LOAD
window_shot "$SHOTS/${SHOT_PREFIX}_ask_load.png"
click $YES
sleep 1
click $KEEP
sleep 0.4
window_shot "$SHOTS/${SHOT_PREFIX}_loaded.png"
[ "$(current)" = "HELMLISTV1|00000000,1,R0,0|" ] || fail "the list fetched from the card was not kept: $(current)"

close_helm "$WORK/helm.out"
echo "PASS"
