#!/bin/bash
# The real helm under Xvfb opens a simulated condor frame (4 engines, software 4.30) found in a
# network namespace of the test's own: its engine pages, a bypass set on the frame shows on the
# button, a press reaches the frame as (0, 0, 32 + engine), the frame's algorithm switch rebuilds
# the engine's editor, and Beryl stays on the frame.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_four
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_run
