# Sourced by lib/opening.sh for the scripts that talk to simulated units over the network: runs the
# calling script again in a network and a PID namespace of its own, where the program's adapter is
# 10.77.0.1 and the simulated unit 10.77.0.2 on a veth pair. Broadcasts stay inside, and nothing
# started there outlives the test. The PID namespace's first process stays in the outer network
# namespace, so the simulators can tell that theirs is a different one. Usage, before anything else
# runs: source .../lib/unit_netns.sh; unit_netns_enter "$0" "$@"
unit_netns_enter() {
    local script=$1
    shift
    if [ -z "${HELM_E2E_INSIDE:-}" ]; then
        if ! unshare -n -p -f --mount-proc /bin/true 2>/dev/null; then
            echo "SKIP: no network namespace here (the test needs root)"; exit 0
        fi
        exec env HELM_E2E_INSIDE=1 unshare -p -f --mount-proc /bin/sh -c 'unshare -n bash "$0" "$@"' "$script" "$@"
    fi
    ip link set lo up
    ip link add v0 type veth peer name v1
    ip addr add 10.77.0.1/24 brd 10.77.0.255 dev v0    # the program's adapter
    ip addr add 10.77.0.2/24 brd 10.77.0.255 dev v1    # the simulated unit
    ip link set v0 up; ip link set v1 up
}
