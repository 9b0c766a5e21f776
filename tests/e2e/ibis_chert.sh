#!/bin/bash
# The real helm under Xvfb on a simulated Ibis (tests/sim/avocet_unit.py --family ibis) in a network
# namespace of the test's own: every engine page shows the Chert editor with its own engine's words,
# and a report of algorithm 0 keeps it; on E1's Grid page a press and Reset with nothing selected
# send nothing, a press on the Decay field and a drag send Decay X and Y, Reset sends zeros, "Link"
# copies Decay's point to the other pairs and a press then moves all four; No of Channels changed on
# the unit switches the Rev page's Assignment field; the meters move.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates: an engine's editor at (62, 62), 578 x 376, its tabs at (14, 8 + 56k), its pages
# from x 72, 375 wide; the Grid page's square 261 wide at (10 + 25, 10 + 20) of the page, the four
# fields 80 wide at (5 + 85k, 5) of the panel at (10, 316); Reset at (320, 25) and Link at (320, 245)
# of the page; the meter columns at x 578 - 134 of the editor.
PAGE_X=$((62 + 72)); PAGE_Y=62
SQ_X=$((PAGE_X + 10 + 25)); SQ_Y=$((PAGE_Y + 10 + 20))
E1_TAB="500 27"; E2_TAB="556 27"; E3_TAB="612 27"
EDITOR_PAGES=445x376+62+62   # the tab column and the page, not the meters
LEVELS=365x100+$((PAGE_X + 10))+$((PAGE_Y + 70))
METERS=134x360+$((62 + 578 - 134))+$((PAGE_Y + 10))
ASSIGNMENT=120x40+$((PAGE_X + 10 + 110))+$((PAGE_Y + 10 + 35))
tab() { click_root 102 $((90 + 56 * $1)); }
field() { click_root $((PAGE_X + 10 + 5 + 85 * $1 + 20)) $((PAGE_Y + 316 + 5 + 25)); }
reset() { click_root $((PAGE_X + 320 + 15)) $((PAGE_Y + 25 + 12)); }
link() { click_root $((PAGE_X + 320 + 15)) $((PAGE_Y + 245 + 12)); }
press() { click_root $((SQ_X + $1)) $((SQ_Y + $2)); }
until_ok() { poll_until 50 "$@"; }
writes_since() { tail -n +$((mark + 1)) "$WORK/unit.log" | grep -c "engine-write E1 " ; }
# The unit saw engine 1's relative id $1 written as $2 since the mark.
written() { tail -n +$((mark + 1)) "$WORK/unit.log" | grep "engine-write E1 " | grep -qE " $1=$2( |\$)"; }

NAME=Hall_Ibis_1
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family ibis --bind 10.77.0.2 --name "$NAME" \
    --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

