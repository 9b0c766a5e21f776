# shellcheck shell=bash
# Sourced after x11.sh by the end-to-end scripts that time the window's answers to pings
# (tests/e2e/ui_ping.py) while something runs. The script hands PING to stop_at_exit. Call these
# in the script's own shell, never inside $(...): a subshell cannot wait for the probe.

PING=""
PING_OUT=$WORK/ping.txt
LOGS+=("$WORK/ping.log")

# Starts the probe on the window WID for at most $1 seconds (a ping unanswered for 5 s is missed).
ping_start() {
    rm -f "$PING_OUT" "$PING_OUT.stop"
    /usr/bin/python3 -B "$HERE/ui_ping.py" "$WID" "$1" "$PING_OUT" 5 2>>"$WORK/ping.log" & PING=$!
}

# Ends the probe (now with $1 = stop, or when its time is up) and reads its result into PING_COUNT,
# PING_MAX (ms) and PING_MISSED; fails with "the ping tool failed" when the probe itself did.
ping_end() {
    local rc
    [ "${1:-}" = stop ] && touch "$PING_OUT.stop"
    wait "$PING"; rc=$?; PING=""
    rm -f "$PING_OUT.stop"
    if [ "$rc" != 0 ] || [ ! -s "$PING_OUT" ] || grep -q '^failed:' "$PING_OUT"; then
        fail "the ping tool failed (exit $rc): $(cat "$PING_OUT" 2>/dev/null || echo "no $PING_OUT")"
    fi
    read -r PING_COUNT PING_MAX PING_MISSED < <(head -1 "$PING_OUT" | sed 's/[a-z_]*=//g')
}

# After ping_end: fails, naming $2, unless pings were answered, all of them, none later than $1 ms.
ping_check() {
    [ "$PING_COUNT" -gt 0 ] && [ "$PING_MISSED" = 0 ] && [ "$PING_MAX" -lt "$1" ] ||
        fail "the window stalled $2: $(cat "$PING_OUT")"
}
