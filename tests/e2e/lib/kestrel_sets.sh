# shellcheck shell=bash
# Sourced after unit_slot.sh by the scripts on a simulated Kestrel's speaker sets: opens helm on
# display $1 or above with the unit NAME at 10.77.0.2 in slot 1, waits for its reading, shows its
# ball, turns on the studio set-up (whose tabs are the sets) and opens the Frame tab and the tab at
# root coordinates $2 $3 (a set's).
open_speaker_set() {
    unit_home "" 10.77.0.2 "$NAME"
    open_unit_ball "$1" Kestrel
    sleep 1
    ctl kestrel-set 1 1 >/dev/null || fail "kestrel-set refused"
    click_root 410 29   # the ball's Frame tab
    sleep 1
    click_root "$2" "$3"
    sleep 1
}
