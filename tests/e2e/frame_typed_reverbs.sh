#!/bin/bash
# The real helm under Xvfb on a simulated frame: engine 1 switched by the frame to Halite (1) shows
# its editor with the Early, Reverb and Mod. tabs; an Early Type the frame changes redraws Early
# Size and Early Pos as the type fixes or frees them (Slap, Car, Near, ConcHall) without a write
# of either, and a Rev. Type of Fast Wide redraws Rev. Width as "<Xtra Wide>"; switched to
# Howlite (2) the engine shows Howlite's Main page with the front and rear fields and the Lt/Rt
# outputs. Then the room-position reverbs: Kernite's plan follows a room the frame changes,
# Magnesite's plan and source tabs, Pumice's speakers, and Olivine's link set by the frame and
# unset and asked for by Link; an engine started on Olivine with its link set shows it when first
# opened. Then the reverbs that differ by family: Realgar's pages; Quartz on the advanced set the
# frame starts it on, its field set following Enable, and its four lamps following the engine's
# status and level-lamp words; Talc's followers' tabs hidden by a link mode the frame sets, and its
# "1+2" asking before it writes. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the
# screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_typed_reverb
# Engine 2 starts on Olivine (22) with its link already set.
FRAME_SIM_ARGS="--banks 0,32 --bank-size 8 --algorithms 1,22,3,4 --start-value 2:22:34=1"
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open

# Engine 1's editor sits at (60, 62) of the root: its pages from x 132, the tabs at (14, 8 + 56 k)
# of the editor, so tab k is pressed at the root's (100, 90 + 56 k).
EDITOR=580x400+60+62
# The page row's tabs from x 640 leftwards, 56 apart: E1 and E2 of four.
E1_TAB=$((640 - 56 * 4)); E2_TAB=$((640 - 56 * 3))
PAGE=400x370+135+62
# Shows tab k ($1) and keeps a screenshot named $2 once the page has changed.
tab() {
    root_shot $PAGE "$WORK/page_before.png"
    click_root 100 $((90 + 56 * $1))
    until_shot $PAGE "$WORK/page_before.png" || fail "tab $1 did not change the page ($2)"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$2.png"
}
# The frame switches engine 1 to algorithm $1; its editor ($2) replaces the one before.
algorithm() {
    root_shot $EDITOR "$WORK/editor_before.png"
    ctl param 1 0 32 "$1" >/dev/null || fail "ctl param"
    until_shot $EDITOR "$WORK/editor_before.png" || fail "the $2 editor did not replace the last one"
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$2.png"
}
# A field at (x, y) of its page, W wide: W x 50 at the root's (x + 132, y + 62).
field_area() { echo "$3x50+$(($1 + 132))+$(($2 + 62))"; }
TYPE=$(field_area 20 45 120)      # Early Type: (10, 35) in the Early Reflections panel at (10, 10)
SIZE=$(field_area 20 105 120)     # Early Size: (10, 95) in the Early Reflections panel at (10, 10)
POS=$(field_area 260 45 100)      # Early Pos: (250, 35) in it
REV_WIDTH=$(field_area 20 105 100)    # Rev. Width: (10, 95) in the Reverb panel at (10, 10)

# Still meters while pages are compared.
ctl meter-values 2 -480 >/dev/null || fail "ctl meter-values"

algorithm 1 halite
tab 1 halite_early

