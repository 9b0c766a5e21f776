#!/bin/bash
# Self-test of the simulated Condor frame (tests/sim/frame.py) and its independent encoder
# (tests/sim/frame_codec.py) over loopback. Usage: frame_sim_selftest.sh BUILD_DIR (unused).
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export PYTHONDONTWRITEBYTECODE=1
exec timeout 240 /usr/bin/python3 -m unittest discover -s "$src/tests/sim" -p 'test_frame*.py'
