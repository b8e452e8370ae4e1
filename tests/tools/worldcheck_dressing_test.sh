#!/bin/bash
# worldcheck draws what stands on the tiles of a game on Graphics_Test
# (player 0 the local human, seed 1, two turns played, every tile
# explored) at the world map view's levels of detail: the tile designs as
# merged graphics, the cloth map's icons, the path line of a unit ordered
# three tiles on, and the clouds. Seven pictures match their references
# by pngcompare at its defaults: the oblique view with the path line, the
# cloth map with and without its tile-yield billboards, a far view from
# straight above (the designs' levels of detail faded), the oblique view
# brought near (its eye at a height of 850) with the path line and the
# hamlet's leaves, and the graphics thread's near view, once as drawn and
# once after a lost device's restore; the near view with shader
# instancing (shader model 2) matches it at a tolerance of 16. The
# hamlet's tree draws its leaves in the near view, close enough for their
# level, and none at the oblique view's distance. The level-of-detail
# sweep prints every container's level value and its children's
# transparency per step (the pedestrians on there, off elsewhere) in to
# the view's nearest zoom; the report counts the
# dressing's instances, and the graphics thread's run the same ground
# decals and leaves as the near view. A data folder with a design's model
# and an icon atlas missing warns of each and draws the rest. Another
# player's hamlets on the edge of the local player's turn-zero sight draw
# with the transparency mask's cell of their tile's fog edge (7 east of the
# sight, 1 west), one on unexplored land and a goodie hut there are not
# drawn (hidden, cell 13). Good runs
# log no "ERROR: " line; bad values of the options are refused with an
# "ERROR: " line and exit code 2. With SUNDERMOOR_RECORD_PNG=1 the first
# five pictures become the references (the graphics thread's are compared
# with the near view's).
# Usage: worldcheck_dressing_test.sh WORLDCHECK PNGCOMPARE DATA REFERENCES
set -u
worldcheck=$1
compare=$2
data=$3
references=$4
source "$(dirname "$0")/../program/program_test_common.sh"
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
size=640x480
# The first human unit, on the start tile 13,8, goes to 16,10.
path=(--path-unit 0 16,10)
# Near enough for the tree's leaves, whose level of detail the oblique
# view's eye is too far for.
near=(--view oblique --camera-height 850 "${path[@]}")

shared_options=(--map Graphics_Test --players 2 --seed 1 --turns 2 --size $size --explore all)
picture=dressing.png
source "$(dirname "$0")/worldcheck_test_common.sh"
# The runs draw a copy of the data whose Graphics_Test holds the sample
# hamlet (an improvement of the player's, drawn from the tile design
# TD_Hamlet) beside the start tile; the other tests' pictures stay without it.
cp -r "$data" "$work/hamlet-data"
sed -i 's|</OrvaneMap>|\t<Improvement>12,9,,Improvement_Hamlet,0,0,-1,-1,1,12,9,15</Improvement>\n</OrvaneMap>|' \
    "$work/hamlet-data/Data/Maps/Graphics_Test.xml"
# A second copy: three hamlets of the other player's about the start, the
# first two on the edge of the turn-zero sight, the third beyond it.
cp -r "$data" "$work/edge-data"
sed -i 's|</OrvaneMap>|\t<Improvement>15,8,,Improvement_Hamlet,1,0,-1,-1,1,15,8,15</Improvement>\n\t<Improvement>11,8,,Improvement_Hamlet,1,0,-1,-1,1,11,8,15</Improvement>\n\t<Improvement>13,11,,Improvement_Hamlet,1,0,-1,-1,1,13,11,15</Improvement>\n</OrvaneMap>|' \
    "$work/edge-data/Data/Maps/Graphics_Test.xml"
install_for() {
    case "$1" in
    broken) echo "$work/broken-data" ;;
    edge) echo "$work/edge-data" ;;
    *) echo "$work/hamlet-data" ;;
    esac
}
skip_judging() { [ "$1" = broken ]; }

wave "oblique:--view oblique ${path[*]} --report" "cloth:--view oblique --cloth-map --report" \
    "yields:--view oblique --cloth-map --tile-yields --report"
wave "far:--view top --camera-height 5000 --pedestrians --lod-sweep --report" "near:${near[*]} --report" \
    "thread:${near[*]} --gfxthread --report" \
    "threadlost:${near[*]} --gfxthread --lose-device-at 2" \
    "sm2:${near[*]} --shader-model 2" \
    "farthread:--view top --camera-height 5000 --pedestrians --gfxthread --report" \
    "edge:--view oblique --turns 0 --explore start --report"

# The sample hamlet: one merged graphic of its merged props, with its
# turned wall, tree and walker as children. The tree's leaves sway in the
# near view; the oblique view's eye is too far for their level of detail.
grep -qE "^dressing: design TD_Hamlet: 1 graphics, 2 merged objects, [1-9][0-9]* children" "$work/oblique.txt" ||
    fail "oblique: the hamlet is not one merged graphic with children"
