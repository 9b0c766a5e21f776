#!/bin/bash
# The Setup pages in the hardware mode "gen1" (tests/e2e/lib/setup_pages.sh). $1 = the build folder.
SETUP_MODE=gen1
source "$(dirname "$0")/lib/setup_pages.sh"
