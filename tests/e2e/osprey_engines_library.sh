#!/bin/bash
# The real helm under Xvfb with a simulated Osprey (tests/sim/avocet_unit.py --family osprey) in a
# network namespace of the test's own. The Spinel editor on E1 and E2: a field drag reaches the unit
# at the engine's address, a value the unit sets redraws its field, the mode button swaps the solo
# and mute rows, "Osprey E2" (2043 = 24) shows "Osprey" on E2 only, the GPI lock (2046) covers both
# engine pages and the library and stops Bypass, and its clearing takes the covers away. The strip
# cuts a long preset name with "...". The library: a recall, a refused and an unanswered recall
# warned about (the window answers pings throughout the wait), a store over U2-6 asked first, a
# delete, and name, comment and group edits reach the unit. A unit back with unknown tables: the
# strip's clock box reads the version conflict.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="ui_ping unit_slot unit_library"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/osprey/OspreyBall.cpp, units/osprey/DeviceAlgoSpinelBall.cpp,
# device/avocet/AvocetLibraryBasePage.cpp): the page tabs, the Spinel editor's tabs, fields and mode
# button, the library's sub-page tabs, type and storage buttons, rows, action and dialog buttons, the
# strip on the Select page.
TAB_ROW=27; TAB_LIBRARY=410; TAB_E1=550; TAB_E2=606
NOTICE_OK_X=323; NOTICE_OK_Y=389
SPINEL_TAB_X=90; SPINEL_MAIN=95; SPINEL_LEVEL=151
LEFT_FRONT_X=239; LEFT_FRONT_Y=322
RIGHT_FRONT_AREA=100x50+363+297
MUTE_SOLO_AREA=175x110+143+107; MODE_X=448; MODE_Y=132
PROCESSING_AREA=112x50+143+267
EDITOR_AREA=330x330+133+70
LIBRARY_AREA=450x300+150+90
BYPASS_AREA=56x50+2+127
SUB_X=26; SUB_RECALL=92; SUB_STORE=148; SUB_DELETE=204
TYPE_X=102; TYPE_SCENE=108; TYPE_ROUTING=164; TYPE_E1=220; TYPE_E2=276
FACTORY_X=178; USER_X=235; STORAGE_Y=107
ROW_X=450; ROW_0=174; ROW_STEP=34; GROUP_ROW_X=250
ACTION_X=396; ACTION_Y=107
NAME_X=173; INFO_X=229; GROUP_X=286; EDIT_Y=107; GROUP_Y=$EDIT_Y
OK_X=354; OK_Y=287
YES_X=294; YES_Y=329
WAIT_TEXT=300x30+170+166    # the first line of the page's dialog
PORTAL="50 20"; SLOT_1="65 120"
STRIP_NAMES=140x24+130+94; STRIP_CLOCK=95x28+110+131

# unit_slot.sh's click, with the window settled instead of a fixed pause.
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || { cp "$WORK/unit.log" "$WORK/syslog.txt" "$SHOTS/" 2>/dev/null; fail "the unit did not see: $1"; }; }

NAME=Booth_Osprey_1
start_unit osprey --board sdi

unit_home E1 10.77.0.2 "$NAME"

start_helm_slot 131 Osprey
click_root 70 30   # the portal: the first slot's ball
wait_for "$WORK/syslog.txt" 'OspreySyncTask::RequestStage: REQ_DONE' 150 || fail "the reading did not end"
settle
click_root $NOTICE_OK_X $NOTICE_OK_Y   # the unit's software is older than the program knows
window_shot "$SHOTS/osprey_spinel_main.png"

# ---- the Spinel editor on E1 ----
click_root $SPINEL_TAB_X $SPINEL_LEVEL
window_shot "$SHOTS/osprey_spinel_level.png"
# A drag up on Left Front's bar writes the engine's offset 61 (id 359).
drag_up $LEFT_FRONT_X $LEFT_FRONT_Y
unit_saw 'heron-write 359\+1'
# The unit sets Right Front (361): its field is redrawn.
changes_with $RIGHT_FRONT_AREA "the unit's Right Front did not redraw its field" osprey-set 361 500
# The mode button writes offset 48 (id 346) and shows the solo row in the mute row's place.
root_shot $MUTE_SOLO_AREA "$WORK/mute_row.png"
click_root $MODE_X $MODE_Y
unit_saw 'heron-write 346\+1'
until_shot $MUTE_SOLO_AREA "$WORK/mute_row.png" || fail "the mode button did not swap the rows"
window_shot "$SHOTS/osprey_spinel_solo_row.png"
click_root $MODE_X $MODE_Y
until_shot $MUTE_SOLO_AREA "$WORK/mute_row.png" same || fail "the mute row did not come back"

