#!/bin/bash
# worldcheck draws the overlays of the map views and editors over a game on
# Graphics_Test (player 0 the local human, seed 1, one turn played so that a
# city stands, every tile explored): the oblique view with a radius-2 disc
# highlight at (12, 14) tinted amber, the city's name as map text and the
# editor grid; the highlight alone in its own faint white; the same amber
# highlight on the cloth map; the map editor's marks seen from above; the tile editor's plate round the origin (the water
# left out, which would cover it) through its view's bloom and tone map, the
# same across a lost device, and again from an install without those two
# effect files, each logged, the plate drawn plain; a looping effect sequence on an empty
# tile, drawn through an effect render node alone; a player's family tree
# built with dynasties on from a rules file, its head given three children
# (each member's medallion on its node, the connector lines between). The
# pictures match their
# references by pngcompare at its defaults, the one with map text at
# --tolerance 16 (glyph edges differ between FreeType builds). A radius-2
# disc holds 21 tiles; an empty label, a face no font file carries, a
# highlight texture that is not there and an effect the definitions lack
# are logged and left out while the rest draws. Good runs log no ERROR
# line; bad values are refused with an "ERROR: " line and exit code 2. With
# SUNDERMOOR_RECORD_PNG=1 the pictures become the references.
# Usage: worldcheck_overlays_test.sh WORLDCHECK PNGCOMPARE DATA REFERENCES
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

shared_options=(--map Graphics_Test --players 2 --seed 1 --turns 1 --size $size --explore all)
picture=overlays.png
source "$(dirname "$0")/worldcheck_test_common.sh"
install_for() { if [ "$1" = plateplain ]; then echo "$work/nopost-data"; else echo "$data"; fi; }

# The tile view's post effects taken away.
cp -r "$data" "$work/nopost-data"
rm "$work/nopost-data/Gfx/gfx/fx/fxo/post_bloom.fxo" "$work/nopost-data/Gfx/gfx/fx/fxo/post_hdr.fxo"

wave "overlay:--view oblique --highlight 12,14,2 --highlight-color 1,0.8,0.1,0.8 --labels --grid" \
    "plain:--view oblique --highlight 12,14,2" "marks:--view top --editor-tiles 13:8,14:8,13:9,20:20" \
    "plate:--camera 0,500,-700,0,0,0 --hide water --tile-plate 5" \
    "cloth:--view oblique --cloth-map --highlight 12,14,2 --highlight-color 1,0.8,0.1,0.8"
wave "effect:--camera 1350,160,1250,1350,55,1550 --effect Fx_BeaconGlow --frames 30" \
    "noeffect:--view low --camera-height 150 --effect Fx_NoSuchEffect --highlight 13,8,1" \
    "plateplain:--camera 0,500,-700,0,0,0 --hide water --tile-plate 5" \
    "plateloss:--camera 0,500,-700,0,0,0 --hide water --tile-plate 5 --frames 3 --lose-device-at 2"

for run in overlay plain cloth; do
    grep -q "^overlays: highlight at 12,14 radius 2: 21 tiles, 525 vertices$" "$work/$run.txt" ||
        fail "$run: the radius-2 disc is not 21 tiles of 25 vertices"
done
grep -qE "^overlays: [1-9][0-9]* labels, 0 left out$" "$work/overlay.txt" || fail "overlay: no city label drawn"
grep -q "^overlays: label '.*': mesh built" "$work/overlay.txt" || fail "overlay: a label's mesh was not built"
grep -q "^overlays: 4 editor tiles$" "$work/marks.txt" || fail "marks: not every editor tile was marked"
grep -q "^overlays: tile view post effects: BloomEffect, HDRLighting$" "$work/plate.txt" ||
    fail "plate: the tile view's post effects did not run"
for file in post_bloom post_hdr; do
    grep -q "WARNING: InitDXSASEffects failed to load gfx/fx/fxo/$file.fxo" "$work/plateplain.txt" ||
        fail "plateplain: no line for the missing $file.fxo"
done
grep -q "^overlays: tile view post effects: none$" "$work/plateplain.txt" ||
    fail "plateplain: post effects ran without their files"
grep -qE "^overlays: effect Fx_BeaconGlow started, [1-9][0-9]* render sets" "$work/effect.txt" ||
    fail "effect: the beacon's effect drew nothing"
