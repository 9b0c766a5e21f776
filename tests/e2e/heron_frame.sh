#!/bin/bash
# The real helm under Xvfb opens a simulated Heron's "Frame" page (tests/sim/avocet_unit.py
# --family heron) in a network namespace of the test's own: in Route mode the on-screen fader
# strips write the routes the unit logs; a route set on the unit redraws the diagram; the remote
# lock covers it; opening the I/O page with the relay bypass set on the unit writes nothing; the
# remote pages' calibration cover writes GPI 3's voltage into its hi threshold unchanged; the setup
# pages (version, network, labels) are looked at; a board switch on the unit brings a 16-channel
# diagram and the AES pages after the next reading. The Hessonite on engine 1 shows its gain meter
# on the Kyanite tab only. The setup page's "Update" page updates the unit from a folder of
# tests/sim/hva_make.py archives to "Finished" with the old and new versions; the unit's store
# result 3, a refused file transfer and a unit that stays down until the power-cycle question each
# end in their dialog with the unit linked again; two log fetches keep both files; the window
# answers pings throughout.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS=ui_ping
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/heron/HeronBall.cpp, HeronSystemPage.cpp, HeronRoutingPage.cpp): the
# "Frame" tab left of E1; in it the routing page from x 62, y 62 with its "Route" button; the
# "System" tab below "Routing", and in the system page the "I/O" tab below "Status".
TAB_ROW=14; TAB_FRAME=310
ROUTE_X=96; ROUTE_Y=407
SYSTEM_TAB_X=26; SYSTEM_TAB_Y=149
IO_TAB_X=88; IO_TAB_Y=149
REMOTE_TAB_Y=205; SETUP_TAB_Y=261
# In the remote and setup pages: their own tab column, the calibration page's buttons.
SUB_TAB_X=148; GPI_TAB_Y=149; CAL_TAB_Y=205; NET_TAB_Y=149; UPDATE_TAB_Y=205; LABELS_TAB_Y=261
CALIBRATE3_X=463; CALIBRATE_Y=336
SET_HI_X=381; SET_HI_Y=263; COVER_OK_X=563; COVER_OK_Y=332
GAP=50x200+478+92   # between the engine blocks and the outputs: lines only, no meters
# The E1 tab, and the Hessonite editor's tab column (units/heron/DeviceAlgoHessoniteBall.cpp).
TAB_E1=360
HESS_TAB_X=90; HESS_MAIN=94; HESS_FORMAT=150; HESS_KYANITE=262
GAIN_AREA=190x56+214+380   # the gain meter below the Kyanite and Limit pages, right of their sub-page tabs

ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || { cp "$WORK/unit.log" "$WORK/syslog.txt" "$SHOTS/" 2>/dev/null; fail "the unit did not see: $1"; }; }
# Clicks on-screen fader strip $1 (0..5) at its top end: the fader's highest value.
fader_top() { xdotool mousemove $((X + 38 + 107 * $1 + 25)) $((Y + 521)) click 1; }

NAME=Hall_Heron_1
mkdir -p "$WORK/ftproot"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family heron --bind 10.77.0.2 --name "$NAME" --board sdi --fill zero \
    --meter-ms 200 --keepalive-ms 1000 --reboot-ms 500 --ftp-root "$WORK/ftproot" --ftp-user helm --ftp-password Unit-Pass0 \
    --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

own_folders "$WORK/update"
# An update folder of one archive whose two records name 2.5.0, build 4321.
/usr/bin/python3 -B "$SRC/tests/sim/hva_make.py" "$WORK/update/heron_250.hva" --entries 2 --set 1:SWVersion=2.5.0 \
    --set 2:SWVersion=2.5.0 --set 1:SVNInfo=r4321 || fail "hva_make.py did not write the archive"
{
    printf '[HostSetup]\r\nWindowSize=LARGE\r\n'
    printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
    printf 'UseSerialPortMask=0\r\nDevice1=%s\r\nNetworkUpdatePath=%s/\r\n' "$NAME" "$WORK/update"
    printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
} > "$XDG_DATA_HOME/Helm/Helm.ini"
printf '[FtpLogin]\r\nFtpUser=helm\r\nFtpPassword=Unit-Pass0\r\nFtpPasswordOsType2=Unit-Pass0\r\n' > "$XDG_DATA_HOME/Helm/FtpLogin.ini"
chmod 600 "$XDG_DATA_HOME/Helm/FtpLogin.ini"

