#!/bin/bash
# The real helm under Xvfb opens a simulated Osprey's "Setup" pages (tests/sim/avocet_unit.py
# --family osprey) in a network namespace of the test's own. "Version": "Update Version Info" fetches
# "VersionInfo.txt" from a python3 -m http.server (the file arrives unchanged, the page shows its date
# and the new-version marks), then with the server gone "Web connection failed" with its warning.
# "Net": an invalid address is refused with its message and nothing is written; an address typed with
# blanks is accepted, confirmed, the unit rebooted and linked again at it. "Labels": a label typed for
# input 2 reaches the unit and shows on the routing page. "Update": an update from a
# tests/sim/hva_make.py archive (arriving unchanged) through its progress to "Finished"; "Get
# Syslog" twice stores the unit's log as 0000 and 0001. The window answers pings throughout.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="ui_ping unit_software unit_system"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need cmp

# Root coordinates (units/osprey/OspreyBall.h, device/avocet/AvocetUnitFramePage.cpp,
# AvocetSystemContainer.cpp and the setup pages under it): the "Frame" tab, its "Routing" and
# "System" tabs, the system page's "Setup" tab and the setup page's own column (Version, Net,
# Update, Labels).
FRAME_TAB="487 27"; ROUTING_TAB="32 95"; SYSTEM_TAB="32 151"; SETUP_TAB="94 263"
VERSION_TAB="148 93"; NET_TAB="148 149"; UPDATE_TAB="148 205"; LABELS_TAB="148 261"
# The version page's "Update Version Info" and its dialog's warning sign; the net page's address
# field, the keypad's "Clear" and its dialog's "Yes"; the labels page's input list (row 0) and name
# field; the update page's "Update SW" and "Get Syslog" and the device dialog's "Yes".
VERSION_INFO="230 392"; PAGE_SIGN="303 185"
IP_FIELD="280 192"; KEYPAD_CLEAR="399 306"; NET_YES="356 329"; NET_OK="416 287"; NET_SIGN="308 194"
INPUT_ROW1="260 193"; LABEL_FIELD="300 97"
UPDATE_SW="585 211"; SYSLOG="585 371"; YES="263 375"
PAGE=560x330+72+66
# The routing page's "Labels" button and its input block.
ROUTE_LABELS="157 407"; INPUT_BLOCK=130x140+72+92

ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
net_writes() { grep -acE 'EV hvmsg.* net ' "$WORK/unit.log"; }

NAME=Stage_Osprey_1
ip addr add 10.77.0.9/24 brd 10.77.0.255 dev v1    # where the unit comes up after its new address
software_files
start_unit osprey --board sdi --sw-version 0x010800 --reboot-ms 500 \
    --ftp-root "$WORK/ftproot" --ftp-user helm --ftp-password Unit-Pass0

# The unit runs 1.8.0 (software that takes 16 channels); the served version-info file names 1.9.0
# as the latest, the archive carries it.
mkdir -p "$WORK/web"
printf 'DATE 2026.05.04\r\nHeron 9.0.0; 9.00.00; 9.00.00;\r\nOsprey 1.0.2; 1.09.00; 1.09.00;\r\n' > "$WORK/web/VersionInfo.txt"
/usr/bin/python3 -B -m http.server 8765 --bind 127.0.0.1 --directory "$WORK/web" > "$WORK/web.log" 2>&1 & WEB=$!
stop_at_exit WEB
/usr/bin/python3 -B "$SRC/tests/sim/hva_make.py" "$WORK/update/osprey_190.hva" --entries 2 --set 1:SWVersion=1.9.0 \
    --set 2:SWVersion=1.9.0 --set 1:SVNInfo=r4321 || fail "hva_make.py did not write the archive"
software_home DEBUGSERVER
# The version-info file's address joins the host's section.
{
    printf '[HostSetup]\r\nVersionInfoURL=http://127.0.0.1:8765/VersionInfo.txt\r\n'
    tail -n +2 "$XDG_DATA_HOME/Helm/Helm.ini"
} > "$WORK/Helm.ini" && mv "$WORK/Helm.ini" "$XDG_DATA_HOME/Helm/Helm.ini"
poll_until 50 eval '(: > /dev/tcp/127.0.0.1/8765) 2>/dev/null' || fail "the version-info server did not start"

start_helm_slot 95 Osprey
poll_until 300 grep -aq 'RequestStage: REQ_DONE' "$WORK/syslog.txt" || fail "the unit was not read"
ping_start 900
click_root 70 30   # the portal: the first slot's ball
sleep 0.7
open_setup_tab
click_root $VERSION_TAB
sleep 0.7
window_shot "$SHOTS/osprey_setup_version.png"
root_shot $PAGE "$WORK/version.png"
[ "$(spread "$WORK/version.png")" -gt 20 ] || fail "the version page is empty"

