#!/bin/bash
# The Setup pages in the hardware mode "gen2" (tests/e2e/lib/setup_pages.sh). $1 = the build folder.
SETUP_MODE=gen2
source "$(dirname "$0")/lib/setup_pages.sh"
