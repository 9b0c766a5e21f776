#!/bin/bash
# The real helm under Xvfb opens a simulated Kestrel's setup pages (tests/sim/avocet_unit.py --family
# kestrel) in a network namespace of the test's own: the "Version" page against a version-info file
# naming a newer unit software, the "Net" page with the unit's address, and the "Update" page, which
# updates the unit from a tests/sim/hva_make.py archive (arriving unchanged) through its progress to
# "Finished" with the old and new versions; "Get Syslog" stores the unit's log byte for byte under
# the Kestrel's name; the window answers pings throughout.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS=UNIT E2E_LIBS="ui_ping unit_software"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need cmp

# Root coordinates (units/kestrel/KestrelBall.cpp, KestrelSystemPage*.cpp): the ball's "Frame" tab,
# its "System" tab, the system page's "Setup" tab and the setup page's own column ("Version", "Net",
# "Update").
FRAME_TAB="410 29"; SYSTEM_TAB="28 149"; SETUP_TAB="89 204"
VERSION_TAB="150 92"; NET_TAB="150 149"; UPDATE_TAB="150 204"
# In the update page (device/avocet/AvocetUpdatePage.cpp): "Update SW" and "Get Syslog" at the
# panel's right; the question's "Yes".
UPDATE_SW="573 205"; SYSLOG="573 365"; YES="263 375"
PAGE=560x330+120+62

NAME=Booth_Kestrel_1
software_files
start_unit kestrel --board sdi --reboot-ms 500 \
    --ftp-root "$WORK/ftproot" --ftp-user helm --ftp-password Unit-Pass0

# The unit runs 1.2.0; the version-info file names 1.3.0 as the latest, the archive carries it.
printf 'DATE 2026.05.04\r\nIbis 2.0.1; 3.00.00; 3.00.00;\r\nKestrel 1.0.2; 1.03.00; 1.03.00;\r\n' \
    > "$XDG_DATA_HOME/Helm/VersionInfo.txt"
/usr/bin/python3 -B "$SRC/tests/sim/hva_make.py" "$WORK/update/kestrel_130.hva" --entries 2 --set 1:SWVersion=1.3.0 \
    --set 2:SWVersion=1.3.0 --set 1:SVNInfo=r4321 || fail "hva_make.py did not write the archive"
software_home DEBUGSERVER

start_helm_slot 137 Kestrel
poll_until 300 grep -aq 'RequestStage: REQ_DONE' "$WORK/syslog.txt" || fail "the unit was not read"
click_root 70 30   # the portal: the first slot's ball
sleep 0.7
open_setup_tab
click_root $VERSION_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_setup_version.png"
root_shot $PAGE "$WORK/version.png"
[ "$(spread "$WORK/version.png")" -gt 20 ] || fail "the version page is empty"

click_root $NET_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_setup_net.png"
root_shot $PAGE "$WORK/net.png"
differs "$WORK/net.png" "$WORK/version.png" || fail "the Net tab did not show its page"

click_root $UPDATE_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_setup_update.png"
ping_start 600
update_unit kestrel_setup
unit_saw 'firmware 0x010300 svn 4321'
cmp -s "$WORK/update/kestrel_130.hva" "$WORK/ftproot/kestrel_130.hva" || fail "the archive reached the unit changed"
fetch_syslog kestrel_setup
[[ $LOG_NAME == "Kestrel "* ]] || fail "the log was stored as $LOG_NAME"
ping_end stop
ping_check 5000 "during the update and the log fetch"
echo "pings during the update: $PING_COUNT, the slowest answered in $PING_MAX ms"
close_helm "$WORK/helm.out"
echo "PASS"
