#!/bin/bash
# The real helm under Xvfb opens a simulated merlin frame (2 engines, software 3.20) found in a
# network namespace of the test's own: its engine pages, a bypass set on the frame shows on the
# button, a press reaches the frame as (0, 0, 32 + engine), the frame's algorithm switch rebuilds
# the engine's editor, and Beryl is refused by the too-old software.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=merlin FAMILY_TAG=Merlin ENGINES=2 VERSION=3.20 BERYL_OLD=1 SHOT_PREFIX=frame_two
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_run
