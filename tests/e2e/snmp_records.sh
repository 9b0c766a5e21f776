#!/bin/bash
# The real helm with the test SNMP agent (libHvSnmpAgent.so, found by name on the loader's path)
# opens a simulated Kite GEN2 frame found in a network namespace of the test's own: the agent
# receives the manager record at the start-up check's beginning and end, and whole device records
# of slot 1 that reach "synchronised" with the link up.
# $1 = the build folder.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
EDITION=kitegen2 FAMILY_TAG=KiteGEN2 ENGINES=4 VERSION=4.30
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD"
source "$SRC/tests/e2e/lib/x11.sh"
AGENT=$BUILD/snmp-agent
need "$HELM" "$AGENT/libHvSnmpAgent.so" Xvfb xdotool unshare ip
for f in helm.out syslog.txt frame.out; do LOGS+=("$WORK/$f"); done
FRAME=""; APP=""
stop_at_exit FRAME
stop_at_exit APP

NAME=LabA_${FAMILY_TAG}_1
/usr/bin/python3 -B "$SRC/tests/sim/frame.py" --edition "$EDITION" --engines "$ENGINES" --version "$VERSION" \
    --banks 0,32 --bank-size 8 --bind 10.77.0.2 --name "$NAME" --meter-ms 100 --keepalive-ms 1000 \
    --log "$WORK/frame.log" --control "$WORK/ctl.sock" > "$WORK/frame.out" 2>&1 & FRAME=$!
wait_for "$WORK/frame.out" '^READY' 100 || fail "the frame simulator did not start"

export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config HELM_ROOT=$WORK/root
export XDG_DOCUMENTS_DIR=$WORK/documents
mkdir -p "$HOME" "$XDG_DATA_HOME/Helm/Studio_B" "$XDG_CONFIG_HOME" "$HELM_ROOT" "$XDG_DOCUMENTS_DIR"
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
sleep 1
grep -q "SNMP: no agent library" "$WORK/syslog.txt" && fail "the agent was not loaded"

/usr/bin/python3 -B - "$RECORDS" <<'PY' || fail "the records are not what the agent should see"
import struct, sys
data = open(sys.argv[1], 'rb').read()
entries, at = [], 0
while at < len(data):
    assert len(data) - at >= 44, 'a cut entry header'
    name = data[at:at + 40].split(b'\0', 1)[0].decode()
    (length,) = struct.unpack_from('<I', data, at + 40)
    at += 44
    assert len(data) - at >= length, 'a cut record'
    entries.append((name, data[at:at + length]))
    at += length

def text(record, offset, size):
    field = record[offset:offset + size]
    assert b'\0' in field, 'a text without its terminating zero at %d' % offset
    return field.split(b'\0', 1)[0].decode('latin-1')

managers = [r for n, r in entries if n == 'HvSnmpAgent_SetManagerData']
devices = [r for n, r in entries if n == 'HvSnmpAgent_SetDeviceData']
assert [len(r) for r in managers] == [388, 388], [len(r) for r in managers]
assert [struct.unpack_from('<i', r, 384)[0] for r in managers] == [2, 3]
for r in managers:
    assert text(r, 0, 128).startswith('HvHelm '), text(r, 0, 128)
    assert text(r, 128, 256) == 'Studio_B', text(r, 128, 256)
assert devices and all(len(r) == 1204 for r in devices), 'device records of the wrong size'
synced = None
for r in devices:
    slot, status, warning, link, reserved, presence = struct.unpack_from('<6i', r, 0)
    assert slot == 1, slot
    assert reserved == 0 and r[32:40] == bytes(8)
    assert text(r, 168, 128) != '', 'no slot name'
    assert text(r, 424, 128) == 'Halvern : Kite GEN2', text(r, 424, 128)
    if status == 2 and synced is None:
        synced = r
assert synced is not None, 'no record with status 2: %s' % [struct.unpack_from('<i', r, 4)[0] for r in devices]
assert struct.unpack_from('<i', synced, 12)[0] == 4, 'synchronised without link 4'
assert struct.unpack_from('<i', synced, 20)[0] in (1, 2), 'presence'
assert text(synced, 40, 128) == 'LabA_KiteGEN2_1', text(synced, 40, 128)
print('records: %d manager, %d device' % (len(managers), len(devices)))
PY
close_helm "$WORK/helm.out"
echo "PASS"
