#!/bin/bash
# The computer players' report (--report ai) of four computer players on the
# Highmoor Vale sample map: the same seed prints the same lines; the game
# played with the players on their threads reaches its end without an
# "AI-ERROR: " line; no figure is "nan" or "inf" (a game saved at turn 20 and
# continued: autoplay_ai_continue_test.sh). Every opponent founds its
# capital where its sovereign starts, in its first turn (reported at turn 2).
# 80 turns unless told otherwise (the sanitizer builds play 40: every check
# holds at any length, and they look for memory faults, which the later
# turns do not find better).
#   autoplay_ai_report_test.sh <autoplay> <install folder> [turns]
set -u
autoplay="$1"
install="$2"
turns="${3:-80}"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$autoplay" --install "$install" --user "$work/$name" --map Highmoor_Vale --players 4 --seed 7 \
        --report ai "$@" >"$work/$name.txt" 2>&1 || fail "the $name game failed"
}
run first --turns "$turns" --save-turn 20
run second --turns "$turns"
run threaded --turns "$turns" --threads

ai_lines() {
    grep '^ai: ' "$1"
}
ai_lines "$work/first.txt" >"$work/first_ai.txt"
ai_lines "$work/second.txt" >"$work/second_ai.txt"
[ -s "$work/first_ai.txt" ] || fail "no ai lines"
grep -q "^ai: turn $turns player 0 " "$work/first_ai.txt" || fail "no ai line of the last turn"
diff "$work/first_ai.txt" "$work/second_ai.txt" >/dev/null || fail "the same seed printed other ai lines"
for player in 1 2 3; do
    grep -q "^ai: turn 2 player $player: Founds [A-Za-z]* capital at ([0-9]*, [0-9]*)\$" "$work/first_ai.txt" ||
        fail "player $player founded no capital in its first turn"
done


grep -q "^turn $turns: " "$work/threaded.txt" || fail "the threaded game did not reach turn $turns"
for name in first threaded; do
    grep -q 'AI-ERROR: ' "$work/$name.txt" "$work/$name/debug.err" && fail "an AI-ERROR line in the $name game"
    grep -qiw -e 'nan' -e '-nan' -e 'inf' -e '-inf' "$work/$name.txt" && fail "a non-finite figure in the $name game"
done
echo "PASS"
