#!/bin/bash
# Self-test of the simulated Avocet unit (tests/sim/avocet_unit.py) over loopback.
# Usage: avocet_sim_selftest.sh BUILD_DIR (the build folder is not needed).
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export PYTHONDONTWRITEBYTECODE=1
exec timeout 240 /usr/bin/python3 -m unittest discover -s "$src/tests/sim" -p 'test_avocet*.py'
