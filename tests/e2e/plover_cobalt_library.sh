#!/bin/bash
# The real helm under Xvfb with a simulated Plover (tests/sim/avocet_unit.py --family plover) in a
# network namespace of the test's own. The Cobalt editor on E1: a field drag reaches the unit as a
# write, a value the unit changes redraws its field, the input-source meter switches the level
# panels, the GPI state "E1 & E2 Loudn. Off" (2043 = 19) shows "Off (Rem)". The library: a factory
# and a user preset recalled, a refused and an unanswered recall warned about (a busy dialog covers
# the wait, and the window answers pings throughout it), a store into an empty row, a store over a user preset, a rename of a
# group and a delete reach the unit; a user bank copied to a file over FTP and back, to the same bytes.
# Between them E1 switched to Kyanite on the unit: the editor opens on its butterfly graph with both
# wings and markers moving, "(B)" and the bypass cover follow the unit, the Reset button comes and goes.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="ui_ping unit_slot unit_library"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/plover/PloverBall.cpp, units/plover/DeviceAlgoCobaltBall.cpp,
# device/avocet/AvocetLibraryBasePage.cpp): the page tabs, the Cobalt editor's fields, the
# library's sub-page tabs, type and storage buttons, rows, action and dialog buttons.
TAB_ROW=27; TAB_LIBRARY=298
COBALT_TAB_X=90; COBALT_LIMIT=206
IN_GAIN_L_X=238; IN_GAIN_L_Y=192
IN_GAIN_R_AREA=100x50+253+167
SOURCE_AREA=60x30+520+90
PROCESSING_AREA=105x50+379+267
SUB_X=26; SUB_RECALL=92; SUB_STORE=148; SUB_DELETE=204
TYPE_X=102; TYPE_SCENE=108
FACTORY_X=178; USER_X=225; STORAGE_Y=107
ROW_X=450; ROW_0=174; ROW_STEP=34; GROUP_ROW_X=250
ACTION_X=396; ACTION_Y=107
OK_X=354; OK_Y=287
WAIT_TEXT=300x30+170+166    # the first line of the page's dialog
YES_X=294; YES_Y=329
GROUP_X=286; GROUP_Y=107
SUB_BANK=260
FROM_BANK_X=172; FROM_FILE_X=232; FROM_FILE_Y=162; FROM_FILE_ROW_X=260; TO_BANK_X=470; TO_BANK_Y=219
COPY_X=610; COPY_Y=162
# The Kyanite editor (units/plover/DeviceAlgoKyaniteBall.cpp, device/loudness/DipperGraphPanel.cpp):
# its graph panel, the scale labels and, inside the panel, the graph's wings and markers, the "(B)"
# mark and "Bypassed"; the engine page's Reset.
KY_PANEL=370x375+125+62; KY_SCALE_LABELS=25x310+132+91
KY_LEFT_WING=100x300+45+35; KY_RIGHT_WING=100x300+215+35
KY_LEFT_MARKER=6x300+35+35; KY_RIGHT_MARKER=6x300+320+35
KY_B_MARK=20x20+338+343; KY_BYPASSED=100x20+260+10
RESET_AREA=56x50+2+181
# E1's Kyanite ids (318 + offset): Bypass, Loudness Target, Scale, Resolution.
KY_BYPASS=352; KY_TARGET=368; KY_SCALE=386; KY_RESOLUTION=387

# unit_slot.sh's click, with the window settled instead of a fixed pause.
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
# Whether the areas $2... (inside the Kyanite panel) of a new shot all differ from shot $1, or all
# match it (panel_back): one screenshot a poll.
crop() { convert "$1" -crop "$2" +repage "$3"; }
panel_areas() {
    local want=$1 before=$2 area
    shift 2
    root_shot $KY_PANEL "$WORK/panel_now.png" || return 1
    for area in "$@"; do
        crop "$before" "$area" "$WORK/area_a.png" && crop "$WORK/panel_now.png" "$area" "$WORK/area_b.png" || return 1
        if differs "$WORK/area_a.png" "$WORK/area_b.png"; then [ "$want" = moved ] || return 1
        else [ "$want" = back ] || return 1; fi
    done
}
panel_moved() { panel_areas moved "$@"; }
panel_back() { panel_areas back "$@"; }
unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || { cp "$WORK/unit.log" "$WORK/syslog.txt" "$SHOTS/" 2>/dev/null; fail "the unit did not see: $1"; }; }

