#!/bin/bash
# The real helm under Xvfb opens a simulated Osprey (tests/sim/avocet_unit.py --family osprey) in a
# network namespace of the test's own: "StartPage" E2 shows E2 with the unit's long name fitted into
# the title; the older control tables bring the new-software notice once; the tabs E1, Frame,
# Library and E2 switch the pages, the fader-group selector enabled on the engine pages only; on
# the Select page a scene word the unit pushes lights the strip's "Rem" lamp at the next tick; the
# unit back with software 1.7.0 brings the 16-channel notice, back with newer control tables the
# conflict text. A second slot names an Osprey that never answers: its not-detected dialog's
# "Detect" asks again, its "Remove" frees the slot. A third Osprey leaves its system status
# unanswered: its slot shows the retrieving dialog, then, its tries run out, "Error retrieving data"
# with error code 7.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT MUTE" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1    # the unit that leaves a stage unanswered

# Root coordinates (units/osprey/OspreyBall.cpp): the tabs, the title, the page below the status
# bar, the fader-group selector, the dialogs' OK buttons and warning sign, the Select page's portal
# and slots, the first slot's "Rem" lamp.
TITLE=130x50+136+4
# The page's left column down to the fader-group selector: its tabs and the selector differ from
# page to page, and unlike the rest of the page no meter moves in it.
COLUMN=120x315+0+60
SELECTOR=60x115+0+256
LIBRARY_TAB="411 27"; FRAME_TAB="487 27"; E1_TAB="556 27"; E2_TAB="612 27"
NOTICE_SIGN="42 186"; NOTICE_OK="323 361"
SIXTEEN_SIGN="42 186"; SIXTEEN_OK="323 389"
CONFLICT_SIGN="132 190"; CONFLICT_OK="323 333"
ERROR_SIGN="106 190"; ERROR_OK="323 361"
DETECT="263 305"; REMOVE="383 305"
PORTAL="50 20"; SLOT_2="70 220"; SLOT_3="70 320"
REM_LAMP=45x15+202+147

readings_done() { [ "$(grep -c 'OspreySyncTask::RequestStage: REQ_DONE' "$WORK/syslog.txt")" -ge "$1" ]; }
# Waits for the dialog NAME ($1, lower case) whose warning sign is at ${NAME}_SIGN: its shot kept as
# osprey_slot_$1.png. answer NAME presses its OK at ${NAME}_OK and waits for the sign to go.
dialog_shown() {
    local sign=${1^^}_SIGN
    # shellcheck disable=SC2086   # the point is two words
    poll_until 50 sign_at ${!sign} || { window_shot "$SHOTS/osprey_slot_no_$1.png"; fail "the $1 dialog did not show"; }
    sleep 0.3
    window_shot "$SHOTS/osprey_slot_$1.png"
}
answer() {
    local sign=${1^^}_SIGN ok=${1^^}_OK
    # shellcheck disable=SC2086
    click_root ${!ok}
    # shellcheck disable=SC2086
    poll_until 50 no_sign_at ${!sign} || fail "OK did not close the $1 dialog"
}

NAME=Broadcastcentre_Osprey_1
GHOST=Ghost_Osprey_2
MUTED=Mute_Osprey_3
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family osprey --bind 10.77.0.2 --name "$NAME" \
    --control-version 1 --sw-version 0x010701 --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit.log" \
    --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family osprey --bind 10.77.0.3 --name "$MUTED" \
    --device-id 0x12345699 --sw-version 0x010701 --meter-ms 200 --keepalive-ms 1000 --fault 'status:2 mute always' \
    --log "$WORK/mute.log" > "$WORK/mute.out" 2>&1 & MUTE=$!
wait_for "$WORK/mute.out" '^READY' 100 || fail "the second unit simulator did not start"

unit_home E2 10.77.0.2,10.77.0.3 "$NAME" "$GHOST" "$MUTED"
start_helm_slot 97 Osprey
wait_for "$WORK/unit.log" 'meter' 150 || fail "the reading did not reach the meters"
click_root 70 30   # the portal: the first slot's ball
poll_until 150 readings_done 1 || fail "the reading did not end"
dialog_shown notice
answer notice
sleep 0.5
window_shot "$SHOTS/osprey_slot_e2.png"
root_shot $TITLE "$WORK/title.png"
[ "$(spread "$WORK/title.png")" -gt 20 ] || fail "the title shows no name"

# The tabs: each shows its page; the fader-group selector names the engine of an engine page, the
# other pages cover it.
root_shot $SELECTOR "$WORK/selector_e2_first.png"
for tab in E1 FRAME LIBRARY E2; do
    t=${tab}_TAB
    root_shot $COLUMN "$WORK/page.png"
    click_root ${!t}
    until_shot $COLUMN "$WORK/page.png" || fail "the $tab tab did not change the page"
    sleep 0.3
    window_shot "$SHOTS/osprey_slot_${tab,,}.png"
    root_shot $SELECTOR "$WORK/selector_${tab,,}.png"
done
differs "$WORK/selector_e1.png" "$WORK/selector_e2.png" || fail "the selector did not name E1"
differs "$WORK/selector_frame.png" "$WORK/selector_e1.png" || fail "the selector stayed on Frame"
differs "$WORK/selector_library.png" "$WORK/selector_e1.png" || fail "the selector stayed on Library"
differs "$WORK/selector_e2.png" "$WORK/selector_e2_first.png" && fail "the selector did not come back for E2"

# On the Select page a scene word the unit pushes lights "Rem".
click_root $PORTAL
sleep 1
changes_with $REM_LAMP "the remote lamp did not light" osprey-set 60 5
window_shot "$SHOTS/osprey_slot_rem.png"
click_root 65 120   # back to the first slot
sleep 0.5

# The unit back with software 1.7.0: the 16-channel notice; with newer control tables: the conflict.
ctl osprey-swap sw=0x010700 control=2 >/dev/null || fail "osprey-swap refused"
poll_until 150 readings_done 2 || fail "the second reading did not end"
dialog_shown sixteen
answer sixteen
ctl osprey-swap control=3 sw=0x010701 >/dev/null || fail "osprey-swap refused"
wait_for "$WORK/syslog.txt" 'RequestStage: .* - Conflict' 150 || fail "the conflict was not found"
dialog_shown conflict
answer conflict

# The unit that leaves its system status unanswered: retrieving, then the error with code 7.
click_root $PORTAL
sleep 0.5
click_root $SLOT_3
sleep 0.7
if ! grep -q 'REQ_DONE - failed retrying on m_RequestStage' "$WORK/syslog.txt"; then
    window_shot "$SHOTS/osprey_slot_retrieving.png"
fi
wait_for "$WORK/syslog.txt" 'REQ_DONE - failed retrying on m_RequestStage' 400 || fail "the silent stage did not fail"
dialog_shown error
answer error

# The unit that never answers: Detect asks again, Remove frees its slot.
detect_and_remove "$GHOST" "$SHOTS/osprey_slot_not_detected.png"
close_helm "$WORK/helm.out"
echo "PASS"
