#!/usr/bin/env bash
# Self-tests of the serial-port simulators, the archive generator, the SNMP record reader and the
# loudness-log converter in tests/sim (the network simulator has its own script); needs no build
# ($1, the build folder, is unused).
# Each test file runs in its own unittest process, side by side, to keep the wall time short.
set -uo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
sim="$src/tests/sim"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
names=()
export PYTHONDONTWRITEBYTECODE=1
for file in "$sim"/test_sysex_*.py "$sim"/test_families.py "$sim"/test_fader_board.py "$sim"/test_hva_make.py "$sim"/test_snmp_records.py "$sim"/test_loudness_log_text.py; do
    name=$(basename "$file")
    /usr/bin/python3 -m unittest discover -s "$sim" -p "$name" >"$out/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${names[$i]}: $(tail -n 3 "$out/${names[$i]}.log" | tr '\n' ' ')"
    else
        status=1
        echo "${names[$i]}: FAILED"
        cat "$out/${names[$i]}.log"
    fi
done
exit $status