NAME=Booth_Plover_1
mkdir -p "$WORK/unitfs"
start_unit plover --board sdi --ftp-root "$WORK/unitfs" --ftp-user unit-user --ftp-password unit-password

unit_home E1 10.77.0.2 "$NAME"
# The program's file-transfer login for the unit, readable only by the user.
( umask 077; printf '[FtpLogin]\r\nFtpUser=unit-user\r\nFtpPassword=unit-password\r\nFtpPasswordOsType2=unit-password\r\n' \
    > "$XDG_DATA_HOME/Helm/FtpLogin.ini" )
PRESETS="$XDG_DATA_HOME/Helm/Plover Presets"

start_helm_slot 94 Plover
click_root 70 30   # the portal: the first slot's ball
wait_for "$WORK/syslog.txt" 'PloverSyncTask::RequestStage: REQ_DONE' 150 || fail "the reading did not end"
settle
window_shot "$SHOTS/plover_cobalt_main.png"

# ---- the Cobalt editor on E1 ----
# A drag up on In Gain L's bar writes the engine's offset 55 (id 373).
drag_up $IN_GAIN_L_X $IN_GAIN_L_Y
unit_saw 'heron-write 373\+1'
# The unit sets In Gain R (374): its field is redrawn.
changes_with $IN_GAIN_R_AREA "the unit's In Gain R did not redraw its field" plover-set 374 50
# The auxiliary input (meter 26 = 2): the Aux lamp and the auxiliary level panel.
changes_with $SOURCE_AREA "the input source did not switch the lamps" plover-meter 1 26=2
# "E1 & E2 Loudn. Off" (2043 = 19): "Off (Rem)" in Loudn. Correct's place, and back.
changes_with $PROCESSING_AREA "the remote state did not show Off (Rem)" plover-remote 19
window_shot "$SHOTS/plover_cobalt_remote_off.png"
changes_with $PROCESSING_AREA "Loudn. Correct did not come back" plover-remote 0
click_root $COBALT_TAB_X $COBALT_LIMIT
settle
window_shot "$SHOTS/plover_cobalt_limit.png"

# ---- Kyanite on E1 ----
# The unit switches E1 to Kyanite: the Reset button comes, the editor opens on "B'fly".
root_shot $RESET_AREA "$WORK/no_reset.png"
ctl plover-algorithm 1 kyanite >/dev/null || fail "plover-algorithm refused"
until_shot $RESET_AREA "$WORK/no_reset.png" || fail "the Reset button did not come with Kyanite"
# The engine's words as a Kyanite preset has them: not bypassed, -23 LUFS, absolute, 6 LU/div.
root_shot $KY_SCALE_LABELS "$WORK/scale_labels.png"
for word in "$KY_BYPASS 0" "$KY_TARGET -46" "$KY_SCALE 0" "$KY_RESOLUTION 0"; do
    ctl plover-set $word >/dev/null || fail "plover-set $word refused"
done
until_shot $KY_SCALE_LABELS "$WORK/scale_labels.png" || fail "the scale did not follow the loudness target"
window_shot "$SHOTS/plover_kyanite_bfly.png"
# Both wings move with the unit's pushed histories, both markers with its meters.
root_shot $KY_PANEL "$WORK/still.png"
poll_until 50 panel_moved "$WORK/still.png" $KY_LEFT_WING $KY_RIGHT_WING $KY_LEFT_MARKER $KY_RIGHT_MARKER ||
    fail "the wings and markers did not all move"
