#!/bin/bash
# autoplay --road plans a road on the tiny sample map, prints its tiles, cost
# and expansions, raises it to level 1 and keeps that level through a save
# and a load; a target off the map fails with exit code 1.
#   autoplay_road_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$autoplay" --install "$install" --user "$work/road" --map Tiny_Test --road 1,1,6,4 >"$work/road.txt" 2>&1 ||
    fail "the road could not be planned"
grep -Eq '^road 1,1 -> 6,4: [0-9]+ tiles, cost [0-9]+, expansions [0-9]+$' "$work/road.txt" || fail "no road line"
grep -Eq '^tiles: 1,1( [0-9]+,[0-9]+)* 6,4$' "$work/road.txt" || fail "the tiles do not run from start to goal"
grep -q '^road 0 level 1, tiles at level 1$' "$work/road.txt" || fail "the road was not raised to level 1"
grep -Eq '^loaded road 0 level 1, tiles at level 1, next road id [1-9]' "$work/road.txt" ||
    fail "the loaded game lost the road's level or id counter"

"$autoplay" --install "$install" --user "$work/far" --map Tiny_Test --road 1,1,500,500 >"$work/far.txt" 2>&1
[ $? -eq 1 ] || fail "a target off the map did not fail"
grep -q 'no path within the search limits' "$work/far.txt" || fail "no failure line"
echo "PASS"
