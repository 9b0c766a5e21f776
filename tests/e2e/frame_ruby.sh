#!/bin/bash
# The real helm under Xvfb on a simulated frame (tests/sim/frame.py): engine 1 switched to Ruby shows
# its editor. Link asks first; "No" leaves the frame unlinked, "Yes" links it, the frame copies the
# Center group's EQ to the Front and Surround groups and the Front and Surr. tabs vanish while the
# Center page becomes "Main Ch"; a Mute press reaches the frame as 0; a filter the frame changes
# redraws the curve. Then engine 1 switched to Sard: link switches changed on the frame rename the
# trim fields, hide the second channel's fields and empty a fader on it, the link mode and "Link
# Channels" change the sub-page tabs, the EQ page opens on "Main", an unlinked pair draws two curves
# and the routing page's channel names follow the link mode. $1 = the build folder; HELM_E2E_SHOTS
# keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_ruby
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

RUBY=9
# Engine 1's editor has its top-left corner at (60, 62) of the root; these are root coordinates.
EDITOR=560x330+60+102
TAB_MAIN="94 90"; TAB_FRONT="94 202"; TAB_CENTER="94 258"; TAB_SURROUND="94 314"
LINK="447 177"; MUTE_L="172 363"
YES="265 ${DIALOG_Y:-330}"; NO="385 ${DIALOG_Y:-330}"
TABS=50x290+60+70          # the tab column
VIEW=350x120+152+177       # the EQ view of an EQ page
frame_get() { ctl value 1 $RUBY "$1" | sed -n 's/.*value=\(-\?[0-9]*\).*/\1/p'; }

root_shot $EDITOR "$WORK/before.png"
ctl param 1 0 32 $RUBY >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/before.png" || fail "the Ruby editor did not come"
# The frame's made-up values replaced: unlinked, every channel normal at 0 dB, the Front's bands
# off, and the Center group's Lo band (ids 51..) a bell of +8 dB at 100 Hz, 1 octave.
ctl param 1 $RUBY 0 0 $(for k in 0 1 2 3 4 5; do echo 1 100 100; done) >/dev/null || fail "ctl param"
ctl param 1 $RUBY 19 $(for i in $(seq 32); do echo 0; done) 1 0 200 0 56 10 >/dev/null || fail "ctl param"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_main.png"

click_root $TAB_FRONT
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_front_unlinked.png"
root_shot $VIEW "$WORK/front_flat.png"

# Link: the question first; No leaves the frame unlinked.
click_root $TAB_MAIN
sleep 0.3
click_root $LINK
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_question.png"
click_root $NO
sleep 0.5
[ "$(frame_get 0)" = 0 ] || fail "No linked the frame: $(ctl value 1 $RUBY 0 2>&1)"
grep -q "write 1:$RUBY:0 " "$WORK/frame.log" && fail "No wrote the link"
root_shot $TABS "$WORK/tabs_unlinked.png"

# Yes links: the frame copies the Center EQ and the tabs change.
click_root $LINK
sleep 0.5
click_root $YES
until_ok grep -q "write 1:$RUBY:0 1" "$WORK/frame.log" || fail "Yes did not reach the frame"
until_ok grep -q "ruby copy 1:$RUBY 51+32 to 115" "$WORK/frame.log" || fail "the frame did not copy the EQ"
[ "$(frame_get 19)" = 1 ] && [ "$(frame_get 21)" = 200 ] || fail "the Front Lo band is not the Center's"
until_shot $TABS "$WORK/tabs_unlinked.png" || fail "the tabs did not change"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_linked_main.png"
click_root $TAB_CENTER
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_linked_center.png"

# Mute L reaches the frame as 0 in the channel's mode (id 1).
click_root $TAB_MAIN
sleep 0.3
click_root $MUTE_L
until_ok grep -q "write 1:$RUBY:1 0" "$WORK/frame.log" || fail "the Mute press did not reach the frame"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_muted.png"

# Unlink at once, then the Front curve follows a filter the frame changes (Lo to a notch).
click_root $LINK
until_ok grep -q "write 1:$RUBY:0 0" "$WORK/frame.log" || fail "the unlink did not reach the frame"
sleep 0.5
click_root $TAB_FRONT
sleep 0.5
root_shot $VIEW "$WORK/front_bell.png"
cmp -s "$WORK/front_bell.png" "$WORK/front_flat.png" && fail "the copied bell is not drawn on the Front page"
window_shot "$SHOTS/${SHOT_PREFIX}_front_copied.png"
ctl param 1 $RUBY 20 1 0 60 >/dev/null || fail "ctl param"
until_shot $VIEW "$WORK/front_bell.png" || fail "the curve did not follow the frame's filter"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_front_notch.png"

