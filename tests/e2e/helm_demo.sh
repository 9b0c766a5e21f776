#!/bin/bash
# "./helm.sh demo" with this build's helm (HELM_PROGRAM) under Xvfb, as root: the simulated
# processors come up, helm fills all eight slots (the screenshot shows a name on each), each frame
# opens from its slot on its routing page with the frame's data, one engine editor of each shows, and
# both frames' meters move on the select page. Then Ctrl+C (SIGINT to the demo's process group, as a
# terminal sends it) stops helm, every simulator and the private network, and removes the throwaway
# folder. A second start is ended by helm's close button, with the same clean-up. Prints how long the
# slots took to fill.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_LIBS=demo_run
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

start_display 171 1280x1024x24 -br
export HOME=$WORK/home
mkdir -p "$HOME"

# Starts the demo; sets DEMO (its process group), FOLDER (its throwaway folder), the window's
# geometry, and FILL_MS, the time from the start until the system log shows all eight slots found.
# With $1 = window, it waits only for the window and the first slots, not for every slot found.
start_demo() {
    local t0 i
    t0=$(date +%s%N)
    start_demo_run env HELM_PROGRAM="$HELM" bash "$SRC/helm.sh" demo
    wait_for "$WORK/demo.out" 'settings and logs are in ' 300 || fail "the demo did not start its simulators"
    FOLDER=$(sed -n 's/.*settings and logs are in //p' "$WORK/demo.out")
    LOGS=("$WORK/demo.out" "$FOLDER/SysLog.txt")
    if [ "${1:-}" = window ]; then
        wait_for "$FOLDER/SysLog.txt" 'RebuildDeviceSlots' 300 || { demo_state; fail "helm made no slots$DEMO_STATE"; }
        find_window '^Hv Helm$' 10
        return
    fi
    poll_until 600 has_lines "$FOLDER/SysLog.txt" 'RebuildDeviceSlots\(\): slot [1-8]: .*, found\)' 8
    FILL_MS=$(( ($(date +%s%N) - t0) / 1000000 ))
    [ "$(grep -acE 'slot [1-8]: .*, found\)' "$FOLDER/SysLog.txt")" = 8 ] || fail "the slots were not all filled"
    find_window '^Hv Helm$' 10
}

# Waits (15 s) for the demo's end with exit code $1; nothing it started may be left.
demo_ended() {
    demo_gone
    [ "$DEMO_RC" = "$1" ] || fail "the demo ended with exit code $DEMO_RC, not $1"
    pgrep -f "$FOLDER" >/dev/null && fail "processes of the demo are left: $(pgrep -af "$FOLDER")"
    # The demo's helm by its settings folder: another script's helm may be running beside it.
    local pid
    for pid in $(pgrep -f "^$HELM\$"); do
        tr '\0' '\n' </proc/$pid/environ 2>/dev/null | grep -qF "$FOLDER" && fail "helm is left running"
    done
    [ -e "$FOLDER" ] && fail "the demo's folder $FOLDER is left"
    grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/demo.out" && fail "sanitizer report"
}

start_demo
echo "all eight slots found after $FILL_MS ms"
# Each slot of the select page (two columns of four, at these places of the window) shows its
# processor's name above its button. The names are drawn on a tick after the log's line, which a
# loaded machine may take a while to come to.
unnamed_slot() {
    local column row
    for column in 20 340; do
        for row in 100 200 300 400; do
            [ "$(spread "$SHOTS/helm_demo.png" 180x14+$((column + 100))+$((row + 1)))" -gt 20 ] ||
                { echo "$column,$row"; return 0; }
        done
    done
    return 1
}
all_named() { window_shot "$SHOTS/helm_demo.png" && ! unnamed_slot; }
poll_until 100 all_named
slot=$(unnamed_slot) && fail "the slot at $slot shows no name"

# The last meter selection ('J') the frame with log $1 was sent, as a number.
last_meter_mask() { printf '%d' "$(grep -a ' J 0x' "$1" | tail -1 | grep -o '0x[0-9a-f]*' || echo 0)"; }

