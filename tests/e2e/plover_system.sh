#!/bin/bash
# The real helm under Xvfb opens a simulated Plover's system pages (tests/sim/avocet_unit.py
# --family plover) in a network namespace of the test's own. On the SDI board with 8 channels:
# opening the I/O pages writes nothing; advanced on, then off with "No" and "Yes"; the remote
# pages and the calibration cover, whose "Set Hi" writes GPI 3's voltage; the network page takes
# an address on the numeric keypad, reboots the unit and links to it again at the new address.
# Then the unit comes back with the AES board and newer software (16 channels): the AES pages,
# advanced off answered "Yes" writes 65, 59 and 64 in that order, and a label typed for output 9
# reaches the unit. Screenshots of every page.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="unit_slot unit_system"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/plover/PloverBall.cpp, device/avocet/AvocetSystemContainer.cpp and the
# pages under it): the "Frame" tab, its "System" tab, the system page's column (I/O, Remote,
# Setup) and the sub-pages' own column.
FRAME_TAB="375 27"; SYSTEM_TAB="32 151"
IO_TAB="94 151"; REMOTE_TAB="94 207"; SETUP_TAB="94 263"
SUB1="148 93"; SUB2="148 149"; SUB3="148 205"; SUB4="148 261"; SUB5="148 317"
# The board pages' "Advanced" button (SDI at (355, 95) and AES at (355, 35) in the lower panel).
SDI_ADVANCED="575 362"; AES_ADVANCED="575 302"
YES="356 329"; NO="476 329"
CALIBRATE3="463 336"; SET_HI="381 263"; COVER_OK="563 332"
# The network page's address field and the keypad's "Clear"; the labels page's output list (row 0), its
# "next" arrow and its name field.
IP_FIELD="280 192"; KEYPAD_CLEAR="399 306"; OUTPUT_ROW0="482 170"; NEXT="600 97"; LABEL_FIELD="300 97"

# unit_slot.sh's click, with the window settled instead of a fixed pause.
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
readings() { grep -ac 'RequestStage: REQ_DONE' "$WORK/syslog.txt"; }
open_system() {
    click_root $FRAME_TAB
    settle
    click_root $SYSTEM_TAB
    settle
}

NAME=Booth_Plover_1
ip addr add 10.77.0.9/24 brd 10.77.0.255 dev v1    # where the unit comes up after its new address
start_unit plover --board sdi --fill zero --reboot-ms 500

UNIT_HOME_MODE=DEBUGSERVER unit_home "" 10.77.0.2 "$NAME"

start_helm_slot 93 Plover
poll_until 300 grep -aq 'RequestStage: REQ_DONE' "$WORK/syslog.txt" || fail "the unit was not read"
click_root 70 30   # the portal: the first slot's ball
settle
open_system

# The SDI pages: opening them writes nothing.
writes=$(io_writes)
click_root $IO_TAB
settle
window_shot "$SHOTS/plover_system_io_sdi.png"
click_root $SUB2
settle
window_shot "$SHOTS/plover_system_dither_sdi.png"
click_root $SUB1
settle
[ "$(io_writes)" = "$writes" ] || fail "opening the I/O pages wrote: $(grep -a 'EV hvmsg' "$WORK/unit.log" | tail -3)"
# Advanced on (no question), then off: "No" sends nothing, "Yes" the switch.
sdi_advanced_asked plover_system

# The remote pages and the calibration cover.
click_root $REMOTE_TAB
settle
window_shot "$SHOTS/plover_system_remote_master.png"
click_root $SUB2
settle
window_shot "$SHOTS/plover_system_remote_gpi.png"
click_root $SUB3
settle
window_shot "$SHOTS/plover_system_remote_cal.png"
gpi3_hi_from_voltage plover plover_system
click_root $SUB4
settle
window_shot "$SHOTS/plover_system_remote_gpo.png"
click_root $SUB5
settle
window_shot "$SHOTS/plover_system_remote_sdi.png"

# The network page: a new address on the keypad, the reboot, and the link at the new address.
click_root $SETUP_TAB
settle
click_root $SUB2
settle
window_shot "$SHOTS/plover_system_net.png"
click_root $IP_FIELD
settle
window_shot "$SHOTS/plover_system_net_keypad.png"
click_root $KEYPAD_CLEAR   # the keypad starts from the field's text
xdotool type --delay 80 "10.77.0.9"
xdotool key Return
settle
window_shot "$SHOTS/plover_system_net_question.png"
unit_moved_to_new_address $YES plover_system
click_root $SUB4
settle
window_shot "$SHOTS/plover_system_labels_8.png"

# The AES board with newer software: 16 channels after the next reading.
readings_before=$(readings)
ctl plover-board aes >/dev/null || fail "plover-board refused"
poll_until 600 has_lines "$WORK/syslog.txt" 'RequestStage: REQ_DONE' $((readings_before + 1)) ||
    fail "the unit was not read again with its AES board"
settle
open_system
click_root $IO_TAB
settle
click_root $SUB1
settle
window_shot "$SHOTS/plover_system_io_aes16.png"
click_root $SUB2
settle
window_shot "$SHOTS/plover_system_dither_aes16.png"
click_root $SUB1
settle
click_root $AES_ADVANCED
unit_saw 'io aes-advanced = 1'
# The bypass on and the fallback off on the unit, so that each of the three writes changes a word.
ctl plover-set 59 1 >/dev/null || fail "plover-set 59 refused"
ctl plover-set 64 0 >/dev/null || fail "plover-set 64 refused"
sleep 1
window_shot "$SHOTS/plover_system_io_aes16_bypass.png"
click_root $AES_ADVANCED
click_root $YES
unit_saw 'io clock-fallback = 1'
order=$(grep -aoE 'io (aes-advanced = 0|bypass = 0|clock-fallback = 1)' "$WORK/unit.log" | tail -3 | tr '\n' ',')
[ "$order" = "io aes-advanced = 0,io bypass = 0,io clock-fallback = 1," ] || fail "advanced off wrote in the order $order"
click_root $REMOTE_TAB
settle
window_shot "$SHOTS/plover_system_remote_aes.png"

# A label for output 9: output 1 pressed, eight times "next", the name typed.
click_root $SETUP_TAB
settle
click_root $SUB4
settle
click_root $OUTPUT_ROW0
for _ in 1 2 3 4 5 6 7 8; do click_root $NEXT; done
settle
window_shot "$SHOTS/plover_system_labels_16.png"
click_root $LABEL_FIELD
settle
xdotool type --delay 50 "Out Nine"
xdotool key Return
unit_saw 'text label output 9 = "Out Nine"'
settle
window_shot "$SHOTS/plover_system_labels_written.png"
close_helm "$WORK/helm.out"
echo "PASS"
