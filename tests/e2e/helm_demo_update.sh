#!/bin/bash
# A software update in "./helm.sh demo", as a user runs it: with this build's helm under Xvfb, as
# root, the Heron opens from its slot, its "Frame" > "System" > "Setup" > "Update" page offers the
# demo's archive, and "Update SW", "Yes" take it to "Finished": the simulated Heron logs in with the
# run's login, takes the archive's firmware and reboots. The login lives only in files that only the
# user may read; its password is in no log and on no command line. Ctrl+C then ends the demo.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_LIBS=demo_run
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

start_display 351 1280x1024x24 -br
export HOME=$WORK/home
mkdir -p "$HOME"

start_demo_run env HELM_PROGRAM="$HELM" bash "$SRC/helm.sh" demo
wait_for "$WORK/demo.out" 'settings and logs are in ' 300 || fail "the demo did not start its simulators"
FOLDER=$(sed -n 's/.*settings and logs are in //p' "$WORK/demo.out")
LOGS+=("$FOLDER/SysLog.txt" "$FOLDER/net3.log")
poll_until 600 has_lines "$FOLDER/SysLog.txt" 'RebuildDeviceSlots\(\): slot [1-8]: .*, found\)' 8
find_window '^Hv Helm$' 10
HELM_X=10; HELM_Y=26

# The login: one file for the simulators, helm's FtpLogin.ini; both the user's alone.
for file in "$FOLDER/ftp-login" "$FOLDER/data/Helm/FtpLogin.ini"; do
    [ "$(stat -c %a "$file" 2>/dev/null)" = 600 ] || fail "$file is not the user's alone ($(stat -c %a "$file" 2>&1))"
done
PASSWORD=$(sed -n 2p "$FOLDER/ftp-login")
[ ${#PASSWORD} -ge 16 ] || fail "the demo's password is not a long random one"
grep -q "^FtpPasswordOsType2=$PASSWORD" "$FOLDER/data/Helm/FtpLogin.ini" || fail "helm's FtpLogin.ini lacks the unit's password"
ls "$FOLDER/update/"*.hva >/dev/null 2>&1 || fail "the update folder holds no archive"

# Root coordinates (units/heron/HeronBall.cpp, HeronSystemPage.cpp, the Avocet update page): the
# "Frame" tab, the "System" tab below "Routing", the system page's "Setup" tab, its "Update" tab,
# "Update SW" and the question's "Yes". The Heron's slot on the select page is the third.
TAB_FRAME="310 14"; SYSTEM_TAB="26 149"; SETUP_TAB="88 261"; UPDATE_TAB="148 205"
UPDATE_SW="575 211"; YES="263 375"
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
# The log's lines end in CR LF.
until_states() {
    poll_until 900 has_lines "$FOLDER/SysLog.txt" "UISetUploadState: UPLOAD_STATE_$1[[:cntrl:]]*\$" "$2" ||
        fail "no $1 (number $2)"
}

poll_until 600 has_lines "$FOLDER/SysLog.txt" 'HeronSyncTask::RequestStage: REQ_DONE' 1 || fail "the Heron was not read through"
xdotool mousemove $((X + 20 + 45)) $((Y + 300 + 45)) click 1
settle
sleep 1
click_root $TAB_FRAME
click_root $SYSTEM_TAB
click_root $SETUP_TAB
click_root $UPDATE_TAB
sleep 1
window_shot "$SHOTS/helm_demo_update_page.png"
click_root $UPDATE_SW
sleep 1
window_shot "$SHOTS/helm_demo_update_question.png"
click_root $YES
until_states RESULT 1
settle
window_shot "$SHOTS/helm_demo_update_finished.png"
wait_for "$FOLDER/net3.log" 'ftp login helm' 50 || fail "the Heron saw no file-transfer login"
wait_for "$FOLDER/net3.log" 'firmware 0x020500' 50 || fail "the Heron did not take the archive's firmware"
grep -aq 'No file-transfer user name set' "$FOLDER/SysLog.txt" && fail "helm had no file-transfer login"
grep -aq 'UPLOAD_STATE_ERROR' "$FOLDER/SysLog.txt" && fail "the update ended in an error"
for file in "$WORK/demo.out" "$FOLDER"/*.log "$FOLDER"/*.out "$FOLDER/SysLog.txt"; do
    grep -aqF "$PASSWORD" "$file" && fail "the password is written in $file"
done
pgrep -af -- "$PASSWORD" >/dev/null && fail "the password is on a command line"
echo "the Heron updated from the demo's archive"

interrupt_demo
echo "PASS"
