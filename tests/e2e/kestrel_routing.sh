#!/bin/bash
# The real helm under Xvfb with a simulated Kestrel unit (tests/sim/avocet_unit.py --family kestrel,
# AES board) in a network namespace of the test's own, on the Frame tab's "Routing" page, in the
# large window with its six fader strips. Pressing "Src2" writes the monitored source (532 = 1);
# input editing with faders 1 and 0 at their tops picks Src2's last channel and writes its route
# (the simulator sees `route Src2 8 = 50`) and its line is drawn; a route the unit changes draws
# its line through the routing change count; output editing with "Show" (system 1 at 0) moves its
# channel fader and writes nothing; with the remote lock (10047) set a route write is refused and
# the input fader goes back to the unit's route. Every step is shot.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/kestrel/frame/KestrelRoutingPage.cpp: the page lies at (68, 69)): the ball's
# Frame tab, the "Src2" box and the two "Edit" buttons.
FRAME_TAB="410 29"
SRC2="303 200"
EDIT_IN="603 217"; EDIT_OUT="603 286"
# Areas: the run of a line from a source to the "MADI" box (black while no source takes MADI), the
# input side's strip left of the Src2 channels' stubs, and fader strip 0.
MADI_RUN=200x6+368+158
LEFT_LINES=180x24+108+150
FADER_0=90x200+10+490
# Clicks on-screen fader strip $1 (0..5) at window height $2 (521 its top end: the highest value).
fader_at() { xdotool mousemove $((X + 38 + 107 * $1 + 25)) $((Y + $2)) click 1; sleep 0.3; }
routes() { grep -c "hvmsg route $1" "$WORK/unit.log"; }

NAME=Routes_Kestrel_1
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family kestrel --board aes --bind 10.77.0.2 --name "$NAME" \
    --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

unit_home "" 10.77.0.2 "$NAME"
start_helm_slot 94 Kestrel
readings_done() { grep -qE 'Kestrel ?SyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt"; }
poll_until 150 readings_done || fail "the reading did not end"
click_root 70 30   # the portal: the first slot's ball
sleep 1
click_root $FRAME_TAB
sleep 1
window_shot "$SHOTS/kestrel_routing.png"

# Outside editing a source box selects what the unit monitors.
click_root $SRC2
wait_for "$WORK/unit.log" 'hvmsg write 532\+1 = 1$' 50 || fail "Src2 did not write the monitored source"
sleep 0.7
window_shot "$SHOTS/kestrel_routing_src2.png"

# Input editing: fader 1 at its top picks Src2's channel 8, fader 0 at its top the last edit
# number (44: MADI 24, input 50), written at once as Src2's route 263 + 7.
root_shot $MADI_RUN "$WORK/madi_run.png"
click_root $EDIT_IN
sleep 0.5
fader_at 1 521
fader_at 0 521
wait_for "$WORK/unit.log" 'hvmsg route Src2 8 = 50$' 50 || fail "the input faders did not write Src2's route"
grep -q 'hvmsg write 270+1 = 50$' "$WORK/unit.log" || fail "the route was not written at 270"
until_shot $MADI_RUN "$WORK/madi_run.png" || fail "the new route's line was not drawn"
window_shot "$SHOTS/kestrel_routing_input_edit.png"

# The unit routes Src2's channel 2 from "AES In" 5: its line appears through the routing count.
root_shot $LEFT_LINES "$WORK/left_lines.png"
ctl kestrel-set 264 5 >/dev/null || fail "kestrel-set refused"
until_shot $LEFT_LINES "$WORK/left_lines.png" || fail "a route changed on the unit was not drawn"
sleep 0.5
window_shot "$SHOTS/kestrel_routing_unit_route.png"

# Output editing while the studio set-up is off ("Show"): the channel fader selects, nothing is written.
writes=$(grep -c 'hvmsg write ' "$WORK/unit.log")
click_root $EDIT_OUT
sleep 0.5
fader_at 4 521
fader_at 5 521
sleep 1
[ "$(grep -c 'hvmsg write ' "$WORK/unit.log")" = "$writes" ] \
    || fail "output editing with Show wrote: $(grep 'hvmsg write ' "$WORK/unit.log" | tail -n +$((writes + 1)) | tr '\n' ';')"
window_shot "$SHOTS/kestrel_routing_show.png"

# The remote lock: a route write is refused and fader 0 goes back to the unit's route. (Output
# editing began with every editing side's first channel: Src2 1, whose route is 0.)
ctl kestrel-set 10047 1 >/dev/null || fail "kestrel-set refused"
sleep 1
root_shot $FADER_0 "$WORK/fader0.png"
before=$(routes Src2)
fader_at 0 620
until_shot $FADER_0 "$WORK/fader0.png" same || fail "the refused route did not bring fader 0 back"
sleep 0.5
[ "$(routes Src2)" = "$before" ] || fail "a route was written under the remote lock: $(grep 'hvmsg route' "$WORK/unit.log" | tail -1)"
window_shot "$SHOTS/kestrel_routing_locked.png"
# Unlocked, the same press is written.
ctl kestrel-set 10047 0 >/dev/null || fail "kestrel-set refused"
sleep 1
fader_at 0 620
wait_for "$WORK/unit.log" 'hvmsg route Src2 1 = ([1-9]|[1-4][0-9])$' 50 || fail "the unlocked fader did not write the route"

grep -E 'ERROR: (KestrelRoutingPage|PageBuilder|no paramlink)' "$WORK/syslog.txt" && fail "the routing page was not made whole"
close_helm "$WORK/helm.out"
echo "PASS"
