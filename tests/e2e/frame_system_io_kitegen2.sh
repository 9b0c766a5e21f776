#!/bin/bash
# The real helm under Xvfb with a simulated KiteGEN2 frame (tests/sim/frame.py, software 3.00) in a network
# namespace of the test's own: every page of the frame's "System" page opens, screenshots kept.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=kitegen2 FAMILY_TAG=KiteGEN2 ENGINES=4 VERSION=3.00 SHOT_PREFIX=system_io_kitegen2 WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0 --bank-size 1 --card 0=2 --card 1=5 --card 2=4"
GEN2=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_system_edition.sh"
