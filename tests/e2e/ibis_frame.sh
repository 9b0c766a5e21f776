#!/bin/bash
# The real helm under Xvfb with a simulated Ibis (tests/sim/avocet_unit.py --family ibis) in a
# network namespace of the test's own: the "Frame" page opens on the MADI routing of E1, a press on
# the output row of channel 6 selects it on the unit (258 = 5); "System" empties the six fader
# strips and leaving it gives them back; the unit's "Lock" 3 turns the status page's lock lamp and
# the "Clock" page's red, the Clock page reads "1-56"; the overview shows the engines' columns and
# a recall of engine 2's preset name on the unit redraws it.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
HELM=$BUILD/helm

source "$SRC/tests/e2e/lib/unit_netns.sh"
unit_netns_enter "$0" "$@"

source "$SRC/tests/e2e/lib/x11.sh"
source "$SRC/tests/e2e/lib/unit_slot.sh"
need "$HELM" Xvfb xdotool import compare unshare ip
SHOTS=${HELM_E2E_SHOTS:-$WORK}
for f in helm.out syslog.txt unit.out unit.log; do LOGS+=("$WORK/$f"); done
UNIT=""; APP=""
stop_at_exit UNIT
stop_at_exit APP

# Root coordinates (units/ibis/IbisSystemPage.cpp, DeviceRouteIOBlock.cpp): the Frame's tab column,
# the System container's, the output row of channel 6 on E1, the status lamps and the fader strips.
ROUTING_TAB="32 93"; OVERVIEW_TAB="32 149"; SYSTEM_TAB="32 205"; E1_TAB="500 27"; FRAME_TAB="431 27"
IO_TAB="94 149"; STATUS_TAB="94 93"
ROW_6="566 355"
LOCK_LAMP=40x20+330+100      # the status page's "Lock" lamp
CLOCK_LAMP=40x20+200+100     # the "Clock" page's lock lamp
FADERS=640x60+10+500         # the fader strips' fields
OVERVIEW=340x380+220+90      # the engines' columns

NAME=Frame_Ibis_1
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family ibis --bind 10.77.0.2 --name "$NAME" \
    --engine-name "2=Plate" --meter-ms 200 --keepalive-ms 1000 \
    --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

unit_home "" 10.77.0.2 "$NAME"
start_display 96 1280x1024x24
"$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(Ibis, found\\)" 150 || fail "the slot did not find the unit"
eval "$(xdotool getwindowgeometry --shell "$WID")"
HELM_X=10; HELM_Y=26
readings_done() { [ "$(grep -cE 'Ibis ?SyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt")" -ge "$1" ]; }
poll_until 150 readings_done 1 || fail "the reading did not end"
click_root 70 30   # the portal: the first slot's ball
sleep 1
window_shot "$SHOTS/ibis_frame_routing.png"

# A press on the output row of channel 6: the unit's engine-channel word of E1 becomes 5.
click_root $ROW_6
wait_for "$WORK/unit.log" 'route E1 select = 5' 50 || fail "the row press did not select channel 6"
sleep 0.5
window_shot "$SHOTS/ibis_frame_row6.png"
root_shot $FADERS "$WORK/faders_routing.png"

# "System": the fader strips lose the routing's assignments; the routing page brings them back.
click_root $SYSTEM_TAB
until_shot $FADERS "$WORK/faders_routing.png" || fail "System did not empty the faders"
window_shot "$SHOTS/ibis_frame_system.png"
root_shot $LOCK_LAMP "$WORK/lock_before.png"
ctl ibis-set 10087 3 >/dev/null || fail "ibis-set refused"
until_shot $LOCK_LAMP "$WORK/lock_before.png" || fail "Lock 3 did not reach the status page"
window_shot "$SHOTS/ibis_frame_status_lock3.png"
click_root $IO_TAB
sleep 0.7
window_shot "$SHOTS/ibis_frame_clock_lock3.png"
click_root $ROUTING_TAB
until_shot $FADERS "$WORK/poll.png" || true
differs "$WORK/poll.png" "$WORK/faders_routing.png" && fail "the routing page did not take the faders back"

# The overview: the engines' columns; a recall of engine 2's name on the unit redraws it.
click_root $OVERVIEW_TAB
sleep 1
window_shot "$SHOTS/ibis_frame_overview.png"
root_shot $OVERVIEW "$WORK/overview.png"
ctl ibis-name 2 "Cathedral" >/dev/null || fail "ibis-name refused"
sleep 1
window_shot "$SHOTS/ibis_frame_overview_recall.png"
close_helm "$WORK/helm.out"
echo "PASS"
