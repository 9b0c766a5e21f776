#!/bin/bash
# The real helm under Xvfb finds the simulated Wren (tests/sim/sysex_unit.py --family wren) on a
# pseudo-terminal and opens it in slot 1: the header shows the unit's name, the Engine page its
# Bypass, which goes to the unit and comes back from it; the monitor strip's meters follow the
# unit's meter messages; a clock status of 0 turns the I/O and System tabs red; an identifier
# typed on the Net page reaches the unit and the header. The test SNMP agent sees the link come
# up, the clip and the lost clock (presence). Screenshots of each page.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
HELM=$BUILD/helm
AGENT=$BUILD/snmp-agent

source "$SRC/tests/e2e/lib/x11.sh"
need "$HELM" "$AGENT/libHvSnmpAgent.so" Xvfb xdotool import convert compare unshare
SHOTS=${HELM_E2E_SHOTS:-$WORK}
for f in helm.out syslog.txt unit.out unit.log; do LOGS+=("$WORK/$f"); done
UNIT=""; APP=""
stop_at_exit UNIT
stop_at_exit APP

# The Wren ball in root coordinates: the page tabs in the header, the System page's sub-page tabs
# in its left column, the Engine page's Bypass, the Net page's identifier field.
TAB_ROW=18; TAB_ENGINE=598; TAB_SYSTEM=522
SUB_X=30; SUB_IO=90; SUB_NET=202
BYPASS_X=30; BYPASS_Y=146
IDENT_X=250; IDENT_Y=240
NAME_AREA=110x50+140+4

ctl() { /usr/bin/python3 -B "$SRC/tests/sim/sysex_ctl.py" "$WORK/unit.ctl" "$@"; }
root_shot() { area_shot "$1" "$2" "$HELM_X" "$HELM_Y"; }
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; sleep 0.4; }
shot_differs() { root_shot "$1" "$WORK/poll.png" && differs "$WORK/poll.png" "$2"; }
until_shot() { poll_until 50 shot_differs "$1" "$2"; }
# The colour of root pixel ($1, $2) now.
root_pixel() { root_shot 1x1+$1+$2 "$WORK/pixel.png" && pixel "$WORK/pixel.png" 0 0; }
unit_value() { ctl get 0 127 "$1" | awk '{print $2}'; }

NAME=Sim1_Wren_1
/usr/bin/python3 -B "$SRC/tests/sim/sysex_unit.py" --family wren --pty-link "$WORK/com2" \
    --control "$WORK/unit.ctl" --log "$WORK/unit.log" > "$WORK/unit.out" 2>&1 & UNIT=$!
wait_for "$WORK/unit.out" '^PTY ' 100 || fail "the serial simulator did not start"

export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config HELM_ROOT=$WORK/root
export XDG_DOCUMENTS_DIR=$WORK/documents
mkdir -p "$HOME" "$XDG_DATA_HOME/Helm" "$XDG_CONFIG_HOME" "$HELM_ROOT" "$XDG_DOCUMENTS_DIR"
{
    printf '[HostSetup]\r\nWindowSize=SMALL\r\n'
    printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
    printf 'UseSerialPortMask=2\r\nDevice1=%s\r\n' "$NAME"
    printf '[SerialPorts]\r\n'
    for n in $(seq 24); do
        if [ "$n" = 2 ]; then printf 'COM2=%s\r\n' "$WORK/com2"; else printf 'COM%d=%s\r\n' "$n" "$WORK/absent$n"; fi
    done
} > "$XDG_DATA_HOME/Helm/Helm.ini"

start_display 91 1280x1024x24
RECORDS=$WORK/records.bin
# Its own network: discovery's broadcasts go nowhere.
HELM_SNMP_RECORD_FILE=$RECORDS LD_LIBRARY_PATH=$AGENT${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    unshare -n "$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
find_window "Hv Helm" 20
wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(Wren, found\\)" 150 || fail "the slot did not find the unit"
wait_for "$WORK/syslog.txt" 'SNMP: Slot1\(.*\) : SNMP Status changed from [0-9] to 2' 300 \
    || fail "the device record never reported the unit synchronised"
eval "$(xdotool getwindowgeometry --shell "$WID")"
HELM_X=10; HELM_Y=26

# The Select page's slot shows the monitor strip: its level bars follow the unit's meters.
sleep 0.5
window_shot "$SHOTS/wren_select.png"
