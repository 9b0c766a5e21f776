# shellcheck shell=bash
# Sourced after x11.sh by the scripts that drive a simulated network unit's "Update" setup page
# (tests/e2e/plover_software.sh, kestrel_setup.sh): the unit in slot 1 at 10.77.0.2 with its file
# server in $WORK/ftproot (user helm, password Unit-Pass0), the update folder $WORK/update. The
# script sets NAME (the unit) and the root coordinates UPDATE_SW, SYSLOG and YES.

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.3; }
unit_saw() { wait_for "$WORK/unit.log" "$1" 50 || fail "the unit did not see: $1"; }
# The log's lines end in CR LF.
until_states() {
    poll_until 600 has_lines "$WORK/syslog.txt" "UISetUploadState: UPLOAD_STATE_$1[[:cntrl:]]*\$" "$2" || fail "no $1 (number $2)"
}
# On the unit's ball: the "Frame" tab, its "System" tab and the system page's "Setup" tab (the
# script's FRAME_TAB, SYSTEM_TAB and SETUP_TAB).
open_setup_tab() {
    click_root $FRAME_TAB
    sleep 0.7
    click_root $SYSTEM_TAB
    sleep 0.5
    click_root $SETUP_TAB
    sleep 0.7
}
answer_ok() { xdotool mousemove_relative 2 2; sleep 0.3; xdotool key Return; sleep 0.3; xdotool mousemove_relative -- -2 -2; }

# software_files: the update folder and the program's login to the unit's file server.
software_files() {
    mkdir -p "$WORK/ftproot"
    own_folders "$WORK/update"
    printf '[FtpLogin]\r\nFtpUser=helm\r\nFtpPassword=Unit-Pass0\r\nFtpPasswordOsType2=Unit-Pass0\r\n' \
        > "$XDG_DATA_HOME/Helm/FtpLogin.ini"
    chmod 600 "$XDG_DATA_HOME/Helm/FtpLogin.ini"
}

# software_home MODE: Helm.ini in the utility mode MODE with the system log in a fresh
# $WORK/syslog.txt, slot 1 naming NAME at 10.77.0.2 and the update folder.
software_home() {
    {
        printf '[HostSetup]\r\nWindowSize=LARGE\r\n'
        printf '[HelmSetup]\r\nHelmUtilityExtMode=%s\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$1" "$WORK/syslog.txt"
        printf 'UseSerialPortMask=0\r\nDevice1=%s\r\nNetworkUpdatePath=%s/\r\n' "$NAME" "$WORK/update"
        printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
    } > "$XDG_DATA_HOME/Helm/Helm.ini"
    : > "$WORK/syslog.txt"
}

# update_unit SHOT_PREFIX: on the shown "Update" page, "Update SW" with the first archive selected,
# "Yes", the progress through the reboot to the result, each shot; the result answered.
update_unit() {
    click_root $UPDATE_SW
    sleep 0.7
    window_shot "$SHOTS/$1_question.png"
    click_root $YES
    until_states WAIT_RECONNECTING 1
    sleep 2
    window_shot "$SHOTS/$1_progress.png"
    until_states RESULT 1
    sleep 0.5
    window_shot "$SHOTS/$1_finished.png"
}

# fetch_syslog SHOT_PREFIX: "Get Syslog" stores the unit's "syslog.txt" in the update folder as
# "... 0000 syslog.txt", byte for byte; the message shot and answered.
fetch_syslog() {
    answer_ok
    sleep 0.5
    click_root $SYSLOG
    poll_until 300 eval 'ls "$WORK/update/"*" 0000 syslog.txt" >/dev/null 2>&1' || fail "no log file"
    sleep 1
    window_shot "$SHOTS/$1_syslog.png"
    answer_ok
    local stored
    stored=$(ls "$WORK/update/"*" 0000 syslog.txt")
    cmp -s "$stored" "$WORK/ftproot/syslog.txt" || fail "the stored log differs from the unit's"
    LOG_NAME=$(basename "$stored")
}
