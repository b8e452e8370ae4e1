#!/bin/bash
# animcheck stages the walker's cut scene in a model view window and plays
# its queue (the walk three times, the attack, random idles, a sword in its
# right hand) as the references show it:
#   main      frames 0, 45, 90 and 120 with the report, and frame 60, the
#             stage without trees, which must differ from both tree
#             references (a frame that lost its trees fails them)
#   thread    the same frames on the graphics thread
#   batch1/2  frame 60 with 100 trees in a model batch, by hardware and by
#             shader instancing: one reference for both
#   game1/2   the same trees through the game's model batch and effect, lit
#             and fading into the game's distance fog, by either method: one
#             reference of their own for both
#   badinput  an install that also holds the broken animation fixtures, each
#             loaded as a model: an ERROR line each, the run goes on to the
#             idles, frame 120 as the main run's; a camera the cut scene
#             lacks refused
# each picture compared by pngcompare at its defaults. The annotation events
# must come at the frames the animations' times give: the walk's
# annotations in each of its three loops, the attack's from the attack's
# start (3.0 s) plus their time in the attack, the same in every run.
# With SUNDERMOOR_RECORD_PNG=1 the main, batch1 and game1 pictures become
# the references.
# Usage: animcheck_test.sh ANIMCHECK PNGCOMPARE DATA REFERENCES FIXTURES
set -u
animcheck=$1
compare=$2
data=$3
references=$4
fixtures=$5
source "$(dirname "$0")/../program/program_test_common.sh"
# As for scenecheck: the display driver's threads keep a few bytes the leak
# tracer would blame on the program; this test judges pixels and lines.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
frames="0 45 90 120"

# judge NAME PID [bad]: the run of NAME (its output in $work/NAME.txt) ended
# well; its event lines go to $work/NAME.events. A good run logs no ERROR
# or WARNING line but the one for the particle effect the cut scene cannot
# make yet.
judge() {
    local name=$1
    wait "$2"
    local status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.txt"
        fail "$name: animcheck exited with $status"
        return 1
    fi
    grep '^event [0-9]* (' "$work/$name.txt" >"$work/$name.events"
    if [ "${3:-}" != bad ]; then
        grep -E "ERROR: |WARNING: " "$work/$name.txt" | grep -v "CreateSceneNodeForCutSceneObject failed" &&
            fail "$name: a good run logged an ERROR or WARNING line"
    fi
    grep -q "has leaked" "$work/$name.txt" && fail "$name: the resource manager leaked"
    grep -q "GFX-THREAD WARNING" "$work/$name.txt" && fail "$name: device work on another thread"
    return 0
}

# matches NAME FRAME REFERENCE: the run's picture of the frame matches it.
matches() {
    "$compare" "$work/${1}_$2.png" "$references/$3" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "$1: frame $2 differs from $3"; }
}

