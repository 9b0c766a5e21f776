#!/bin/bash
# The real helm under Xvfb with a simulated CondorX frame (tests/sim/frame.py, software 5.00) in a network
# namespace of the test's own: every page of the frame's "System" page opens, screenshots kept.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condorx FAMILY_TAG=CondorX ENGINES=4 VERSION=5.00 SHOT_PREFIX=system_io_condorx WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0 --bank-size 1 --card 0=6 --card 1=5 --card 2=7"
GEN2=0
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_system_edition.sh"
