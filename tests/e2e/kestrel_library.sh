#!/bin/bash
# The real helm under Xvfb with a simulated Kestrel (tests/sim/avocet_unit.py --family kestrel) in a
# network namespace of the test's own. The library: a project recall reaches the unit as
# {19, 7, type, id, 0, n, flag}; at 96 kHz a Studio recall the unit refuses names each speaker set
# with its configuration; an unanswered recall ends with "The Kestrel did not respond to the recall
# command." after its 10 s while the window answers pings; a store into an empty row goes at once,
# over a preset it asks first; the studio switch (system 1) at 0 greys "Studio" on the Store,
# Delete and Bank pages; the "?" tab shows the data hierarchy; the user project bank copied to a
# file lands in "Kestrel Presets" with its ending.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="ui_ping unit_slot unit_library"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/kestrel/KestrelBall.cpp, device/avocet/AvocetLibraryPage.cpp,
# AvocetLibraryBasePage.cpp, AvocetLibraryBankPage.cpp, units/kestrel/library/KestrelLibraryBasePage.cpp):
# the ball's Library tab, the library's tab column, the type column (Studio, Project, Routing,
# Engine, M2), the storage tabs and "?", the rows, the action button and the dialogs' buttons; the
# bank page's From-Bank tab, the To-File list's new-file row and "Copy Bank".
LIBRARY_TAB="334 29"
SUB_X=26; SUB_RECALL=92; SUB_STORE=148; SUB_DELETE=204; SUB_BANK=260
TYPE_X=97; TYPE_STUDIO=107; TYPE_PROJECT=163
FACTORY_X=174; USER_X=230; HELP_X=286; STORAGE_Y=107
ROW_X=450; ROW_0=174; ROW_STEP=34
ACTION_X=396; ACTION_Y=107
OK_X=354; OK_Y=287; REFUSAL_OK_Y=343   # the four-line refusal's OK stands lower
YES_X=294; YES_Y=329
WAIT_TEXT=300x30+170+166    # the first line of the page's dialog
FROM_BANK_X=167; FROM_Y=162; NEW_FILE_X=465; NEW_FILE_Y=219; COPY_X=610; COPY_Y=162
STUDIO_AREA=56x52+69+81     # the Studio button
LIST_AREA=450x250+142+152

ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || { cp "$WORK/unit.log" "$WORK/syslog.txt" "$SHOTS/" 2>/dev/null; fail "the unit did not see: $1"; }; }
recalls() { grep -c 'preset-command 19 ' "$WORK/unit.log"; }
STORE_SEEN='preset-command 20 '   # the unit's log line of a store (stores, unit_library.sh)

NAME=Booth_Kestrel_1
mkdir -p "$WORK/unitfs"
start_unit kestrel --board sdi --ftp-root "$WORK/unitfs" --ftp-user unit-user --ftp-password unit-password

unit_home "" 10.77.0.2 "$NAME"
# The program's file-transfer login for the unit, readable only by the user.
( umask 077; printf '[FtpLogin]\r\nFtpUser=unit-user\r\nFtpPassword=unit-password\r\nFtpPasswordOsType2=unit-password\r\n' \
    > "$XDG_DATA_HOME/Helm/FtpLogin.ini" )
PRESETS="$XDG_DATA_HOME/Helm/Kestrel Presets"

start_helm_slot 96 Kestrel
poll_until 300 grep -aqE 'Kestrel ?SyncTask::RequestStage: REQ_DONE' "$WORK/syslog.txt" || fail "the unit was not read"
click_root 70 30   # the portal: the first slot's ball
sleep 1
click_root $LIBRARY_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_library_recall.png"

# A project recall of the user bank's first preset: {19, 7, unit type 0, user 1, bank 0, preset 0, flag}.
click_root $TYPE_X $TYPE_PROJECT
click_root $USER_X $STORAGE_Y
click_root $ROW_X $ROW_0
settle
window_shot "$SHOTS/kestrel_library_project.png"
before=$(recalls)
click_root $ACTION_X $ACTION_Y
unit_saw 'preset-command 19 0 1 0 0 '
sleep 1
[ "$(recalls)" -eq $((before + 1)) ] || fail "one press sent $(($(recalls) - before)) recalls"
grep -q 'recall answer' "$WORK/syslog.txt" && fail "an answered recall gave a warning"

