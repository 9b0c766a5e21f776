#!/bin/bash
# The real helm under Xvfb finds the simulated Egret (tests/sim/sysex_unit.py --family egret) on a
# pseudo-terminal: the monitor strip's levels and clock box, then the slot opens the unit on its
# Engine page with the loudness editor, Bypass and Pause; the engine page shown makes the unit
# send its loudness words (meter selection 2), and the placeholder replaces the editor when the
# unit runs another algorithm. On the engine's "Log" page a manual dump lands in the log folder and
# its header shows; the library stores with the automatic-info button and copies a bank to a file
# and back. Then helm again with automatic log retrieval on: after its start delay the next log is
# written, the unit's log reset once, and the monitor's log lamp blinks, then turns green.
# Screenshots of each.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_SIMS=UNIT E2E_LIBS=serial_unit
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

EDITOR_AREA=600x300+70+70

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
# The meter requests with selection $1 the unit received.
asked() { grep -c "5B 4A 00 00 0$1 F7" "$WORK/unit.log"; }

serial_unit_start egret --banks 1:0-2,32-35 --preset-count 8 --stream-gap-ms 50
LOG_DIR=$WORK/logs
# The settings of serial_unit_home with the common log folder and the lines $1 in [HelmSetup].
egret_home() {
    serial_unit_home "$NAME"
    sed -i "s|^\[HelmSetup\]\r\$|[HelmSetup]\r\nNetworkGaugeLogPath=$LOG_DIR/\r${1:+\n$1}|" "$XDG_DATA_HOME/Helm/Helm.ini"
}
egret_home

start_helm_slot 94 Egret unshare -n
sleep 1
window_shot "$SHOTS/egret_monitor.png"
[ "$(asked 2)" = 0 ] || fail "the loudness words were asked for before the engine page showed"

click_root 70 30
wait_for "$WORK/unit.log" "5B 4A 00 00 02 F7" 50 || fail "showing the engine page did not ask for the loudness words"
sleep 1
window_shot "$SHOTS/egret_engine.png"
root_shot $EDITOR_AREA "$WORK/loudness.png"
ctl algorithm 0 > /dev/null || fail "ctl algorithm 0"
poll_until 50 shot_differs $EDITOR_AREA "$WORK/loudness.png" || fail "the editor stayed for algorithm 0"
settle
window_shot "$SHOTS/egret_none.png"
root_shot $EDITOR_AREA "$WORK/none.png"
ctl algorithm 2 > /dev/null || fail "ctl algorithm 2"
poll_until 50 shot_differs $EDITOR_AREA "$WORK/none.png" || fail "the editor did not come back for algorithm 2"
settle
window_shot "$SHOTS/egret_loudness.png"

# The Log page: a manual dump into the log folder, then its header.
TAB_LOG="28 150"; DUMP="594 132"; SHOW_HEADER="594 222"; YES="294 385"; HEADER_OK="355 429"
logs() { find "$LOG_DIR" -name 'Egret *.txt' 2>/dev/null | wc -l; }
logs_are() { [ "$(logs)" = "$1" ]; }
click_root $TAB_LOG
settle
window_shot "$SHOTS/egret_log.png"
click_root $DUMP
settle
window_shot "$SHOTS/egret_log_question.png"
click_root $YES
poll_until 150 logs_are 1 || fail "the manual dump wrote no log"
FIRST=$(find "$LOG_DIR" -name 'Egret *.txt')
grep -aq "^# Egret serial number" "$FIRST" || fail "the log has no header: $(head -c 300 "$FIRST")"
[[ "$(basename "$FIRST")" =~ ^Egret\ [0-9]+\ [0-9]{8}\ 0000\.txt$ ]] || fail "the log's name: $FIRST"
sleep 0.5
root_shot 400x300+100+80 "$WORK/list.png"
click_root $SHOW_HEADER
poll_until 50 shot_differs 400x300+100+80 "$WORK/list.png" || fail "Show Log Header showed nothing"
settle
window_shot "$SHOTS/egret_log_header.png"
click_root $HEADER_OK

