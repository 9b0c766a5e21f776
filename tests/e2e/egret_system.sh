#!/bin/bash
# The real helm under Xvfb on the simulated Egret (tests/sim/sysex_unit.py --family egret): the
# System page's four sub pages with the true-peak limiter and meters at the right, the meters
# moving with the unit's levels, and the software image "Egret.wiz" from the documents folder
# dumped to the unit's card, whose header the unit then reads back. Screenshots of each.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_SIMS=UNIT E2E_LIBS=serial_unit
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.4; }
# The page's places (root coordinates): the System tab, the sub pages' tabs, the card's buttons.
TAB_SYSTEM="522 29"; SUB_X=28; SUB_Y=(94 150 206 262); SUB_NAMES=(io levels net card)
DUMP="127 267"; CARD_YES="231 385"
PAGE_AREA=450x360+62+64
METER_AREA=110x300+520+150

serial_unit_start egret
serial_unit_home "$NAME"
# Without a user-dirs file the documents folder is $HOME/Documents, and the program's is "Helm" in it.
mkdir -p "$HOME/Documents/Helm"
/usr/bin/python3 -B "$SRC/tests/sim/wiz_make.py" "$HOME/Documents/Helm/Egret.wiz" --version 1.5 --length 3000 \
    --size 3044 || fail "wiz_make.py"

start_helm_slot 97 Egret unshare -n
sleep 1
click_root 70 30
sleep 0.7
click_root $TAB_SYSTEM
sleep 0.7
for i in "${!SUB_NAMES[@]}"; do
    root_shot $PAGE_AREA "$WORK/before.png"
    click_root $SUB_X "${SUB_Y[$i]}"
    [ "$i" = 0 ] || until_shot $PAGE_AREA "$WORK/before.png" || fail "the ${SUB_NAMES[$i]} page did not show"
    sleep 0.3
    window_shot "$SHOTS/egret_system_${SUB_NAMES[$i]}.png"
done

# The true-peak meters move with the unit's levels.
root_shot $METER_AREA "$WORK/meters.png"
until_shot $METER_AREA "$WORK/meters.png" || fail "the true-peak meters did not move"

# The software image to the card: 3000 bytes of application take six blocks from byte 0.
click_root $DUMP
sleep 0.3
window_shot "$SHOTS/egret_system_dump_question.png"
click_root $CARD_YES
wait_for "$WORK/syslog.txt" "StreamWizFile: applVersion:1.5 applLength:3000 presetCount:6 applCode:23456789" 50 \
    || fail "the image's header was not read"
on_card() { [ "$(ctl card-wiz)" = "OK version=1.5 length=3000 code=0x23456789 blocks=6 good" ]; }
poll_until 100 on_card || fail "the card holds: $(ctl card-wiz)"
sleep 1
window_shot "$SHOTS/egret_system_dumped.png"

# Its own network has nowhere to broadcast to; any other error line fails.
ERRORS=$(grep "ERROR" "$WORK/syslog.txt" | grep -v "broadcastService")
[ -z "$ERRORS" ] || fail "the system log has an error line: $ERRORS"
close_helm "$WORK/helm.out"
echo "PASS"
