#!/bin/bash
# The real helm, with the Avocet test family in the Heron family's place (helm_test_avocet), under
# Xvfb opens a simulated unit (tests/sim/avocet_unit.py) found in a network namespace of the
# test's own: the status bar, the engine pages, the library and the bank page; through the
# library it recalls a preset, stores one under a name typed on the keyboard and deletes one; on
# the bank page it copies the user bank to a file and, after deleting the bank on the unit (which
# is asked for its bank list again), back into it and out again to the same bytes, through the
# unit's file-transfer service (pyftpdlib). The simulated unit sees each command. Screenshots of
# every page, the routing page's among them.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_PROGRAM=tests/helm_test_avocet E2E_SIMS=UNIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# The page geometry of the test family's ball (tests/device/avocet/TestAvocetUnit.h), in root
# coordinates: the page row at the top right, the library's sub-page tabs on its side panel, and in
# a preset page the preset list's rows (34 high) and the action button.
TAB_E1=548; TAB_E2=604; TAB_LIBRARY=482; TAB_ROUTING=406; TAB_ROW=14
SUB_X=30; SUB_RECALL=90; SUB_STORE=146; SUB_DELETE=202; SUB_BANK=258
ROW_X=420; ROW_0=174
ACTION_X=390; ACTION_Y=100
NAME_X=170; NAME_Y=100
YES_X=290; YES_Y=340   # the question's "Yes"
FROM_BANK_X=172; FROM_FILE_X=232; FROM_FILE_Y=162; FROM_FILE_ROW_X=260; TO_BANK_X=470; TO_BANK_Y=219
BANK_DELETE_X=610; BANK_DELETE_Y=393; COPY_X=610; COPY_Y=162

ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
# True when the area $1 of file $2 holds more than one flat colour (a text or a picture on it).
has_ink() { [ "$(spread "$2" "$1")" -gt 20 ]; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.3; }
# Waits (5 s) for a line of the unit's log matching $1.
unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || fail "the unit did not see: $1"; }

NAME=LabA_Heron_1
mkdir -p "$WORK/unitfs"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --bind 10.77.0.2 --name "$NAME" --meter-ms 200 \
    --keepalive-ms 1000 --log "$WORK/unit.log" --control "$WORK/ctl.sock" \
    --ftp-root "$WORK/unitfs" --ftp-user unit-user --ftp-password unit-password > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

own_folders
{
    printf '[HostSetup]\r\nWindowSize=SMALL\r\n'
    printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
    printf 'UseSerialPortMask=0\r\nDevice1=%s\r\n' "$NAME"
    printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
} > "$XDG_DATA_HOME/Helm/Helm.ini"
# The program's file-transfer login for the unit, readable only by the user.
( umask 077; printf '[FtpLogin]\r\nFtpUser=unit-user\r\nFtpPassword=unit-password\r\nFtpPasswordOsType2=unit-password\r\n' \
    > "$XDG_DATA_HOME/Helm/FtpLogin.ini" )
PRESETS="$XDG_DATA_HOME/Helm/Test Presets"

start_helm_slot 91
# The unit's banks and presets have been asked for once the link runs.
unit_saw 'preset-header 0 1 0'
click_root 70 30   # the portal: the first slot's ball
sleep 0.7
window_shot "$SHOTS/avocet_engine_e1.png"
# The status bar: the unit's name and the clock right of the slot portal.
root_shot 640x60+0+0 "$WORK/status.png"
has_ink 170x28+150+2 "$WORK/status.png" || fail "the status bar shows no name"
has_ink 120x24+150+34 "$WORK/status.png" || fail "the status bar shows no clock"
click_root $TAB_E2 $TAB_ROW
window_shot "$SHOTS/avocet_engine_e2.png"

# The library: the Recall page lists the user bank's first group; recall its first preset.
click_root $TAB_LIBRARY $TAB_ROW
click_root $SUB_X $SUB_RECALL
sleep 0.5
window_shot "$SHOTS/avocet_recall.png"
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
unit_saw 'preset-command 19 0 1 0 0'

