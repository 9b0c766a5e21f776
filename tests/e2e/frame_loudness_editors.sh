#!/bin/bash
# The real helm under Xvfb on a simulated condor frame (software 5.51, true-peak parameters): the
# frame switches engine 1 to Zoisite (46) and then Garnet (48); each time the engine page shows
# the loudness editor, which moves with the meter words the engine sends (radar, time, read-outs).
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=2 VERSION=5.51 SHOT_PREFIX=frame_loudness
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

# The editor of engine 1 (the start page) below the engine page's top row.
editor=640x300+0+100
root_shot $editor "$WORK/editor_none.png"
for algorithm in 46:zoisite 48:garnet; do
    number=${algorithm%%:*}; name=${algorithm#*:}
    root_shot $editor "$WORK/before_$name.png"
    ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
    until_shot $editor "$WORK/before_$name.png" || fail "the $name editor did not replace the engine's editor"
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_$name.png"
    # The engine's words keep coming: the radar sweeps and the elapsed time counts.
    root_shot $editor "$WORK/${name}_a.png"
    until_shot $editor "$WORK/${name}_a.png" || fail "the $name editor does not move with the engine's words"
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_moving.png"
    if [ "$name" = zoisite ]; then
        # "TP Meters" 5.1 with "Preset View": the short section and the engine blocks appear.
        root_shot $editor "$WORK/tp_off.png"
        ctl param 1 46 22 1 >/dev/null; ctl param 1 46 23 1 >/dev/null
        until_shot $editor "$WORK/tp_off.png" || fail "the true-peak section did not follow the engine's TP Meters"
        sleep 0.5
        window_shot "$SHOTS/${SHOT_PREFIX}_zoisite_tp.png"
        # The statistics page: descriptor values and PLR from the engine's tag and value words.
        click_root 36 234
        sleep 0.5
        root_shot $editor "$WORK/stats_a.png"
        until_shot $editor "$WORK/stats_a.png" || fail "the statistics page does not move"
        window_shot "$SHOTS/${SHOT_PREFIX}_zoisite_stats.png"
    fi
done
if grep -E "ERROR: (FrameGauge|AlgoGarnet|AlgoZoisite|DescrViewField)" "$WORK/syslog.txt"; then
    fail "the loudness editors logged errors"
fi

close_helm "$WORK/helm.out"
echo "PASS"
