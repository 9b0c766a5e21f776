#!/bin/bash
# The real helm under Xvfb opens a simulated Heron (tests/sim/avocet_unit.py --family heron) found
# in a network namespace of the test's own: the status bar, the four engine pages and the strip on
# the Select page. A pushed algorithm type replaces engine 2's editor once; the remote lock covers
# the engine page; engine 1 switched to the Hessonite shows its moving graph, the GPI processing
# state hides the fields it forces on the engine it names, a field drag reaches the unit; both
# engines on the Hematite, the GPI state hides E1's forced fields and leaves E2's; a recall,
# a store, a rename and a delete go to the unit; meter engine M1 runs the loudness meter (its radar
# moves, Stats shows the PLR, the time reads "--:--:--" while the clock is unlocked); the test SNMP
# agent (tests/agent/) receives the first metering engine's program report. Screenshots of every step.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS=ui_ping
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
AGENT=$BUILD/snmp-agent
need "$AGENT/libHvSnmpAgent.so"

# The Heron ball's page tabs along the top right (units/heron/HeronBall.cpp), root coordinates.
TAB_ROW=14
TAB_E1=360; TAB_E2=420; TAB_M1=480; TAB_M2=540; TAB_LIBRARY=600
# The library (device/avocet/AvocetLibraryBasePage.cpp): sub-page tabs, type buttons, the preset
# list's first row, the action button, the warning's OK.
SUB_X=26; SUB_RECALL=92; SUB_STORE=148; SUB_DELETE=204
TYPE_X=102; TYPE_SCENE=108
ROW_X=450; ROW_0=174
ACTION_X=397; ACTION_Y=106
OK_X=354; OK_Y=287
YES_X=294; YES_Y=329
NAME_X=177; NAME_Y=106
# The Hessonite editor (units/heron/DeviceAlgoHessoniteBall*.cpp) on an engine page: its tabs, the
# graph, E1's Processing panel on Main, E2's Input Status on Kyanite, the In Gain field's handle.
HESS_TAB_X=90; HESS_MAIN=94; HESS_KYANITE=262
GRAPH_AREA=260x240+170+110
PROCESSING_AREA=330x85+140+237
INPUT_STATUS_AREA=270x80+200+240
IN_GAIN_X=359; IN_GAIN_Y=199
# An engine page's changes are waited for where no meter moves (its meters stand at its right):
# the editor's column of page tabs, which differs from editor to editor, and the GPI cover's text.
EDITOR_TABS=54x330+60+64; GPI_TEXT=150x18+338+74

# The loudness meter's editor (device/loudness/UnitGaugeBall.cpp) on M1: its tabs, the radar disc,
# the Stats page's measuring time and PLR.
GAUGE_TAB_X=90; GAUGE_STATS=206; GAUGE_RADAR=262
RADAR_AREA=200x160+210+150
GAUGE_TIME_AREA=110x20+341+111
GAUGE_PLR_AREA=60x15+349+336

ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
has_ink() { [ "$(spread "$2" "$1")" -gt 20 ]; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || { cp "$WORK/unit.log" "$WORK/syslog.txt" "$SHOTS/" 2>/dev/null; fail "the unit did not see: $1"; }; }

NAME=Hall_Heron_1
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family heron --bind 10.77.0.2 --name "$NAME" \
    --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

own_folders
{
    printf '[HostSetup]\r\nWindowSize=SMALL\r\n'
    printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
    printf 'UseSerialPortMask=0\r\nDevice1=%s\r\n' "$NAME"
    printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
} > "$XDG_DATA_HOME/Helm/Helm.ini"

RECORDS=$WORK/records.bin
start_helm_slot 91 Heron env HELM_SNMP_RECORD_FILE="$RECORDS" LD_LIBRARY_PATH="$AGENT${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# The reading reaches its last stage: the meters are asked for.
wait_for "$WORK/unit.log" 'meter' 150 || fail "the reading did not reach the meters"
sleep 1
window_shot "$SHOTS/heron_select.png"
root_shot 200x90+110+74 "$WORK/strip_normal.png"   # the slot's strip: names and status boxes
click_root 70 30   # the portal: the first slot's ball
settle
window_shot "$SHOTS/heron_engine_e1.png"
root_shot 640x60+0+0 "$WORK/status.png"
has_ink 170x28+150+2 "$WORK/status.png" || fail "the status bar shows no name"
for tab in E2 M1 M2; do
    eval "click_root \$TAB_$tab $TAB_ROW"
    settle
    window_shot "$SHOTS/heron_engine_$tab.png"
done

