#!/bin/bash
# autoplay plays five turns on the City Test sample map: the map and the
# city sample data load without errors or warnings (the sample data's NPC
# camps, of one allegiance and rating only, may fall short), and the map's
# hoard, shard, guarded den and dungeon are made.
#   autoplay_city_map_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$autoplay" --install "$install" --user "$work/game" --map City_Test --players 2 --turns 5 --seed 3 \
    >"$work/game.txt" 2>&1 || fail "the game on City_Test failed"
if grep -E "(ERROR|WARNING): " "$work/game/debug.err" | grep -Eiv "NPC camp" >"$work/warnings.txt"; then
    fail "the game logged errors or warnings"
fi
counts="$(grep -m1 '^map objects: ' "$work/game.txt")"
[ -n "$counts" ] || fail "no map-object counts after initialisation"
for kind in "huts" "dungeons" "shards" "hoards"; do
    echo "$counts" | grep -Eq "(: |, )$kind [1-9]" || fail "the map's $kind were not made"
done
grep -q '^turn 5: ' "$work/game.txt" || fail "the game did not reach turn 5"
echo "PASS"
