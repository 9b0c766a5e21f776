#!/bin/bash
# The real helm without a usable display: DISPLAY unset, and DISPLAY naming a display where no
# server runs. Each time it says so on stderr, ends at once with exit code 1, and leaves Helm.ini
# (and the rest of its folder) exactly as it was.  $1 = the build folder.
E2E_TOOLS=timeout
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
own_home
mkdir -p "$DATA"
printf '[HostSetup]\r\nWindowSize=SMALL\r\nWindowPos=100,120\r\n[HelmSetup]\r\nDevice1=0007_Wren\r\n' > "$DATA/Helm.ini"
before=$(cd "$HOME" && find . -printf '%p %s %T@\n' | sort; md5sum "$DATA/Helm.ini")

# A display number with no server (and no socket) behind it.
free=""
for n in $(seq 190 240); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { free=$n; break; }
done
[ -n "$free" ] || fail "no free display number"

for case in "unset" "no server"; do
    if [ "$case" = unset ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$HELM" >"$WORK/stdout" 2>"$WORK/stderr"; rc=$?
        reason="DISPLAY is not set"
    else
        env -u WAYLAND_DISPLAY DISPLAY=:$free timeout 10 "$HELM" >"$WORK/stdout" 2>"$WORK/stderr"; rc=$?
        reason="cannot open display :$free"
    fi
    [ "$rc" = 124 ] && fail "$case: helm kept running without a display"
    [ "$rc" = 1 ] || fail "$case: exit code $rc"
    grep -q "^helm: no display: $reason\$" "$WORK/stderr" || fail "$case: no word about the display"
    grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$WORK/stderr" && fail "$case: sanitizer report"
    after=$(cd "$HOME" && find . -printf '%p %s %T@\n' | sort; md5sum "$DATA/Helm.ini")
    [ "$after" = "$before" ] || fail "$case: the settings folder changed:
$before
---
$after"
    echo "$case: $(grep '^helm:' "$WORK/stderr")"
done
echo "PASS"
