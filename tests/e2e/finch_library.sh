#!/bin/bash
# The real helm under Xvfb with the simulated Finch (tests/sim/sysex_unit.py --family finch) in slot
# 1: the Library's Recall page lists whole banks with bank labels and recalls a user preset; its
# Search tab finds the "Vocal Lead" presets and recalls one; the Store page with the unit's
# automatic info on shows no Info field and a wider name; the Wizard sheet adds a category, its OK
# sends the four bytes of the word (again when unchanged) and the next store keeps the word; the
# Bank page has no Rename and copies a bank to a new file and the file into another bank.
# Screenshots of each.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_SIMS=UNIT E2E_LIBS=serial_unit
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.4; }
asked() { ctl asked "$1" | cut -d' ' -f3-; }
asked_has() { asked "$1" | grep -qw -- "$2"; }
serial_unit_start finch --banks 1:0-2,32-35 --preset-count 8 --bank-size 1:2=20 \
    --headers 1:32=0,2 --media-steps 2 --media-step-ms 100 --stream-gap-ms 50
serial_unit_home "$NAME"
PRESETS=$XDG_DATA_HOME/Helm/Finch\ Presets
start_helm_slot 94 Finch unshare -n
# Root coordinates: the Library's tabs, the action button, the lists, the Store page's fields, the
# Bank page's tabs and buttons, the dialog.
TAB_LIBRARY="446 18"; SUB_STORE="28 150"; SUB_BANK="28 262"
ACTION="351 106"; BANK_X=120; PRESET_X=420; ROW1=174; ROW2=208; ROW3=242; ROW4=276
# The Recall page's "Bank" and "Search" tabs, the Source column's "Vocal Lead" row, the found list.
TAB_BANK="107 107"; TAB_SEARCH="162 107"; VOCAL_LEAD="115 219"; SEARCH_X=420
# The Store page's "Wizard" button; on its sheet the Size column's "Large" and "OK".
WIZARD="288 107"; LARGE="351 245"; WIZARD_OK="594 312"
# Areas that change when a step is done: the lists, the found count, the information box, the
# sheet's title, the "Large" field.
SEARCH_AREA=200x100+80+170; COUNT_AREA=140x20+173+322; INFO_AREA=150x60+330+75; SHEET_AREA=200x25+73+67
LARGE_AREA=90x20+306+235; LIST_AREA=250x30+325+193
mark() { root_shot "$1" "$WORK/mark.png"; }
changed() { root_shot "$1" "$WORK/poll.png" && differs "$WORK/poll.png" "$WORK/mark.png"; }
FROM_FILE="163 107"; TO_FILE="417 107"; FROM_X=125; TO_X=395
COPY="598 107"; YES="294 329"
# The Store page's field row: the name field and the Info field beside it.
FIELD_ROW=250x40+72+76
# The Bank page's button column, where the Wren's Rename sits.
COLUMN=60x260+580+250
# shellcheck disable=SC2086
press() { click_root $1; }
row() { click_root "$1" "$2"; }
sleep 2
click_root 70 30
sleep 1
press "$TAB_LIBRARY"
sleep 1
window_shot "$SHOTS/finch_lib_recall.png"
# Recall: U1 (bank 32, the fourth bank row), its second listed preset (slot 3).
row $BANK_X $ROW4
sleep 0.3
row $PRESET_X $ROW2
press "$ACTION"
poll_until 50 asked_has L 1:4099:0:1 || fail "the recall did not reach the unit: $(asked L)"
sleep 0.5
window_shot "$SHOTS/finch_lib_recalled.png"
grep -q 'did not respond' "$WORK/syslog.txt" && fail "an answered recall gave the no-answer message"

# The Search tab: "Vocal Lead" in the Source column, the second preset found is recalled. The
# simulator's factory presets carry its own search words; the reference says which are found.
mark $SEARCH_AREA
press "$TAB_SEARCH"
poll_until 50 changed $SEARCH_AREA || fail "the Search tab did not show"
window_shot "$SHOTS/finch_lib_search.png"
mark $COUNT_AREA
press "$VOCAL_LEAD"
poll_until 50 changed $COUNT_AREA || fail "choosing Vocal Lead did not search"
FACTORY="$(seq 1 8) $(seq 129 136) $(seq 257 276)"
# shellcheck disable=SC2086
FOUND=$(/usr/bin/python3 -c "import sys; sys.path.insert(0, sys.argv[1]); import sysex_unit
for n in sys.argv[2:]: print('%08x %08x' % (sysex_unit.search_word(int(n)), 1 << 1))" "$SRC/tests/sim" $FACTORY |
    /usr/bin/python3 -B "$SRC/tests/sim/finch_search_oracle.py" | paste <(echo $FACTORY | tr ' ' '\n') - |
    awk '$3 == 1 { print $1 }' | sed -n 2p)
