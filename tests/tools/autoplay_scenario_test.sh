#!/bin/bash
# A scripted game on the City Test sample map in which every kind of unit
# takes its part: both players found their cities; the sovereign buys a
# spear and a healing draught in its own land, wears the spear and drinks
# the draught; the sovereign recruits the wandering champion with his
# party; a trained militia joins the sovereign's army; the champion fights
# the wolves guarding their den in quick battles (two attacks wear them
# down), takes the den and its treasure, rises a level and takes a perk of
# his offer (only one);
# a caravan walks to the other player's city, a road joins the two cities
# and the home city's gold shows the route, then it walks home and out
# again and the road gains a level. Saved after turn 8 and continued, the
# game prints the unit, city and route lines and the digests of the
# uninterrupted game for the turns after 8.
#   autoplay_scenario_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

# Seed 5: whether the den's guards spawn is rolled at the start, and at
# seed 3 they do not since each player starts on the map's own point.
TURNS=36
# A new game unless the arguments load one, which keeps its own map, players
# and seed.
play() {
    local run="$1" turns="$2" game=(--map City_Test --players 2 --seed 5)
    shift 2
    [[ " $* " == *" --load "* ]] && game=()
    "$autoplay" --install "$install" --user "$work/$run" "${game[@]}" --turns "$turns" \
        --report units --report cities --script "$work/orders.txt" "$@" >"$work/$run.txt" 2>&1 ||
        fail "the game ($run) failed"
}
# The id of the unit of a type (a pattern) and owner on a turn's line.
unit_id() {
    sed -n "s/^unit \([0-9]*\): turn $2: $1, owner $3, .*/\1/p" "$work/$4.txt" | head -n 1
}
city_id() {
    sed -n "s/^city \([0-9]*\): turn $1: owner $2, .*/\1/p" "$work/$3.txt" | head -n 1
}

# Object ids shift when the sample data gains units: each is read from the
# game's own report at the start, by a run of the script written so far
# (the same seed plays the same game).
: >"$work/orders.txt"
play ids_start 2
sovereign="$(unit_id 'Sovereign_[A-Za-z_]*' 2 0 ids_start)"
rival="$(unit_id 'Sovereign_[A-Za-z_]*' 2 1 ids_start)"
champion="$(unit_id NPC_Hero_Tobin 2 '[0-9]*' ids_start)"
[ -n "$sovereign" ] && [ -n "$rival" ] && [ -n "$champion" ] || fail "the sovereigns or the champion are missing"

# Each sovereign founds its kingdom where it starts, on the map's own
# start of its player.
cat >"$work/orders.txt" <<SCRIPT
1 found-kingdom 0 $sovereign Westmarch
1 found-kingdom 1 $rival Aldenhold
1 recruit 0 $champion
SCRIPT
play ids_city 2
home="$(city_id 2 0 ids_city)"
[ -n "$home" ] || fail "player 0 founded no city"

# The fight at the den ends the champion's walk beside it: he is sent on.
cat >>"$work/orders.txt" <<SCRIPT
2 move 0 $champion 14 18
2 buy 0 $sovereign Item_AshSpear
2 buy 0 $sovereign Item_HealingDraught
2 train 0 $home Trader
2 train 0 $home Militia
3 equip 0 $sovereign Item_AshSpear
3 use-item 0 $sovereign Item_HealingDraught
5 move 0 $champion 14 18
SCRIPT
play ids_trained 6
caravan="$(unit_id Trader 6 0 ids_trained)"
militia="$(unit_id Militia 6 0 ids_trained)"
partner="$(city_id 6 1 ids_trained)"
[ -n "$caravan" ] && [ -n "$militia" ] || fail "the city trained no caravan or militia"
[ -n "$partner" ] || fail "player 1 founded no city"

# The caravan sets out before and after the save, so that the continued
# game starts with no unit half-way through a walk: that is not saved. Each
# attack on the den ends the champion's walk beside it; he is sent on until
# the den is his, after the save, and takes his perk there.
cat >>"$work/orders.txt" <<SCRIPT
6 join 0 $militia $sovereign
7 move 0 $champion 14 18
9 move 0 $champion 14 18
9 trade 0 $caravan $partner
11 perk 0 $champion
13 perk 0 $champion
SCRIPT
play full "$TURNS" --save-turn 8
play resumed "$TURNS" --load "$work/full/Saves/AutoPlay_Turn8.sav"
if grep "ERROR: " "$work/full/debug.err" >"$work/errors.txt"; then
    fail "the game logged errors"
