#!/bin/bash
# The real helm with the test SNMP agent (libHvSnmpAgent.so, found by name on the loader's path)
# opens a simulated Kite GEN2 frame found in a network namespace of the test's own: the agent
# receives the manager record at the start-up check's beginning and end, and whole device records
# of slot 1 that reach "synchronised" with the link up, then report the frame's lost input (an
# error) and its clock state, and the loudness program report and short-term over of an engine that
# runs the loudness meter.
# $1 = the build folder.
EDITION=kitegen2 FAMILY_TAG=KiteGEN2 ENGINES=4 VERSION=4.30
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
AGENT=$BUILD/snmp-agent
need "$AGENT/libHvSnmpAgent.so"

NAME=LabA_${FAMILY_TAG}_1
/usr/bin/python3 -B "$SRC/tests/sim/frame.py" --edition "$EDITION" --engines "$ENGINES" --version "$VERSION" \
    --banks 0,32 --bank-size 8 --bind 10.77.0.2 --name "$NAME" --meter-ms 100 --keepalive-ms 1000 \
    --log "$WORK/frame.log" --control "$WORK/ctl.sock" > "$WORK/frame.out" 2>&1 & FRAME=$!
wait_for "$WORK/frame.out" '^READY' 100 || fail "the frame simulator did not start"

own_folders "$WORK/data/Helm/Studio_B"
{
    printf '[HostSetup]\r\nWindowSize=SMALL\r\n'
    printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
    printf 'UseSerialPortMask=0\r\nDevice1=%s\r\n' "$NAME"
    printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
} > "$XDG_DATA_HOME/Helm/Studio_B/Helm.ini"

start_display 91 1280x1024x24
RECORDS=$WORK/records.bin
HELM_SNMP_RECORD_FILE=$RECORDS LD_LIBRARY_PATH=$AGENT${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    "$HELM" /instance=Studio_B > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\([A-Za-z0-9 ]+, found\\)" 150 || fail "the slot did not find the frame"
wait_for "$WORK/syslog.txt" 'SNMP: Slot1\(.*\) : SNMP Status changed from [0-9] to 2' 300 \
    || fail "the device record never reported the frame synchronised"
# The frame loses its input (present but not locked) and runs on its second clock source, mode 2.
ctl param 6 0 34 1 >/dev/null || fail "ctl param"
ctl param 6 0 36 0 >/dev/null || fail "ctl param"
ctl param 6 0 48 2 >/dev/null || fail "ctl param"
ctl param 6 0 49 2 >/dev/null || fail "ctl param"
wait_for "$WORK/syslog.txt" 'SNMP: Slot1\(.*\) : SNMP Status changed from 2 to 4' 50 || fail "the lost input was not reported"
sleep 1
grep -q "SNMP: no agent library" "$WORK/syslog.txt" && fail "the agent was not loaded"
# Engine 1 runs the loudness meter: its program report (program 7, no start time) and a
# short-term-over record reach the device record as texts.
ctl param 1 0 32 46 >/dev/null || fail "ctl param"
sleep 1
ctl engine-report 0 7 >/dev/null || fail "ctl engine-report"
ctl engine-status 0 9 >/dev/null || fail "ctl engine-status"
sleep 1.5

# The record reader checks every entry's layout; the values this run must show are checked here.
/usr/bin/python3 -B "$SRC/tests/sim/snmp_records.py" "$RECORDS" --quiet || fail "the reader found faulty records"
/usr/bin/python3 -B "$SRC/tests/sim/snmp_records.py" "$RECORDS" --json > "$WORK/records.json" || fail "no reading"
/usr/bin/python3 -B - "$WORK/records.json" <<'PY' || fail "the records are not what this run should hand over"
import json, sys
calls = json.load(open(sys.argv[1]))
managers = [c["fields"] for c in calls if c["entry"] == "HvSnmpAgent_SetManagerData"]
devices = [c["fields"] for c in calls if c["entry"] == "HvSnmpAgent_SetDeviceData"]
assert [m["state"] for m in managers] == [2, 3], managers
for m in managers:
    assert m["manager"].startswith("HvHelm "), m
    assert m["instance"] == "Studio_B", m
assert devices, "no device record"
for d in devices:
    assert d["slot"] == 1, d
    assert d["model"] == "Halvern : Kite GEN2", d
    assert d["slot_name"], d
synced = [d for d in devices if d["status"] == 2]
assert synced, [d["status"] for d in devices]
assert synced[0]["link"] == 4 and synced[0]["presence"] in (1, 2), synced[0]
assert synced[0]["instance"] == "LabA_KiteGEN2_1", synced[0]
last = devices[-1]
assert (last["status"], last["presence"], last["clock"]) == (4, 3, 3), last
# The simulator's report of engine 0 holds bytes 0, 1, 2, ...: an empty name, a start year of 0,
# status 16 (not complete); its short-term-over record the time 1904-06-06 07:08:09.
assert last["program_id"] == 7, last
assert last["report"].startswith("Initial State:[0000-01-02-03-04-05]-[1906-08-08-09-10-11]:Program Loudness: - LUFS"), last
assert last["overs"] == 1, last
assert last["over_text"].startswith("[1904-06-06-07-08-09]: Short-term Over: "), last
print("records: %d manager, %d device" % (len(managers), len(devices)))
PY
close_helm "$WORK/helm.out"
echo "PASS"
