#!/bin/bash
# The world map view driven as a player drives it (shellplay_worldview.txt
# and, with -CHEAT, shellplay_worldview_cheat.txt): the transcripts of both
# scripts (each command, the hover changes, the aimed pixels, the view, the
# selection and the sovereign's tile and walk) must be
# shellplay_worldview_expected.txt exactly, and the main script run with
# -GFXTHREAD prints the same lines. The pictures (the start, the sovereign
# on its way with its path and the cloth map under the main game screen, the
# diplomacy screen the greeting of the peaceful opponent opens) match their
# references at pngcompare's defaults, and differ from one another:
# a frame without the thing it shows fails.
# With SUNDERMOOR_RECORD_PNG=1 the transcripts and pictures become the
# expected ones.
# Usage: shellplay_worldview_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_worldview_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# play NAME SCRIPT: its output in $work/NAME.out, its transcript in
# $work/NAME.txt.
play() {
    local name=$1 script=$2
    "$shellplay" "$script" --install "$data" --user "$work/$name" --seed 1 --time-step 20 \
        --png-prefix "$work/pictures/$name" >"$work/$name.out" 2>&1
    local status=$?
    cat "$work/$name.out"
    [ "$status" -eq 0 ] || fail "shellplay $name exited with $status"
    grep -q "^PASS: 0 failed" "$work/$name.out" || fail "the $name script did not pass"
    grep -E '^(> |  |unit |view |selection |line [0-9]+: |turn [0-9]+: game started)' "$work/$name.out" \
        >"$work/$name.txt"
}

play main "$tests/tools/shellplay_worldview.txt"
play cheat "$tests/tools/shellplay_worldview_cheat.txt"
# The same script on the graphics thread, beside its preferences.
cp "$tests/tools/shellplay_worldview_prefs.ini" "$work/"
sed 's/^turn 1$/args -GFXTHREAD\nturn 1/' "$tests/tools/shellplay_worldview.txt" >"$work/worldview_gfxthread.txt"
play gfxthread "$work/worldview_gfxthread.txt"
grep -q "GFX-THREAD: ENABLED" "$work/gfxthread/debug.err" || fail "the graphics thread did not run"

{
    cat "$work/main.txt"
    echo "--- with -CHEAT"
    cat "$work/cheat.txt"
} >"$work/transcript.txt"
pictures="start moved cloth greet"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in start moved cloth; do
        cp "$work/pictures/main_$name.png" "$references/worldview_$name.png"
    done
    cp "$work/pictures/cheat_greet.png" "$references/worldview_greet.png"
    echo "recorded $expected and the worldview_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_worldview_expected.txt"
diff -u "$work/main.txt" "$work/gfxthread.txt" || fail "the graphics thread's run printed other lines"

for name in $pictures; do
    drawn=$work/pictures/main_$name.png
    [ "$name" = greet ] && drawn=$work/pictures/cheat_greet.png
    "$compare" "$drawn" "$references/worldview_$name.png" || fail "the $name picture differs from its reference"
done
# Each picture shows its own thing: none passes for another. pngcompare's
# 1 is a difference; 2 would be an unreadable picture.
for pair in "start moved" "start cloth" "moved cloth"; do
    set -- $pair
    "$compare" "$work/pictures/main_$1.png" "$references/worldview_$2.png" >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $1 picture passes for the $2 one"; }
done
"$compare" "$work/pictures/cheat_greet.png" "$references/worldview_start.png" >"$work/pair.txt" 2>&1
[ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the greet picture passes for the start one"; }

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
