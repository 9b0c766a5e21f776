#!/bin/bash
# The real program's window under Xvfb, forced to another size from outside (as a window manager
# may): the picture keeps its own size, scaled into the window, and clicks land where the picture
# shows them. The SMALL window (660x516) is stretched to one and a half times its size, then to a
# wider window (the picture is centred between bars); each time the Setup tab, its "UI" page and
# the "Fader At Right Side" button are clicked where they show, the window size lands in Helm.ini,
# and dragging the caption band moves the window by the pointer's way. $1 = the build folder; HELM_E2E_SHOTS keeps the screenshots.
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
need /usr/bin/python3

start_display 181 1280x1024x24 -br
PICTURE_W=660 PICTURE_H=516

# Clicks the picture's point ($1, $2) of the root page (which starts at 10, 26) in the window of
# WIDTH x HEIGHT, where the picture is scaled by the smaller ratio and centred; with $3 = print
# only prints the screen point.
click_picture() {
    local sx=$((WIDTH * 1000 / PICTURE_W)) sy=$((HEIGHT * 1000 / PICTURE_H)) s ox oy
    s=$((sx < sy ? sx : sy))
    ox=$(((WIDTH - PICTURE_W * s / 1000) / 2)); oy=$(((HEIGHT - PICTURE_H * s / 1000) / 2))
    local at="$((X + ox + (10 + $1) * s / 1000)) $((Y + oy + (26 + $2) * s / 1000))"
    [ "${3:-}" = print ] && { echo "$at"; return; }
    xdotool mousemove $at click 1
    sleep 0.4
}

for size in 990x774 1100x516; do
    own_home
    mkdir -p "$DATA"
    printf '[HostSetup]\r\nWindowSize=SMALL\r\n[HelmSetup]\r\nHelmUtilityExtMode=DEVELOP\r\n' > "$DATA/Helm.ini"
    start_helm $(((1280 - PICTURE_W) / 2)) $(((1024 - PICTURE_H) / 2 + 100))
    [ "$WIDTH" = $PICTURE_W ] && [ "$HEIGHT" = $PICTURE_H ] || fail "the window opened ${WIDTH}x$HEIGHT"
    xdotool windowsize "$WID" "${size%x*}" "${size#*x}"
    sized() { eval "$(xdotool getwindowgeometry --shell "$WID")" && [ "${WIDTH}x$HEIGHT" = "$1" ]; }
    poll_until 50 sized "$size"
    [ "${WIDTH}x$HEIGHT" = "$size" ] || fail "the window could not be forced to $size"
    sleep 0.5
    click_picture 523 29                           # "Setup"
    click_picture 28 $((62 + 232 + 25))            # its "UI" page
    window_shot "$SHOTS/forced_${size}_ui.png"
    click_picture $((72 + 100 + 40)) $((72 + 35 + 25))   # "Fader At Right Side"
    wait_for "$DATA/Helm.ini" 'WindowSize=MEDIUM' || fail "$size: the clicks did not reach the UI page's button"
    # Dragging the caption band moves the window by the pointer's way, from where the band shows.
    click_xy=$(click_picture 200 -14 print)
    xdotool mousemove ${click_xy% *} ${click_xy#* } mousedown 1
    sleep 0.1
    # Up and left: the stretched window already reaches past the screen's right edge.
    for step in 1 2 3 4 5; do xdotool mousemove $((${click_xy% *} - 20 * step)) $((${click_xy#* } - 10 * step)); sleep 0.05; done
    xdotool mouseup 1
    sleep 0.3
    old_x=$X old_y=$Y
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    [ "$X" = $((old_x - 100)) ] && [ "$Y" = $((old_y - 50)) ] || fail "$size: dragged from $old_x,$old_y to $X,$Y"
    window_shot "$SHOTS/forced_${size}_moved.png"
    # The close button of the caption band, where it shows.
    click_picture $((PICTURE_W - 17 - 10)) $((13 - 26))
    closed_cleanly "$WORK/stderr" "$size: "
    echo "$size: clicks land where the picture shows them"
done
echo "PASS"
