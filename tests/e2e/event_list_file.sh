#!/bin/bash
# The event-list File page in the real program under Xvfb: the working list of one event is
# saved as a named list ("show", typed on the page's keypad) in the data folder's "Event Lists",
# cleared, and loaded back. Screenshots are kept in $BUILD/event_list_file_shots/.
# $1 = the build folder.
E2E_APP_STOP=KILL
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
OUT=$BUILD/event_list_file_shots
mkdir -p "$OUT"

start_display 243 1024x768x24 -br
own_home
mkdir -p "$DATA"
printf '[HostSetup]\r\nWindowSize=SMALL\r\n[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\n' > "$DATA/Helm.ini"
printf 'HELMLISTV1\n00000000,1,R0,0\n' > "$DATA/current.evl"   # the working list at start: one event

start_helm 512 384
n=0
shot() { n=$((n + 1)); SHOT=$OUT/$(printf %02d $n)-$1.png; window_shot "$SHOT"; }
# Clicks a point of the root page (640x480 at 10,26 of the window).
click() { xdotool mousemove $((X + 10 + $1)) $((Y + 26 + $2)) click 1; sleep 0.4; }
YES="327 310"
LISTS=$DATA/Event\ Lists

sleep 3
click 447 29    # "Auto"
click 93 152    # "File"
shot file
[ -d "$LISTS" ] || fail "the page did not make the data folder's Event Lists"

click 285 273   # "New..."
xdotool type --delay 50 "show"
xdotool key Return
sleep 0.4
shot ask-save
click $YES
wait_for "$LISTS/show.evl" 'HELMLISTV1' 50 || fail "show.evl was not written"
grep -q '^00000000,1,R0,0$' "$LISTS/show.evl" || fail "show.evl lacks the event: $(tr '\n' '|' < "$LISTS/show.evl")"
shot saved

click 175 416   # "Clear"
click $YES
click 173 141   # "Keep": the cleared list is written
wait_for "$DATA/current.evl" 'HELMLISTV1' 50 || fail "no current.evl"
[ "$(tr '\n' '|' < "$DATA/current.evl")" = "HELMLISTV1|" ] || fail "Clear left $(tr '\n' '|' < "$DATA/current.evl")"

click 400 250   # the list's first row, "show"
click 285 385   # "Load"
shot ask-load
click $YES
click 173 141   # "Keep"
sleep 0.4
shot loaded
[ "$(tr '\n' '|' < "$DATA/current.evl")" = "HELMLISTV1|00000000,1,R0,0|" ] ||
    fail "the loaded list was not kept: $(tr '\n' '|' < "$DATA/current.evl")"

close_helm
echo "PASS: screenshots in $OUT"
