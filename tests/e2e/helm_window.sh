#!/bin/bash
# The real program's window under Xvfb in its three desktop sizes: "SMALL" 660x516 without
# strips, "MEDIUM" 720x516 with one strip, any other value 660x730 with six. Each opens centred
# with the frame and the caption band drawn by the program; dragging the band moves the window,
# the close button ends the program with exit code 0 and no sanitizer report, and the next start
# opens where the window was left. Prints the time from the start to the first painted frame.
# Screenshots are kept in $BUILD/helm_window_shots/ for looking at.  $1 = the build folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need /usr/bin/python3
OUT=$BUILD/helm_window_shots
mkdir -p "$OUT"

# A display of our own with a black root, 1280x1024.
start_display 141 1280x1024x24 -br

own_home
INI=$DATA/Helm.ini
mkdir -p "$DATA"

for case in "SMALL 660 516 0" "MEDIUM 720 516 1" "LARGE 660 730 6"; do
    set -- $case
    name=$1 want_w=$2 want_h=$3 strips=$4
    printf '[HostSetup]\r\nWindowSize=%s\r\n' "$name" > "$INI"
    # Centred: the outer bevel's first column lights up when the frame is painted.
    cx=$(( (1280 - want_w) / 2 )); cy=$(( (1024 - want_h) / 2 ))
    start_helm $cx $((cy + 100))
    echo "$name: first frame after $FIRST_MS ms"
    [ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ] || fail "$name: window is ${WIDTH}x$HEIGHT"
    [ "$X" = "$cx" ] && [ "$Y" = "$cy" ] || fail "$name: window at $X,$Y, not centred"

    # Active: the caption band's gradient; the shot shows the whole window.
    xdotool windowfocus --sync "$WID" 2>/dev/null
    sleep 0.4
    shot=$OUT/helm-$name.png
    window_shot "$shot"
    # Frame: the outer bevel is lighter at the left than at the right, the page is framed.
    left=$(brightness "$shot" 1x200+0+100); right=$(brightness "$shot" 1x200+$((WIDTH - 1))+100)
    [ "$left" -gt "$right" ] || fail "$name: outer bevel left $left, right $right"
    # The caption band: its top row in scheme entry 1 at 240 over the frame, brighter than its last row.
    top=$(brightness "$shot" 300x1+200+4); bottom=$(brightness "$shot" 300x1+200+21)
    [ "$top" != "$bottom" ] || fail "$name: the caption band shows no gradient ($top, $bottom)"
    # The caption picture at (10, 5) differs from the band beside it.
    [ "$(pixel "$shot" 12 10)" != "$(pixel "$shot" 150 10)" ] || [ "$(pixel "$shot" 20 12)" != "$(pixel "$shot" 150 12)" ] ||
        fail "$name: no caption picture"
    # Strips: a strip's track is darker than the frame between two strips.
    found=0
    if [ "$strips" = 6 ]; then
        for i in 0 1 2 3 4 5; do
            x0=$((38 + 107 * i))
            track=$(brightness "$shot" 10x60+$((x0 + 20))+560); beside=$(brightness "$shot" 10x60+$((x0 + 70))+560)
            [ "$track" -lt "$beside" ] && found=$((found + 1))
        done
    elif [ "$strips" = 1 ]; then
        track=$(brightness "$shot" 10x60+680+250); beside=$(brightness "$shot" 10x60+652+250)
        [ "$track" -lt "$beside" ] && found=1
    else
        band=$(brightness "$shot" 10x60+652+250)
        [ -n "$band" ] || fail "$name: cannot read the frame"
    fi
    [ "$found" = "$strips" ] || fail "$name: $found of $strips strips found"

    # Dragging the caption band moves the window by the pointer's way.
    xdotool mousemove $((X + 200)) $((Y + 12)) mousedown 1
    sleep 0.1
    for step in 1 2 3 4 5; do xdotool mousemove $((X + 200 + 20 * step)) $((Y + 12 + 10 * step)); sleep 0.05; done
    xdotool mouseup 1
    sleep 0.3
    old_x=$X old_y=$Y
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    [ "$X" = $((old_x + 100)) ] && [ "$Y" = $((old_y + 50)) ] || fail "$name: dragged from $old_x,$old_y to $X,$Y"
    import -window root "$OUT/helm-$name-moved.png"

    close_helm
    saved=$(grep -a WindowPos "$INI" | tr -d '\r')
    [ "$saved" = "WindowPos=$X,$Y" ] || fail "$name: saved '$saved' after the window stood at $X,$Y"
done

# A refused instance name ends the program before anything is made.
"$HELM" --instance=../other >"$WORK/stdout" 2>"$WORK/stderr"; rc=$?
[ "$rc" = 2 ] || fail "a refused instance name gave exit code $rc"
grep -q "instance name may hold only" "$WORK/stderr" || fail "no word about the refused instance name"
[ -e "$HOME/.local/share/other" ] && fail "a folder was made for the refused name"

# The next start opens where the window was left.
start_helm $((X + 1)) $((Y + 100))
[ "$X,$Y" = "$(grep -a WindowPos "$INI" | tr -d '\r' | cut -d= -f2)" ] || fail "restarted at $X,$Y"
echo "restart: first frame after $FIRST_MS ms at the saved place $X,$Y"
close_helm
echo "PASS: screenshots in $OUT"
