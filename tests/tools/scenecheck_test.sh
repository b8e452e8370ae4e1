#!/bin/bash
# scenecheck draws the scene of the model view window (a DXSAS view node over
# a quad tree of batched billboards and quads, a grid, a tiled background,
# the camera flying a path and then orbiting) as its references show it:
# frames 0, 30 and 60 with the post-processing asked for, by hardware
# instancing (method 1), by shader instancing (method 2) and on the graphics
# thread, each compared by pngcompare at its defaults with the one reference
# all three share; without post-processing also the scene drawn once into a
# texture. The frame lines must be the same in every run too, but
# for the draw calls: shader instancing draws its instances in windows of 7.
# With SUNDERMOOR_RECORD_PNG=1 the method-1 pictures become the references.
# Usage: scenecheck_test.sh SCENECHECK PNGCOMPARE DATA REFERENCES POST
set -u
scenecheck=$1
compare=$2
data=$3
references=$4
post=$5
source "$(dirname "$0")/../program/program_test_common.sh"
# As for drawcheck: the display driver's threads keep a few bytes the leak
# tracer would blame on the program; this test judges pixels and lines.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
frames="0 30 60"

# judge NAME PID: the run of NAME (its output in $work/NAME.txt, its frames
# as $work/NAME_F.png) ended well; its frame lines without the draw calls go
# to $work/NAME.frames.
judge() {
    local name=$1
    wait "$2"
    local status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.txt"
        fail "$name: scenecheck exited with $status"
        return 1
    fi
    grep '^frame [0-9]* (' "$work/$name.txt" | sed 's/; draw calls [0-9]*$//' >"$work/$name.frames"
    [ "$(wc -l <"$work/$name.frames")" -eq 61 ] || fail "$name: not 61 frame lines"
    grep -E "ERROR: |WARNING: " "$work/$name.txt" && fail "$name: a good run logged an ERROR or WARNING line"
    grep -q "has leaked" "$work/$name.txt" && fail "$name: the resource manager leaked"
    grep -q "GFX-THREAD WARNING" "$work/$name.txt" && fail "$name: device work on another thread"
    for frame in $frames; do
        [ -s "$work/${name}_$frame.png" ] || fail "$name: no frame $frame"
    done
    return 0
}

# The three runs draw at once (each its own client of the one display);
# their outputs are judged after.
# Without post-processing the first run also draws the scene once into a
# texture after its frames.
texture=()
[ "$post" = none ] && texture=(--texture-from-scene "$work/texture.png")
"$scenecheck" --install "$data" --frames 0,30,60 --png-prefix "$work/method1" --post "$post" --method 1 \
    "${texture[@]}" >"$work/method1.txt" 2>&1 &
first=$!
"$scenecheck" --install "$data" --frames 0,30,60 --png-prefix "$work/method2" --post "$post" --method 2 \
    >"$work/method2.txt" 2>&1 &
second=$!
"$scenecheck" --install "$data" --frames 0,30,60 --png-prefix "$work/thread" --post "$post" --gfxthread \
    >"$work/thread.txt" 2>&1 &
third=$!
judge method1 $first || exit 1
grep -q "batch method 1" "$work/method1.txt" || fail "method1: not drawn by hardware instancing"
# The scene is big enough to be worth checking: items culled, some drawn
# deferred, batches spilling into overflow batches early in the flight, and
# the camera both flying and orbiting.
grep -qE '^frame 0 \(flight\): nodes updated [0-9]+, culled [1-9][0-9]*; drawn [1-9][0-9]*, culled [1-9][0-9]*; deferred [1-9][0-9]*; instances [1-9][0-9]* .*overflows [1-9]' \
    "$work/method1.txt" || fail "frame 0 did not cull, defer and overflow"
grep -q '^frame 60 (orbit)' "$work/method1.txt" || fail "the camera was not orbiting by frame 60"
judge method2 $second && grep -q "batch method 2" "$work/method2.txt" ||
    fail "method2: not drawn by shader instancing"
judge thread $third && grep -q "graphics thread on" "$work/thread.txt" ||
    fail "thread: not drawn on the graphics thread"

if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    mkdir -p "$references"
    for frame in $frames; do
        cp "$work/method1_$frame.png" "$references/${post}_$frame.png"
    done
    [ "$post" = none ] && cp "$work/texture.png" "$references/texture.png"
    echo "recorded ${post}_{0,30,60}.png in $references: look at them before committing"
fi
for name in method1 method2 thread; do
    [ -f "$work/$name.frames" ] || continue
    cmp -s "$work/$name.frames" "$work/method1.frames" || fail "$name: other frame lines than method1's"
    for frame in $frames; do
        "$compare" "$work/${name}_$frame.png" "$references/${post}_$frame.png" >"$work/compare.txt" 2>&1 ||
            { cat "$work/compare.txt"; fail "$name: frame $frame differs from ${post}_$frame.png"; }
    done
done

if [ "$post" = none ]; then
    "$compare" "$work/texture.png" "$references/texture.png" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "the scene drawn into a texture differs from texture.png"; }
fi

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
