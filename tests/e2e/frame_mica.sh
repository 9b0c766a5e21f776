#!/bin/bash
# The real helm under Xvfb on a simulated frame (tests/sim/frame.py): engine 1 switched to Mica shows
# its editor, its Eq page and the zoom view with the large graph; a band button switches the band on
# the frame; A/B restores a gain the frame changed after "Mem"; the absolute link asks first ("No"
# writes nothing), "Yes" links, the frame copies the left channel to the right and, unlinked again,
# the right channel's band buttons show the copied values. Then the same engine switched to the
# six-channel Moonstone: its link buttons reach the frame only once "Enable" is latched; on the Eq
# page the channel selector takes the sixth fader, and the on-screen strip selects channel 6 and
# then the group of channels 2, 4 and 5; the Levels page gives the fader back to a gain; A/B links
# again a channel the frame unlinked after "Mem". $1 = the build folder; HELM_E2E_SHOTS keeps the
# screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_mica WINDOW_SIZE=LARGE
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

MICA=29
# Root coordinates; engine 1's editor has its top-left corner at (56, 56) of the root.
EDITOR=560x330+60+102
TAB_MAIN="94 90"; TAB_EQ="94 147"; ZOOM="90 398"
ABSOLUTE="492 374"
BAND2="239 327"; AB="502 162"; MEM="502 220"; CHANNEL="502 399"
YES="265 ${DIALOG_Y:-330}"; NO="385 ${DIALOG_Y:-330}"
GRAPH=300x185+150+80        # the Eq page's graph
BANDS=320x62+146+303        # the Eq page's band buttons
LARGE=560x270+60+62         # the zoom view's graph
frame_get() { ctl value 1 $MICA "$1" | sed -n 's/.*value=\(-\?[0-9]*\).*/\1/p'; }

root_shot $EDITOR "$WORK/before.png"
ctl param 1 0 32 $MICA >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/before.png" || fail "the Mica editor did not come"
# Unlinked, gains 0 dB; left: an LF shelf, three bells (Q 1.00) and an HF shelf, each with a gain;
# right: the same bands on and flat.
VALUES="0 0 0 0 0"
for k in 0 1 2 3 4; do
    set -- "0 150 15" "7 400 -10" "7 600 20" "7 800 -25" "1 950 10"
    shift $k; read -r curve freq gain <<< "$1"
    VALUES="$VALUES 1 $curve $freq $gain"
done
VALUES="$VALUES 0 0"
for k in 0 1 2 3 4; do
    set -- "0 150" "7 400" "7 600" "7 800" "1 950"
    shift $k; read -r curve freq <<< "$1"
    VALUES="$VALUES 1 $curve $freq 0"
done
ctl param 1 $MICA 0 $VALUES >/dev/null || fail "ctl param"
until_ok [ "$(frame_get 46)" = 0 ] || fail "the frame did not take the values"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_main.png"

# The Eq page draws the left curve; a band button switches band 2 off on the frame.
click_root $TAB_EQ
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_eq.png"
root_shot $GRAPH "$WORK/graph_all.png"
root_shot $BANDS "$WORK/bands_left.png"
click_root $BAND2
until_ok grep -q "write 1:$MICA:9 0" "$WORK/frame.log" || fail "the band button did not reach the frame"
until_shot $GRAPH "$WORK/graph_all.png" || fail "the graph did not drop band 2"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_band2_off.png"

# Mem stores the setting; a gain the frame changes turns A/B green, and A/B sends the stored one back.
click_root $MEM
sleep 0.3
ctl param 1 $MICA 8 -50 >/dev/null || fail "ctl param"
until_shot $GRAPH "$WORK/graph_all.png" || fail "the graph did not follow the frame's gain"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_gain_changed.png"
click_root $AB
until_ok grep -q "write 1:$MICA:8 15" "$WORK/frame.log" || fail "A/B did not restore the gain"
[ "$(frame_get 8)" = 15 ] || fail "the frame's gain is $(frame_get 8)"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_ab_restored.png"

