# shellcheck shell=bash
# Sourced after x11.sh by the scripts that open one System-Exclusive unit on COM2: a home, data and
# controller folders of the script's own, and settings that open the unit named $1 in slot 1 from
# the pseudo-terminal $WORK/com2 (every other COM port points nowhere), the system log in
# $WORK/syslog.txt, the small window and the "DEVELOP" mode. With $2, the unit named $2 in slot 2
# from $WORK/com3. Before it, serial_unit_start starts the simulated unit.
serial_unit_home() {
    own_folders
    local n
    {
        printf '[HostSetup]\r\nWindowSize=SMALL\r\n'
        printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
        printf 'UseSerialPortMask=%d\r\nDevice1=%s\r\n' $(( ${2:+4} + 2 )) "$1"
        [ -n "${2:-}" ] && printf 'Device2=%s\r\n' "$2"
        printf '[SerialPorts]\r\n'
        for n in $(seq 24); do
            if [ "$n" = 2 ] || { [ "$n" = 3 ] && [ -n "${2:-}" ]; }; then
                printf 'COM%d=%s\r\n' "$n" "$WORK/com$n"
            else
                printf 'COM%d=%s\r\n' "$n" "$WORK/absent$n"
            fi
        done
    } > "$XDG_DATA_HOME/Helm/Helm.ini"
}

# The simulated unit's control.
ctl() { sim_ctl "$WORK/unit.ctl" "$@"; }

# Starts the simulated unit of the family $1 (tests/sim/sysex_unit.py, with its further options
# $2...) on the pseudo-terminal $WORK/com2, its control socket $WORK/unit.ctl and its log
# $WORK/unit.log, and waits until it is up; sets UNIT and NAME, the unit's name (Sim1_<Family>_1).
serial_unit_start() {
    local family=$1
    shift
    NAME=Sim1_${family^}_1
    /usr/bin/python3 -B "$SRC/tests/sim/sysex_unit.py" --family "$family" --pty-link "$WORK/com2" \
        --control "$WORK/unit.ctl" --log "$WORK/unit.log" "$@" > "$WORK/unit.out" 2>&1 & UNIT=$!
    wait_for "$WORK/unit.out" '^PTY ' 100 || fail "the serial simulator did not start"
}
