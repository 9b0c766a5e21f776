#!/bin/bash
# The real helm under Xvfb finds simulated processors: a frame on the network of a namespace of the
# test's own (by broadcast and by its remembered address "IP1") and a System-Exclusive unit on a
# pseudo-terminal (COM2 of the settings' "SerialPorts"). It fills the device slots with their balls
# (placeholders for families not built yet), the portal switches to the first slot's ball, and the
# screenshots show it. Reports helm's resident memory with the two devices found.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="FRAME UNIT"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# The simulated processors.
/usr/bin/python3 -B "$SRC/tests/sim/net_device.py" --kind frame --bind 10.77.0.2 --name LabA_Condor_1 \
    --description "Studio frame" --meter-ms 0 --keepalive-ms 0 --log "$WORK/frame.log" --control - \
    < <(sleep 1000000) > "$WORK/frame.out" 2>&1 & FRAME=$!
/usr/bin/python3 -B "$SRC/tests/sim/sysex_unit.py" --pty-link "$WORK/com2" --name 0007_Wren --id 77 \
    --description "Wren dynamics" --log "$WORK/unit.log" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/frame.out" '^READY' 100 || fail "the network simulator did not start"
wait_for "$WORK/unit.out" '^PTY ' 100 || fail "the serial simulator did not start"

# A desktop installation of our own: data and documents folders, the settings file.
own_folders
{
    printf '[HostSetup]\r\nWindowSize=SMALL\r\n'
    printf '[HelmSetup]\r\n'
    printf 'HelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
    printf 'UseSerialPortMask=2\r\n'
    printf 'Device1=LabA_Condor_1\r\nDevice2=0007_Wren\r\nDevice3=0042_Albatross_1\r\n'
    printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
    printf '[SerialPorts]\r\n'
    for n in $(seq 24); do
        if [ "$n" = 2 ]; then printf 'COM2=%s\r\n' "$WORK/com2"; else printf 'COM%d=%s\r\n' "$n" "$WORK/absent$n"; fi
    done
} > "$XDG_DATA_HOME/Helm/Helm.ini"

# A display of our own inside the namespace.
start_display 91 1280x1024x24

START_NS=$(date +%s%N)
"$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" 'Starting Helm sysLog' 150 || fail "start-up did not finish"
echo "window after $(( ($(date +%s%N) - START_NS) / 1000000 )) ms"

# Discovery found both processors and the slots hold their balls.
for line in 'DiscoverDevices\(\): LabA_Condor_1 "Studio frame" type:2 id:00460000 port:-1' \
            'DiscoverDevices\(\): 0007_Wren "Wren dynamics" type:9 id:0000004D port:1' \
            'RebuildDeviceSlots\(\): slot 1: LabA_Condor_1 \(Condor Ebony, found\)' \
            'RebuildDeviceSlots\(\): slot 2: 0007_Wren \(Wren, found\)' \
            'RebuildDeviceSlots\(\): slot 3: 0042_Albatross_1 \(<Unknown Device>, not found\)'; do
    grep -qE "$line" "$WORK/syslog.txt" || fail "system log lacks: $line"
done
grep -q 'RX 1 disc 12345678' "$WORK/frame.log" || fail "the frame saw no inquiry"
grep -q '^F0 00 3C 21 7F 50 18' "$WORK/unit.log" || fail "the unit saw no identity request"
RSS=$(awk '/^VmRSS/ {print $2}' /proc/$APP/status)
echo "resident memory with two devices found: $RSS kB"

eval "$(xdotool getwindowgeometry --shell "$WID")"
sleep 0.5
window_shot "$SHOTS/helm_pages.png"

# The portal (top left of the root page) shows the first slot's ball: the frame's placeholder.
[ "$WIDTH" = 660 ] && [ "$HEIGHT" = 516 ] || fail "the window is ${WIDTH}x$HEIGHT"
HELM_X=10; HELM_Y=26   # the root page inside the frame and below the caption band
xdotool mousemove $((X + HELM_X + 70)) $((Y + HELM_Y + 30)) click 1
sleep 0.7
window_shot "$SHOTS/helm_device.png"
DIFF=$(compare -metric AE "$SHOTS/helm_pages.png" "$SHOTS/helm_device.png" null: 2>&1 | cut -d' ' -f1)
echo "the device page differs from the controller pages in $DIFF pixels"
[ "${DIFF%.*}" -gt 5000 ] || fail "the portal did not switch pages"

# The close button ends the program with every task and device ball gone: exit code 0, no
# sanitizer report.
close_helm "$WORK/helm.out"
echo "PASS"
