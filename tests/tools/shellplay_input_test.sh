#!/bin/bash
# shellplay pushes a script's input into the program's window as guiview
# does (shellplay_input.txt): before the quick start's world exists and in
# the game, on a 20 ms time step. Its input transcript (each command as
# "> COMMAND", the hover and focus changes, the units printed, the
# control's text, the refusals) must be shellplay_input_expected.txt
# exactly; the message box shows in the picture taken while it is up, not
# in the one taken before the world. The reports print autoplay's lines of
# the game (players with their tax rate). Scripts whose input commands are
# no commands, a command with the wrong word count, a picture asked for
# without --png-prefix, a late 'title' and a command after 'waitexit' are
# refused before the program starts.
# With SUNDERMOOR_RECORD_PNG=1 the transcript becomes the expected one.
# Usage: shellplay_input_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_input_expected.txt
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_input.txt" --install "$data" --user "$work/user" --seed 3 --time-step 20 \
    --png-prefix "$work/pictures/input" >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/out.txt" || fail "the script did not pass"

# The input's own lines, as guiview's compare_run takes them, with the
# game's start (the input before it ran before the world), the units
# printed, the control's text and the refusals; the reports' unit lines,
# which follow the computer players' goals, are checked apart.
grep -E '^(> |  |unit |text |line [0-9]+: |turn [0-9]+: game started)' "$work/out.txt" |
    grep -Ev '^unit [0-9]+: turn ' >"$work/transcript.txt"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    echo "recorded $expected: look at it before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_input_expected.txt"

# autoplay's lines of the game at turn 1, the players' with the tax rate.
grep -Eq '^turn 1 player 0 [^:]*: gold [0-9.]+, .*, techs [0-9]+, tax [A-Za-z_]+$' "$work/out.txt" ||
    fail "no player line with the tax rate"
grep -Eq '^city [0-9]+: turn 1: owner [0-9]+, population ' "$work/out.txt" || fail "no city line"
grep -Eq '^unit [0-9]+: turn 1: [A-Za-z_]+, owner 0, tile ' "$work/out.txt" || fail "no line of the local units"
grep -Eq '^diplomacy: turn 1: ' "$work/out.txt" || fail "no diplomacy line"

for name in start box; do
    [ -s "$work/pictures/input_$name.png" ] || fail "no picture $name"
done
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
"$compare" "$work/pictures/input_box.png" "$work/pictures/input_start.png" >"$work/compare.txt" 2>&1
[ $? -eq 1 ] || { cat "$work/compare.txt"; fail "the message box is not in the frame taken while it showed"; }

# Refused before the program starts, with the line named.
bad_script() {
    local name=$1 text=$2 expected=$3
    shift 3
    printf '%s' "$text" >"$work/$name.txt"
    "$shellplay" "$work/$name.txt" --install "$data" --user "$work/$name" "$@" >"$work/$name.out" 2>&1
    [ $? -eq 2 ] || fail "$name: a bad script was not refused with status 2"
    grep -qF -- "$expected" "$work/$name.out" || { cat "$work/$name.out"; fail "$name: no line '$expected'"; }
}
bad_script far $'turn 1\nmove 99999 5\n' "far.txt:2: not a command: move 99999 5"
bad_script nowait $'wait 0\n' "nowait.txt:1: not a command: wait 0"
bad_script escape $'png ../../outside\n' "escape.txt:1: not a command: png ../../outside" --png-prefix "$work/p"
bad_script noprefix $'png start\n' "ERROR: shellplay: the script's 'png' needs --png-prefix"
bad_script report $'turn 1\nreport\n' "report.txt:2: 'report' takes 1 to 1 words, not 0"
bad_script text $'turn 1\ntext @A @B\n' "text.txt:2: 'text' takes 1 to 1 words, not 2"
bad_script long "key $(head -c 2000 /dev/zero | tr '\0' 'x')" "long.txt:1: a line of more than 1024 characters"
bad_script step $'turn 1\n' "ERROR: shellplay: --time-step takes a number of milliseconds from 1 to 1000" \
    --time-step 0
# The title road's: its start is chosen before the program runs, and the
# program's own end is the last thing a script can wait for.
bad_script pref $'title\npref Video\n' "pref.txt:2: 'pref' takes 2 to 2 words, not 1"
bad_script screen $'title\nwaitscreen\n' "screen.txt:2: 'waitscreen' takes 1 to 1 words, not 0"
bad_script latetitle $'turn 1\ntitle\n' \
    "latetitle.txt:2: 'title' starts the program on its title menu: it must be the script's first command"
bad_script afterexit $'title\nwaitexit\nwait 5\n' \
    "afterexit.txt:2: 'waitexit' waits for the program's end: no command may follow it"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