# The zoom view: the large graph and the strip; Scale steps the zoom on the frame.
click_root $ZOOM
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_zoom.png"
root_shot $LARGE "$WORK/large_1.png"
click_root 576 398
until_ok grep -q "write 1:$MICA:2 1" "$WORK/frame.log" || fail "Scale did not reach the frame"
until_shot $LARGE "$WORK/large_1.png" || fail "the large graph did not zoom"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_zoom_x2.png"
click_root $ZOOM
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_zoom_off.png"

# The right channel's band buttons, flat, before the link.
click_root $CHANNEL
sleep 0.5
root_shot $BANDS "$WORK/bands_right_flat.png"
window_shot "$SHOTS/${SHOT_PREFIX}_right.png"
click_root $CHANNEL
sleep 0.3

# The absolute link asks first; No writes nothing.
click_root $TAB_MAIN
sleep 0.3
click_root $ABSOLUTE
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_question.png"
click_root $NO
sleep 0.5
grep -q "write 1:$MICA:1 " "$WORK/frame.log" && fail "No wrote the link"
[ "$(frame_get 1)" = 0 ] || fail "No linked the frame"

# Yes links: the frame copies the left channel to the right one.
click_root $ABSOLUTE
sleep 0.5
click_root $YES
until_ok grep -q "write 1:$MICA:1 1" "$WORK/frame.log" || fail "Yes did not reach the frame"
until_ok grep -q "mica copy 1:$MICA 3+22 to 25" "$WORK/frame.log" || fail "the frame did not copy the channel"
[ "$(frame_get 30)" = 15 ] || fail "the right band 1 gain is $(frame_get 30)"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_linked.png"

# Unlinked at once; the right channel's band buttons now show the copied gains.
click_root $ABSOLUTE
until_ok grep -q "write 1:$MICA:1 0" "$WORK/frame.log" || fail "the unlink did not reach the frame"
sleep 0.3
click_root $TAB_EQ
sleep 0.3
click_root $CHANNEL
until_shot $BANDS "$WORK/bands_right_flat.png" || fail "the copied values were not redrawn"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_right_copied.png"

# ---- Moonstone, the six-channel twin, on the same engine -------------------------------------------
MOON=32
LINKING="235 192"
link_button() { echo "$((230 + 55 * $2)) $((262 + 62 * $1))"; }   # group 0..2, channel 0..5
TAB_LEVELS="94 203"; SELECTOR="590 409"; MOON_AB="500 167"; MOON_MEM="500 224"; IN_GAIN_1="200 134"
STRIP6_TOP="588 515"; STRIP6_ENTRY1="588 610"; STRIP6_LOW="588 650"
FADER6=100x38+538+441          # the sixth fader's field
MOON_GRAPH=300x185+155+84      # the Eq page's graph
CAPTION=300x22+150+282         # the band-select caption
moon_get() { ctl value 1 $MOON "$1" | sed -n 's/.*value=\(-\?[0-9]*\).*/\1/p'; }
writes() { grep -c "write 1:$MOON:$1 $2\$" "$WORK/frame.log"; }

root_shot $EDITOR "$WORK/mica_shown.png"
ctl param 1 0 32 $MOON >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/mica_shown.png" || fail "the Moonstone editor did not come"
# Channel 2: a low shelf and four bells, each with a gain; channel 6: five bells with gains; the
# others flat and unlinked.
VALUES=""
for c in 0 1 2 3 4 5; do
    VALUES="$VALUES 0 0 0"
    for k in 0 1 2 3 4; do
        case $c in
            1) VALUES="$VALUES 1 $([ $k = 0 ] && echo 0 || echo 7) $((200 + 150 * k)) $((40 - 20 * k))" ;;
            5) VALUES="$VALUES 1 9 $((250 + 150 * k)) $((-50 + 25 * k))" ;;
            *) VALUES="$VALUES 0 7 $((200 + 150 * k)) 0" ;;
        esac
    done
