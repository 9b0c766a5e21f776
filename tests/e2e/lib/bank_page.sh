# shellcheck shell=bash
# Sourced by frame_bank_*.sh after lib/frame_ball.sh: the root coordinates of a four-engine Condor
# frame's library bank page (the library tab at x 264, the bank tab in the library's tab column)
# and the steps the tests share.
LIBRARY_TAB="294 30"; BANK_TAB="30 258"
FROM_FLOPPY="232 162"; FROM_FILE="292 162"; TO_BANK="391 162"; TO_FLOPPY="451 162"; TO_FILE="511 162"
COPY="608 162"; RENAME="608 337"; DELETE="608 393"; GET_LIST="176 226"
YES="294 301"; OK="354 287"
SOURCE_ROW0="250 214"; DEST_ROW1="440 239"

press() { click_root $1; sleep "${2:-0.3}"; }
# The "Delete" button's face: the page with no dialog over it (a frame that reads its banks again
# after a change shows its wait message over the whole ball).
IDLE_AREA=40x16+588+385
# Polls (30 s) until the page looks as it did when it opened, with no dialog over it.
until_idle() {
    local i
    for i in 1 2 3 4 5 6; do until_shot $IDLE_AREA "$WORK/idle.png" same && return 0; done
    return 1
}
events() { grep -c " EV 1 midi $1" "$WORK/frame.log"; }
# Polls (10 s times PATIENCE) until the simulated frame logged event $1 at least ${2:-1} times.
until_event() { poll_until 100 has_lines "$WORK/frame.log" " EV 1 midi $1" "${2:-1}"; }
# Opens the frame's ball, its library and the bank page (scenes: the user banks U1 and U2 listed).
open_bank_page() {
    frame_ball_start
    frame_ball_open
    press "$LIBRARY_TAB"
    press "$BANK_TAB" 0.5
    root_shot $IDLE_AREA "$WORK/idle.png"
    window_shot "$SHOTS/${SHOT_PREFIX}_banks.png"
}
