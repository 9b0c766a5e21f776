#!/bin/bash
# The real helm under Xvfb opens a simulated Plover (tests/sim/avocet_unit.py --family plover) in a
# network namespace of the test's own: "StartPage" E4 shows M2 with the unit's name in the title;
# the older status tables bring the newer-software notice once; an algorithm switched on the unit
# swaps the engine's editor; the GPI lock (2046) covers the engine page and its end uncovers it;
# newer control tables after a reconnection bring the conflict text. A second slot names a Plover
# that never answers: its not-detected dialog's "Detect" asks again, its "Remove" frees the slot.
# A third Plover leaves a start-up stage unanswered: its three tries 10 s apart run out while the
# checks above run, and its slot shows "Error retrieving data". M2's "Log" tab opens the loudness
# log, and an engine that stops running the meter goes back to its editor. The "Frame" page: a
# route set on the unit redraws the routing page, the GPI lock covers it, in Route mode fader 5
# writes output 1's source and, refused under the lock, goes back; the unit back with the
# AES board has the page built again for 16 channels; the unit's power error
# turns the status page's, the "System" tab's and the Frame tab's lamps red. On the Select page a
# scene recalled on the unit lights the strip's "Rem" lamp, which fades.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT MUTE" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1    # the unit that leaves a stage unanswered

# Root coordinates (units/plover/PloverBall.cpp): the dialog over the middle of the ball with its OK
# button and its warning sign (the notice's; the conflict text's and the retrieval error's). The
# pages' meters and radar move all the time, so a change is waited for where nothing else moves:
# the engine editor's top left corner (the radar's black, the log page's face, the empty editor's
# grey), the GPI cover's text.
NOTICE_OK_X=323; NOTICE_OK_Y=361; NOTICE_SIGN="45 184"; DIALOG_SIGN="130 184"
EDITOR_CORNER=60x18+138+74; GPI_TEXT=150x20+350+72
CONFLICT_OK_X=323; CONFLICT_OK_Y=333
ERROR_OK_X=323; ERROR_OK_Y=361
DETECT="263 305"; REMOVE="383 305"
PORTAL="50 20"; SLOT_2="70 220"; SLOT_3="70 320"
TITLE=120x30+140+4
LOG_TAB="28 150"; FRAME_TAB="375 27"; SYSTEM_TAB="32 151"
POWER_FIELD=115x50+144+217; FRAME_LAMPS=40x20+370+2
INPUTS_9_16=100x80+80+230; ROUTE_BUTTON="97 406"; ROUTE_AREA=44x44+75+385
ROUTE_WIRES=36x150+470+86   # the wires between the engines' outputs and the outputs, no meter in it
FADER5_X=480; FADER_BOTTOM=664; FADER_TOP=480; FADER5=90x210+435+490
REM_LAMP=45x15+202+147

readings_done() { [ "$(grep -c 'PloverSyncTask::RequestStage: REQ_DONE' "$WORK/syslog.txt")" -ge "$1" ]; }

NAME=Booth_Plover_1
GHOST=Ghost_Plover_2
MUTED=Mute_Plover_3
start_unit plover --board sdi --status-version 2
start_sim MUTE "second unit" --family plover --bind 10.77.0.3 --name "$MUTED" --device-id 0x12345699 --board sdi \
    --meter-ms 200 --keepalive-ms 1000 --fault 'status:2 mute always' --log "$WORK/mute.log"

unit_home E4 10.77.0.2,10.77.0.3 "$NAME" "$GHOST" "$MUTED"

start_helm_slot 93 Plover
wait_for "$WORK/unit.log" 'meter' 150 || fail "the reading did not reach the meters"
click_root 70 30   # the portal: the first slot's ball
wait_for "$WORK/syslog.txt" 'PloverSyncTask::RequestStage: REQ_DONE' 150 || fail "the reading did not end"
sleep 1.5
poll_until 50 sign_at $NOTICE_SIGN || fail "the newer-software notice did not show"
window_shot "$SHOTS/plover_slot_notice.png"
click_root $NOTICE_OK_X $NOTICE_OK_Y
poll_until 50 no_sign_at $NOTICE_SIGN || fail "OK did not close the notice"
sleep 0.5
window_shot "$SHOTS/plover_slot_m2.png"

