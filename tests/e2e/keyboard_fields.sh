#!/bin/bash
# The on-screen keyboard of the text fields of "./helm.sh demo --slots plover,studio", with this
# build's helm under Xvfb, as root: a press on each field shows the keyboard over the whole page
# with the field's edit line, the typed text and Enter reach the field, and the keyboard goes. A
# table of fields: the Plover's network identifier, channel label and update folder, its loudness
# meter M1's log folder and device id, and the frame's channel label and bank folder. An edit left with Escape leaves the identifier as it was.
# $1 = the build folder; HELM_E2E_SHOTS = a folder that keeps the screenshots.
E2E_LIBS=demo_run
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"

start_display 195 1280x1024x24 -br
export HOME=$WORK/home
mkdir -p "$HOME"

start_demo_run bash "$SRC/tools/helm_demo.sh" "$HELM" --slots plover,studio
wait_for "$WORK/demo.out" 'settings and logs are in ' 300 || fail "the demo did not start its simulators"
FOLDER=$(sed -n 's/.*settings and logs are in //p' "$WORK/demo.out")
LOGS+=("$FOLDER/SysLog.txt")
poll_until 600 has_lines "$FOLDER/SysLog.txt" 'RebuildDeviceSlots\(\): slot [1-8]: .*, found\)' 2
find_window '^Hv Helm$' 10
HELM_X=10; HELM_Y=26
poll_until 600 has_lines "$FOLDER/SysLog.txt" 'PloverSyncTask::RequestStage: REQ_DONE' 1 ||
    fail "the Plover was not read through"

click_root() { xdotool mousemove $((X + HELM_X + $1)) $((Y + HELM_Y + $2)) click 1; settle; }
# Root coordinates: the Hv Helm logo (back to Select), the slots' buttons; the Plover's "Frame", its
# System > Setup column (Net, Update, Labels) and M1 with its "Log" page; the frame's Frame tab,
# its System > I/O > Labels, and Library > Bank.
LOGO="60 30"; PLOVER_SLOT="55 118"; FRAME_SLOT="55 218"
P_FRAME="375 27"; P_SYSTEM="32 151"; P_SETUP="94 263"; P_NET="148 149"; P_UPDATE="148 205"; P_LABELS="148 261"
P_M1="550 27"; P_LOG="28 150"
F_FRAME="370 30"; F_SYSTEM="30 197"; F_IO="98 150"; F_LABELS="170 374"; F_LIBRARY="294 30"; F_BANK="30 258"
# The keyboard's key rows lie over the middle of the page whatever field opened it (its edit line
# takes the field's place): that area is the probe.
KEYS=600x170+20+170

mkdir -p "$WORK/folders/update" "$WORK/folders/logs" "$WORK/folders/banks"
# name | the clicks that open the field's page | the field | BackSpaces first | the text | the key
FIELDS=(
    "identifier|$LOGO $PLOVER_SLOT $P_FRAME $P_SYSTEM $P_SETUP $P_NET|360 130|0|B|Escape"
    "unit_label|$P_LABELS|300 97|0|Vox|Return"
    "update_folder|$P_UPDATE|410 130|120|$WORK/folders/update/|Return"
    "log_folder|$P_M1 $P_LOG|260 135|120|$WORK/folders/logs/|Return"
    "device_id|$P_LOG|490 135|12|4242|Return"
    "frame_label|$LOGO $FRAME_SLOT $F_FRAME $F_SYSTEM $F_IO $F_LABELS|480 97|0|Kick|Return"
    "bank_folder|$F_LIBRARY $F_BANK|350 100|120|$WORK/folders/banks/|Return"
    "new_identifier|$LOGO $PLOVER_SLOT $P_FRAME $P_SYSTEM $P_SETUP $P_NET|360 130|0|B|Return"
)
for row in "${FIELDS[@]}"; do
    IFS='|' read -r name clicks field backs text key <<<"$row"
    read -r -a steps <<<"$clicks"
    for ((i = 0; i < ${#steps[@]}; i += 2)); do
        click_root "${steps[i]}" "${steps[i + 1]}"
        sleep 0.5
    done
    field_area="300x50+$(( ${field% *} - 150 < 0 ? 0 : ${field% *} - 150 ))+$(( ${field#* } - 25 ))"
    root_shot "$KEYS" "$WORK/${name}_page.png"
    root_shot "$field_area" "$WORK/${name}_field.png"
    click_root $field
    root_shot "$KEYS" "$WORK/${name}_keyboard.png"
    window_shot "$SHOTS/keyboard_fields_${name}_${key}.png"
    differs "$WORK/${name}_keyboard.png" "$WORK/${name}_page.png" 3000 ||
        fail "$name: no keyboard over the page after a press on the field (see keyboard_fields_${name}_${key}.png)"
    [ "$backs" -gt 0 ] && xdotool key --delay 5 --repeat "$backs" BackSpace
    xdotool type --delay 20 "$text"
    settle
    window_shot "$SHOTS/keyboard_fields_${name}_${key}_typed.png"
    xdotool key "$key"
    settle
    sleep 0.5
    window_shot "$SHOTS/keyboard_fields_${name}_${key}_done.png"
    if [ "$name" = new_identifier ]; then
        # The unit takes the new name (and helm finds it again under it): the page is not compared.
        poll_until 100 grep -aq 'Booth_Plover_1B' "$FOLDER"/net*.log || fail "the new identifier did not reach the Plover"
        echo "$name: the keyboard showed over the page and $key sent the name"
        continue
    fi
    root_shot "$KEYS" "$WORK/${name}_after.png"
    differs "$WORK/${name}_after.png" "$WORK/${name}_page.png" 3000 &&
        fail "$name: the keyboard did not go after $key (see keyboard_fields_${name}_${key}_done.png)"
    root_shot "$field_area" "$WORK/${name}_field_after.png"
    if [ "$key" = Escape ]; then
        differs "$WORK/${name}_field_after.png" "$WORK/${name}_field.png" &&
            fail "$name: Escape changed the field (see keyboard_fields_${name}_${key}_done.png)"
    else
        differs "$WORK/${name}_field_after.png" "$WORK/${name}_field.png" ||
            fail "$name: the typed text did not reach the field (see keyboard_fields_${name}_${key}_done.png)"
    fi
    echo "$name: the keyboard showed over the page and $key closed it"
done

interrupt_demo
echo "PASS"
