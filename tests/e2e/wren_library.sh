#!/bin/bash
# The real helm under Xvfb with the simulated Wren (tests/sim/sysex_unit.py --family wren) on a
# pseudo-terminal in slot 1: the Library's Recall page recalls a user preset, and a silent unit's
# recall ends in the message after 10 s while the window keeps answering; the Store page stores the
# edit preset under a typed name and comment into an empty slot; the Delete page deletes it after
# its question; the Bank page copies a bank to a new file, the file into another bank, a bank to
# a bank, renames and clears a bank. Screenshots of each page.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_SIMS=UNIT E2E_LIBS="serial_unit ui_ping"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
asked() { ctl asked "$1" | cut -d' ' -f3-; }
asked_has() { asked "$1" | grep -qw -- "$2"; }

serial_unit_start wren --banks 0:0,32-35 --banks 1:0,32-35 --preset-count 8 \
    --headers 0:32=0,2 --headers 1:32=0,2 --media-steps 2 --media-step-ms 100 --stream-gap-ms 300

serial_unit_home "$NAME"
PRESETS=$XDG_DATA_HOME/Helm/Wren\ Presets

start_helm_slot 91 Wren unshare -n
# Root coordinates (the window's client area less its frame): the Library's tabs, the pages'
# action button and lists, the Store page's fields, the Bank page's tabs and buttons, the dialog.
TAB_LIBRARY="446 18"; SUB_STORE="28 150"; SUB_DELETE="28 206"; SUB_BANK="28 262"
ACTION="396 106"; PRESET_X=490; ROW1=174; ROW2=208; ROW3=242; ROW4=276
NAME_FIELD="210 109"; COMMENT_FIELD="316 109"
FROM_BANK="181 107"; FROM_FILE="238 107"; TO_BANK="406 107"; TO_FILE="462 107"; FROM_X=200; TO_X=440
COPY="598 107"; RENAME="608 337"; DELETE="608 393"
OK_BUTTON="354 287"
# shellcheck disable=SC2086
press() { click_root $1; }
row() { click_root "$1" "$2"; }

sleep 2
click_root 70 30
settle
press "$TAB_LIBRARY"
settle
window_shot "$SHOTS/wren_lib_recall.png"

# Recall: the selected user preset goes to the unit; the answer comes back and nothing is said.
row $PRESET_X $ROW2
press "$ACTION"
poll_until 50 asked_has L 1:4099:0:1 || fail "the recall did not reach the unit: $(asked L)"
settle
window_shot "$SHOTS/wren_lib_recalled.png"
grep -q 'did not respond' "$WORK/syslog.txt" && fail "an answered recall gave the no-answer message"

# A unit that does not answer the recall: the message after 10 s, the window answering meanwhile.
ctl drop L 1 >/dev/null || fail "ctl drop"
ping_start 14
press "$ACTION"
settle
window_shot "$SHOTS/wren_lib_recall_waiting.png"
wait_for "$WORK/syslog.txt" 'SysExLibraryBasePage: The Wren did not respond to the recall command.' 150 ||
    fail "the unanswered recall did not give up"
ping_end stop
RECALL_MAX=$PING_MAX
ping_check 5000 "during the wait"
settle
window_shot "$SHOTS/wren_lib_recall_unanswered.png"
press "$OK_BUTTON"

# Store: a name and a comment typed on the keyboard, stored into the empty slot 2 of U1.
press "$SUB_STORE"
settle
row $PRESET_X $ROW2
press "$NAME_FIELD"
settle
window_shot "$SHOTS/wren_lib_store_keyboard.png"
xdotool key --delay 10 --repeat 40 BackSpace
xdotool type --delay 50 "Night Show"
xdotool key Return
settle
press "$COMMENT_FIELD"
settle
xdotool key --delay 10 --repeat 70 BackSpace
xdotool type --delay 50 "Low level"
xdotool key Return
settle
press "$ACTION"
poll_until 50 asked_has L 1:4098:1:1 || fail "the store did not reach the unit: $(asked L)"
stored() { ctl preset 1 4098 | grep -q '^OK used'; }
poll_until 50 stored || fail "the unit did not store the preset"
sleep 1
window_shot "$SHOTS/wren_lib_stored.png"