# An effect the definitions lack: its line, and the rest drawn.
grep -q "WARNING: worldcheck: the effect Fx_NoSuchEffect did not start" "$work/noeffect.txt" ||
    fail "noeffect: no line for the missing effect"
grep -q "^overlays: highlight at 13,8 radius 1: 9 tiles" "$work/noeffect.txt" || fail "noeffect: the highlight went too"

# An empty label: its line, and the city's label still drawn.
# Each run saves a picture, so that its log is its own (without one the log
# is the temporary folder's, which other runs share).
"$worldcheck" --install "$data" --user "$work/empty" "${shared_options[@]}" --labels --label-text "" \
    --png "$work/empty/$picture" >"$work/empty.txt" 2>&1 || fail "empty: worldcheck exited with $?"
grep -q "WARNING: worldcheck: an empty label is left out" "$work/empty.txt" ||
    { cat "$work/empty.txt"; fail "empty: no line for the empty label"; }
grep -qE "^overlays: [1-9][0-9]* labels, 1 left out$" "$work/empty.txt" || fail "empty: the other labels went too"

# A face no font file carries and a highlight texture that is not there:
# each told with its line and left out, the run finished.
"$worldcheck" --install "$data" --user "$work/face" "${shared_options[@]}" --view oblique --labels \
    --label-face "No Such Face" --highlight 12,14,2 --highlight-texture gfx/NoSuchSelection.png \
    --png "$work/face/$picture" >"$work/face.txt" 2>&1 || fail "face: worldcheck exited with $?"
grep -q "ERROR: (CSceneNodeUtil) Failed to create font for map text graphic." "$work/face.txt" ||
    { cat "$work/face.txt"; fail "face: no line for the missing face"; }
grep -qE "^overlays: 0 labels, [1-9][0-9]* left out$" "$work/face.txt" || fail "face: a label without its face"
grep -q "WARNING: CTileHighlightGraphic - no texture gfx/NoSuchSelection.png: the highlight is left out" \
    "$work/face.txt" || fail "face: no line for the missing highlight texture"

# The family tree of player 0 with dynasties on from turn zero: the rules
# file's value applied, the head wed and given three children, the tree
# built from its head high over the map and seen from above (the head's
# medallion over its children's, joined by connector lines).
"$worldcheck" --install "$data" --user "$work/tree" "${shared_options[@]}" --hide water \
    --camera 0,355,-10.5,0,300,-10 --rules "$(dirname "$0")/worldcheck_dynasty_rules.xml" --family-tree 0 \
    --family-children 3 --png "$work/tree/$picture" >"$work/tree.txt" 2>&1 ||
    fail "tree: worldcheck exited with $?"
grep -q "^worldcheck: rule EnableDynasties = 1$" "$work/tree.txt" || fail "tree: the rules file was not applied"
grep -qE "^overlays: family tree of player 0: head .+, 4 members, half extent [0-9.]+$" "$work/tree.txt" ||
    { cat "$work/tree.txt"; fail "tree: no family tree of four was built"; }

compare_pictures overlays_ plain marks plate plateplain plateloss:plate effect cloth tree
# The map text's picture at the wider tolerance.
compare16="$work/compare16.sh"
printf '#!/bin/bash\nexec "%s" "$@" --tolerance 16\n' "$compare" >"$compare16"
chmod +x "$compare16"
compare="$compare16" compare_pictures overlays_ overlay

refuse "a highlight of two numbers" --size $size --highlight 12,14
refuse "a highlight radius too large" --size $size --highlight 12,14,65
refuse "a highlight colour out of range" --size $size --highlight 12,14,2 --highlight-color 1,1,2,1
refuse "a highlight outside the map" --size $size --highlight 1000,14,2
refuse "an editor tile without its row" --size $size --editor-tiles 13:8,14
refuse "an empty editor tile list" --size $size --editor-tiles ""
refuse "a plate mask that is no number" --size $size --tile-plate all
printf '<OrvaneDefs>\n\t<NoSuchRule>1</NoSuchRule>\n</OrvaneDefs>\n' >"$work/bad_rules.xml"
refuse "a rule the definitions lack" --size $size --rules "$work/bad_rules.xml"
refuse "a rules file that is not there" --size $size --rules "$work/no_rules.xml"
refuse "too many children" --size $size --family-tree 0 --family-children 9

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
