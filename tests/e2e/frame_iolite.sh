#!/bin/bash
# The real helm under Xvfb on a simulated condor frame: the frame switches engine 1 to Iolite (26)
# and the engine page shows its editor; the engine's gain reductions (meters 1..10 of module 6,
# below zero) move the band-gain strips; a channel mode the frame sets relabels the editor. Then
# the same engine runs Peridot (37) and Jet (38): the meter words move their strips, and with
# channel B's compressor sub-page shown a Stereo configuration from the frame relabels the pages,
# hides the second channel's fields and brings back channel A's sub-page.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_iolite
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

editor=640x330+0+102
strips=130x150+510+110
ctl meter-values 6 0 >/dev/null || fail "ctl meter-values"
root_shot $editor "$WORK/editor_plain.png"
ctl param 1 0 32 26 >/dev/null || fail "ctl param"
until_shot $editor "$WORK/editor_plain.png" || fail "the Iolite editor did not replace engine 1's editor"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_editor.png"

root_shot $strips "$WORK/strips_still.png"
ctl meter-values 6 0 -40 -80 -120 -160 -200 -40 -80 -120 -160 -200 0 >/dev/null || fail "ctl meter-values"
until_shot $strips "$WORK/strips_still.png" || fail "the engine's meters did not move the band-gain strips"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_strips.png"

root_shot $editor "$WORK/editor_stereo.png"
ctl param 1 26 2 1 >/dev/null || fail "ctl param"
until_shot $editor "$WORK/editor_stereo.png" || fail "the channel mode did not relabel the editor"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_dual_mono.png"

# Root coordinates: the editor's tab k, channel B's compressor tab on the 5Band page, the Main
# page's input panel and the 5Band page.
tab() { click_root 98 $((95 + 56 * $1)); sleep 0.5; }
SUB_B="230 98"
INPUTS=370x140+140+131
FIVE_BAND=380x300+131+62

# $1 = algorithm, $2 = its name in the shots, $3 = the 5Band tab's number.
multiband_editor() {
    local algo=$1 name=$2 five=$3
    root_shot $editor "$WORK/before_$name.png"
    ctl param 1 0 32 "$algo" >/dev/null || fail "ctl param"
    until_shot $editor "$WORK/before_$name.png" || fail "the $name editor did not replace engine 1's editor"
    ctl param 1 "$algo" 2 1 >/dev/null || fail "ctl param"   # Dual Mono
    sleep 0.5
    tab 0
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_editor.png"

    ctl meter-values 6 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 >/dev/null || fail "ctl meter-values"
    sleep 0.5
    root_shot $strips "$WORK/${name}_strips_still.png"
    ctl meter-values 6 0 -16 -32 -48 -64 -80 -16 -32 -48 -64 -80 1 1 -40 -40 0 0 >/dev/null || fail "ctl meter-values"
    until_shot $strips "$WORK/${name}_strips_still.png" || fail "the engine's meters did not move the $name strips"
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_strips.png"

    # Main page in Dual Mono, then Stereo from the frame: channel B's input gain and delay hide.
    root_shot $INPUTS "$WORK/${name}_inputs_dual.png"
    ctl param 1 "$algo" 2 0 >/dev/null || fail "ctl param"
    until_shot $INPUTS "$WORK/${name}_inputs_dual.png" || fail "Stereo did not hide the $name second channel's fields"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_main_stereo.png"

    # 5Band page with channel B's sub-page shown; Stereo from the frame brings back "L / R".
    ctl param 1 "$algo" 2 1 >/dev/null || fail "ctl param"
    sleep 0.5
    tab "$five"
    click_root $SUB_B
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_five_band_b.png"
    root_shot $FIVE_BAND "$WORK/${name}_five_b.png"
    ctl param 1 "$algo" 2 0 >/dev/null || fail "ctl param"
    until_shot $FIVE_BAND "$WORK/${name}_five_b.png" || fail "Stereo did not bring the $name channel A sub-page back"
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_${name}_five_band_stereo.png"
    tab 0
}

multiband_editor 37 peridot 3
multiband_editor 38 jet 3

close_helm "$WORK/helm.out"
echo "PASS"
