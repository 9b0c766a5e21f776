#!/bin/bash
# The real helm under Xvfb with a simulated Condor frame (tests/sim/frame.py, software 4.99) in a network
# namespace of the test's own: every page of the frame's "System" page opens, screenshots kept.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.99 SHOT_PREFIX=system_io_condor WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0 --bank-size 1 --card 0=2 --card 1=4 --card 2=5"
GEN2=0
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_system_edition.sh"