# Opens the frame of the select page's slot at ($2, $3), whose simulator logs to $4, and checks its
# routing page: the engine buttons there (the last one, E4, on the lowest engine block) name the
# engines' presets and algorithms. Until the frame's data is all read, a "Retrieving data" dialog
# lies over the page and takes its clicks, while the engine names still show through its veil: the
# page is looked at once the frame asks for its first meters (it does so as soon as its data is
# read, and the dialog closes on the window's next tick). $1 names the screenshots.
open_frame() {
    local name=$1 column=$2 row=$3 log=$4 i
    xdotool mousemove $((X + column + 45)) $((Y + row + 45)) click 1
    poll_until 600 has_lines "$log" ' J 0x' 1 || fail "$name: the frame did not finish retrieving its data"
    settle
    engines_shown() { area_shot 80x22+320+352 "$WORK/engines.png" && [ "$(spread "$WORK/engines.png")" -gt 50 ]; }
    poll_until 300 engines_shown
    window_shot "$SHOTS/helm_demo_${name}_routing.png"
    [ "$(spread "$WORK/engines.png")" -gt 50 ] || fail "$name: the routing page shows no engines"
    area_shot 640x380+10+90 "$WORK/${name}_routing.png"
    meters_move "${name}_inputs" 95x250+105+125 || STILL="$STILL $name's routing page,"
}

# Opens engine page E$2 of the open frame whose simulator logs to $3 and checks that the editor shows
# (the page differs from the routing page) and asks for the engine's algorithm meters.
open_editor() {
    local name=$1 e=$2 log=$3 bit=$((1 << (5 + $2))) i
    xdotool mousemove $((X + 392 + 56 * e)) $((Y + 55)) click 1
    asked_meters() { (( $(last_meter_mask "$1") & $2 )); }
    poll_until 100 asked_meters "$log" $bit
    (( $(last_meter_mask "$log") & bit )) || fail "$name: the editor of E$e did not ask for its meters"
    # The editor is drawn on a later tick than the one that asked; a loaded machine may take a while.
    editor_shown() {
        area_shot 640x380+10+90 "$WORK/${name}_editor.png" &&
            differs "$WORK/${name}_editor.png" "$WORK/${name}_routing.png" 2000
    }
    poll_until 100 editor_shown
    window_shot "$SHOTS/helm_demo_${name}_E$e.png"
    editor_shown || fail "$name: E$e shows no editor"
}

# Back to the select page through the logo.
select_page() {
    xdotool mousemove $((X + 60)) $((Y + 55)) click 1
    sleep 1
}

# Whether the meters in area $2 of the window move within 5 s; $1 names the files.
meters_move() {
    local name=$1 area=$2 end=$((SECONDS + 5))
    area_shot "$area" "$WORK/${name}_meters_0.png"
    while [ "$SECONDS" -le "$end" ]; do
        sleep 0.2
        area_shot "$area" "$WORK/${name}_meters.png"
        differs "$WORK/${name}_meters.png" "$WORK/${name}_meters_0.png" 5 && return 0
    done
    return 1
}

# Still meters fail the test only at its end, so that the stopping is checked either way.
STILL=""
open_frame studio 20 100 "$FOLDER/net1.log"
open_editor studio 2 "$FOLDER/net1.log"          # Malachite
select_page
open_frame stage 20 200 "$FOLDER/net2.log"
open_editor stage 1 "$FOLDER/net2.log"           # Zircon
select_page
window_shot "$SHOTS/helm_demo_meters.png"
echo "both frames opened with their data and an editor"
meters_move studio_monitor 50x72+265+118 || STILL="$STILL studio's monitor,"
meters_move stage_monitor 50x72+265+218 || STILL="$STILL stage's monitor,"

kill -INT -- -"$DEMO"   # Ctrl+C
demo_ended 130
echo "Ctrl+C stopped everything"

start_demo window
xdotool mousemove $((X + WIDTH - 17)) $((Y + 13)) click 1   # helm's close button
demo_ended 0
echo "closing the window stopped everything"
[ -z "$STILL" ] || fail "these meters do not move:${STILL%,}"
echo "both frames' meters move"
echo "PASS"