# The library: the automatic-info button on the Store page, a bank to a file and back.
TAB_LIBRARY="446 29"; SUB_STORE="28 150"; SUB_BANK="28 262"; AUTO_INFO="106 373"
FROM_FILE="163 107"; TO_FILE="417 107"; FROM_X=125; TO_X=395; ROW1=174; ROW2=208; ROW4=276
COPY="598 107"; BANK_YES="294 329"
FIELD_ROW=250x40+72+76
asked() { ctl asked "$1" | cut -d' ' -f3-; }
click_root $TAB_LIBRARY
settle
window_shot "$SHOTS/egret_lib_recall.png"
click_root $SUB_STORE
settle
root_shot $FIELD_ROW "$WORK/fields_manual.png"
window_shot "$SHOTS/egret_lib_store.png"
click_root $AUTO_INFO
auto_info_on() { [ "$(ctl get 0 2 1)" = "OK 1" ]; }
poll_until 50 auto_info_on || fail "the Auto Info button did not switch the unit's setting"
poll_until 50 shot_differs $FIELD_ROW "$WORK/fields_manual.png" || fail "the Store page did not follow automatic info"
settle
window_shot "$SHOTS/egret_lib_store_auto_info.png"
click_root $SUB_BANK
settle
window_shot "$SHOTS/egret_lib_bank.png"
click_root $TO_FILE
settle
click_root $FROM_X $ROW2
click_root $TO_X $ROW1
click_root $COPY
settle
xdotool type --delay 50 "Stage"
xdotool key Return
settle
click_root $BANK_YES
FILE="$XDG_DATA_HOME/Helm/Egret Presets/Stage_Egret.syx"
eight() { [ -f "$FILE" ] && /usr/bin/python3 -c "import mido,sys; sys.exit(len(mido.read_syx_file(sys.argv[1])) != 8)" "$FILE"; }
poll_until 150 eight || fail "the bank was not copied to the file"
sleep 1
window_shot "$SHOTS/egret_lib_bank_to_file.png"
click_root $FROM_FILE
settle
click_root $TO_X $ROW4
click_root $COPY
settle
click_root $BANK_YES
all_sent() { [ "$(asked P | wc -w)" = 8 ]; }
poll_until 100 all_sent || fail "the file did not go to the unit: $(asked P)"
[ "$(asked P)" = "1:4481 1:4482 1:4483 1:4484 1:4485 1:4486 1:4487 1:4488" ] || fail "file to bank: $(asked P)"
sleep 1
window_shot "$SHOTS/egret_lib_file_to_bank.png"
ERRORS=$(grep "ERROR" "$WORK/syslog.txt" | grep -v "broadcastService")
[ -z "$ERRORS" ] || fail "the system log has an error line: $ERRORS"
close_helm "$WORK/helm.out"
[ "$(ctl log | grep -o 'resets=[0-9]*')" = "resets=0" ] || fail "a manual dump reset the unit's log"

# Automatic retrieval of engine 1 of slot 1 every hour at the minute that follows the two minutes
# of helm's start delay; a longer log, so that the lamp shows the run.
ctl log-seconds 20000 > /dev/null || fail "ctl log-seconds"
[ "$(date +%S)" -lt 50 ] || sleep 12
START=$(LC_ALL=C date -d '+3 min' '+%a:%H:%M')
egret_home "AutoLogEnabled=ON\r\nAutoLogTimeInterval=1 Hour\r\nAutoLogTimeStart=$START\r\nAutoLogEngines=1\r"
unshare -n "$HELM" > "$WORK/helm2.out" 2>&1 & APP=$!
LOGS+=("$WORK/helm2.out")
find_window "Hv Helm" 20
eval "$(xdotool getwindowgeometry --shell "$WID")"
# The monitor's log box holds a pixel of the colour $1 (#RRGGBB).
LOG_BOX=45x16+110+95
shows_colour() {
    root_shot $LOG_BOX "$WORK/lamp.png"
    holds "$WORK/lamp.png" "$1"
}
BUSY='#5064FF'; DONE='#5CDC2B'
shows_colour $BUSY && fail "the log lamp was lit before the retrieval"
poll_until 2400 shows_colour $BUSY || fail "the log lamp did not light for the retrieval (start $START)"
window_shot "$SHOTS/egret_lamp_busy.png"
poll_until 600 shows_colour $DONE || fail "the log lamp did not turn green"
window_shot "$SHOTS/egret_lamp_done.png"
poll_until 100 logs_are 2 || fail "the automatic retrieval wrote no log"
reset_once() { [ "$(ctl log | grep -o 'resets=[0-9]*')" = "resets=1" ]; }
poll_until 100 reset_once || fail "the unit's log was not reset once: $(ctl log)"
sleep 2
reset_once || fail "the unit's log was reset again: $(ctl log)"
ERRORS=$(grep "ERROR" "$WORK/syslog.txt" | grep -v "broadcastService")
[ -z "$ERRORS" ] || fail "the system log has an error line: $ERRORS"
close_helm "$WORK/helm2.out"
echo "PASS"
