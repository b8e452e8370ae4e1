#!/bin/bash
# The main game screen as a player drives it (screens_main.txt) over the
# screens' sample game, with the map view drawn as one flat colour
# (--map-backdrop) so that the pictures hold the screens alone: the
# transcript (each command, the hovers, the controls' texts, the players'
# lines after the load) must be screens_main_expected.txt exactly; the
# pictures (at rest, the Gold card, the forest in the terrain window, the
# collapsed notice category, the notice's tooltip) match their references
# at pngcompare's defaults and differ from the picture at rest; the game
# saved at turn 6 and loaded again keeps the tax rate the click chose.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_main_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_main_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/main" || fail "the sample game was not made"
"$shellplay" "$tests/tools/screens_main.txt" --install "$data" --user "$work/main" --seed 3 \
    --png-prefix "$work/pictures/main" --time-step 20 --map-backdrop >"$work/main.out" 2>&1
status=$?
cat "$work/main.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/main.out" || fail "the script did not pass"
grep -E '^(> |  |text |turn [0-9]+ player |line [0-9]+: |turn [0-9]+: (loading|saved|game))' "$work/main.out" \
    >"$work/transcript.txt"
grep -q "^turn 6 player 0 .*, tax TaxRate_High$" "$work/transcript.txt" ||
    fail "the loaded game of turn 6 lost the tax rate the click chose"
grep -F "ERROR: " "$work/main/debug.err" && fail "the program logged an ERROR line"

pictures="rest gold forest collapsed tooltip"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/main_$name.png" "$references/main_$name.png"
    done
    echo "recorded $expected and the main_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not screens_main_expected.txt"
for name in $pictures; do
    "$compare" "$work/pictures/main_$name.png" "$references/main_$name.png" ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own thing: none passes for the one at rest, even
# where it is a window's text alone (the forest's title). pngcompare's 1 is
# a difference; 2 would be an unreadable picture.
for name in gold forest collapsed tooltip; do
    "$compare" "$work/pictures/main_$name.png" "$references/main_rest.png" --max-share 0.05 >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the one at rest"; }
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
