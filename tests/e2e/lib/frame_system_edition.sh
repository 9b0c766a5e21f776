# One edition's frame under Xvfb with every page of its "System" page opened, screenshots kept.
# Sourced by a script that first sets EDITION, FAMILY_TAG, ENGINES, VERSION, SHOT_PREFIX,
# WINDOW_SIZE, FRAME_SIM_ARGS (FRAME_TAB_X where the frame's tab lies elsewhere) and GEN2 (1 on a
# second-generation frame); that script's $1 is the build folder.
source "$(dirname "${BASH_SOURCE[0]}")/frame_ball.sh"
source "$SRC/tests/e2e/lib/frame_system_pages.sh"

system_pages_open
system_pages_visit_all "$GEN2"
close_helm "$WORK/helm.out"
system_pages_check
echo "PASS"