# "Osprey E2" (2043 = 24): E2's Format Conv. gives way to the indicator reading "Osprey", E1's stays.
click_root $SPINEL_TAB_X $SPINEL_MAIN
root_shot $PROCESSING_AREA "$WORK/e1_processing.png"
click_root $TAB_E2 $TAB_ROW
click_root $SPINEL_TAB_X $SPINEL_MAIN
root_shot $PROCESSING_AREA "$WORK/e2_processing.png"
ctl osprey-remote 24 >/dev/null || fail "osprey-remote refused"
until_shot $PROCESSING_AREA "$WORK/e2_processing.png" || fail "E2 did not show the remote up-mix"
window_shot "$SHOTS/osprey_e2_remote_osprey.png"
click_root $TAB_E1 $TAB_ROW
sleep 1
root_shot $PROCESSING_AREA "$WORK/e1_processing_now.png"
differs "$WORK/e1_processing.png" "$WORK/e1_processing_now.png" && fail "E1's Format Conv. changed with E2's remote state"
ctl osprey-remote 0 >/dev/null

# The GPI lock (2046) covers both engine pages and the library and stops Bypass; cleared, they go.
root_shot $EDITOR_AREA "$WORK/e1_plain.png"
root_shot $BYPASS_AREA "$WORK/bypass_active.png"
ctl osprey-gpi 1 >/dev/null || fail "osprey-gpi refused"
until_shot $EDITOR_AREA "$WORK/e1_plain.png" || fail "E1 was not covered"
root_shot $BYPASS_AREA "$WORK/bypass_now.png"
differs "$WORK/bypass_active.png" "$WORK/bypass_now.png" || fail "Bypass did not become inactive"
window_shot "$SHOTS/osprey_e1_gpi_cover.png"
click_root $TAB_E2 $TAB_ROW
window_shot "$SHOTS/osprey_e2_gpi_cover.png"
click_root $TAB_LIBRARY $TAB_ROW
window_shot "$SHOTS/osprey_library_gpi_cover.png"
root_shot $LIBRARY_AREA "$WORK/library_covered.png"
ctl osprey-gpi 0 >/dev/null
until_shot $LIBRARY_AREA "$WORK/library_covered.png" || fail "the library's cover did not go"
click_root $TAB_E1 $TAB_ROW
until_shot $EDITOR_AREA "$WORK/e1_plain.png" same || fail "E1's cover did not go"

# ---- the strip: a long preset name is cut with "..." ----
click_root $PORTAL
sleep 1
changes_with $STRIP_NAMES "the strip did not show the new name" \
    osprey-text E1 name "An up-mix preset with long name"
window_shot "$SHOTS/osprey_strip_long_name.png"
click_root $SLOT_1
sleep 0.5

# ---- the library ----
recalls() { grep -cE 'RX 1 hvmsg [0-9a-f]{8}0000001300000007' "$WORK/unit.log"; }
click_root $TAB_LIBRARY $TAB_ROW
library_page $SUB_RECALL $TYPE_E1
click_root $USER_X $STORAGE_Y
settle
# The first user preset of E1's type (the unit's processing type 2, user bank): recalled, no warning.
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001300000007''00000002''00000001''00000000''00000000'
window_shot "$SHOTS/osprey_library_recalled.png"
sleep 1
grep -q 'recall answer' "$WORK/syslog.txt" && fail "an answered recall gave a warning"

refused_recall osprey engine
unanswered_recall osprey Osprey

# Store into U2-6 (preset 13), empty: at once; then over it: asked first with U2-6, sent on Yes.
library_page $SUB_STORE $TYPE_E1
click_root $GROUP_ROW_X $((ROW_0 + ROW_STEP))
click_root $ROW_X $((ROW_0 + 5 * ROW_STEP))
click_root $ACTION_X $ACTION_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001400000007''00000002''00000001''00000000''0000000d'
settle
store_over_asked $((ROW_0 + 5 * ROW_STEP)) osprey

# The current E1 preset's name and comment: the keyboard's text reaches E1's name words (299..306)
# and comment words (307..322).
type_into() {
    click_root "$1" $EDIT_Y
    settle
    xdotool key --repeat 70 --delay 10 BackSpace
    xdotool type --delay 50 "$2"
    settle
}
type_into $NAME_X "Film"
window_shot "$SHOTS/osprey_name_keyboard.png"
xdotool key Return
unit_saw 'heron-write 299\+8'
type_into $INFO_X "Wide stage"
xdotool key Return
unit_saw 'heron-write 307\+16'

# Rename the third user group of the processing type (2).
rename_third_group osprey 2

# Delete U2-6: asked, then sent.
library_page $SUB_DELETE $TYPE_E1
click_root $GROUP_ROW_X $((ROW_0 + ROW_STEP))
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
settle
window_shot "$SHOTS/osprey_delete_question.png"
click_root $YES_X $YES_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}00000015[0-9a-f]{8}''00000002''00000001''00000000''0000000d'

# A unit back with control tables this program does not know: the strip's clock box reads
# "SW Version Conflict".
click_root $PORTAL
sleep 1
root_shot $STRIP_CLOCK "$WORK/strip_clock.png"
ctl osprey-swap control=3 >/dev/null || fail "osprey-swap refused"
until_shot $STRIP_CLOCK "$WORK/strip_clock.png" || fail "the strip did not show the version conflict"
window_shot "$SHOTS/osprey_strip_conflict.png"

close_helm "$WORK/helm.out"
echo "PASS"
