#!/bin/bash
# autoplay plays nine turns on the City Test sample map: the map and the
# city sample data load without errors or warnings (the sample data's NPC
# camps, of one allegiance and rating only, may fall short), and the map's
# hoard, shard, guarded den and dungeon are made. The sovereign founds the
# kingdom; the city grows and levels up, builds two queued crofts, trains a
# squad of four that enters the city and is sent out again, and rushes once.
# The game saved after turn 6 and continued prints the same city lines and
# turn digests.
#   autoplay_city_map_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

cat >"$work/orders.txt" <<'SCRIPT'
1 found-kingdom 0 0 Westmarch
2 queue 0 1 Croft 7 12
2 train 0 1 Militia 4
2 queue 0 1 Croft 6 11
3 rush 0 1
6 eject 0 1
SCRIPT

"$autoplay" --install "$install" --user "$work/game" --map City_Test --players 2 --turns 9 --seed 3 \
    --save-turn 6 --report cities --script "$work/orders.txt" >"$work/game.txt" 2>&1 ||
    fail "the game on City_Test failed"
if grep -E "(ERROR|WARNING): " "$work/game/debug.err" | grep -Eiv "NPC camp" >"$work/warnings.txt"; then
    fail "the game logged errors or warnings"
fi
counts="$(grep -m1 '^map objects: ' "$work/game.txt")"
[ -n "$counts" ] || fail "no map-object counts after initialisation"
for kind in "huts" "dungeons" "shards" "hoards"; do
    echo "$counts" | grep -Eq "(: |, )$kind [1-9]" || fail "the map's $kind were not made"
done
grep -q '^turn 9: ' "$work/game.txt" || fail "the game did not reach turn 9"
for order in "found-kingdom 0 0 Westmarch" "queue 0 1 Croft 7 12" "train 0 1 Militia 4" \
    "queue 0 1 Croft 6 11" "rush 0 1" "eject 0 1"; do
    grep -q "^script: turn [0-9]: $order posted\$" "$work/game.txt" || fail "not posted: $order"
done

# The kingdom's city, turn by turn: "<population> <level> <queue> <training> <stationed>".
city() {
    sed -n "s/^city 1: turn $1: owner 0, population \([0-9.]*\), level \([0-9]*\), .*, queue \([0-9]*\), training \([0-9]*\).*, stationed \([0-9]*\)\$/\1 \2 \3 \4 \5/p" \
        "$work/game.txt"
}
read -r pop2 level2 queue2 _ _ <<<"$(city 2)"
read -r pop9 level9 queue9 _ _ <<<"$(city 9)"
[ -n "${pop2:-}" ] && [ -n "${pop9:-}" ] || fail "no lines for the kingdom's city"
awk -v a="$pop2" -v b="$pop9" 'BEGIN { exit !(b > a) }' || fail "the city did not grow"
[ "$level9" -gt "$level2" ] || fail "the city did not level up"
[ "$queue9" -eq 0 ] || fail "the queued crofts were not built"
grep -q '^city 1: turn 3: .*, queue 2, training 1 (Militia [0-9.]*/4.0), stationed 0$' "$work/game.txt" ||
    fail "the crofts and the squad were not queued"
grep -q '^city 1: turn [45]: .*, training 0, stationed 1$' "$work/game.txt" || fail "the squad did not enter the city"
grep -q '^city 1: turn 7: .*, stationed 0$' "$work/game.txt" || fail "the squad was not sent out"

# The game saved after turn 6 and continued prints the same lines.
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/game/Saves/AutoPlay_Turn6.sav" \
    --turns 9 --report cities --script "$work/orders.txt" >"$work/resumed.txt" 2>&1 ||
    fail "the continued game on City_Test failed"
later() {
    grep '^turn [789]: \|^city [0-9]*: turn [789]: ' "$1" | sed 's/: [0-9]* ms,/:/'
}
later "$work/game.txt" >"$work/game_later.txt"
later "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(grep -c '^city ' "$work/game_later.txt")" -ge 3 ] || fail "no city lines after turn 6"
diff "$work/game_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game differs"
echo "PASS"
