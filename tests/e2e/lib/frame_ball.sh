# shellcheck shell=bash
# Sourced by frame_ball_*.sh: the real helm under Xvfb opens a simulated frame (tests/sim/frame.py)
# found in the test's own network namespace. Set before sourcing: EDITION (frame.py's --edition),
# ENGINES, VERSION (frame software, e.g. 4.30), SHOT_PREFIX, optionally WINDOW_SIZE (the
# "WindowSize" setting, SMALL by default), FRAME_SIM_ARGS (more options of frame.py) and E2E_LIBS
# (more of lib/, as lib/opening.sh takes them), and define frame_ball_prepare to add files to the
# data folder ($XDG_DATA_HOME/Helm) before helm starts. Sourcing runs the whole script in a network
# and a PID namespace of its own (lib/opening.sh, which reads the script's $1, the build folder).
# Then call frame_ball_run, or frame_ball_start and the test's own steps.

E2E_NETNS=unit E2E_SIMS=FRAME
source "$(dirname "${BASH_SOURCE[0]}")/opening.sh"

ctl() { sim_ctl "$WORK/ctl.sock" "$@"; }
# True when the frame's answer to the command $2... holds the text $1.
ctl_answers() { ctl "${@:2}" 2>/dev/null | grep -qF "$1"; }

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; }

# Polls (5 s times PATIENCE) until the command succeeds.
until_ok() { poll_until 50 "$@"; }

# For a frame_ball_prepare: the MIDI joystick in the settings, slot 1, MIDI channel 1, X on
# controller 80, Y on 81, the grab switch on 82.
frame_ball_joystick_setting() {
    sed -i 's/^\[HelmSetup\]\r$/[HelmSetup]\r\nJoystick0=1,0,0,80,81,82\r/' "$XDG_DATA_HOME/Helm/Helm.ini"
    grep -q '^Joystick0=1,' "$XDG_DATA_HOME/Helm/Helm.ini" || fail "no joystick setting"
}

# Starts the simulated frame (NAME) and waits until it answers. FRAME_SIM_ARGS adds options of frame.py.
frame_sim_start() {
    # Small libraries unless the test sets FRAME_SIM_ARGS ("" gives the simulator's own: three banks
    # of 128 presets in each); most tests are about the device ball, not the directory scan.
    # shellcheck disable=SC2086
    /usr/bin/python3 -B "$SRC/tests/sim/frame.py" --edition "$EDITION" --engines "$ENGINES" --version "$VERSION" \
        ${FRAME_SIM_ARGS---banks 0,32 --bank-size 8} --bind 10.77.0.2 --name "$NAME" --meter-ms 100 --keepalive-ms 1000 --log "$WORK/frame.log" \
        --control "$WORK/ctl.sock" > "$WORK/frame.out" 2>&1 & FRAME=$!
    wait_for "$WORK/frame.out" '^READY' 100 || fail "the frame simulator did not start"
}

# Starts the simulated frame and helm, waits for the link and leaves the portal showing (the select
# page with the slot's monitor). Sets FRAME, APP, WID and the window geometry.
# With FRAME_LATE=1 only helm starts (the slot is not found); the test calls frame_sim_start later.
frame_ball_start() {
    NAME=LabA_${FAMILY_TAG}_1
    [ "${FRAME_LATE:-0}" = 1 ] || frame_sim_start

    own_folders
    {
        printf '[HostSetup]\r\nWindowSize=%s\r\n' "${WINDOW_SIZE:-SMALL}"
        printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/syslog.txt"
        printf 'UseSerialPortMask=0\r\nStartPage=E1\r\nDevice1=%s\r\n' "$NAME"
        printf '[RemoteSetup]\r\nIP1=10.77.0.2\r\n'
    } > "$XDG_DATA_HOME/Helm/Helm.ini"
    # A test's own files in the data folder before the program starts.
    if declare -F frame_ball_prepare >/dev/null; then frame_ball_prepare; fi

    start_display 91 1280x1024x24
    "$HELM" > "$WORK/helm.out" 2>&1 & APP=$!
    find_window "Hv Helm" 20
    if [ "${FRAME_LATE:-0}" = 1 ]; then
        wait_for "$WORK/syslog.txt" "slot 1: $NAME \\([A-Za-z0-9 ]+, not found\\)" 150 || fail "the slot was not made"
    else
        wait_for "$WORK/syslog.txt" "slot 1: $NAME \\([A-Za-z0-9 ]+, found\\)" 150 || fail "the slot did not find the frame"
        # The link runs once the frame has been read and the meters asked for.
        wait_for "$WORK/frame.log" ' J 0x' 300 || fail "the link did not reach the meter selection"
    fi
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    HELM_X=10; HELM_Y=26
}

