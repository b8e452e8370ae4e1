#!/bin/bash
# The generated map Marchlands: mapcheck loads it and proves its round trip;
# it has one main continent, a lake beside the sea, hills and forest, the
# objects random placement put on it, its map-start records, and eight or
# more start locations at least the minimum distance between cities apart;
# eight computer players, each on a start location of the map, play five
# turns on it without an "ERROR: " line.
#   marchlands_test.sh <mapcheck> <autoplay> <install folder>
set -u
mapcheck="$1"
autoplay="$2"
install="$3"
source "$(dirname "$0")/tool_test_common.sh"
map="$install/Data/Maps/Marchlands.xml"

"$mapcheck" --install "$install" --user "$work/check" Marchlands >"$work/mapcheck.txt" 2>&1 || fail "mapcheck failed"
grep -q "^mapcheck: 1 maps passed" "$work/mapcheck.txt" || fail "the map did not pass"

# The number after "<name> " in the records line.
records="$(grep -m1 'records: ' "$work/mapcheck.txt")"
count() { echo "$records" | grep -Eo "(: |, )$1 [0-9]+" | grep -Eo "[0-9]+$"; }
for kind in huts lairs hoards shards; do
    [ "$(count "$kind")" -gt 0 ] || fail "no $kind"
done
for expected in "minor factions 1" "wildlands 1" "quests 2" "NPCs 2"; do
    [ "$(count "${expected% *}")" = "${expected##* }" ] || fail "not $expected"
done
grep -Eq '^  continents: 1 ' "$work/mapcheck.txt" || fail "not one continent"
grep -Eq '^  water bodies: ([2-9]|[1-9][0-9]+) ' "$work/mapcheck.txt" || fail "no lake beside the sea"
grep -Eq '^  tiles by category: .*Mountain [1-9].*Forest [1-9]' "$work/mapcheck.txt" || fail "no hills or no forest"
grep -q 'NPC_Hero_Maelis' "$map" && grep -q 'NPC_Villain_Grusk' "$map" || fail "a champion of each allegiance"

# Chebyshev distance, as the generator spaces its start locations.
spacing="$(grep -Eo '<MinDistancesBetweenCities_TinyMap>[0-9]+' "$install/Data/OrvaneDefs.xml" | grep -Eo '[0-9]+$')"
starts="$(grep -Eo '<RandStartLoc>[0-9]+,[0-9]+' "$map" | grep -Eo '[0-9]+,[0-9]+')"
[ "$(echo "$starts" | wc -l)" -ge 8 ] || fail "fewer than 8 start locations"
closest="$(echo "$starts" | awk -F, '{ x[NR] = $1; y[NR] = $2 }
    END { best = 1000000; for (i = 1; i <= NR; ++i) for (j = i + 1; j <= NR; ++j) {
          dx = x[i] - x[j]; dy = y[i] - y[j]; if (dx < 0) dx = -dx; if (dy < 0) dy = -dy;
          d = dx > dy ? dx : dy; if (d < best) best = d }; print best }')"
[ -n "$spacing" ] && [ "$closest" -ge "$spacing" ] || fail "start locations $closest apart, cities need $spacing"

"$autoplay" --install "$install" --user "$work/game" --map Marchlands --players 8 --turns 5 --seed 1 \
    >"$work/autoplay.txt" 2>&1 || fail "the game failed"
! grep -q "ERROR: " "$work/autoplay.txt" || fail "the game logged an ERROR"
[ "$(grep -c 'Placing random resources near player at' "$work/game/debug.err")" = 8 ] ||
    fail "not every player was given a start tile"
# Each of the eight takes one of the map's start locations: none is left
# to a start drawn anywhere on the map.
! grep -q "Out of random starting points" "$work/game/debug.err" || fail "a player found no start location left"
echo "PASS"