# Delete: the stored preset, after the question.
press "$SUB_DELETE"
settle
row $PRESET_X $ROW2
press "$ACTION"
settle
window_shot "$SHOTS/wren_lib_delete_question.png"
YES="294 329"
press "$YES"
poll_until 50 asked_has L 1:4098:2:1 || fail "the deletion did not reach the unit: $(asked L)"
deleted() { ctl preset 1 4098 | grep -q '^OK empty'; }
poll_until 50 deleted || fail "the unit did not delete the preset"
sleep 1
window_shot "$SHOTS/wren_lib_deleted.png"

# Bank to a new file: U2 (8 presets) into "Stage", the window answering during the copy.
press "$SUB_BANK"
settle
press "$TO_FILE"
settle
row $FROM_X $ROW2
row $TO_X $ROW1
press "$COPY"
settle
window_shot "$SHOTS/wren_lib_bank_keyboard.png"
xdotool type --delay 50 "Stage"
xdotool key Return
settle
window_shot "$SHOTS/wren_lib_bank_save_question.png"
ping_start 30
press "$YES"
FILE="$PRESETS/Stage_WrenE.syx"
whole_file() { [ -f "$FILE" ] && [ "$(stat -c %s "$FILE")" = $((8 * 1036)) ]; }
poll_until 100 whole_file || fail "the bank was not copied to the file"
ping_end stop
TRANSFER_MAX=$PING_MAX
# The stream takes 8 x 300 ms: a window that waited on it would answer no ping for seconds.
ping_check 1000 "during the copy"
echo "longest answer to a ping: ${TRANSFER_MAX} ms during the bank-to-file copy, ${RECALL_MAX} ms during the recall wait"
/usr/bin/python3 -c "import mido,sys; n=len(mido.read_syx_file(sys.argv[1])); sys.exit(n != 8)" "$FILE" ||
    fail "mido does not read 8 messages from the file"
sleep 1
window_shot "$SHOTS/wren_lib_bank_to_file.png"

# The file into U4 (bank 35): the presets go out as 4481..4488.
press "$FROM_FILE"
settle
row $TO_X $ROW4
press "$COPY"
settle
window_shot "$SHOTS/wren_lib_file_question.png"
press "$YES"
all_sent() { [ "$(asked P | wc -w)" = 8 ]; }
poll_until 100 all_sent || fail "the file did not go to the unit: $(asked P)"
[ "$(asked P)" = "1:4481 1:4482 1:4483 1:4484 1:4485 1:4486 1:4487 1:4488" ] || fail "file to bank: $(asked P)"
sleep 1
window_shot "$SHOTS/wren_lib_file_to_bank.png"

# Bank to bank: U2 onto U3.
press "$FROM_BANK"
settle
row $FROM_X $ROW2
row $TO_X $ROW3
press "$COPY"
settle
window_shot "$SHOTS/wren_lib_copy_question.png"
press "$YES"
poll_until 50 asked_has M 1:1:6:1:2122 || fail "the bank copy did not reach the unit: $(asked M)"
copied() { ctl preset 1 4353 | grep -q '^OK used'; }
poll_until 50 copied || fail "the unit did not copy the bank"
sleep 2

# Rename U3 to "Live".
row $TO_X $ROW3
press "$RENAME"
settle
window_shot "$SHOTS/wren_lib_rename_keyboard.png"
xdotool key --delay 10 --repeat 40 BackSpace
xdotool type --delay 50 "Live"
xdotool key Return
renamed() { [ "$(ctl bank-name 1 34)" = "OK Live" ]; }
poll_until 50 renamed || fail "the bank was not renamed: $(ctl bank-name 1 34)"
sleep 3
window_shot "$SHOTS/wren_lib_renamed.png"

# Clearing U4.
row $TO_X $ROW4
press "$DELETE"
settle
window_shot "$SHOTS/wren_lib_clear_question.png"
press "$YES"
poll_until 50 asked_has M 1:1:10:1:23 || fail "the clearing did not reach the unit: $(asked M)"
cleared() { ctl preset 1 4481 | grep -q '^OK empty'; }
poll_until 50 cleared || fail "the unit did not clear the bank"
sleep 2
window_shot "$SHOTS/wren_lib_cleared.png"

grep -q 'ERROR: SysExLibrary' "$WORK/syslog.txt" && fail "a library page error"
close_helm "$WORK/helm.out"
echo "PASS"
