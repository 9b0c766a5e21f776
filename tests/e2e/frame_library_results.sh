#!/bin/bash
# The real helm under Xvfb with a simulated Condor frame (tests/sim/frame.py) in a network namespace
# of the test's own: every result code the frame can answer a recall with shows its text on the
# library's Recall page (1, a success, shows none), and an unanswered recall gives up after 10 s while
# the window keeps answering. $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 SHOT_PREFIX=frame_library_results
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"

source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_library_places.sh"

frame_ball_start
source "$SRC/tests/e2e/lib/ui_ping.sh"
stop_at_exit PING
frame_ball_open
click_root $LIBRARY_X $LIBRARY_Y
sleep 0.7

# Every result the frame can refuse a recall with shows its text (E1, the factory bank's second preset).
click_root $COLUMN_X $RECALL_Y
click_root $TYPE_X $ENGINE_Y
sleep 0.3
click_root $PRESET_X $((RECALL_ROW0 + 25))
expected() {
    case $1 in
        1) echo "" ;;
        3) echo "This engine requires 1 free DSP processor." ;;
        4|5|6) echo "This engine requires $(($1 - 2)) free DSP processors." ;;
        7) echo "The DSP resources needed by this engine" ;;
        9) echo "Could not load engine preset." ;;
        10|11) echo "Could not load engine." ;;
        *) echo "Could not load engine preset." ;;
    esac
}
for code in 1 2 3 4 5 6 7 8 9 10 11 12; do
    ctl preset-result $code once >/dev/null || fail "ctl preset-result"
    click_root $ACTION_X $ACTION_Y
    logged "LibraryBasePage: recall answer $code: $(expected $code)[[:cntrl:]]*$"
    sleep 0.2
    window_shot "$SHOTS/${SHOT_PREFIX}_result_$code.png"
    [ "$code" = 1 ] || click_root $OK_X $OK_Y
done

# An unanswered recall: the busy dialog stays up to 10 s while the window keeps answering.
ctl preset-silent once >/dev/null || fail "ctl preset-silent"
# A window that waited on the frame would stall for the whole 10 s: half of it is the bound, whatever
# the machine's speed.
ping_start 11
click_root $ACTION_X $ACTION_Y
sleep 1
window_shot "$SHOTS/${SHOT_PREFIX}_recall_waiting.png"
wait_for "$WORK/syslog.txt" "LibraryBasePage: recall answer -1: The Frame did not respond to the recall command." 150 ||
    fail "the unanswered recall did not give up"
ping_end
window_shot "$SHOTS/${SHOT_PREFIX}_recall_unanswered.png"
ping_check 5000 "during the wait"
click_root $OK_X $OK_Y

grep -q 'ERROR: LibraryBasePage' "$WORK/syslog.txt" && fail "a library page error"
close_helm "$WORK/helm.out"
echo "PASS"
