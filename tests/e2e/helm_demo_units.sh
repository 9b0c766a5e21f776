#!/bin/bash
# The units of "./helm.sh demo" on the select page, as a new user first sees them, with this build's
# helm under Xvfb, as root: the Heron's strip names its engines as the Plover's does (the same names,
# drawn alike, where junk bytes were drawn before), and the level bars of the Heron, Plover, Wren and
# Finch strips move, as the frames' and the Ibis's do. Ctrl+C then ends the demo, also where the
# script began with that signal ignored.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
# Run as a script started in the background of another shell is, with Ctrl+C's signal ignored from
# its start: the demo it starts must still end on Ctrl+C.
[ -n "${HELM_E2E_INT_IGNORED:-}" ] || HELM_E2E_INT_IGNORED=1 exec env --ignore-signal=INT bash "$0" "$@"
E2E_LIBS=demo_run
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

start_display 191 1280x1024x24 -br
export HOME=$WORK/home
mkdir -p "$HOME"

start_demo_run bash "$SRC/tools/helm_demo.sh" "$HELM"
wait_for "$WORK/demo.out" 'settings and logs are in ' 300 || fail "the demo did not start its simulators"
FOLDER=$(sed -n 's/.*settings and logs are in //p' "$WORK/demo.out")
LOGS+=("$FOLDER/SysLog.txt")
poll_until 600 has_lines "$FOLDER/SysLog.txt" 'RebuildDeviceSlots\(\): slot [1-8]: .*, found\)' 8
find_window '^Hv Helm$' 10

# The select page's slots (two columns of four): the Heron's at (20, 300), the Plover's at (20, 400),
# the Wren's at (340, 300) and the Finch's at (340, 400). A unit's strip lies 110 right of its slot
# and 15 lower; its engine rows begin at the strip's top, its level bars 53 from its right edge.
HERON_NAMES=110x48+130+317
PLOVER_NAMES=110x48+130+420
# Both units' engines are "Engine 1" .. "Engine 4": once both strips have them, their rows match
# (the Plover's rows begin 3 pixels lower than the Heron's).
names_alike() {
    window_shot "$SHOTS/helm_demo_units.png" &&
        [ "$(spread "$SHOTS/helm_demo_units.png" "$PLOVER_NAMES")" -gt 20 ] &&
        convert "$SHOTS/helm_demo_units.png" -crop "$HERON_NAMES" +repage "$WORK/heron_names.png" &&
        convert "$SHOTS/helm_demo_units.png" -crop "$PLOVER_NAMES" +repage "$WORK/plover_names.png" &&
        [ "$(compare -metric AE "$WORK/heron_names.png" "$WORK/plover_names.png" null: 2>&1)" = 0 ]
}
# The names are drawn once both units have been read through.
for unit in Heron Plover; do
    poll_until 600 has_lines "$FOLDER/SysLog.txt" "${unit}SyncTask::RequestStage: REQ_DONE" 1 ||
        fail "the $unit was not read through"
done
poll_until 300 names_alike
sleep 1
names_alike || fail "the Heron's strip does not name its engines as the Plover's does (see helm_demo_units.png)"
echo "the Heron's strip names its engines"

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
STILL=""
meters_move heron 42x72+267+318 || STILL="$STILL Heron,"
meters_move plover 42x72+267+418 || STILL="$STILL Plover,"
meters_move wren 42x40+587+318 || STILL="$STILL Wren,"
meters_move finch 42x40+587+418 || STILL="$STILL Finch,"
window_shot "$SHOTS/helm_demo_units_meters.png"
[ -z "$STILL" ] || fail "the level bars of these strips do not move:${STILL%,}"
echo "the units' level bars move"

interrupt_demo
echo "PASS"
