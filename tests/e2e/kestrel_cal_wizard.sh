#!/bin/bash
# The real helm under Xvfb with a simulated Kestrel unit (tests/sim/avocet_unit.py --family kestrel)
# in a network namespace of the test's own. On set 1 (2.2: two subs) of the "Frame" tab, the "Cal"
# sub-page's "Wizard": a whole run to "Apply" (the ten-second countdown, the level and delay
# measurement with channel 2 failing and shown "Failed" and channel 1 measured inverted (the phase
# check's amber dot and its two lines), the sub measurement at three points of
# both subs, phase, sizes, results); the simulator's record holds the requests in order, the set's
# values change before the unit clears CAL_APPLY, and the wizard is then closed. A second run is
# aborted while the unit measures: the abort is sent and the wizard closes when the unit confirms.
# Every step is shot. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS="unit_slot kestrel_sets"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates (units/kestrel/frame/KestrelSystemPage.cpp, speaker_sets/SpeakerSetPage*.cpp): the Frame's Set1
# tab and the set's Cal tab; on the Cal page (at CAL_X, CAL_Y, CAL_H high) the
# start box's "Wizard"; the wizard's buttons stand 75 above the page's bottom.
SET1_TAB="28 262"
CAL_TAB="89 148"
CAL_X=124; CAL_Y=62; CAL_H=388
at() { echo $((CAL_X + $1)) $((CAL_Y + $2)); }
WIZARD=$(at 137 215)
button() { at $(($1 + 30)) $((CAL_H - 75 + 20)); }
PREV=$(button 105); NEXT=$(button 185); CAL=$(button 285); APPLY=$(button 285); ABORT=$(button 7)
# Areas: the wizard's step buttons (the wizard covers the start box while open).
STEPS=400x30+$((CAL_X + 10))+$((CAL_Y + 2))

NAME=Wiz_Kestrel_1
start_unit kestrel
# Set 1 (base 695): 2.2, channel 0 selected, sweet spot 1, not ready; channel 2 (the first sub)
# fails its level measurement, channel 1 is measured inverted.
unit_puts kestrel-put 695 3 697 0 698 0 643 0
ctl kestrel-cal step 150 >/dev/null || fail "kestrel-cal refused"
ctl kestrel-cal fail 2 >/dev/null
ctl kestrel-cal invert 1 >/dev/null

open_speaker_set 91 $SET1_TAB
click_root $CAL_TAB
sleep 1
root_shot $STEPS "$WORK/start_steps.png"

requests() { grep -oE 'cal request .*' "$WORK/unit.log" | sed 's/cal request //'; }
seen() { wait_for "$WORK/unit.log" "$1" "${2:-100}" || fail "the unit did not see: $1"; }

# The enter step: the wizard over the page, the unit told a wizard runs on set 1.
click_root $WIZARD
seen 'cal request CAL_WIZARD_ACTIVE 0 = 1$'
sleep 1
window_shot "$SHOTS/kestrel_wizard_enter.png"
click_root $NEXT
sleep 1
window_shot "$SHOTS/kestrel_wizard_level.png"

# The countdown, then the measurement; channel 2 fails.
click_root $CAL
sleep 2.5
window_shot "$SHOTS/kestrel_wizard_countdown.png"
seen 'cal request CAL_LEVEL_RUN = 1$' 150
seen 'cal report CAL_CH_STATUS 0 = 1$'
sleep 0.1
window_shot "$SHOTS/kestrel_wizard_measuring.png"
seen 'cal report CAL_LEVEL_RUN = 0$'
sleep 1
window_shot "$SHOTS/kestrel_wizard_level_done.png"

# The sub step: three points of both subs.
click_root $NEXT
sleep 1
window_shot "$SHOTS/kestrel_wizard_sub.png"
click_root $CAL
seen 'cal request CAL_SUB_RUN = 1$'
seen 'cal report CAL_SUB_POINT_STATUS 1 0 = 2$'
sleep 1
window_shot "$SHOTS/kestrel_wizard_sub_point1.png"
click_root $CAL
seen 'cal report CAL_SUB_POINT_STATUS 1 1 = 2$'
sleep 1
click_root $CAL
seen 'cal report CAL_SUB_RUN = 0$'
sleep 1
window_shot "$SHOTS/kestrel_wizard_sub_done.png"

