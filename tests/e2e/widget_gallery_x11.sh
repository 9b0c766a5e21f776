#!/bin/bash
# The widget gallery in a window under Xvfb: every page in a light and a dark scheme, then dialogs,
# both keypads and a long list opened, typed into (keys, on-screen keys and the clipboard of
# another program) and closed with xdotool. What the gallery reports is checked; the screenshots
# are kept in $BUILD/widget_gallery_shots/x11-*.png for looking at.  $1 = the build folder.
E2E_PROGRAM=widget_gallery E2E_TOOLS="Xvfb xdotool xclip import convert"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
GALLERY=$HELM
OUT=$BUILD/widget_gallery_shots
mkdir -p "$OUT"
rm -f "$OUT"/x11-*.png
LOG=$WORK/log
LOGS+=("$LOG")

start_display 141 1280x1024x24

"$GALLERY" --scheme 0 --page 1 >"$LOG" 2>&1 & APP=$!
CLIP=""
stop_at_exit CLIP
expect_not() { sleep 0.3; ! grep -qE "$1" "$LOG" || fail "unexpected: $1"; }
expect_count() { poll_until 50 has_lines "$LOG" "$1" "$2" || fail "expected $2 times: $1"; }   # pattern count
wait_for "$LOG" '^ready' 100 || fail "the gallery did not start"
find_window "Helm widget gallery"
[ "$WIDTH" = 1200 ] && [ "$HEIGHT" = 800 ] || fail "window is ${WIDTH}x$HEIGHT"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.15; }
shot() {   # name: the window's area of the screen
    sleep 0.5
    window_shot "$OUT/x11-$1.png"
}
# Mean brightness of an area of the last screenshot of that name.
shot_brightness() { brightness "$OUT/x11-$1.png" "$2"; }

# Every page in a light (1: Silver Helm) and a dark (3: Graphite) scheme.
for scheme in "1 light" "3 dark"; do
    set -- $scheme
    xdotool key "$1"; sleep 0.2
    click 45 35;  shot "$2-buttons"
    click 135 35; shot "$2-kit"
    click 315 35; shot "$2-meters"
    click 225 35; shot "$2-entry"
done
[ "$(shot_brightness light-entry 1200x40+0+760)" -gt "$(shot_brightness dark-entry 1200x40+0+760)" ] ||
    fail "the light scheme is not lighter than the dark one"
# The meter page differs from the kit page where the level bars stand.
[ "$(shot_brightness dark-meters 200x130+10+95)" != "$(shot_brightness dark-kit 200x130+10+95)" ] ||
    fail "the meter page did not show"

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
eval "$(grep '^dialog button id=52' "$LOG" | tail -1 | sed 's/.* x=\([0-9]*\) y=\([0-9]*\)/BX=\1 BY=\2/')"
xdotool key Return   # Enter answers only a lone OK
expect_not '^dialog answer id=5[23]'
click "$BX" "$BY"
expect '^dialog answer id=52'
click 335 125
expect '^dialog button id=51'
shot dark-dialog-progress
xdotool key Escape
wait_for "$LOG" '^dialog answer id=51' || fail "no answer from the progress dialog"
[ "$(grep -c '^dialog answer id=51' "$LOG")" = 2 ] || fail "the progress dialog was not answered"

# Letter keyboard: another program's clipboard pasted (its line break dropped), typed keys, and
# "Shift" with "Q" on the screen.
# The program waits a second at most for the owner's answer, so on a busy machine the owner runs
# ahead of the other processes where it may (as root).
RAISE=""; nice -n -10 true 2>/dev/null && RAISE="nice -n -10"
printf 'Hall\n2' | $RAISE xclip -selection clipboard -quiet >/dev/null 2>&1 & CLIP=$!
# The display starts with no clipboard owner, so a read succeeds once xclip holds the selection.
poll_until 50 xclip -selection clipboard -o || fail "xclip did not take the clipboard"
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
[ "$(shot_brightness light-qwerty 300x200+700+500)" -lt "$(shot_brightness light-entry 300x200+700+500)" ] ||
    fail "the keypad does not darken the page"

# Digits typed into a keypad never reached the gallery's scheme keys.
[ "$(grep -c '^scheme' "$LOG")" = 4 ] || fail "the scheme changed while a keypad was open"

kill -TERM $APP
ended_cleanly "$LOG"
grep -q 'ERROR' "$LOG" && fail "errors in the log"
echo "PASS: screenshots in $OUT/x11-*.png"
