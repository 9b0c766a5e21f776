#!/bin/bash
# The real helm under Xvfb updates a simulated second-generation Condor frame's software: the
# frame page's "System" / "Update" page lists the prepared update folder's files, "Update SW" and
# "Yes" send the image over the frame's file server and run the upload service's check, program
# and reset; the frame reboots and comes back, the installation shows its progress, and
# "Finished" ends it. Meanwhile the window answers the window manager's
# ping quickly every time: the UI thread never waits on the frame.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condorgen2 FAMILY_TAG=CondorGEN2 ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_update E2E_LIBS=ui_ping
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib missing"; exit 0; }
LOGS+=("$WORK/ping.txt")

NAME=LabA_${FAMILY_TAG}_1
mkdir -p "$WORK/ftproot"
/usr/bin/python3 -B "$SRC/tests/sim/frame.py" --edition "$EDITION" --engines "$ENGINES" --version "$VERSION" \
    --banks 0,32 --bank-size 8 --bind 10.77.0.2 --name "$NAME" --meter-ms 100 --keepalive-ms 1000 --reboot-ms 500 \
    --ftp-root "$WORK/ftproot" --ftp-user service --ftp-password Frame-Pass0 \
    --log "$WORK/frame.log" --control "$WORK/ctl.sock" > "$WORK/frame.out" 2>&1 & FRAME=$!
wait_for "$WORK/frame.out" '^READY' 100 || fail "the frame simulator did not start"

own_folders "$WORK/update"
# The update folder: a frame image that passes the image checks (version 4.30 at 24, the
# edition's word at 30), and DSP images of both editions' kinds.
/usr/bin/python3 - "$WORK/update" <<'EOF'
import sys
image = bytearray(b"\x5a" * 70000)
image[24:26] = bytes((4, 30))
image[30:34] = bytes((0x34, 0x56, 0x78, 0x90))
open(sys.argv[1] + "/CND430.CND", "wb").write(image)
open(sys.argv[1] + "/CND420.CND", "wb").write(image)
open(sys.argv[1] + "/DSP1.APK", "wb").write(b"x" * 100)
open(sys.argv[1] + "/DSP1.ARM", "wb").write(b"x" * 100)
EOF
{
    printf '[HostSetup]\r\nWindowSize=SMALL\r\n'
    printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
    printf 'UseSerialPortMask=0\r\nStartPage=Frame\r\nDevice1=%s\r\nNetworkUpdatePath=%s/\r\n' "$NAME" "$WORK/update"
    printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
} > "$XDG_DATA_HOME/Helm/Helm.ini"
printf '[FtpLogin]\r\nFtpUser=service\r\nFtpPassword=Frame-Pass0\r\n' > "$XDG_DATA_HOME/Helm/FtpLogin.ini"
chmod 600 "$XDG_DATA_HOME/Helm/FtpLogin.ini"

start_display 91 1280x1024x24
"$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\([A-Za-z0-9 ]+, found\\)" 150 || fail "the slot did not find the frame"
wait_for "$WORK/frame.log" 'EV 1 midi G 6:127:' 300 || fail "the link did not read the frame's address"
eval "$(xdotool getwindowgeometry --shell "$WID")"
HELM_X=10; HELM_Y=26
click_root 70 30   # the portal: the first slot's ball
sleep 0.7

# The frame page (left of the four engine tabs), its "System" tab, the system page's "Update" tab.
click_root $((640 - 56 * ENGINES - 76 + 20)) 14
sleep 0.3
click_root 20 200
sleep 0.3
click_root 104 258
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_frame_files.png"
# The update page's list: root (233, 177) on, rows 25 high; the "DSP" tab at panel (10, 165).
root_shot 200x75+233+177 "$WORK/frame_rows.png"
click_root 188 252
sleep 0.4
window_shot "$SHOTS/${SHOT_PREFIX}_dsp_files.png"
root_shot 200x75+233+177 "$WORK/dsp_rows.png"
differs "$WORK/frame_rows.png" "$WORK/dsp_rows.png" || fail "the DSP list shows what the frame list showed"
click_root 188 192   # back to "Frame"
sleep 0.4
root_shot 200x75+233+177 "$WORK/frame_rows2.png"
differs "$WORK/frame_rows.png" "$WORK/frame_rows2.png" && fail "the frame list changed"

