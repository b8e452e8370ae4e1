#!/bin/bash
# Computer players on a sample map: a game saved at a turn and continued
# prints the same computer-player lines (--report ai) and the same turn lines
# for the later turns as the uninterrupted game. By default four players on
# Highmoor Vale, seed 2, saved at turn 20 and played to turn 80 (seed 7's
# continued game, since each player starts on the map's own point, loses a
# unit by turn 23).
#   autoplay_ai_continue_test.sh <autoplay> <install folder> [turns] [map] [players] [seed] [save turn]
set -u
autoplay="$1"
install="$2"
turns="${3:-80}"
map="${4:-Highmoor_Vale}"
players="${5:-4}"
seed="${6:-2}"
saved="${7:-20}"
source "$(dirname "$0")/tool_test_common.sh"

"$autoplay" --install "$install" --user "$work/first" --map "$map" --players "$players" --seed "$seed" \
    --report ai --turns "$turns" --save-turn "$saved" >"$work/first.txt" 2>&1 || fail "the first game failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/first/Saves/AutoPlay_Turn$saved.sav" \
    --turns "$turns" --report ai >"$work/resumed.txt" 2>&1 || fail "the continued game failed"
# The turn lines carry each player's territory; their time is left out.
later() {
    grep -E '^(ai: turn|turn) ' "$1" | sed -E 's/^turn ([0-9]+): [0-9]+ ms,/turn \1:/' |
        awk -v saved="$saved" '{ turn = ($1 == "ai:") ? $3 : $2; if (turn + 0 > saved) print }'
}
later "$work/first.txt" >"$work/first_later.txt"
later "$work/resumed.txt" >"$work/resumed_later.txt"
[ -s "$work/first_later.txt" ] || fail "no lines after the save"
diff "$work/first_later.txt" "$work/resumed_later.txt" >"$work/difference.log" ||
    fail "the continued game printed other lines: $(head -4 "$work/difference.log")"
grep -q 'AI-ERROR: ' "$work/resumed.txt" "$work/resumed/debug.err" && fail "an AI-ERROR line in the continued game"
echo "PASS"