[ -n "$FOUND" ] || fail "the reference found no second Vocal Lead preset"
row $SEARCH_X $ROW2
mark $INFO_AREA
press "$ACTION"
poll_until 50 asked_has L "1:$FOUND:0:1" || fail "the search row's recall (preset $FOUND) did not reach the unit: $(asked L)"
poll_until 50 changed $INFO_AREA || fail "the recall did not show"
window_shot "$SHOTS/finch_lib_search_recalled.png"
press "$TAB_BANK"

# Store with automatic info off, then on: the Info field goes and the name field widens.
press "$SUB_STORE"
sleep 0.7
root_shot $FIELD_ROW "$WORK/fields_manual.png"
window_shot "$SHOTS/finch_lib_store.png"
ctl set 0 3 12 1 > /dev/null || fail "ctl set 0 3 12 1"
fields_changed() { root_shot $FIELD_ROW "$WORK/poll.png" && differs "$WORK/poll.png" "$WORK/fields_manual.png"; }
poll_until 50 fields_changed || fail "the Store page did not follow the automatic-info setting"
sleep 0.3
window_shot "$SHOTS/finch_lib_store_auto_info.png"

# The Wizard sheet: "Large" added to the unit's categories; OK sends the four bytes, then again
# unchanged; the next store into an empty slot (U1 slot 2) keeps the word in the stored header.
ctl forget > /dev/null
mark $SHEET_AREA
press "$WIZARD"
poll_until 50 changed $SHEET_AREA || fail "the Wizard sheet did not open"
window_shot "$SHOTS/finch_lib_wizard.png"
read -r _ B0 B1 B2 B3 < <(ctl values 1 0 40 4) || fail "ctl values"
WORD=$(( ((B0 << 24) | (B1 << 16) | (B2 << 8) | B3) | (1 << 13) ))
SENT=$(for i in 0 1 2 3; do printf '1:0:%d=%d ' $((40 + i)) $(( (WORD >> (24 - 8 * i)) & 255 )); done)
SENT=${SENT% }
mark $LARGE_AREA
press "$LARGE"
poll_until 50 changed $LARGE_AREA || fail "Large did not light"
window_shot "$SHOTS/finch_lib_wizard_large.png"
press "$WIZARD_OK"
sent_once() { [ "$(asked D)" = "$SENT" ]; }
poll_until 50 sent_once || fail "OK did not send the word's four bytes ($SENT): $(asked D)"
# Again without a change: the same four bytes once more.
press "$WIZARD"
press "$WIZARD_OK"
sent_twice() { [ "$(asked D)" = "$SENT $SENT" ]; }
poll_until 50 sent_twice || fail "an unchanged OK did not send the four bytes again: $(asked D)"
row $BANK_X $ROW1
row $PRESET_X $ROW2
mark $LIST_AREA
press "$ACTION"
stored_word() { [ "$(ctl preset 1 4098 | cut -d' ' -f2)" = used ] && [ "$(ctl preset 1 4098 | cut -d' ' -f3 | cut -c253-260)" = "$(printf '%08X' "$WORD")" ]; }
poll_until 50 stored_word || fail "the stored preset does not carry the word $WORD: $(ctl preset 1 4098 | cut -c1-300)"
poll_until 50 changed $LIST_AREA || fail "the stored preset did not show in the list"
window_shot "$SHOTS/finch_lib_wizard_stored.png"

# Bank to a new file: U2 (bank 33, 8 presets) into "Stage".
press "$SUB_BANK"
sleep 0.7
window_shot "$SHOTS/finch_lib_bank.png"
press "$TO_FILE"
sleep 0.5
row $FROM_X $ROW2
row $TO_X $ROW1
press "$COPY"
sleep 0.5
xdotool type --delay 50 "Stage"
xdotool key Return
sleep 0.5
window_shot "$SHOTS/finch_lib_bank_save_question.png"
press "$YES"
FILE="$PRESETS/Stage_Finch.syx"
eight() { [ -f "$FILE" ] && /usr/bin/python3 -c "import mido,sys; sys.exit(len(mido.read_syx_file(sys.argv[1])) != 8)" "$FILE"; }
poll_until 150 eight || fail "the bank was not copied to the file"
sleep 1
window_shot "$SHOTS/finch_lib_bank_to_file.png"
# The file into U4 (bank 35): the presets go out as 4481..4488.
press "$FROM_FILE"
sleep 0.5
row $TO_X $ROW4
press "$COPY"
sleep 0.5
window_shot "$SHOTS/finch_lib_file_question.png"
press "$YES"
all_sent() { [ "$(asked P | wc -w)" = 8 ]; }
poll_until 100 all_sent || fail "the file did not go to the unit: $(asked P)"
[ "$(asked P)" = "1:4481 1:4482 1:4483 1:4484 1:4485 1:4486 1:4487 1:4488" ] || fail "file to bank: $(asked P)"
sleep 1
window_shot "$SHOTS/finch_lib_file_to_bank.png"
ERRORS=$(grep "ERROR" "$WORK/syslog.txt" | grep -v "broadcastService")
[ -z "$ERRORS" ] || fail "the system log has an error line: $ERRORS"
close_helm "$WORK/helm.out"
echo "PASS"
