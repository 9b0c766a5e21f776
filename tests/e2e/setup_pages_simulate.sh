#!/bin/bash
# The Setup pages in the hardware mode "simulate" (tests/e2e/lib/setup_pages.sh). $1 = the build folder.
SETUP_MODE=simulate
source "$(dirname "$0")/lib/setup_pages.sh"
