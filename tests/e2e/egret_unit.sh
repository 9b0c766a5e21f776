#!/bin/bash
# The real helm under Xvfb finds the simulated Egret (tests/sim/sysex_unit.py --family egret) on a
# pseudo-terminal: the monitor strip's levels and clock box, then the slot opens the unit on its
# Engine page with the loudness editor, Bypass and Pause; the engine page shown makes the unit
# send its loudness words (meter selection 2), and the placeholder replaces the editor when the
# unit runs another algorithm. Screenshots of each.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
HELM=$BUILD/helm

source "$SRC/tests/e2e/lib/x11.sh"
source "$SRC/tests/e2e/lib/serial_unit.sh"
need "$HELM" Xvfb xdotool import convert compare unshare
SHOTS=${HELM_E2E_SHOTS:-$WORK}
for f in helm.out syslog.txt unit.out unit.log; do LOGS+=("$WORK/$f"); done
UNIT=""; APP=""
stop_at_exit UNIT
stop_at_exit APP

EDITOR_AREA=600x300+70+70

ctl() { /usr/bin/python3 -B "$SRC/tests/sim/sysex_ctl.py" "$WORK/unit.ctl" "$@"; }
root_shot() { area_shot "$1" "$2" "$HELM_X" "$HELM_Y"; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.4; }
shot_differs() { root_shot "$1" "$WORK/poll.png" && differs "$WORK/poll.png" "$2"; }
# The meter requests with selection $1 the unit received.
asked() { grep -c "5B 4A 00 00 0$1 F7" "$WORK/unit.log"; }

NAME=Sim1_Egret_1
/usr/bin/python3 -B "$SRC/tests/sim/sysex_unit.py" --family egret --pty-link "$WORK/com2" \
    --control "$WORK/unit.ctl" --log "$WORK/unit.log" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^PTY ' 100 || fail "the serial simulator did not start"
serial_unit_home "$NAME"

start_display 94 1280x1024x24
unshare -n "$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(Egret, found\\)" 150 || fail "the slot did not find the unit"
eval "$(xdotool getwindowgeometry --shell "$WID")"
HELM_X=10; HELM_Y=26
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
sleep 0.3
window_shot "$SHOTS/egret_none.png"
ctl algorithm 2 > /dev/null || fail "ctl algorithm 2"
root_shot $EDITOR_AREA "$WORK/none.png"
poll_until 50 shot_differs $EDITOR_AREA "$WORK/none.png" || fail "the editor did not come back for algorithm 2"
sleep 0.3
window_shot "$SHOTS/egret_loudness.png"
ERRORS=$(grep "ERROR" "$WORK/syslog.txt" | grep -v "broadcastService")
[ -z "$ERRORS" ] || fail "the system log has an error line: $ERRORS"
close_helm "$WORK/helm.out"
echo "PASS"
