# shellcheck shell=bash
# The library steps the unit scripts share, sourced through E2E_LIBS after ui_ping.sh. They use the
# script's ctl, click_root and unit_saw, its ACTION_X/ACTION_Y (the page's action button), OK_X/OK_Y
# (the dialog's OK) and WAIT_TEXT (the dialog's first line), with the Recall page showing a preset,
# and the group rows' GROUP_ROW_X, ROW_0 and ROW_STEP.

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

# The third user group renamed "Renamed": its row chosen, "Group" at root ($GROUP_X, $GROUP_Y)
# opens the keyboard, and Enter sends the unit the name of group index 2 of the preset type $2 in
# the user bank 0 ("Rena" is the word 0x616e6552, its first character lowest), which the family
# $1's simulator then holds. Shots named from $1.
rename_third_group() {
    click_root $GROUP_ROW_X $((ROW_0 + 2 * ROW_STEP))
    click_root $GROUP_X $GROUP_Y
    settle
    xdotool key --repeat 70 --delay 10 BackSpace
    xdotool type --delay 50 "Renamed"
    settle
    window_shot "$SHOTS/$1_group_keyboard.png"
    xdotool key Return
    unit_saw "RX 1 hvmsg [0-9a-f]{8}00000016[0-9a-f]{8}$(printf %08x "$2")000000010000000000000002[0-9a-f]*616e6552"
    ctl "$1-bank" "$2" 1 0 | tee "$WORK/bank_after_rename.txt" | grep -q 'groups=[^|]*|[^|]*|Renamed' ||
        fail "the unit's third group is not renamed: $(cat "$WORK/bank_after_rename.txt")"
    settle
    window_shot "$SHOTS/$1_group_renamed.png"
}

# The library's sub-page at root ($SUB_X, $1) showing the preset type at ($TYPE_X, $2).
library_page() {
    click_root $SUB_X "$1"
    click_root $TYPE_X "$2"
    settle
}
# How many preset stores the unit has seen (lines of its log matching STORE_SEEN, the store
# message by default), and whether more than $1.
STORE_SEEN='RX 1 hvmsg [0-9a-f]{8}0000001400000007'
stores() { grep -cE "$STORE_SEEN" "$WORK/unit.log"; }
stores_above() { [ "$(stores)" -gt "$1" ]; }
# On the Store page: a store over the used row at root ($ROW_X, $1) is asked first, nothing sent
# before "Yes", and sent on "Yes". The question's shot named from $2.
store_over_asked() {
    local before
    click_root $ROW_X "$1"
    before=$(stores)
    click_root $ACTION_X $ACTION_Y
    settle
    window_shot "$SHOTS/$2_store_question.png"
    [ "$(stores)" -eq "$before" ] || fail "the store over a preset went out before its question"
    click_root $YES_X $YES_Y
    poll_until 50 stores_above "$before" || fail "Yes did not store over the preset"
}