# M2 runs nothing on the unit: its editor becomes the empty one.
root_shot $EDITOR_CORNER "$WORK/m2_egret.png"
click_root $LOG_TAB
until_shot $EDITOR_CORNER "$WORK/m2_egret.png" || fail "the Log tab did not open the loudness log"
window_shot "$SHOTS/plover_slot_m2_log.png"
root_shot $EDITOR_CORNER "$WORK/m2_log.png"
ctl plover-algorithm 4 none >/dev/null || fail "plover-algorithm refused"
until_shot $EDITOR_CORNER "$WORK/m2_log.png" || fail "the engine running nothing kept its log page"
differs "$WORK/poll.png" "$WORK/m2_egret.png" || fail "the editor did not follow the unit's algorithm"
window_shot "$SHOTS/plover_slot_m2_none.png"

# The GPI takes the processing: the cover over the page, gone with the lock.
root_shot $GPI_TEXT "$WORK/unlocked.png"
ctl plover-gpi 1 >/dev/null || fail "plover-gpi refused"
until_shot $GPI_TEXT "$WORK/unlocked.png" || fail "the GPI lock did not cover the page"
window_shot "$SHOTS/plover_slot_gpi.png"
ctl plover-gpi 0 >/dev/null
until_shot $GPI_TEXT "$WORK/unlocked.png" same || fail "the cover did not go with the lock"

# The "Frame" page: its routing page follows a route set on the unit and the GPI lock.
click_root $FRAME_TAB
sleep 1
window_shot "$SHOTS/plover_slot_routing.png"
root_shot $ROUTE_WIRES "$WORK/routing.png"
ctl plover-set 174 17 >/dev/null || fail "plover-set refused"   # output 1 from engine 2's first output
until_shot $ROUTE_WIRES "$WORK/routing.png" || fail "the routing page did not show the unit's route"
window_shot "$SHOTS/plover_slot_routing_set.png"
root_shot $ROUTE_AREA "$WORK/route_off.png"   # unlatched and uncovered
ctl plover-set 2046 1 >/dev/null || fail "plover-set refused"
# The cover is waited for where no meter moves: over the whole page the moving meters alone end the
# wait, and the lock's end could then be sent before the program had its start.
until_shot $ROUTE_AREA "$WORK/route_off.png" || fail "the GPI lock did not cover the routing page"
window_shot "$SHOTS/plover_slot_routing_gpi.png"
ctl plover-set 2046 0 >/dev/null
# Route mode: fader 5 chooses output 1's source; at its top, page source 12 (engine 2's second
# output), the unit's 18. Under the GPI lock the unit keeps the route and the fader goes back.
# Route is pressed once the program has the lock's end (its cover gone), with engine 2 running
# Kyanite. (That a press follows the lock word rather than the cover's redraw is the routing page's
# own test; here the unit's word reaches the program at its next pass, which a loaded machine delays.)
until_shot $ROUTE_AREA "$WORK/route_off.png" same || fail "the cover did not leave the routing page"
click_root $ROUTE_BUTTON
until_shot $ROUTE_AREA "$WORK/route_off.png" || fail "Route pressed after the lock ended did not latch"
root_shot $ROUTE_AREA "$WORK/route_on.png"   # latched and uncovered
drag_fader5() { xdotool mousemove $((X + HELM_X + FADER5_X)) $((Y + HELM_Y + $1)) mousedown 1 sleep 0.2 \
    mousemove $((X + HELM_X + FADER5_X)) $((Y + HELM_Y + $2)) sleep 0.2 mouseup 1; sleep 0.3; }