start_helm_slot 92 Heron
wait_for "$WORK/unit.log" 'meter' 150 || fail "the reading did not reach the meters"
settle
click_root 70 30   # the portal: the first slot's ball
settle
click_root $TAB_FRAME $TAB_ROW
settle
for r in "E1 1 1" "E1 2 2" "E2 1 9" "output 1 9" "output 2 10" "output 3 3"; do
    ctl heron-route $r >/dev/null || fail "heron-route $r refused"
done
sleep 1
window_shot "$SHOTS/heron_frame_routing.png"
LOWER_INPUTS=130x60+72+250   # below the 8-channel input block: rows 10..14 of a 16-channel one
root_shot $LOWER_INPUTS "$WORK/inputs_8.png"

# Route mode on E1: fader 4 (the output's source, 0..24) at its top is E2's output 8 (24) for
# output 1; fader 0 (E1 input 1's source, 0..8) at its top is input 8. Both go out as the unit's routes.
click_root $ROUTE_X $ROUTE_Y
settle
window_shot "$SHOTS/heron_frame_route_mode.png"
fader_top 4
unit_saw 'route output 1 = 24'
fader_top 0
unit_saw 'route E1 input 1 = 8'
settle
window_shot "$SHOTS/heron_frame_routes_written.png"

# A route the unit sets redraws the diagram.
root_shot $GAP "$WORK/diagram_before.png"
ctl heron-route output 5 3 >/dev/null || fail "heron-route refused"
until_shot $GAP "$WORK/diagram_before.png" || fail "the unit's route did not redraw the diagram"
window_shot "$SHOTS/heron_frame_unit_route.png"

# The remote lock covers the page, and goes.
root_shot $GAP "$WORK/diagram_open.png"
ctl heron-set 2046 1 >/dev/null || fail "heron-set 2046 refused"
until_shot $GAP "$WORK/diagram_open.png" || fail "the remote lock did not cover the page"
window_shot "$SHOTS/heron_frame_locked.png"
root_shot $GAP "$WORK/diagram_locked.png"
ctl heron-set 2046 0 >/dev/null
until_shot $GAP "$WORK/diagram_locked.png" || fail "the cover did not go with the lock"
click_root $ROUTE_X $ROUTE_Y   # route mode off

# The relay bypass set on the unit while advanced is off: opening the I/O page writes nothing.
ctl heron-set 59 1 >/dev/null || fail "heron-set 59 refused"
sleep 0.5
click_root $SYSTEM_TAB_X $SYSTEM_TAB_Y
settle
window_shot "$SHOTS/heron_frame_status.png"
writes=$(grep -c 'heron-write' "$WORK/unit.log")
click_root $IO_TAB_X $IO_TAB_Y
settle
window_shot "$SHOTS/heron_frame_io_sdi.png"
sleep 1
[ "$(grep -c 'heron-write' "$WORK/unit.log")" = "$writes" ] || fail "opening the I/O page wrote: $(grep 'heron-write' "$WORK/unit.log" | tail -3)"

# The remote pages; the calibration cover puts GPI 3's voltage into its hi threshold unchanged.
click_root $IO_TAB_X $REMOTE_TAB_Y
settle
window_shot "$SHOTS/heron_frame_remote.png"
click_root $SUB_TAB_X $GPI_TAB_Y
settle
window_shot "$SHOTS/heron_frame_remote_gpi.png"
click_root $SUB_TAB_X $CAL_TAB_Y
settle
window_shot "$SHOTS/heron_frame_remote_cal.png"
ctl heron-set 2036 4321 >/dev/null || fail "heron-set 2036 refused"
click_root $CALIBRATE3_X $CALIBRATE_Y
settle
window_shot "$SHOTS/heron_frame_calibration.png"
click_root $SET_HI_X $SET_HI_Y
unit_saw 'heron-write 22\+1'
[ "$(ctl heron-get 22)" = "OK 4321" ] || fail "GPI 3's hi threshold is $(ctl heron-get 22), not its voltage 4321"
click_root $COVER_OK_X $COVER_OK_Y
settle

