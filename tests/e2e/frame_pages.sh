#!/bin/bash
# The real helm under Xvfb with a simulated Kite GEN2 frame (tests/sim/frame.py) in a network
# namespace of the test's own: the slot's monitor follows the frame's clock lock and power state;
# the frame page's routing, engine overview and system pages open; a card the frame reports names
# its channels in the routing page's labels; in Route mode the on-screen fader strips write the
# routing grid to the frame, and a route the frame changes redraws the grid; the overview puts an
# engine's fader defaults on the faders. $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=kitegen2 FAMILY_TAG=KiteGEN2 ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_pages WINDOW_SIZE=LARGE
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"

value() { ctl value "$@" | sed -n 's/.*value=\(-*[0-9]*\).*/\1/p'; }
written() { ctl get "$@" 2>/dev/null | grep -q "value=$4"; }
# Clicks on-screen fader strip $1 (0..5) at its top end: the fader's highest value.
fader_top() { xdotool mousemove $((X + 38 + 107 * $1 + 25)) $((Y + 521)) click 1; }

frame_ball_start

# The portal's first place: the frame's monitor (Kite: clock line at the bottom, Power / Rem box).
MONITOR=200x75+110+90
root_shot $MONITOR "$WORK/monitor_start.png"
ctl clock-lock 0 >/dev/null || fail "ctl clock-lock"
until_shot $MONITOR "$WORK/monitor_start.png" || fail "the monitor did not show the lost clock"
root_shot $MONITOR "$WORK/monitor_nolock.png"
window_shot "$SHOTS/${SHOT_PREFIX}_monitor_nolock.png"
ctl clock-lock 3 >/dev/null
until_shot $MONITOR "$WORK/monitor_nolock.png" || fail "the monitor did not show the clock locked again"
root_shot $MONITOR "$WORK/monitor_locked.png"
ctl param 6 0 49 1 >/dev/null
ctl power 2 >/dev/null || fail "ctl power"
until_shot $MONITOR "$WORK/monitor_locked.png" || fail "the monitor did not show the power warning"
window_shot "$SHOTS/${SHOT_PREFIX}_monitor_power.png"

# The ball opens on E1; the frame tab (four engines: x 340) opens the routing page. Each press is
# followed until the page shows it, so a busy machine cannot drop the next press on the old page.
INPUTS=130x285+70+92
click_root 70 30
sleep 0.7
root_shot $INPUTS "$WORK/engine_page.png"
click_root 370 30
until_shot $INPUTS "$WORK/engine_page.png" || fail "the frame tab did not open the routing page"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_routing.png"

# Labels mode, then a Duplex card in card slot 1: inputs 9 and 10 get its names.
root_shot $INPUTS "$WORK/labels_off.png"
click_root 604 397
until_shot $INPUTS "$WORK/labels_off.png" || fail "labels mode did not show"
sleep 0.3
root_shot $INPUTS "$WORK/labels_before.png"
card=4; [ "$(value 6 12 0)" = 4 ] && card=2
ctl param 6 12 0 $card >/dev/null
until_shot $INPUTS "$WORK/labels_before.png" || fail "the input labels did not follow the card (type $card)"
window_shot "$SHOTS/${SHOT_PREFIX}_labels.png"
click_root 604 397
sleep 0.3

# Route mode on E1: fader 1 (source, 0..40) at its top is E4's output 8 (55), fader 6 (destination,
# 0..16) at its top is physical output 16 (71); both go to the frame as writes of the grid.
click_root 548 397
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_route_mode.png"
fader_top 0
until_ok written 5 1 0 55 || fail "the source fader did not write route 55 to (5, 1, 0): $(ctl get 5 1 0 2>&1)"
fader_top 5
until_ok written 5 1 32 71 || fail "the destination fader did not write route 71 to (5, 1, 32): $(ctl get 5 1 32 2>&1)"
grep -q "write 5:1:0 55" "$WORK/frame.log" || fail "no write 5:1:0 in the frame's log"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_route_written.png"

# A route the frame changes (E2's input 1 from physical input 3, or 4) redraws the grid.
LINES=300x300+190+92
root_shot $LINES "$WORK/lines_before.png"
route=3; [ "$(value 5 1 8)" = 3 ] && route=4
ctl param 5 1 8 $route >/dev/null
until_shot $LINES "$WORK/lines_before.png" || fail "the grid did not redraw for the frame's route $route"
window_shot "$SHOTS/${SHOT_PREFIX}_route_from_frame.png"

# The overview: E1 runs Zircon with fader defaults 0, 1, -1 ...; its parameters go on fader 3.
FADER_ROW=640x40+0+440
root_shot $FADER_ROW "$WORK/faders_routing.png"
ctl param 1 0 34 0 1 -1 -1 -1 -1 >/dev/null
ctl param 1 0 32 43 >/dev/null
click_root 30 141
until_shot $FADER_ROW "$WORK/faders_routing.png" || fail "the overview did not put E1's parameters on the faders"
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_overview.png"

click_root 30 197
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_system.png"
click_root 294 30
sleep 0.5
window_shot "$SHOTS/${SHOT_PREFIX}_library.png"

close_helm "$WORK/helm.out"
echo "PASS"
