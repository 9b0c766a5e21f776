# Runs an end-to-end script ($1, with its arguments) in the network namespace this was started in
# (by `unshare -n`): only the loopback adapter, brought up here, so that the script's simulators,
# servers and program use the ports they name without meeting another script's on the host.
ip link set lo up || { echo "own_net: cannot bring up the loopback adapter" >&2; exit 1; }
exec bash "$@"
