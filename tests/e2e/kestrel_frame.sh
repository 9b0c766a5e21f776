#!/bin/bash
# The real helm under Xvfb with two simulated Kestrel units (tests/sim/avocet_unit.py --family
# kestrel) in a network namespace of the test's own, the first with an AES board, the second with
# an SDI board. On each the "Frame" tab makes its routing page and its speaker-set tabs once; the
# studio set-up switch (system 1) at 0 hides Set1..Set3, a shown Set2 gives way to "Routing" and
# the preferences' "Mic Cal Level" is locked. The status lamps follow the words the unit pushes and
# all turn amber while it is bypassed; the Frame tab's lamps light with the error and warning
# levels. On the AES unit "44.1-96" and "44.1-48" write the sample-rate domain (192) or, with speaker
# set 1 at "7 Ch, 1 Sub", show why not; a MADI cell press writes the routing channel (331) and a
# channel the unit changes moves the grid's highlight. On the SDI unit "Advanced" off asks first.
# Every page is shot, and none logs a place it could not make. $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_NETNS=unit E2E_SIMS="UNIT SDI" E2E_LIBS=unit_slot
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
ip addr add 10.77.0.3/24 brd 10.77.0.255 dev v1    # the unit with an SDI board
# A click returns once the window has handled it and painted what followed (settle): a reference
# shot taken after a fixed pause would, on a busy machine, show the page as it was before the click,
# and the unit's changes sent next would overtake the clicks.
click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }

# Root coordinates (units/kestrel/frame/KestrelSystemPage*.cpp, units/kestrel/KestrelBall.cpp): the ball's Frame tab,
# the Frame's tab column (Routing, System, Phones, Set1..Set3), the System column (Status, I/O,
# Setup, Prefs), the I/O column (Clock or SDI, MADI), the AES page's rate buttons, the MADI grid's
# cells 6 and 8, the SDI page's "Advanced" button and the dialogs' first button.
FRAME_TAB="410 29"
ROUTING_TAB="28 94"; SYSTEM_TAB="28 149"; PHONES_TAB="28 206"; SET1_TAB="28 262"; SET2_TAB="28 318"
STATUS_TAB="89 92"; IO_TAB="89 149"; SETUP_TAB="89 204"; PREFS_TAB="89 261"
BOARD_TAB="150 92"; MADI_TAB="150 149"
LOW_RATES="488 332"; HIGH_RATES="547 332"
CELL_6="233 350"; CELL_8="233 408"
ADVANCED="579 355"
DIALOG_OK="416 329"; DIALOG_YES="356 329"
PORTAL="50 20"; SLOT_2="70 220"
# Areas: the Frame's tab column, the status lamps, the Frame tab with its lamps, the MADI grid and
# the preferences' microphone field.
COLUMN=60x330+0+62
STATUS_LAMPS=500x60+131+212
FRAME_LAMPS=70x60+376+4
GRID=230x246+194+186
MIC_FIELD=120x50+204+300
LOW_RATES_AREA=120x60+460+300
ADVANCED_AREA=80x50+539+330

NAME=Aes_Kestrel_1
start_unit kestrel --board aes
SDI_NAME=Sdi_Kestrel_2
start_sim SDI "SDI unit" --family kestrel --board sdi --bind 10.77.0.3 --name "$SDI_NAME" --device-id 0x12345699 \
    --meter-ms 200 --keepalive-ms 1000 --log "$WORK/sdi.log" --control "$WORK/sdi.sock"
sdi_ctl() { sim_ctl "$WORK/sdi.sock" "$@"; }

unit_home "" 10.77.0.2,10.77.0.3 "$NAME" "$SDI_NAME"
start_helm_slot 96 Kestrel
readings_done() { [ "$(grep -cE 'Kestrel ?SyncTask::RequestStage: REQ_DONE.?$' "$WORK/syslog.txt")" -ge "$1" ]; }
poll_until 150 readings_done 2 || fail "the readings did not end"
click_root 70 30   # the portal: the first slot's ball
sleep 1

# ---- the AES unit ----
# The Frame tab: routing shown, the speaker sets' tabs hidden while studio set-up is off.
click_root $FRAME_TAB
sleep 1
window_shot "$SHOTS/kestrel_frame_aes_routing.png"
root_shot $COLUMN "$WORK/column_off.png"
ctl kestrel-set 1 1 >/dev/null || fail "kestrel-set refused"
until_shot $COLUMN "$WORK/column_off.png" || fail "studio set-up on did not show the speaker-set tabs"
window_shot "$SHOTS/kestrel_frame_aes_sets.png"
click_root $PHONES_TAB
sleep 0.5
window_shot "$SHOTS/kestrel_frame_aes_phones.png"
click_root $SET1_TAB
sleep 0.5
click_root $SET2_TAB
sleep 0.5
window_shot "$SHOTS/kestrel_frame_aes_set2.png"
ctl kestrel-set 1 0 >/dev/null || fail "kestrel-set refused"
until_shot $COLUMN "$WORK/column_off.png" same || fail "studio set-up off did not hide the speaker-set tabs"
window_shot "$SHOTS/kestrel_frame_aes_sets_off.png"

