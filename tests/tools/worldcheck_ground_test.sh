#!/bin/bash
# worldcheck draws the world map's whole ground of a game on Graphics_Test
# (player 0 the local human, seed 1, two turns played so that the players'
# land has grown): terrain, water with its shorelines, roads, the players'
# borders, cliffs and chasm edges, every tile explored. Seven pictures match
# their references by pngcompare at its defaults: the oblique and the top
# view, a low view with the eye 500 units over its target, the cloth map's
# land layer (no water and no roads), basic mode, the ground without fog of
# war (only what the start's sight explored set apart), and the oblique view
# after a road is laid on a road-free tile. The graphics thread draws each
# of the first six as its reference shows it, and so does the oblique view
# with the always-refresh flag off. The report shows the cloth map's
# diffuse layer drawing the roads with the tactical technique and neither
# layer drawing water, and the laid road queuing road tasks in its own
# sector alone. Good runs log no ERROR line. A data folder with a cliff
# piece missing, another without the section asked for, a road-level
# texture, a transition texture and the water's effect missing draws with
# "WARNING: " lines and every sector's ground still drawn. Bad values of the
# new options are refused with an "ERROR: " line and exit code 2. With
# SUNDERMOOR_RECORD_PNG=1 the seven pictures become the references.
# Usage: worldcheck_ground_test.sh WORLDCHECK PNGCOMPARE DATA REFERENCES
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
# Next to the start tile, off the roads and inside sector 0-0 by more than
# the two tiles that would mark its neighbour too.
road=10,9,1

shared_options=(--map Graphics_Test --players 2 --seed 1 --turns 2 --size $size)
picture=ground.png
source "$(dirname "$0")/worldcheck_test_common.sh"
install_for() { if [ "$1" = broken ]; then echo "$work/broken-data"; else echo "$data"; fi; }
skip_judging() { [ "$1" = broken ]; }

# The broken data folder: the game's own, with pieces, textures and an effect
# taken away or spoilt.
cp -r "$data" "$work/broken-data"
rm "$work/broken-data/Gfx/gfx/hkb/cliffs/side_a.hkb"
cp "$work/broken-data/Gfx/gfx/hkb/roads/R1_Round-Center_00.hkb" "$work/broken-data/Gfx/gfx/hkb/cliffs/side_b.hkb"
rm "$work/broken-data/Gfx/terrain/roads/Road_Dirt.png"
rm "$work/broken-data/Gfx/terrain/cliff_transition_NorthSouth.png"
rm "$work/broken-data/Gfx/gfx/fx/fxo/water_shaders.fxo"

views=("oblique:--explore all --view oblique" "top:--explore all --view top" "low:--explore all --camera-height 500"
    "pass1:--explore all --pass 1" "basic:--explore all --basic" "nofog:--nofog")
wave "${views[0]} --report" "${views[1]}" "${views[2]}"
wave "${views[3]} --report" "${views[4]}" "${views[5]}"
wave "road:--explore all --lay-road $road --report" "pass2:--explore all --pass 2 --report" \
    "norefresh:--explore all --always-refresh 0"
# Each compared view again on the graphics thread.
wave "thread_${views[0]} --gfxthread" "thread_${views[1]} --gfxthread" "thread_${views[2]} --gfxthread"
wave "thread_${views[3]} --gfxthread" "thread_${views[4]} --gfxthread" "thread_${views[5]} --gfxthread" \
    "broken:--explore all --report"

# The report: every kind of the ground on the sample map, and the borders
# of the players' land after two turns.
for line in "roads: [1-9][0-9]* pieces, level 0: [1-9]" "cliffs: [1-9][0-9]* placements, [1-9][0-9]* transition" \
    "chasm edges: [1-9][0-9]* placements, draws [1-9]" "water: has water 1, .*technique DrawWater_" \
    "water: .*shoreline chains [1-9]" "zone of control: player [0-9]*: line [1-9]"; do
    grep -q "^sector [0-9]*-[0-9]* $line" "$work/oblique.txt" || fail "oblique: no report line 'sector ... $line'"
