#!/bin/bash
# The demo window under Xvfb: clicks and keys reach the right balls with the Windows message
# codes, a click uploads only the clicked button's area, the screen shows it, and the idle
# program stays near 1% of a core. The screenshot is kept in $BUILD/host_demo_shots/.
# $1 = the build folder.
E2E_PROGRAM=host_demo E2E_TOOLS="Xvfb xdotool import convert"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
DEMO=$HELM
LOG=$WORK/log
LOGS+=("$LOG")
OUT=$BUILD/host_demo_shots
mkdir -p "$OUT"

start_display 91 1280x1024x24

"$DEMO" --log "$LOG" & APP=$!
wait_for "$LOG" '^ready' 100 || fail "the demo did not start"
find_window "Helm demo"
[ "$WIDTH" = 660 ] && [ "$HEIGHT" = 516 ] || fail "window is ${WIDTH}x$HEIGHT"
wait_for "$LOG" '^uploaded' || fail "nothing uploaded"
expect '^posted msg=0x0401 w=7 l=9'   # from another thread
sleep 0.3

uploaded_pixels() { grep '^uploaded' "$LOG" | tail -1 | sed 's/.*pixels=\([0-9]*\).*/\1/'; }

# A left click on the first button: press and release at its own coordinates; only it is uploaded.
before=$(uploaded_pixels)
xdotool mousemove $((X + 60)) $((Y + 40)) click 1
expect '^click id=10 label=Red flags=0x1 x=40 y=20 colour=b'
expect '^up id=10 flags=0x0 x=40 y=20'
wait_for "$LOG" "^shown areas=[0-9]+ pixels=[0-9]+ last=20,20,140,70" || fail "the button's area was not shown"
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
SHOT=$OUT/window.png
window_shot "$SHOT"
[ "$(pixel "$SHOT" 30 30)" = "#28AA3C" ] || fail "the clicked button shows $(pixel "$SHOT" 30 30)"
[ "$(pixel "$SHOT" 160 30)" = "#283CAA" ] || fail "the other button shows $(pixel "$SHOT" 160 30)"
dark=$(convert "$SHOT" -crop 600x20+30+124 -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:)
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
ended_cleanly
echo "PASS: screenshot $SHOT"
