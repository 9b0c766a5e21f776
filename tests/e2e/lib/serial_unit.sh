# shellcheck shell=bash
# Sourced after x11.sh by the scripts that open one System-Exclusive unit on COM2: a home, data and
# controller folders of the script's own, and settings that open the unit named $1 in slot 1 from
# the pseudo-terminal $WORK/com2 (every other COM port points nowhere), the system log in
# $WORK/syslog.txt, the small window and the "DEVELOP" mode. With $2, the unit named $2 in slot 2
# from $WORK/com3.
serial_unit_home() {
    export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config HELM_ROOT=$WORK/root
    export XDG_DOCUMENTS_DIR=$WORK/documents
    mkdir -p "$HOME" "$XDG_DATA_HOME/Helm" "$XDG_CONFIG_HOME" "$HELM_ROOT" "$XDG_DOCUMENTS_DIR"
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