# Profile B forced on E1 (2043 = 11) and Bypass set: "(B)" and the cover with "Bypassed"; then
# both cleared: both gone.
root_shot $KY_PANEL "$WORK/plain.png"
ctl plover-remote 11 >/dev/null || fail "plover-remote refused"
ctl plover-set $KY_BYPASS 1 >/dev/null || fail "plover-set refused"
poll_until 50 panel_moved "$WORK/plain.png" $KY_B_MARK $KY_BYPASSED || fail "(B) and the bypass cover did not come"
window_shot "$SHOTS/plover_kyanite_profile_b_bypassed.png"
ctl plover-remote 0 >/dev/null
ctl plover-set $KY_BYPASS 0 >/dev/null
poll_until 50 panel_back "$WORK/plain.png" $KY_B_MARK $KY_BYPASSED || fail "(B) and the bypass cover did not go"
# Back to Cobalt: the Reset button goes.
root_shot $RESET_AREA "$WORK/reset.png"
ctl plover-algorithm 1 cobalt >/dev/null || fail "plover-algorithm refused"
until_shot $RESET_AREA "$WORK/reset.png" || fail "the Reset button did not go with Kyanite"
differs "$WORK/poll.png" "$WORK/no_reset.png" && fail "the side panel did not come back as it was"

# ---- the library ----
click_root $TAB_LIBRARY $TAB_ROW
library_page $SUB_RECALL $TYPE_SCENE
# A factory preset (user flag 0), then a user preset (1).
click_root $FACTORY_X $STORAGE_Y
settle
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001300000007[0-9a-f]{8}00000000'
window_shot "$SHOTS/plover_library_factory.png"
click_root $USER_X $STORAGE_Y
settle
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001300000007[0-9a-f]{8}00000001'
sleep 1
grep -q 'recall answer' "$WORK/syslog.txt" && fail "an answered recall gave a warning"

refused_recall plover scene
unanswered_recall plover Plover

# Store into the empty second row: at once, preset number 1; then over the used first row: asked first.
library_page $SUB_STORE $TYPE_SCENE
click_root $ROW_X $((ROW_0 + ROW_STEP))
click_root $ACTION_X $ACTION_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}0000001400000007''00000000''00000001''00000000''00000001'
store_over_asked $ROW_0 plover

# Rename the third user group of the scene type (0).
rename_third_group plover 0

# Delete the first preset of the first group: asked, then sent.
library_page $SUB_DELETE $TYPE_SCENE
click_root $GROUP_ROW_X $ROW_0
click_root $ROW_X $ROW_0
click_root $ACTION_X $ACTION_Y
settle
window_shot "$SHOTS/plover_delete_question.png"
click_root $YES_X $YES_Y
unit_saw 'RX 1 hvmsg [0-9a-f]{8}00000015'

# The bank page: the user scene bank to a new file through the unit's bank file and its
# file-transfer service, then the file back into the bank, then out again to the same bytes.
click_root $SUB_X $SUB_BANK
settle
window_shot "$SHOTS/plover_bank.png"
bank_to_new_file() {
    local cleanups
    cleanups=$(grep -c 'cmd=2' "$WORK/unit.log")
    click_root $FROM_BANK_X $FROM_FILE_Y
    click_root $TO_BANK_X $TO_BANK_Y
    click_root $COPY_X $COPY_Y
    settle
    xdotool type --delay 50 "$1"
    xdotool key Return
    settle
    click_root $YES_X $YES_Y
    wait_for "$PRESETS/$1_Plover_Sce.xml" '<' 100 || fail "no bank file $1"
    poll_until 50 has_lines "$WORK/unit.log" 'cmd=2' $((cleanups + 1))
    sleep 1   # the page leaves the upload mode and reads the folder again
}
bank_to_new_file Kept
unit_saw 'bank-command type=0 id=1 number=0 cmd=0'
KEPT=$(sha256sum < "$PRESETS/Kept_Plover_Sce.xml")
window_shot "$SHOTS/plover_bank_to_file.png"
click_root $FROM_FILE_X $FROM_FILE_Y
click_root $FROM_FILE_ROW_X $TO_BANK_Y
click_root $TO_BANK_X $TO_BANK_Y
click_root $COPY_X $COPY_Y
settle
window_shot "$SHOTS/plover_file_to_bank_question.png"
click_root $YES_X $YES_Y
unit_saw 'bank-command type=0 id=1 number=0 cmd=1'
sleep 1
bank_to_new_file Again
[ "$(sha256sum < "$PRESETS/Again_Plover_Sce.xml")" = "$KEPT" ] ||
    fail "the bank came back changed: $(diff "$PRESETS/Kept_Plover_Sce.xml" "$PRESETS/Again_Plover_Sce.xml")"

close_helm "$WORK/helm.out"
echo "PASS"