grep -qE "^dressing: leaf batch .*: [1-9][0-9]* instances" "$work/near.txt" || fail "near: no leaves"
grep -q "^dressing: leaf batch " "$work/oblique.txt" || fail "oblique: the tree has no leaf batch"
grep -qE "^dressing: leaf batch .*: [1-9][0-9]* instances" "$work/oblique.txt" &&
    fail "oblique: leaves drawn beyond their level of detail"
# The path line: the unit's path planned, its dots in the shared batch.
grep -q "^worldcheck: unit 0 ordered to tile 16,10: path planned, [1-9][0-9]* steps" "$work/oblique.txt" ||
    fail "oblique: unit 0 planned no path to 16,10"
grep -qE "^dressing: path-line batch .*: [1-9][0-9]* instances" "$work/oblique.txt" ||
    fail "oblique: the path line drew no dots"
grep -q "^dressing: path lines of owner 0," "$work/oblique.txt" || fail "oblique: the path line's owner is not unit 0"
# The order leaves no definition held at the end: the unit it moved goes
# with the game, and with it its type, formations and grouping.
grep -q "still held .* leaked" "$work/oblique.txt" && fail "oblique: definitions leaked after the unit's order"
# The clouds: the fixed group at the batch's full count.
grep -q "^dressing: clouds 32, triangles 64" "$work/oblique.txt" || fail "oblique: no group of 32 clouds"
# The cloth map's icons: the forests' atlas cells, and the tile yields only
# when asked for, one per site.
for run in cloth yields; do
    grep -qE "^dressing: forest-icon batch .*: [1-9][0-9]* instances" "$work/$run.txt" ||
        fail "$run: no forest icons on the cloth map"
done
# Every forest-icon set is cut from the atlas its terrain type names: the
# forests' firs and the swamps' reeds.
grep -qE "^dressing: forest-icon batch .*_0_17__" "$work/cloth.txt" && fail "cloth: forest icons without an atlas"
for atlas in ForestTiles SwampTiles; do
    grep -qE "^dressing: forest-icon batch .*WorldMap_${atlas}_1.png.*: [1-9][0-9]* instances" "$work/cloth.txt" ||
        fail "cloth: no icons cut from WorldMap_${atlas}_1.png"
done
grep -q "^dressing: 0 tile-yield icon sets" "$work/cloth.txt" || fail "cloth: tile-yield icons without --tile-yields"
yields=$(sed -n 's/^dressing: icon set HUDTexture_TotalYield_.*: kind 2, \([0-9]*\) icons, \([0-9]*\) drawn.*/\1 \2/p' \
    "$work/yields.txt" | head -1)
read -r placed drawn <<<"${yields:-0 0}"
[ "$placed" -gt 0 ] && [ "$placed" = "$drawn" ] || fail "yields: tile-yield icons placed $placed, drawn $drawn"
# The sweep: every step told, far to near, with the hamlet's walker (made
# with the pedestrians on) in its level-of-detail container of level 7.
grep -q "^lod: step 6 distance" "$work/far.txt" || fail "far: the level-of-detail sweep did not reach step 6"
grep -qE "^lod: step 0 container .*Prop_Hamlet_Walker level 7 value [0-9.]+ child transparency" "$work/far.txt" ||
    fail "far: the sweep told no container of the hamlet's walker"
# From this far the walker's level has faded out; the sweep's nearest
# step, the view's nearest zoom, brings it back in.
grep -qE "^lod: step 0 container .*Prop_Hamlet_Walker level 7 value 0\.0000 " "$work/far.txt" ||
    fail "far: the walker's level of detail did not fade out far away"
grep -E "^lod: step 6 container .*Prop_Hamlet_Walker level 7 " "$work/far.txt" |
    grep -qvE "value 0\.0000 " || fail "far: the walker's level of detail did not fade in near the hamlet"
grep -qE "^dressing: design TD_Hamlet: .*, [1-9][0-9]* characters" "$work/far.txt" ||
    fail "far: the hamlet made no character with the pedestrians on"
grep -qE "^dressing: design TD_Hamlet: .*, 0 characters" "$work/oblique.txt" ||
    fail "oblique: the hamlet made a pedestrian with the pedestrians off"
grep -q "graphics thread on" "$work/thread.txt" || fail "thread: not drawn on the graphics thread"
# The graphics thread draws the same ground decals (the units' and the
# designs' shadows) and leaves as this thread: its batches were emptied by
# the world's clear after the designs' decals had looked theirs up.
for kind in "decal batch" "leaf batch"; do
    [ "$(grep "^dressing: $kind" "$work/near.txt" | sed 's/0x[0-9a-f]*//')" = \
        "$(grep "^dressing: $kind" "$work/thread.txt" | sed 's/0x[0-9a-f]*//')" ] ||
        fail "thread: its ${kind}es differ from the near view's"
done
grep -qE "^dressing: decal batch .*: [1-9][0-9]* drawn" "$work/thread.txt" || fail "thread: no ground decal drawn"
# The hamlet's walker stays cached on the graphics thread too: the clear
# between games, performed there, spares the characters made after it.
[ "$(grep "characters cached" "$work/far.txt")" = "$(grep "characters cached" "$work/farthread.txt")" ] ||
    fail "farthread: the cached characters differ from the far view's"
