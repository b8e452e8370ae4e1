#!/bin/bash
# autoplay --faction: the first player leads a player's own faction read
# from the user folder (with its own race) and the game plays its turns; the
# other player leads a major faction of the data. An unknown faction cannot
# start a game.
#   autoplay_faction_test.sh <autoplay> <install folder> <fixture user folder>
set -u
autoplay="$1"
install="$2"
fixture="$3"
source "$(dirname "$0")/tool_test_common.sh"

cp -r "$fixture" "$work/user"
"$autoplay" --install "$install" --user "$work/user" --faction CustomFaction_Testers --players 2 --turns 2 \
    --seed 3 >"$work/game.txt" 2>&1 || fail "the game of the user's faction failed"
grep -qx 'start: player 0 faction CustomFaction_Testers "Testing Hills", race Race_Fixture_Tinkers, sovereign .*, options History_Farmhand' \
    "$work/game.txt" || fail "the first player does not lead the user's faction with its option"
grep -q "^turn 2 player 0 Testers: " "$work/game.txt" || fail "the user's faction did not play turn 2"
other="$(sed -n 's/^turn 2 player 1 \([^:]*\): .*/\1/p' "$work/game.txt")"
[ -n "$other" ] && [ "$other" != "Testers" ] || fail "the second player does not lead another faction"
grep -q "^outcome: " "$work/game.txt" || fail "the game did not end"
grep "ERROR: " "$work/user/debug.err" && fail "the game logged errors"

"$autoplay" --install "$install" --user "$work/none" --faction CustomFaction_Nobody --turns 1 \
    >"$work/unknown.txt" 2>&1 && fail "an unknown faction started a game"
grep -q "no faction 'CustomFaction_Nobody'" "$work/none/debug.err" || fail "the unknown faction is not told"
echo "PASS"
