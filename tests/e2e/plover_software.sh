#!/bin/bash
# The real helm under Xvfb opens a simulated Plover's setup pages (tests/sim/avocet_unit.py --family
# plover) in a network namespace of the test's own. Outside the "DEVELOP" mode: the "Version" page
# against a version-info file naming a newer unit software; the "Update" page updates the unit from
# a tests/sim/hva_make.py archive through its progress to "Finished" with the old and new versions;
# "Get Syslog" stores the unit's log byte for byte; the window answers pings throughout. Then helm
# starts again in the "DEVELOP" mode and the "Version" page shows both DSP rows.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="ui_ping unit_software"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need cmp

# Root coordinates (units/plover/PloverBall.cpp, PloverSystemPage.cpp): the "Frame" tab, its
# "System" tab, the system page's "Setup" tab and the setup page's own column ("Version", "Update").
FRAME_TAB="375 27"; SYSTEM_TAB="32 151"; SETUP_TAB="94 263"
VERSION_TAB="148 93"; UPDATE_TAB="148 205"
# In the update page (device/avocet/AvocetUpdatePage.cpp): "Update SW" and "Get Syslog" at the
# panel's right; the question's "Yes".
UPDATE_SW="575 211"; SYSLOG="575 371"; YES="263 375"
PAGE=560x330+72+66

# Starts helm in utility mode $1 and opens the setup page's version page.
open_setup() {
    software_home "$1"
    "$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
    find_window "Hv Helm" 20
    wait_for "$WORK/syslog.txt" "slot 1: $NAME \\(Plover, found\\)" 150 || fail "the slot did not find the unit"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    HELM_X=10; HELM_Y=26
    poll_until 300 grep -aq 'RequestStage: REQ_DONE' "$WORK/syslog.txt" || fail "the unit was not read"
    click_root 70 30   # the portal: the first slot's ball
    sleep 0.7
    open_setup_tab
    click_root $VERSION_TAB
    sleep 0.7
}

NAME=Booth_Plover_1
software_files
start_unit plover --board sdi --reboot-ms 500 \
    --ftp-root "$WORK/ftproot" --ftp-user helm --ftp-password Unit-Pass0

# The unit runs 1.2.3; the version-info file names 1.4.0 as the latest, the archive carries it.
printf 'DATE 2026.05.04\r\nIbis 2.0.1; 3.00.00; 3.00.00;\r\nPlover 1.0.2; 1.04.00; 1.04.00;\r\n' \
    > "$XDG_DATA_HOME/Helm/VersionInfo.txt"
/usr/bin/python3 -B "$SRC/tests/sim/hva_make.py" "$WORK/update/plover_140.hva" --entries 2 --set 1:SWVersion=1.4.0 \
    --set 2:SWVersion=1.4.0 --set 1:SVNInfo=r4321 || fail "hva_make.py did not write the archive"

start_display 94 1280x1024x24
open_setup DEBUGSERVER
window_shot "$SHOTS/plover_software_version.png"
root_shot $PAGE "$WORK/version.png"
[ "$(spread "$WORK/version.png")" -gt 20 ] || fail "the version page is empty"

click_root $UPDATE_TAB
sleep 0.7
window_shot "$SHOTS/plover_software_update.png"
ping_start 600
update_unit plover_software
unit_saw 'firmware 0x010400 svn 4321'
fetch_syslog plover_software
ping_end stop
ping_check 5000 "during the update and the log fetch"
echo "pings during the update: $PING_COUNT, the slowest answered in $PING_MAX ms"
close_helm "$WORK/helm.out"

open_setup DEVELOP
window_shot "$SHOTS/plover_software_version_develop.png"
root_shot $PAGE "$WORK/version_develop.png"
differs "$WORK/version_develop.png" "$WORK/version.png" || fail "the DEVELOP mode's version page looks the same"
close_helm "$WORK/helm.out"
echo "PASS"
