#!/bin/bash
# The real helm under Xvfb opens a simulated Kestrel (tests/sim/avocet_unit.py --family kestrel) in
# a network namespace of the test's own. "M2" opens its loudness meter's editor on the Radar page,
# which asks the unit for the whole history (the unit receives the read) and turns while the unit
# measures; a jump of the radar past the ten newest values asks the skipped entries. Stats, Setup
# and Main pages are drawn; under the GPI lock (10047) the engine page's cover comes over Main and
# Radar but not over Stats or Setup; at 96 kHz the editor is covered. The main page's meter view
# shows M1's radar, and "Page" "2" its statistics with the 7.1 source's true-peak section while the
# input strip shows channel labels. Screenshots of every step.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/kestrel/KestrelBall.cpp, device/loudness/UnitGaugeBall.cpp,
# units/kestrel/main_page/DeviceMainPage.cpp): the page tabs, the editor's page tabs, its radar disc, its
# Stats page's PLR, the editor's middle (where the covers go), the main page's meter view and its
# "Page" buttons, the input strip's title.
MAIN_TAB="487 27"; M2_TAB="606 27"
GAUGE_TAB_X=92; GAUGE_MAIN=94; GAUGE_SETUP=150; GAUGE_STATS=206; GAUGE_RADAR=262
RADAR_AREA=200x200+215+121
PLR_AREA=60x15+375+337
COVER_AREA=100x60+155+274
METER_VIEW=318x299+0+62
PAGE_BUTTON="31 324"
IN_TITLE=160x16+8+367
PORTAL="50 20"; SLOT_1="65 120"

# The unit's log of what it received: the hex of every HvMsg frame, in order.
received_hex() { grep -aoE ' RX [^ ]+ hvmsg [0-9a-f]+' "$WORK/unit.log" | awk '{print $4}' | tr -d '\n'; }
# A read of $2 entries of meter $1's radar history from entry $3 (tests/sim/kestrel_map.py).
history_read() {
    local address words
    read -r address words < <(/usr/bin/python3 -B "$SRC/tests/sim/kestrel_map.py" radar "$1" "$3" "$2" 2 5 | head -1)
    printf '000600100000000200000004%08x%08x' "$address" "$words"
}
reads_of() { received_hex | grep -o "$1" | wc -l; }
read_seen() { [ "$(reads_of "$1")" -gt "$2" ]; }

NAME=Suite_Kestrel_1
/usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" --family kestrel --bind 10.77.0.2 --name "$NAME" \
    --meter-ms 200 --keepalive-ms 1000 --log "$WORK/unit.log" --control "$WORK/ctl.sock" \
    > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^READY' 100 || fail "the unit simulator did not start"
# Source 1 in 7.1, the clock locked, both meters measuring.
put() { ctl kestrel-put "$@" >/dev/null || fail "kestrel-put $* refused"; }
put 532 0; put 554 3; put 10087 2

