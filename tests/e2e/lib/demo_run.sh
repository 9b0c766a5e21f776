# Sourced after x11.sh (E2E_LIBS=demo_run) by the scripts that run "./helm.sh demo": they need root
# for the demo's private network (without it they are skipped), DEMO is the demo's process group and
# FOLDER its throwaway folder once known, and a demo left running when the script ends goes with
# its whole group, and with it the namespace.
if ! unshare -n -p -f --mount-proc /bin/true 2>/dev/null; then
    echo "SKIP: no network namespace here (the demo's network needs root)"; exit 0
fi
need /usr/bin/python3
LOGS+=("$WORK/demo.out")
DEMO=""
FOLDER=""
stop_demo() {
    [ -n "$DEMO" ] && kill -KILL -- -"$DEMO" 2>/dev/null
    [ -n "$FOLDER" ] && rm -rf "$FOLDER"
}
trap 'stop_demo; e2e_cleanup' EXIT
# Starts the command $@ (the demo) in the background, its output in WORK/demo.out, and sets DEMO.
# With job control on (from here on), the demo gets a process group of its own, as a job typed at a
# terminal does, and Ctrl+C's signal is set back to its default for it: a script started in the
# background of a shell without job control begins with the signal ignored, and would hand that on
# to the demo and to helm, which Ctrl+C then could not stop.
# The output file is emptied here, before the start: the demo's own shell opens it only when it
# runs, which a loaded machine may put off while this script already reads the file, and an earlier
# demo's lines there would name that demo's folder.
start_demo_run() {
    set -m
    : >"$WORK/demo.out"
    env --default-signal=INT "$@" >>"$WORK/demo.out" 2>&1 &
    DEMO=$!
}
# For a failure message: the demo's folder, and whether the demo still runs or its exit code (in
# DEMO_STATE; a wait here, not in a subshell, which could not wait for the demo).
demo_state() {
    if has_ended "$DEMO"; then
        wait "$DEMO"
        DEMO_STATE=" (folder ${FOLDER:-unknown}; the demo ended with exit code $?)"
    else
        DEMO_STATE=" (folder ${FOLDER:-unknown}; the demo still runs)"
    fi
}
# Waits (15 s times PATIENCE) for the end of the demo's group after Ctrl+C or a close; a demo still
# running fails the script with what is left of its group (and the clean-up ends it). Sets DEMO_RC.
demo_gone() {
    local left="" pid ignored
    if ! poll_until 150 has_ended "$DEMO"; then
        for pid in $(pgrep -g "$DEMO"); do
            ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
            (( 16#${ignored:-0} & 2 )) && ignored=", ignores Ctrl+C" || ignored=""
            left+=$'\n'"  $(ps -o pid=,stat=,args= -p "$pid") (waits in $(cat "/proc/$pid/wchan" 2>/dev/null)$ignored)"
        done
        fail "the demo did not end within $((15 * PATIENCE)) s; still running:$left"
    fi
    wait "$DEMO"
    DEMO_RC=$?
    DEMO=""
}
# Ctrl+C to the demo: its whole group ends (15 s times PATIENCE) with the exit code of an
# interrupt, without a sanitizer report.
interrupt_demo() {
    kill -INT -- -"$DEMO"   # Ctrl+C
    demo_gone
    [ "$DEMO_RC" = 130 ] || fail "the demo ended with exit code $DEMO_RC after Ctrl+C, not 130"
    grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/demo.out" && fail "sanitizer report"
}
