#!/bin/bash
# A tactical battle fought on screen from a quick start
# (shellplay_tactical.txt): the battle screen on the deployment, an enemy
# hovered with its attack preview, the sovereign's approach and melee
# attack, a spell targeted from a quick slot, the speed and grid buttons,
# auto-play, the rest resolved at once, its report and, once Done is
# pressed, the world map back. The transcript
# (each command, the battle's units, strip, quick slots, view mode,
# preview and playback at each step, the battle log and the digest) must be
# shellplay_tactical_expected.txt exactly; the pictures match their
# references at pngcompare's defaults, and none passes for the one before
# it: a frame without the preview, the blow, the targeting or the grid
# fails.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_tactical_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_tactical_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_tactical.txt" --install "$data" --user "$work/user" --seed 3 --time-step 20 \
    --png-prefix "$work/pictures/tb" >"$work/main.out" 2>&1
status=$?
cat "$work/main.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/main.out" || fail "the script did not pass"
grep -E '^(> |tactical|line [0-9]+: |turn [0-9]+: digest)' "$work/main.out" >"$work/transcript.txt"

pictures="deployment hover melee spell speed resolution worldmap"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/tb_$name.png" "$references/tactical_$name.png"
    done
    echo "recorded $expected and the tactical_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_tactical_expected.txt"

for name in $pictures; do
    "$compare" "$work/pictures/tb_$name.png" "$references/tactical_$name.png" ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own step: none passes for the one before it.
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
set -- $pictures
previous=$1
shift
for name in "$@"; do
    "$compare" "$work/pictures/tb_$name.png" "$references/tactical_$previous.png" >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $previous one"; }
    previous=$name
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
