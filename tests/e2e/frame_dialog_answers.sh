#!/bin/bash
# The real helm under Xvfb and a simulated Condor GEN2 frame (tests/sim/frame.py) in a network
# namespace of the test's own: answers clicked in the frame ball's own dialog reach the state words.
# The program starts before the frame: the ball shows the not-detected dialog, whose "Detect" finds
# the frame once it is up and the link runs. On engine 1's log page a dump of the loudness log ends
# in the question "Show the log header?": "Yes" shows the header and its "OK" closes it; the next
# dump's "No" declines. A second slot names a frame that never answers: its "Remove" frees the
# slot in the settings and brings back the controller pages.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condorgen2 FAMILY_TAG=CondorGEN2 ENGINES=2 VERSION=5.51 SHOT_PREFIX=frame_dialog FRAME_LATE=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"

GHOST=LabB_CondorGEN2_2
frame_ball_prepare() {
    local ini="$XDG_DATA_HOME/Helm/Helm.ini"
    sed -i "s|^Device1=.*\r\$|&\nDevice2=$GHOST\r\nNetworkGaugeLogPath=$WORK/logs/\r|" "$ini"
    mkdir -p "$WORK/logs" "$WORK/framefs"
    # The program's file-transfer login for the frame, readable only by the user.
    ( umask 077; printf '[FtpLogin]\r\nFtpUser=frame-user\r\nFtpPassword=frame-password\r\nFtpPasswordOsType2=frame-password\r\n' \
        > "$XDG_DATA_HOME/Helm/FtpLogin.ini" )
    FRAME_SIM_ARGS="--banks 0 --bank-size 1 --gauge-log-seconds 5 --ftp-port 21 --ftp-root $WORK/framefs"
    FRAME_SIM_ARGS+=" --ftp-user frame-user --ftp-password frame-password"
}
# Root coordinates of the dialog buttons and of engine 1's page.
DETECT="263 305"; REMOVE="383 305"; YES="263 347"; NO="383 347"; OK="323 389"
LOG_TAB="28 151"; DUMP="594 132"; PAGE_YES="293 385"
PORTAL="50 20"; SLOT_2="70 220"

syslog_count() { grep -c "$1" "$WORK/syslog.txt" 2>/dev/null || true; }
# True when the syslog holds more than $2 lines matching $1 (a basic pattern).
syslog_above() { [ "$(syslog_count "$1")" -gt "$2" ]; }
# Waits (20 s times PATIENCE) until the syslog holds more than $2 lines matching $1.
syslog_more() { poll_until 200 syslog_above "$1" "$2"; }

frame_ball_start
frame_ball_open
window_shot "$SHOTS/${SHOT_PREFIX}_not_detected.png"

# Detect while the frame is still down: nothing found, the dialog stays.
click_root $DETECT
wait_for "$WORK/syslog.txt" "HelmBall::DiscoverDevices\\(\\)" 1 && fail "a device was found before the frame was up"
frame_sim_start
click_root $DETECT
wait_for "$WORK/syslog.txt" "HelmBall::DiscoverDevices\\(\\): $NAME " 100 || fail "Detect did not find the frame"
wait_for "$WORK/frame.log" ' J 0x' 300 || fail "the link did not run after Detect"
sleep 1
window_shot "$SHOTS/${SHOT_PREFIX}_detected.png"

# Engine 1 runs the loudness meter; its log page dumps the log.
ctl param 1 0 32 46 >/dev/null || fail "ctl param"
sleep 1
click_root $LOG_TAB
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_log_page.png"
dump() {
    click_root $DUMP
    sleep 0.4
    click_root $PAGE_YES
    syslog_more "UPLOAD_GAUGELOG_STATE_RESULT\|UPLOAD_GAUGELOG_STATE_IDLE" "$1" || fail "the dump did not end"
    sleep 0.5
}
idle=$(syslog_count "UPLOAD_GAUGELOG_STATE_IDLE")
dump "$idle"
window_shot "$SHOTS/${SHOT_PREFIX}_question.png"
click_root $YES
wait_for "$WORK/syslog.txt" "GAUGELOG_STATE_DISPLAY_LOG" 50 || fail "Yes did not reach the log state"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_header.png"
click_root $OK
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_header_closed.png"

idle=$(syslog_count "UPLOAD_GAUGELOG_STATE_IDLE")
dump "$idle"
idle=$(syslog_count "UPLOAD_GAUGELOG_STATE_IDLE")
click_root $NO
syslog_more "UPLOAD_GAUGELOG_STATE_IDLE" "$idle" || fail "No did not reach the log state"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_declined.png"
ls "$WORK/logs"/*.txt >/dev/null 2>&1 || fail "no log file stored"

# The portal's controller pages, then the second slot: the frame that never answers.
click_root $PORTAL
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_portal.png"
click_root $SLOT_2
sleep 0.7
window_shot "$SHOTS/${SHOT_PREFIX}_ghost.png"
grep -q "^Device2=$GHOST" "$XDG_DATA_HOME/Helm/Helm.ini" || fail "the second slot was not set up"
click_root $REMOVE
until_ok sh -c "! grep -q '^Device2=$GHOST' '$XDG_DATA_HOME/Helm/Helm.ini'" || fail "Remove did not free the slot"
grep -q "^Device1=$NAME" "$XDG_DATA_HOME/Helm/Helm.ini" || fail "Remove freed the wrong slot"
sleep 0.7
window_shot "$SHOTS/${SHOT_PREFIX}_removed.png"

close_helm "$WORK/helm.out"
echo "PASS"
