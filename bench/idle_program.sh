#!/usr/bin/env bash
# One idle measurement of the whole program: starts COUNT simulated processors of KIND ("avocet" or
# "frame", all on one simulator; or "units": the demo's Avocet units, each on a simulator of its own
# with its family's whole link and the inputs' levels moving, the first COUNT of three Herons, two
# Plovers, an Ibis, a Kestrel and an Osprey) on a network of a namespace of its own, Xvfb, and helm
# with every slot naming one of them;
# waits until the settings' slots are linked and SETTLE seconds more, then reads the CPU time and the
# number of times each of helm's threads was put on a processor over SECONDS.
#   bench/idle_program.sh HELM KIND COUNT SECONDS [SETTLE] [SAMPLES]
# Prints one line per sample of SECONDS (SAMPLES of them, one after another, default 1):
# "IDLE cpu_ns=N wakes=N seconds=S linked=L threads=T". Must run as root (it makes
# the namespace itself, so nothing it starts reaches another network or another display).
# HELM_IDLE_HELM_CPUS and HELM_IDLE_PEER_CPUS (taskset lists) keep helm and what it talks to (the
# simulators and Xvfb) on processors apart, as a program and the units it controls are.
# HELM_IDLE_THREADS=1 lists each thread's cost on stderr; HELM_IDLE_PERF=FILE records a call-graph
# profile of helm over the sample into FILE (perf record -g).
set -u
HELM=${1:?usage: idle_program.sh HELM KIND COUNT SECONDS [SETTLE] [SAMPLES]}
KIND=${2:?kind}
COUNT=${3:?count}
SECONDS_=${4:?seconds}
SETTLE=${5:-4}
SAMPLES=${6:-1}
SIM=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/sim" && pwd)
PYTHON=/usr/bin/python3
IP=$(PATH=$PATH:/usr/sbin:/sbin command -v ip)

if [ -z "${HELM_IDLE_INSIDE:-}" ]; then
    exec env HELM_IDLE_INSIDE=1 unshare -n bash "${BASH_SOURCE[0]}" "$@"
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/helm-idle.XXXXXX") || exit 1
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

"$IP" link set lo up
"$IP" link add v0 type veth peer name v1
"$IP" addr add 10.77.0.1/24 brd 10.77.0.255 dev v0
for n in $(seq "$COUNT"); do "$IP" addr add "10.77.0.$((n + 1))/24" brd 10.77.0.255 dev v1; done
"$IP" link set v0 up
"$IP" link set v1 up

# For a command started in the background (`on_cpus CPUS command... &`): the job becomes the
# command, on the processors CPUS lists (or where it would run anyway), so $! is its process.
on_cpus() {
    local cpus=$1
    shift
    if [ -n "$cpus" ]; then exec taskset -c "$cpus" "$@"; else exec "$@"; fi
}
HELM_CPUS=${HELM_IDLE_HELM_CPUS:-}
PEER_CPUS=${HELM_IDLE_PEER_CPUS:-}

UNIT_FAMILIES=(heron heron heron plover plover ibis kestrel osprey)
# The setting name of slot N's processor.
slot_name() {
    case "$KIND" in
        frame) echo "Idle_Condor_$1" ;;
        units) echo "Idle_${UNIT_FAMILIES[$(($1 - 1))]^}_$1" ;;
        *) echo "Idle_Heron_$1" ;;
    esac
}

if [ "$KIND" = units ] && [ "$COUNT" -gt "${#UNIT_FAMILIES[@]}" ]; then
    echo "idle_program: at most ${#UNIT_FAMILIES[@]} units" >&2
    exit 1
elif [ "$KIND" = units ]; then
    # As the demo starts them: the Herons' and Plovers' inputs carry moving levels, the Osprey runs
    # software that needs no notice.
    for n in $(seq "$COUNT"); do
        family=${UNIT_FAMILIES[$((n - 1))]}
        sim=("$SIM/avocet_unit.py" --kind avocet --family "$family")
        case "$family" in
            heron|plover) sim+=(--moving-levels) ;;
            osprey) sim+=(--sw-version 0x010701) ;;
        esac
        on_cpus "$PEER_CPUS" "$PYTHON" -B "${sim[@]}" --bind "10.77.0.$((n + 1))" --name "$(slot_name "$n")" \
            --device-id "$(printf '0x005C%04X' "$n")" --description "Idle unit $n" >"$WORK/sim$n.out" 2>&1 &
        PIDS+=($!)
    done
    for n in $(seq "$COUNT"); do
        for _ in $(seq 100); do grep -q '^READY' "$WORK/sim$n.out" && break; sleep 0.1; done
        grep -q '^READY' "$WORK/sim$n.out" || { echo "idle_program: unit $n did not start" >&2; cat "$WORK/sim$n.out" >&2; exit 1; }
    done
