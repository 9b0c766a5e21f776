# shellcheck shell=bash
# Sourced by the end-to-end scripts that drive a program under Xvfb (kept out of tests/e2e/*.sh,
# which are the tests). Sourcing makes the scratch folder WORK and sets HERE (tests/e2e); at exit
# the processes handed to stop_at_exit end (the last handed first), then the displays, and WORK
# is removed.

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Waits for something that will happen end as soon as it has; their bounds only say when to give
# up, and a loaded two-processor machine running the sanitizer build is slow: every bound below is
# multiplied by PATIENCE.
PATIENCE=${HELM_E2E_PATIENCE:-6}
WORK=$(mktemp -d)
LOGS=()           # files whose last lines fail shows
E2E_STOP=()       # "VARIABLE:SIGNAL"; a variable emptied once its process is reaped is skipped
E2E_DISPLAYS=()   # the Xvfb processes

e2e_cleanup() {
    local i name pid
    for ((i = ${#E2E_STOP[@]} - 1; i >= 0; i--)); do
        name=${E2E_STOP[i]%%:*}
        pid=${!name:-}
        [ -n "$pid" ] && kill -"${E2E_STOP[i]##*:}" "$pid" 2>/dev/null
    done
    for pid in "${E2E_DISPLAYS[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap e2e_cleanup EXIT

fail() {
    local f
    echo "FAIL: $*"
    for f in "${LOGS[@]}"; do
        [ -f "$f" ] && { echo "--- $(basename "$f"):"; tail -n 40 "$f"; }
    done
    exit 1
}

# Programs and tools the script needs (a name on the PATH or a path).
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool missing"; exit 1; }
    done
}

# The process whose id the variable $1 holds is sent signal $2 (TERM) when the script exits.
stop_at_exit() { E2E_STOP+=("$1:${2:-TERM}"); }

# The lane this script runs in: the "e2e" slot ctest gave it (helm.sh's resource file), otherwise
# the one ctest's environment names.
E2E_LANE=${HELM_E2E_LANE:-0}
if [[ "${CTEST_RESOURCE_GROUP_0_E2E:-}" =~ ^id:([0-9]+), ]]; then
    E2E_LANE=${BASH_REMATCH[1]}
fi

# Starts Xvfb on the first free display from number $1 on (50 are tried) with screen $2 (WxHxD)
# and further Xvfb options; sets DISP and exports DISPLAY once its socket is there. Scripts that
# run side by side are in different lanes (E2E_LANE), and runs that one script starts side by side
# have their own HELM_E2E_DISPLAY_OFFSET: each gets a range of numbers of its own, because a server
# in a PID namespace of its own takes another's lock for stale.
start_display() {
    local first=$(($1 + 500 * E2E_LANE + ${HELM_E2E_DISPLAY_OFFSET:-0})) screen=$2 n pid i
    shift 2
    for ((n = first; n < first + 50; n++)); do
        [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
        Xvfb :$n -screen 0 "$screen" -nolisten tcp "$@" >/dev/null 2>&1 & pid=$!
        for ((i = 0; i < 100 * PATIENCE; i++)); do
            if [ -e /tmp/.X11-unix/X$n ] && kill -0 $pid 2>/dev/null; then
                E2E_DISPLAYS+=("$pid")
                DISP=$n
                export DISPLAY=:$n
                screen_start
                return 0
            fi
            kill -0 $pid 2>/dev/null || break   # another display took the number meanwhile
            nap 0.05
        done
        kill $pid 2>/dev/null; wait $pid 2>/dev/null
    done
    fail "no display from :$first on"
}

# Sleeps $1 seconds without starting a process: a read that times out on a pipe nobody writes to.
# Starting a process costs tens of milliseconds of processor time on a virtual machine, and the
# waits below run ten times a second for most of a script.
E2E_NAP=""
mkfifo "$WORK/nap" && exec {E2E_NAP}<>"$WORK/nap"
nap() {
    if [ -n "$E2E_NAP" ]; then read -r -t "$1" -u "$E2E_NAP" _ || true; else command sleep "$1"; fi
}
# The scripts' own pauses (hundreds of them, after clicks and keys) take the same way.
sleep() { nap "$1"; }

# Polls every tenth of a second, for $1 tenths times PATIENCE, until the command that follows
# succeeds (its output dropped); false when the time runs out.
poll_until() {
    local i tenths=$1
    shift
    for ((i = 0; i < tenths * PATIENCE; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        nap 0.1
    done
    return 1
}
# Sends one command line ($2...) to a simulator's control socket $1 and prints its answer; true when
# it is "OK ...". A simulator closes the connection after the answer once the line's end is sent.
sim_ctl() {
    local sock=$1 answer
    shift
    answer=$(printf '%s\n' "$*" | socat -t 60 - "UNIX-CONNECT:$sock") || return 1
    echo "$answer"
    [[ "$answer" == OK* ]]
}
# True once process $1 has ended (or there is none).
has_ended() { ! kill -0 "$1" 2>/dev/null; }
# True when file $1 has at least $3 lines matching the extended pattern $2.
has_lines() { [ "$(grep -acE "$2" "$1" 2>/dev/null)" -ge "$3" ]; }

# Waits until file $1 has a line matching the extended pattern $2, for $3 tenths of a second (50)
# times PATIENCE.
# The file is followed (inotify, through tail) rather than searched again every tenth of a second;
# the follower ends with the wait. A file that is not there yet is waited for first, within the
# same bound: tail -F started on a missing file that appears within its first milliseconds says it
# follows the new file and then shows none of its lines, so a program's log made just then would
# never be seen to hold the line.
wait_for() {
    local limit=$(( ${3:-50} * PATIENCE )) found follower fd
    while [ ! -e "$1" ]; do
        (( --limit > 0 )) || return 1
        nap 0.1
    done
    # Through exec, so that $! names the follower (a redirection of a plain command would leave $!
    # at the script's last background process).
    exec {fd}< <(exec timeout "$((limit / 10)).$((limit % 10))" tail -n +1 -F "$1" 2>/dev/null)
    follower=$!
    grep -m1 -qaE "$2" <&"$fd"
    found=$?
    kill "$follower" 2>/dev/null
    exec {fd}<&-
    # The screen follows a logged line or a stored setting within the program's next pass or two;
    # a script looks at the screen next, so the wait ends a tenth of a second after the line.
    [ "$found" = 0 ] && nap 0.1
    return "$found"
}

# Waits (5 s times PATIENCE) for a line matching $1 in the program's log $LOG; fails without one.
expect() { wait_for "$LOG" "$1" || fail "expected: $1"; }

# Waits until the screen's pixel ($1, $2) is no longer black (30 s); prints when, as date +%s%N.
painted_at() { /usr/bin/python3 "$HERE/wait_pixel.py" "$1" "$2" 30; }

# Waits ($2 seconds, 10, times PATIENCE) for a window whose name matches $1; sets WID, X, Y, WIDTH
# and HEIGHT.
find_window() {
    WID=$(timeout $(( ${2:-10} * PATIENCE )) xdotool search --sync --name "$1" | head -1)
    [ -n "$WID" ] || fail "no window named $1"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
}

# One screen helper (screen.py) lives beside the script from its first display on: screenshots,
# their comparisons and pixels are asked of it through two pipes instead of a process each.
SCREEN_PID=""
screen_start() {
    [ -n "$SCREEN_PID" ] && return 0
    mkfifo "$WORK/screen.in" "$WORK/screen.out" || fail "no pipes for the screen helper"
    /usr/bin/python3 -B "$HERE/screen.py" serve "$WORK/screen.in" "$WORK/screen.out" & SCREEN_PID=$!
    stop_at_exit SCREEN_PID
    # Both ends opened for reading and writing, so neither open waits for the helper.
    exec {SCREEN_TO}<>"$WORK/screen.in" {SCREEN_FROM}<>"$WORK/screen.out"
}
# Asks the screen helper one request for $DISPLAY: the command $1 and its arguments. Returns the
# answer's exit code (2 for a request it could not do, with its reason on stderr) and sets
# SCREEN_OUT to the answer's output.
screen_ask() {
    local IFS=$'\t' answer="" part waited whole=""
    [ -n "$SCREEN_PID" ] || fail "no screen helper (no display started)"
    printf '%s\n' "${DISPLAY:-}"$'\t'"$*" >&"$SCREEN_TO"
    for ((waited = 0; waited < 600 * PATIENCE; waited++)); do
        # A read that times out keeps what it read of the line so far in its variable, and the next
        # read goes on from there: an answer that arrives across the second's end comes in two parts.
        part=""
        read -r -t 1 part <&"$SCREEN_FROM" && whole=1
        answer+=$part
        [ -n "$whole" ] && break
        kill -0 "$SCREEN_PID" 2>/dev/null || fail "the screen helper ended"
    done
    [ -n "$whole" ] && [ -n "$answer" ] || fail "the screen helper did not answer: $*"
    SCREEN_OUT=""
    [ "${answer#* }" != "$answer" ] && SCREEN_OUT=${answer#* }
    [ "${answer%% *}" = 2 ] && echo "screen: $SCREEN_OUT" >&2
    return "${answer%% *}"
}

# The window's area of the screen into the PNG file $1.
window_shot() { screen_ask shot "${WIDTH}x${HEIGHT}+$X+$Y" "$1" || fail "no screenshot $1"; }

# The area WxH+x+y of the window find_window found, moved by ($3, $4) (default 0, 0), into the
# PNG file $2.
area_shot() { screen_area "$1" "${3:-0}" "${4:-0}"; screen_ask shot "$SCREEN_AREA" "$2" || fail "no screenshot $2"; }
# Sets SCREEN_AREA to the screen's part for the area $1 (WxH+x+y) of the window find_window found,
# moved by ($2, $3).
screen_area() {
    local g=$1 w h x y
    w=${g%%x*}; h=${g#*x}; h=${h%%+*}
    x=${g#*+}; y=${x#*+}; x=${x%%+*}
    SCREEN_AREA="${w}x${h}+$((X + $2 + x))+$((Y + $3 + y))"
}

# Shots and waits in helm's root ball, which lies at (HELM_X, HELM_Y) in the window: the area $1
# (WxH+x+y of the root) into the PNG file $2; whether it now differs from file $2; a wait (5 s times
# PATIENCE) until it differs from file $2 in more than 20 pixels, or with $3 = same, in no more; the
# wait leaves its last look at the area in $WORK/poll.png, as shot_differs does.
root_shot() { area_shot "$1" "$2" "${HELM_X:-0}" "${HELM_Y:-0}"; }
shot_differs() { root_shot "$1" "$WORK/poll.png" && differs "$WORK/poll.png" "$2"; }
until_shot() {
    screen_area "$1" "${HELM_X:-0}" "${HELM_Y:-0}"
    screen_ask "$([ "${3:-}" = same ] && echo until-same || echo until)" "$SCREEN_AREA" "$2" $((5 * PATIENCE)) 20 \
        "$WORK/poll.png"
}

# Waits until helm's window WID has handled the input sent to it so far and painted what followed
# from it: a first answered ping means the input before it has been read, a second that it has
# been handled; the window paints on its timer (every 50 ms), and a third ping, sent two timer
# periods later, is answered once that painting is done. A window that answers no ping (5 s times
# PATIENCE) fails the script.
settle() {
    local n
    for n in 1 2 3; do
        [ "$n" = 3 ] && nap 0.1
        screen_ask ping "$WID" $((5 * PATIENCE)) || fail "the window answered no ping"
    done
}

# A dialog's warning sign is amber at root point ($1, $2): a dialog is known to be up (or gone) by
# the sign itself, not by a change of the page that a dialog drawn just after a shot would hide.
sign_at() {
    local c
    root_shot 1x1+$1+$2 "$WORK/sign.png" && c=$(pixel "$WORK/sign.png" 0 0) || return 1
    (( 16#${c:1:2} > 0xC0 && 16#${c:3:2} > 0x90 && 16#${c:3:2} < 0xC8 && 16#${c:5:2} < 0x40 ))
}
no_sign_at() { ! sign_at "$@"; }

# Image measures: a pixel's colour (#RRGGBB) at ($2, $3) of file $1, the mean brightness (0..255)
# of the area $2 (WxH+X+Y), the spread of grey levels (0..1000) of file $1 or of its area $2 (a
# text or a picture on a flat face has one), and whether files $1 and $2 differ in more than $3
# (20) pixels.
pixel() { screen_ask pixel "$1" "$2" "$3" && echo "$SCREEN_OUT"; }
# Whether a pixel of file $1 has the colour $2 (#RRGGBB).
holds() { screen_ask holds "$1" "$2"; }
brightness() { convert "$1" -crop "$2" -colorspace Gray -format '%[fx:int(255*mean)]' info:; }
spread() { convert "$1" ${2:+-crop "$2" +repage} -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:; }
differs() { screen_ask differs "$1" "$2" "${3:-20}"; }
# How many pixels of files $1 and $2 differ, within their area $3 (WxH+X+Y) if named.
pixels_apart() { screen_ask count "$1" "$2" ${3:+"$3"} && echo "$SCREEN_OUT"; }
# Waits ($3 seconds, 5, times PATIENCE) until more than $4 (20) pixels of the screen's area $1
# (WxH+X+Y) differ from the PNG file $2.
screen_changes() { screen_ask until "$1" "$2" $(( ${3:-5} * PATIENCE )) "${4:-20}"; }

# A home and a controller root of the test's own: no settings but those the script writes. DATA
# is the desktop's data folder (made by the script when it writes settings there).
own_home() {
    export HOME=$WORK/home HELM_ROOT=$WORK/root
    unset XDG_DATA_HOME XDG_CONFIG_HOME
    DATA=$HOME/.local/share/Helm
    mkdir -p "$HOME" "$HELM_ROOT"
}

# Folders of the test's own under WORK: a home, the data folder with its "Helm", the configuration
# and documents folders and a controller root, and further folders $1...; no settings but those
# the script writes (in $XDG_DATA_HOME/Helm/Helm.ini).
own_folders() {
    export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config HELM_ROOT=$WORK/root
    export XDG_DOCUMENTS_DIR=$WORK/documents
    mkdir -p "$HOME" "$XDG_DATA_HOME/Helm" "$XDG_CONFIG_HOME" "$HELM_ROOT" "$XDG_DOCUMENTS_DIR" "$@"
}

# Starts $HELM in a network of its own (discovery broadcasts nowhere), output in $WORK/stdout and
# $WORK/stderr, and waits for its window; sets APP, the window's WID, X, Y, WIDTH and HEIGHT, and
# FIRST_MS, the time from the start until the screen's pixel ($1, $2) was painted.
start_helm() {
    local t0 t1
    t0=$(date +%s%N)
    unshare -n "$HELM" >"$WORK/stdout" 2>"$WORK/stderr" & APP=$!
    t1=$(painted_at "$1" "$2") || fail "nothing painted at $1,$2"
    FIRST_MS=$(( (t1 - t0) / 1000000 ))
    find_window '^Hv Helm$'
}

# Waits for the end of the program $APP: exit code 0, and no sanitizer report in file $1 (if named).
ended_cleanly() {
    local rc
    wait "$APP"; rc=$?; APP=""
    [ "$rc" = 0 ] || fail "exit code $rc"
    if [ $# -gt 0 ] && grep -qE 'AddressSanitizer|LeakSanitizer|runtime error|ThreadSanitizer' "$1"; then
        fail "sanitizer report"
    fi
}

# Clicks the close button of helm's caption band, waits (10 s times PATIENCE) for the program's end
# and checks it with ended_cleanly on file $1 (start_helm's $WORK/stderr).
close_helm() {
    xdotool mousemove $((X + WIDTH - 17)) $((Y + 13)) click 1
    closed_cleanly "${1:-$WORK/stderr}"
}

# After a click on the close button: waits (10 s times PATIENCE) for the program's end and checks it
# with ended_cleanly on file $1; $2 goes in front of the failure.
closed_cleanly() {
    poll_until 100 has_ended "$APP"
    kill -0 "$APP" 2>/dev/null && fail "${2:-}the close button did not end the program"
    ended_cleanly "$1"
}
