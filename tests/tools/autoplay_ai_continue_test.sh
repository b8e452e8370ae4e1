#!/bin/bash
# Four computer players on the Highmoor Vale sample map: a game saved at turn
# 20 and continued prints the same computer-player lines (--report ai) for
# the later turns as the uninterrupted game.
#   autoplay_ai_continue_test.sh <autoplay> <install folder> [turns]
set -u
autoplay="$1"
install="$2"
turns="${3:-80}"
source "$(dirname "$0")/tool_test_common.sh"

"$autoplay" --install "$install" --user "$work/first" --map Highmoor_Vale --players 4 --seed 7 --report ai \
    --turns "$turns" --save-turn 20 >"$work/first.txt" 2>&1 || fail "the first game failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/first/Saves/AutoPlay_Turn20.sav" \
    --turns "$turns" --seed 7 --report ai >"$work/resumed.txt" 2>&1 || fail "the continued game failed"
grep '^ai: ' "$work/first.txt" | awk '$3 + 0 > 20' >"$work/first_later.txt"
grep '^ai: ' "$work/resumed.txt" | awk '$3 + 0 > 20' >"$work/resumed_later.txt"
[ -s "$work/first_later.txt" ] || fail "no ai lines after the save"
diff "$work/first_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game printed other ai lines"
grep -q 'AI-ERROR: ' "$work/resumed.txt" "$work/resumed/debug.err" && fail "an AI-ERROR line in the continued game"
echo "PASS"
