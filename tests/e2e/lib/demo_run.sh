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
# Ctrl+C to the demo: its whole group ends (15 s times PATIENCE), without a sanitizer report.
interrupt_demo() {
    kill -INT -- -"$DEMO"   # Ctrl+C
    poll_until 150 has_ended "$DEMO"
    wait "$DEMO"
    DEMO=""
    grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/demo.out" && fail "sanitizer report"
}
