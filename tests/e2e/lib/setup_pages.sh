# shellcheck shell=bash
# Sourced by tests/e2e/setup_pages_*.sh with SETUP_MODE set (pc, gen1, gen2 or simulate): the Setup
# pages in the real program under Xvfb in that hardware mode (the controllers' first and second
# generation chosen through the registry store, the simulation through the setting). Every sub-page
# is opened and shot, values are changed by clicks and typing (a port ticked, a remote address
# typed, sticky clip, a joystick controller, brightness or the window size, a colour scheme and a
# user colour), the program is closed and started again, and the values are in Helm.ini and in
# effect. On the PC a simulated unit on a pseudo-terminal is assigned to slot 3. Screenshots are
# kept in $BUILD/setup_pages_shots/. $1 = the build folder.
E2E_SIMS="UNIT PTY" E2E_APP_STOP=KILL
source "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
SIM=$HERE/../sim
need /usr/bin/python3
OUT=$BUILD/setup_pages_shots
mkdir -p "$OUT"; rm -f "$OUT/$SETUP_MODE"-*.png

start_display 261 1024x768x24 -br

# A serial line for COM5, so that the Ports page has a port to offer.
socat pty,link="$WORK/com5",raw,echo=0 pty,raw,echo=0 2>/dev/null & PTY=$!
poll_until 50 test -e "$WORK/com5"
[ -e "$WORK/com5" ] || fail "no pseudo-terminal for COM5"

# Root-page coordinates: the window's root page starts at (OX, OY).
click() { xdotool mousemove $((X + OX + $1)) $((Y + OY + $2)) click 1; settle; }
setup_tab() { click 523 29; }                # "Setup" beside "Debug" in the "DEVELOP" mode
sub_tab() { click 30 $((62 + $1 + 25)); }    # a Setup sub-page tab at tab y $1
dev_tab() { click 100 $((62 + $1 + 25)); }   # a Devices sub-page tab
shot() { window_shot "$OUT/$MODE-$1.png"; SHOT=$OUT/$MODE-$1.png; }
setting() { tr -d '\r' < "$SETTINGS" | grep -aE "^$1=" | tail -1 | cut -d= -f2-; }

start() {
    if [ "$MODE" = pc ]; then
        start_helm 512 384
        OX=10; OY=26
    else
        start_helm 320 240
        OX=0; OY=0
    fi
    case $MODE in
    gen1 | gen2)
        # The controller's report that no fader board answers (its warning sign): "OK".
        poll_until 100 sign_at 100 155 || fail "$MODE: no report that the fader board does not answer"
        click 320 333 ;;
    simulate)
        sleep 3   # start-up discovery
        click 320 333 ;;
    pc)
        sleep 3 ;;   # start-up discovery
    esac
}

stop() {
    if [ "$MODE" = pc ]; then
        close_helm
    else
        kill -TERM "$APP"
        poll_until 100 has_ended "$APP"
        kill -0 "$APP" 2>/dev/null && fail "$MODE: the close request did not end the program"
        ended_cleanly "$WORK/stderr"
    fi
}

