#!/bin/bash
# shellplay acts out the battles of shellplay_processes.txt through the
# shell's processes: the transcript of the process and popup lines is
# exactly shellplay_processes_expected.txt; the two battles' chains run one
# after the other; the computer players' battle moves no camera (its camera
# process ends in the frame it claims the battle) and opens no resolution
# window (only the local battle's end waits in a CBattleEndFireEventProcess
# for the player to have seen it); and the digest once the battles ended
# equals the one of the same script with --instant-battles. (Digests of
# later turns are not compared: the computer players' threads make them
# differ between two runs of one script.)
# Usage: shellplay_processes_test.sh SHELLPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
data=$2
tests=$3
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

script=$tests/tools/shellplay_processes.txt
for run in acted instant; do
    option=
    [ "$run" = instant ] && option=--instant-battles
    "$shellplay" "$script" --install "$data" --user "$work/$run" --seed 3 $option >"$work/$run.txt" 2>&1
    status=$?
    cat "$work/$run.txt"
    [ "$status" -eq 0 ] || fail "shellplay ($run) exited with $status"
    grep -q "^PASS: 0 failed" "$work/$run.txt" || fail "the script ($run) did not pass"
done

# Closed while the battle is acted out: a clean shut-down.
"$shellplay" "$tests/tools/shellplay_processes_quit.txt" --install "$data" --user "$work/quit" --seed 3 \
    >"$work/quit.txt" 2>&1
status=$?
cat "$work/quit.txt"
[ "$status" -eq 0 ] || fail "shellplay (closed mid-battle) exited with $status"
grep -q "^PASS: 0 failed" "$work/quit.txt" || fail "the script closed mid-battle did not pass"

# After the battles nothing of the game outlives it: the shut-down finds
# every unit type, formation and grouping let go of.
for run in acted instant quit; do
    [ -s "$work/$run/debug.err" ] || fail "the $run run wrote no debug.err"
    if grep "leaked" "$work/$run/debug.err"; then
        fail "the $run run's shut-down found references still held"
    fi
done

grep -E "^(process|popup): " "$work/acted.txt" >"$work/transcript.txt"
diff -u "$tests/tools/shellplay_processes_expected.txt" "$work/transcript.txt" ||
    fail "the process transcript differs from shellplay_processes_expected.txt"

# One chain after the other: the second camera claims the flag only after
# the first clean-up went.
first_cleanup=$(grep -n -- "-CQuickBattleCleanupProcess" "$work/transcript.txt" | head -1 | cut -d: -f1)
second_move=$(grep -n -- "+>CQuickBattleMoveUnitsProcess" "$work/transcript.txt" | sed -n 2p | cut -d: -f1)
[ -n "$first_cleanup" ] && [ -n "$second_move" ] && [ "$second_move" -gt "$first_cleanup" ] ||
    fail "the second battle was acted out before the first ended"
[ "$(grep -c -- "+CQuickBattleMoveCameraProcess" "$work/transcript.txt")" -eq 2 ] || fail "not two chains"
# The computer players' battle moves no camera: its camera process ends in
# the frame after the first clean-up gave the flag back; the local one's
# settles three frames. Only the local battle's end waits in a process.
frame_of() { grep -- "$1" "$work/transcript.txt" | sed -n "${2}p" | awk '{print $3}'; }
local_added=$(frame_of "+CQuickBattleMoveCameraProcess" 1)
local_gone=$(frame_of "-CQuickBattleMoveCameraProcess" 1)
cleanup_gone=$(frame_of "-CQuickBattleCleanupProcess" 1)
other_gone=$(frame_of "-CQuickBattleMoveCameraProcess" 2)
[ -n "$local_gone" ] && [ $((local_gone - local_added)) -eq 4 ] ||
    fail "the local battle's camera did not settle for its frames"
[ -n "$other_gone" ] && [ $((other_gone - cleanup_gone)) -eq 1 ] ||
    fail "the computer players' battle held its camera"
[ "$(grep -c -- "CBattleEndFireEventProcess" "$work/transcript.txt")" -eq 2 ] ||
    fail "not exactly one battle (the local one) waits to announce its end"

acted=$(grep -o "digest [0-9a-f]*" "$work/acted.txt")
instant=$(grep -o "digest [0-9a-f]*" "$work/instant.txt")
[ -n "$acted" ] && [ "$acted" = "$instant" ] ||
    fail "the acted-out game's $acted differs from the instant one's $instant"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