unit_home Main 10.77.0.2 "$NAME"
start_helm_slot 139 Kestrel
readings_done() { grep -qE 'Kestrel ?SyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt"; }
poll_until 150 readings_done || fail "the reading did not end"
click_root $PORTAL
nap 0.5
click_root $SLOT_1
settle

# The main page: M1's radar in the meter view, turning while the unit measures.
ctl kestrel-gauge 1 run >/dev/null || fail "kestrel-gauge refused"
root_shot $METER_VIEW "$WORK/meter_a.png"
until_shot $METER_VIEW "$WORK/meter_a.png" || fail "the main page's radar does not turn"
window_shot "$SHOTS/kestrel_gauge_main_radar.png"
# "Page" "2": the statistics with the 7.1 true-peak section, channel labels in the input strip.
root_shot $IN_TITLE "$WORK/in_title.png"
click_root $PAGE_BUTTON
until_shot $IN_TITLE "$WORK/in_title.png" || fail "the input strip kept the source's name"
settle
window_shot "$SHOTS/kestrel_gauge_main_stats.png"
root_shot $METER_VIEW "$WORK/meter_stats.png"
click_root $PAGE_BUTTON   # "Page" "1"
until_shot $IN_TITLE "$WORK/in_title.png" same || fail "the input strip did not show the name again"
ctl kestrel-gauge 1 stop >/dev/null

# M2: the editor's radar asks the whole history, which the unit receives, and fills.
WHOLE=$(history_read 2 360 0)
before=$(reads_of "$WHOLE")
click_root $M2_TAB
poll_until 50 read_seen "$WHOLE" "$before" || fail "M2's radar asked no history"
settle
window_shot "$SHOTS/kestrel_gauge_m2_radar.png"
ctl kestrel-gauge 2 run >/dev/null || fail "kestrel-gauge refused"
root_shot $RADAR_AREA "$WORK/radar_a.png"
until_shot $RADAR_AREA "$WORK/radar_a.png" || fail "M2's radar does not turn"
window_shot "$SHOTS/kestrel_gauge_m2_turning.png"

# A jump of 30 positions: the 20 entries before the ten newest are asked of the unit.
ctl kestrel-gauge 2 stop >/dev/null
nap 1
position=$(ctl kestrel-radar-jump 30 2 | sed -n 's/.*position=\([0-9]*\).*/\1/p')
[ -n "$position" ] || fail "kestrel-radar-jump refused"
SKIPPED=$(history_read 2 20 $(( (position - 30 + 360) % 360 )))
poll_until 50 read_seen "$SKIPPED" 0 || fail "the jump asked no history of the skipped entries"
settle
window_shot "$SHOTS/kestrel_gauge_m2_jumped.png"

# Stats with the PLR, Setup, Main.
ctl kestrel-gauge 2 run >/dev/null
click_root $GAUGE_TAB_X $GAUGE_STATS
nap 1.5
settle
window_shot "$SHOTS/kestrel_gauge_m2_stats.png"
root_shot $PLR_AREA "$WORK/plr.png"
[ "$(spread "$WORK/plr.png")" -gt 20 ] || fail "the Stats page shows no PLR"
ctl kestrel-gauge 2 stop >/dev/null
click_root $GAUGE_TAB_X $GAUGE_SETUP
settle
window_shot "$SHOTS/kestrel_gauge_m2_setup.png"
# The radar stands still from here on (its meter stopped above): its open middle, before any lock,
# is what M2's middle is without a cover. Shown, the radar asks the unit for its whole history and
# draws what comes: the middle is taken once it holds still.
click_root $GAUGE_TAB_X $GAUGE_RADAR
settle
root_shot $COVER_AREA "$WORK/radar_open.png"
held_still() {
    nap 0.5
    settle
    shot_differs $COVER_AREA "$WORK/radar_open.png" || return 0
    cp "$WORK/poll.png" "$WORK/radar_open.png"
    return 1
}
poll_until 10 held_still || fail "M2's radar did not hold still"
click_root $GAUGE_TAB_X $GAUGE_MAIN
settle
window_shot "$SHOTS/kestrel_gauge_m2_main.png"

# The GPI lock: the cover over Main and Radar, not over Stats or Setup.
root_shot $COVER_AREA "$WORK/main_open.png"
ctl kestrel-set 10047 1 >/dev/null || fail "kestrel-set 10047 refused"
until_shot $COVER_AREA "$WORK/main_open.png" || fail "the GPI cover did not come over Main"
window_shot "$SHOTS/kestrel_gauge_m2_main_locked.png"
for tab in STATS SETUP; do
    t=GAUGE_$tab
    click_root $GAUGE_TAB_X ${!t}
    settle
    root_shot $COVER_AREA "$WORK/locked_$tab.png"
    window_shot "$SHOTS/kestrel_gauge_m2_${tab,,}_locked.png"
    ctl kestrel-set 10047 0 >/dev/null
    settle
    shot_differs $COVER_AREA "$WORK/locked_$tab.png" && fail "the GPI cover was over ${tab^}"
    ctl kestrel-set 10047 1 >/dev/null
    settle
done
ctl kestrel-set 10047 0 >/dev/null
click_root $GAUGE_TAB_X $GAUGE_RADAR
settle
ctl kestrel-set 10047 1 >/dev/null
until_shot $COVER_AREA "$WORK/radar_open.png" || fail "the GPI cover did not come over Radar"
window_shot "$SHOTS/kestrel_gauge_m2_radar_locked.png"
# Unlocked, the middle is the open radar again, and stays so past a few meter messages (they carry
# the lock too, and one sent before the change may come after the unit's push of it and hold the
# old lock until the next): the GPI cover looks there as the 96 kHz cover does.
ctl kestrel-set 10047 0 >/dev/null
until_shot $COVER_AREA "$WORK/radar_open.png" same || fail "the GPI cover stayed when the lock was lifted"
nap 0.5
settle
until_shot $COVER_AREA "$WORK/radar_open.png" same || fail "the GPI cover came back"

# 96 kHz: shown again, M2's editor is covered; at 48 kHz again it is not. The cover follows a show,
# and the unit's new rate reaches the program at its next pass, which a loaded machine delays: M2
# is shown again (through the Main page) until its middle changes. Each page is waited for on the
# screen (the middle leaves the look before the click), so that the Main page is never taken for
# M2's cover; with "open" M2's middle must be the open radar again.
reshown() {
    root_shot $COVER_AREA "$WORK/before_main.png"
    click_root $MAIN_TAB
    settle
    until_shot $COVER_AREA "$WORK/before_main.png" || return 1
    settle
    root_shot $COVER_AREA "$WORK/main_middle.png"
    click_root $M2_TAB
    settle
    until_shot $COVER_AREA "$WORK/main_middle.png" || return 1
    settle
    if [ "${1:-}" = open ]; then
        ! shot_differs $COVER_AREA "$WORK/radar_open.png"
    else
        shot_differs $COVER_AREA "$WORK/radar_open.png"
    fi
}
ctl kestrel-rate 96 >/dev/null || fail "kestrel-rate refused"
poll_until 20 reshown || fail "the editor was not covered at 96 kHz"
window_shot "$SHOTS/kestrel_gauge_m2_96k.png"
ctl kestrel-rate 48 >/dev/null
poll_until 20 reshown open || fail "the 96 kHz cover stayed at 48 kHz"
window_shot "$SHOTS/kestrel_gauge_m2_48k.png"
close_helm "$WORK/helm.out"
echo "PASS"
