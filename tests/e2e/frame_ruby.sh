#!/bin/bash
# The real helm under Xvfb on a simulated frame (tests/sim/frame.py): engine 1 switched to Ruby shows
# its editor. Link asks first; "No" leaves the frame unlinked, "Yes" links it, the frame copies the
# Center group's EQ to the Front and Surround groups and the Front and Surr. tabs vanish while the
# Center page becomes "Main Ch"; a Mute press reaches the frame as 0; a filter the frame changes
# redraws the curve. $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_ruby
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD"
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

close_helm "$WORK/helm.out"
echo "PASS"