# Early Type value and name, then whether Early Size and Early Pos redraw once the Early Type field
# has: Slap chooses both, Car fixes the size, Near the position too, ConcHall only the position.
for row in "41 Slap - -" "42 Car differs same" "36 Near same differs" "30 ConcHall differs same"; do
    set -- $row
    value=$1 name=$2 size_moves=$3 pos_moves=$4
    for f in TYPE SIZE POS; do root_shot "${!f}" "$WORK/${f}_before.png"; done
    ctl param 1 1 31 "$value" >/dev/null || fail "ctl param"
    until_shot "$TYPE" "$WORK/TYPE_before.png" || fail "the Early Type field did not show $name"
    for f in SIZE POS; do
        moves=$([ $f = SIZE ] && echo "$size_moves" || echo "$pos_moves")
        [ "$moves" = - ] && continue
        if [ "$moves" = same ]; then
            root_shot "${!f}" "$WORK/${f}_now.png"
            differs "$WORK/${f}_now.png" "$WORK/${f}_before.png" && fail "$f changed with Early Type $name"
        else
            until_shot "${!f}" "$WORK/${f}_before.png" || fail "$f did not follow Early Type $name"
        fi
    done
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_halite_early_$name.png"
done
grep -qE "write 1:1:(36|49) " "$WORK/frame.log" && fail "the program wrote Early Size or Early Pos"

# The Reverb page: Fast Wide makes Rev. Width extra wide.
tab 2 halite_reverb
# From a narrow type (Fast, 3, first where the engine holds a wide one) to Fast Wide (4).
rev_type=$(ctl value 1 1 33 2>/dev/null | sed -n 's/.*value=\(-\{0,1\}[0-9]*\).*/\1/p')
steps=4; [ "${rev_type:-0}" -gt 3 ] && steps="3 4"
for value in $steps; do
    root_shot "$REV_WIDTH" "$WORK/width_before.png"
    ctl param 1 1 33 "$value" >/dev/null || fail "ctl param"
    until_shot "$REV_WIDTH" "$WORK/width_before.png" || fail "Rev. Width did not follow Rev. Type $value (it was $rev_type)"
done
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_halite_reverb_fastwide.png"
tab 3 halite_mod

# Howlite: its own editor, on its Main page.
algorithm 2 howlite
tab 2 howlite_reverb

# The room-position reverbs. Kernite (5): a room the frame changes redraws the room plan on the
# Setup page (the plan sits at (10, 120) of the page, 270 x 160).
PLAN=270x160+142+182
algorithm 5 kernite
ctl param 1 5 0 200 >/dev/null || fail "ctl param"
tab 1 kernite_setup
root_shot $PLAN "$WORK/plan_before.png"
ctl param 1 5 9 5 >/dev/null || fail "ctl param"
until_shot $PLAN "$WORK/plan_before.png" || fail "the Kernite plan did not follow Living Room"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_kernite_living_room.png"
tab 0 kernite_main
# Magnesite (3): its room plan and a source's tab; Pumice (4): its speaker layout.
algorithm 3 magnesite
tab 2 magnesite_view
tab 3 magnesite_sources
algorithm 4 pumice
tab 1 pumice_setup
# Engine 2, linked from the start, shown for the first time: its Color page shows the link.
click_root $((E2_TAB + 20)) 14
sleep 0.7
tab 2 olivine_e2_first_color
root_shot $PAGE "$WORK/e2_color.png"
click_root $((E1_TAB + 20)) 14
sleep 0.7
# Olivine (22): a link the frame sets shows on the Color page; Link then unlinks without asking.
algorithm 22 olivine
tab 2 olivine_color
root_shot $PAGE "$WORK/color_before.png"
ctl param 1 22 34 1 >/dev/null || fail "ctl param"
until_shot $PAGE "$WORK/color_before.png" || fail "the Olivine Color page did not show the link"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_olivine_linked.png"
root_shot $PAGE "$WORK/color_before.png"
differs "$WORK/e2_color.png" "$WORK/color_before.png" && fail "engine 2's first Color page is not the linked one"
click_root 490 92
until_shot $PAGE "$WORK/color_before.png" || fail "Link did not unlink"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_olivine_unlinked.png"
root_shot $PAGE "$WORK/color_unlinked.png"
differs "$WORK/e2_color.png" "$WORK/color_unlinked.png" || fail "engine 2's first Color page looks unlinked"
grep -qE "write 1:22:34 0" "$WORK/frame.log" || fail "Link did not write 0"
# Unlinked, Link asks first and writes nothing.
root_shot $EDITOR "$WORK/editor_before.png"
click_root 490 92
until_shot $EDITOR "$WORK/editor_before.png" || fail "Link did not ask"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_olivine_question.png"
grep -qE "write 1:22:34 1" "$WORK/frame.log" && fail "Link wrote before the answer"

