#!/bin/bash
# The controller's own pages in the real program under Xvfb, with the simulated System-Exclusive
# unit on a pseudo-terminal and a network of the program's own (discovery finds only the unit):
# the select page offers "Assign", which assigns the unit to slot 1; its slot button opens its
# device ball and the portal brings the pages back; the debug page ("DEVELOP") shows the system
# log; an event inserted on the automation's edit page is kept in current.evl. The program then
# closes with exit code 0 and no sanitizer report. Screenshots are kept in $BUILD/controller_pages_shots/.
# $1 = the build folder.
set -u
BUILD=${1:?usage: controller_pages.sh BUILD_DIR}
HELM=$BUILD/helm
HERE=$(cd "$(dirname "$0")" && pwd)
SIM=$HERE/../sim
[ -x "$HELM" ] || { echo "FAIL: $HELM not built"; exit 1; }
for tool in Xvfb xdotool import compare convert unshare /usr/bin/python3; do
    command -v $tool >/dev/null || { echo "FAIL: $tool missing"; exit 1; }
done
OUT=$BUILD/controller_pages_shots
mkdir -p "$OUT"

WORK=$(mktemp -d)
XV=""; APP=""; UNIT=""
cleanup() {
    [ -n "$APP" ] && kill -KILL "$APP" 2>/dev/null
    [ -n "$UNIT" ] && kill "$UNIT" 2>/dev/null
    [ -n "$XV" ] && kill "$XV" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$WORK/stderr" ] && { echo "--- helm stderr:"; tail -30 "$WORK/stderr"; }; exit 1; }

for n in $(seq 241 290); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { DISP=$n; break; }
done
Xvfb :$DISP -screen 0 1024x768x24 -br -nolisten tcp >/dev/null 2>&1 & XV=$!
for i in $(seq 100); do [ -e /tmp/.X11-unix/X$DISP ] && break; sleep 0.05; done
export DISPLAY=:$DISP

export HOME=$WORK/home HELM_ROOT=$WORK/root
unset XDG_DATA_HOME XDG_CONFIG_HOME
DATA=$HOME/.local/share/Helm
mkdir -p "$DATA" "$HELM_ROOT"

# The unit, on a pseudo-terminal that COM2 leads to.
/usr/bin/python3 -B "$SIM/sysex_unit.py" --pty-link "$WORK/com2" --name 0007_Wren --id 77 \
    --description "Wren dynamics" >"$WORK/unit.out" 2>"$WORK/unit.err" & UNIT=$!
for i in $(seq 200); do grep -q '^PTY ' "$WORK/unit.out" 2>/dev/null && break; sleep 0.05; done
grep -q '^PTY ' "$WORK/unit.out" || fail "the simulated unit did not start"

printf '[HostSetup]\r\nWindowSize=SMALL\r\n[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nUseSerialPortMask=2\r\n[SerialPorts]\r\nCOM2=%s\r\n' \
    "$WORK/com2" > "$DATA/Helm.ini"

unshare -n "$HELM" >"$WORK/stdout" 2>"$WORK/stderr" & APP=$!
/usr/bin/python3 "$HERE/wait_pixel.py" 512 384 30 >/dev/null || fail "nothing painted"
WID=$(timeout 10 xdotool search --sync --name '^Hv Helm$' | head -1)
[ -n "$WID" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH,$HEIGHT" = "660,516" ] || fail "window size ${WIDTH}x$HEIGHT"

n=0
shot() {   # the window as $OUT/NN-$1.png; its path in SHOT
    n=$((n + 1))
    SHOT=$OUT/$(printf %02d $n)-$1.png
    import -window root -crop ${WIDTH}x${HEIGHT}+$X+$Y +repage "$SHOT" || fail "no screenshot"
}
# Clicks a point of the root page (640x480 at 10,26 of the window).
click() { xdotool mousemove $((X + 10 + $1)) $((Y + 26 + $2)) click 1; sleep 0.4; }
# Differing pixels of two screenshots within a rectangle WxH+X+Y.
differ() {
    convert "$1" -crop $3 +repage "$WORK/a.png" && convert "$2" -crop $3 +repage "$WORK/b.png" || return 1
    compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 | cut -d' ' -f1
}
# The spread of brightness within a rectangle: 0 for an even area, more where text is.
spread() { convert "$1" -crop $2 -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:; }

# Start-up discovers for about two seconds, then shows the select page with its offer.
sleep 3
shot select-offer
OFFER=$SHOT
[ "$(spread "$OFFER" 400x40+120+400)" -gt 20 ] || fail "no Assign button on the select page"

click 323 392   # "Assign"
for i in $(seq 50); do grep -aq 'Device1=0007_Wren' "$DATA/Helm.ini" && break; sleep 0.1; done
grep -aq 'Device1=0007_Wren' "$DATA/Helm.ini" || fail "the unit was not assigned to slot 1"
sleep 0.5
shot select-assigned
ASSIGNED=$SHOT
[ "$(differ "$OFFER" "$ASSIGNED" 90x90+20+100)" -gt 500 ] || fail "slot 1 shows no device"
[ "$(spread "$ASSIGNED" 180x14+120+101)" -gt 20 ] || fail "slot 1 shows no name"

click 55 119    # slot 1's button opens the device ball
shot device
[ "$(differ "$ASSIGNED" "$SHOT" 600x300+30+120)" -gt 5000 ] || fail "the slot button opened nothing"

click 68 30     # the portal brings the pages back
shot select-again
[ "$(differ "$ASSIGNED" "$SHOT" 620x400+20+100)" -lt 500 ] || fail "the portal did not bring back the select page"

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
[ "$(differ "$AUTO" "$SHOT" 360x25+214+181)" -gt 200 ] || fail "the inserted event is not listed"
kept=$(tr -d '\r' < "$DATA/current.evl" 2>/dev/null | tr '\n' '|')
[ "$kept" = "HELMLISTV1|00000000,1,R0,0|" ] || fail "current.evl holds '$kept'"

# The close button ends the program cleanly.
xdotool mousemove $((X + WIDTH - 24 + 7)) $((Y + 6 + 7)) click 1
for i in $(seq 100); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP" 2>/dev/null && fail "the close button did not end the program"
wait "$APP"; rc=$?; APP=""
[ "$rc" = 0 ] || fail "exit code $rc"
grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/stderr" && fail "sanitizer report"
echo "PASS: screenshots in $OUT"