# "Update Version Info" with the server: the file arrives as served, no warning, the date shows.
click_root $VERSION_INFO
sleep 1
window_shot "$SHOTS/osprey_setup_version_fetched.png"
poll_until 100 cmp -s "$WORK/web/VersionInfo.txt" "$XDG_DATA_HOME/Helm/VersionInfo.txt" ||
    fail "the version-info file did not arrive"
grep -q 'GET /VersionInfo.txt' "$WORK/web.log" || fail "the server saw no request"
no_sign_at $PAGE_SIGN || fail "the fetch showed a warning"
answer_ok
sleep 0.5
window_shot "$SHOTS/osprey_setup_version_marks.png"
root_shot $PAGE "$WORK/version_marks.png"
differs "$WORK/version_marks.png" "$WORK/version.png" || fail "the fetched file changed nothing on the page"

# The server gone: "Web connection failed" with its warning sign.
kill "$WEB"; wait "$WEB" 2>/dev/null
click_root $VERSION_INFO
poll_until 100 sign_at $PAGE_SIGN || fail "no warning without the server"
window_shot "$SHOTS/osprey_setup_version_failed.png"
answer_ok
sleep 0.5

# The network page: an invalid address is refused and writes nothing.
click_root $NET_TAB
sleep 0.7
window_shot "$SHOTS/osprey_setup_net.png"
writes=$(net_writes)
click_root $IP_FIELD
sleep 0.5
window_shot "$SHOTS/osprey_setup_net_keypad.png"
click_root $KEYPAD_CLEAR
xdotool type --delay 80 "127.0.0.1"
sleep 0.3
window_shot "$SHOTS/osprey_setup_net_typed.png"
xdotool key Return
sleep 0.5
window_shot "$SHOTS/osprey_setup_net_invalid.png"
poll_until 50 sign_at $NET_SIGN || fail "the invalid address showed no warning"
click_root $NET_OK
sleep 0.5
[ "$(net_writes)" = "$writes" ] || fail "the invalid address wrote: $(grep -a 'EV hvmsg' "$WORK/unit.log" | tail -3)"

# An address typed with blanks: asked, written, the reboot, and the link at the new address.
click_root $IP_FIELD
sleep 0.5
click_root $KEYPAD_CLEAR
xdotool type --delay 80 " 10.77. 0.9 "
xdotool key Return
sleep 0.7
window_shot "$SHOTS/osprey_setup_net_question.png"
unit_moved_to_new_address $NET_YES osprey_setup

# The labels page: input 2's label reaches the unit and the routing page.
open_setup_tab
click_root $LABELS_TAB
sleep 0.7
root_shot $PAGE "$WORK/labels.png"
window_shot "$SHOTS/osprey_setup_labels_8.png"
click_root $INPUT_ROW1
click_root $LABEL_FIELD
sleep 0.5
xdotool type --delay 50 "Vox Two"
xdotool key Return
unit_saw 'text label input 2 = "Vox Two"'
sleep 0.7
window_shot "$SHOTS/osprey_setup_labels.png"
click_root $FRAME_TAB
sleep 0.5
click_root $ROUTING_TAB
sleep 1
root_shot $INPUT_BLOCK "$WORK/inputs_meters.png"
click_root $ROUTE_LABELS
sleep 1
window_shot "$SHOTS/osprey_setup_routing_label.png"
root_shot $INPUT_BLOCK "$WORK/inputs_labels.png"
differs "$WORK/inputs_labels.png" "$WORK/inputs_meters.png" || fail "the routing page's labels did not show"

# The update through its progress to "Finished", then the log fetched twice.
open_setup_tab
click_root $UPDATE_TAB
sleep 0.7
window_shot "$SHOTS/osprey_setup_update.png"
update_unit osprey_setup
unit_saw 'firmware 0x010900 svn 4321'
cmp -s "$WORK/update/osprey_190.hva" "$WORK/ftproot/osprey_190.hva" || fail "the archive reached the unit changed"
fetch_syslog osprey_setup
[[ $LOG_NAME == "Osprey "* ]] || fail "the log was stored as $LOG_NAME"
click_root $SYSLOG
poll_until 300 eval 'ls "$WORK/update/"*" 0001 syslog.txt" >/dev/null 2>&1' || fail "no second log file"
sleep 1
window_shot "$SHOTS/osprey_setup_syslog_second.png"
answer_ok
[ "${LOG_NAME/ 0000 / 0001 }" = "$(basename "$(ls "$WORK/update/"*" 0001 syslog.txt")")" ] ||
    fail "the second log is not the first's name with 0001"
ping_end stop
ping_check 5000 "throughout the setup pages"
echo "pings: $PING_COUNT, the slowest answered in $PING_MAX ms"
close_helm "$WORK/helm.out"
echo "PASS"
