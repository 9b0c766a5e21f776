#!/bin/bash
# The real helm under Xvfb opens a simulated Kestrel (tests/sim/avocet_unit.py --family kestrel) in
# a network namespace of the test's own. A unit with older control tables (53/24) is read: the
# newer-software notice shows once, and not again after a reconnection; the tabs read Library,
# Frame, Main, Edit and M2 from x 300 to 584 ("M1" has none), "StartPage" E4 showing Main, and each
# shows its page; the GPI lock (10047) the unit pushes covers M2 and its end uncovers it; a fader the
# unit gives router channel 1 writes it. The unit back with control tables 55 (status 24), then
# with status tables 23 (control 54), shows each conflict's advice, and the fader writes nothing
# after. A second slot names a Kestrel that never answers: "Detect" asks again, "Remove" frees the
# slot. A third Kestrel leaves a start-up stage unanswered: its slot retrieves, then shows the code.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT MUTE" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1    # the unit that leaves a stage unanswered

# Root coordinates (units/kestrel/KestrelBall.cpp): the tabs, the M2 page and its editor's Main tab, the dialogs' OK buttons
# and warning sign, the not-detected dialog's buttons, the Select page's portal and slots.
TABS=340x26+300+4
PAGE=500x300+70+70
LIBRARY_TAB="335 27"; FRAME_TAB="411 27"; MAIN_TAB="487 27"; EDIT_TAB="552 27"; M2_TAB="606 27"
GAUGE_MAIN="92 94"   # the loudness editor's "Main" tab on M2
OK_X=323; NOTICE_OK_Y=361; CONFLICT_OK_Y=333; ERROR_OK_Y=361
SIGN="138 186"   # inside the conflict text's warning sign; a wider text puts it further left:
NOTICE_SIGN="45 184"; ERROR_SIGN="108 184"
DETECT="263 305"; REMOVE="383 305"
PORTAL="50 20"; SLOT_2="70 220"; SLOT_3="70 320"
FADER1_X=53; FADER_BOTTOM=664; FADER_TOP=480

