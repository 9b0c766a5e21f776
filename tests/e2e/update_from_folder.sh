#!/bin/bash
# The controller's software update from a shared folder in the real program under Xvfb: the
# program runs from $HELM_ROOT/Program, the folder holds a cabinet made by gcab with a copy of the
# program and a newer manifest; the Update page's "Shared Folder" button and "Yes" unpack it, the
# program restarts as Update/helm, installs itself into Program/ and restarts as Program/helm, now
# the new one. Screenshots are kept in $BUILD/update_shots/. $1 = the build folder.
E2E_APP_STOP=KILL
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need gcab
OUT=$BUILD/update_shots
mkdir -p "$OUT"; rm -f "$OUT"/*.png

start_display 311 1024x768x24 -br
own_home
mkdir -p "$HELM_ROOT/Program" "$WORK/share" "$WORK/pack"
cp "$BUILD/helm" "$HELM_ROOT/Program/helm"
printf '8.4.00\r\n' > "$HELM_ROOT/Program/helm.version"
# The package: the same program, a newer manifest and a file the old installation lacks.
cp "$BUILD/helm" "$WORK/pack/helm"
printf '9.1.00\r\n' > "$WORK/pack/helm.version"
printf 'new\n' > "$WORK/pack/marker.txt"
(cd "$WORK/pack" && gcab -c "$WORK/share/helmgen2.cab" helm helm.version marker.txt) || fail "gcab"
printf '[HelmSetup]\r\nHelmHwMode=HELM_SIMULATE\r\nHelmUtilityExtMode=DEVELOP\r\nNetworkUpdatePath=%s/\r\n' \
    "$WORK/share" > "$HELM_ROOT/Helm.ini"

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
shot() { window_shot "$OUT/$1.png"; }
# The program the process runs now (it keeps its id across the restarts).
running() { tr '\0' ' ' < /proc/"$APP"/cmdline 2>/dev/null; }

HELM=$HELM_ROOT/Program/helm
start_helm 320 240
sleep 4   # start-up discovery
click 320 360                      # "OK" to the report that the serial ports could not all be opened
click 523 29                       # "Setup"; its first sub-page is "Update"
shot update-page
click 147 307                      # "Update From" / "Shared Folder"
shot question
click 291 321                      # "Yes"
# True while the program runs as $1; with $2 = or-ended also once it has ended.
running_as() { case "$(running)" in *"$1"*) return 0 ;; esac; [ "${2:-}" = or-ended ] && has_ended "$APP"; }
poll_until 600 running_as /Update/helm or-ended
kill -0 "$APP" 2>/dev/null || fail "the program ended instead of restarting"
case "$(running)" in *"/Update/helm"*) ;; *) fail "no restart as the update program: $(running)" ;; esac
[ -f "$HELM_ROOT/Update/marker.txt" ] || fail "the package was not unpacked into Update/"
poll_until 600 running_as /Program/helm
case "$(running)" in *"/Program/helm"*) ;; *) fail "no restart as the installed program: $(running)" ;; esac
[ -f "$HELM_ROOT/Program/marker.txt" ] || fail "Program/ does not hold the new installation"
grep -q '^9.1.00' "$HELM_ROOT/Program/helm.version" || fail "Program/ still holds the old manifest"
[ -e "$HELM_ROOT/Program.old" ] && fail "the old installation was left beside the new one"
sleep 3
find_window '^Hv Helm$'
shot restarted
kill -TERM "$APP"
poll_until 100 has_ended "$APP"
kill -0 "$APP" 2>/dev/null && fail "the close request did not end the program"
ended_cleanly "$WORK/stderr"
echo "PASS: update from a shared folder"