# A screenshot holds the X server, which delays the pings that cross it: their times are kept
# so that those pings do not count against the program.
probe_shot() {
    local from; from=$(date +%s.%N)
    window_shot "$1"
    echo "$from $(date +%s.%N)" >> "$WORK/shots.txt"
}

# The ping probe runs through the whole upload.
ping_start 50

# The first row ("CND420.CND") selected; "Update SW" at panel (pw - 80, 105); the question's "Yes"
# is the first of two buttons centred below the six lines of text in the page's dialog.
click_root 260 190
click_root 585 200
sleep 0.5
probe_shot "$SHOTS/${SHOT_PREFIX}_question.png"
click_root 337 357

# The reset reboots the frame; back, it installs the control file and the image with progress.
wait_for "$WORK/frame.log" 'EV 1 upload reset' 300 || fail "no reset: $(grep UISetUploadState "$WORK/syslog.txt" | tail -3)"
wait_for "$WORK/syslog.txt" 'UISetUploadState: UPLOAD_STATE_PROGRAMMING' 300 || fail "the frame did not come back"
wait_for "$WORK/syslog.txt" 'fileType:3, type:1, percent:50' 300 || fail "the image was not installed"
probe_shot "$SHOTS/${SHOT_PREFIX}_programming.png"
wait_for "$WORK/syslog.txt" 'UISetUploadState: UPLOAD_STATE_IDLE' 300 || fail "the upload did not end"
sleep 0.5
probe_shot "$SHOTS/${SHOT_PREFIX}_finished.png"
grep -q 'ERROR: SystemPage' "$WORK/syslog.txt" && fail "an upload error"
cmp -s "$WORK/update/CND420.CND" "$WORK/ftproot/CND420.CND" || fail "the image did not reach the frame's file server"
tr -d '\r' < "$WORK/syslog.txt" > "$WORK/states.txt"
for s in INITIALIZING TRANSFERRING STORING REBOOTING WAIT_RECONNECTING RECONNECTING PROGRAMMING PREPARE_RESULT RESULT; do
    grep -q "UISetUploadState: UPLOAD_STATE_$s\$" "$WORK/states.txt" || fail "no state $s"
done
xdotool key Return   # OK on "Finished"
ping_end stop
echo "ui ping: $PING_COUNT answers, longest $PING_MAX ms, $PING_MISSED missed; $(tail -1 "$WORK/ping.txt")"
[ "$PING_COUNT" -gt 100 ] && [ "$PING_MISSED" = 0 ] || fail "pings went unanswered: $(cat "$WORK/ping.txt")"
# Idle here the window answers within about 40 ms; a redraw of a whole dialog in the sanitizer
# build on a busy machine takes up to some 110 ms, more under load; a wait on the frame takes
# seconds (the reset's reconnection 5 s and more, the programming up to 80 s): the bound is half
# the shortest of those.
blocked=$(/usr/bin/python3 - "$WORK/ping.txt" "$WORK/shots.txt" <<'EOF'
import sys
slow = open(sys.argv[1]).read().split("\n")[1].split()[1:]
shots = [tuple(map(float, l.split())) for l in open(sys.argv[2]) if l.strip()]
for item in slow:
    sent, ms = item.split(":")
    sent, ms = float(sent), int(ms)
    if any(a - 0.2 <= sent <= b + 0.2 for a, b in shots):
        continue
    if ms >= 2500:
        print(item)
EOF
)
[ -z "$blocked" ] || fail "the UI thread was blocked (sent:ms): $blocked"

close_helm "$WORK/helm.out"
echo "PASS"
