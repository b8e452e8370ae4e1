#!/bin/bash
# tilecheck terrain prints the sample terrain types as the game resolved
# them: bans in the name and category forms with their distances on both
# sides, must-border rules, props and tactical maps with seeded draws that
# repeat for a seed; an unknown command prints the usage and exits 2.
#   tilecheck_terrain_test.sh <tilecheck> <install folder>
set -u
tilecheck="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$tilecheck" --install "$install" --log "$work/log" terrain >"$work/all.txt" 2>&1 || fail "terrain failed"
"$tilecheck" --install "$install" --log "$work/log" terrain >"$work/again.txt" 2>&1 || fail "the second run failed"
cmp -s "$work/all.txt" "$work/again.txt" || fail "one seed drew twice differently"

for line in "terrain types: 24" \
    "  cannot border [14] MountainRange  distance 3/3" \
    "  cannot border [13] Submerged  distance 3/3" \
    "  cannot border [16] HillsTerrain  distance 2/2" \
    "  cannot border category Chasm  distance 2" \
    "  cannot border [6] Terrain_Township  distance 2/2" \
    "  must border [19] SwampTerrain" \
    "  must border [18] River" \
    "  must border category Water" \
    "  modifier Swamp_Peat  Resource TileYieldMaterials 1.0000" \
    "    props: Prop_Fern 3, Prop_Stump 1, Prop_Shrub 2, Prop_Lantern 1" \
    "    prop draw (seed 1): Prop_Lantern, Prop_Fern, Prop_Lantern, Prop_Shrub, Prop_Stump" \
    "    tactical maps: T_Generic_01, Tactical_Woodland_Clearing, Tactical_Woodland_Ridge"; do
    grep -qxF -- "$line" "$work/all.txt" || fail "no line '$line'"
done
grep -q "^  environment Grassland (SwampTerrain_Grassland) .* grants yields yes  resource yields yes$" \
    "$work/all.txt" || fail "the green swamp yields nothing"
grep -q "^  environment Barren (SwampTerrain_Barren) .* grants yields no  resource yields no$" \
    "$work/all.txt" || fail "the barren swamp yields"

"$tilecheck" --install "$install" --log "$work/log" terrain Terrain_Woodland --seed 3 --draws 4 \
    >"$work/one.txt" 2>&1 || fail "one type failed"
[ "$(grep -c '^\[' "$work/one.txt")" = 1 ] || fail "a named type printed others"
grep -qxF "    prop draw (seed 3): Prop_Lantern, Prop_Fern, Prop_Shrub, Prop_Shrub" "$work/one.txt" ||
    fail "the seeded prop draw changed"

"$tilecheck" --install "$install" --log "$work/log" terrain NoSuchTerrain >"$work/missing.txt" 2>&1 &&
    fail "an unknown terrain type was accepted"
grep -q '^ERROR: ' "$work/missing.txt" || fail "an unknown terrain type gave no ERROR line"
"$tilecheck" --install "$install" --log "$work/log" nosuch >"$work/unknown.txt" 2>&1
[ $? = 2 ] || fail "an unknown command did not exit 2"
grep -q '^usage: ' "$work/unknown.txt" || fail "an unknown command printed no usage"
echo "PASS"
