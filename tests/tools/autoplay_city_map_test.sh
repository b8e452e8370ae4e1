#!/bin/bash
# autoplay plays five turns on the City Test sample map: the map and the
# city sample data load without errors or warnings (the sample data's NPC
# camps, of one allegiance and rating only, may fall short), and the map's
# hoard, shard, guarded den and dungeon are made; a city trains a unit, and
# the game saved after turn 3 and continued carries the unit in training.
#   autoplay_city_map_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

# The sovereign founds city 1; it trains a squad of Militia (four troops);
# its rush is refused for a reason (rushing comes with a technology the
# game does not reach in five turns); its stationed units are sent out.
cat >"$work/orders.txt" <<'SCRIPT'
1 found-kingdom 0 0 Westmarch
2 train 0 1 Militia 4
3 rush 0 1
4 eject 0 1
SCRIPT

"$autoplay" --install "$install" --user "$work/game" --map City_Test --players 2 --turns 5 --seed 3 \
    --save-turn 3 --report cities --script "$work/orders.txt" >"$work/game.txt" 2>&1 ||
    fail "the game on City_Test failed"
if grep -E "(ERROR|WARNING): " "$work/game/debug.err" | grep -Eiv "NPC camp" >"$work/warnings.txt"; then
    fail "the game logged errors or warnings"
fi
counts="$(grep -m1 '^map objects: ' "$work/game.txt")"
[ -n "$counts" ] || fail "no map-object counts after initialisation"
for kind in "huts" "dungeons" "shards" "hoards"; do
    echo "$counts" | grep -Eq "(: |, )$kind [1-9]" || fail "the map's $kind were not made"
done
grep -q '^turn 5: ' "$work/game.txt" || fail "the game did not reach turn 5"
grep -q '^script: turn 2: train 0 1 Militia 4 posted$' "$work/game.txt" || fail "the training was not posted"
grep -q '^city 1: turn 3: owner 0, .*, training 1 (Militia [0-9.]*/[0-9.]*), ' "$work/game.txt" ||
    fail "the city does not train the Militia"
grep -q '^script: turn 3: rush 0 1 refused: .\+$' "$work/game.txt" || fail "the rush was neither made nor refused"
grep -q '^script: turn 4: eject 0 1 posted$' "$work/game.txt" || fail "the units were not sent out"

# The game saved after turn 3 and continued prints the same city lines.
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/game/Saves/AutoPlay_Turn3.sav" \
    --turns 5 --seed 3 --report cities --script "$work/orders.txt" >"$work/resumed.txt" 2>&1 ||
    fail "the continued game on City_Test failed"
later() {
    grep '^city [0-9]*: turn [45]: ' "$1"
}
[ "$(later "$work/game.txt" | grep -c 'training 1 (Militia')" -eq 2 ] || fail "the training did not go on"
diff <(later "$work/game.txt") <(later "$work/resumed.txt") >/dev/null || fail "the continued game's cities differ"
echo "PASS"
