#!/usr/bin/env bash
# Helm without hardware: starts the simulated processors of tests/sim, writes a throwaway settings
# folder that points at them, and runs helm there (./helm.sh demo builds helm and calls this).
#   tools/helm_demo.sh PROGRAM [--slots SET|NAME,NAME...] [ARGS...]
#                       PROGRAM: the helm to run; --slots: which processors the eight slots name
#                       (see --help); ARGS: handed to helm
#   tools/helm_demo.sh --help
# Frames and Avocet units answer on a network of a private network namespace (as root, or as a
# normal user where unprivileged user namespaces are allowed); System-Exclusive units answer on
# pseudo-terminals. Ctrl+C, or closing helm's window, stops everything this started and removes the
# folder. Where no private network can be made, it says why and runs with the serial units alone.
set -u

SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SIM=$SRC/tests/sim
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=$(command -v python3)
IP=$(PATH=$PATH:/usr/sbin:/sbin command -v ip)

say() { echo "helm demo: $*"; }

# The units on the pseudo-terminals COM2.. (name, model, description, and the family record the
# simulator plays where it has one), and the network processors (kind, address, name, id,
# description, and for a frame the algorithms of its engines E1..E4).
SERIAL_UNITS=("0007_Wren:wren:Wren dynamics:wren" "0011_Finch:finch:Finch reverb:finch"
              "0042_Egret:egret:Egret meter:egret" "0055_Gannet:gannet:Gannet loudness:gannet")
# Studio: Zoisite, Malachite, Iolite, Lazuli; Stage: Zircon, Beryl, Obsidian, Onyx.
NETWORK_UNITS=("frame:10.77.0.2:Studio_Condor_1:0x00460001:Studio frame:46,47,26,16"
               "frame:10.77.0.3:Stage_Condor_2:0x00460002:Stage frame:43,42,17,18"
               "heron:10.77.0.4:Hall_Heron_1:0x005C0001:Hall processor:"
               "plover:10.77.0.5:Booth_Plover_1:0x005C0002:Booth processor:"
               "ibis:10.77.0.6:Truck_Ibis_1:0x005C0003:Truck processor:"
               "kestrel:10.77.0.7:Control_Kestrel_1:0x005C0004:Control room monitor:"
               "osprey:10.77.0.8:Relay_Osprey_1:0x005C0005:Relay up-mixer:")
# Every processor's short name for --slots, and the sets of eight it knows.
SLOT_NAMES=("studio:Studio_Condor_1" "stage:Stage_Condor_2" "heron:Hall_Heron_1" "plover:Booth_Plover_1"
            "ibis:Truck_Ibis_1" "kestrel:Control_Kestrel_1" "osprey:Relay_Osprey_1" "wren:0007_Wren"
            "finch:0011_Finch" "egret:0042_Egret" "gannet:0055_Gannet")
SLOT_SETS=("default:studio,stage,heron,plover,ibis,kestrel,wren,finch"
           "units:heron,plover,ibis,kestrel,osprey,wren,finch,gannet"
           "serial:wren,finch,egret,gannet,heron,plover,kestrel,osprey")

usage() {
    cat <<USAGE
usage: ./helm.sh demo [--slots SET|NAME,NAME...] [HELM ARGUMENTS...]
Starts simulated processors and helm beside them, with throwaway settings. All of them run; the
eight device slots name the processors of --slots, in that order; the others are found but have no
slot (Setup > Devices > Select gives them one).
  sets:  default  Studio and Stage frames, Heron, Plover, Ibis, Kestrel, Wren, Finch
         units    Heron, Plover, Ibis, Kestrel, Osprey, Wren, Finch, Gannet
         serial   Wren, Finch, Egret, Gannet first, then Heron, Plover, Kestrel, Osprey
  names: studio, stage (Condor frames), heron, plover, ibis, kestrel, osprey (Avocet units), wren,
         finch, egret, gannet (System-Exclusive units); at most eight, comma-separated
USAGE
}

