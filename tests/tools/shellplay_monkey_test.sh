#!/bin/bash
# Seeded random input in the program (shellplay --monkey, ShellMonkey.h):
# each run in the table below spends half its steps from the title menu,
# the program started as a player starts it, and half in a quick-started
# game on Highmoor_Vale (shellplay_monkey_prefs.ini), pushing pointer moves,
# clicks, drags, the wheel, keys and typed text into the window's event
# queue. A run fails on a program that dies of a signal, a sanitizer's
# report, a hang (no frame for 10 s), an "ERROR: " line on its output or in
# its log that the allow list below does not explain, or steps left undone
# when its time is up. The runs go in parallel; a failure prints the seed,
# the step and the last inputs, and the run again as a command.
# Usage: shellplay_monkey_test.sh SHELLPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
data=$2
tests=$3
source "$(dirname "$0")/../program/program_test_common.sh"

# The program's own leaks at exit are the other shellplay tests' to find on
# their scripted screens; here the sanitizers look for memory errors.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
    seconds=1100
else
    seconds=600
fi

# The "ERROR: " lines random input explains, one extended regular
# expression each, with why. None of the sanitizers' lines, nor the
# monkey's own, can be allowed.
allowed=(
)
printf '%s\n' "${allowed[@]}" >"$work/allow.txt"

# SEED STEPS: the three standard seeds, then every seed and step count that
# once found a fault (kept after the mend, with what it found).
runs=(
    "1 2000"
    "2 2000"
    "3 2000"
    # The program closed (after the last step) with the card editor open:
    # its card unit, let go with the windows after the definitions, reached
    # its freed sound pack.
    "4 2000"
)

index=0
for run in "${runs[@]}"; do
    read -r seed steps <<<"$run"
    index=$((index + 1))
    mkdir -p "$work/user$index"
    cp "$tests/tools/shellplay_monkey_prefs.ini" "$work/user$index/Prefs.ini"
    "$shellplay" --monkey "$seed" --steps "$steps" --install "$data" --user "$work/user$index" --time-step 20 \
        --monkey-seconds "$seconds" --monkey-allow "$work/allow.txt" >"$work/monkey$index.out" 2>&1 &
    pids[$index]=$!
done

index=0
for run in "${runs[@]}"; do
    read -r seed steps <<<"$run"
    index=$((index + 1))
    wait "${pids[$index]}"
    status=$?
    out="$work/monkey$index.out"
    echo "--- seed $seed, $steps steps"
    # The per-step lines are the program's; the supervisor prints the rest.
    grep -v '^monkey step ' "$out"
    if [ "$status" -ne 0 ]; then
        fail "seed $seed: shellplay --monkey exited with $status" \
            "(again: xvfb-run -a shellplay --monkey $seed --steps $steps --install data --user DIR --time-step 20)"
        continue
    fi
    summary=$(grep '^monkey: seed ' "$out")
    [[ "$summary" == *"steps $steps,"* ]] || fail "seed $seed: not all $steps steps were taken: $summary"
    [[ "$summary" == *"stopped by"* ]] && fail "seed $seed: the time ($seconds s) ran out: $summary"
    # Both halves played on their screens.
    grep -q '^monkey: title menu shown' "$out" || fail "seed $seed: the title menu never showed"
    grep -q '^monkey: game shown' "$out" || fail "seed $seed: the quick-started game never showed"
    grep -q '^monkey: screens shown:.* CMainGameWnd' "$out" || fail "seed $seed: the main game window never showed"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the monkey's runs"