unit_home E1 10.77.0.2 "$NAME"
start_helm_slot 96 Ibis
readings_done() { [ "$(grep -cE 'Ibis ?SyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt")" -ge 1 ]; }
poll_until 150 readings_done || fail "the reading did not end"
click_root 70 30   # the portal: the slot's ball, on E1
sleep 1
window_shot "$SHOTS/ibis_chert_e1_main.png"

# Every engine shows its editor with its own Dry Level (600, 580, 560 on the unit).
root_shot $LEVELS "$WORK/levels_e1.png"
for n in 2 3; do
    tab=E${n}_TAB
    click_root ${!tab}
    until_shot $LEVELS "$WORK/levels_e$((n - 1)).png" || fail "E$n did not show its own levels"
    root_shot $LEVELS "$WORK/levels_e$n.png"
    window_shot "$SHOTS/ibis_chert_e${n}_main.png"
done
differs "$WORK/levels_e3.png" "$WORK/levels_e1.png" || fail "E3 shows E1's levels"
click_root $E1_TAB
sleep 0.5

# A report of algorithm 0 (engine 1's selector, 261 + 25) keeps the editor.
root_shot $EDITOR_PAGES "$WORK/editor.png"
ctl ibis-set 286 0 >/dev/null || fail "ibis-set refused"
sleep 1.5
root_shot $EDITOR_PAGES "$WORK/editor_after.png"
differs "$WORK/editor_after.png" "$WORK/editor.png" && fail "algorithm 0 took the editor away"
ctl ibis-set 286 8 >/dev/null

# The meters move.
root_shot $METERS "$WORK/meters.png"
until_shot $METERS "$WORK/meters.png" || fail "the meters did not move"

tab 1
sleep 0.5
window_shot "$SHOTS/ibis_chert_grid.png"

# Nothing selected: a press in the square and Reset send nothing. A value the unit sends after
# them, shown in the Decay field, tells the presses were taken first.
mark=$(wc -l < "$WORK/unit.log")
press 30 30
reset
FIELD=80x40+$((PAGE_X + 15))+$((PAGE_Y + 321))
root_shot $FIELD "$WORK/decay_field.png"
ctl ibis-engine 1 45=160 >/dev/null || fail "ibis-engine refused"
until_shot $FIELD "$WORK/decay_field.png" || fail "the Decay field did not show the unit's decay"
[ "$(writes_since)" = 0 ] || fail "a press or Reset with nothing selected sent a value"

# A press on Decay selects its pair; a drag from the centre to three quarters right and a quarter
# down sends X = 195 * 32 / 260 - 16 = 8 and Y = (260 - 195) * 32 / 260 - 16 = -8.
field 0
sleep 0.3
mark=$(wc -l < "$WORK/unit.log")
xdotool mousemove $((X + HELM_X + SQ_X + 130)) $((Y + HELM_Y + SQ_Y + 130)) mousedown 1
for step in 15 30 45 65; do
    xdotool mousemove $((X + HELM_X + SQ_X + 130 + step)) $((Y + HELM_Y + SQ_Y + 130 + step)); sleep 0.05
done
sleep 0.2
xdotool mouseup 1
until_ok written 46 8 || fail "the drag did not reach the unit as Decay X"
until_ok written 47 -8 || fail "the drag did not reach the unit as Decay Y"
sleep 0.3
window_shot "$SHOTS/ibis_chert_decay_dragged.png"

mark=$(wc -l < "$WORK/unit.log")
reset
until_ok written 46 0 || fail "Reset did not send Decay X 0"
until_ok written 47 0 || fail "Reset did not send Decay Y 0"

# Link: the other pairs take Decay's point (0, 0); a press at the top-right corner then moves all four.
ctl ibis-engine 1 49=5 52=-5 >/dev/null
mark=$(wc -l < "$WORK/unit.log")
link
until_ok written 49 0 || fail "Link did not copy Decay X to Lo Decay X"
until_ok written 56 0 || fail "Link did not copy Decay Y to Hi Cut Y"
mark=$(wc -l < "$WORK/unit.log")
press 260 0
for rel in 46 47 49 50 52 53 55 56; do
    until_ok written $rel 16 || fail "the linked press did not send $rel = 16"
done
sleep 0.3
window_shot "$SHOTS/ibis_chert_linked.png"
link

# The Rev page follows No of Channels on the unit: "22.2" shows that configuration's Assignment.
tab 3
sleep 0.5
window_shot "$SHOTS/ibis_chert_rev_5_16.png"
root_shot $ASSIGNMENT "$WORK/assignment.png"
ctl ibis-engine 1 65=1 >/dev/null || fail "ibis-engine refused"
until_shot $ASSIGNMENT "$WORK/assignment.png" || fail "the Assignment field did not follow No of Channels"
sleep 0.3
window_shot "$SHOTS/ibis_chert_rev_22_2.png"
for k in 2 4; do
    tab $k
    sleep 0.5
    window_shot "$SHOTS/ibis_chert_page$k.png"
done

close_helm "$WORK/helm.out"
echo "PASS"
