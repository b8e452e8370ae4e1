#!/bin/bash
# Units and pictures in windows, in the program itself: the title road to
# the sovereign's choice (shellplay_views_title.txt: the sovereign standing
# in the unit scene view on its cut-scene's stage, the list's framed
# medallions, the next sovereign), and a quick start
# (shellplay_views.txt: the selected sovereign's generated portrait in the
# main game window's medallion, portraits asked and saved, let go of after
# two ends of turn, made again after a device loss, and the world map's
# transition over the captured map). Each transcript must equal its
# _expected.txt; the views script run again with -GFXTHREAD (the graphics
# thread performing the draw tasks) must print the same lines; the
# pictures match their references at pngcompare's defaults, and none passes
# for another: a frame without the figure, the portrait or the capture
# fails.
# With SUNDERMOOR_RECORD_PNG=1 the transcripts and pictures become the
# expected ones.
# Usage: shellplay_views_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

# run NAME SCRIPT PREFIX [shellplay options]: the transcript in $work/NAME.txt.
run() {
    local name=$1 script=$2 prefix=$3
    shift 3
    mkdir -p "$work/$name-user" "$work/pictures"
    "$shellplay" "$script" --install "$data" --user "$work/$name-user" --png-prefix "$work/pictures/$prefix" \
        --time-step 20 "$@" >"$work/$name.out" 2>&1
    local status=$?
    cat "$work/$name.out"
    [ "$status" -eq 0 ] || fail "$name: shellplay exited with $status"
    grep -q "^PASS: 0 failed" "$work/$name.out" || fail "$name: the script did not pass"
    grep -E '^(> |(turn [0-9]+: )?(portrait|fullscreen|unitview|capture|sovereigns)|line [0-9]+: )' "$work/$name.out" >"$work/$name.txt"
}

run title "$tests/tools/shellplay_views_title.txt" vt
run views "$tests/tools/shellplay_views.txt" vp --seed 1
# The same script with the graphics thread: its own copy beside the
# original, so the prefs line finds its file.
{ echo "args -GFXTHREAD"; cat "$tests/tools/shellplay_views.txt"; } >"$work/views_gfx.txt"
sed -i "s|^prefs |prefs $tests/tools/|" "$work/views_gfx.txt"
run views_gfx "$work/views_gfx.txt" vg --seed 1

title_pictures="vt_sovereign vt_next"
views_pictures="vp_portrait vp_saved_sovereign vp_saved_first vp_saved_type vp_transition vp_captured"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/title.txt" "$tests/tools/shellplay_views_title_expected.txt"
    cp "$work/views.txt" "$tests/tools/shellplay_views_expected.txt"
    for name in $title_pictures $views_pictures; do
        cp "$work/pictures/$name.png" "$references/views_${name#*_}.png"
    done
    echo "recorded the views transcripts and views_*.png in $references: look at them before committing"
fi
diff -u "$tests/tools/shellplay_views_title_expected.txt" "$work/title.txt" ||
    fail "the title transcript is not shellplay_views_title_expected.txt"
diff -u "$tests/tools/shellplay_views_expected.txt" "$work/views.txt" ||
    fail "the views transcript is not shellplay_views_expected.txt"
diff -u "$work/views.txt" "$work/views_gfx.txt" || fail "with -GFXTHREAD the views script prints other lines"

# The computer players' thread keeps its own pace beside the frames (in
# the sanitized build always, in the others on a loaded machine): which
# factions the local player has met by the map's transition (the faction
# power panel's rows) follows it. That picture is compared without the
# panel.
for name in $title_pictures $views_pictures; do
    regions=()
    if [ "$name" = vp_transition ]; then
        regions=(--region 0,0,790,768 --region 790,240,234,528)
    fi
    "$compare" "$work/pictures/$name.png" "$references/views_${name#*_}.png" "${regions[@]}" ||
        fail "the $name picture differs from its reference"
done
# After the device loss the sovereign's portrait is drawn again: the same
# picture as before it.
"$compare" "$work/pictures/vp_saved_restored.png" "$references/views_saved_sovereign.png" ||
    fail "the sovereign's portrait drawn again after the device loss differs from the first one"
# Each picture shows its own step: none passes for the one before it.
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
for list in "$title_pictures" "$views_pictures"; do
    set -- $list
    previous=$1
    shift
    for name in "$@"; do
        "$compare" "$work/pictures/$name.png" "$references/views_${previous#*_}.png" >"$work/pair.txt" 2>&1
        [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $previous one"; }
        previous=$name
    done
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
