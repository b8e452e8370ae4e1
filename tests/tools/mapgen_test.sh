#!/bin/bash
# mapgen generates the same map twice from one seed (the same digest, a
# picture written) and another map from another seed; the 64 x 64 map has
# land, a coast, continents and a start location for every player and one
# more; --write saves it as a map file of the install; an unknown map type
# is refused with an "ERROR: " line.
#   mapgen_test.sh <mapgen> <install folder>
set -u
mapgen="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$mapgen" --install "$install" --user "$work/user" --type TinyMaps --style Continents --sectors 4x4 \
        --players 2 "$@" >"$work/$name.txt" 2>&1
}

run first --seed 5 --png "$work/first.png" || fail "the first run failed"
run second --seed 5 || fail "the second run failed"
run other --seed 6 || fail "the run with another seed failed"

digest() { grep '^hash ' "$work/$1.txt"; }
[ -n "$(digest first)" ] || fail "no digest printed"
[ "$(digest first)" = "$(digest second)" ] || fail "one seed gave two maps"
[ "$(digest first)" != "$(digest other)" ] || fail "two seeds gave one map"
[ -s "$work/first.png" ] || fail "no picture written"

for line in "Map Random Seed: 5" "	Sectors: 4 x 4" "	Tiles: 64 x 64" "Map Generation Complete" \
    "start locations: 3" "requested start locations: 3"; do
    grep -qF -- "$line" "$work/first.txt" || fail "no line '$line'"
done
grep -q '^  tiles by category: Land [1-9]' "$work/first.txt" || fail "the map has no land"
grep -Eq '^  tiles by category: .*Beach [1-9]' "$work/first.txt" || fail "the map has no coast"
grep -Eq '^  continents: [1-9]' "$work/first.txt" || fail "the map has no continent"

if "$mapgen" --install "$install" --user "$work/user" --type NoSuchMaps --style Continents --seed 5 \
    >"$work/unknown.txt" 2>&1; then
    fail "an unknown map type was accepted"
fi
grep -q '^ERROR: ' "$work/unknown.txt" || fail "an unknown map type gave no ERROR line"
# --write saves the map into the install's maps: an install whose "Data"
# lends every folder of the real one but a fresh "Maps".
mkdir -p "$work/install/Data/Maps"
for entry in "$install"/Data/*; do
    [ "$(basename "$entry")" = Maps ] || ln -s "$(realpath "$entry")" "$work/install/Data/$(basename "$entry")"
done
"$mapgen" --install "$work/install" --user "$work/user" --type TinyMaps --style Continents --sectors 4x4 \
    --players 2 --seed 5 --write Test_Map >"$work/write.txt" 2>&1 || fail "the run with --write failed"
written="$work/install/Data/Maps/Test_Map.xml"
[ -s "$written" ] || fail "no map file written"
[ "$(grep -c '<RandStartLoc>' "$written")" = 3 ] || fail "the start locations were not written"
grep -q '<DisplayName>Test Map</DisplayName>' "$written" || fail "no display name"
grep -q '<MapObjectData>' "$written" || fail "random placement put nothing on the map"
[ "$(grep '^hash ' "$work/write.txt")" = "$(digest first)" ] || fail "--write changed the map"
if "$mapgen" --install "$work/install" --user "$work/user" --type TinyMaps --style Continents --seed 5 \
    --write ../Escape >"$work/badname.txt" 2>&1; then
    fail "a map name with a folder part was accepted"
fi
[ ! -e "$work/install/Data/Escape.xml" ] || fail "a file was written outside the maps"
echo "PASS"
