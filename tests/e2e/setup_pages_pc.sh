#!/bin/bash
# The Setup pages in the hardware mode "pc" (tests/e2e/lib/setup_pages.sh). $1 = the build folder.
SETUP_MODE=pc
source "$(dirname "$0")/lib/setup_pages.sh"
