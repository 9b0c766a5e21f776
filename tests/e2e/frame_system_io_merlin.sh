#!/bin/bash
# The real helm under Xvfb with a simulated Merlin frame (tests/sim/frame.py, software 2.50) in a network
# namespace of the test's own: every page of the frame's "System" page opens, screenshots kept.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=merlin FAMILY_TAG=Merlin ENGINES=2 FRAME_TAB_X=490 VERSION=2.50 SHOT_PREFIX=system_io_merlin WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0 --bank-size 1 --card 0=2 --card 1=5 --card 2=4"
GEN2=0
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_system_edition.sh"
