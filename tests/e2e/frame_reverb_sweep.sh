#!/bin/bash
# The real helm (the sanitized build) under Xvfb on a simulated frame: engine 1 switched by the
# frame through every reverb with an editor, twice (1..5, 13..15, 22, 31, 33..36, 49), shows each
# one's editor in place of the last; the program then closes with no sanitizer report, and the
# system log holds no error line. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the
# screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_reverb_sweep
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root.
EDITOR=580x400+60+62
ctl meter-values 2 -480 >/dev/null || fail "ctl meter-values"

REVERBS="1:halite 2:howlite 3:magnesite 4:pumice 5:kernite 13:amber 14:azurite 15:thulite 22:olivine
31:realgar 33:quartz 34:sodalite 35:sunstone 36:talc 49:chert"
for pass in 1 2; do
    for reverb in $REVERBS; do
        number=${reverb%%:*} name=${reverb#*:}
        root_shot $EDITOR "$WORK/editor_before.png"
        ctl param 1 0 32 "$number" >/dev/null || fail "ctl param"
        until_shot $EDITOR "$WORK/editor_before.png" || fail "pass $pass: the $name editor ($number) did not replace the last one"
        sleep 0.3
        window_shot "$SHOTS/${SHOT_PREFIX}_${pass}_${number}_$name.png"
    done
done

close_helm "$WORK/helm.out"
grep -n "ERROR" "$WORK/syslog.txt" && fail "an error line in the system log"
echo "PASS"