for MODE in $SETUP_MODE; do
    own_home
    rm -rf "$HELM_ROOT"/*
    case $MODE in
    pc)
        DATA=$HOME/.local/share/Helm; mkdir -p "$DATA"; SETTINGS=$DATA/Helm.ini
        /usr/bin/python3 -B "$SIM/sysex_unit.py" --pty-link "$WORK/com2" --name 0007_Wren --id 77 \
            --description "Wren dynamics" >"$WORK/unit.out" 2>"$WORK/unit.err" & UNIT=$!
        wait_for "$WORK/unit.out" '^PTY ' 100 || fail "the simulated unit did not start"
        printf '[HostSetup]\r\nWindowSize=SMALL\r\n[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nUseSerialPortMask=2\r\n[SerialPorts]\r\nCOM1=%s\r\nCOM2=%s\r\nCOM3=%s\r\nCOM4=%s\r\nCOM5=%s\r\n' \
            "$WORK/no-port" "$WORK/com2" "$WORK/no-port" "$WORK/no-port" "$WORK/com5" > "$SETTINGS"
        PORT_X=235 ;;   # COM5 after COM2
    gen1 | gen2 | simulate)
        SETTINGS=$HELM_ROOT/Helm.ini
        hw=""; [ $MODE = simulate ] && hw="HelmHwMode=HELM_SIMULATE"
        printf '[HelmSetup]\r\n%s\r\nHelmUtilityExtMode=DEVELOP\r\n[SerialPorts]\r\nCOM1=%s\r\nCOM2=%s\r\nCOM3=%s\r\nCOM4=%s\r\nCOM5=%s\r\n' \
            "$hw" "$WORK/no-board" "$WORK/no-port" "$WORK/no-board" "$WORK/no-port" "$WORK/com5" > "$SETTINGS"
        PORT_X=179   # COM5 alone
        case $MODE in
        gen1) printf '[SYSTEM\\CurrentControlSet\\Services\\TBUPDDNT\\Parameters]\nCalibration Program=sz:/bin/true\n' ;;
        gen2) printf '[SOFTWARE\\Hv_Helm]\ngen2=dword:00000001\n' ;;
        *) printf '' ;;
        esac > "$HELM_ROOT/Registry.ini"
        printf '[SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName]\nComputerName=sz:PANEL\n' \
            >> "$HELM_ROOT/Registry.ini" ;;
    esac

    start
    setup_tab
    # Every sub-page, shot; the first tab is Info on a PC and Update on the controller.
    for t in 8 64 120 176 232 288 344; do
        [ $MODE = pc ] && [ $t = 344 ] && continue
        sub_tab $t; shot "tab$t"
    done

    # Devices.
    sub_tab 64
    if [ $MODE = pc ]; then
        click 464 319   # slot 3 for the detected unit
        wait_for "$SETTINGS" 'Device3=0007_Wren' || fail "$MODE: the unit was not assigned to slot 3"
        shot devices-assigned
        dev_tab 120; shot devices-remote   # "Rem. IP": field 1
        click 220 217
        xdotool key --delay 60 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
        xdotool type --delay 60 "192.168.1.20"; xdotool key Return; settle
        wait_for "$SETTINGS" 'IP1=192.168.1.20' || fail "$MODE: the remote address was not stored"
    fi
    if [ $MODE != gen1 ]; then
        dev_tab 64; shot devices-ports
        # COM5 (index 4), twice: each press flips its bit and is written.
        click $PORT_X 242
        wait_for "$SETTINGS" 'UseSerialPortMask=' || fail "$MODE: the port was not written"
        first=$(setting UseSerialPortMask)
        click $PORT_X 242
        settle
        PORTS=$(setting UseSerialPortMask)
        [ $(( (first ^ PORTS) & 0xFFFFFF )) = 16 ] || fail "$MODE: the port's bit did not flip ($first, $PORTS)"
    fi

    # Security: sticky clip.
    sub_tab 120; click 116 141
    wait_for "$SETTINGS" 'StickyClip=ON' || fail "$MODE: sticky clip not stored"
    shot security-sticky

    # Joystick: enabled, the X controller one up.
    sub_tab 176; click 116 141
    click $((72 + 170 + 75)) $((72 + 155 + 25))
    wait_for "$SETTINGS" 'Joystick0=1,0,0,81,81,82' || fail "$MODE: joystick $(setting Joystick0)"
    shot joystick

    # UI: brightness one up on the controller, the window size on a PC.
    sub_tab 232
    if [ $MODE = pc ]; then
        click $((72 + 100 + 40)) $((72 + 35 + 25))   # "Fader At Right Side"
        wait_for "$SETTINGS" 'WindowSize=MEDIUM' || fail "$MODE: window size not stored"
    else
        click $((72 + 10 + 75)) $((72 + 35 + 25))    # the up half of the brightness step
        wait_for "$SETTINGS" 'DisplayBrightness=' || fail "$MODE: brightness not stored"
    fi
    shot ui
    BRIGHT=$(setting DisplayBrightness)

    # Colour: "Graphite", then user scheme 1 with red raised on its background.
    sub_tab 288
    click $((72 + 40)) $((72 + 30 + 2 * 25 + 12))
    wait_for "$SETTINGS" 'ColorSchemeNo=2' || fail "$MODE: scheme not stored"
    shot color-graphite
    click $((72 + 40)) $((72 + 30 + 8 * 25 + 12))
    wait_for "$SETTINGS" 'ColorSchemeNo=1000' || fail "$MODE: user scheme not chosen"
    click $((282 + 40)) $((72 + 30 + 0 * 25 + 12))   # element "Background"
    click $((282 + 270)) $((62 + 230 + 25))          # the red slider near its high end
    shot color-edited
    click $((640 - 62 - 90 + 62 + 40)) $((62 + 130 + 30))   # "Apply User Scheme"
    wait_for "$SETTINGS" 'UserColorScheme0=' || fail "$MODE: user colours not stored"
    settle   # the whole window repaints in the new colours
    shot color-applied; COLORED=$SHOT
    USER=$(setting UserColorScheme0)

    [ $MODE != pc ] && { sub_tab 344; shot net; }
    sub_tab 120; shot security-final; STICKY=$SHOT
    stop

    # Started again: the values are read back and in effect.
    start
    [ $MODE = pc ] && { [ "$WIDTH,$HEIGHT" = "720,516" ] || fail "pc: window ${WIDTH}x$HEIGHT after MEDIUM"; }
    setup_tab
    sub_tab 120; shot again-security
    [ "$(pixels_apart "$STICKY" "$SHOT" 560x300+72+60)" -lt 50 ] || fail "$MODE: the security page differs after the restart"
    sub_tab 288; shot again-color
    [ "$(pixels_apart "$COLORED" "$SHOT" 560x400+72+60)" -lt 200 ] || fail "$MODE: the colours differ after the restart"
    [ "$(setting UserColorScheme0)" = "$USER" ] || fail "$MODE: user scheme changed"
    [ "$(setting DisplayBrightness)" = "$BRIGHT" ] || fail "$MODE: brightness changed"
    [ $MODE = gen1 ] || [ "$(setting UseSerialPortMask)" = "$PORTS" ] || fail "$MODE: port mask changed"
    stop
    [ -n "$UNIT" ] && { kill "$UNIT"; wait "$UNIT" 2>/dev/null; UNIT=""; }
    echo "$MODE: every sub-page opened, values kept across a restart"
done
echo "PASS: screenshots in $OUT"