done
grep -q "^worldcheck: always refresh 1$" "$work/oblique.txt" || fail "oblique: the flag is not on at the start"
grep -q "^worldcheck: always refresh 0$" "$work/norefresh.txt" || fail "norefresh: the flag was not cleared"
for entry in "${views[@]}"; do
    name=thread_${entry%%:*}
    grep -q "graphics thread on" "$work/$name.txt" || fail "$name: not drawn on the graphics thread"
done
# The cloth map draws no water: its land layer no roads either, its diffuse
# layer the roads with the tactical technique. Every sector has road pieces.
for run in pass1 pass2; do
    [ "$(grep -c "^sector [0-9]*-[0-9]* water: .*technique none," "$work/$run.txt")" -eq 4 ] ||
        fail "$run: a sector drew its water"
done
[ "$(grep -c "^sector [0-9]*-[0-9]* roads: [1-9].*; technique none, draws 0$" "$work/pass1.txt")" -eq 4 ] ||
    fail "pass1: the land layer drew roads"
[ "$(grep -c "^sector [0-9]*-[0-9]* roads: [1-9].*; technique DrawRoad_Tactical_NoFog, draws [1-9]" \
    "$work/pass2.txt")" -eq 4 ] || fail "pass2: not every sector drew its roads with the tactical technique"
# The draw tasks each sector's graphics queued: laying the road queued road
# tasks for its own sector alone.
[ "$(grep -c "^sector [0-9]*-[0-9]* tasks queued: [1-9][0-9]*; terrain [1-9]" "$work/oblique.txt")" -eq 4 ] ||
    fail "oblique: not every sector reports the draw tasks it queued"
road_tasks() { sed -n "s/^sector $2 tasks queued: .*, roads \([0-9]*\),.*/\1/p" "$work/$1.txt"; }
[ "$(road_tasks road 0-0)" -gt "$(road_tasks oblique 0-0)" ] 2>/dev/null ||
    fail "road: sector 0-0 queued no more road tasks than without the road"
for sector in 1-0 0-1 1-1; do
    [ "$(road_tasks road $sector)" = "$(road_tasks oblique $sector)" ] ||
        fail "road: sector $sector queued road tasks for a road laid elsewhere"
done
grep -q "^worldcheck: laid a road of level 1 on tile 10,9 (road-free before): roads rebuilt in 1 sectors: 0-0$" \
    "$work/road.txt" || fail "road: the road was not laid, or more than its sector rebuilt its roads"
grep -q "^sector 0-0 roads: .*, level 1: [1-9]" "$work/road.txt" || fail "road: sector 0-0 has no piece of level 1"

# The broken data: warnings, and the ground of every sector still drawn.
wait "${pids[broken]}"
status=$?
[ "$status" -eq 0 ] || { cat "$work/broken.txt"; fail "broken: worldcheck exited with $status"; }
for what in "side_a.hkb" "piece [0-9]* lacks a CLIFFTOP or CLIFFSIDE section" "Road_Dirt.png" \
    "cliff_transition_NorthSouth.png" "water_shaders.fxo"; do
    grep "WARNING: " "$work/broken.txt" | grep -q "$what" || fail "broken: no WARNING line names $what"
done
grep -q "ERROR: worldcheck" "$work/broken.txt" && fail "broken: the run failed"
[ "$(grep -c "^sector [0-9]*-[0-9]*: level .* draws [1-9]" "$work/broken.txt")" -eq 4 ] ||
    fail "broken: not every sector's ground was drawn"

compare_pictures ground_ oblique top low pass1 basic nofog road norefresh:oblique thread_oblique:oblique \
    thread_top:top thread_low:low thread_pass1:pass1 thread_basic:basic thread_nofog:nofog

# Bad values of the ground's options: refused before anything is drawn.
refuse "always-refresh 2" --size $size --always-refresh 2
refuse "a road of two numbers" --size $size --lay-road 10,9
refuse "a road off the map" --size $size --lay-road 40,9,1
refuse "an unknown road level" --size $size --lay-road 10,9,7

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
