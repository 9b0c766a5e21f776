#!/bin/bash
# The real helm under Xvfb opens a simulated Ibis at 96 kHz (tests/sim/avocet_unit.py --family ibis)
# in a network namespace of the test's own. The "Library" tab idles the faders the MADI routing
# page had set, and they come back when that page shows again; recalling a scene preset there shows the
# unit's 96 kHz warning, an engine preset's recall loads without one. On the "Frame" page's "Setup":
# "Reset to Defaults" and Yes write 10001; the "Update" page updates the unit to "Finished" and "Get
# Syslog" stores the unit's log; the "Net" page takes a new address on the numeric keypad, reboots
# the unit and links to it again at that address.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="unit_slot unit_system"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need cmp

# Root coordinates (units/ibis/IbisBall.cpp, device/avocet/AvocetLibraryBasePage.cpp,
# AvocetVersionPage.cpp, AvocetUpdatePage.cpp).
E1_TAB="500 27"; LIBRARY_TAB="355 27"; FRAME_TAB="431 27"; SYSTEM_TAB="32 205"; SETUP_TAB="94 205"
SCENE_BUTTON="97 107"; E1_BUTTON="90 219"; FACTORY="174 107"; RECALL="396 107"; FIRST_PRESET="490 174"
VERSION_TAB="152 94"; NET_TAB="152 150"; UPDATE_TAB="152 206"; RESET="574 390"
YES="325 357"; UPDATE_YES="263 375"; UPDATE_SW="${UPDATE_SW:-585 208}"; SYSLOG="${SYSLOG:-585 368}"
# The network page's address field, the keypad's "Clear" and the page's own questions' "Yes".
IP_FIELD="280 194"; KEYPAD_CLEAR="${KEYPAD_CLEAR:-400 308}"; NET_YES="${NET_YES:-357 316}"
# The six on-screen fader strips below the device.
STRIPS="600x180+20+500"

unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || fail "the unit did not see: $1"; }
until_states() {
    poll_until 600 has_lines "$WORK/syslog.txt" "UISetUploadState: UPLOAD_STATE_$1[[:cntrl:]]*\$" "$2" || fail "no $1 (number $2)"
}
answer_ok() { xdotool mousemove_relative 2 2; settle; xdotool key Return; settle; xdotool mousemove_relative -- -2 -2; }
# A click waits until the window has handled it and painted.
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }

NAME=Hall_Ibis_1
ip addr add 10.77.0.9/24 brd 10.77.0.255 dev v1    # where the unit comes up after its new address
mkdir -p "$WORK/ftproot"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family ibis --bind 10.77.0.2 --name "$NAME" --sample-rate 96 \
    --meter-ms 200 --keepalive-ms 1000 --reboot-ms 500 --ftp-root "$WORK/ftproot" --ftp-user helm \
    --ftp-password Unit-Pass0 --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

unit_home E1 10.77.0.2 "$NAME"
mkdir -p "$WORK/update"
sed -i "s|^UseSerialPortMask=0\r\$|UseSerialPortMask=0\r\nNetworkUpdatePath=$WORK/update/\r|" "$XDG_DATA_HOME/Helm/Helm.ini"
/usr/bin/python3 -B "$SRC/tests/sim/hva_make.py" "$WORK/update/ibis_160.hva" --entries 2 --set 1:SWVersion=1.6.0 \
    --set 2:SWVersion=1.6.0 --set 1:SVNInfo=r4321 || fail "hva_make.py did not write the archive"
printf '[FtpLogin]\r\nFtpUser=helm\r\nFtpPassword=Unit-Pass0\r\nFtpPasswordOsType2=Unit-Pass0\r\n' > "$XDG_DATA_HOME/Helm/FtpLogin.ini"
chmod 600 "$XDG_DATA_HOME/Helm/FtpLogin.ini"

start_helm_slot 96 Ibis
poll_until 300 grep -aqE 'Ibis ?SyncTask::RequestStage: REQ_DONE' "$WORK/syslog.txt" || fail "the unit was not read"
click_root 70 30   # the portal: the first slot's ball
settle
window_shot "$SHOTS/ibis_library_e1.png"

