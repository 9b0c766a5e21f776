#!/bin/bash
# "./helm.sh demo --slots units" with this build's helm under Xvfb, as root: the eight slots name
# the Heron, Plover, Ibis, Kestrel, Osprey, Wren, Finch and Gannet in that order, every one is found,
# and the Osprey's and the Gannet's slots open their balls (the screenshots show them); the frames
# run but have no slot. A set the demo does not know stops it before anything starts.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_LIBS=demo_run
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

bash "$SRC/tools/helm_demo.sh" "$HELM" --slots heron,frames >"$WORK/unknown.out" 2>&1 && fail "an unknown set started the demo"
grep -q "no processor or set 'frames'" "$WORK/unknown.out" || fail "the demo did not name the unknown set"

start_display 193 1280x1024x24 -br
export HOME=$WORK/home
mkdir -p "$HOME"

start_demo_run bash "$SRC/tools/helm_demo.sh" "$HELM" --slots units
wait_for "$WORK/demo.out" 'settings and logs are in ' 300 || fail "the demo did not start its simulators"
FOLDER=$(sed -n 's/.*settings and logs are in //p' "$WORK/demo.out")
LOGS+=("$FOLDER/SysLog.txt")
poll_until 600 has_lines "$FOLDER/SysLog.txt" 'RebuildDeviceSlots\(\): slot [1-8]: .*, found\)' 8 \
    || fail "the slots were not all found"
find_window '^Hv Helm$' 10
n=0
for name in Hall_Heron_1 Booth_Plover_1 Truck_Ibis_1 Control_Kestrel_1 Relay_Osprey_1 0007_Wren 0011_Finch 0055_Gannet; do
    n=$((n + 1))
    grep -qE "slot $n: $name \\(.*, found\\)" "$FOLDER/SysLog.txt" || fail "slot $n is not $name, found"
done
grep -q 'Condor' "$FOLDER/data/Helm/Helm.ini" && fail "a frame has a slot"
sleep 1
window_shot "$SHOTS/helm_demo_slots.png"

# The select page's slots (two columns of four): the Osprey's at (340, 100), the Gannet's at (340, 400).
for slot in "350 100 osprey" "350 400 gannet"; do
    read -r x y name <<<"$slot"
    xdotool mousemove $((X + x)) $((Y + y)) click 1
    sleep 1.5
    window_shot "$SHOTS/helm_demo_slots_$name.png"
    xdotool mousemove $((X + 60)) $((Y + 46)) click 1   # the portal: back to the select page
    sleep 0.5
done
grep -q 'OspreySyncTask::RequestStage: REQ_DONE' "$FOLDER/SysLog.txt" || fail "the Osprey was not read through"

interrupt_demo
echo "PASS"
