#!/bin/bash
# The real helm under Xvfb on a simulated condor frame: the frame switches engine 1 to Beryl (42)
# and the engine page shows its editor; the level and processing meter words the Beryl engine sends
# move the editor's meters; on the Setup page, the ALC target the frame sets swaps the weights shown.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
EDITION=condor FAMILY_TAG=Condor ENGINES=4 VERSION=4.30 BERYL_OLD=0 SHOT_PREFIX=frame_beryl
source "$(dirname "${BASH_SOURCE[0]}")/lib/frame_ball.sh"
frame_ball_start
frame_ball_open
need socat
# One control connection for the whole test (the simulator answers each line on it): a Python start
# per command would cost seconds on a loaded machine.
coproc CTL { exec socat - "UNIX-CONNECT:$WORK/ctl.sock"; }
CTL_JOB=$CTL_PID
stop_at_exit CTL_JOB
cmd() {
    local answer=""
    printf '%s\n' "$*" >&"${CTL[1]}"
    IFS= read -r -t 10 answer <&"${CTL[0]}" && [[ $answer == OK* ]] || fail "control: $* -> $answer"
}

editor=450x330+0+70
meters=140x370+495+100
weights=360x190+142+70
root_shot $editor "$WORK/editor_plain.png"
cmd param 1 0 32 42
until_shot $editor "$WORK/editor_plain.png" || fail "the Beryl editor did not replace engine 1's editor"

# The engine's words change every burst: the input, limiter, output and correction meters follow.
sleep 0.3
root_shot $meters "$WORK/meters_then.png"
until_shot $meters "$WORK/meters_then.png" || fail "the engine's meter words did not move the editor's meters"
window_shot "$SHOTS/${SHOT_PREFIX}_meters.png"

# The Setup tab, then the frame's ALC target "Downmix": the second weight set takes the places.
root_shot $weights "$WORK/main.png"
click_root 98 151
until_shot $weights "$WORK/main.png" || fail "the Setup tab did not show its page"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_setup.png"
root_shot $weights "$WORK/setup_51.png"
cmd param 1 42 32 -121
cmd param 1 42 30 1
until_shot $weights "$WORK/setup_51.png" || fail "the ALC target did not swap the weights"
sleep 0.3
window_shot "$SHOTS/${SHOT_PREFIX}_downmix.png"

close_helm "$WORK/helm.out"
echo "PASS"
