# shellcheck shell=bash
# Sourced by frame_library*.sh after frame_ball.sh: where the library's places are on a SMALL window's
# root, and the checks of the frame's log and helm's system log.

# Root coordinates: the library's page column, the type buttons, the Recall page's source tabs, the
# action button, the first rows of the bank, decade and preset lists (the Store and Delete pages'
# preset list starts one row lower), and the first of two dialog buttons ("Yes").
LIBRARY_X=294; LIBRARY_Y=30
COLUMN_X=28; RECALL_Y=94; STORE_Y=150; DELETE_Y=206
TYPE_X=102; SCENE_Y=108; ROUTING_Y=164; ENGINE_Y=220
USER_X=235; TABS_Y=104
ACTION_X=397; ACTION_Y=106
PRESET_X=530; RECALL_ROW0=169; EDIT_ROW0=194
NAME_X=217; NAME_Y=107
YES_X=294; YES_Y=330
OK_X=354; OK_Y=302      # a message's single "OK"
USER_BANK=32
TYPE_COLUMN=50x330+80+90

saw() { wait_for "$WORK/frame.log" "$1" 100 || fail "the frame did not see: $1"; }
logged() { wait_for "$WORK/syslog.txt" "$1" 100 || fail "no log line: $1"; }
number_of() { echo $((USER_BANK * 128 + $1 + 1)); }

