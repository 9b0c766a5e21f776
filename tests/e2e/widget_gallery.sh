#!/bin/bash
# The widget gallery painted without a window in a light and a dark scheme: every page is painted, the page background is
# the scheme's entry 2 and the two schemes look different; on the meter page the first level bar (-3 dB) is lit red at
# its top and green below, and unlit above. Screenshots are kept in $BUILD/widget_gallery_shots/ for looking at.
# $1 = the build folder.
E2E_PROGRAM=widget_gallery E2E_TOOLS="convert compare"
source "$(dirname "${BASH_SOURCE[0]}")/lib/opening.sh"
GALLERY=$HELM
OUT=$BUILD/widget_gallery_shots
mkdir -p "$OUT"

pixel() { convert "$1" -crop 1x1+$2+$3 -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }

# Scheme 0 "Silver Helm" (light, entry 2 #9B9D9F) and scheme 2 "Graphite" (dark, entry 2 #454B56).
for case in "0 #9B9D9F light" "2 #454B56 dark"; do
    set -- $case
    for page in 1 2 3 4; do
        shot="$OUT/$3-page$page.png"
        "$GALLERY" --scheme "$1" --page "$page" --dump "$shot" >/dev/null || fail "gallery scheme $1 page $page"
        size=$(convert "$shot" -format '%wx%h' info:)
        [ "$size" = 1200x800 ] || fail "$shot is $size"
        [ "$(pixel "$shot" 1190 790)" = "$2" ] || fail "$shot background is $(pixel "$shot" 1190 790), not $2"
        colours=$(convert "$shot" -format '%k' info:)
        [ "$colours" -gt 50 ] || fail "$shot has only $colours colours"
    done
    meters="$OUT/$3-page4.png"
    [ "$(pixel "$meters" 15 109)" = "#FF2828" ] || fail "$meters: the -3 dB bar is $(pixel "$meters" 15 109) at its top, not red"
    [ "$(pixel "$meters" 15 200)" = "#00FF00" ] || fail "$meters: the -3 dB bar is $(pixel "$meters" 15 200) below, not green"
    [ "$(pixel "$meters" 15 100)" != "#FF2828" ] || fail "$meters: the bar is lit above -3 dB"
done
for page in 1 2 3 4; do
    diff=$(compare -metric AE "$OUT/light-page$page.png" "$OUT/dark-page$page.png" null: 2>&1 | cut -d' ' -f1)
    [ "${diff%.*}" -gt 100000 ] || fail "page $page: light and dark differ in only $diff pixels"
done
echo "PASS: screenshots in $OUT"
