#!/bin/bash
# The real helm under Xvfb opens a simulated Kestrel (tests/sim/avocet_unit.py --family kestrel) in
# a network namespace of the test's own and shows its main page. Source, set, level, cut and dim
# pushed by the unit redraw the input and output strips; a press on a speaker button writes its
# switch (598 + 8 s + c); a press on a sweet spot selects it (643); with editing on (system 1) a drag
# writes the spot's X, then its Y; with dose values held in the unit's output meters the dose page
# shows the time, exposure, dose and gauge, and "Set2" writes the speaker set (597 = 1) once.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates: the main page lies at (0, 62), 640 wide; the speaker view at its middle + 1, the
# sweet spots' square 39, 32 into it; the strips at the page's bottom.
SPEAKERS_X=321 SPEAKERS_Y=62
SPOTS_X=$((SPEAKERS_X + 39)) SPOTS_Y=$((SPEAKERS_Y + 32))
# The strips' titles and the level text: areas without meters, which move all the time.
IN_TITLE=160x16+8+367
OUT_TITLE=160x16+329+367
OUT_LEVEL=160x24+470+364
UPPER_RIGHT=318x299+321+62

NAME=Studio_Kestrel_1
start_unit kestrel
# Before the program reads the unit: set 1 in 5.1 and calibrated, set 2 in 7.1, sweet spots 1 and 2
# in use with set 1 (spot 2 at 500, -300), spot 1 selected, the dose readout on the speaker page,
# the master level at -3 dB, the clock locked.
unit_puts kestrel-put 695 4 997 6 697 1 597 0 532 0
unit_puts kestrel-put 1601 1 1606 1 1609 500 1610 -300 643 0
unit_puts kestrel-put 633 1 585 150 586 0 587 0 588 120 589 0 598 0
unit_puts kestrel-put 10087 2

unit_home Main 10.77.0.2 "$NAME"
open_unit_ball 113 Kestrel
settle
window_shot "$SHOTS/kestrel_main.png"

# The unit pushes each: the strip that shows it is redrawn.
push_changes() {   # AREA ID VALUE WHAT
    root_shot "$1" "$WORK/before.png"
    ctl kestrel-set "$2" "$3" >/dev/null || fail "kestrel-set $2 refused"
    until_shot "$1" "$WORK/before.png" || fail "$4 did not redraw the strip"
}
push_changes $IN_TITLE 532 1 "source 2"
push_changes $OUT_TITLE 597 1 "speaker set 2"
push_changes $OUT_LEVEL 585 140 "the master level"
push_changes $OUT_LEVEL 587 1 "dim"
push_changes $OUT_LEVEL 586 1 "cut"
settle
window_shot "$SHOTS/kestrel_main_pushed.png"
push_changes $OUT_LEVEL 586 0 "cut off"
push_changes $OUT_TITLE 597 0 "speaker set 1"

writes() { grep -acE "heron-write $1\\+1\$" "$WORK/unit.log"; }
value_is() { [ "$(ctl kestrel-get "$1")" = "OK $2" ]; }

# The front-left speaker (button at 79, 25, 36 x 33) switches set 1's channel 0: 598.
click_root $((SPEAKERS_X + 97)) $((SPEAKERS_Y + 41))
poll_until 50 value_is 598 1 || fail "the speaker press did not write 598 = 1 ($(ctl kestrel-get 598))"
[ "$(writes 598)" = 1 ] || fail "598 written $(writes 598) times"

# Sweet spot 2's button stands at its centre (175, 154) in the square.
SPOT2_X=$((SPOTS_X + 175)) SPOT2_Y=$((SPOTS_Y + 154))
click_root $SPOT2_X $SPOT2_Y
poll_until 50 value_is 643 1 || fail "the spot press did not select spot 2"
[ "$(grep -ac 'heron-write 1609+1' "$WORK/unit.log")" = 0 ] || fail "a press with editing off moved the spot"

# Editing on: a drag to the left writes X (1609) and then Y (1610).
# The switch reaches the page through the link's next reading and the root's next tick; nothing on
# the screen shows it, so the press waits a second for it.
ctl kestrel-set 1 1 >/dev/null || fail "kestrel-set 1 refused"
nap 1
settle
before=$(wc -l < "$WORK/unit.log")
xdotool mousemove $((X + HELM_X + SPOT2_X)) $((Y + HELM_Y + SPOT2_Y)) mousedown 1
for dx in 10 20 30 40 50 60; do
    xdotool mousemove $((X + HELM_X + SPOT2_X - dx)) $((Y + HELM_Y + SPOT2_Y - dx / 2))
    nap 0.1
done
xdotool mouseup 1
settle
drag_lines() { tail -n +"$before" "$WORK/unit.log" | grep -aoE 'heron-write 16(09|10)\+1$'; }
poll_until 50 drag_lines || fail "the drag wrote no position"
[ "$(drag_lines | head -1)" = "heron-write 1609+1" ] || fail "the drag's first write is not X"
drag_lines | paste - - | grep -qv $'heron-write 1609+1\theron-write 1610+1' && fail "a drag wrote X without Y after it"
value_is 1609 500 && fail "the drag left X at 500"
settle
window_shot "$SHOTS/kestrel_main_dragged.png"

# The dose page: the unit's output meters held.
ctl kestrel-meter level=853 time=90061 dose=1000 exposure=812 flag=1 >/dev/null || fail "kestrel-meter refused"
root_shot $UPPER_RIGHT "$WORK/speakers.png"
click_root $((SPEAKERS_X + 31)) $((SPEAKERS_Y + 262))   # "Page" "2"
until_shot $UPPER_RIGHT "$WORK/speakers.png" || fail "the dose page did not open"
sleep 1
settle
window_shot "$SHOTS/kestrel_main_dose.png"
root_shot $UPPER_RIGHT "$WORK/dose.png"
# The gauge's arc at 100 %: green where the ring runs left of the centre (gauge at 140, 25 in the view).
c=$(pixel "$WORK/dose.png" $((140 + 80 - 66)) $((25 + 80))) || fail "no pixel"
(( 16#${c:3:2} > 16#${c:1:2} + 20 )) || fail "the gauge's arc is not green at 90 degrees ($c)"

sets=$(writes 597)
click_root $((SPEAKERS_X + 70 + 70 + 25)) $((SPEAKERS_Y + 204 + 33 + 20))   # "Set2"
poll_until 50 value_is 597 1 || fail "Set2 did not write 597 = 1"
settle
click_root $((SPEAKERS_X + 70 + 70 + 25)) $((SPEAKERS_Y + 204 + 33 + 20))   # again: latched, nothing
settle
nap 0.5
[ "$(writes 597)" = $((sets + 1)) ] || fail "Set2 wrote 597 $(( $(writes 597) - sets )) times"
window_shot "$SHOTS/kestrel_main_set2.png"
close_helm "$WORK/helm.out"
echo "PASS"