# The setup pages: version, network and labels.
click_root $IO_TAB_X $SETUP_TAB_Y
settle
window_shot "$SHOTS/heron_frame_version.png"
click_root $SUB_TAB_X $NET_TAB_Y
settle
window_shot "$SHOTS/heron_frame_net.png"
click_root $SUB_TAB_X $LABELS_TAB_Y
settle
window_shot "$SHOTS/heron_frame_labels.png"
click_root $IO_TAB_X $IO_TAB_Y
settle

# The unit comes back with the AES board and newer software: after its reading the I/O page is
# the AES board's and the routing page has 16 channels.
root_shot 576x290+62+62 "$WORK/io_sdi.png"
readings_before=$(grep -ac 'RequestStage: REQ_DONE' "$WORK/syslog.txt")
ctl heron-swap board=aes sw=0x014601 >/dev/null || fail "heron-swap refused"
poll_until 600 has_lines "$WORK/syslog.txt" 'RequestStage: REQ_DONE' $((readings_before + 1)) ||
    fail "the unit was not read again with its AES board"
until_shot 576x290+62+62 "$WORK/io_sdi.png" || fail "the I/O page was not made again for the AES board"
settle
window_shot "$SHOTS/heron_frame_io_aes.png"
click_root $SYSTEM_TAB_X 95   # "Routing"
until_shot $LOWER_INPUTS "$WORK/inputs_8.png" || fail "the routing page was not made again for 16 channels"
window_shot "$SHOTS/heron_frame_routing_16.png"

# The Hessonite on engine 1: the Kyanite tab shows the gain meter below its page (where the
# Format page is bare), and Main hides it again.
ctl heron-algorithm 1 hessonite >/dev/null || fail "heron-algorithm refused"
click_root $TAB_E1 $TAB_ROW
sleep 1
click_root $HESS_TAB_X $HESS_MAIN
settle
root_shot $GAIN_AREA "$WORK/main_gain_area.png"
click_root $HESS_TAB_X $HESS_KYANITE
until_shot $GAIN_AREA "$WORK/main_gain_area.png" || fail "the Kyanite page did not change the gain meter's area"
settle
window_shot "$SHOTS/heron_frame_hessonite_kyanite.png"
root_shot $GAIN_AREA "$WORK/kyanite_gain_area.png"
[ "$(spread "$WORK/kyanite_gain_area.png")" -gt 20 ] || fail "the Kyanite page shows no gain meter"
click_root $HESS_TAB_X $HESS_FORMAT
settle
window_shot "$SHOTS/heron_frame_hessonite_format.png"
root_shot $GAIN_AREA "$WORK/format_gain_area.png"
[ "$(spread "$WORK/format_gain_area.png")" -le 20 ] || fail "the Format page shows the gain meter"
click_root $HESS_TAB_X $HESS_MAIN
settle
window_shot "$SHOTS/heron_frame_hessonite_main.png"
root_shot $GAIN_AREA "$WORK/main_gain_area_again.png"
differs "$WORK/main_gain_area_again.png" "$WORK/main_gain_area.png" && fail "the Main page kept the gain meter"

