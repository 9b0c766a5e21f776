#!/bin/bash
# "./helm.sh demo" with this build's helm (HELM_PROGRAM) under Xvfb, as root: the simulated
# processors come up, helm fills all eight slots (the screenshot shows a name on each), and then
# Ctrl+C (SIGINT to the demo's process group, as a terminal sends it) stops helm, every simulator and
# the private network, and removes the throwaway folder. A second start is ended by helm's close
# button, with the same clean-up. Prints how long the slots took to fill.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshot.
set -u
BUILD=${1:?usage: helm_demo.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
HELM=$BUILD/helm
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
if ! unshare -n -p -f --mount-proc /bin/true 2>/dev/null; then
    echo "SKIP: no network namespace here (the demo's network needs root)"; exit 0
fi
need "$HELM" Xvfb xdotool import convert unshare /usr/bin/python3
SHOTS=${HELM_E2E_SHOTS:-$WORK}
LOGS=("$WORK/demo.out")
DEMO=""
FOLDER=""
# A demo left running when the test fails: its whole group goes, and with it the namespace.
stop_demo() {
    [ -n "$DEMO" ] && kill -KILL -- -"$DEMO" 2>/dev/null
    [ -n "$FOLDER" ] && rm -rf "$FOLDER"
}
trap 'stop_demo; e2e_cleanup' EXIT

start_display 171 1280x1024x24 -br
export HOME=$WORK/home
mkdir -p "$HOME"

# Job control: the demo gets a process group of its own with Ctrl+C's signal at its default, as
# when it is typed at a terminal.
set -m
# Starts the demo; sets DEMO (its process group), FOLDER (its throwaway folder), the window's
# geometry, and FILL_MS, the time from the start until the system log shows all eight slots found.
start_demo() {
    local t0 i
    t0=$(date +%s%N)
    HELM_PROGRAM=$HELM bash "$SRC/helm.sh" demo >"$WORK/demo.out" 2>&1 &
    DEMO=$!
    wait_for "$WORK/demo.out" 'settings and logs are in ' 300 || fail "the demo did not start its simulators"
    FOLDER=$(sed -n 's/.*settings and logs are in //p' "$WORK/demo.out")
    LOGS=("$WORK/demo.out" "$FOLDER/SysLog.txt")
    for i in $(seq 600); do
        [ "$(grep -acE 'RebuildDeviceSlots\(\): slot [1-8]: .*, found\)' "$FOLDER/SysLog.txt" 2>/dev/null)" = 8 ] && break
        sleep 0.1
    done
    FILL_MS=$(( ($(date +%s%N) - t0) / 1000000 ))
    [ "$(grep -acE 'slot [1-8]: .*, found\)' "$FOLDER/SysLog.txt")" = 8 ] || fail "the slots were not all filled"
    find_window '^Hv Helm$' 10
}

# Waits (15 s) for the demo's end with exit code $1; nothing it started may be left.
demo_ended() {
    local i rc
    for i in $(seq 150); do kill -0 "$DEMO" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$DEMO" 2>/dev/null && fail "the demo is still running"
    wait "$DEMO"; rc=$?
    [ "$rc" = "$1" ] || fail "the demo ended with exit code $rc, not $1"
    pgrep -f "$FOLDER" >/dev/null && fail "processes of the demo are left: $(pgrep -af "$FOLDER")"
    # The demo's helm by its settings folder: another script's helm may be running beside it.
    local pid
    for pid in $(pgrep -f "^$HELM\$"); do
        tr '\0' '\n' </proc/$pid/environ 2>/dev/null | grep -qF "$FOLDER" && fail "helm is left running"
    done
    [ -e "$FOLDER" ] && fail "the demo's folder $FOLDER is left"
    grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/demo.out" && fail "sanitizer report"
    DEMO=""
}

start_demo
echo "all eight slots found after $FILL_MS ms"
sleep 0.5
window_shot "$SHOTS/helm_demo.png"
# Each slot of the select page (two columns of four, at these places of the window) shows its
# processor's name above its button.
for column in 20 340; do
    for row in 100 200 300 400; do
        area=180x14+$((column + 100))+$((row + 1))
        spread=$(convert "$SHOTS/helm_demo.png" -crop "$area" -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:)
        [ "$spread" -gt 20 ] || fail "the slot at $column,$row shows no name"
    done
done

kill -INT -- -"$DEMO"   # Ctrl+C
demo_ended 130
echo "Ctrl+C stopped everything"

start_demo
xdotool mousemove $((X + WIDTH - 17)) $((Y + 13)) click 1   # helm's close button
demo_ended 0
echo "closing the window stopped everything"
echo "PASS"
