#!/bin/bash
# The map editor's view in the program (shellplay_mapeditor_view.txt): the
# title's Workshop, the workshop's Map editor, a new TinyMaps map of the
# Continents style from seed 5 painted, filled with objects, starts, spawns
# and marked tiles, selected, captured as a stamp and saved as "Isles". The
# transcript (the steps, the lists and the map's digest) must be
# shellplay_mapeditor_view_expected.txt; the saved map, its 128 x 128
# thumbnail and the full map's picture must be there; mapcheck must read the
# map losslessly with as many spawns as the editor's lists held; autoplay
# must play three turns on it; and the map loaded into the editor again
# (shellplay_mapeditor_load.txt) must give back the same lists and take the
# saved stamp at 40,40. The view,
# the cloth map and the thumbnail match reference/shellplay/mapeditor_view_*.png
# at pngcompare's defaults.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and the pictures become the
# expected ones.
# Usage: shellplay_mapeditor_view_test.sh SHELLPLAY MAPCHECK AUTOPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
mapcheck=$2
autoplay=$3
compare=$4
data=$5
tests=$6
expected=$tests/tools/shellplay_mapeditor_view_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

user=$work/user
mkdir -p "$user" "$work/pictures"
"$shellplay" "$tests/tools/shellplay_mapeditor_view.txt" --install "$data" --user "$user" \
    --png-prefix "$work/pictures/mev" --time-step 20 >"$work/mev.out" 2>&1
status=$?
cat "$work/mev.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/mev.out" || fail "the script did not pass"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line"
# The saved map's path names the scratch folder.
grep -E '^(> |mapeditor: |screen )' "$work/mev.out" | sed -E "s#$user#USER#g" >"$work/transcript.txt"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    echo "recorded $expected: look at it before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_mapeditor_view_expected.txt"

map=$user/Maps/Custom-TinyMaps-Isles.xml
thumb=$user/Maps/Custom-TinyMaps-IslesThumb.png
[ -f "$map" ] || fail "the map was not saved as $map"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
[ -f "$thumb" ] && [ "$(png_size "$thumb")" = "128 x 128" ] || fail "the thumbnail is not a 128 x 128 picture"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/pictures/mev_view.png" "$references/mapeditor_view_view.png"
    cp "$work/pictures/mev_cloth.png" "$references/mapeditor_view_cloth.png"
    cp "$thumb" "$references/mapeditor_view_thumb.png"
    echo "recorded mapeditor_view_*.png in $references: look at them before committing"
fi
"$compare" "$work/pictures/mev_view.png" "$references/mapeditor_view_view.png" ||
    fail "the view's picture differs from its reference"
"$compare" "$work/pictures/mev_cloth.png" "$references/mapeditor_view_cloth.png" ||
    fail "the cloth map's picture differs from its reference"
"$compare" "$thumb" "$references/mapeditor_view_thumb.png" || fail "the thumbnail differs from its reference"
shot=$(ls "$user"/Maps/OrvaneMap_*.png 2>/dev/null | head -1)
[ -n "$shot" ] && [ "$(png_size "$shot")" = "512 x 384" ] || fail "the full map's picture is not 512 x 384"

"$mapcheck" --install "$data" --user "$user" Custom-TinyMaps-Isles >"$work/mapcheck.out" 2>&1 ||
    { cat "$work/mapcheck.out"; fail "mapcheck refused the saved map"; }
cat "$work/mapcheck.out"
grep -q "map file round trip: lossless" "$work/mapcheck.out" || fail "the saved map does not round-trip losslessly"
# The spawns the editor listed last are the map's records.
lists=$(grep '^mapeditor: lists ' "$work/mev.out" | tail -1)
records=$(grep 'records: ' "$work/mapcheck.out")
for pair in "npc spawns:NPCs" "quest spawns:quests" "creature spawns:creatures" \
            "random resources:random resources" "random huts:random huts"; do
    listed=$(echo "$lists" | grep -oE "${pair%%:*} [0-9]+" | grep -oE '[0-9]+$')
    held=$(echo "$records" | grep -oE "${pair#*:} [0-9]+" | grep -oE '[0-9]+$')
    [ -n "$listed" ] && [ "$listed" = "$held" ] || fail "${pair%%:*}: the editor listed '$listed', the map holds '$held'"
done

"$autoplay" --install "$data" --user "$user" --map Custom-TinyMaps-Isles --players 2 --turns 3 \
    >"$work/autoplay.out" 2>&1 || { tail -20 "$work/autoplay.out"; fail "autoplay did not play on the saved map"; }
grep -q "^outcome: " "$work/autoplay.out" || fail "autoplay's game on the saved map has no outcome"

"$shellplay" "$tests/tools/shellplay_mapeditor_load.txt" --install "$data" --user "$user" --time-step 20 \
    >"$work/load.out" 2>&1 || { cat "$work/load.out"; fail "the map could not be loaded into the editor"; }
grep -q "^PASS: 0 failed" "$work/load.out" || { cat "$work/load.out"; fail "the load script did not pass"; }
loaded=$(grep '^mapeditor: lists ' "$work/load.out" | head -1 | sed 's/; brushed.*//')
[ "$loaded" = "$(echo "$lists" | sed 's/; brushed.*//')" ] ||
    fail "the loaded map's lists are not the saved ones: '$loaded'"
# The stamp saved in the first run, read from the user folder at the start,
# lays its 16 tiles at 40,40 with the lair and the city it captured.
grep -q "^mapeditor: stamp Isle Heart placed at 40,40, 16 tiles$" "$work/load.out" ||
    fail "the saved stamp was not placed at 40,40"
before=$(grep '^mapeditor: map [0-9]' "$work/load.out" | head -1)
after=$(grep '^mapeditor: map [0-9]' "$work/load.out" | tail -1)
[ "$before" != "$after" ] || fail "the stamp changed nothing on the map"
# The saved map's city came back with the load; the stamp brought another.
saved=$(grep '^mapeditor: map [0-9]' "$work/mev.out" | tail -1)
echo "$saved" | grep -q "cities 1$" && echo "$before" | grep -q "cities 1$" ||
    fail "the loaded map has not the saved one's city: '$saved', '$before'"
echo "$after" | grep -q "cities 2$" || fail "the stamp's city is not on the map: $after"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