# The software update (device/avocet/AvocetUpdatePage.cpp): "Update SW" and "Get Syslog" at the
# panel's right; the question's "Yes". Return answers a dialog's single OK once the pointer has
# moved over the dialog (keys go to the widget under the pointer).
UPDATE_SW_X=575; UPDATE_SW_Y=211; SYSLOG_X=575; SYSLOG_Y=371
YES_X=263; YES_Y=375
# The log's lines end in CR LF.
until_states() {
    poll_until 600 has_lines "$WORK/syslog.txt" "UISetUploadState: UPLOAD_STATE_$1[[:cntrl:]]*\$" "$2" || fail "no $1 (number $2)"
}
readings() { grep -ac 'RequestStage: REQ_DONE' "$WORK/syslog.txt"; }
answer_ok() { xdotool mousemove_relative 2 2; settle; xdotool key Return; settle; xdotool mousemove_relative -- -2 -2; }
# The link has read the unit again since there were $1 readings.
linked_again() {
    poll_until 600 has_lines "$WORK/syslog.txt" 'RequestStage: REQ_DONE' $(($1 + 1)) || fail "the unit was not linked again after $2"
}
# After a failed update the unit is read again behind the ball's "Retrieving data" message, which
# takes the clicks it covers and leaves a few ticks after the reading; and the page lets a press of
# "Update SW" go unanswered while it still winds down the last upload. So wait until the page
# shows plain again (as before the first update), then press until the question covers it.
QUESTION_AREA=340x200+190+70
update_yes() {
    local n
    until_shot $QUESTION_AREA "$WORK/plain_page.png" same || fail "the last dialog stayed over the page"
    for n in 1 2 3 4 5 6 7 8 9 10; do
        click_root $UPDATE_SW_X $UPDATE_SW_Y
        settle
        shot_differs $QUESTION_AREA "$WORK/plain_page.png" && break
        [ "$n" = 10 ] && fail "Update SW asked nothing"
        nap 0.5
    done
    window_shot "$SHOTS/heron_update_$1_question.png"
    click_root $YES_X $YES_Y
}
click_root $TAB_FRAME $TAB_ROW
settle
click_root $SYSTEM_TAB_X $SYSTEM_TAB_Y
settle
click_root $IO_TAB_X $SETUP_TAB_Y
settle
click_root $SUB_TAB_X $UPDATE_TAB_Y
settle
window_shot "$SHOTS/heron_update_page.png"
root_shot $QUESTION_AREA "$WORK/plain_page.png"
ping_start 900
readings_before=$(readings)
update_yes finished
until_states RESULT 1
settle
window_shot "$SHOTS/heron_update_finished.png"
unit_saw 'firmware 0x020500 svn 4321'
[ "$(readings)" -gt "$readings_before" ] || fail "the result came before the unit was read again"
answer_ok
settle
ctl reply hvupload 4 status=3 once >/dev/null || fail "reply refused"
readings_before=$(readings)
update_yes store3
until_states ERROR 1
settle
window_shot "$SHOTS/heron_update_store_refused.png"
answer_ok
linked_again "$readings_before" "the refused store"
ctl ftp-fail on >/dev/null || fail "ftp-fail refused"
readings_before=$(readings)
update_yes transfer
until_states ERROR 2
settle
window_shot "$SHOTS/heron_update_transfer_refused.png"
ctl ftp-fail off >/dev/null
answer_ok
linked_again "$readings_before" "the refused transfer"
# The unit stays down past the power-cycle question; after OK the unit is powered up again (its
# reboot ends) and the page finds it again.
ctl reboot-ms 600000 >/dev/null || fail "reboot-ms refused"
readings_before=$(readings)
update_yes down
until_states USER_REBOOTING 1
settle
window_shot "$SHOTS/heron_update_power_cycle.png"
answer_ok
settle
window_shot "$SHOTS/heron_update_reconnecting.png"
ctl reboot-end >/dev/null || fail "reboot-end refused: the unit was not down"
until_states RESULT 2
linked_again "$readings_before" "the power cycle"
settle
window_shot "$SHOTS/heron_update_down_finished.png"
answer_ok
ctl reboot-ms 500 >/dev/null

# Two fetches of the unit's log on one day: counters 0000 and 0001.
for n in 0000 0001; do
    click_root $SYSLOG_X $SYSLOG_Y
    poll_until 300 eval 'ls "$WORK/update/"*" $n syslog.txt" >/dev/null 2>&1' || fail "no log file with counter $n"
    settle
    window_shot "$SHOTS/heron_update_syslog_$n.png"
    answer_ok
    settle
done
ping_end stop
ping_check 5000 "during the update and the log fetches"
echo "pings during the update: $PING_COUNT, the slowest answered in $PING_MAX ms"
close_helm "$WORK/helm.out"
echo "PASS"