grep -qE "characters cached [0-9]+ everywhere and [1-9][0-9]* levelled" "$work/farthread.txt" ||
    fail "farthread: no levelled character cached"
# The batches draw their instances in hardware-instanced calls; under
# shader model 2 they fill the effect's instance arrays per call instead,
# and no call is instanced.
grep -qE "^frame [0-9]+: .*draw calls [0-9]+, instanced [1-9]" "$work/near.txt" ||
    fail "near: no hardware-instanced draw call"
grep -qE "^frame [0-9]+: .*, instanced [1-9]" "$work/sm2.txt" && fail "sm2: an instanced draw call under shader model 2"
# The device lost on the graphics thread and restored: the frame drawn on
# the lost device fails its writes quietly, and the designs, leaves and
# path line come back as the near view shows them.
grep -q "^worldcheck: device restored after" "$work/threadlost.txt" || fail "threadlost: the device was not restored"
# The fog edge: the hamlets at the sight's edge cut toward the unexplored
# side, the one beyond it and the goodie hut out there not drawn at all.
for line in "TD_Hamlet on tile 15,8: mask cell 7" "TD_Hamlet on tile 11,8: mask cell 1" \
    "TD_Hamlet on tile 13,11: mask cell 13, hidden" "GoodieHut_Ruins on tile 19,9: mask cell 13, hidden"; do
    grep -qx "dressing: design $line" "$work/edge.txt" || fail "edge: no line 'dressing: design $line'"
done

# The broken data: the hamlet's keep model gone, and the hamlet's design
# grown to 253 objects by 248 more huts; the model and the size warned of,
# the first 200 objects merged, and the rest drawn: the hamlet's other
# objects, the forest icons and the sites' yield badges.
cp -r "$work/hamlet-data" "$work/broken-data"
find "$work/broken-data/Gfx" -iname "Keep.hkb" -delete
huts="$work/huts.xml"
for hut in $(seq 1 248); do
    printf '\t\t<TileDesignObject InternalName="_hut%d">\n\t\t\t<ObjectType>PropModelType</ObjectType>\n' "$hut"
    printf '\t\t\t<ObjectDefName>Prop_Hut</ObjectDefName>\n\t\t\t<ObjectLOD>4</ObjectLOD>\n'
    printf '\t\t\t<Position>%d.000000,0.000000,%d.000000</Position>\n' $((hut % 16 * 4 - 30)) $((hut / 16 * 4 - 30))
    printf '\t\t\t<Scale>2.0000</Scale>\n\t\t</TileDesignObject>\n'
done >"$huts"
design="$work/broken-data/Data/English/Core Tiles/TD_Hamlet.xml"
awk -v huts="$huts" '/<\/TileDesign>/ { while ((getline line <huts) > 0) print line } { print }' "$design" \
    >"$work/design.xml" && mv "$work/design.xml" "$design"
wave "broken:--view oblique --cloth-map --tile-yields --report"
wait "${pids[broken]}"
status=$?
[ "$status" -eq 0 ] || { cat "$work/broken.txt"; fail "broken: worldcheck exited with $status"; }
grep "WARNING" "$work/broken.txt" | grep -q "Keep.hkb" || fail "broken: no warning names the keep's model"
grep -q "ERROR: worldcheck" "$work/broken.txt" && fail "broken: the run failed"
grep -qE "^dressing: design TD_Hamlet: 1 graphics, [1-9][0-9]* merged objects" "$work/broken.txt" ||
    fail "broken: the hamlet's other objects were not merged"
grep -qF "WARNING: CMergedTileDesignGraphic detected more than 200 objects in tile design: TD_Hamlet.  Only the first 200 will be displayed." \
    "$work/broken.txt" || fail "broken: no warning for the 253 objects of the hamlet's design"
merged=$(sed -n 's/^dressing: design TD_Hamlet: 1 graphics, \([0-9]*\) merged objects.*/\1/p' "$work/broken.txt" | head -1)
[ "${merged:-0}" -gt 2 ] && [ "${merged:-0}" -le 200 ] || fail "broken: the hamlet merged $merged objects, not 3 to 200"
grep -qE "^dressing: forest-icon batch .*: [1-9][0-9]* instances" "$work/broken.txt" ||
    fail "broken: the forest icons were not drawn"

compare_pictures dressing_ oblique cloth yields far near thread:near threadlost:near
# Shader instancing against the hardware-instancing picture: the ground's
# and the water's shader-model-2 techniques shade a few levels apart.
compare16="$work/compare16.sh"
printf '#!/bin/bash\nexec "%s" "$@" --tolerance 16\n' "$compare" >"$compare16"
chmod +x "$compare16"
compare="$compare16" compare_pictures dressing_ sm2:near

refuse "a path unit without its tile" --size $size --path-unit 0
refuse "a path tile that is no pair" --size $size --path-unit 0 16
refuse "a path unit the world lacks" --size $size --path-unit 999999 1,1
refuse "a path tile off the map" --size $size --path-unit 0 1000,1
refuse "the cloth map with the depth pass" --size $size --cloth-map --pass 5

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
