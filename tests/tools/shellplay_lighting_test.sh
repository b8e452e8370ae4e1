#!/bin/bash
# The lighting window in the program itself (shellplay_lighting.txt): the
# shell's lighting command on the selected sovereign and on nothing, the
# window over the world map, colours typed (two clamped), dials turned and
# Apply, with the directions the window logs. The transcript must equal
# shellplay_lighting_expected.txt and the picture after Apply
# reference/shellplay/lighting.png at pngcompare's defaults; the picture
# taken as the terrain's window opened (unlit, its arrows along the
# untouched dials) must not pass for it.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and the picture become the
# expected ones.
# Usage: shellplay_lighting_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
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

mkdir -p "$work/user" "$work/pictures"
"$shellplay" "$tests/tools/shellplay_lighting.txt" --install "$data" --user "$work/user" --seed 1 \
    --png-prefix "$work/pictures/li" --time-step 20 >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/out.txt" || fail "the script did not pass"
grep -E '^(> |  |lighting|selection|screen |turn [0-9]+: (game|closing))' "$work/out.txt" |
    grep -vE '^  (hover|focus) ' >"$work/transcript.txt"

if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$tests/tools/shellplay_lighting_expected.txt"
    cp "$work/pictures/li_lighting.png" "$references/lighting.png"
    echo "recorded shellplay_lighting_expected.txt and lighting.png in $references: look at them before committing"
fi
diff -u "$tests/tools/shellplay_lighting_expected.txt" "$work/transcript.txt" ||
    fail "the transcript is not shellplay_lighting_expected.txt"
"$compare" "$work/pictures/li_lighting.png" "$references/lighting.png" ||
    fail "the lighting picture differs from its reference"
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
"$compare" "$work/pictures/li_before.png" "$references/lighting.png" >"$work/pair.txt" 2>&1
[ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the picture before Apply passes for the one after it"; }

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
