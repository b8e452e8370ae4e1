#!/bin/bash
# worldcheck draws the world map of a game on Graphics_Test (player 0 the
# local human, seed 1) through the map graphic initialisation and the
# world map's draw node, its ground without the water and the roads,
# which the references predate. Eight pictures match their references by
# pngcompare at its defaults: the oblique and the top view (the ground the
# start's sight explored, the rest unexplored), the whole ground without
# fog of war, the cloth map's land layer (the explored land white) and its
# diffuse layer (the explored parchment amid the fogged one), basic mode's
# ground (that diffuse layer again), and the terrain's normals and depth
# renders, which the draw node is asked for. Under shader model 2 and
# across a device lost before frame 2 the oblique view matches the oblique
# reference too. Nothing explored is drawn and must run cleanly. The
# graphics thread draws the oblique view as the oblique reference shows it,
# and so it does across a device lost before frame 2. A pick at the
# window's centre finds the camera's target tile. The oblique view with the
# terrain made but not drawn (--hide terrain) must fail the oblique
# reference: the comparison sees a frame that lost its ground. Good runs log no ERROR
# line; an unknown map and bad option values are refused with an "ERROR: "
# line and exit code 2. With SUNDERMOOR_RECORD_PNG=1 the eight pictures
# become the references.
# Usage: worldcheck_test.sh WORLDCHECK PNGCOMPARE DATA REFERENCES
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
centre=320,240

shared_options=(--map Graphics_Test --players 2 --seed 1 --size $size --hide water,roads,cliffs,chasms)
picture=terrain.png
source "$(dirname "$0")/worldcheck_test_common.sh"
# A frame drawn on the device just lost fails its buffer maps (logged)
# before its present reports the loss.
allowed_for() { if [ "$1" = lost ]; then echo "Unable to map a vertex buffer"; else echo "^$"; fi; }

wave "oblique:--view oblique --pick $centre --report" "top:--view top" "pass1:--pass 1"
wave "basic:--basic" "nofog:--nofog" "unexplored:--explore none --report"
wave "model2:--shader-model 2" "lost:--lose-device-at 2" "pass2:--pass 2"
wave "pass4:--pass 4" "pass5:--pass 5"
wave "thread:--gfxthread" "threadlost:--gfxthread --lose-device-at 2" "noterrain:--view oblique --hide terrain"

# The pick at the centre meets the ground on the tile the camera looks at.
target=$(sed -n 's/.*target tile \([0-9]*,[0-9]*\)$/\1/p' "$work/oblique.txt")
picked=$(sed -n "s/^pick $centre: tile \([0-9]*,[0-9]*\) .*/\1/p" "$work/oblique.txt")
[ -n "$target" ] && [ "$picked" = "$target" ] || fail "oblique: the centre picked '$picked', not the target tile '$target'"
grep -q "^sector 0-0: level " "$work/oblique.txt" || fail "oblique: the report has no line for sector 0-0"
grep -q "^registry: [0-9]* scene nodes: .*Terrain Graphic [1-9]" "$work/oblique.txt" ||
    fail "oblique: the report counts no registered terrain graphic"
grep -q "device lost before frame 2" "$work/lost.txt" || fail "lost: the device was not lost"
# Nothing explored draws black, as a cleared frame would: the report shows
# that every sector drew its ground, all of it unexplored.
grep -q "^sector 0-0: level " "$work/unexplored.txt" || fail "unexplored: the report has no line for sector 0-0"
grep "^sector [0-9]*-[0-9]*: level " "$work/unexplored.txt" | grep -v "fog state 0, .* draws [1-9]" &&
    fail "unexplored: a sector not drawn, or drawn with explored ground"
grep -q "graphics thread on" "$work/thread.txt" || fail "thread: not drawn on the graphics thread"
grep -q "graphics thread on" "$work/threadlost.txt" || fail "threadlost: not drawn on the graphics thread"
grep -q "device lost before frame 2" "$work/threadlost.txt" || fail "threadlost: the device was not lost"

compare_pictures "" oblique top nofog pass1 pass2 basic pass4 pass5 model2:oblique lost:oblique thread:oblique \
    threadlost:oblique
refuse_picture noterrain oblique.png "the frame without its terrain"

refuse "unknown map" --map No_Such_Map --size $size
refuse "unknown view" --view sideways
refuse "pass 3" --pass 3
refuse "size 0x0" --size 0x0
refuse "camera of five numbers" --camera 1,2,3,4,5
refuse "pick outside the window" --size $size --pick 640,10
refuse "unknown option" --fast
refuse "unknown kind to hide" --hide lava
refuse "camera height 0" --camera-height 0

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
