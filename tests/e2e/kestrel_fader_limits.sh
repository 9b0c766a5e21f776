#!/bin/bash
# The real helm under Xvfb opens a simulated Kestrel (tests/sim/avocet_unit.py --family kestrel) in
# a network namespace of the test's own, in the large window with its six fader strips. The unit's
# fader assignments (input 524 + n) give fader 1 the headphone Model (636) and fader 2 speaker set
# 1's Channel Select (698). A Vendor (635) pushed by the unit re-limits Model and its fader follows
# the new range; a Set Format (695) pushed by the unit re-limits Channel Select the same way; each
# change leaves the other fader standing.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

# Root coordinates of the first two on-screen fader strips below the device area (the large
# window): a fader's knob stands where its value lies in its range.
FADER_1=90x200+10+490
FADER_2=90x200+117+490

NAME=Studio_Kestrel_1
start_unit kestrel
# Before the program reads the unit: Sennheiser's third model, set 1 in 7.1 with its centre chosen,
# and the faders' parameters.
unit_puts kestrel-put 635 2 636 2 695 6 698 2
ctl kestrel-put 524 636 698 >/dev/null || fail "kestrel-put 524 refused"

unit_home Main 10.77.0.2 "$NAME"
open_unit_ball 95 Kestrel
sleep 1
window_shot "$SHOTS/kestrel_faders_before.png"
root_shot $FADER_1 "$WORK/fader1_before.png"
root_shot $FADER_2 "$WORK/fader2_before.png"

# The unit takes another vendor: Model's range is Beyer Dynamic's four models (0..3, from 0..8),
# so the knob of the same model 2 rises; Channel Select's fader stays.
ctl kestrel-set 635 1 >/dev/null || fail "kestrel-set refused"
until_shot $FADER_1 "$WORK/fader1_before.png" || fail "the Model fader did not follow the vendor"
sleep 0.5
window_shot "$SHOTS/kestrel_faders_vendor.png"
root_shot $FADER_1 "$WORK/fader1_vendor.png"
root_shot $FADER_2 "$WORK/fader2_vendor.png"
differs "$WORK/fader2_vendor.png" "$WORK/fader2_before.png" && fail "the vendor moved the Channel Select fader"

# The unit takes 2.1 for set 1: Channel Select's range is 0..2 (from 0..7), its value 2 the top.
ctl kestrel-set 695 2 >/dev/null || fail "kestrel-set refused"
until_shot $FADER_2 "$WORK/fader2_vendor.png" || fail "the Channel Select fader did not follow the format"
sleep 0.5
window_shot "$SHOTS/kestrel_faders_format.png"
root_shot $FADER_1 "$WORK/fader1_format.png"
differs "$WORK/fader1_format.png" "$WORK/fader1_vendor.png" && fail "the format moved the Model fader"
close_helm "$WORK/helm.out"
echo "PASS"