# Meter engine M1 runs the loudness meter: its radar moves while the unit measures; its Stats page
# shows the PLR, and the measuring time reads "--:--:--" while the unit's clock is not locked.
ctl heron-gauge 1 run >/dev/null || fail "heron-gauge refused"
click_root $TAB_M1 $TAB_ROW
root_shot $RADAR_AREA "$WORK/radar_a.png"
until_shot $RADAR_AREA "$WORK/radar_a.png" || fail "the radar does not move"
window_shot "$SHOTS/heron_gauge_radar.png"
ctl heron-set 2078 1 >/dev/null || fail "heron-set 2078 refused"
click_root $GAUGE_TAB_X $GAUGE_STATS
sleep 1
root_shot $GAUGE_TIME_AREA "$WORK/time_unlocked.png"
window_shot "$SHOTS/heron_gauge_stats_unlocked.png"
root_shot $GAUGE_PLR_AREA "$WORK/stats_plr.png"
has_ink 60x15+0+0 "$WORK/stats_plr.png" || fail "the Stats page shows no PLR"
sleep 2
root_shot $GAUGE_TIME_AREA "$WORK/time_unlocked_later.png"
differs "$WORK/time_unlocked_later.png" "$WORK/time_unlocked.png" && fail "the time moved while unlocked"
ctl heron-set 2078 2 >/dev/null || fail "heron-set 2078 refused"
until_shot $GAUGE_TIME_AREA "$WORK/time_unlocked.png" || fail "the time did not follow the lock"
window_shot "$SHOTS/heron_gauge_stats_locked.png"
click_root $GAUGE_TAB_X $GAUGE_RADAR

# Engine 1 switched to the Hessonite opens its editor on the B'fly graph, which moves with the meters.
ctl heron-algorithm 1 hessonite >/dev/null || fail "heron-algorithm refused"
click_root $TAB_E1 $TAB_ROW
root_shot $GRAPH_AREA "$WORK/bfly_a.png"
until_shot $GRAPH_AREA "$WORK/bfly_a.png" || fail "the B'fly graph does not move"
window_shot "$SHOTS/heron_hessonite_bfly.png"
# Before the remote states: E1's and E2's Processing panels and E2's Input Status.
click_root $HESS_TAB_X $HESS_MAIN
settle
root_shot $PROCESSING_AREA "$WORK/e1_processing.png"
click_root $TAB_E2 $TAB_ROW
click_root $HESS_TAB_X $HESS_KYANITE
settle
root_shot $INPUT_STATUS_AREA "$WORK/e2_input_status.png"
click_root $HESS_TAB_X $HESS_MAIN
settle
root_shot $PROCESSING_AREA "$WORK/e2_processing.png"
# 2043 = 20 (bypass all for E1): E1's Format Conv. and Loudn. Correct give way to "Off (Rem)"; E2's stay.
ctl heron-remote 20 >/dev/null || fail "heron-remote refused"
click_root $TAB_E1 $TAB_ROW
until_shot $PROCESSING_AREA "$WORK/e1_processing.png" || fail "E1's Processing panel did not follow 2043 = 20"
window_shot "$SHOTS/heron_hessonite_e1_bypass_all.png"
click_root $TAB_E2 $TAB_ROW
settle
root_shot $PROCESSING_AREA "$WORK/e2_processing_after.png"
differs "$WORK/e2_processing_after.png" "$WORK/e2_processing.png" && fail "2043 = 20 changed E2's Processing panel"
# 2043 = 6 (not normalised for E2): E2's Input Content gives way to "Not Norm.", Normalized Level is disabled.
ctl heron-remote 6 >/dev/null || fail "heron-remote refused"
click_root $HESS_TAB_X $HESS_KYANITE
until_shot $INPUT_STATUS_AREA "$WORK/e2_input_status.png" || fail "E2's Input Status did not follow 2043 = 6"
window_shot "$SHOTS/heron_hessonite_e2_not_normalized.png"
ctl heron-remote 0 >/dev/null
# A drag on E1's In Gain handle reaches the unit.
click_root $TAB_E1 $TAB_ROW
click_root $HESS_TAB_X $HESS_MAIN
xdotool mousemove $((X + HELM_X + IN_GAIN_X)) $((Y + HELM_Y + IN_GAIN_Y)) mousedown 1 \
    mousemove $((X + HELM_X + IN_GAIN_X)) $((Y + HELM_Y + IN_GAIN_Y - 20)) sleep 0.2 \
    mousemove $((X + HELM_X + IN_GAIN_X)) $((Y + HELM_Y + IN_GAIN_Y - 40)) sleep 0.2 mouseup 1
unit_saw 'engine-write E1 type=3 35='
window_shot "$SHOTS/heron_hessonite_e1_dragged.png"

