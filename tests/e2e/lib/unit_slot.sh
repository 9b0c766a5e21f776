# Sourced after x11.sh by the scripts that open a simulated network unit (avocet_unit.py) in helm's
# slots: the simulator's control, shots and clicks in helm's root ball (HELM_X, HELM_Y inside the
# window found at X, Y), and a home of the test's own whose Helm.ini names the slots.
ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.3; }

# unit_home START_PAGE ADDRESSES DEVICE...: a fresh home, data, configuration and controller root
# under $WORK; its Helm.ini keeps the system log in $WORK/syslog.txt, opens START_PAGE ("" for none),
# asks the comma-separated ADDRESSES (IP1, IP2, ...) and names slots 1, 2, ... DEVICE....
unit_home() {
    local start=$1 addresses=$2 i=1 address device
    shift 2
    own_folders
    {
        printf '[HostSetup]\r\nWindowSize=LARGE\r\n'
        printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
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

# On the not-detected dialog of slot $1, which names $2 (its buttons at DETECT and REMOVE): "Detect"
# asks for the devices again, then "Remove" frees the slot and leaves slot 1 naming $3.
detect_then_remove() {
    local slot=$1 ghost=$2 first=$3 asked
    asked=$(grep -c "HelmBall::DiscoverDevices()" "$WORK/syslog.txt")
    click_root $DETECT
    poll_until 100 sh -c "[ \$(grep -c 'HelmBall::DiscoverDevices()' '$WORK/syslog.txt') -gt $asked ]" \
        || fail "Detect did not ask for the devices again"
    sleep 0.5
    click_root $REMOVE
    poll_until 100 sh -c "! grep -q '^Device$slot=$ghost' '$XDG_DATA_HOME/Helm/Helm.ini'" || fail "Remove did not free the slot"
    grep -q "^Device1=$first" "$XDG_DATA_HOME/Helm/Helm.ini" || fail "Remove freed the wrong slot"
}
