#!/bin/bash
# The real program in the controller's simulation under Xvfb: a 640x480 window at 0,0 with no
# caption band, which a close request ends only in the "DEVELOP" mode; and a desktop display of
# 8-bit colour, which the program refuses with its message.  $1 = the build folder.
set -u
BUILD=${1:?usage: helm_controller_window.sh BUILD_DIR}
HELM=$BUILD/helm
HERE=$(cd "$(dirname "$0")" && pwd)
[ -x "$HELM" ] || { echo "FAIL: $HELM not built"; exit 1; }
for tool in Xvfb xdotool convert import /usr/bin/python3; do
    command -v $tool >/dev/null || { echo "FAIL: $tool missing"; exit 1; }
done
OUT=$BUILD/helm_window_shots
mkdir -p "$OUT"

WORK=$(mktemp -d)
XV=""; XV8=""; APP=""
cleanup() {
    [ -n "$APP" ] && kill -KILL "$APP" 2>/dev/null
    [ -n "$XV" ] && kill "$XV" 2>/dev/null
    [ -n "$XV8" ] && kill "$XV8" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$WORK/stderr" ] && { echo "--- helm stderr:"; tail -30 "$WORK/stderr"; }; exit 1; }

free_display() {
    for n in $(seq $1 $(($1 + 49))); do
        [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { echo $n; return; }
    done
}
DISP=$(free_display 191)
Xvfb :$DISP -screen 0 1024x768x24 -br -nolisten tcp >/dev/null 2>&1 & XV=$!
DISP8=$(free_display $((DISP + 1)))
Xvfb :$DISP8 -screen 0 1024x768x8 -nolisten tcp >/dev/null 2>&1 & XV8=$!
for i in $(seq 100); do [ -e /tmp/.X11-unix/X$DISP ] && [ -e /tmp/.X11-unix/X$DISP8 ] && break; sleep 0.05; done

export HOME=$WORK/home HELM_ROOT=$WORK/root
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$HELM_ROOT"

# A desktop display of 8-bit colour: refused with the message, no window, exit code 1.
DISPLAY=:$DISP8 "$HELM" >"$WORK/stdout" 2>"$WORK/stderr"; rc=$?
[ "$rc" = 1 ] || fail "8-bit display: exit code $rc"
grep -q "insufficient colors" "$WORK/stderr" || fail "8-bit display: no message"
rm -rf "$HOME/.local"   # that run was a desktop's

export DISPLAY=:$DISP
brightness() { convert "$1" -crop $2 -colorspace Gray -format '%[fx:int(255*mean)]' info:; }
for ext in "" DEVELOP; do
    # The simulation, its fader board's port pointed where nothing is.
    printf '[HelmSetup]\nHelmHwMode=HELM_SIMULATE\nHelmUtilityExtMode=%s\n[SerialPorts]\nCOM1=%s\n' "$ext" "$WORK/no-board" \
        > "$HELM_ROOT/Helm.ini"
    # Its own empty network: discovery broadcasts nowhere.
    unshare -n "$HELM" >"$WORK/stdout" 2>"$WORK/stderr" & APP=$!
    /usr/bin/python3 "$HERE/wait_pixel.py" 320 240 30 >/dev/null || fail "nothing painted"
    WID=$(timeout 10 xdotool search --sync --name '^Hv Helm$' | head -1)
    [ -n "$WID" ] || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,640,480" ] || fail "window at $X,$Y size ${WIDTH}x$HEIGHT"
    sleep 0.3
    shot=$OUT/helm-simulate${ext:+-$ext}.png
    import -window root -crop 640x480+0+0 +repage "$shot" || fail "no screenshot"
    # No frame: the root page reaches the window's edges, where a desktop window has its bevels.
    # Compared with a line of page background just inside, clear of the pages' own content.
    for pair in "0 4" "639 635"; do
        set -- $pair
        edge=$(brightness "$shot" 1x300+$1+100); inside=$(brightness "$shot" 1x300+$2+100)
        [ "$edge" = "$inside" ] || fail "column $1 ($edge) is not the page ($inside): a frame?"
    done
    edge=$(brightness "$shot" 400x1+200+479); inside=$(brightness "$shot" 400x1+200+475)
    [ "$edge" = "$inside" ] || fail "the last row ($edge) is not the page ($inside): a frame?"
    [ ! -e "$HOME/.local/share/Helm" ] || fail "the controller made a desktop data folder"

    kill -TERM "$APP"   # a close request
    sleep 1.5
    if [ -z "$ext" ]; then
        kill -0 "$APP" 2>/dev/null || fail "the close request ended the controller"
        kill -KILL "$APP"; wait "$APP" 2>/dev/null; APP=""
        echo "simulation: the close request is ignored"
    else
        kill -0 "$APP" 2>/dev/null && fail "DEVELOP: the close request did not end the program"
        wait "$APP"; rc=$?; APP=""
        [ "$rc" = 0 ] || fail "DEVELOP: exit code $rc"
        grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/stderr" && fail "sanitizer report"
        echo "simulation in DEVELOP: the close request ends it with exit code 0"
    fi
done
echo "PASS: screenshots in $OUT"