# Engine 2 runs Hessonite (3) from the start; a pushed 1 replaces its editor with the Hematite's, once.
click_root $TAB_E2 $TAB_ROW
root_shot $EDITOR_TABS "$WORK/e2_before.png"
ctl heron-set 481 1 >/dev/null || fail "heron-set refused"
until_shot $EDITOR_TABS "$WORK/e2_before.png" || fail "engine 2's editor was not replaced"
settle   # the new editor's pages finish drawing
window_shot "$SHOTS/heron_engine_e2_hematite.png"
# Engine 1 switched to the Hematite as well opens its Main page; 2043 = 20 (bypass all for E1)
# gives E1's Format Conv. and Loudn. Correct way to "Off (Rem)" and leaves E2's Processing panel.
root_shot $PROCESSING_AREA "$WORK/e2_hematite_processing.png"
click_root $TAB_E1 $TAB_ROW
root_shot $EDITOR_TABS "$WORK/e1_hessonite_main.png"
ctl heron-algorithm 1 hematite >/dev/null || fail "heron-algorithm refused"
until_shot $EDITOR_TABS "$WORK/e1_hessonite_main.png" || fail "engine 1's editor was not replaced"
root_shot $PROCESSING_AREA "$WORK/e1_hematite_processing.png"
window_shot "$SHOTS/heron_hematite_e1_main.png"
ctl heron-remote 20 >/dev/null || fail "heron-remote refused"
until_shot $PROCESSING_AREA "$WORK/e1_hematite_processing.png" || fail "E1's Hematite did not follow 2043 = 20"
window_shot "$SHOTS/heron_hematite_e1_bypass_all.png"
click_root $TAB_E2 $TAB_ROW
settle
root_shot $PROCESSING_AREA "$WORK/e2_hematite_processing_after.png"
differs "$WORK/e2_hematite_processing_after.png" "$WORK/e2_hematite_processing.png" &&
    fail "2043 = 20 changed E2's Hematite"
window_shot "$SHOTS/heron_hematite_e2_untouched.png"
ctl heron-remote 0 >/dev/null

# The remote lock covers the engine page.
root_shot $GPI_TEXT "$WORK/e2_open.png"
ctl heron-set 2046 1 >/dev/null || fail "heron-set 2046 refused"
until_shot $GPI_TEXT "$WORK/e2_open.png" || fail "the remote lock did not cover the page"
window_shot "$SHOTS/heron_engine_e2_locked.png"
# The library is covered as well; the cover goes with the lock.
click_root $TAB_LIBRARY $TAB_ROW
settle
root_shot 640x300+0+90 "$WORK/library_locked.png"
window_shot "$SHOTS/heron_library_locked.png"
ctl heron-set 2046 0 >/dev/null
until_shot 640x300+0+90 "$WORK/library_locked.png" || fail "the library's cover did not go with the lock"

# The library: recall the first scene preset of the user bank; the unit answers.
click_root $TAB_LIBRARY $TAB_ROW
click_root $SUB_X $SUB_RECALL
click_root $TYPE_X $TYPE_SCENE
settle
window_shot "$SHOTS/heron_library.png"
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001300000007'
sleep 1
window_shot "$SHOTS/heron_recalled.png"
grep -q 'recall answer' "$WORK/syslog.txt" && fail "an answered recall gave a warning"

# A refused recall: the load failure.
ctl heron-fault recall refuse >/dev/null || fail "ctl heron-fault"
click_root $ACTION_X $ACTION_Y
wait_for "$WORK/syslog.txt" "recall answer 1: Could not load scene preset." 50 || fail "the refusal was not shown"
settle
window_shot "$SHOTS/heron_recall_refused.png"
click_root $OK_X $OK_Y

# An unanswered recall: "did not respond" after its 10 s, while the window keeps answering.
ctl heron-fault recall mute times=1 >/dev/null || fail "ctl heron-fault"
ping_start 11
click_root $ACTION_X $ACTION_Y
wait_for "$WORK/syslog.txt" "recall answer -1: The $NAME did not respond to the recall command." 150 ||
    fail "the unanswered recall did not give up"
ping_end
window_shot "$SHOTS/heron_recall_unanswered.png"
ping_check 5000 "during the wait"
click_root $OK_X $OK_Y

# Store over the used user preset: the page asks first, "Yes" stores it on the unit.
click_root $SUB_X $SUB_STORE
click_root $TYPE_X $TYPE_SCENE
settle
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
settle
window_shot "$SHOTS/heron_store_question.png"
click_root $YES_X $YES_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001400000007'

# Rename the current scene preset: "Name" opens the keyboard, Enter writes the name into the
# scene's text words ("Rena" is the word 0x616e6552, its first character lowest).
click_root $NAME_X $NAME_Y
settle
xdotool key --repeat 40 --delay 20 BackSpace
xdotool type --delay 50 "Renamed"
settle
window_shot "$SHOTS/heron_name_keyboard.png"
xdotool key Return
unit_saw 'RX 1 hvmsg [0-9a-f]*00000001[0-9a-f]*616e6552'