# At 96 kHz the unit refuses a Studio recall with status 3 and the formats of sets 1 and 3.
ctl kestrel-rate 96 >/dev/null || fail "kestrel-rate refused"
ctl kestrel-studio 6 0 2 >/dev/null || fail "kestrel-studio refused"
click_root $TYPE_X $TYPE_STUDIO
click_root $USER_X $STORAGE_Y
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
unit_saw 'preset-command 19 4 1 0 0 .*refused at 96 kHz config=6,0,2'
wait_for "$WORK/syslog.txt" 'recall answer 3: Studio preset was not loaded.' 50 || fail "the refusal was not shown"
settle
window_shot "$SHOTS/kestrel_library_studio_96k.png"
# The message's lines follow its first in the log.
grep -aA4 'recall answer 3: ' "$WORK/syslog.txt" > "$WORK/refusal.txt"
grep -q '^Speaker Set 1 is 7 Ch, 1 Sub' "$WORK/refusal.txt" && grep -q '^Speaker Set 3 is Stereo, 1 Sub' "$WORK/refusal.txt" ||
    fail "the message did not name sets 1 and 3: $(cat "$WORK/refusal.txt")"
grep -q 'Speaker Set 2' "$WORK/refusal.txt" && fail "set 2 was named"
click_root $OK_X $REFUSAL_OK_Y
ctl kestrel-rate 48 >/dev/null

# Unanswered: the busy dialog, "did not respond" after 10 s, pings answered throughout.
click_root $TYPE_X $TYPE_PROJECT
click_root $ROW_X $ROW_0
unanswered_recall kestrel Kestrel

# "?" shows the data hierarchy in the lists' place; "User" brings the lists back.
root_shot $LIST_AREA "$WORK/lists.png"
click_root $HELP_X $STORAGE_Y
until_shot $LIST_AREA "$WORK/lists.png" || fail "the help tab did not show"
window_shot "$SHOTS/kestrel_library_help.png"
click_root $USER_X $STORAGE_Y
until_shot $LIST_AREA "$WORK/lists.png" same || fail "the lists did not come back"

# Store: into an empty row (U1-2) at once; over the user preset U1-1 only after the question.
library_page $SUB_STORE $TYPE_PROJECT
click_root $ROW_X $((ROW_0 + ROW_STEP))
click_root $ACTION_X $ACTION_Y
unit_saw 'preset-command 20 0 1 0 1 '
settle
window_shot "$SHOTS/kestrel_library_stored.png"
store_over_asked $ROW_0 kestrel_library
unit_saw 'preset-command 20 0 1 0 0 '

# The studio switch (off as the unit starts): on, "Studio" is free on the Store page; off again,
# greyed on Store, Delete and Bank; back on, it returns.
changes_with $STUDIO_AREA "Store's Studio did not become free" kestrel-set 1 1
click_root $TYPE_X $TYPE_STUDIO
settle
window_shot "$SHOTS/kestrel_library_store_studio.png"
changes_with $STUDIO_AREA "Store's Studio did not grey" kestrel-set 1 0
window_shot "$SHOTS/kestrel_library_store_locked.png"
root_shot $STUDIO_AREA "$WORK/studio_locked.png"
click_root $TYPE_X $TYPE_STUDIO
sleep 0.5
root_shot $STUDIO_AREA "$WORK/studio_pressed.png"
differs "$WORK/studio_pressed.png" "$WORK/studio_locked.png" && fail "a locked Studio took the press"
click_root $SUB_X $SUB_DELETE
settle
window_shot "$SHOTS/kestrel_library_delete_locked.png"
root_shot $STUDIO_AREA "$WORK/studio_delete.png"
differs "$WORK/studio_delete.png" "$WORK/studio_locked.png" && fail "Delete's Studio is not greyed as Store's"
click_root $SUB_X $SUB_BANK
settle
window_shot "$SHOTS/kestrel_library_bank_locked.png"
changes_with $STUDIO_AREA "the bank page's Studio did not come back" kestrel-set 1 1
window_shot "$SHOTS/kestrel_library_bank.png"

# The user project bank to a new file: "Kestrel Presets/Mix_Kestrel_Prj.xml", the unit's
# Usr_Sce_0.xml.
click_root $TYPE_X $TYPE_PROJECT
click_root $FROM_BANK_X $FROM_Y
click_root $NEW_FILE_X $NEW_FILE_Y
click_root $COPY_X $COPY_Y
settle
xdotool type --delay 50 "Mix"
xdotool key Return
settle
window_shot "$SHOTS/kestrel_library_bank_question.png"
click_root $YES_X $YES_Y
wait_for "$PRESETS/Mix_Kestrel_Prj.xml" '<' 100 || fail "no bank file Mix_Kestrel_Prj.xml"
unit_saw 'bank-command type=0 id=1 number=0 cmd=0'
sleep 1
window_shot "$SHOTS/kestrel_library_bank_to_file.png"

close_helm "$WORK/helm.out"
echo "PASS"
