#!/bin/bash
# The real program in the controller's simulation under Xvfb: a 640x480 window at 0,0 with no
# caption band, which a close request ends only in the "DEVELOP" mode; and a desktop display of
# 8-bit colour, which the program refuses with its message.  $1 = the build folder.
E2E_APP_STOP=KILL
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need /usr/bin/python3
OUT=$BUILD/helm_window_shots
mkdir -p "$OUT"

start_display 191 1024x768x24 -br
DISP24=$DISP
start_display $((DISP24 + 1)) 1024x768x8
DISP8=$DISP
own_home

# A desktop display of 8-bit colour: refused with the message, no window, exit code 1.
DISPLAY=:$DISP8 "$HELM" >"$WORK/stdout" 2>"$WORK/stderr"; rc=$?
[ "$rc" = 1 ] || fail "8-bit display: exit code $rc"
grep -q "insufficient colors" "$WORK/stderr" || fail "8-bit display: no message"
rm -rf "$HOME/.local"   # that run was a desktop's

export DISPLAY=:$DISP24
for ext in "" DEVELOP; do
    # The simulation, its fader board's port pointed where nothing is.
    printf '[HelmSetup]\nHelmHwMode=HELM_SIMULATE\nHelmUtilityExtMode=%s\n[SerialPorts]\nCOM1=%s\n' "$ext" "$WORK/no-board" \
        > "$HELM_ROOT/Helm.ini"
    start_helm 320 240
    [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,640,480" ] || fail "window at $X,$Y size ${WIDTH}x$HEIGHT"
    sleep 0.3
    shot=$OUT/helm-simulate${ext:+-$ext}.png
    window_shot "$shot"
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
    if [ -z "$ext" ]; then
        sleep 1.5   # nothing to wait for: a program that took the request would have ended by now
        kill -0 "$APP" 2>/dev/null || fail "the close request ended the controller"
        kill -KILL "$APP"; wait "$APP" 2>/dev/null; APP=""
        echo "simulation: the close request is ignored"
    else
        poll_until 100 has_ended "$APP"
        kill -0 "$APP" 2>/dev/null && fail "DEVELOP: the close request did not end the program"
        ended_cleanly "$WORK/stderr"
        echo "simulation in DEVELOP: the close request ends it with exit code 0"
    fi
done
echo "PASS: screenshots in $OUT"
