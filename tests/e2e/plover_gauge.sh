#!/bin/bash
# The real helm under Xvfb opens a simulated Plover (tests/sim/avocet_unit.py --family plover) in a
# network namespace of the test's own, on "M1": the loudness meter's editor opens on its Radar page,
# whose radar turns while the unit measures; a jump of the unit's radar past the ten newest values
# asks the older ones (the request's line in the system log) and the radar catches up; the unit's
# reset clears it. "M2" shows its own editor. Stats shows the PLR; under the GPI lock the engine
# page's cover stays off on Radar and Stats and covers Main. A manual dump from M1's "Log" page
# ends with the text log in the log folder. Screenshots of every step.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/plover/PloverBall.cpp, device/loudness/UnitGaugeBall.cpp): the engine
# tabs, the editor's page tabs, the radar disc, the Stats page's PLR, the engine page beside the
# editor's tab strip (where the GPI cover goes), the "Log" tab and its page's Dump and the answer.
TAB_ROW=26; TAB_M1=550; TAB_M2=606
GAUGE_TAB_X=92; GAUGE_MAIN=94; GAUGE_STATS=206; GAUGE_RADAR=262
RADAR_AREA=200x200+215+121
PLR_AREA=60x15+375+337
COVER_AREA=100x60+155+274
LOG_TAB="28 150"; DUMP="594 132"; YES="294 385"
LOG_DIR=$WORK/logs

has_ink() { [ "$(spread "$2" "$1")" -gt 20 ]; }
logs() { find "$LOG_DIR" -name '*.txt' 2>/dev/null | wc -l; }
logs_are() { [ "$(logs)" -eq "$1" ]; }

NAME=Booth_Plover_1
mkdir -p "$WORK/ftproot"
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family plover --bind 10.77.0.2 --name "$NAME" --board sdi \
    --meter-ms 200 --keepalive-ms 1000 --ftp-root "$WORK/ftproot" --ftp-user helm --ftp-password Unit-Pass0 \
    --log "$WORK/unit.log" --control "$WORK/ctl.sock" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"

unit_home E3 10.77.0.2 "$NAME"
mkdir -p "$LOG_DIR"
sed -i "s|^\[HelmSetup\]\r\$|[HelmSetup]\r\nNetworkGaugeLogPath=$LOG_DIR/\r|" "$XDG_DATA_HOME/Helm/Helm.ini"
# The unit's file transfer takes the login of the test's own unit.
printf '[FtpLogin]\r\nFtpUser=helm\r\nFtpPassword=Unit-Pass0\r\nFtpPasswordOsType2=Unit-Pass0\r\n' > "$XDG_DATA_HOME/Helm/FtpLogin.ini"
chmod 600 "$XDG_DATA_HOME/Helm/FtpLogin.ini"

start_helm_slot 94 Plover
click_root 70 30   # the portal: the first slot's ball
wait_for "$WORK/syslog.txt" 'PloverSyncTask::RequestStage: REQ_DONE' 150 || fail "the reading did not end"
wait_for "$WORK/syslog.txt" 'RequestGaugeRadarHistoryData offset:[0-9]+, items:360' 50 || fail "the radar did not ask its history"
sleep 1
window_shot "$SHOTS/plover_gauge_m1_radar.png"

# The radar turns while the unit measures.
ctl plover-gauge 1 run >/dev/null || fail "plover-gauge refused"
root_shot $RADAR_AREA "$WORK/radar_a.png"
until_shot $RADAR_AREA "$WORK/radar_a.png" || fail "the radar does not turn"
window_shot "$SHOTS/plover_gauge_m1_turning.png"

# A jump of 40 positions: the 30 before the ten newest are asked of the unit, and the radar catches up.
ctl plover-gauge 1 stop >/dev/null || fail "plover-gauge stop refused"
sleep 1
root_shot $RADAR_AREA "$WORK/radar_b.png"
ctl plover-radar-jump 40 1 >/dev/null || fail "plover-radar-jump refused"
wait_for "$WORK/syslog.txt" 'RequestGaugeRadarHistoryData .*items:30([^0-9]|$)' 50 || fail "the jump asked no history"
until_shot $RADAR_AREA "$WORK/radar_b.png" || fail "the radar did not catch up"
sleep 1
window_shot "$SHOTS/plover_gauge_m1_jumped.png"

# The unit's reset clears the radar.
root_shot $RADAR_AREA "$WORK/radar_c.png"
ctl plover-gauge 1 reset >/dev/null || fail "plover-gauge reset refused"
until_shot $RADAR_AREA "$WORK/radar_c.png" || fail "the reset did not clear the radar"
sleep 0.5
window_shot "$SHOTS/plover_gauge_m1_reset.png"
root_shot $RADAR_AREA "$WORK/radar_d.png"
[ "$(spread "$WORK/radar_d.png")" -lt "$(spread "$WORK/radar_c.png")" ] || fail "the radar kept its points after the reset"

# M2 shows its own editor.
click_root $TAB_M2 $TAB_ROW
sleep 0.7
window_shot "$SHOTS/plover_gauge_m2.png"
click_root $TAB_M1 $TAB_ROW
sleep 0.7

# Stats shows the PLR.
ctl plover-gauge 1 run >/dev/null || fail "plover-gauge refused"
click_root $GAUGE_TAB_X $GAUGE_STATS
sleep 1.5
window_shot "$SHOTS/plover_gauge_m1_stats.png"
root_shot $PLR_AREA "$WORK/plr.png"
has_ink 60x15+0+0 "$WORK/plr.png" || fail "the Stats page shows no PLR"
ctl plover-gauge 1 stop >/dev/null

# The GPI lock: no cover on Stats and Radar, the cover on Main.
root_shot $COVER_AREA "$WORK/stats_open.png"
ctl plover-set 2046 1 >/dev/null || fail "plover-set 2046 refused"
sleep 1
window_shot "$SHOTS/plover_gauge_m1_stats_locked.png"
shot_differs $COVER_AREA "$WORK/stats_open.png" && fail "the GPI cover came over Stats"
click_root $GAUGE_TAB_X $GAUGE_RADAR
sleep 0.7
window_shot "$SHOTS/plover_gauge_m1_radar_locked.png"
click_root $GAUGE_TAB_X $GAUGE_MAIN
sleep 0.7
root_shot $COVER_AREA "$WORK/main_locked.png"
window_shot "$SHOTS/plover_gauge_m1_main_locked.png"
ctl plover-set 2046 0 >/dev/null || fail "plover-set 2046 refused"
until_shot $COVER_AREA "$WORK/main_locked.png" || fail "the GPI cover did not cover Main"

# A manual dump from M1's "Log" page ends with the text log in the log folder.
ctl plover-gauge 1 run >/dev/null
click_root $LOG_TAB
sleep 0.7
window_shot "$SHOTS/plover_gauge_m1_log.png"
click_root $DUMP
sleep 0.7
window_shot "$SHOTS/plover_gauge_log_question.png"
click_root $YES
poll_until 200 logs_are 1 || fail "the manual dump wrote no text log"
sleep 1
window_shot "$SHOTS/plover_gauge_log_done.png"
grep -q "gauge-log cleanup M1 mode=0" "$WORK/unit.log" || fail "the unit's log was not cleaned up after the transfer"
close_helm "$WORK/helm.out"
echo "PASS"