# "System": status; its lamps follow the words and turn amber on bypass.
click_root $SYSTEM_TAB
sleep 1
window_shot "$SHOTS/kestrel_frame_aes_status.png"
root_shot $STATUS_LAMPS "$WORK/lamps_good.png"
root_shot $FRAME_LAMPS "$WORK/frame_lamps_off.png"
ctl kestrel-status sync=noclock net=warning >/dev/null || fail "kestrel-status refused"
until_shot $STATUS_LAMPS "$WORK/lamps_good.png" || fail "the status lamps did not follow the words"
window_shot "$SHOTS/kestrel_frame_aes_status_noclock.png"
until_shot $FRAME_LAMPS "$WORK/frame_lamps_off.png" || fail "the Frame tab's lamps did not light"
root_shot $FRAME_LAMPS "$SHOTS/kestrel_frame_aes_tab_lamps.png"
root_shot $STATUS_LAMPS "$WORK/lamps_noclock.png"
ctl kestrel-status bypass=on >/dev/null || fail "kestrel-status refused"
until_shot $STATUS_LAMPS "$WORK/lamps_noclock.png" || fail "the status lamps did not follow the bypass"
window_shot "$SHOTS/kestrel_frame_aes_status_bypass.png"
ctl kestrel-status bypass=off sync=ok net=connected >/dev/null || fail "kestrel-status refused"
until_shot $STATUS_LAMPS "$WORK/lamps_good.png" same || fail "the status lamps did not come back"
until_shot $FRAME_LAMPS "$WORK/frame_lamps_off.png" same || fail "the Frame tab's lamps did not go out"

# The I/O page's "Clock": the domain buttons write 192, or say why not.
click_root $IO_TAB
sleep 1
window_shot "$SHOTS/kestrel_frame_aes_clock.png"
click_root $HIGH_RATES
wait_for "$WORK/unit.log" 'write 192\+1 = 1$' 50 || fail "44.1-96 did not write the 96 kHz domain"
sleep 0.5
window_shot "$SHOTS/kestrel_frame_aes_clock_96.png"
ctl kestrel-set 695 6 >/dev/null || fail "kestrel-set refused"   # speaker set 1 at "7 Ch, 1 Sub"
click_root $LOW_RATES
wait_for "$WORK/unit.log" 'write 192\+1 = 0$' 50 || fail "44.1-48 did not leave the 96 kHz domain"
sleep 0.5
writes_before=$(grep -c 'write 192+1' "$WORK/unit.log")
click_root $HIGH_RATES
sleep 1
window_shot "$SHOTS/kestrel_frame_aes_refusal.png"
[ "$(grep -c 'write 192+1' "$WORK/unit.log")" = "$writes_before" ] || fail "the refused domain was written"
root_shot $LOW_RATES_AREA "$WORK/rates_covered.png"
click_root $DIALOG_OK
until_shot $LOW_RATES_AREA "$WORK/rates_covered.png" || fail "OK did not close the refusal"

# MADI: a cell press writes the routing channel; the unit's own change moves the highlight.
click_root $MADI_TAB
sleep 1
window_shot "$SHOTS/kestrel_frame_aes_madi.png"
click_root $CELL_6
wait_for "$WORK/unit.log" 'write 331\+1 = 5$' 50 || fail "the cell press did not write the routing channel"
sleep 0.5
root_shot $GRID "$WORK/grid_6.png"
ctl kestrel-set 331 7 >/dev/null || fail "kestrel-set refused"
until_shot $GRID "$WORK/grid_6.png" || fail "the grid's highlight did not follow the unit"
window_shot "$SHOTS/kestrel_frame_aes_madi_8.png"

# Setup and the preferences: "Mic Cal Level" locked while studio set-up is off.
click_root $SETUP_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_frame_aes_setup.png"
click_root $PREFS_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_frame_aes_prefs_off.png"
root_shot $MIC_FIELD "$WORK/mic_off.png"
ctl kestrel-set 1 1 >/dev/null || fail "kestrel-set refused"
until_shot $MIC_FIELD "$WORK/mic_off.png" || fail "studio set-up on did not free the microphone field"
window_shot "$SHOTS/kestrel_frame_aes_prefs_on.png"

# ---- the SDI unit ----
click_root $PORTAL
sleep 0.5
click_root $SLOT_2
sleep 0.7
click_root $FRAME_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_frame_sdi_routing.png"
click_root $SYSTEM_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_frame_sdi_status.png"
click_root $IO_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_frame_sdi_io.png"
root_shot $ADVANCED_AREA "$WORK/advanced_off.png"
sdi_ctl kestrel-set 199 1 >/dev/null || fail "kestrel-set refused"
until_shot $ADVANCED_AREA "$WORK/advanced_off.png" || fail "the unit's advanced mode did not light Advanced"
window_shot "$SHOTS/kestrel_frame_sdi_advanced.png"
click_root $ADVANCED
sleep 1
window_shot "$SHOTS/kestrel_frame_sdi_question.png"
grep -q 'write 199+1' "$WORK/sdi.log" && fail "Advanced off was written before the answer"
click_root $DIALOG_YES
wait_for "$WORK/sdi.log" 'write 199\+1 = 0$' 50 || fail "Yes did not turn advanced off"
sleep 0.5
window_shot "$SHOTS/kestrel_frame_sdi_advanced_off.png"
click_root $MADI_TAB
sleep 0.7
window_shot "$SHOTS/kestrel_frame_sdi_madi.png"
# Every page was made whole on both boards.
grep -E 'ERROR: (KestrelSystemPage|PageBuilder)' "$WORK/syslog.txt" \
    && fail "a page of the Frame was not made whole"
close_helm "$WORK/helm.out"
echo "PASS"
