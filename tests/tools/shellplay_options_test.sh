#!/bin/bash
# The options screen clicked in the program: as the pause menu of a quick
# start (shellplay_options.txt: every kind of row changed, the restart
# notice once, a volume and the cloth map reaching the game) and from the
# title menu of a first start (shellplay_options_title.txt: the buttons a
# game needs greyed, each showing on the basic page). The transcripts must
# be shellplay_options_expected.txt (the restart notice's box shown once,
# by its title); the pictures match their references at pngcompare's
# defaults, and the title's screen is not the pause menu's. With
# SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the expected
# ones.
# Usage: shellplay_options_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_options_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

: >"$work/transcript.txt"
for script in shellplay_options shellplay_options_title; do
    user=$work/$script
    mkdir -p "$user"
    SUNDERMOOR_HEADLESS=1 "$shellplay" "$tests/tools/$script.txt" --install "$data" --user "$user" --seed 7 \
        --png-prefix "$work/pictures/op" --time-step 20 >"$work/$script.out" 2>&1
    status=$?
    cat "$work/$script.out"
    [ "$status" -eq 0 ] || fail "$script: shellplay exited with $status"
    grep -q "^PASS: 0 failed" "$work/$script.out" || fail "$script: the script did not pass"
    grep -F "ERROR: " "$user/debug.err" && fail "$script: the program logged an ERROR line"
    grep -E '^(> |  |text |state |pref |screen |title: |(turn [0-9]+: )?options)' "$work/$script.out" \
        >>"$work/transcript.txt"
done

pictures="changed title"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/op_$name.png" "$references/op_$name.png"
    done
    echo "recorded $expected and the op_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_options_expected.txt"
for name in $pictures; do
    "$compare" "$work/pictures/op_$name.png" "$references/op_$name.png" ||
        fail "the $name picture differs from its reference"
done
# The two pages of the pause menu and of the title's screen are not one
# picture: the greyed buttons tell them apart.
"$compare" "$work/pictures/op_title.png" "$references/op_changed.png" >"$work/pair.txt" 2>&1
[ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the title's options picture passes for the pause menu's"; }

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