# Realgar (31): its Main and Level pages.
algorithm 31 realgar
tab 1 realgar_level
# Quartz (33): the frame starts it with Enable on, and the first page shows the advanced set: the
# same page as after Enable goes off and on again.
algorithm 33 quartz
root_shot $PAGE "$WORK/quartz_first.png"
ctl param 1 33 0 0 >/dev/null || fail "ctl param"
until_shot $PAGE "$WORK/quartz_first.png" || fail "Enable 0 did not show Quartz's simple set"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_quartz_simple.png"
ctl param 1 33 0 1 >/dev/null || fail "ctl param"
until_shot $PAGE "$WORK/quartz_first.png" same || fail "Quartz did not open on the advanced set"
# The lamps at (W - 40, 35 + 19 k) of the editor: "Ovr" from the engine's status word (0), the
# "0", "-6" and "-12" lamps from its level-lamp words 1 to 3; each lights alone.
ctl engine-meter 1 0=0 1=0 2=0 3=0 >/dev/null || fail "ctl engine-meter"
sleep 1
for k in 0 1 2 3; do
    LAMP=12x12+599+$((96 + 19 * k))
    root_shot $LAMP "$WORK/lamp_before.png"
    ctl engine-meter 1 $k=1 >/dev/null || fail "ctl engine-meter"
    if ! until_shot $LAMP "$WORK/lamp_before.png"; then
        # Photographed before the zeroed words had reached the screen, the lamp was lit already:
        # it must go dark with its word 0, then light again.
        root_shot $LAMP "$WORK/lamp_lit.png"
        ctl engine-meter 1 $k=0 >/dev/null || fail "ctl engine-meter"
        until_shot $LAMP "$WORK/lamp_lit.png" || fail "Quartz lamp $k did not follow its word"
        root_shot $LAMP "$WORK/lamp_before.png"
        ctl engine-meter 1 $k=1 >/dev/null || fail "ctl engine-meter"
        until_shot $LAMP "$WORK/lamp_before.png" || fail "Quartz lamp $k did not follow its word"
    fi
    [ $k = 3 ] && { sleep 0.3; window_shot "$SHOTS/${SHOT_PREFIX}_quartz_lamps.png"; }
    ctl engine-meter 1 $k=0 >/dev/null || fail "ctl engine-meter"
done
ctl engine-meter 1 off >/dev/null || fail "ctl engine-meter"
# Talc (36): link mode 2 set by the frame hides the tabs of reverbs 2 and 4 (the tab column at the
# editor's left); unlinked again, "1+2" (page (120, 300), under the Link Mode title) asks first.
algorithm 36 talc
TABS=70x370+60+62
root_shot $TABS "$WORK/tabs_before.png"
ctl param 1 36 80 2 >/dev/null || fail "ctl param"
until_shot $TABS "$WORK/tabs_before.png" || fail "Talc's link mode 2 did not hide the followers' tabs"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_talc_linked.png"
ctl param 1 36 80 0 >/dev/null || fail "ctl param"
until_shot $TABS "$WORK/tabs_before.png" same || fail "Talc's tabs did not come back unlinked"
root_shot $EDITOR "$WORK/editor_before.png"
click_root 287 382
until_shot $EDITOR "$WORK/editor_before.png" || fail "Talc's 1+2 did not ask"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_talc_question.png"
grep -qE "write 1:36:80 " "$WORK/frame.log" && fail "Talc's 1+2 wrote before the answer"

close_helm "$WORK/helm.out"
echo "PASS"