# The broken fixtures lie in a copy of the install, where a model is found.
cp -r "$data" "$work/install"
mkdir -p "$work/install/Gfx/Models/Broken"
cp "$fixtures"/*.hkb "$work/install/Gfx/Models/Broken/"
broken=()
fixtureCount=0
for fixture in "$fixtures"/*.hkb; do
    broken+=(--model "Gfx/Models/Broken/$(basename "$fixture")")
    fixtureCount=$((fixtureCount + 1))
done

# A camera the cut scene lacks is refused before anything is drawn.
"$animcheck" --install "$data" --camera Nowhere >"$work/camera.txt" 2>&1 && fail "an unknown camera was taken"
grep -q "ERROR: animcheck: the cut scene WalkerScene has no camera Nowhere" "$work/camera.txt" ||
    fail "no ERROR line for the unknown camera"

"$animcheck" --install "$data" --frames 0,45,60,90,120 --png-prefix "$work/main" --report >"$work/main.txt" 2>&1 &
main=$!
"$animcheck" --install "$data" --frames 0,45,90,120 --png-prefix "$work/thread" --gfxthread \
    >"$work/thread.txt" 2>&1 &
thread=$!
"$animcheck" --install "$work/install" --frames 120,180 --png-prefix "$work/bad" "${broken[@]}" \
    >"$work/bad.txt" 2>&1 &
bad=$!
judge main $main || exit 1
judge thread $thread && grep -q "graphics thread on" "$work/thread.txt" ||
    fail "thread: not drawn on the graphics thread"
judge bad $bad bad
"$animcheck" --install "$data" --frames 60 --png-prefix "$work/batch1" --batch 100 --method 1 \
    >"$work/batch1.txt" 2>&1 &
batch1=$!
"$animcheck" --install "$data" --frames 60 --png-prefix "$work/batch2" --batch 100 --method 2 \
    >"$work/batch2.txt" 2>&1 &
batch2=$!
judge batch1 $batch1
judge batch2 $batch2
"$animcheck" --install "$data" --frames 60 --png-prefix "$work/game1" --batch 100 --method 1 --game-batch \
    >"$work/game1.txt" 2>&1 &
game1=$!
"$animcheck" --install "$data" --frames 60 --png-prefix "$work/game2" --batch 100 --method 2 --game-batch \
    >"$work/game2.txt" 2>&1 &
game2=$!
judge game1 $game1
judge game2 $game2

# The events against the animations' own times: the queue line gives when
# the walk (three loops) ends and the attack starts, the report (the log's
# annotation lines) each annotation's time in its animation.
awk '
    /^animcheck: queue: walk until/ { walkEnd = $5; attack = $9 }
    /Animation Type: / {
        for (i = 1; i <= NF; ++i) {
            if ($i == "Type:") type = $(i + 1)
            if ($i == "Index:") index_ = $(i + 1)
        }
    }
    /  Annotation: / {
        for (i = 1; i <= NF; ++i) {
            if ($i == "Annotation:") text = $(i + 1)
            if ($i == "Time:") time = $(i + 1)
        }
        if (type == 1 && index_ == 0) {
            for (loop = 0; loop < 3; ++loop) printf "%.4f 1 0 %s\n", 30 * (loop * walkEnd / 3 + time), text
        } else if (type == 2 && index_ == 0) {
            printf "%.4f 2 0 %s\n", 30 * (attack + time), text
        }
    }
' "$work/main.txt" | sort -n >"$work/expected.events"
grep -q '^animcheck: queue: walk until 3.000 s, attack from 3.000 s to 4.200 s' "$work/main.txt" ||
    fail "main: the walk's three loops do not end at 3.0 s, or the attack is not 1.2 s after"
grep -q ' 2 0 Hit$' "$work/expected.events" || fail "main: the report lists no Hit in the attack"
# Only events up to frame 120 (the last frame the main run draws) are due.
awk '$1 <= 120' "$work/expected.events" >"$work/due.events"
awk '
    NR == FNR { expected[++count] = $0; next }
    {
        frame = $2
        gsub(/"/, "", $9)
        split(expected[++seen], e, " ")
        if (seen > count) { print "an event more than due: " $0; bad = 1; next }
        if ($6 != e[2] || $8 != e[3] || $9 != e[4] || frame - e[1] > 1 || e[1] - frame > 1) {
            printf "event %d is \"%s\", due: %s at frame %.1f, type %s index %s\n", seen, $0, e[4], e[1], e[2], e[3]
            bad = 1
        }
    }
    END {
        if (seen < count) { print "only " seen " of the " count " events due"; bad = 1 }
        exit bad
    }
' "$work/due.events" "$work/main.events" || fail "main: the events are not those the animations' times give"
grep -q '"Hit" at [0-9.]* s, bone [0-9]* Hand_R$' "$work/main.events" || fail "main: Hit is not on the right hand"
[ -f "$work/thread.events" ] && ! cmp -s "$work/thread.events" "$work/main.events" &&
    fail "thread: other events than the main run's"
for name in batch1 batch2 game1 game2; do
    [ -f "$work/$name.events" ] || continue
    awk '$2 <= 60' "$work/main.events" | cmp -s - "$work/$name.events" || fail "$name: other events than the main run's"
done

# The broken files: an ERROR line each, none loaded, the run to its end:
# the same events and the walker's picture untouched, the idles playing.
if [ -f "$work/bad.events" ]; then
    for fixture in "$fixtures"/*.hkb; do
        grep -q "ERROR: .*$(basename "$fixture")" "$work/bad.txt" ||
            fail "bad: no ERROR line names $(basename "$fixture")"
    done
    grep -q "^animcheck: 0 of $fixtureCount more models loaded$" "$work/bad.txt" || fail "bad: a broken model loaded"
    awk '$2 <= 120' "$work/bad.events" | cmp -s - "$work/main.events" || fail "bad: other events than the main run's"
    grep -qE '^playing 1[2-9][0-9] \([0-9.]* s\): 0/[01]$' "$work/bad.txt" || fail "bad: no idle plays alone"
fi

if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    mkdir -p "$references"
    for frame in $frames; do
        cp "$work/main_$frame.png" "$references/walker_$frame.png"
    done
    cp "$work/batch1_60.png" "$references/batch_60.png"
    cp "$work/game1_60.png" "$references/game_batch_60.png"
    echo "recorded walker_{0,45,90,120}.png, batch_60.png and game_batch_60.png in $references:" \
        "look at them before committing"
fi
for name in main thread; do
    for frame in $frames; do
        [ -f "$work/${name}_$frame.png" ] && matches "$name" "$frame" "walker_$frame.png"
    done
done
[ -f "$work/bad_120.png" ] && matches bad 120 walker_120.png
for name in batch1 batch2; do
    [ -f "$work/${name}_60.png" ] && matches "$name" 60 batch_60.png
done
for name in game1 game2; do
    [ -f "$work/${name}_60.png" ] && matches "$name" 60 game_batch_60.png
done
# The stage without its trees must fail both tree references.
if [ -f "$work/main_60.png" ]; then
    for reference in batch_60.png game_batch_60.png; do
        "$compare" "$work/main_60.png" "$references/$reference" >"$work/compare.txt" 2>&1
        [ $? -eq 1 ] || { cat "$work/compare.txt"; fail "main: frame 60 without trees passes $reference"; }
    done
fi

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