# The MADI routing page sets the faders; the library idles all six.
click_root $FRAME_TAB
settle
window_shot "$SHOTS/ibis_library_routing_faders.png"
root_shot $STRIPS "$WORK/strips_routing.png"
click_root $LIBRARY_TAB
settle
window_shot "$SHOTS/ibis_library_shown.png"
root_shot $STRIPS "$WORK/strips_library.png"
differs "$WORK/strips_library.png" "$WORK/strips_routing.png" || fail "the library left the faders as they were"

# A scene recall at 96 kHz: the unit refuses it with 3, the page says why.
click_root $SCENE_BUTTON
settle
click_root $FACTORY
settle
click_root $FIRST_PRESET
click_root $RECALL
poll_until 50 sign_at 156 192 || fail "the scene recall at 96 kHz showed no warning"
settle
window_shot "$SHOTS/ibis_library_scene_96k.png"
answer_ok
# An engine preset loads: no warning.
recalls=$(grep -ac 'preset-command 19 ' "$WORK/unit.log")
click_root $E1_BUTTON
settle
click_root $FIRST_PRESET
window_shot "$SHOTS/ibis_library_engine.png"
click_root $RECALL
poll_until 50 has_lines "$WORK/unit.log" 'preset-command 19 ' $((recalls + 1)) || fail "the engine recall did not reach the unit"
sleep 1
window_shot "$SHOTS/ibis_library_engine_recalled.png"
no_sign_at 156 192 || fail "the engine recall showed a warning"
# The routing page again: the faders come back as they were.
click_root $FRAME_TAB
settle
root_shot $STRIPS "$WORK/strips_back.png"
differs "$WORK/strips_back.png" "$WORK/strips_routing.png" && fail "the faders did not come back from the library"
window_shot "$SHOTS/ibis_library_faders_back.png"
# The setup pages: the reset writes 10001, an update to "Finished", a syslog.
click_root $SYSTEM_TAB
settle
click_root $SETUP_TAB
settle
window_shot "$SHOTS/ibis_software_setup.png"
click_root $VERSION_TAB
settle
window_shot "$SHOTS/ibis_software_version.png"
click_root $RESET
settle
window_shot "$SHOTS/ibis_software_reset.png"
click_root $YES
unit_saw 'defaults at the next start'
settle
window_shot "$SHOTS/ibis_software_reset_done.png"
answer_ok
click_root $UPDATE_TAB
settle
window_shot "$SHOTS/ibis_software_update.png"
click_root $UPDATE_SW
settle
window_shot "$SHOTS/ibis_software_question.png"
click_root $UPDATE_YES
until_states RESULT 1
settle
window_shot "$SHOTS/ibis_software_finished.png"
unit_saw 'firmware 0x010600 svn 4321'
answer_ok
settle
click_root $SYSLOG
poll_until 300 eval 'ls "$WORK/update/"*" 0000 syslog.txt" >/dev/null 2>&1' || fail "no log file"
settle
window_shot "$SHOTS/ibis_software_syslog.png"
answer_ok
stored=$(ls "$WORK/update/"*" 0000 syslog.txt")
cmp -s "$stored" "$WORK/ftproot/syslog.txt" || fail "the stored log differs from the unit's"

# The network page: a new address on the keypad, the reboot, and the link at the new address.
click_root $NET_TAB
settle
window_shot "$SHOTS/ibis_net.png"
click_root $IP_FIELD
settle
window_shot "$SHOTS/ibis_net_keypad.png"
click_root $KEYPAD_CLEAR   # the keypad starts from the field's text
xdotool type --delay 80 "10.77.0.9"
xdotool key Return
settle
window_shot "$SHOTS/ibis_net_question.png"
click_root $NET_YES
settle
window_shot "$SHOTS/ibis_net_reboot_question.png"
relinked_at_new_address $NET_YES ibis
unit_saw 'reboot requested'
close_helm "$WORK/helm.out"
echo "PASS"
