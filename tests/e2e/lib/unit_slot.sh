# Sourced after x11.sh by the scripts that open a simulated network unit (avocet_unit.py) in helm's
# slots: the simulator's control, shots and clicks in helm's root ball (HELM_X, HELM_Y inside the
# window found at X, Y), a home of the test's own whose Helm.ini names the slots, and the steps
# those scripts share.
ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.3; }

# unit_home START_PAGE ADDRESSES DEVICE...: a fresh home, data, configuration and controller root
# under $WORK; its Helm.ini keeps the system log in $WORK/syslog.txt, opens START_PAGE ("" for none),
# asks the comma-separated ADDRESSES (IP1, IP2, ...) and names slots 1, 2, ... DEVICE..., in the
# utility mode UNIT_HOME_MODE (DEVELOP).
unit_home() {
    local start=$1 addresses=$2 i=1 address device
    shift 2
    own_folders
    {
        printf '[HostSetup]\r\nWindowSize=LARGE\r\n'
        printf '[HelmSetup]\r\nHelmUtilityExtMode=%s\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "${UNIT_HOME_MODE:-DEVELOP}" \
            "$WORK/syslog.txt"
        printf 'UseSerialPortMask=0\r\n'
        for device in "$@"; do
            printf 'Device%d=%s\r\n' "$i" "$device"
            i=$((i + 1))
        done
        [ -n "$start" ] && printf 'StartPage=%s\r\n' "$start"
        printf '[RemoteSetup]\r\n'
        i=1
        for address in ${addresses//,/ }; do
            printf 'IP%d=%s\r\n' "$i" "$address"
            i=$((i + 1))
        done
    } > "$XDG_DATA_HOME/Helm/Helm.ini"
}

# On the Select page's slot 2 ($SLOT_2), which names GHOST ($1), a unit that never answers: its
# not-detected dialog is kept as SHOT ($2); "Detect" ($DETECT) asks for the devices again and
# "Remove" ($REMOVE) frees slot 2, slot 1 still naming $NAME.
detect_and_remove() {
    local ghost=$1 asked
    click_root $PORTAL
    sleep 0.5
    click_root $SLOT_2
    sleep 0.7
    window_shot "$2"
    asked=$(grep -c "HelmBall::DiscoverDevices()" "$WORK/syslog.txt")
    click_root $DETECT
    poll_until 100 sh -c "[ \$(grep -c 'HelmBall::DiscoverDevices()' '$WORK/syslog.txt') -gt $asked ]" \
        || fail "Detect did not ask for the devices again"
    sleep 0.5
    click_root $REMOVE
    poll_until 100 sh -c "! grep -q '^Device2=$ghost' '$XDG_DATA_HOME/Helm/Helm.ini'" || fail "Remove did not free the slot"
    grep -q "^Device1=$NAME" "$XDG_DATA_HOME/Helm/Helm.ini" || fail "Remove freed the wrong slot"
}

# True once the system log holds $2 (1) ends of a reading by the family $1's synchronisation task.
readings_ended() { [ "$(grep -cE "$1 ?SyncTask::RequestStage: REQ_DONE.?\$" "$WORK/syslog.txt")" -ge "${2:-1}" ]; }
# Starts helm on display $1 or above with slot 1 naming the unit NAME of the family $2 (start_helm_slot),
# waits for the end of its reading and opens its ball from the portal.
open_unit_ball() {
    start_helm_slot "$1" "$2"
    poll_until 150 readings_ended "$2" || fail "the reading did not end"
    sleep 1
    click_root 70 30   # the portal: the first slot's ball
}

# Shoots the root area $1, sends the simulator the command $3... (a refusal fails the script) and
# waits until the area changes; $2 is the failure. The look before stays in WORK/unchanged.png.
changes_with() {
    local area=$1 why=$2
    shift 2
    root_shot "$area" "$WORK/unchanged.png"
    ctl "$@" >/dev/null || fail "$1 refused"
    until_shot "$area" "$WORK/unchanged.png" || fail "$why"
}
# The simulator command $1 ("kestrel-put") for each pair of words $2 $3, $4 $5, ...: the unit's
# words set before the program reads them; a refusal fails the script.
unit_puts() {
    local command=$1
    shift
    while [ $# -ge 2 ]; do
        ctl "$command" "$1" "$2" >/dev/null || fail "$command $1 $2 refused"
        shift 2
    done
}
# A drag 50 pixels up from root point ($1, $2) in two steps: a bar field's value raised.
drag_up() {
    xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) mousedown 1 sleep 0.2 \
        mousemove_relative -- 0 -25 sleep 0.2 mousemove_relative -- 0 -25 sleep 0.2 mouseup 1
}