elif [ "$COUNT" -gt 0 ]; then
    if [ "$KIND" = frame ]; then name='Idle_Condor_{n}'; else name='Idle_Heron_{n}'; fi
    on_cpus "$PEER_CPUS" "$PYTHON" -B "$SIM/net_device.py" --kind "$KIND" --bind 10.77.0.2 --count "$COUNT" --addr-step 1 \
        --name "$name" >"$WORK/sim.out" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do grep -q '^READY' "$WORK/sim.out" && break; sleep 0.1; done
    grep -q '^READY' "$WORK/sim.out" || { echo "idle_program: the simulators did not start" >&2; cat "$WORK/sim.out" >&2; exit 1; }
fi

# A display inside the namespace: its socket is reached through the file system only.
# The first free number from one the process id picks, so that two measurements or a test run on
# this machine never share a display.
DISPLAY_NO=$((20000 + $$ % 5000))
while [ -e "/tmp/.X$DISPLAY_NO-lock" ] || [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ]; do DISPLAY_NO=$((DISPLAY_NO + 1)); done
on_cpus "$PEER_CPUS" Xvfb ":$DISPLAY_NO" -screen 0 1024x800x24 -nolisten tcp >"$WORK/xvfb.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$DISPLAY_NO" ] && break; sleep 0.05; done

mkdir -p "$WORK/data/Helm" "$WORK/config" "$WORK/root"
{
    printf '[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\nSysLogOn=ON\r\nSysLogFile=%s\r\n' "$WORK/SysLog.txt"
    for n in $(seq "$COUNT"); do printf 'Device%d=%s\r\n' "$n" "$(slot_name "$n")"; done
} >"$WORK/data/Helm/Helm.ini"
on_cpus "$HELM_CPUS" env DISPLAY=":$DISPLAY_NO" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" \
    HELM_ROOT="$WORK/root" "$HELM" >"$WORK/helm.out" 2>&1 &
APP=$!
PIDS+=($APP)

# Linked: every simulated processor holds a control connection from the program (both ends of
# each are in this namespace).
linked() {
    [ "$COUNT" = 0 ] && return 0
    [ "$(ss -Htn state established 2>/dev/null | wc -l)" -ge $((2 * COUNT)) ]
}
for _ in $(seq 300); do linked && break; sleep 0.1; done
LINKED=0
linked && LINKED=1
sleep "$SETTLE"
kill -0 "$APP" 2>/dev/null || { echo "idle_program: helm ended" >&2; cat "$WORK/helm.out" >&2; exit 1; }

# Run time (ns) and times put on a processor, summed over the threads; with FILE, each thread's
# "tid name run slices" into it, read in the same pass (builtins only: a command started per thread
# would stretch the window the lines cover past the total's).
sample() {
    local f t run slices name cpu=0 wakes=0 threads=0 out=${1:-}
    [ -n "$out" ] && : >"$out"
    for f in /proc/"$APP"/task/*; do
        read -r run _ slices <"$f/schedstat" 2>/dev/null || continue
        cpu=$((cpu + run)); wakes=$((wakes + slices)); threads=$((threads + 1))
        if [ -n "$out" ]; then
            read -r name <"$f/comm" 2>/dev/null || name=?
            echo "${f##*/} ${name// /_} $run $slices" >>"$out"
        fi
    done
    echo "$cpu $wakes $threads"
}
# SAMPLES windows one after another, each on its own line.
THREADS0= THREADS1=
[ -n "${HELM_IDLE_THREADS:-}" ] && THREADS0=$WORK/threads0 THREADS1=$WORK/threads1
for _ in $(seq "$SAMPLES"); do
    read -r cpu0 wakes0 _ < <(sample "$THREADS0")
    t0=$(date +%s%N)
    if [ -n "${HELM_IDLE_PERF:-}" ]; then
        perf record -q ${HELM_IDLE_PERF_OPTIONS:-} -g -o "$HELM_IDLE_PERF" -p "$APP" -- sleep "$SECONDS_" >/dev/null 2>&1
    else
        sleep "$SECONDS_"
    fi
    read -r cpu1 wakes1 threads < <(sample "$THREADS1")
    t1=$(date +%s%N)
    echo "IDLE cpu_ns=$((cpu1 - cpu0)) wakes=$((wakes1 - wakes0)) seconds=$(( (t1 - t0) / 1000000 ))e-3 linked=$LINKED threads=$threads"
    if [ -n "$THREADS0" ]; then
        join "$THREADS0" "$THREADS1" |
            awk '{ if ($6 - $3 > 0 || $7 - $4 > 0) printf "THREAD %s %s cpu_ms=%.1f wakes=%d\n", $1, $2, ($6 - $3) / 1e6, $7 - $4 }' >&2
    fi
done
kill -TERM "$APP" 2>/dev/null
