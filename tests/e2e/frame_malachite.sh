#!/bin/bash
# The real helm under Xvfb on a simulated condor frame: the frame switches engine 1 to Malachite
# (47) and the engine page shows its editor, whose 5.1 input, output and band-gain meters move with
# the engine's meter words; each of the five pages and both compressor sub-pages open from their
# tabs, and a configuration the frame sets relabels the editor.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_malachite
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

# Root coordinates of the editor, its page area and its meter column (editor origin EX, EY).
EX=59 EY=63
editor=640x330+0+102
pages=380x300+$((EX + 72))+$EY
meters=120x300+520+$EY
tab() { click_root $((EX + 40)) $((EY + $1 + 16)); }

ctl meter-values 6 0 >/dev/null || fail "ctl meter-values"
root_shot $editor "$WORK/editor_plain.png"
ctl param 1 0 32 47 >/dev/null || fail "ctl param"
until_shot $editor "$WORK/editor_plain.png" || fail "the Malachite editor did not replace engine 1's editor"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_editor.png"

# The level meters move with the frame's words alone; then the band gains with the engine's.
root_shot $meters "$WORK/meters_a.png"
until_shot $meters "$WORK/meters_a.png" || fail "the input and output meters do not move"
ctl meter-values 6 0 -40 -80 -120 -160 -200 -40 -80 -120 -160 -200 -60 -90 -30 -50 -70 -70 >/dev/null \
    || fail "ctl meter-values"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_meters.png"

# Each page from its tab: Loudness, EQ, 5Band, Limit, and back to Main.
for page in 64:loudness 120:eq 176:five_band 232:limit 8:main; do
    y=${page%%:*}; name=${page#*:}
    root_shot $pages "$WORK/before_$name.png"
    tab "$y"
    until_shot $pages "$WORK/before_$name.png" || fail "the $name page did not open"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$name.png"
done

# Dual Mono: the second compressor sub-page gets its tab "B"; open it.
ctl param 1 47 2 1 >/dev/null || fail "ctl param"
tab 176
sleep 0.5
root_shot $pages "$WORK/comp_a.png"
click_root $((EX + 72 + 76 + 25)) $((EY + 10 + 20))
until_shot $pages "$WORK/comp_a.png" || fail "the second compressor sub-page did not open"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_comp_b.png"

# The EQ page draws both channels in Dual Mono; a Lo Butterworth cut changes the curve.
tab 120
sleep 0.5
root_shot $pages "$WORK/eq_flat.png"
ctl param 1 47 65 39 >/dev/null; ctl param 1 47 66 80 >/dev/null
until_shot $pages "$WORK/eq_flat.png" || fail "the EQ curve did not follow the Lo band"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_eq_cut.png"

if grep -E "ERROR: (AlgoMalachite|ParamGroupMalachite|Multiband)" "$WORK/syslog.txt"; then
    fail "the Malachite editor logged errors"
fi
close_helm "$WORK/helm.out"
echo "PASS"
