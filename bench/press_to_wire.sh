#!/bin/bash
# Press to wire in the real program: helm under Xvfb linked to a simulated four-engine frame
# (tests/sim/frame.py) in a network and PID namespace of its own, its first slot's ball open on E1;
# bench/press_to_wire.py presses the engine's "Bypass" PRESSES times and times each press to the
# parameter write (0x22 of (0, 0, 32)) on the program's adapter, by the kernel's time stamps.
#   bench/press_to_wire.sh BUILD [PRESSES]
# Prints press_to_wire.py's "PRESS us=N" lines and "LOST n=N". Needs root, Xvfb, xdotool.
set -u
BUILD=${1:?usage: press_to_wire.sh BUILD [PRESSES]}
BUILD=$(cd "$BUILD" && pwd)
PRESSES=${2:-60}
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=press
# No patience beyond the default for the link: a bench on a loaded machine still links in seconds.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib/frame_ball.sh"
frame_ball_enter "${BASH_SOURCE[0]}" "$BUILD" "$PRESSES"
frame_ball_start
frame_ball_open
# The button's first state is the frame's: off. Its place in the root is the one
# tests/e2e/lib/frame_ball.sh presses.
/usr/bin/python3 -B "$SRC/bench/press_to_wire.py" --display "$DISPLAY" --x $((X + HELM_X + 24)) \
    --y $((Y + HELM_Y + 62 + 64 + 14)) --iface lo --pattern 462200000020 --presses "$PRESSES"
close_helm "$WORK/helm.out" >/dev/null 2>&1
