# shellcheck shell=bash
# The library steps the unit scripts share, sourced through E2E_LIBS after ui_ping.sh. They use the
# script's ctl and click_root, its ACTION_X/ACTION_Y (the page's action button), OK_X/OK_Y (the
# dialog's OK) and WAIT_TEXT (the dialog's first line), with the Recall page showing a preset.

# A recall the unit refuses (family $1 of the simulator's commands, the type's word $2): the load
# failure is shown and closed.
refused_recall() {
    ctl "$1-fault" recall refuse >/dev/null || fail "ctl $1-fault"
    click_root "$ACTION_X" "$ACTION_Y"
    wait_for "$WORK/syslog.txt" "recall answer 1: Could not load $2 preset." 50 || fail "the refusal was not shown"
    settle
    window_shot "$SHOTS/$1_recall_refused.png"
    click_root "$OK_X" "$OK_Y"
}

# A recall the unit leaves unanswered (family $1, its type name $2): a busy dialog covers the wait,
# "did not respond" comes after its 10 s, and the window answers pings throughout.
unanswered_recall() {
    ctl "$1-fault" recall mute times=1 >/dev/null || fail "ctl $1-fault"
    ping_start 11
    root_shot "$WAIT_TEXT" "$WORK/before_wait.png"
    click_root "$ACTION_X" "$ACTION_Y"
    until_shot "$WAIT_TEXT" "$WORK/before_wait.png" || fail "no busy dialog over the recall's wait"
    window_shot "$SHOTS/$1_recall_waiting.png"
    wait_for "$WORK/syslog.txt" "recall answer -1: The $2 did not respond to the recall command." 150 ||
        fail "the unanswered recall did not give up"
    ping_end
    window_shot "$SHOTS/$1_recall_unanswered.png"
    ping_check 5000 "during the wait"
    click_root "$OK_X" "$OK_Y"
}
