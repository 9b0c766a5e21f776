#!/bin/bash
# The real helm under Xvfb with a simulated CondorGEN2 frame (tests/sim/frame.py, software 5.10) in a network
# namespace of the test's own: every page of the frame's "System" page opens, screenshots kept.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condorgen2 FAMILY_TAG=CondorGEN2 ENGINES=4 VERSION=5.10 SHOT_PREFIX=system_io_condorgen2 WINDOW_SIZE=LARGE
FRAME_SIM_ARGS="--banks 0 --bank-size 1 --card 0=2 --card 1=5 --card 2=4"
GEN2=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_system_edition.sh"
