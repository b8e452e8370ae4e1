#!/bin/bash
# autoplay plays twelve turns on the Highmoor Vale sample map, whose records
# place every passive kind of map object, and saves the game when turn 10
# has started; a second run continues that save. The world must hold the
# map's objects after initialisation (every record made its object or a
# warning named the unknown type), and the continued game must print the
# same later turn lines (digests of the state, map-object counts included)
# and the same counts at the end as the uninterrupted one.
#   autoplay_map_objects_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$autoplay" --install "$install" --user "$work/full" --map Highmoor_Vale --players 2 --turns 12 --seed 5 \
    --save-turn 10 >"$work/full.txt" 2>&1 || fail "the uninterrupted game failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn10.sav" \
    --turns 12 >"$work/resumed.txt" 2>&1 || fail "the continued game failed"

first_counts="$(grep -m1 '^map objects: ' "$work/full.txt")"
[ -n "$first_counts" ] || fail "no map-object counts after initialisation"
for kind in "forests" "swamps" "huts" "lairs" "dungeons" "shards" "hoards" "props" "wildlands areas"; do
    echo "$first_counts" | grep -Eq "(: |, )$kind [1-9]" || fail "the map's $kind were not made"
done
# The sample data has NPC camp types for one allegiance and rating only: the
# turn-zero camps say that they fell short.
if grep -E "(ERROR|WARNING): " "$work/full/debug.err" | grep -Eiv "NPC camps" >"$work/warnings.txt"; then
    fail "the game logged errors or warnings"
fi

later_turns() {
    grep '^turn ' "$1" | sed 's/: [0-9]* ms,/:/' | awk '$2 + 0 > 10'
}
later_turns "$work/full.txt" >"$work/full_later.txt"
later_turns "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(wc -l <"$work/full_later.txt")" -ge 1 ] || fail "the uninterrupted game did not play past turn 10"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game differs"
diff <(grep '^at the end, ' "$work/full.txt") <(grep '^at the end, ' "$work/resumed.txt") >/dev/null ||
    fail "the continued game ends with other map objects"
echo "PASS"
