#!/bin/bash
# The real helm under Xvfb on the simulated Egret (tests/sim/sysex_unit.py --family egret): the
# System page's four sub pages with the true-peak limiter and meters at the right, the meters
# moving with the unit's levels, and the software image "Egret.wiz" from the documents folder
# dumped to the unit's card, whose header the unit then reads back. Screenshots of each.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
HELM=$BUILD/helm

source "$SRC/tests/e2e/lib/x11.sh"
source "$SRC/tests/e2e/lib/serial_unit.sh"
need "$HELM" Xvfb xdotool import convert compare unshare
SHOTS=${HELM_E2E_SHOTS:-$WORK}
for f in helm.out syslog.txt unit.out unit.log; do LOGS+=("$WORK/$f"); done
UNIT=""; APP=""
stop_at_exit UNIT
stop_at_exit APP

ctl() { sim_ctl "$WORK/unit.ctl" "$@"; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.4; }
# The page's places (root coordinates): the System tab, the sub pages' tabs, the card's buttons.
TAB_SYSTEM="522 29"; SUB_X=28; SUB_Y=(94 150 206 262); SUB_NAMES=(io levels net card)
DUMP="127 267"; CARD_YES="231 385"
PAGE_AREA=450x360+62+64
METER_AREA=110x300+520+150

NAME=Sim1_Egret_1
/usr/bin/python3 -B "$SRC/tests/sim/sysex_unit.py" --family egret --pty-link "$WORK/com2" \
    --control "$WORK/unit.ctl" --log "$WORK/unit.log" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^PTY ' 100 || fail "the serial simulator did not start"
serial_unit_home "$NAME"
# Without a user-dirs file the documents folder is $HOME/Documents, and the program's is "Helm" in it.
mkdir -p "$HOME/Documents/Helm"
/usr/bin/python3 -B "$SRC/tests/sim/wiz_make.py" "$HOME/Documents/Helm/Egret.wiz" --version 1.5 --length 3000 \
    --size 3044 || fail "wiz_make.py"

start_display 97 1280x1024x24
unshare -n "$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(Egret, found\\)" 150 || fail "the slot did not find the unit"
eval "$(xdotool getwindowgeometry --shell "$WID")"
HELM_X=10; HELM_Y=26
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
