#!/bin/bash
# gamedraw draws its test map through the game's draw manager and writes
# the pictures of the five render modes, the HUD badges, the pedestrians,
# the mini-map and info-card textures and a tile design's shadow decal.
# Three runs, at once: on the main thread, on the graphics thread, and on
# the main thread with the device lost at frame 10 and restored. Every
# picture of every run matches its reference by pngcompare at its
# defaults; the two thread modes' pictures are equal pixel for pixel. Each
# run reports the five emitters' lights cut to four and logs no ERROR line
# (nor a complaint of the draw manager, the HUD, the pedestrians or the
# decal). With SUNDERMOOR_RECORD_PNG=1 the main-thread pictures
# become the references.
# Usage: gamedraw_test.sh GAMEDRAW PNGCOMPARE DATA REFERENCES
set -u
gamedraw=$1
compare=$2
data=$3
references=$4
source "$(dirname "$0")/../program/program_test_common.sh"
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
pictures="mode0.png mode1.png mode2.png mode3.png mode4.png hud.png pedestrians.png minimap.png infocard.png
Tiles/Shadows/TD_Wayside_Shrine_shadow.png"

# judge NAME PID: the run ended well and wrote every picture.
judge() {
    local name=$1
    wait "$2"
    local status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.txt"
        fail "$name: gamedraw exited with $status"
        return 1
    fi
    # The headless game's own start and end log warnings of their own; the
    # draw manager, the HUD and the tasks log none on a good run. A frame
    # drawn on the device just lost fails its buffer maps (logged) before
    # its present reports the loss.
    grep -E "ERROR: " "$work/$name.txt" | grep -v "Unable to map a vertex buffer" && fail "$name: a good run logged an ERROR line"
    if [ "$name" != lost ]; then
        grep -q "Unable to map a vertex buffer" "$work/$name.txt" && fail "$name: buffer maps failed without a lost device"
    fi
    grep -E "GFX-THREAD WARNING|tasks remain|CHUDManager|CPedestrianManager|CGenerateShadowDecalTask" "$work/$name.txt" |
        grep -E "WARNING|ERROR|FAILED|LEAKED" && fail "$name: the draw manager, HUD, pedestrians or decal complained"
    grep -q "has leaked" "$work/$name.txt" && fail "$name: the resource manager leaked"
    grep -q "GFX-THREAD WARNING" "$work/$name.txt" && fail "$name: device work on another thread"
    grep -q '^frame 30: .*lights passed 4$' "$work/$name.txt" || fail "$name: the five emitters' lights were not cut to four"
    for picture in $pictures; do
        [ -s "$work/$name/$picture" ] || fail "$name: no $picture"
    done
    return 0
}

run() {
    local name=$1
    shift
    "$gamedraw" --install "$data" --user "$work/$name" --out "$work/$name" --frames 30 "$@" >"$work/$name.txt" 2>&1
}
run main &
main=$!
run thread --gfxthread &
thread=$!
run lost --lose-device-at 10 &
lost=$!
judge main $main || exit 1
judge thread $thread && grep -q "graphics thread on" "$work/thread.txt" || fail "thread: not drawn on the graphics thread"
judge lost $lost && grep -q "device lost at frame 10" "$work/lost.txt" || fail "lost: the device was not lost"

if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    for picture in $pictures; do
        mkdir -p "$(dirname "$references/$picture")"
        cp "$work/main/$picture" "$references/$picture"
    done
    echo "recorded the pictures in $references: look at every one before committing"
fi
for name in main thread lost; do
    for picture in $pictures; do
        [ -f "$work/$name/$picture" ] || continue
        "$compare" "$work/$name/$picture" "$references/$picture" >"$work/compare.txt" 2>&1 ||
            { cat "$work/compare.txt"; fail "$name: $picture differs from its reference"; }
    done
done
for picture in $pictures; do
    [ -f "$work/thread/$picture" ] && [ -f "$work/main/$picture" ] || continue
    "$compare" "$work/thread/$picture" "$work/main/$picture" --tolerance 0 --max-share 0 >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "thread: $picture is not the main thread's pixel for pixel"; }
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
