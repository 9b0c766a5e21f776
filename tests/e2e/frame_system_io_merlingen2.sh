#!/bin/bash
# The real helm under Xvfb with a simulated MerlinGEN2 frame (tests/sim/frame.py, software 3.00) in a network
# namespace of the test's own: every page of the frame's "System" page opens, screenshots kept.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=merlingen2 FAMILY_TAG=MerlinGEN2 ENGINES=3 FRAME_TAB_X=430 VERSION=3.00 SHOT_PREFIX=system_io_merlingen2 WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0 --bank-size 1 --card 0=6 --card 1=5 --card 2=7"
GEN2=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_system_edition.sh"
