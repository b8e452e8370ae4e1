#!/bin/bash
# A new game on Highmoor Vale with four computer players: mapcheck counts
# the map's records per kind; autoplay prints the world's objects per kind
# after its creation and after turn zero. The map's shards and dungeons
# stand after creation, its minor faction plays, and what turn zero added
# of each kind is what its "Placed ..." lines say.
#   autoplay_placement_test.sh <autoplay> <mapcheck> <install folder>
set -u
autoplay="$1"
mapcheck="$2"
install="$3"
source "$(dirname "$0")/tool_test_common.sh"

"$mapcheck" --install "$install" --user "$work/check" Highmoor_Vale >"$work/mapcheck.txt" 2>&1 ||
    fail "mapcheck failed"
"$autoplay" --install "$install" --user "$work/game" --map Highmoor_Vale --players 4 --seed 11 --turns 2 \
    >"$work/autoplay.txt" 2>&1 || fail "the game failed"
grep -E "Placed|Placing" "$work/game/debug.err" >"$work/placed.txt"

# The number after "<name> " in a line.
count() {
    echo "$1" | grep -Eo "(: |, )$2 [0-9]+" | grep -Eo "[0-9]+$"
}
placed() {
    grep -Eo "$1" "$work/placed.txt" | grep -Eo "[0-9]+" | head -n "${2:-1}" | tail -n 1
}

records="$(grep -m1 'records: ' "$work/mapcheck.txt")"
created="$(grep -m1 '^after creation, map objects: ' "$work/autoplay.txt")"
created_start="$(grep -m1 '^after creation, start objects: ' "$work/autoplay.txt")"
zero="$(grep -m1 '^after turn zero, map objects: ' "$work/autoplay.txt")"
zero_start="$(grep -m1 '^after turn zero, start objects: ' "$work/autoplay.txt")"
[ -n "$records" ] && [ -n "$created" ] && [ -n "$zero" ] && [ -n "$created_start" ] && [ -n "$zero_start" ] ||
    fail "a count line is missing"

for kind in shards dungeons lairs; do
    [ "$(count "$created" "$kind")" = "$(count "$records" "$kind")" ] || fail "$kind after creation"
done
[ "$(count "$zero_start" "minor factions")" = "$(count "$records" "minor factions")" ] || fail "minor factions"

cities="$(placed 'Placed [0-9]+ map-start cities')"
improvements="$(grep -Eo 'map-start cities and [0-9]+ improvements' "$work/placed.txt" | grep -Eo '[0-9]+')"
camps="$(placed 'Placed [0-9]+ NPC camps')"
huts="$(placed 'Placed [0-9]+ starting point Goodie Huts')"
lairs="$(placed 'Placed [0-9]+ starting point Monster Lairs')"
[ "$cities" = "$(count "$records" cities)" ] || fail "the map's cities were not all made"
[ $(($(count "$zero_start" cities) - $(count "$created_start" cities))) = "$cities" ] || fail "cities after turn zero"
[ $(($(count "$zero" improvements) - $(count "$created" improvements))) = $((cities + improvements)) ] ||
    fail "improvements after turn zero"
[ $(($(count "$zero" huts) - $(count "$created" huts))) = $((camps + huts)) ] || fail "huts after turn zero"
[ $(($(count "$zero" lairs) - $(count "$created" lairs))) = "$lairs" ] || fail "lairs after turn zero"
grep -q "Placed 1 map-start NPCs" "$work/placed.txt" || fail "the map's NPC was not made"
grep -q "Placed 2 map-start creature groups of 5 units" "$work/placed.txt" || fail "the map's creatures were not made"
echo "PASS"