fi
for order in "found-kingdom 0 $sovereign" "found-kingdom 1 $rival" "recruit 0 $champion" \
    "buy 0 $sovereign Item_AshSpear" "equip 0 $sovereign" "use-item 0 $sovereign" "join 0 $militia" \
    "trade 0 $caravan" "perk 0 $champion"; do
    grep -q "^script: turn [0-9]*: $order.* posted\$" "$work/full.txt" || fail "not posted: $order"
done

line() {
    grep -m1 "^unit $1: turn $2: " "$work/full.txt"
}
# The recruited champion and his wolf changed sides.
line "$champion" 2 | grep -q ", owner 0, " || fail "the champion was not recruited"
# The spear and the draught were bought, then the spear worn and the
# draught drunk.
line "$sovereign" 3 | grep -q 'items \[Item_AshSpear,Item_HealingDraught\]' || fail "the items were not bought"
line "$sovereign" 4 | grep -q 'items \[\], worn \[[^]]*Item_AshSpear' || fail "the spear is not worn or the draught left"
# One army, led by the sovereign.
line "$militia" 7 | grep -q ", army $sovereign, " || fail "the militia did not join the sovereign's army"
line "$sovereign" 7 | grep -q ", army $sovereign, " || fail "the sovereign leads no army"

# The den: its guards fought the champion and are gone, the den is taken,
# and its treasure raised him a level, with one perk to take.
grep -q "Battle: .* (ID:$champion) is attacking " "$work/full/debug.err" || fail "no battle at the den"
grep -q '^after turn zero, map objects: .*, lairs 1, ' "$work/full.txt" || fail "no den at the start"
grep -q '^at the end, map objects: .*, lairs 0, ' "$work/full.txt" || fail "the den was not taken"
grep -q "^unit $champion: turn [0-9]*: NPC_Hero_Tobin, owner 0, tile 14,18, level 2 " "$work/full.txt" ||
    fail "the champion did not rise a level at the den"
grep -q "^script: turn 13: perk 0 $champion refused: unit $champion has no perk to choose\$" "$work/full.txt" ||
    fail "the perk was not taken, or a second one was offered"

# The caravan's route of the home city to the rival's city, turn by turn:
# "<road tiles> <road level> <caravan x,y> <heading to> <multiplier>".
route() {
    sed -n "s/^route $home -> $partner: turn $1: road \([0-9]*\) tiles level \([0-9]*\), caravan $caravan at \([0-9,]*\) to city \([0-9]*\), gold x\([0-9.]*\)\$/\1 \2 \3 \4 \5/p" \
        "$work/full.txt"
}
gold() {
    sed -n "s/^city $home: turn $1: owner 0, .*, gold \([0-9.-]*\) a turn, .*\$/\1/p" "$work/full.txt"
}
first="$(grep -m1 "^route $home -> $partner: turn " "$work/full.txt" | sed 's/^route [0-9]* -> [0-9]*: turn \([0-9]*\):.*/\1/')"
[ -n "$first" ] || fail "no trade route to the rival's city"
read -r tiles _ _ heading multiplier <<<"$(route "$first")"
[ -n "${tiles:-}" ] && [ "$tiles" -gt 1 ] || fail "no road joins the two cities"
[ "$heading" = "$home" ] || fail "the caravan does not head home from the rival's city"
awk -v m="$multiplier" 'BEGIN { exit !(m > 1.0) }' || fail "the route does not multiply the gold"
awk -v a="$(gold $((first - 1)))" -v b="$(gold "$first")" 'BEGIN { exit !(b > a) }' ||
    fail "the home city's gold does not show the route"
grep -q "^route $home -> $partner: turn [0-9]*: road [0-9]* tiles level [1-9][0-9]*, caravan $caravan at [0-9,]* to city $partner, " \
    "$work/full.txt" || fail "the caravan never came home, or the road never grew"

# The continued game prints what the uninterrupted one printed after turn
# 8: unit, city and route lines, and each turn's digest.
later() {
    sed -n 's/^\(turn [0-9]*\): [0-9]* ms, /\1: /p; /^\(unit\|city\|route\) /p' "$1" |
        awk '{ split($0, w, /[ :]+/); t = ($1 == "turn") ? w[2] : ($1 == "route") ? w[6] : w[4]; if (t + 0 > 8) print }'
}
later "$work/full.txt" >"$work/full_later.txt"
later "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(grep -c "^turn " "$work/full_later.txt")" -eq $((TURNS - 8)) ] || fail "the turns after 8 are missing"
diff "$work/full_later.txt" "$work/resumed_later.txt" >"$work/diff.txt" || fail "the continued game differs"
echo "PASS"