unit_value() { [ "$(ctl plover-get "$1")" = "OK $2" ]; }
drag_fader5 $FADER_BOTTOM $FADER_TOP
poll_until 30 unit_value 174 18 || fail "fader 5 at its top did not write 18 to output 1 (174 = $(ctl plover-get 174))"
window_shot "$SHOTS/plover_slot_route_fader.png"
root_shot $FADER5 "$WORK/fader5_top.png"
ctl plover-set 2046 1 >/dev/null || fail "plover-set refused"
until_shot $ROUTE_AREA "$WORK/route_on.png" || fail "the GPI lock did not cover the routing page"
drag_fader5 $FADER_TOP $FADER_BOTTOM
fader_back() { root_shot $FADER5 "$WORK/poll.png" && ! differs "$WORK/poll.png" "$WORK/fader5_top.png"; }
poll_until 50 fader_back || fail "the refused route did not put fader 5 back"
unit_value 174 18 || fail "the locked unit's route changed (174 = $(ctl plover-get 174))"
ctl plover-set 2046 0 >/dev/null
until_shot $ROUTE_AREA "$WORK/route_on.png" same || fail "the cover did not leave the routing page"
click_root $ROUTE_BUTTON
# The unit comes back with the AES board: after its reading the routing page is built again for 16
# channels, its input block reaching below the eighth row.
root_shot $INPUTS_9_16 "$WORK/inputs_8.png"
ctl plover-board aes >/dev/null || fail "plover-board refused"
poll_until 150 readings_done 2 || fail "the reading with the AES board did not end"
until_shot $INPUTS_9_16 "$WORK/inputs_8.png" || fail "the routing page was not built again for 16 channels"
window_shot "$SHOTS/plover_slot_routing_16.png"
# The power error: the status page's supply lamps turn red and green, the Frame tab's error lamp lights.
click_root $SYSTEM_TAB
sleep 1
root_shot $POWER_FIELD "$WORK/power.png"
root_shot $FRAME_LAMPS "$WORK/frame_lamps.png"
ctl plover-set 26 2 >/dev/null || fail "plover-set refused"
ctl plover-set 2025 2 >/dev/null || fail "plover-set refused"
until_shot $POWER_FIELD "$WORK/power.png" || fail "the supply lamps did not change"
until_shot $FRAME_LAMPS "$WORK/frame_lamps.png" || fail "the Frame tab's lamps did not light"
window_shot "$SHOTS/plover_slot_status_power.png"
# Both supplies back on: the Select page's strip shows "Rem" in the Power box's place once the
# program has the word, which a loaded machine may take longer for than the page switch below.
root_shot $POWER_FIELD "$WORK/power_error.png"
ctl plover-set 2025 3 >/dev/null
until_shot $POWER_FIELD "$WORK/power_error.png" || fail "the supply lamps did not go back"

# On the Select page a scene recalled on the unit lights "Rem", which fades.
click_root $PORTAL
sleep 1
root_shot $REM_LAMP "$WORK/rem_off.png"
ctl plover-set 80 5 >/dev/null || fail "plover-set refused"
until_shot $REM_LAMP "$WORK/rem_off.png" || fail "the remote lamp did not light"
window_shot "$SHOTS/plover_slot_rem.png"
rem_faded() { root_shot $REM_LAMP "$WORK/poll.png" && ! differs "$WORK/poll.png" "$WORK/rem_off.png"; }
poll_until 150 rem_faded || fail "the remote lamp did not fade"
click_root 65 120   # back to the first slot
sleep 0.5

# The unit comes back with control tables newer than this program's: the conflict text.
# The dialog's OK button lands on a part of the status page that nothing else changes meanwhile.
CONFLICT_OK_AREA="60x30+$((CONFLICT_OK_X - 30))+$((CONFLICT_OK_Y - 15))"
root_shot $CONFLICT_OK_AREA "$WORK/before_conflict.png"
ctl plover-swap control=5 status=3 >/dev/null || fail "plover-swap refused"
poll_until 150 readings_done 3 || fail "the unit's third reading did not end"
until_shot $CONFLICT_OK_AREA "$WORK/before_conflict.png" || fail "the conflict text did not show"
sleep 0.3
window_shot "$SHOTS/plover_slot_conflict.png"
poll_until 50 sign_at $DIALOG_SIGN || fail "the conflict text showed no warning sign"
click_root $CONFLICT_OK_X $CONFLICT_OK_Y
poll_until 50 no_sign_at $DIALOG_SIGN || fail "OK did not close the conflict text"

# The silent stage's tries have run out meanwhile (30 s after the reading began).
wait_for "$WORK/syslog.txt" 'REQ_DONE - failed retrying on m_RequestStage' 400 || fail "the silent stage did not fail"
click_root $PORTAL
sleep 0.5
window_shot "$SHOTS/plover_slot_select.png"
click_root $SLOT_3
sleep 0.7
poll_until 50 sign_at $DIALOG_SIGN || fail "the retrieval error did not show"
window_shot "$SHOTS/plover_slot_retrieval_error.png"
click_root $ERROR_OK_X $ERROR_OK_Y
poll_until 50 no_sign_at $DIALOG_SIGN || fail "OK did not close the retrieval error"

detect_and_remove "$GHOST" "$SHOTS/plover_slot_not_detected.png"
close_helm "$WORK/helm.out"
echo "PASS"
