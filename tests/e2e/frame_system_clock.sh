#!/bin/bash
# The real helm under Xvfb with a simulated frame (tests/sim/frame.py) of each layout of the pages:
# the system page's "Main" tab opens its clock ("State"), GPI, SMPTE and MIDI pages; the GPI
# calibration, a rate button and a MIDI dump reach the frame; the frame's time code runs in the
# display; a lost clock colours the clock page's tab.
# $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)

# One run per layout, side by side, each with its own namespace, display and frame: the Condor's,
# the second-generation Kite's and Merlin's (three engines), and the first-generation Kite's and
# Merlin's (a Merlin: two engines).
if [ -z "${SYSCLOCK_EDITION:-}" ]; then
    OUT=$(mktemp -d)
    trap 'rm -rf "$OUT"' EXIT
    pids=()
    offset=0
    for run in "condor Condor 4" "merlingen2 MerlinGEN2 3" "merlin Merlin 2"; do
        read -r edition tag engines <<< "$run"
        HELM_E2E_DISPLAY_OFFSET=$offset SYSCLOCK_EDITION=$edition SYSCLOCK_TAG=$tag SYSCLOCK_ENGINES=$engines \
            bash "${BASH_SOURCE[0]}" "$BUILD" > "$OUT/$edition.log" 2>&1 &
        offset=$((offset + 100))
        pids+=("$!:$edition")
    done
    failed=0
    for p in "${pids[@]}"; do
        if ! wait "${p%%:*}"; then
            echo "FAIL: edition ${p#*:}"; cat "$OUT/${p#*:}.log"; failed=1
        fi
    done
    [ $failed = 0 ] || exit 1
    echo "PASS"
    exit 0
fi

EDITION=$SYSCLOCK_EDITION FAMILY_TAG=$SYSCLOCK_TAG ENGINES=$SYSCLOCK_ENGINES VERSION=4.30
SHOT_PREFIX=frame_system_clock_$EDITION WINDOW_SIZE=LARGE
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"

written() { ctl get "$@" 2>/dev/null | grep -q "value=$4"; }
# The red of the screenshot's pixel ($2, $3) of file $1 stands out over its green and blue.
reddish() {
    local c; c=$(pixel "$1" "$2" "$3"); c=${c#\#}
    [ $((16#${c:0:2})) -gt $((16#${c:2:2} + 60)) ] && [ $((16#${c:0:2})) -gt $((16#${c:4:2} + 60)) ]
}
shot() { sleep 0.3; window_shot "$SHOTS/${SHOT_PREFIX}_$1.png"; }
# Polls (15 s times PATIENCE: three runs share the machine) until the command succeeds.
until_long() { poll_until 150 "$@"; }
# True when the screenshot of area $1 differs from file $2.
shot_differs() { root_shot "$1" "$WORK/now.png" && differs "$WORK/now.png" "$2"; }
# Waits (15 s times PATIENCE) until the area $1 of the screen differs from file $2.
see_change() { poll_until 150 shot_differs "$1" "$2"; }
# Clicks root point ($1, $2) and waits until the area $3 of the screen changes.
click_and_see() {
    root_shot "$3" "$WORK/before_click.png"
    click_root "$1" "$2"
    see_change "$3" "$WORK/before_click.png"
}

frame_ball_start
frame_ball_open

# The frame tab stands left of the engine tabs; the system tab in the frame page's left column.
click_and_see $((640 - 56 * ENGINES - 76 + 30)) 30 640x300+0+62 || fail "the frame page did not open"
click_and_see 30 197 640x300+70+62 || fail "the system page did not open"
# The "Main" tab's pages (root coordinates): the tab column at x 170, the pages' top-left (204, 63).
PX=204 PY=63
PAGE=430x360+$PX+$PY
tab() { click_and_see 170 $((94 + 56 * $1)) $PAGE || fail "the tab $1 did not open its page"; }
shot clock

# A lost clock with fallback "Halt" colours the clock page's tab with the error colour (Condor);
# it shows once another page's tab is the selected one.
if [ "$EDITION" = condor ]; then
    ctl param 6 0 34 1 >/dev/null && ctl param 6 0 47 0 >/dev/null && ctl clock-lock 0 >/dev/null || fail "ctl clock"
    tab 1
    tab_red() { root_shot 10x10+150+76 "$WORK/clock_tab.png" && reddish "$WORK/clock_tab.png" 5 5; }
    red=0
    poll_until 150 tab_red && red=1
    shot clock_error
    [ $red = 1 ] || fail "the clock tab is not red: $(pixel "$WORK/clock_tab.png" 5 5)"
    tab 0
    # The double-rate button writes the clock mode.
    click_root $((PX + 100 + 10 + 25)) $((PY + 45 + 10 + 20))
    until_long written 6 0 33 1 || fail "the double-rate button did not write the clock mode: $(ctl get 6 0 33 2>&1)"
    shot clock_double
fi

# GPI: the calibration overlay stores the frame's present voltage as the high threshold.
tab 1
shot gpi
click_and_see $((PX + 10 + 436 - 10 - 90 + 15)) $((PY + 10 + 35 + 10)) $PAGE || fail "no calibration overlay"
shot gpi_calibration
VOLTAGE=120x50+$((PX + 20))+$((PY + 80))
root_shot $VOLTAGE "$WORK/voltage.png"
ctl param 6 127 67 640 >/dev/null || fail "ctl param"
see_change $VOLTAGE "$WORK/voltage.png" || fail "the current voltage did not arrive"
click_root $((PX + 150 + 20)) $((PY + 215 + 10))
until_long written 6 127 37 640 || fail "Set Hi did not write the threshold: $(ctl get 6 127 37 2>&1)"
shot gpi_hi
click_and_see $((PX + 436 - 120 + 20)) $((PY + 371 - 120 + 20)) $PAGE || fail "OK did not close the overlay"
shot gpi_done

# SMPTE: the frame's running time code moves the display.
tab 2
DISPLAY_AREA=400x100+$((PX + 20))+$((PY + 160))
shot smpte
root_shot $DISPLAY_AREA "$WORK/smpte_still.png"
ctl param 6 0 38 1 >/dev/null && ctl timecode-run on 1 2 3 4 >/dev/null || fail "ctl timecode-run"
see_change $DISPLAY_AREA "$WORK/smpte_still.png" || fail "the time-code display did not run"
shot smpte_running
ctl timecode-run off >/dev/null

# MIDI: its three pages; the dump of every engine asks the frame for the edition's engines.
tab 3
shot midi_setup
click_and_see $((PX + 76 + 25)) $((PY + 10 + 20)) $PAGE || fail "no MIDI control page"
shot midi_control
click_and_see $((PX + 132 + 25)) $((PY + 10 + 20)) $PAGE || fail "no MIDI dump page"
shot midi_dump
ctl midi-out clear >/dev/null
click_root $((PX + 10 + 90 + 30)) $((PY + 70 + 220 + 20))
case $ENGINES in 2) WANT="[1 2]" ;; 3) WANT="[1 2 3]" ;; *) WANT="[1 2 3 4]" ;; esac
until_long ctl_answers "$WANT" midi-out \
    || fail "the dump of every engine did not reach the frame: $(ctl midi-out 2>&1)"
shot midi_dumped

close_helm "$WORK/helm.out"
echo "PASS $EDITION"