done
ctl param 1 $MOON 1 $VALUES >/dev/null || fail "ctl param"
until_ok [ "$(moon_get 138)" = 50 ] || fail "the frame did not take the Moonstone values"
window_shot "$SHOTS/${SHOT_PREFIX}_moonstone_main.png"

# A link button does nothing until "Enable" is latched; then channels 2, 4 and 5 join Link B.
click_root $(link_button 1 1)
click_root $LINKING
for ch in 1 3 4; do click_root $(link_button 1 $ch); done
until_ok [ "$(writes 95 2)" = 1 ] || fail "the link buttons did not reach the frame"
[ "$(writes 26 2)" = 1 ] && [ "$(writes 72 2)" = 1 ] || fail "channels 2 and 4 were not linked once each"
[ "$(moon_get 26)$(moon_get 72)$(moon_get 95)" = 222 ] || fail "the frame's links are not Link B"
until_shot $EDITOR "$WORK/mica_shown.png"
window_shot "$SHOTS/${SHOT_PREFIX}_moonstone_linked.png"

# The Eq page; the selector takes the sixth fader, whose field shows "Channel" and the entry.
click_root $TAB_EQ
root_shot $FADER6 "$WORK/fader6_param.png"
root_shot $CAPTION "$WORK/caption_1.png"
click_root $SELECTOR
until_shot $FADER6 "$WORK/fader6_param.png" || fail "the selector did not cover the sixth fader"
root_shot $FADER6 "$WORK/fader6_cover.png"
root_shot $MOON_GRAPH "$WORK/graph_ch1.png"
window_shot "$SHOTS/${SHOT_PREFIX}_moonstone_selector.png"
# Fader 6 at the top: the last entry, channel 6, with its own curve.
click_root $STRIP6_TOP
until_shot $MOON_GRAPH "$WORK/graph_ch1.png" || fail "the fader did not select channel 6"
until_shot $CAPTION "$WORK/caption_1.png" || fail "the caption did not name channel 6"
root_shot $CAPTION "$WORK/caption_6.png"
window_shot "$SHOTS/${SHOT_PREFIX}_moonstone_channel6.png"
# A third of the way: the second entry, the group of channels 2, 4 and 5.
click_root $STRIP6_ENTRY1
until_shot $CAPTION "$WORK/caption_6.png" || fail "the fader did not select the group"
window_shot "$SHOTS/${SHOT_PREFIX}_moonstone_group.png"

# Leaving the Eq page gives the sixth fader back to a parameter: a gain field takes it and the
# fader moves that gain on the frame.
click_root $TAB_LEVELS
until_shot $FADER6 "$WORK/fader6_cover.png" || fail "the selector kept the sixth fader"
click_root $IN_GAIN_1
click_root $STRIP6_LOW
until_ok grep -q "write 1:$MOON:1 " "$WORK/frame.log" || fail "the sixth fader did not move the gain"
window_shot "$SHOTS/${SHOT_PREFIX}_moonstone_levels.png"

# A/B swaps the link groups too: Mem, the frame unlinks channel 2, A/B links it again.
click_root $TAB_EQ
click_root $MOON_MEM
root_shot $CAPTION "$WORK/caption_group.png"
ctl param 1 $MOON 26 0 >/dev/null || fail "ctl param"
until_ok [ "$(moon_get 26)" = 0 ] || fail "the frame did not unlink channel 2"
until_shot $CAPTION "$WORK/caption_group.png" || fail "the caption did not follow the unlinked channel"
click_root $MOON_AB
until_ok [ "$(writes 26 2)" = 2 ] || fail "A/B did not link channel 2 again"
until_shot $CAPTION "$WORK/caption_group.png" same || fail "A/B did not select the group again"
window_shot "$SHOTS/${SHOT_PREFIX}_moonstone_ab.png"

close_helm "$WORK/helm.out"
echo "PASS"
