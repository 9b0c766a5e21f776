#!/bin/bash
# The real helm under Xvfb finds the simulated Finch (tests/sim/sysex_unit.py --family finch) on a
# pseudo-terminal; the monitor strip's clock box follows the unit's clock source and lock; the slot
# opens the unit on its Engine page: the editor and the faders follow the algorithm the
# unit runs (4 Halite, switched to 9 Serpentine by the unit), 0 and 10 show the placeholder
# without Bypass, and each of the eight reverb editors is shown in turn. Screenshots of each.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_SIMS=UNIT E2E_LIBS=serial_unit
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# The page area right of the Engine page's left column, the column's Bypass, and the fader row.
EDITOR_AREA=600x300+70+70
BYPASS_AREA=60x60+0+126
FADER_AREA=660x44+0+470

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.4; }
# Switches the unit to algorithm $1 and waits for the editor area to change; screenshot $2.
switch_to() {
    root_shot $EDITOR_AREA "$WORK/before.png"
    ctl algorithm "$1" > /dev/null || fail "ctl algorithm $1"
    until_shot $EDITOR_AREA "$WORK/before.png" || fail "the editor did not change for algorithm $1"
    sleep 0.3
    window_shot "$SHOTS/$2"
}

serial_unit_start finch
serial_unit_home "$NAME"

start_helm_slot 93 Finch unshare -n
sleep 1
# The Select page's monitor strip: its clock box follows the unit's clock settings and lock.
window_differs() { window_shot "$WORK/poll.png" && differs "$WORK/poll.png" "$1"; }
window_shot "$SHOTS/finch_monitor_internal.png"
for step in "set 0 2 4 2:finch_monitor_aes.png" "set 0 2 1 2:finch_monitor_toslink.png" \
            "set 0 2 7 1:finch_monitor_adat.png" "clock 0:finch_monitor_no_lock.png"; do
    before=$(ls -t "$SHOTS"/finch_monitor_*.png | head -1)
    # shellcheck disable=SC2086
    ctl ${step%%:*} > /dev/null || fail "ctl ${step%%:*}"
    poll_until 50 window_differs "$before" || fail "the monitor did not follow: ${step%%:*}"
    sleep 0.3
    window_shot "$SHOTS/${step##*:}"
done
ctl clock 3 > /dev/null || fail "ctl clock 3"
click_root 70 30
sleep 0.7
window_shot "$SHOTS/finch_halite.png"

# The unit starts on Halite (4); the unit switches to Serpentine (9).
root_shot $BYPASS_AREA "$WORK/bypass_shown.png"
root_shot $FADER_AREA "$WORK/faders_halite.png"
switch_to 9 finch_serpentine.png
# The faders show the unit's user assignments (ids 4 to 7) in the running algorithm.
poll_until 50 shot_differs $FADER_AREA "$WORK/faders_halite.png" || fail "the faders did not follow the algorithm"
root_shot $FADER_AREA "$WORK/faders_serpentine.png"
# No algorithm: the placeholder, the Bypass button goes and the faders are free.
switch_to 0 finch_none.png
poll_until 50 shot_differs $FADER_AREA "$WORK/faders_serpentine.png" || fail "the faders kept an assignment"
until_shot $BYPASS_AREA "$WORK/bypass_shown.png" || true
root_shot $BYPASS_AREA "$WORK/bypass_none.png"
differs "$WORK/bypass_none.png" "$WORK/bypass_shown.png" || fail "the Bypass button stayed for no algorithm"
for n in 2 3 4 5 6 7 8; do switch_to $n "finch_algorithm_$n.png"; done
switch_to 10 finch_unknown.png
# Its own network has nowhere to broadcast to; any other error line fails.
ERRORS=$(grep "ERROR" "$WORK/syslog.txt" | grep -v "broadcastService")
[ -z "$ERRORS" ] || fail "the system log has an error line: $ERRORS"
close_helm "$WORK/helm.out"
echo "PASS"