# Opens the first slot's ball from the portal; its start page is E1.
frame_ball_open() {
    click_root 70 30
    sleep 0.7
    window_shot "$SHOTS/${SHOT_PREFIX}_open.png"
}

frame_ball_run() {
    frame_ball_start
    frame_ball_open

    # The page row: E1 .. E<n> from x 640 leftwards, 56 apart; the start page is E1.
    local last=$((ENGINES - 1)) e tab
    for e in $(seq 0 $last); do
        tab=$((640 - 56 * (ENGINES - e)))
        click_root $((tab + 20)) 14
        sleep 0.3
    done
    window_shot "$SHOTS/${SHOT_PREFIX}_last_engine.png"

    # The last engine's "Bypass" button (scene general id 32 + engine), in the engine page's left column.
    local bypass=60x60+0+122 id=$((32 + last))
    root_shot $bypass "$WORK/bypass_off.png"
    ctl param 0 0 $id 1 >/dev/null || fail "ctl param"
    until_shot $bypass "$WORK/bypass_off.png" || fail "the frame's bypass of E$ENGINES did not reach the button"
    window_shot "$SHOTS/${SHOT_PREFIX}_bypass_on.png"
    ctl param 0 0 $id 0 >/dev/null
    until_shot $bypass "$WORK/bypass_off.png" same || fail "the button did not go off again"
    # From the window to the frame: a press writes 1 as a 0x22 of (0, 0, id).
    click_root 24 $((62 + 64 + 14))
    until_ok ctl_answers value=1 get 0 0 $id \
        || fail "the press did not reach the frame: $(ctl get 0 0 $id)"
    grep -q "write 0:0:$id 1" "$WORK/frame.log" || fail "no write 0:0:$id in the frame's log"

    # The frame switches the engine's algorithm: its editor is built again (Jade's, then Ruby's).
    local editor=640x200+0+110
    root_shot $editor "$WORK/editor_none.png"
    ctl param $((last + 1)) 0 32 6 >/dev/null
    until_shot $editor "$WORK/editor_none.png" || fail "the editor did not change with the algorithm"
    window_shot "$SHOTS/${SHOT_PREFIX}_jade.png"
    root_shot $editor "$WORK/editor_jade.png"
    ctl param $((last + 1)) 0 32 9 >/dev/null
    until_shot $editor "$WORK/editor_jade.png" || fail "the editor did not change again"

    # Beryl (42): built on a new frame; an old one gets the engine reset to 0 and the message.
    ctl param $((last + 1)) 0 32 42 >/dev/null
    if [ "$BERYL_OLD" = 1 ]; then
        until_ok ctl_answers value=0 get $((last + 1)) 0 32 \
            || fail "the old frame's engine was not reset: $(ctl get $((last + 1)) 0 32)"
    else
        sleep 1
        ctl get $((last + 1)) 0 32 2>/dev/null | grep -q 'value=0' && fail "a new frame's Beryl was reset"
    fi
    sleep 0.5
    window_shot "$SHOTS/${SHOT_PREFIX}_beryl.png"

    close_helm "$WORK/helm.out"
    echo "PASS"
}
