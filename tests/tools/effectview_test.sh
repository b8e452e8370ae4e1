#!/bin/bash
# effectview plays sample effect sequences with the game's effect manager
# and effect renderer on its stage, seed 1, as the references show them at
# 0.5, 1 and 2 s (each picture compared by pngcompare at its defaults):
#   sel     SelectionParticle, a single burst of nine particles
#   beacon  Fx_BeaconGlow, looping over an indefinite emitter
#   arc     Fx_ArcBolt, a branching beam to a target point
#   thread  the beacon again on the graphics thread: the beacon's pictures
# and on the null device the same three, whose counts must be the display
# runs' and tell what each effect is: the burst's nine particles and its
# emitter gone after its one update, the beacon's sequence kept and its
# particles growing, the arc's segments in beam buffers and no particles.
# An effect the definitions lack is refused with an ERROR line.
# With SUNDERMOOR_RECORD_PNG=1 the pictures become the references.
# Usage: effectview_test.sh EFFECTVIEW PNGCOMPARE DATA REFERENCES
set -u
effectview=$1
compare=$2
data=$3
references=$4
source "$(dirname "$0")/../program/program_test_common.sh"
# As for animcheck: the display driver's threads keep a few bytes the leak
# tracer would blame on the program; this test judges pixels and lines.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
times="0.5 1 2"
target=(--target 70,15,40)

# judge NAME PID: the run of NAME (its output in $work/NAME.txt) ended well,
# with no ERROR or WARNING line, no leak and no device work off its thread;
# its step lines go to $work/NAME.steps.
judge() {
    local name=$1
    wait "$2"
    local status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.txt"
        fail "$name: effectview exited with $status"
        return 1
    fi
    grep -E "ERROR: |WARNING: " "$work/$name.txt" && fail "$name: a good run logged an ERROR or WARNING line"
    grep -q "has leaked" "$work/$name.txt" && fail "$name: the resource manager leaked"
    grep -q "GFX-THREAD WARNING" "$work/$name.txt" && fail "$name: device work on another thread"
    grep '^step [0-9]* (' "$work/$name.txt" | sed 's/, draw calls [0-9]*$//' >"$work/$name.steps"
    return 0
}

# field NAME STEP WORD: the number after WORD in the step line of STEP.
field() {
    awk -v step="$2" -v word="$3" '$1 == "step" && $2 == step {
        for (i = 3; i < NF; ++i) if ($i == word) { v = $(i + 1); gsub(/,/, "", v); print v; exit }
    }' "$work/$1.steps"
}

# matches NAME TIME: the run's picture at TIME matches the reference of the
# effect it shows.
matches() {
    "$compare" "$work/${1}_$2.png" "$references/${3}_$2.png" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "$1: the picture at $2 s differs from ${3}_$2.png"; }
}

"$effectview" --install "$data" --effect Fx_NoSuchEffect --null >"$work/unknown.txt" 2>&1 &&
    fail "an effect the definitions lack was played"
grep -q "ERROR: effectview: no effect sequence Fx_NoSuchEffect" "$work/unknown.txt" ||
    fail "no ERROR line for the unknown effect"

run() {
    local name=$1
    shift
    "$effectview" --install "$data" --seed 1 --at 0.5,1,2 "$@" >"$work/$name.txt" 2>&1
}
run sel --effect SelectionParticle --png-prefix "$work/sel" &
sel=$!
run beacon --effect Fx_BeaconGlow --png-prefix "$work/beacon" &
beacon=$!
judge sel $sel
judge beacon $beacon
run arc --effect Fx_ArcBolt "${target[@]}" --png-prefix "$work/arc" &
arc=$!
run thread --effect Fx_BeaconGlow --png-prefix "$work/thread" --gfxthread &
thread=$!
judge arc $arc
judge thread $thread && grep -q "graphics thread on" "$work/thread.txt" ||
    fail "thread: not drawn on the graphics thread"
run selnull --effect SelectionParticle --null &
selnull=$!
run beaconnull --effect Fx_BeaconGlow --null &
beaconnull=$!
run arcnull --effect Fx_ArcBolt "${target[@]}" --null &
arcnull=$!
judge selnull $selnull
judge beaconnull $beaconnull
judge arcnull $arcnull

# The null device's counts are the display's, step for step (the draw calls
# left aside: the display's frame may draw more of its own).
for name in sel beacon arc; do
    [ -f "$work/$name.steps" ] && [ -f "$work/${name}null.steps" ] || continue
    cmp -s "$work/$name.steps" "$work/${name}null.steps" ||
        fail "$name: the display run's counts are not the null device's"
    [ "$(wc -l <"$work/${name}null.steps")" -eq 61 ] || fail "$name: not 61 steps to 2 s"
done
# On the graphics thread the uploads run on their own time: a buffer whose
# upload is still pending is not expired in that update, so the particle
# counts may lag a step; what the main thread alone decides must match.
if [ -f "$work/beacon.steps" ] && [ -f "$work/thread.steps" ]; then
    cut -d, -f1-2 "$work/beacon.steps" | cmp -s - <(cut -d, -f1-2 "$work/thread.steps") ||
        fail "thread: other sequences or instances than the main thread's"
fi

if [ -f "$work/selnull.steps" ]; then
    # The burst: nine particles from its one update, which the emitter does
    # not outlive, the particles still alive at 2 s (they live 2.3 to 2.7 s).
    [ "$(field selnull 1 particles)" = 9 ] || fail "sel: not nine particles from the burst"
    [ "$(field selnull 1 instances)" = 0 ] || fail "sel: the burst's emitter outlived its one update"
    [ "$(field selnull 60 particles)" = 9 ] || fail "sel: the particles did not live to 2 s"
    [ "$(field selnull 30 segments)" = 0 ] || fail "sel: beam segments from an emitter"
fi
if [ -f "$work/beaconnull.steps" ]; then
    # Looping: its sequence stays, its one emitter lives on, its particles
    # come at 30 a second and live 1.4 to 1.8 s.
    for step in 1 30 60; do
        [ "$(field beaconnull $step sequences)" = 1 ] || fail "beacon: the looping sequence is gone at step $step"
        [ "$(field beaconnull $step instances)" = 1 ] || fail "beacon: not one emitter at step $step"
    done
    half=$(field beaconnull 15 particles)
    full=$(field beaconnull 45 particles)
    [ "${half:-0}" -ge 10 ] && [ "${full:-0}" -gt "$half" ] ||
        fail "beacon: particles do not grow ($half at 0.5 s, $full at 1.5 s)"
fi
if [ -f "$work/arcnull.steps" ]; then
    for step in 15 30 60; do
        segments=$(field arcnull $step segments)
        buffers=$(field arcnull $step beam)
        [ "${segments:-0}" -ge 3 ] && [ "$segments" -le $((25 * ${buffers:-0})) ] ||
            fail "arc: $segments segments in $buffers beam buffers at step $step"
        [ "$(field arcnull $step particles)" = 0 ] || fail "arc: particles from a beam"
    done
fi

if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    mkdir -p "$references"
    for name in sel beacon arc; do
        for time in $times; do
            cp "$work/${name}_$time.png" "$references/${name}_$time.png"
        done
    done
    echo "recorded {sel,beacon,arc}_{0.5,1,2}.png in $references: look at them before committing"
fi
for time in $times; do
    for name in sel beacon arc; do
        [ -f "$work/${name}_$time.png" ] && matches "$name" "$time" "$name"
    done
    [ -f "$work/thread_$time.png" ] && matches thread "$time" beacon
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
