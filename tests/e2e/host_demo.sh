#!/bin/bash
# The demo window under Xvfb: clicks and keys reach the right balls with the Windows message
# codes, a click uploads only the clicked button's area, the screen shows it, and the idle
# program stays near 1% of a core.  $1 = the build folder.
set -u
BUILD=${1:?usage: host_demo.sh BUILD_DIR}
DEMO=$BUILD/host_demo
[ -x "$DEMO" ] || { echo "FAIL: $DEMO not built"; exit 1; }
for tool in Xvfb xdotool import convert; do
    command -v $tool >/dev/null || { echo "FAIL: $tool missing"; exit 1; }
done

WORK=$(mktemp -d)
XV=""; APP=""
cleanup() {
    [ -n "$APP" ] && kill "$APP" 2>/dev/null
    [ -n "$XV" ] && kill "$XV" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- demo log:"; cat "$WORK/log"; exit 1; }

# A display of our own.
for n in $(seq 91 140); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { DISP=$n; break; }
done
Xvfb :$DISP -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & XV=$!
for i in $(seq 100); do [ -e /tmp/.X11-unix/X$DISP ] && break; sleep 0.05; done
export DISPLAY=:$DISP

"$DEMO" --log "$WORK/log" & APP=$!
wait_for() {   # pattern [tenths of a second]
    for i in $(seq ${2:-50}); do
        grep -qE "$1" "$WORK/log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
wait_for '^ready' 100 || fail "the demo did not start"
WID=$(timeout 10 xdotool search --sync --name "Helm demo" | head -1)
[ -n "$WID" ] || fail "no window named Helm demo"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 660 ] && [ "$HEIGHT" = 516 ] || fail "window is ${WIDTH}x$HEIGHT"
wait_for '^uploaded' || fail "nothing uploaded"
expect() { wait_for "$1" || fail "expected: $1"; }
expect '^posted msg=0x0401 w=7 l=9'   # from another thread
sleep 0.3

uploaded_pixels() { grep '^uploaded' "$WORK/log" | tail -1 | sed 's/.*pixels=\([0-9]*\).*/\1/'; }

# A left click on the first button: press and release at its own coordinates; only it is uploaded.
before=$(uploaded_pixels)
xdotool mousemove $((X + 60)) $((Y + 40)) click 1
expect '^click id=10 label=Red flags=0x1 x=40 y=20 colour=b'
expect '^up id=10 flags=0x0 x=40 y=20'
wait_for "^shown areas=[0-9]+ pixels=[0-9]+ last=20,20,140,70" || fail "the button's area was not shown"
sleep 0.2
after=$(uploaded_pixels)
uploaded=$((after - before))
echo "a click uploaded $uploaded pixels (the window has $((660 * 516)))"
[ "$uploaded" -gt 0 ] && [ "$uploaded" -le 6000 ] || fail "a click uploaded $uploaded pixels"

# Right button, double click.
xdotool mousemove $((X + 210)) $((Y + 45)) click 3
expect '^rdown id=11 flags=0x2 x=60 y=25'
xdotool mousemove $((X + 340)) $((Y + 30)) click --repeat 2 --delay 80 1
expect '^dblclick id=12 flags=0x1 x=60 y=10'

# Keys as virtual-key codes with their key data, characters from text input.
xdotool key a
expect '^keydown vk=0x41 repeat=1 data=0x001E0001'
expect '^char code=0x61 data=0x001E0001'
expect '^keyup vk=0x41 data=0xC01E0001'
xdotool key Return F5 Left BackSpace
expect '^keydown vk=0x0D repeat=1 data=0x001C0001'
expect '^char code=0x0D'
expect '^keydown vk=0x74 repeat=1 data=0x003F0001'
expect '^keydown vk=0x25 repeat=1 data=0x014B0001'
expect '^char code=0x08'
xdotool type "Hz"
expect '^keydown vk=0x10'
expect '^char code=0x48'
expect '^char code=0x7A'
sleep 0.3

# What the screen shows: the clicked button turned green, the key box shows the typed text.
import -window root "$WORK/shot.png" || fail "no screenshot"
pixel() { convert "$WORK/shot.png" -crop 1x1+$(($1 + X))+$(($2 + Y)) -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
[ "$(pixel 30 30)" = "#28AA3C" ] || fail "the clicked button shows $(pixel 30 30)"
[ "$(pixel 160 30)" = "#283CAA" ] || fail "the other button shows $(pixel 160 30)"
dark=$(convert "$WORK/shot.png" -crop 600x20+$((X + 30))+$((Y + 124)) -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:)
[ "$dark" -gt 40 ] || fail "no typed text in the key box ($dark dark pixels)"

# Idle: about 1% of one core over 10 s in an optimised build (twenty wake-ups a second); the
# sanitizer build of the tests is allowed three times as much.
sleep 1
ticks() { awk '{ print $14 + $15 }' /proc/$APP/stat; }
t0=$(ticks); sleep 10; t1=$(ticks)
hz=$(getconf CLK_TCK)
per_mille=$(( (t1 - t0) * 1000 / (hz * 10) ))
echo "idle: $((t1 - t0)) ticks of 1/$hz s in 10 s = $(awk -v t=$((t1 - t0)) -v h=$hz 'BEGIN { printf "%.2f", t * 100 / (h * 10) }')% of a core"
[ "$per_mille" -lt 30 ] || fail "idle uses ${per_mille} per mille of a core"

# A termination request closes the window and ends the loop normally.
kill -TERM $APP
wait $APP; rc=$?; APP=""
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS"
