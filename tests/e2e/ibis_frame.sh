#!/bin/bash
# The real helm under Xvfb with a simulated Ibis (tests/sim/avocet_unit.py --family ibis) in a
# network namespace of the test's own: the "Frame" page opens on the MADI routing of E1, a press on
# the output row of channel 6 selects it on the unit (258 = 5); while "System" is shown the faders
# move nothing, and back on the routing page they follow the channel the unit chose meanwhile; the
# unit's "Lock" 3 reaches the status page and the "Clock" page (both red, "1-56" on the Clock
# page: screenshots); the overview shows the engines' columns and a new preset name of engine 2
# on the unit redraws its block. The remote page has GPI, Cal, GPO and SDI tabs on the unit with
# an SDI board (10012 = 0), and no SDI tab on a second unit with an AES board (10012 = 1).
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT AES" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1    # the unit with an AES board

# Root coordinates (units/ibis/IbisSystemPage.cpp, DeviceRouteIOBlock.cpp): the Frame's tab column,
# the System container's, the output row of channel 6 on E1, the status lamps and the fader strips.
ROUTING_TAB="32 93"; OVERVIEW_TAB="32 149"; SYSTEM_TAB="32 205"; IO_TAB="94 149"
ROW_6="566 355"
LOCK_LAMP=115x26+266+104     # the status page's "Lock" field with its lamp
FADERS=640x200+0+482         # the six fader strips
OVERVIEW=420x120+214+62      # the engines' columns: headers and first rows
E2_BLOCK=142x80+67+180       # engine 2's block
REMOTE_TAB="94 261"          # the remote page's tab
SDI_TAB=60x50+124+254        # the remote page's fourth tab
CAL_TAB="152 150"; SDI_PAGE_TAB="152 262"
PORTAL="50 20"; SLOT_2="70 220"; FRAME_TAB="431 27"

NAME=Frame_Ibis_1
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family ibis --bind 10.77.0.2 --name "$NAME" \
    --engine-name "2=Plate" --meter-ms 200 --keepalive-ms 1000 \
    --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"
AES_NAME=Aes_Ibis_2
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family ibis --bind 10.77.0.3 --name "$AES_NAME" \
    --device-id 0x12345699 --board aes --meter-ms 200 --keepalive-ms 1000 > "$WORK/aes.out" 2>&1 & AES=$!
wait_for "$WORK/aes.out" '^READY' 100 || fail "the second unit simulator did not start"

unit_home "" 10.77.0.2,10.77.0.3 "$NAME" "$AES_NAME"
start_helm_slot 96 Ibis
readings_done() { [ "$(grep -cE 'Ibis ?SyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt")" -ge "$1" ]; }
poll_until 150 readings_done 2 || fail "the readings did not end"
click_root 70 30   # the portal: the first slot's ball
sleep 1
window_shot "$SHOTS/ibis_frame_routing.png"

# A press on the output row of channel 6: the unit's engine-channel word of E1 becomes 5.
click_root $ROW_6
wait_for "$WORK/unit.log" 'route E1 select = 5' 50 || fail "the row press did not select channel 6"
sleep 0.5
window_shot "$SHOTS/ibis_frame_row6.png"

# "System": the faders move nothing, not even when the unit selects another channel; the routing
# page takes them back and they follow the unit's new channel.
click_root $SYSTEM_TAB
sleep 0.7
window_shot "$SHOTS/ibis_frame_system.png"
root_shot $FADERS "$WORK/faders_system.png"
ctl ibis-route 1 select 1 >/dev/null || fail "ibis-route refused"
sleep 1
root_shot $FADERS "$WORK/poll.png"
differs "$WORK/poll.png" "$WORK/faders_system.png" && fail "a fader moved while System was shown"
root_shot $LOCK_LAMP "$WORK/lock_before.png"
ctl ibis-set 10087 3 >/dev/null || fail "ibis-set refused"
until_shot $LOCK_LAMP "$WORK/lock_before.png" || fail "Lock 3 did not reach the status page"
window_shot "$SHOTS/ibis_frame_status_lock3.png"
click_root $IO_TAB
sleep 0.7
window_shot "$SHOTS/ibis_frame_clock_lock3.png"
click_root $ROUTING_TAB
until_shot $FADERS "$WORK/faders_system.png" || fail "the routing page did not take the faders back"
window_shot "$SHOTS/ibis_frame_routing_back.png"

# The overview: the engines' columns; a new preset name of engine 2 on the unit redraws its block.
click_root $OVERVIEW_TAB
sleep 1
window_shot "$SHOTS/ibis_frame_overview.png"
root_shot $E2_BLOCK "$WORK/e2_block.png"
ctl ibis-name 2 "Cathedral" >/dev/null || fail "ibis-name refused"
until_shot $E2_BLOCK "$WORK/e2_block.png" || fail "engine 2's block did not follow its new name"
window_shot "$SHOTS/ibis_frame_overview_recall.png"

# The remote page, made at System's first show: GPI, Cal, GPO and SDI on the SDI board; no SDI tab
# on the AES board.
click_root $SYSTEM_TAB
sleep 0.5
click_root $REMOTE_TAB
sleep 0.7
window_shot "$SHOTS/ibis_frame_remote_sdi.png"
root_shot $SDI_TAB "$WORK/sdi_tab.png"
click_root $CAL_TAB
sleep 0.5
window_shot "$SHOTS/ibis_frame_remote_cal.png"
click_root $SDI_PAGE_TAB
sleep 0.5
window_shot "$SHOTS/ibis_frame_remote_sdi_page.png"
click_root $PORTAL
sleep 0.5
click_root $SLOT_2
sleep 0.7
click_root $FRAME_TAB
sleep 0.5
click_root $SYSTEM_TAB
sleep 0.5
click_root $REMOTE_TAB
sleep 0.7
window_shot "$SHOTS/ibis_frame_remote_aes.png"
root_shot $SDI_TAB "$WORK/aes_tab.png"
differs "$WORK/sdi_tab.png" "$WORK/aes_tab.png" || fail "the AES board's remote page shows the SDI tab"
close_helm "$WORK/helm.out"
echo "PASS"
