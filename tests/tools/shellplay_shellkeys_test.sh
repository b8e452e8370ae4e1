#!/bin/bash
# The root window's own keys pressed in the program (shellplay_shellkeys.txt):
# the transcript must be shellplay_shellkeys_expected.txt exactly (the
# overlay's and effect lines' switches, the screenshot counted, the entry
# field's text after copy, cut and two pastes); the statistics overlay is in
# the frame taken while it showed and gone from the next; Print Screen's
# picture is ScreenShots/Sundermoor_SECONDS.png of 1024 x 768 and shows the
# frame as drawn (as the picture taken right after it).
# Usage: shellplay_shellkeys_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
user=$work/user
mkdir -p "$user"
"$shellplay" "$tests/tools/shellplay_shellkeys.txt" --install "$data" --user "$user" --seed 3 \
    --png-prefix "$work/keys" --time-step 20 >"$work/keys.out" 2>&1
status=$?
cat "$work/keys.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/keys.out" || fail "the script did not pass"
grep -E '^(> |  |text |screen |turn [0-9]+: (shell|open))' "$work/keys.out" >"$work/transcript.txt"
diff -u "$tests/tools/shellplay_shellkeys_expected.txt" "$work/transcript.txt" ||
    fail "the transcript differs from shellplay_shellkeys_expected.txt"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line"

# The overlay's lines: the frame-rate block and the effect lines below it.
"$compare" "$work/keys_stats.png" "$work/keys_plain.png" --region 0,70,200,270 --tolerance 40 --max-share 2 \
    >"$work/overlay.txt" 2>&1 && fail "the statistics overlay is not in the frame taken while it showed"

shots=("$user"/ScreenShots/*)
[ "${#shots[@]}" -eq 1 ] && [ -f "${shots[0]}" ] || fail "Print Screen left ${#shots[@]} files in ScreenShots"
name=$(basename "${shots[0]}")
[[ "$name" =~ ^Sundermoor_[0-9]+\.png$ ]] || fail "the screenshot is named $name"
# The frame after it: the movie behind the menu moves on a little.
"$compare" "${shots[0]}" "$work/keys_shot.png" --tolerance 24 --max-share 5 >"$work/shot.txt" 2>&1 ||
    { cat "$work/shot.txt"; fail "the screenshot is not the frame as drawn (or not 1024 x 768)"; }

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
