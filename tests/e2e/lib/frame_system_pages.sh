# shellcheck shell=bash
# Sourced by frame_system_io*.sh after lib/frame_ball.sh: opens every page of a simulated frame's
# "System" page in turn (the LARGE window) and keeps a screenshot of each; the scripts pick the cards
# the simulator reports. frame_ball.sh sets the "DEVELOP" utility mode, so a second-generation frame
# shows its "Update" and "Service" pages too. FRAME_TAB_X: the frame tab (three engines: 430; two: 490).

# Root coordinates: the system page's first and second tab columns, one tab every 56 pixels.
SYS_COL1=98 SYS_COL2=170 SYS_TOP=94 SYS_STEP=56

# Clicks tab ($1 column x, $2 index) and keeps the window's shot as $3; system_pages_check later
# tells whether each shot differs from the one before (the tab and its page changed).
VISITED=()
visit() {
    click_root "$1" $((SYS_TOP + SYS_STEP * $2))
    sleep 0.3
    window_shot "$SHOTS/${SHOT_PREFIX}_$3.png"
    VISITED+=("$3")
}

# After the run: each shot compared with the one before it, one after another, as the screen
# helper answers one request at a time on its one pair of pipes.
system_pages_check() {
    local i
    for i in $(seq 1 $((${#VISITED[@]} - 1))); do
        differs "$SHOTS/${SHOT_PREFIX}_${VISITED[$i]}.png" "$SHOTS/${SHOT_PREFIX}_${VISITED[$((i - 1))]}.png" \
            || fail "the page ${VISITED[$i]} did not open (its shot equals the one before)"
    done
}

system_pages_open() {
    frame_ball_start
    click_root 70 30      # the portal's first slot: the frame's ball on E1
    sleep 0.7
    click_root "${FRAME_TAB_X:-370}" 30     # the frame page (four engines; two: x 490)
    sleep 0.5
    click_root 30 197     # its "System" tab: Main / Clock
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_clock.png"
    VISITED=(clock)
}

# Every sub-page of Main and I/O, the Version page and, on second-generation frames, Update and Service.
system_pages_visit_all() {
    local gen2=${1:-0} k
    local main=(clock gpi smpte midi net card)
    for k in 1 2 3 4 5; do visit $SYS_COL2 $k "${main[$k]}"; done
    visit $SYS_COL1 1 io_setup
    local io=(setup dsp slot_a slot_b slot_c labels)
    for k in 1 2 3 4 5; do visit $SYS_COL2 $k "${io[$k]}"; done
    visit $SYS_COL1 2 version
    if [ "$gen2" = 1 ]; then
        visit $SYS_COL1 3 update
        visit $SYS_COL1 4 service
    fi
}
