#!/bin/bash
# The real helm under Xvfb opens a simulated Osprey's "Frame" tab (tests/sim/avocet_unit.py --family
# osprey) in a network namespace of the test's own. The first show is the routing diagram of 8
# channels; in Route mode the on-screen fader strips write the routes the unit logs. The status
# page's colours follow the unit's lock word; the I/O page's "Advanced" asks before turning off
# ("No" writes nothing, "Yes" the switch); the calibration cover's "Set Hi" writes GPI 3's voltage
# into 22. Then the unit (with newer software) turns to an AES board while it runs: the remote page
# stays shown and loses its SDI tab, the I/O page is the AES board's and the routing diagram has 16
# channels. Screenshots of every step.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="unit_slot unit_system"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/osprey/OspreyBall.h, device/avocet/AvocetUnitFramePage.cpp and the shared
# pages under it): the "Frame" tab; in it the "Routing" and "System" tabs, the routing page's
# "Route" button; the system page's column (Status, I/O, Remote) and the sub pages' own column.
FRAME_TAB="487 27"; ROUTING_TAB="32 95"; SYSTEM_TAB="32 151"; ROUTE="96 407"
STATUS_TAB="94 95"; IO_TAB="94 151"; REMOTE_TAB="94 207"
SUB1="148 93"; SUB3="148 205"
# The SDI board page's "Advanced" button and its question's answers; the calibration page.
SDI_ADVANCED="575 362"; YES="356 329"; NO="476 329"
CALIBRATE3="463 336"; SET_HI="381 263"; COVER_OK="563 332"
LOWER_INPUTS=130x60+72+250   # below the 8-channel input block: rows 10..14 of a 16-channel one
LOCK_FIELD=115x25+271+106    # the status page's "Lock" in its "Clock" panel
SDI_TAB=52x52+122+291        # the remote page's fifth tab
SCENE_PANEL=200x50+200+78    # the remote page's "Scene Recall" panel

# unit_slot.sh's click, with the window settled instead of a fixed pause.
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
# Clicks on-screen fader strip $1 (0..5) at its top end: the fader's highest value.
fader_top() { xdotool mousemove $((X + 38 + 107 * $1 + 25)) $((Y + 521)) click 1; }

NAME=Stage_Osprey_1
start_unit osprey --board sdi --sw-version 0x010800

UNIT_HOME_MODE=DEBUGSERVER unit_home "" 10.77.0.2 "$NAME"

start_helm_slot 94 Osprey
poll_until 300 grep -aq 'RequestStage: REQ_DONE' "$WORK/syslog.txt" || fail "the unit was not read"
click_root 70 30   # the portal: the first slot's ball
settle
click_root $FRAME_TAB
settle
window_shot "$SHOTS/osprey_frame_routing.png"
root_shot $LOWER_INPUTS "$WORK/inputs_8.png"

# Route mode on E1: fader 4 (the output's source, 0..24) at its top is E2's output 8 (unit 24) for
# output 1; fader 0 (E1 input 1's source, 0..8) at its top is input 8.
click_root $ROUTE
settle
window_shot "$SHOTS/osprey_frame_route_mode.png"
fader_top 4
unit_saw 'route output 1 = 24'
fader_top 0
unit_saw 'route E1 input 1 = 8'
settle
window_shot "$SHOTS/osprey_frame_routes_written.png"
click_root $ROUTE   # route mode off

# The status page: the unit loses its lock, and the "Lock" lamp changes.
click_root $SYSTEM_TAB
click_root $STATUS_TAB
settle
window_shot "$SHOTS/osprey_frame_status.png"
root_shot $LOCK_FIELD "$WORK/lock_good.png"
ctl osprey-status lock=nolock >/dev/null || fail "osprey-status refused"
until_shot $LOCK_FIELD "$WORK/lock_good.png" || fail "the Lock lamp did not follow the unit"
window_shot "$SHOTS/osprey_frame_status_nolock.png"
ctl osprey-status lock=lock >/dev/null

# The SDI board page: opening it writes nothing; "Advanced" on at once, off only after "Yes".
writes=$(io_writes)
click_root $IO_TAB
settle
window_shot "$SHOTS/osprey_frame_io_sdi.png"
root_shot 500x330+126+61 "$WORK/io_sdi.png"
[ "$(io_writes)" = "$writes" ] || fail "opening the I/O page wrote: $(grep -a 'EV hvmsg' "$WORK/unit.log" | tail -3)"
sdi_advanced_asked osprey_frame

# The remote pages; the calibration cover copies GPI 3's voltage into its hi threshold (22).
click_root $REMOTE_TAB
settle
window_shot "$SHOTS/osprey_frame_remote_sdi.png"
root_shot $SDI_TAB "$WORK/sdi_tab.png"
click_root $SUB3
settle
gpi3_hi_from_voltage osprey osprey_frame
click_root $SUB1
settle
root_shot $SCENE_PANEL "$WORK/scene_panel.png"

# An AES board while the unit runs, whose newer software: 16 channels; the remote page stays shown
# without its SDI tab, the I/O page is the AES board's, the routing diagram has 16 rows.
ctl osprey-config board=aes sw=0x010800 >/dev/null || fail "osprey-config refused"
until_shot $SDI_TAB "$WORK/sdi_tab.png" || fail "the remote page kept its SDI tab on an AES board"
window_shot "$SHOTS/osprey_frame_remote_aes.png"
! shot_differs $SCENE_PANEL "$WORK/scene_panel.png" || fail "the remote page did not stay shown"
click_root $IO_TAB
settle
window_shot "$SHOTS/osprey_frame_io_aes16.png"
shot_differs 500x330+126+61 "$WORK/io_sdi.png" || fail "the I/O page is still the SDI board's"
click_root $ROUTING_TAB
settle
window_shot "$SHOTS/osprey_frame_routing_16.png"
shot_differs $LOWER_INPUTS "$WORK/inputs_8.png" || fail "the routing diagram did not grow to 16 channels"
close_helm "$WORK/helm.out"
echo "PASS"
