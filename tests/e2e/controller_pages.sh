#!/bin/bash
# The controller's own pages in the real program under Xvfb, with the simulated System-Exclusive
# unit on a pseudo-terminal and a network of the program's own (discovery finds only the unit):
# the select page offers "Assign", which assigns the unit to slot 1; its slot button opens its
# device ball and the portal brings the pages back; the debug page ("DEVELOP") shows the system
# log; an event inserted on the automation's edit page is kept in current.evl. The program then
# closes with exit code 0 and no sanitizer report. Screenshots are kept in $BUILD/controller_pages_shots/.
# $1 = the build folder.
E2E_SIMS=UNIT E2E_APP_STOP=KILL
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
SIM=$HERE/../sim
need /usr/bin/python3
OUT=$BUILD/controller_pages_shots
mkdir -p "$OUT"

start_display 241 1024x768x24 -br
own_home
mkdir -p "$DATA"

# The unit, on a pseudo-terminal that COM2 leads to.
/usr/bin/python3 -B "$SIM/sysex_unit.py" --pty-link "$WORK/com2" --name 0007_Wren --id 77 \
    --description "Wren dynamics" >"$WORK/unit.out" 2>"$WORK/unit.err" & UNIT=$!
wait_for "$WORK/unit.out" '^PTY ' 100 || fail "the simulated unit did not start"

printf '[HostSetup]\r\nWindowSize=SMALL\r\n[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nUseSerialPortMask=2\r\n[SerialPorts]\r\nCOM2=%s\r\n' \
    "$WORK/com2" > "$DATA/Helm.ini"

start_helm 512 384
[ "$WIDTH,$HEIGHT" = "660,516" ] || fail "window size ${WIDTH}x$HEIGHT"

n=0
shot() {   # the window as $OUT/NN-$1.png; its path in SHOT
    n=$((n + 1))
    SHOT=$OUT/$(printf %02d $n)-$1.png
    window_shot "$SHOT"
}
# Clicks a point of the root page (640x480 at 10,26 of the window).
click() { xdotool mousemove $((X + 10 + $1)) $((Y + 26 + $2)) click 1; sleep 0.4; }

# Start-up discovers for about two seconds, then shows the select page with its offer.
sleep 3
shot select-offer
OFFER=$SHOT
[ "$(spread "$OFFER" 400x40+120+400)" -gt 20 ] || fail "no Assign button on the select page"

click 323 392   # "Assign"
wait_for "$DATA/Helm.ini" 'Device1=0007_Wren' || fail "the unit was not assigned to slot 1"
sleep 0.5
shot select-assigned
ASSIGNED=$SHOT
[ "$(pixels_apart "$OFFER" "$ASSIGNED" 90x90+20+100)" -gt 500 ] || fail "slot 1 shows no device"
[ "$(spread "$ASSIGNED" 180x14+120+101)" -gt 20 ] || fail "slot 1 shows no name"

click 55 119    # slot 1's button opens the device ball
shot device
[ "$(pixels_apart "$ASSIGNED" "$SHOT" 600x300+30+120)" -gt 5000 ] || fail "the slot button opened nothing"

click 68 30     # the portal brings the pages back
shot select-again
[ "$(pixels_apart "$ASSIGNED" "$SHOT" 620x400+20+100)" -lt 500 ] || fail "the portal did not bring back the select page"

click 599 29    # "Debug"
shot debug
DEBUG=$SHOT
# The newest lines stand at the bottom of the list.
[ "$(spread "$DEBUG" 500x90+12+400)" -gt 20 ] || fail "the debug page shows no log lines"

click 447 29    # "Auto"
shot auto
AUTO=$SHOT
click 609 449   # "Insert" / "New": an event at the automation's time on the selected slot
click 159 97    # "Keep"
sleep 0.3
shot auto-kept
[ "$(pixels_apart "$AUTO" "$SHOT" 360x25+214+181)" -gt 200 ] || fail "the inserted event is not listed"
kept=$(tr '\n' '|' < "$DATA/current.evl" 2>/dev/null)   # line feeds only, no carriage return
[ "$kept" = "HELMLISTV1|00000000,1,R0,0|" ] || fail "current.evl holds '$kept'"

# The close button ends the program cleanly.
close_helm
echo "PASS: screenshots in $OUT"
