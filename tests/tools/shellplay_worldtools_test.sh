#!/bin/bash
# The world map's tools on a quick start (shellplay_worldtools.txt): the
# kingdom founded, the hover's cursor and tooltip over units, a hut and a
# city tile, spells aimed and cast, the city's build, demolish and road
# modes, the units on their pieces zoomed out, the selected unit's ring and
# the mini-map's clicks and drag. The transcript (each command, the hover
# changes, the aimed pixels, the view, the hover, the city and the modes'
# lines) must be shellplay_worldtools_expected.txt exactly. The pictures
# (the tooltip, the spell's range ring and target tile, the preview at the
# hub, the pieces, the ring) match their references at pngcompare's
# defaults and differ from one another: a frame without the thing it shows
# fails. The mini-map's map image matches its reference exactly.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_worldtools_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_worldtools_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_worldtools.txt" --install "$data" --user "$work/user" --seed 3 --time-step 20 \
    --png-prefix "$work/pictures/wt" >"$work/main.out" 2>&1
status=$?
cat "$work/main.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/main.out" || fail "the script did not pass"
grep -E '^(> |  |unit |view |selection |hover |city |found: |cast |build |demolish |road |minimap |text |line [0-9]+: |turn [0-9]+: game started)' \
    "$work/main.out" >"$work/transcript.txt"

pictures="hover spell build markers ring"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures minimap_image; do
        cp "$work/pictures/wt_$name.png" "$references/worldtools_$name.png"
    done
    echo "recorded $expected and the worldtools_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_worldtools_expected.txt"

for name in $pictures; do
    "$compare" "$work/pictures/wt_$name.png" "$references/worldtools_$name.png" ||
        fail "the $name picture differs from its reference"
done
# The mini-map's picture is painted pixel by pixel from the map: exact.
"$compare" "$work/pictures/wt_minimap_image.png" "$references/worldtools_minimap_image.png" --tolerance 0 \
    --max-share 0 || fail "the mini-map's image differs from its reference"
# Each picture shows its own thing: none passes for another. pngcompare's
# 1 is a difference; 2 would be an unreadable picture.
for pair in "hover spell" "hover build" "spell build" "build markers" "markers ring" "spell ring" "hover ring"; do
    set -- $pair
    "$compare" "$work/pictures/wt_$1.png" "$references/worldtools_$2.png" >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $1 picture passes for the $2 one"; }
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