readings_done() { [ "$(grep -cE 'KestrelSyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt")" -ge "$1" ]; }

NAME=Desk_Kestrel_1
GHOST=Ghost_Kestrel_2
MUTED=Mute_Kestrel_3
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family kestrel --bind 10.77.0.2 --name "$NAME" \
    --control-version 53 --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit.log" --control "$WORK/ctl.sock" \
    > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family kestrel --bind 10.77.0.3 --name "$MUTED" \
    --device-id 0x12345699 --meter-ms 200 --keepalive-ms 1000 --fault 'status:2 mute always' --log "$WORK/mute.log" \
    > "$WORK/mute.out" 2>&1 & MUTE=$!
wait_for "$WORK/mute.out" '^READY' 100 || fail "the second unit simulator did not start"

unit_home E4 10.77.0.2,10.77.0.3 "$NAME" "$GHOST" "$MUTED"
start_helm_slot 97 Kestrel
wait_for "$WORK/unit.log" 'meter' 150 || fail "the reading did not reach the meters"
# The third slot retrieves while its unit leaves a stage unanswered.
click_root $SLOT_3
sleep 1
window_shot "$SHOTS/kestrel_slot_retrieving.png"
click_root $PORTAL
sleep 0.5
click_root 65 120   # the first slot
poll_until 150 readings_done 1 || fail "the reading did not end"
poll_until 50 sign_at $NOTICE_SIGN || fail "the newer-software notice did not show"
window_shot "$SHOTS/kestrel_slot_notice.png"
click_root $OK_X $NOTICE_OK_Y
poll_until 50 no_sign_at $NOTICE_SIGN || fail "OK did not close the notice"
settle
window_shot "$SHOTS/kestrel_slot_main.png"
root_shot $TABS "$WORK/tabs_main.png"
for tab in LIBRARY FRAME EDIT M2; do
    t=${tab}_TAB
    click_root ${!t}
    until_shot $TABS "$WORK/tabs_main.png" || fail "the $tab tab did not show its page"
    settle
    window_shot "$SHOTS/kestrel_slot_${tab,,}.png"
done

# The GPI lock the unit pushes covers M2 on the next tick; its end uncovers it. The loudness
# editor shows its Main page, which lets the cover come (its radar keeps it off and moves).
click_root $GAUGE_MAIN
settle
root_shot $PAGE "$WORK/uncovered.png"
ctl kestrel-set 10047 1 >/dev/null || fail "kestrel-set refused"
until_shot $PAGE "$WORK/uncovered.png" || fail "the GPI lock did not cover M2"
window_shot "$SHOTS/kestrel_slot_gpi.png"
ctl kestrel-set 10047 0 >/dev/null
until_shot $PAGE "$WORK/uncovered.png" same || fail "the cover did not go with the lock"
click_root $MAIN_TAB
settle

# A reconnection to the same older tables reads the unit again without a second notice.
ctl kestrel-swap control=53 >/dev/null || fail "kestrel-swap refused"
poll_until 150 readings_done 2 || fail "the second reading did not end"
sleep 1.5
no_sign_at $NOTICE_SIGN || fail "the notice showed a second time"

# The unit names router channel 1 (332) for fader 1: the fader writes it.
drag_fader1() { xdotool mousemove $((X + HELM_X + FADER1_X)) $((Y + HELM_Y + $1)) mousedown 1 sleep 0.2 \
    mousemove $((X + HELM_X + FADER1_X)) $((Y + HELM_Y + $2)) sleep 0.2 mouseup 1; sleep 0.3; }
unit_value() { [ "$(ctl kestrel-get "$1")" = "OK $2" ]; }
writes() { grep -cE " RX [0-9]+ hvmsg 0006[0-9a-f]{4}00000001" "$WORK/unit.log"; }
ctl kestrel-set 332 0 >/dev/null || fail "kestrel-set refused"
ctl kestrel-set 524 332 >/dev/null || fail "kestrel-set refused"
sleep 1
drag_fader1 $FADER_BOTTOM $FADER_TOP
poll_until 30 unit_value 332 63 || fail "fader 1 at its top did not write 63 (332 = $(ctl kestrel-get 332))"
window_shot "$SHOTS/kestrel_slot_fader.png"

# Newer control tables (55/24), then older status tables (54/23): each conflict's advice, and the
# blocked link writes nothing.
for swap in "control=55 status=24" "control=54 status=23"; do
    n=$(( $(grep -cE 'KestrelSyncTask::RequestStage: REQ_VERSION_CHECK' "$WORK/syslog.txt") ))
    ctl kestrel-swap $swap >/dev/null || fail "kestrel-swap refused"
    poll_until 150 sign_at $SIGN || fail "the conflict of $swap did not show"
    window_shot "$SHOTS/kestrel_slot_conflict_${swap//[ =]/_}.png"
    click_root $OK_X $CONFLICT_OK_Y
    poll_until 50 no_sign_at $SIGN || fail "OK did not close the conflict of $swap"
    before=$(writes)
    drag_fader1 $FADER_TOP $FADER_BOTTOM
    drag_fader1 $FADER_BOTTOM $FADER_TOP
    drag_fader1 $FADER_TOP $FADER_BOTTOM
    sleep 1
    [ "$(writes)" = "$before" ] || fail "the link wrote to the unit after the conflict of $swap"
    unit_value 332 63 || fail "the unit's 332 changed after the conflict of $swap"
done

# The silent stage's tries have run out meanwhile: the third slot shows the stage's code.
wait_for "$WORK/syslog.txt" 'REQ_DONE - failed retrying on m_RequestStage:13' 400 || fail "the silent stage did not fail"
click_root $PORTAL
sleep 0.5
click_root $SLOT_3
poll_until 50 sign_at $ERROR_SIGN || fail "the retrieval error did not show"
window_shot "$SHOTS/kestrel_slot_retrieval_error.png"
click_root $OK_X $ERROR_OK_Y
poll_until 50 no_sign_at $ERROR_SIGN || fail "OK did not close the retrieval error"

# The second slot's unit never answers: "Detect" asks again, "Remove" frees the slot.
detect_and_remove "$GHOST" "$SHOTS/kestrel_slot_not_detected.png"
close_helm "$WORK/helm.out"
echo "PASS"