# The processors' setting names for the slots, in order, from a set or a list of short names
# ($1); false, with a word on what is wrong, for anything else.
slot_devices() {
    local choice=$1 entry key found keys=() list=() seen=" "
    for entry in "${SLOT_SETS[@]}"; do
        [ "${entry%%:*}" = "$choice" ] && choice=${entry#*:}
    done
    IFS=, read -r -a keys <<<"$choice"
    if [ ${#keys[@]} -lt 1 ] || [ ${#keys[@]} -gt 8 ]; then
        say "--slots takes a set or one to eight names" >&2
        return 1
    fi
    for key in "${keys[@]}"; do
        found=""
        for entry in "${SLOT_NAMES[@]}"; do
            [ "${entry%%:*}" = "$key" ] && found=${entry#*:}
        done
        [ -n "$found" ] || { say "no processor or set '$key' (see ./helm.sh demo --help)" >&2; return 1; }
        [[ "$seen" == *" $key "* ]] && { say "'$key' is named twice" >&2; return 1; }
        seen+="$key "
        list+=("$found")
    done
    printf '%s\n' "${list[@]}"
}

# ---- inside: start the simulators and helm, and stop them again ----------------------------------

PIDS=()

stop_all() {
    local pid
    for pid in "${PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    wait 2>/dev/null
}

# Waits up to 10 s for a line matching $2 in file $1; false at once after a Ctrl+C.
wait_for_line() {
    local i
    for i in $(seq 100); do
        grep -aqE "$2" "$1" 2>/dev/null && return 0
        [ -n "${INTERRUPTED:-}" ] && return 1
        sleep 0.1
    done
    return 1
}

# Says that a simulator of the kind $1 did not start and shows its output $2 (not after a Ctrl+C,
# which stopped the start).
not_started() {
    [ -n "${INTERRUPTED:-}" ] && return
    say "a $1 simulator did not start:"
    cat "$2"
}

# The file-transfer login of the processors, made afresh for each run: the user "helm" and a random
# password, in files only the user may read, never on a command line: the simulators read
# $WORK/ftp-login, helm its FtpLogin.ini beside Helm.ini (write_settings). The Update pages use it.
make_login() {
    local password
    password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
    [ ${#password} = 24 ] || return 1
    ( umask 077
      printf 'helm\n%s\n' "$password" >"$WORK/ftp-login"
      mkdir -p "$WORK/data/Helm"
      printf '[FtpLogin]\r\nFtpUser=helm\r\nFtpPassword=%s\r\nFtpPasswordOsType2=%s\r\n' "$password" "$password" \
          >"$WORK/data/Helm/FtpLogin.ini" )
}

# The update folder, with one firmware archive (version 2.5.0) that the Update pages offer.
make_update_folder() {
    mkdir -p "$WORK/update"
    "$PYTHON" -B "$SIM/hva_make.py" "$WORK/update/demo_2.5.0.hva" --entries 2 --set 1:SWVersion=2.5.0 \
        --set 2:SWVersion=2.5.0 --set 1:SVNInfo=r2500 >/dev/null
}

start_network() {
    local entry kind address name id description algorithms n=0 sim
    "$IP" link set lo up || return 1
    "$IP" link add v0 type veth peer name v1 || return 1
    "$IP" addr add 10.77.0.1/24 brd 10.77.0.255 dev v0           # helm's adapter
    for entry in "${NETWORK_UNITS[@]}"; do
        IFS=: read -r kind address name id description algorithms <<<"$entry"
        "$IP" addr add "$address/24" brd 10.77.0.255 dev v1       # one address per processor
    done
    "$IP" link set v0 up && "$IP" link set v1 up || return 1
    for entry in "${NETWORK_UNITS[@]}"; do
        IFS=: read -r kind address name id description algorithms <<<"$entry"
        n=$((n + 1))
        # A frame answers the frame's own requests (its blocks, presets and meters) on frame.py.
        if [ "$kind" = frame ]; then
            sim=("$SIM/frame.py" --algorithms "$algorithms" --fader-defaults "$SIM/frame_fader_defaults.txt")
        elif [ "$kind" = heron ] || [ "$kind" = plover ] || [ "$kind" = ibis ] || [ "$kind" = kestrel ] \
            || [ "$kind" = osprey ]; then
            # The Avocet units answer their whole link: layouts, start-up reads, meters, presets;
            # the inputs of the Heron and the Plover carry moving levels. The Osprey runs software
            # 1.7.1, which needs no notice.
            sim=("$SIM/avocet_unit.py" --kind avocet --family "$kind")
            case "$kind" in
                heron|plover) sim+=(--moving-levels) ;;
                osprey) sim+=(--sw-version 0x010701) ;;
            esac
        else
            sim=("$SIM/net_device.py" --kind "$kind")
        fi
        # Frames and units serve a file-transfer folder of their own with the run's login.
        if [ "${sim[0]}" != "$SIM/net_device.py" ]; then
            mkdir -p "$WORK/files$n"
            sim+=(--ftp-login "$WORK/ftp-login" --ftp-root "$WORK/files$n")
        fi
        "$PYTHON" -B "${sim[@]}" --bind "$address" --name "$name" --device-id "$id" \
            --description "$description" --log "$WORK/net$n.log" --control "$WORK/net$n.ctl" \
            >"$WORK/net$n.out" 2>&1 &
        PIDS+=($!)
    done
    n=0
    for entry in "${NETWORK_UNITS[@]}"; do
        n=$((n + 1))
        wait_for_line "$WORK/net$n.out" '^READY' || { not_started network "$WORK/net$n.out"; return 1; }
    done
}

start_serial() {
    local entry name model description family com=2
    for entry in "${SERIAL_UNITS[@]}"; do
        IFS=: read -r name model description family <<<"$entry"
        # Each unit answers the program's meter requests with moving levels.
        "$PYTHON" -B "$SIM/sysex_unit.py" ${family:+--family "$family"} --meters --pty-link "$WORK/com$com" \
            --name "$name" --model "$model" \
            --id "$com" --description "$description" --control "$WORK/com$com.ctl" --log "$WORK/com$com.log" \
            >"$WORK/com$com.out" 2>&1 &
        PIDS+=($!)
        com=$((com + 1))
    done
    com=2
    for entry in "${SERIAL_UNITS[@]}"; do
        wait_for_line "$WORK/com$com.out" '^PTY ' || { not_started serial "$WORK/com$com.out"; return 1; }
        com=$((com + 1))
    done
}

# The settings: the slots name the chosen processors (DEMO_SLOTS, one per line; without a private
# network the serial ones alone), COM2.. lead to the units' lines (every other COM port to a path
# where nothing is), and the system log goes to the folder.
write_settings() {
    local network=$1 entry name rest slot=0 n serial
    mkdir -p "$WORK/data/Helm" "$WORK/config" "$WORK/documents" "$WORK/root"
    printf 'XDG_DOCUMENTS_DIR="%s"\n' "$WORK/documents" >"$WORK/config/user-dirs.dirs"
    {
        printf '[HelmSetup]\r\n'
        printf 'HelmUtilityExtMode=DEVELOP\r\n'                # the Debug page shows the system log
        printf 'SysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/SysLog.txt"
        printf 'UseSerialPortMask=%d\r\n' $(( ((1 << ${#SERIAL_UNITS[@]}) - 1) << 1 ))
        printf 'NetworkUpdatePath=%s/\r\n' "$WORK/update"
        while read -r name; do
            serial=no
            for entry in "${SERIAL_UNITS[@]}"; do
                [ "${entry%%:*}" = "$name" ] && serial=yes
            done
            [ "$network" = yes ] || [ "$serial" = yes ] || continue
            slot=$((slot + 1)); printf 'Device%d=%s\r\n' $slot "$name"
        done <<<"$DEMO_SLOTS"
        printf '[SerialPorts]\r\n'
        for n in $(seq 24); do printf 'COM%d=%s\r\n' "$n" "$WORK/com$n"; done
    } >"$WORK/data/Helm/Helm.ini"
}

run_inside() {
    local network=$1 rc=130 status
    shift
    trap 'stop_all; exit 143' TERM
    # A Ctrl+C is kept: while the simulators start it ends the start (each is stopped, as it may not
    # take the signal before it is ready), and helm does not start; once helm runs, it is handed on
    # to helm (the simulators take it by themselves).
    HELM_PID=""
    trap 'INTERRUPTED=1; [ -n "$HELM_PID" ] && kill -INT "$HELM_PID" 2>/dev/null' INT
    if ! make_login || ! make_update_folder; then
        say "the file-transfer login or the update folder could not be made in $WORK"
        exit 1
    fi
    if { [ "$network" = yes ] && ! start_network; } || ! start_serial; then
        stop_all
        [ -n "${INTERRUPTED:-}" ] && exit 130
        exit 1
    fi
    write_settings "$network"
    say "${#PIDS[@]} simulated processors are running; settings and logs are in $WORK"
    if [ -z "${INTERRUPTED:-}" ]; then
        say "starting helm; close its window or press Ctrl+C to stop"
        # In the background, with Ctrl+C's signal set back to its default (a background command
        # would ignore it), so that this shell's wait ends on a Ctrl+C at once and hands it on. One
        # that arrives while helm is still starting may find it before it takes the signal: it is
        # sent again until helm has ended.
        (
            trap - INT
            XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config HELM_ROOT=$WORK/root exec "$PROGRAM" "$@"
        ) &
        HELM_PID=$!
        while kill -0 "$HELM_PID" 2>/dev/null; do
            if [ -n "${INTERRUPTED:-}" ]; then
                kill -INT "$HELM_PID" 2>/dev/null
                sleep 0.2
            else
                wait "$HELM_PID"
                rc=$?
            fi
        done
        # helm's own exit code; a wait that Ctrl+C cut short while helm ended gives none (-1), and
        # the code stays that of the interrupt.
        wait "$HELM_PID" 2>/dev/null
        status=$?
        if [ "$status" -ge 0 ] && [ "$status" -le 255 ] && [ "$status" != 127 ]; then rc=$status; fi
    fi
    stop_all
    [ -n "${INTERRUPTED:-}" ] && [ "$rc" = 0 ] && rc=130
    exit "$rc"
}

if [ -n "${HELM_DEMO_STAGE:-}" ]; then
    PROGRAM=$1
    shift
    run_inside "$HELM_DEMO_STAGE" "$@"
fi

# ---- outside: the folder, the choice of namespace, the clean-up ----------------------------------

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
    usage
    exit 0
fi
PROGRAM=${1:?usage: tools/helm_demo.sh PROGRAM [--slots SET|NAME,NAME...] [ARGS...]}
shift
CHOICE=default
if [ "${1:-}" = --slots ]; then
    [ $# -ge 2 ] || { usage; exit 2; }
    CHOICE=$2
    shift 2
elif [[ "${1:-}" == --slots=* ]]; then
    CHOICE=${1#--slots=}
    shift
fi
DEMO_SLOTS=$(slot_devices "$CHOICE") || exit 2
[ -x "$PROGRAM" ] || { say "no program $PROGRAM"; exit 1; }
PROGRAM=$(cd "$(dirname "$PROGRAM")" && pwd)/$(basename "$PROGRAM")
for tool in "$PYTHON" unshare "$IP"; do
    command -v "$tool" >/dev/null || { say "${tool:-ip} is missing (./helm.sh demo installs it)"; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/helm-demo.XXXXXX") || exit 1
export WORK PROGRAM IP DEMO_SLOTS

# A private network: the namespace's first process stays in the outer network, so the simulators can
# see that theirs is a namespace of its own; when that process ends, everything in it ends.
MODE=""
case "${DISPLAY:-}" in
    ?*:*) if [ "${DISPLAY%%:*}" != unix ]; then
              REASON="the display $DISPLAY is reached over the network, which a private network cannot reach"
          fi ;;
esac
if [ -z "${REASON:-}" ]; then
    if [ "$(id -u)" = 0 ] && unshare -n -p -f --mount-proc true 2>/dev/null; then
        MODE=root
    elif unshare -r -n -p -f --mount-proc true 2>/dev/null; then
        MODE=user
    elif [ "$(id -u)" = 0 ]; then
        REASON="network namespaces cannot be made here"
    else
        REASON="this is not root, and unprivileged user namespaces are not allowed here"
    fi
fi

# Ctrl+C reaches every process of the terminal's group: helm closes, the simulators end, and this
# one, which waits for them in the foreground, removes the folder afterwards.
trap 'INTERRUPTED=1' INT
if [ -n "$MODE" ]; then
    user=()
    [ "$MODE" = user ] && user=(-r)
    HELM_DEMO_STAGE=yes unshare "${user[@]}" -p -f --mount-proc --kill-child \
        /bin/sh -c 'unshare -n bash "$0" "$@"' "${BASH_SOURCE[0]}" "$PROGRAM" "$@"
else
    say "no private network ($REASON): the network processors are left out, the serial units alone run"
    HELM_DEMO_STAGE=no bash "${BASH_SOURCE[0]}" "$PROGRAM" "$@"
fi
RC=$?
rm -rf "$WORK"
exit "$RC"
