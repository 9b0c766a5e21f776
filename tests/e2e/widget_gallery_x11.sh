#!/bin/bash
# The widget gallery in a window under Xvfb: every page in a light and a dark scheme, then dialogs,
# both keypads and a long list opened, typed into (keys, on-screen keys and the clipboard of
# another program) and closed with xdotool. What the gallery reports is checked; the screenshots
# are kept in $BUILD/widget_gallery_shots/x11-*.png for looking at.  $1 = the build folder.
set -u
BUILD=${1:?usage: widget_gallery_x11.sh BUILD_DIR}
GALLERY=$BUILD/widget_gallery
[ -x "$GALLERY" ] || { echo "FAIL: $GALLERY not built"; exit 1; }
for tool in Xvfb xdotool xclip import convert; do
    command -v $tool >/dev/null || { echo "FAIL: $tool missing"; exit 1; }
done
OUT=$BUILD/widget_gallery_shots
mkdir -p "$OUT"
rm -f "$OUT"/x11-*.png

WORK=$(mktemp -d)
XV=""; APP=""; CLIP=""
cleanup() {
    [ -n "$CLIP" ] && kill "$CLIP" 2>/dev/null
    [ -n "$APP" ] && kill "$APP" 2>/dev/null
    [ -n "$XV" ] && kill "$XV" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- gallery log:"; cat "$WORK/log"; exit 1; }

for n in $(seq 141 190); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { DISP=$n; break; }
done
Xvfb :$DISP -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & XV=$!
for i in $(seq 100); do [ -e /tmp/.X11-unix/X$DISP ] && break; sleep 0.05; done
export DISPLAY=:$DISP

"$GALLERY" --scheme 0 --page 1 >"$WORK/log" 2>&1 & APP=$!
wait_for() {   # pattern [tenths of a second]
    for i in $(seq ${2:-50}); do
        grep -qE "$1" "$WORK/log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
expect() { wait_for "$1" || fail "expected: $1"; }
expect_not() { sleep 0.3; ! grep -qE "$1" "$WORK/log" || fail "unexpected: $1"; }
expect_count() {   # pattern count
    for i in $(seq 50); do
        [ "$(grep -cE "$1" "$WORK/log")" -ge "$2" ] && return 0
        sleep 0.1
    done
    fail "expected $2 times: $1"
}
wait_for '^ready' 100 || fail "the gallery did not start"
WID=$(timeout 10 xdotool search --sync --name "Helm widget gallery" | head -1)
[ -n "$WID" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 1200 ] && [ "$HEIGHT" = 800 ] || fail "window is ${WIDTH}x$HEIGHT"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.15; }
shot() {   # name: the window's area of the screen
    sleep 0.5
    import -window root -crop 1200x800+$X+$Y +repage "$OUT/x11-$1.png" || fail "no screenshot $1"
}
# Mean brightness (0..100) of an area of the last screenshot of that name.
brightness() { convert "$OUT/x11-$1.png" -crop "$2" -colorspace Gray -format '%[fx:int(mean*100)]' info:; }

# Every page in a light (1: Silver Helm) and a dark (3: Graphite) scheme.
for scheme in "1 light" "3 dark"; do
    set -- $scheme
    xdotool key "$1"; sleep 0.2
    click 45 35;  shot "$2-buttons"
    click 135 35; shot "$2-kit"
    click 225 35; shot "$2-entry"
done
[ "$(brightness light-entry 1200x40+0+760)" -gt "$(brightness dark-entry 1200x40+0+760)" ] ||
    fail "the light scheme is not lighter than the dark one"

# Dialogs (dark scheme): a warning with OK and Cancel closed by Escape, a wrapped question answered
# by a click on "Yes", a progress dialog closed by Escape.
click 115 125
expect '^dialog button id=51 x=[0-9]+ y=[0-9]+'
shot dark-dialog-message
xdotool key Escape
expect '^dialog answer id=51'
click 225 125
expect '^dialog button id=52'
shot dark-dialog-question
eval "$(grep '^dialog button id=52' "$WORK/log" | tail -1 | sed 's/.* x=\([0-9]*\) y=\([0-9]*\)/BX=\1 BY=\2/')"
xdotool key Return   # Enter answers only a lone OK
expect_not '^dialog answer id=5[23]'
click "$BX" "$BY"
expect '^dialog answer id=52'
click 335 125
expect '^dialog button id=51'
shot dark-dialog-progress
xdotool key Escape
wait_for '^dialog answer id=51' || fail "no answer from the progress dialog"
[ "$(grep -c '^dialog answer id=51' "$WORK/log")" = 2 ] || fail "the progress dialog was not answered"

# Letter keyboard: another program's clipboard pasted (its line break dropped), typed keys, and
# "Shift" with "Q" on the screen.
printf 'Hall\n2' | xclip -selection clipboard -quiet >/dev/null 2>&1 & CLIP=$!
sleep 0.3
click 250 225
expect '^keypad open id=930'
xdotool key ctrl+v; sleep 0.3
xdotool type --delay 60 -- "B-"
click 28 379     # Shift
click 62 331     # Q
shot dark-qwerty
xdotool key Return
expect '^edit done id=930 text=Hall2B-Q$'
expect '^keypad closed enter=1'
kill "$CLIP" 2>/dev/null; CLIP=""

# Numeric keypad: "Clear" on the screen, "-1,5" typed (the comma becomes a point), "7" on the
# screen, Enter.
click 250 295
expect '^keypad open id=931'
click 274 410    # Clear
xdotool type --delay 60 -- "-1,5"
click 105 355    # 7
shot dark-numeric
xdotool key Return
expect '^edit done id=931 text=-1.57$'

# Hexadecimal keypad: letters in either case, others refused; Escape keeps the field's text.
click 250 365
expect '^keypad open id=932'
xdotool type --delay 60 "ab xz9"
shot dark-hex
xdotool key Escape
expect '^keypad closed enter=0'
expect_not '^edit done id=932'

# The long list: a row selected, three steps down with the scroll bar's arrow, a jump near the
# end through the bar's track, then a row there.
click 600 165
expect '^list selection row=2 first=0'
click 965 665; click 965 665; click 965 665
expect '^list scrolled first=3'
click 965 600
expect '^list scrolled first=4[0-9][0-9]'
click 600 670
expect '^list selection row=4[0-9][0-9]'
shot dark-list

# The same in the light scheme: a dialog and both keypads open for the screenshots.
xdotool key 1; sleep 0.2
click 115 125; expect_count '^dialog button id=50' 2; shot light-dialog-message; xdotool key Escape
expect_count '^dialog answer id=51' 3
click 250 225; expect_count '^keypad open id=930' 2; shot light-qwerty; xdotool key Escape
click 250 295; expect_count '^keypad open id=931' 2; shot light-numeric; xdotool key Escape
click 250 435; expect '^keypad open id=933'; shot light-digits; xdotool key Escape
expect_count '^keypad closed enter=0' 4

# A keypad darkens the page under it; a dialog covers it.
[ "$(brightness light-qwerty 300x200+700+500)" -lt "$(brightness light-entry 300x200+700+500)" ] ||
    fail "the keypad does not darken the page"

# Digits typed into a keypad never reached the gallery's scheme keys.
[ "$(grep -c '^scheme' "$WORK/log")" = 4 ] || fail "the scheme changed while a keypad was open"

kill -TERM $APP
wait $APP; rc=$?; APP=""
[ "$rc" = 0 ] || fail "exit code $rc"
grep -q 'ERROR' "$WORK/log" && fail "errors in the log"
echo "PASS: screenshots in $OUT/x11-*.png"
