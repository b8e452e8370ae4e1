#!/bin/bash
# Units acting out their statuses on a quick start
# (shellplay_unitanimation.txt): the two sovereigns idle, one runs, and a
# quick battle acted out on the map pairs them, runs them to their meeting
# line, plays the blows, the hit and the fall. The transcript (each command,
# the units' lines and every member's queued animations at each step) must
# be shellplay_unitanimation_expected.txt exactly. The pictures (the two at
# their line, the first blow, the fall) match their references at
# pngcompare's defaults, and round the battle they differ from one another:
# a frame without the blow or without the fall fails.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_unitanimation_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_unitanimation_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_unitanimation.txt" --install "$data" --user "$work/user" --seed 1 --time-step 20 \
    --png-prefix "$work/pictures/ua" >"$work/main.out" 2>&1
status=$?
cat "$work/main.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/main.out" || fail "the script did not pass"
grep -E '^(> |  |unit |animations |line [0-9]+: |turn [0-9]+: (game started|battle))' "$work/main.out" |
    grep -vE '^  (hover|focus) ' >"$work/transcript.txt"

pictures="meeting attack fall"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/ua_$name.png" "$references/unitanimation_$name.png"
    done
    echo "recorded $expected and the unitanimation_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_unitanimation_expected.txt"

for name in $pictures; do
    "$compare" "$work/pictures/ua_$name.png" "$references/unitanimation_$name.png" ||
        fail "the $name picture differs from its reference"
done
# Round the battle each picture shows its own moment: none passes for
# another. pngcompare's 1 is a difference; 2 would be an unreadable picture.
battle=380,250,300,200
for pair in "meeting attack" "attack fall" "meeting fall"; do
    set -- $pair
    "$compare" "$work/pictures/ua_$1.png" "$references/unitanimation_$2.png" --region "$battle" >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "round the battle the $1 picture passes for the $2 one"; }
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
