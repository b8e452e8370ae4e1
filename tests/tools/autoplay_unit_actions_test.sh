#!/bin/bash
# autoplay --script gives units their actions as the action bar does: on the
# City Test map the capital trains two pioneers; the first may not found a
# town beside the capital (refused with its reason), is sent away and
# raises an outpost there, and is used up by it; the second fortifies,
# leaves its fortification and is disbanded; the sovereign may not be
# disbanded.
#   autoplay_unit_actions_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

# The pioneers are units 15 and 17: the wandering champions' parties and
# the den's wolves come first (units 9 to 14), and computer player 1's own
# first pioneer, trained for the city sites its grassland offers, is unit
# 16. The first pioneer raises its outpost south-west of the capital, in
# land no one holds yet.
cat >"$work/orders.txt" <<'SCRIPT'
1 found-kingdom 0 0 Westmarch
2 train 0 1 Pioneer
2 train 0 1 Pioneer
2 disband 0 0
6 eject 0 1
6 report 0
7 build-town 0 15
7 cheat teleport 1 20 15
8 found-outpost 0 15
9 fortify 0 17
10 fortify 0 17
10 disband 0 17
11 report 0
SCRIPT

"$autoplay" --install "$install" --user "$work/game" --map City_Test --players 2 --turns 11 --seed 3 \
    --script "$work/orders.txt" >"$work/game.txt" 2>&1 || fail "the game with unit actions failed"
if grep -E "ERROR: " "$work/game/debug.err" >"$work/errors.txt"; then
    fail "the game logged errors"
fi
for order in "found-outpost 0 15" "fortify 0 17" "disband 0 17"; do
    grep -q "^script: turn [0-9]*: $order posted\$" "$work/game.txt" || fail "not posted: $order"
done
[ "$(grep -c '^script: turn [0-9]*: fortify 0 17 posted$' "$work/game.txt")" -eq 2 ] ||
    fail "the pioneer did not fortify and leave its fortification"
for order in "disband 0 0" "build-town 0 15"; do
    grep -q "^script: turn [0-9]*: $order refused: .\+\$" "$work/game.txt" || fail "not refused with a reason: $order"
done
grep -q '^script: turn 6: player 0: alive, cities 1, units 2,' "$work/game.txt" || fail "the pioneers were not trained"
grep -q '^script: turn 11: player 0: alive, cities 1, units 0,' "$work/game.txt" ||
    fail "the pioneers were neither used up nor disbanded"
# The capital's hub at turn 6, then the outpost beside it: player 0's own
# improvements (the computer player builds its own meanwhile).
improvements() {
    sed -n "s/^script: turn $1: player 0: alive, .*, improvements \([0-9]*\), .*/\1/p" "$work/game.txt"
}
before="$(improvements 6)"
after="$(improvements 11)"
[ "$before" = 1 ] && [ "$after" = 2 ] || fail "no outpost was raised ($before, then $after)"
echo "PASS"
