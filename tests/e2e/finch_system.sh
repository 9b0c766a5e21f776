#!/bin/bash
# The real helm under Xvfb on the simulated Finch (tests/sim/sysex_unit.py --family finch): the
# System page's six sub pages; a lost clock lock turns the I/O and System tabs red; the MIDI dump
# sends the system edit preset and its timed wait closes by itself; "Reset All" writes the default
# program map to the unit; a card format the unit refuses shows its media text. Screenshots of each.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_SIMS=UNIT E2E_LIBS=serial_unit
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.4; }
# The page's places (root coordinates): the System tab, the sub pages' tabs, their buttons.
TAB_SYSTEM="522 29"; TAB_ENGINE="598 29"; SUB_X=28; SUB_Y=(94 150 206 262 318 374); SUB_NAMES=(io levels midi map net card)
DUMP_SYSTEM="447 272"; RESET_ALL="439 372"; FORMAT="137 151"; MAP_YES="231 287"; CARD_YES="231 330"; OK="323 291"
TAB_AREA=60x50+466+4
PAGE_AREA=450x360+62+64

serial_unit_start finch --media-step-ms 100
serial_unit_home "$NAME"

start_helm_slot 96 Finch unshare -n
sleep 1
click_root 70 30
sleep 0.7
click_root $TAB_SYSTEM
sleep 0.7
for i in "${!SUB_NAMES[@]}"; do
    root_shot $PAGE_AREA "$WORK/before.png"
    click_root $SUB_X "${SUB_Y[$i]}"
    [ "$i" = 0 ] || until_shot $PAGE_AREA "$WORK/before.png" || fail "the ${SUB_NAMES[$i]} page did not show"
    sleep 0.3
    window_shot "$SHOTS/finch_system_${SUB_NAMES[$i]}.png"
done

# No clock lock: the I/O tab and the System tab (seen from the Engine page) turn red; locked
# again, both are plain.
click_root $TAB_ENGINE
sleep 0.5
root_shot $TAB_AREA "$WORK/tab_locked.png"
ctl clock 0 > /dev/null || fail "ctl clock 0"
until_shot $TAB_AREA "$WORK/tab_locked.png" || fail "the System tab did not change without a lock"
sleep 0.3
window_shot "$SHOTS/finch_system_no_lock_engine.png"
click_root $TAB_SYSTEM
click_root $SUB_X "${SUB_Y[1]}"
sleep 0.5
window_shot "$SHOTS/finch_system_no_lock.png"
click_root $TAB_ENGINE
sleep 0.5
# The red face is shot before the lock comes back: the program may repaint before the command's
# answer arrives here.
root_shot $TAB_AREA "$WORK/tab_no_lock.png"
differs "$WORK/tab_no_lock.png" "$WORK/tab_locked.png" || fail "the System tab lost its red beside the Engine page"
ctl clock 3 > /dev/null || fail "ctl clock 3"
until_shot $TAB_AREA "$WORK/tab_no_lock.png" || fail "the System tab stayed red after the lock"
differs "$WORK/poll.png" "$WORK/tab_locked.png" 20 && fail "the System tab did not return to its plain face"
click_root $TAB_SYSTEM

# The MIDI dump: the unit is asked for the system edit preset; the wait closes by itself.
click_root $SUB_X "${SUB_Y[2]}"
sleep 0.5
root_shot $PAGE_AREA "$WORK/midi.png"
click_root $DUMP_SYSTEM
asked_dump() { ctl asked L | grep -q "0:0:3:1"; }
poll_until 50 asked_dump || fail "the unit was not asked for the dump: $(ctl asked L)"
window_shot "$SHOTS/finch_system_midi_dump.png"
same_page() { root_shot $PAGE_AREA "$WORK/poll.png" && ! differs "$WORK/poll.png" "$WORK/midi.png"; }
poll_until 50 same_page || fail "the MIDI dump's wait did not close"

# "Reset All": row i maps to preset i + 1 on the unit.
click_root $SUB_X "${SUB_Y[3]}"
sleep 0.5
click_root $RESET_ALL
sleep 0.3
window_shot "$SHOTS/finch_system_map_question.png"
click_root $MAP_YES
EXPECTED="OK $(seq -s ' ' 1 128)"
default_map() { [ "$(ctl values 0 4 0 128)" = "$EXPECTED" ]; }
poll_until 50 default_map || fail "the unit's map: $(ctl values 0 4 0 128)"
sleep 0.3
window_shot "$SHOTS/finch_system_map_reset.png"

# A format the unit refuses: the wait turns into the failure with the media text.
click_root $SUB_X "${SUB_Y[5]}"
sleep 0.5
ctl media-fail 4 once > /dev/null || fail "ctl media-fail"
click_root $FORMAT
sleep 0.3
window_shot "$SHOTS/finch_system_format_question.png"
click_root $CARD_YES
formatted() { ctl asked M | grep -q "1:0:0:1"; }
poll_until 50 formatted || fail "no format was asked: $(ctl asked M)"
wait_for "$WORK/syslog.txt" "Media Command Result: Typ: 0, Cmd: 0, Act: 0, Res: 4" 50 || fail "the refusal did not come"
sleep 1
window_shot "$SHOTS/finch_system_format_failed.png"
click_root $OK
sleep 0.5
window_shot "$SHOTS/finch_system_card_after.png"

# Its own network has nowhere to broadcast to; any other error line fails.
ERRORS=$(grep "ERROR" "$WORK/syslog.txt" | grep -v "broadcastService")
[ -z "$ERRORS" ] || fail "the system log has an error line: $ERRORS"
close_helm "$WORK/helm.out"
echo "PASS"
