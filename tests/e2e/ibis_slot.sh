#!/bin/bash
# The real helm under Xvfb opens a simulated Ibis (tests/sim/avocet_unit.py --family ibis) in a
# network namespace of the test's own: the slot has the tabs E1..E3, Library and Frame, and
# "StartPage" E3 shows E3 with the unit's name in the title; the GPI lock (10047) covers every
# engine page and its end uncovers them; on the Select page the strip shows the scene and engine
# names the unit keeps and its internal clock, then an engine renamed on the unit and an external
# 44.1 kHz clock; newer control tables after a reconnection bring the conflict text. A second Ibis
# leaves a start-up stage unanswered: its tries run out and its slot shows "Error retrieving data".
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT MUTE" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1    # the unit that leaves a stage unanswered

# Root coordinates (units/ibis/IbisBall.cpp): the tabs, the GPI cover, the
# dialogs' OK buttons and warning sign, the Select page's portal, slots and the first slot's strip.
TABS=330x26+320+4
COVER_LABEL=160x24+230+290   # "Controlled by GPI" over the engine page
E1_TAB="500 27"; E2_TAB="556 27"; E3_TAB="612 27"; LIBRARY_TAB="355 27"; FRAME_TAB="431 27"
OK_X=323; CONFLICT_OK_Y=333; ERROR_OK_Y=361
SIGN="138 186"   # inside the warning sign of both dialogs
PORTAL="50 20"; SLOT_2="70 220"
STRIP=140x90+110+74   # the names and the clock box, not the moving bars

NAME=Hall_Ibis_1
MUTED=Mute_Ibis_2
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family ibis --bind 10.77.0.2 --name "$NAME" \
    --scene-name "Evening" --engine-name "1=Vocal" --engine-name "3=Drum room" --meter-ms 200 --keepalive-ms 1000 \
    --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family ibis --bind 10.77.0.3 --name "$MUTED" --device-id 0x12345699 \
    --meter-ms 200 --keepalive-ms 1000 --fault 'status:2 mute always' --log "$WORK/mute.log" \
    > "$WORK/mute.out" 2>&1 & MUTE=$!
wait_for "$WORK/mute.out" '^READY' 100 || fail "the second unit simulator did not start"

unit_home E3 10.77.0.2,10.77.0.3 "$NAME" "$MUTED"
start_helm_slot 95 Ibis
wait_for "$WORK/unit.log" 'meter' 150 || fail "the reading did not reach the meters"
readings_done() { [ "$(grep -cE 'Ibis ?SyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt")" -ge "$1" ]; }
poll_until 150 readings_done 1 || fail "the reading did not end"
sleep 1
window_shot "$SHOTS/ibis_slot_select.png"
root_shot $STRIP "$WORK/strip.png"
click_root 70 30   # the portal: the first slot's ball
sleep 1
window_shot "$SHOTS/ibis_slot_e3.png"
root_shot $TABS "$WORK/tabs_e3.png"

# The GPI lock (10047) covers every engine page; each engine tab shows its page; the lock's end
# uncovers them.
root_shot $COVER_LABEL "$WORK/uncovered.png"
ctl ibis-set 10047 1 >/dev/null || fail "ibis-set refused"
until_shot $COVER_LABEL "$WORK/uncovered.png" || fail "the GPI lock did not cover E3"
window_shot "$SHOTS/ibis_slot_gpi_e3.png"
for n in 1 2; do
    tab=E${n}_TAB
    root_shot $TABS "$WORK/tabs.png"
    click_root ${!tab}
    until_shot $TABS "$WORK/tabs.png" || fail "E$n did not show"
    root_shot $COVER_LABEL "$WORK/covered.png"
    differs "$WORK/covered.png" "$WORK/uncovered.png" || fail "the GPI lock did not cover E$n"
    window_shot "$SHOTS/ibis_slot_gpi_e$n.png"
done
ctl ibis-set 10047 0 >/dev/null
until_shot $COVER_LABEL "$WORK/covered.png" || fail "the cover did not go with the lock"
click_root $LIBRARY_TAB
sleep 0.5
window_shot "$SHOTS/ibis_slot_library.png"
click_root $FRAME_TAB
sleep 0.5
window_shot "$SHOTS/ibis_slot_frame.png"

# The strip follows the unit: an engine renamed, an external clock at 44.1 kHz.
ctl ibis-name 2 "Plate" >/dev/null || fail "ibis-name refused"
click_root $PORTAL
until_shot $STRIP "$WORK/strip.png" || fail "the strip did not show the engine's new name"
window_shot "$SHOTS/ibis_slot_strip_name.png"
root_shot $STRIP "$WORK/strip_name.png"
ctl ibis-set 10086 44100 >/dev/null
ctl ibis-set 156 0 >/dev/null
ctl ibis-set 10087 2 >/dev/null || fail "ibis-set refused"
until_shot $STRIP "$WORK/strip_name.png" || fail "the strip's clock did not follow the unit"
sleep 0.5
window_shot "$SHOTS/ibis_slot_strip_clock.png"

# The unit comes back with control tables newer than this program's: the conflict text.
click_root 65 120   # back to the first slot
ctl ibis-swap control=5 status=3 >/dev/null || fail "ibis-swap refused"
wait_for "$WORK/syslog.txt" 'RequestStage: .* - Conflict' 150 || fail "the conflict was not found"
poll_until 50 sign_at $SIGN || fail "the conflict text did not show"
window_shot "$SHOTS/ibis_slot_conflict.png"
click_root $OK_X $CONFLICT_OK_Y
poll_until 50 no_sign_at $SIGN || fail "OK did not close the conflict text"

wait_for "$WORK/syslog.txt" 'REQ_DONE - failed retrying on m_RequestStage' 400 || fail "the silent stage did not fail"
click_root $PORTAL
sleep 0.5
click_root $SLOT_2
poll_until 50 sign_at $SIGN || fail "the retrieval error did not show"
window_shot "$SHOTS/ibis_slot_retrieval_error.png"
click_root $OK_X $ERROR_OK_Y
poll_until 50 no_sign_at $SIGN || fail "OK did not close the retrieval error"
close_helm "$WORK/helm.out"
echo "PASS"