# Store into the second place under a typed name: "Name" opens the keyboard, Enter takes the name.
click_root $SUB_X $SUB_STORE
sleep 0.5
click_root $ROW_X $((ROW_0 + 34))
ROW_1_AREA=270x30+$((ROW_X - 50))+$((ROW_0 + 34 - 15))
root_shot $ROW_1_AREA "$WORK/row1_empty.png"
click_root $NAME_X $NAME_Y
sleep 0.5
window_shot "$SHOTS/avocet_store_keyboard.png"
xdotool type --delay 50 "Night Mix"
xdotool key Return
sleep 0.3
click_root $ACTION_X $ACTION_Y
unit_saw 'preset-command 20 0 1 0 1'
unit_saw 'preset-command 22 0 1 0 1'
until_shot $ROW_1_AREA "$WORK/row1_empty.png" || fail "the stored preset's row did not change"
window_shot "$SHOTS/avocet_store.png"

# Delete the first preset: the page asks, "Yes" deletes it on the unit.
click_root $SUB_X $SUB_DELETE
sleep 0.5
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
sleep 0.3
window_shot "$SHOTS/avocet_delete_question.png"
click_root $YES_X $YES_Y
unit_saw 'preset-command 21 0 1 0 0'
sleep 1
window_shot "$SHOTS/avocet_delete.png"

# The bank page: the user bank to a new file named on the keyboard, through the unit's bank file
# and its file-transfer service.
click_root $SUB_X $SUB_BANK
sleep 0.5
window_shot "$SHOTS/avocet_bank.png"
# Copies the user bank into the new file $1.tsc (bank-to-file mode, the new-file row).
bank_to_new_file() {
    local cleanups
    cleanups=$(grep -c 'cmd=2' "$WORK/unit.log")
    click_root $FROM_BANK_X $FROM_FILE_Y
    click_root $TO_BANK_X $TO_BANK_Y
    click_root $COPY_X $COPY_Y
    sleep 0.5
    window_shot "$SHOTS/avocet_bank_keyboard_$1.png"
    xdotool type --delay 50 "$1"
    xdotool key Return
    sleep 0.3
    click_root $YES_X $YES_Y
    wait_for "$PRESETS/$1.tsc" '<' 100 || fail "no bank file $1"
    poll_until 50 has_lines "$WORK/unit.log" 'cmd=2' $((cleanups + 1))
    sleep 1   # the page leaves the upload mode and reads the folder again
}
bank_to_new_file Kept
unit_saw 'bank-command type=0 id=1 number=0 cmd=0'
unit_saw 'bank-command type=0 id=1 number=0 cmd=2'
KEPT=$(sha256sum < "$PRESETS/Kept.tsc")
sleep 0.5
window_shot "$SHOTS/avocet_bank_to_file.png"

# In file-to-bank mode "Delete" deletes the user bank on the unit, whose bank list the family
# then asks for again.
click_root $FROM_FILE_X $FROM_FILE_Y
click_root $TO_BANK_X $TO_BANK_Y
asked=$(grep -c 'bank-info 0 1 0' "$WORK/unit.log")
click_root $BANK_DELETE_X $BANK_DELETE_Y
sleep 0.3
window_shot "$SHOTS/avocet_bank_delete_question.png"
click_root $YES_X $YES_Y
unit_saw 'bank-command type=0 id=1 number=0 cmd=3'
poll_until 50 has_lines "$WORK/unit.log" 'bank-info 0 1 0' $((asked + 1)) || fail "the bank list was not asked for again"
sleep 0.5
window_shot "$SHOTS/avocet_bank_deleted.png"

# The file back into the emptied bank, then the bank into a second file: the same bytes.
click_root $FROM_FILE_ROW_X $TO_BANK_Y
click_root $TO_BANK_X $TO_BANK_Y
click_root $COPY_X $COPY_Y
sleep 0.3
window_shot "$SHOTS/avocet_file_to_bank_question.png"
click_root $YES_X $YES_Y
unit_saw 'bank-command type=0 id=1 number=0 cmd=1'
sleep 1
bank_to_new_file Again
[ "$(sha256sum < "$PRESETS/Again.tsc")" = "$KEPT" ] || fail "the bank came back changed: $(diff "$PRESETS/Kept.tsc" "$PRESETS/Again.tsc")"
window_shot "$SHOTS/avocet_bank_round_trip.png"

# The routing page: the input, engine and output blocks and the test family's routes between them.
click_root $TAB_ROUTING $TAB_ROW
sleep 0.5
window_shot "$SHOTS/avocet_routing.png"
root_shot 640x300+0+90 "$WORK/routing.png"
has_ink 560x280+40+10 "$WORK/routing.png" || fail "the routing page shows no diagram"

close_helm "$WORK/helm.out"
echo "PASS"
