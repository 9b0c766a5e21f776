#!/bin/bash
# Ctrl+C ends "./helm.sh demo" whenever it comes, with this build's helm under Xvfb, as root: while
# the simulated processors start, at the moment they are all ready and helm is about to start (a
# Ctrl+C there was lost: the simulators ended and helm ran on alone; tried several times, as the
# moment is short), and while helm starts. Each time the demo's whole group ends with the exit code
# of an interrupt and its throwaway folder is removed.
# $1 = the build folder.
E2E_LIBS=demo_run
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

start_display 195 1280x1024x24 -br
export HOME=$WORK/home
mkdir -p "$HOME" "$WORK/tmp"

# True once the demo's folder (under WORK/tmp) holds the file $1.
demo_has() { compgen -G "$WORK/tmp/helm-demo.*/$1" >/dev/null; }
# True once the demo said the line $1.
demo_said() { grep -q "$1" "$WORK/demo.out"; }
# Starts the demo, waits without a pause until the command $2... succeeds, sends Ctrl+C at once and
# checks the demo's end; $1 names the moment.
interrupt_when() {
    local moment=$1 i
    shift
    TMPDIR=$WORK/tmp start_demo_run bash "$SRC/tools/helm_demo.sh" "$HELM" --slots units
    for ((i = 0; ; i++)); do
        "$@" && break
        has_ended "$DEMO" && fail "the demo ended before $moment"
        ((i < 3000000)) || fail "the demo never came to $moment"
    done
    interrupt_demo
    [ -z "$(ls -A "$WORK/tmp")" ] || fail "the demo's folder is left after a Ctrl+C $moment: $(ls -R "$WORK/tmp" | head -20)"
    echo "a Ctrl+C $moment ended the demo"
}

interrupt_when "while the simulators start" demo_has 'net3.out'
for n in 1 2 3 4 5 6 7 8; do
    interrupt_when "as helm is about to start ($n)" demo_has 'data/Helm/Helm.ini'
done
interrupt_when "while helm starts" demo_said 'starting helm'
echo "PASS"
