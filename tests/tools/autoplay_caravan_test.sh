#!/bin/bash
# A caravan on the City Test sample map: the kingdom trains a trader and
# sends it to the neighbouring minor faction's city; on arrival a road joins
# the two cities and the route takes the caravan, whose walk home makes the
# home city's gold grow with the route's multiplier; it then walks the road
# back and forth, and the road gains a level from its trips. The game saved
# after turn 13 and continued prints the same route and city lines.
#   autoplay_caravan_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

# The trader is unit 15: the wandering champions' parties and the den's
# wolves come first (units 9 to 14).
cat >"$work/orders.txt" <<'SCRIPT'
1 found-kingdom 0 0 Westmarch
2 train 0 1 Trader
4 trade 0 15 0
SCRIPT

"$autoplay" --install "$install" --user "$work/full" --map City_Test --players 2 --turns 22 --seed 3 \
    --save-turn 13 --report cities --script "$work/orders.txt" >"$work/full.txt" 2>&1 ||
    fail "the game with a caravan failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn13.sav" \
    --turns 22 --report cities --script "$work/orders.txt" >"$work/resumed.txt" 2>&1 ||
    fail "the continued game failed"
grep -q '^script: turn 4: trade 0 15 0 posted$' "$work/full.txt" || fail "the caravan was not sent out"
if grep -E "(ERROR|WARNING): " "$work/full/debug.err" | grep -Eiv "NPC camp" >"$work/warnings.txt"; then
    fail "the game logged errors or warnings"
fi

# The route of the kingdom's city 1 to city 0, turn by turn:
# "<road tiles> <road level> <caravan x,y> <heading to> <multiplier>".
route() {
    sed -n "s/^route 1 -> 0: turn $1: road \([0-9]*\) tiles level \([0-9]*\), caravan 15 at \([0-9,]*\) to city \([0-9]*\), gold x\([0-9.]*\)\$/\1 \2 \3 \4 \5/p" \
        "$work/full.txt"
}
gold() {
    sed -n "s/^city 1: turn $1: owner 0, .*, gold \([0-9.-]*\) a turn, .*\$/\1/p" "$work/full.txt"
}
grep -q '^route 1 -> 0: turn [0-9]*: ' "$work/full.txt" || fail "no trade route was set up"
first="$(grep -m1 '^route 1 -> 0: turn ' "$work/full.txt" | sed 's/^route 1 -> 0: turn \([0-9]*\):.*/\1/')"
read -r tiles level _ heading multiplier <<<"$(route "$first")"
[ -n "${tiles:-}" ] || fail "the route has no road or caravan"
[ "$tiles" -gt 1 ] || fail "the road has no tiles"
[ "$heading" = 1 ] || fail "the caravan does not head home from the partner"
awk -v m="$multiplier" 'BEGIN { exit !(m > 1.0) }' || fail "the route does not multiply the gold"
before="$(gold $((first - 1)))"
after="$(gold "$first")"
awk -v a="$before" -v b="$after" 'BEGIN { exit !(b > a) }' || fail "the home city's gold does not show the route"
# Home and back: the caravan heads for the partner again, and the road grew.
grep -q '^route 1 -> 0: turn [0-9]*: road [0-9]* tiles level [1-9][0-9]*, caravan 15 at [0-9,]* to city 0, ' \
    "$work/full.txt" || fail "the caravan never came home, or the road never grew"
[ "$(grep '^route 1 -> 0: ' "$work/full.txt" | sed 's/.* to city \([0-9]*\),.*/\1/' | uniq | wc -l)" -ge 3 ] ||
    fail "the caravan does not walk the road back and forth"

later() {
    grep '^route 1 \|^city 1:' "$1" | awk '{ split($0, w, /[ :]+/); t = ($1 == "route") ? w[6] : w[4]; if (t + 0 > 13) print }'
}
later "$work/full.txt" >"$work/full_later.txt"
later "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(grep -c '^route ' "$work/full_later.txt")" -ge 5 ] || fail "no route lines after turn 13"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game's route differs"
echo "PASS"
