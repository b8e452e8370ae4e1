#!/bin/bash
# autoplay plays a game of three computer players on the tiny sample map and
# saves it when turn 3 has started; a second run continues that save without
# the seed, a third with another one. The turns after the save must come out
# as in the uninterrupted game (the turn lines and the players' lines
# compared without the milliseconds), and the log must hold the world's
# end-of-turn lines.
#   autoplay_resume_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$autoplay" --install "$install" --user "$work/full" --map Tiny_Test --players 3 --turns 6 --seed 11 \
    --save-turn 3 >"$work/full.txt" 2>&1 || fail "the uninterrupted game failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn3.sav" \
    --turns 6 >"$work/resumed.txt" 2>&1 || fail "the continued game failed"
# The save keeps the game's seed and random state: a seed given on the
# command line changes nothing but a warning.
"$autoplay" --install "$install" --user "$work/reseeded" --load "$work/full/Saves/AutoPlay_Turn3.sav" \
    --turns 6 --seed 99 >"$work/reseeded.txt" 2>&1 || fail "the continued game given another seed failed"
grep -q '^WARNING: autoplay: --seed 99 is not used' "$work/reseeded.txt" || fail "the unused seed was not warned about"

# The turn lines after the save, without the milliseconds.
later_turns() {
    grep '^turn ' "$1" | sed 's/: [0-9]* ms,/:/' | awk '$2 + 0 > 3'
}
later_turns "$work/full.txt" >"$work/full_later.txt"
later_turns "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(grep -c "^turn [0-9]*: " "$work/full_later.txt")" -eq 3 ] || fail "the uninterrupted game did not play turns 4 to 6"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game differs"
later_turns "$work/reseeded.txt" >"$work/reseeded_later.txt"
diff "$work/full_later.txt" "$work/reseeded_later.txt" >/dev/null || fail "the continued game given another seed differs"
grep -q '^outcome: ' "$work/resumed.txt" || fail "no outcome line"
grep -q -- '- Ending Turn 5 -' "$work/full/debug.err" || fail "debug.err lacks the world's end-of-turn lines"
grep -q "GAME OVER" "$work/full/debug.err" || fail "the game did not end through the turn limit"
[ -s "$work/resumed/Saves/AutoPlay.sav" ] || fail "the game was not saved at the end"
echo "PASS"