# Phase, sizes, results.
click_root $NEXT
sleep 1
window_shot "$SHOTS/kestrel_wizard_phase.png"
click_root $NEXT
sleep 1
window_shot "$SHOTS/kestrel_wizard_size.png"
click_root $NEXT
sleep 1
window_shot "$SHOTS/kestrel_wizard_results.png"
click_root $APPLY
seen 'cal report CAL_APPLY = 0$'
sleep 1
window_shot "$SHOTS/kestrel_wizard_applied.png"

expected='CAL_WIZARD_ACTIVE 0 = 1
CAL_LEVEL_RUN = 1
CAL_SUB_RUN = 1
CAL_SUB_NEXT = 1
CAL_SUB_NEXT = 1
CAL_APPLY = 1
CAL_WIZARD_ACTIVE 0 = 0'
[ "$(requests)" = "$expected" ] || fail "the wizard's requests were not these in order: $(requests | tr '\n' ';')"
# The results went into the set (channel 0 at sweet spot 1: delay 300, level -40, phase 0 at 726..728) before
# the unit cleared CAL_APPLY; the failed channel kept its delay.
applied=$(grep -nE 'cal apply set 0 spot 0 channel 0 ' "$WORK/unit.log" | cut -d: -f1)
cleared=$(grep -nE 'cal report CAL_APPLY = 0$' "$WORK/unit.log" | cut -d: -f1)
[ -n "$applied" ] && [ "$applied" -lt "$cleared" ] || fail "the set's values did not change before CAL_APPLY was cleared"
grep -qE 'cal apply set 0 spot 0 channel 0 726=300 727=-40 728=0 ' "$WORK/unit.log" \
    || fail "channel 0's results were not applied: $(grep 'cal apply' "$WORK/unit.log" | head -1)"
grep -E 'cal apply set 0 spot 0 channel 2 ' "$WORK/unit.log" | grep -q ' 794=' \
    && fail "the failed channel's delay was applied"
grep -qE 'cal apply set 0 spot 0 channel 1 .*762=1( |$)' "$WORK/unit.log" \
    || fail "channel 1's inversion was not applied"
# The wizard closed: the start view (its step buttons gone) is back.
until_shot $STEPS "$WORK/start_steps.png" same || fail "the wizard stayed open after the apply"

# A second run, aborted while the unit measures: the abort goes out and the wizard closes.
before=$(wc -l < "$WORK/unit.log")
click_root $WIZARD
seen 'cal request CAL_WIZARD_ACTIVE 0 = 1$'
sleep 1
click_root $NEXT
sleep 0.5
click_root $CAL
poll_until 150 eval "tail -n +$before '$WORK/unit.log' | grep -q 'cal report CAL_CH_STATUS 0 = 1\$'" \
    || fail "the second measurement did not start"
click_root $ABORT
window_shot "$SHOTS/kestrel_wizard_aborting.png"
poll_until 50 eval "tail -n +$before '$WORK/unit.log' | grep -q 'cal report CAL_ABORT = 0\$'" \
    || fail "the unit did not confirm the abort"
until_shot $STEPS "$WORK/start_steps.png" same || fail "the wizard stayed open after the abort"
window_shot "$SHOTS/kestrel_wizard_aborted.png"
expected='CAL_WIZARD_ACTIVE 0 = 1
CAL_LEVEL_RUN = 1
CAL_ABORT = 1
CAL_WIZARD_ACTIVE 0 = 0'
got=$(tail -n +"$before" "$WORK/unit.log" | grep -oE 'cal request .*' | sed 's/cal request //')
[ "$got" = "$expected" ] || fail "the aborted run's requests were not these in order: $(echo "$got" | tr '\n' ';')"
tail -n +"$before" "$WORK/unit.log" | grep -q 'cal report CAL_LEVEL_RUN = 0$' \
    || fail "the unit did not stop the measurement on the abort"

grep -E 'ERROR: (SpeakerSetPage|PageBuilder|no paramlink)' "$WORK/syslog.txt" && fail "a speaker-set page was not made whole"
close_helm "$WORK/helm.out"
echo "PASS"
