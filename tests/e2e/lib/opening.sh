# shellcheck shell=bash
# The opening of the end-to-end scripts that drive a program under Xvfb, sourced first thing and
# without arguments, so that it reads the script's own ($1 = the build folder). Before it, a script
# may set:
#   E2E_NETNS=unit   run the whole script in a network and a PID namespace of its own, where the
#                    program's adapter is 10.77.0.1 and the simulated unit 10.77.0.2 (lib/unit_netns.sh);
#   E2E_PROGRAM      the program, relative to the build folder (helm);
#   E2E_TOOLS        the tools the script runs besides the program (Xvfb xdotool import compare convert
#                    unshare; ip and socat are added in a namespace of its own, socat with simulators);
#   E2E_SIMS         the variables of the simulators it starts ("UNIT AES"), set empty here: each is
#                    stopped at exit after the program (the last named first), and WORK's name.out
#                    and name.log (lower case) are shown on a failure;
#   E2E_LIBS         more of lib/ sourced after x11.sh ("serial_unit ui_ping"); with ui_ping the
#                    probe PING is stopped at exit before the program;
#   E2E_APP_STOP     the signal that stops the program APP at exit (TERM).
# Sets BUILD (made absolute), SRC (the source tree), HELM (the program) and SHOTS (HELM_E2E_SHOTS, or
# WORK), sources x11.sh, and shows WORK's helm.out, stdout, stderr and syslog.txt on a failure.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
HELM=$BUILD/${E2E_PROGRAM:-helm}

if [ "${E2E_NETNS:-}" = unit ]; then
    source "$SRC/tests/e2e/lib/unit_netns.sh"
    unit_netns_enter "$0" "$@"
fi

source "$SRC/tests/e2e/lib/x11.sh"
for e2e_lib in ${E2E_LIBS:-}; do
    # shellcheck source=/dev/null   # the libraries the script names
    source "$SRC/tests/e2e/lib/$e2e_lib.sh"
done
# shellcheck disable=SC2086   # the tools are words
need "$HELM" ${E2E_TOOLS-Xvfb xdotool import compare convert unshare} \
    ${E2E_NETNS:+ip} ${E2E_SIMS:+socat}
SHOTS=${HELM_E2E_SHOTS:-$WORK}
for e2e_lib in helm.out stdout stderr syslog.txt; do LOGS+=("$WORK/$e2e_lib"); done
APP=""
for e2e_lib in ${E2E_SIMS:-}; do
    printf -v "$e2e_lib" ''
    LOGS+=("$WORK/${e2e_lib,,}.out" "$WORK/${e2e_lib,,}.log")
    stop_at_exit "$e2e_lib"
done
stop_at_exit APP "${E2E_APP_STOP:-TERM}"
[[ " ${E2E_LIBS:-} " == *" ui_ping "* ]] && stop_at_exit PING
unset e2e_lib

# Starts a display (the first free number from $1 on, 1280x1024x24) and in it the program, behind
# the command words $3... (unshare -n, env NAME=VALUE ...) if any, its output in $WORK/helm.out;
# waits for its window and for the system log's word that slot 1 found the unit NAME (of the family
# $2, any when empty). Sets APP, WID, the window's X, Y, WIDTH and HEIGHT, and HELM_X and HELM_Y
# (helm's root ball in the window).
start_helm_slot() {
    start_display "$1" 1280x1024x24
    "${@:3}" "$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
    find_window "Hv Helm" 20
    wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(${2:-[A-Za-z0-9 ]+}, found\\)" 150 || fail "the slot did not find the unit"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    HELM_X=10; HELM_Y=26
}

# Starts the device simulator tests/sim/avocet_unit.py with the options $3... as the process whose
# variable (one of E2E_SIMS) is $1, its output in WORK's file of that name (lower case) .out, and
# waits for its READY; $2 names it in the failure.
start_sim() {
    local out="$WORK/${1,,}.out"
    /usr/bin/python3 -B "$SRC/tests/sim/avocet_unit.py" "${@:3}" > "$out" 2>&1 &
    printf -v "$1" %s $!
    wait_for "$out" '^READY' 100 || fail "the $2 simulator did not start"
}
# The simulated unit UNIT of the family $1 named NAME at 10.77.0.2: meters every 200 ms, keep-alives
# every second, its log WORK/unit.log, its control socket WORK/ctl.sock; further options $2....
start_unit() {
    start_sim UNIT unit --family "$1" --bind 10.77.0.2 --name "$NAME" --meter-ms 200 --keepalive-ms 1000 \
        --log "$WORK/unit.log" --control "$WORK/ctl.sock" "${@:2}"
}