# ---- Sard (27) on engine 1: the link mode and switches the frame reports rename fields, hide the
# second channel's fields and the tabs of the other mode, empty a fader on a channel that follows
# another, and give the routing page the engine's channel names of the mode.
SARD=27
TAB_TRIM="94 146"; TAB_EQ="94 202"
sub_tab() { click_root $((132 + 20 + 25 + 56 * $1)) 84; }
SUBTABS=290x26+145+68              # the channel sub-page tabs of Trim and EQ
LEVELS=310x115+140+134             # the Levels panel of a trim sub-page
SARD_VIEW=330x190+145+142          # the EQ view of an EQ sub-page
FADER6=110x45+545+465
# Channel n's block from id 6 + 21n: bypass normal, input level, 0 dB out, a delay of 10n ms,
# then its four bands (filter, frequency, gain, depth).
sard_channel() {
    local n=$1; shift
    ctl param 1 $SARD $((6 + 21 * n)) 1 $((-100 - 40 * n)) 0 $((10 * n)) 0 "$@" >/dev/null || fail "ctl param"
}
root_shot $EDITOR "$WORK/ruby_editor.png"
ctl param 1 0 32 $SARD >/dev/null || fail "ctl param"
until_shot $EDITOR "$WORK/ruby_editor.png" || fail "the Sard editor did not come"
ctl param 1 $SARD 0 0 0 0 0 0 0 >/dev/null || fail "ctl param"
# Channel 1: a Bessel low cut, a bell, a notch and a 6 dB/oct high shelf; channel 2 other bands.
sard_channel 0 38 60 0 0 27 120 60 0 10 150 0 -20 35 200 80 0
sard_channel 1 30 80 -60 0 20 136 0 0 25 180 90 0 39 230 0 0
for n in 2 3 4 5 6 7; do sard_channel $n 20 $((40 + 20 * n)) 0 0 20 120 0 0 20 160 0 0 20 200 0 0; done
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_sard_main.png"

# Trim, "Ch.1&2": channel 2's input level pressed goes on fader 6; "Link 1 & 2" from the frame
# renames channel 1's fields, hides channel 2's and empties fader 6.
click_root $TAB_TRIM
sleep 0.5
click_root $((142 + 210 + 45)) $((132 + 10 + 30))
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_sard_trim.png"
root_shot $LEVELS "$WORK/sard_levels.png"
root_shot $FADER6 "$WORK/sard_fader6.png"
ctl param 1 $SARD 2 1 >/dev/null || fail "ctl param"
until_shot $LEVELS "$WORK/sard_levels.png" || fail "Link 1 & 2 did not rename and hide the trim fields"
until_shot $FADER6 "$WORK/sard_fader6.png" || fail "Link 1 & 2 left channel 2's level on fader 6"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_sard_trim_linked.png"

# "5.1, 7 & 8": the surround set's tabs; "Link Channels" leaves "Main", "LFE" and "Ch.7&8".
root_shot $SUBTABS "$WORK/sard_tabs_stereo.png"
ctl param 1 $SARD 0 1 >/dev/null || fail "ctl param"
until_shot $SUBTABS "$WORK/sard_tabs_stereo.png" || fail "the 5.1 tabs did not come"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_sard_trim_surround.png"
root_shot $SUBTABS "$WORK/sard_tabs_surround.png"
ctl param 1 $SARD 1 1 >/dev/null || fail "ctl param"
until_shot $SUBTABS "$WORK/sard_tabs_surround.png" || fail "Link Channels did not hide Front and Surr."
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_sard_trim_main.png"
click_root $TAB_MAIN
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_sard_main_linked.png"
click_root $TAB_EQ
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_sard_eq_main.png"

# Unlinked again, "Front" with "Link 1 & 2" shows one curve; unlinking the pair draws both.
ctl param 1 $SARD 1 0 >/dev/null || fail "ctl param"
sleep 0.5
sub_tab 0
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_sard_eq_front_linked.png"
root_shot $SARD_VIEW "$WORK/sard_view_one.png"
ctl param 1 $SARD 2 0 >/dev/null || fail "ctl param"
until_shot $SARD_VIEW "$WORK/sard_view_one.png" || fail "the unlinked pair did not draw its second curve"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_sard_eq_front_pair.png"

# The routing page names the engine's channels by the mode: L R C LFE SL SR 7 8, then 1 to 8.
click_root 370 30
sleep 0.7
window_shot "$SHOTS/${SHOT_PREFIX}_sard_routing_surround.png"
ROUTING=20x68+289+94                # E1's input channel names, left of its input meters
root_shot $ROUTING "$WORK/sard_routing.png"
ctl param 1 $SARD 0 0 >/dev/null || fail "ctl param"
until_shot $ROUTING "$WORK/sard_routing.png" || fail "the routing page did not follow the link mode"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_sard_routing_stereo.png"

close_helm "$WORK/helm.out"
echo "PASS"
