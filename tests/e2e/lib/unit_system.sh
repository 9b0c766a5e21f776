# shellcheck shell=bash
# Sourced after unit_slot.sh or unit_software.sh by the scripts on a simulated network unit's system
# pages (osprey_frame.sh, plover_system.sh, osprey_setup.sh, ibis_library_software.sh): the unit's board writes, logged as "io"
# words, and the steps they share on the SDI board page, the remote calibration cover and the
# network page. They use the script's
# click_root (which settles), its SDI_ADVANCED, YES and NO (the board page's "Advanced" and its
# question's answers), CALIBRATE3, SET_HI and COVER_OK (the remote page's third calibration cover).

unit_saw() { wait_for "$WORK/unit.log" "$1" 80 || fail "the unit did not see: $1"; }
io_writes() { grep -acE 'EV hvmsg.* io ' "$WORK/unit.log"; }

# On the shown SDI board page: "Advanced" on at once; off only after its question, where "No"
# writes nothing and "Yes" the switch. Shots named from $1.
sdi_advanced_asked() {
    local writes
    click_root $SDI_ADVANCED
    unit_saw 'io sdi-advanced = 1'
    settle
    window_shot "$SHOTS/$1_io_sdi_advanced.png"
    writes=$(io_writes)
    click_root $SDI_ADVANCED
    settle
    window_shot "$SHOTS/$1_advanced_question.png"
    click_root $NO
    sleep 0.5
    [ "$(io_writes)" = "$writes" ] || fail "No wrote: $(grep -a 'EV hvmsg' "$WORK/unit.log" | tail -3)"
    click_root $SDI_ADVANCED
    click_root $YES
    unit_saw 'io sdi-advanced = 0'
}

# On the shown remote page of the family $1's unit: GPI 3 at 4.1 V, its calibration cover's "Set Hi"
# copies the voltage into the hi threshold; the cover's shot named from $2.
gpi3_hi_from_voltage() {
    ctl "$1-gpi-voltage" 3 4100 >/dev/null || fail "$1-gpi-voltage refused"
    sleep 0.5
    click_root $CALIBRATE3
    settle
    window_shot "$SHOTS/$2_calibration.png"
    click_root $SET_HI
    unit_saw 'gpi 3 hi-threshold = 4100'
    click_root $COVER_OK
}

# On the network page's question for the address 10.77.0.9: "Yes" at root ($1, $2) writes the
# address; the reboot question's "Yes" (the same place) then moves the unit there
# (relinked_at_new_address). Shots named from $3.
unit_moved_to_new_address() {
    click_root "$1" "$2"
    unit_saw 'net address = 10.77.0.9'
    settle
    window_shot "$SHOTS/$3_net_reboot_question.png"
    relinked_at_new_address "$@"
}
# The reboot question's "Yes" at root ($1, $2) moves the unit to 10.77.0.9: the program links to it
# at the new address and reads it again. The shot named from $3.
relinked_at_new_address() {
    local readings_before
    readings_before=$(grep -ac 'RequestStage: REQ_DONE' "$WORK/syslog.txt")
    click_root "$1" "$2"
    unit_saw 'address 10.77.0.2 -> 10.77.0.9'
    wait_for "$WORK/syslog.txt" 'SetNewIpAddr: new 10.77.0.9' 50 || fail "the link was not moved to the new address"
    poll_until 600 has_lines "$WORK/syslog.txt" 'RequestStage: REQ_DONE' $((readings_before + 1)) ||
        fail "the unit was not linked again at its new address"
    settle
    window_shot "$SHOTS/$3_net_relinked.png"
}
