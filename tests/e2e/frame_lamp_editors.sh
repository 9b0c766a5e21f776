#!/bin/bash
# The real helm under Xvfb on a simulated frame: engine 1 switched by the frame to Topaz, Nacre and
# Opal shows each editor. Fixed meter words of the engine's processing module (kind 6) move the
# gain-reduction rows, and on Topaz also the soft-clip and bit-transparency lamps; Nacre's Link
# asks first and writes nothing until Yes; a balance changed on the frame redraws its channel's
# lamp on Opal's Mix page; a sample-rate code changed on the frame rewrites Opal's delay texts.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_lamps
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root, 580 x 376: its tabs at (14, 8 + 56k), its pages
# from x 72; the limiter editors' reduction row from y 314 of the editor.
EDITOR=580x376+60+62
ROW=380x60+132+376
YES="265 ${DIALOG_Y:-330}"; NO="385 ${DIALOG_Y:-330}"
tab() { click_root 100 $((90 + 56 * $1)); }
frame_get() { ctl value 1 "$1" "$2" | sed -n 's/.*value=\(-\?[0-9]*\).*/\1/p'; }
# Switches engine 1 to algorithm $1 and waits for its editor.
show() {
    root_shot $EDITOR "$WORK/before_$2.png"
    ctl param 1 0 32 "$1" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/before_$2.png" || fail "the $2 editor did not come"
    sleep 0.5
}
# Meter words 0.. of engine 1's processing module held at $@; the area $1 must change when they do.
meters_move() {
    local area=$1 name=$2; shift 2
    ctl meter-values 6 0 0 >/dev/null || fail "ctl meter-values"
    sleep 0.5
    root_shot "$area" "$WORK/rest_$name.png"
    ctl meter-values 6 "$@" >/dev/null || fail "ctl meter-values"
    until_shot "$area" "$WORK/rest_$name.png" || fail "the meter words did not move the $name"
}

# ---- Topaz (30): reduction row, soft-clip lamps, the limiter's bit-transparency lamp -------------
show 30 Topaz
# The frame's values made known: the program keeps an engine's words across an algorithm change.
# Unlinked, fader 0 dB, adaptive; Gain L 0 dB, Gain R -3.5 dB (its lamp dim).
ctl param 1 30 0 0 0 1 >/dev/null || fail "ctl param"
ctl param 1 30 9 0 0 0 0 -35 >/dev/null || fail "ctl param"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_topaz_main.png"
meters_move $ROW "Topaz reduction row" 0 -96 -48 0
meters_move 20x10+305+390 "Topaz soft-clip lamp L" 0 0 0 1 0
meters_move 20x10+239+241 "Topaz bit-transparency lamp" 0 0 0 0 0 1
ctl meter-values 6 0 -80 -40 1 1 1 >/dev/null || fail "ctl meter-values"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_topaz_meters.png"
# Link on the frame hides Gain R with its lamp (the frame starts with Gain R at -3.5 dB, lamp dim).
LEVEL=280x60+142+162
root_shot $LEVEL "$WORK/level_unlinked.png"
ctl param 1 30 0 1 >/dev/null || fail "ctl param"
until_shot $LEVEL "$WORK/level_unlinked.png" || fail "Link did not hide Gain R"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_topaz_linked.png"
tab 1
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_topaz_setup.png"

# ---- Nacre (24): the reduction row, Link asks before it sends -----------------------------------
show 24 Nacre
ctl param 1 24 0 0 0 0 0 >/dev/null || fail "ctl param"     # unlinked, L/R, no side chain
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_nacre_main.png"
meters_move 390x60+118+373 "Nacre reduction row" 0 -96 -24
tab 1
sleep 0.5
LINK="307 292"
click_root $LINK
sleep 0.8
window_shot "$SHOTS/${SHOT_PREFIX}_nacre_question.png"
ctl get 1 24 0 >/dev/null 2>&1 && fail "the link was written before the answer"
click_root $NO
sleep 0.5
ctl get 1 24 0 >/dev/null 2>&1 && fail "No wrote the link"
window_shot "$SHOTS/${SHOT_PREFIX}_nacre_no.png"
click_root $LINK
sleep 0.8
window_shot "$SHOTS/${SHOT_PREFIX}_nacre_question2.png"
click_root $YES
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_nacre_yes.png"
until_ok grep -q "write 1:24:0 1" "$WORK/frame.log" || fail "Yes did not write the link"
[ "$(frame_get 24 0)" = 1 ] || fail "the frame is not linked"
tab 0
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_nacre_linked.png"

# ---- Opal (44): Mix page first, reduction row, delay texts by the frame's sample rate -----------
show 44 Opal
# Every channel on at 0 dB and centred but channel 3's fader (-3.5 dB) and channel 2's balance
# (2.0 dB L): three of the nine lamps dim.
ctl param 1 44 19 0 20 0 0 0 1 1 1 1 1 0 0 0 -35 0 0 0 >/dev/null || fail "ctl param"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_opal_mix.png"
# Channel 2 centred on the frame: its right lamp lights through the fader the balance names.
LAMP_2R=15x6+361+157
root_shot $LAMP_2R "$WORK/lamp_2r_dim.png"
ctl param 1 44 20 0 >/dev/null || fail "ctl param"
until_shot $LAMP_2R "$WORK/lamp_2r_dim.png" || fail "a balance change did not redraw its channel's lamp"
meters_move $ROW "Opal reduction row" 0 -96 -60
ctl param 1 44 2 0 >/dev/null || fail "ctl param"          # delays in samples
ctl param 1 44 14 8000 >/dev/null || fail "ctl param"      # Delay 1 at its end: 16000 smp at 48 kHz
ctl clock-lock 3 >/dev/null || fail "ctl clock-lock"       # 48 kHz
tab 1
sleep 0.8
INPUT=120x50+142+162
root_shot $INPUT "$WORK/delay_48k.png"
window_shot "$SHOTS/${SHOT_PREFIX}_opal_input_48k.png"
ctl clock-lock 5 >/dev/null || fail "ctl clock-lock"       # 96 kHz: 32000 smp
until_shot $INPUT "$WORK/delay_48k.png" || fail "the sample rate did not rewrite the delay text"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_opal_input_96k.png"
tab 4
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_opal_output.png"
tab 0
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_opal_setup.png"

close_helm "$WORK/helm.out"
echo "PASS"