# Delete it: asked, then sent.
click_root $SUB_X $SUB_DELETE
click_root $TYPE_X $TYPE_SCENE
settle
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
settle
window_shot "$SHOTS/heron_delete_question.png"
click_root $YES_X $YES_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}00000015'

# The first metering engine (M1, the loudness meter) moves on to program 7: the reporter asks the
# unit for the report of program 6 (command 30, engine index 2). Its meter then announces the
# finished program (word 20 of its meter module, status 2164): the short-term overs of program 7
# are asked for (command 31). The agent's device record gets both texts.
ctl heron-set 241 7 >/dev/null || fail "heron-set 241 refused"
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001e000000040000000200000006'
ctl heron-set 2164 1 >/dev/null || fail "heron-set 2164 refused"
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001f000000040000000200000007'
# The reader exits 1 for any fault; the simulator's report and record are made of counting bytes,
# so their name and time read as control characters and impossible dates. The agent is handed the
# record at the program's own pace: the check is repeated until the texts are in.
report_in() {
    /usr/bin/python3 -B "$SRC/tests/sim/snmp_records.py" "$RECORDS" --json > "$WORK/records.json" 2> "$WORK/faults.txt"
    /usr/bin/python3 -B - "$WORK/records.json" <<'PY'
import json, sys
calls = json.load(open(sys.argv[1]))
for c in calls:
    for fault in c["faults"]:
        assert fault.startswith(("report (offset 556): control characters", "short-term-over text ")), (c["call"], fault)
devices = [c["fields"] for c in calls if c["entry"] == "HvSnmpAgent_SetDeviceData"]
last = devices[-1]
assert last["slot"] == 1 and last["status"] == 2 and last["link"] == 4, last
assert last["program_id"] == 6, last
assert ":Program Loudness: " in last["report"], last
assert last["overs"] == 1 and "Short-term Over: " in last["over_text"], last
PY
}
poll_until 50 report_in || { report_in; fail "the agent did not receive the program report"; }
close_helm "$WORK/helm.out"

# Two units at once, each in a slot of its own: slot 1's is of a newer layout (control 0 = 41),
# slot 2's leaves a start-up stage unanswered. Both run in helm started once.
kill "$UNIT" 2>/dev/null; wait "$UNIT" 2>/dev/null
NAME2=Hall_Heron_2
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1
: > "$WORK/unit.out"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family heron --bind 10.77.0.2 --name "$NAME" \
    --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit.log" --control "$WORK/ctl.sock" --control-version 41 \
    > "$WORK/unit.out" 2>&1 & UNIT=$!
UNIT2=""
stop_at_exit UNIT2
LOGS+=("$WORK/unit2.out")
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family heron --bind 10.77.0.3 --name "$NAME2" --device-id 0x12345699 \
    --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit2.log" --control "$WORK/ctl2.sock" \
    --fault 'status:2 mute always' > "$WORK/unit2.out" 2>&1 & UNIT2=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start again"
wait_for "$WORK/unit2.out" '^READY' 100 || fail "the second unit's simulator did not start"
sed -i "s|^Device1=$NAME\r\$|&\nDevice2=$NAME2\r|; s|^IP1=10.77.0.2\r\$|&\nIP2=10.77.0.3\r|" "$XDG_DATA_HOME/Helm/Helm.ini"
: > "$WORK/syslog.txt"
"$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(Heron, found\\)" 150 || fail "the slot did not find the unit"
wait_for "$WORK/syslog.txt" "slot 2: $NAME2 \\(Heron, found\\)" 150 || fail "slot 2 did not find its unit"
eval "$(xdotool getwindowgeometry --shell "$WID")"

# Slot 1: the monitor's "SW Version Conflict" and the message.
wait_for "$WORK/syslog.txt" 'REQ_VERSION_CHECK|RequestStage' 150 || fail "the reading did not start"
wait_for "$WORK/syslog.txt" 'RequestStage: REQ_VERSION_CHECK - Conflict' 150 || fail "the reading found no conflict"
settle
window_shot "$SHOTS/heron_conflict_select.png"
root_shot 200x90+110+74 "$WORK/strip_conflict.png"
differs "$WORK/strip_conflict.png" "$WORK/strip_normal.png" || fail "the strip shows no conflict"
click_root 70 30
window_shot "$SHOTS/heron_conflict_message.png"
click_root 323 334   # the message's OK

# Slot 2: three tries 10 s apart, then "Error retrieving data".
click_root 40 20     # the Select page
click_root 55 220    # slot 2's ball
wait_for "$WORK/syslog.txt" 'REQ_DONE - failed retrying on m_RequestStage:9' 600 || fail "the silent stage did not fail"
settle
window_shot "$SHOTS/heron_failed_stage.png"
close_helm "$WORK/helm.out"
echo "PASS"
