#!/bin/bash
# drawcheck draws, through the draw manager started as the game starts it,
# the picture its references show: the frame after 40 steps (frame40.png,
# compared by pngcompare at its defaults) and the checker's rectangle of it
# at 1:1 (checker.png, exactly), on the main thread and on the graphics
# thread alike, and the same picture in both. Modes:
#   threads   both thread modes
#   loss      both thread modes with the device lost in frame 20: no frame
#             until the reset, the textures back after the restore task, the
#             same references, no leak at shutdown
#   badinput  an install with broken images: their log lines, the rest drawn
# With SUNDERMOOR_RECORD_PNG=1 (threads mode) the pictures drawn become the
# references.
# Usage: drawcheck_test.sh DRAWCHECK PNGCOMPARE DATA REFERENCES FIXTURES MODE
set -u
drawcheck=$1
compare=$2
data=$3
references=$4
fixtures=$5
mode=$6
source "$(dirname "$0")/../program/program_test_common.sh"
# The display driver compiles its shaders once for all the drawcheck tests
# (a cold cache takes seconds a run): its cache lives in the build tree.
if [ -n "${DRAWCHECK_SHADER_CACHE:-}" ]; then
    mkdir -p "$DRAWCHECK_SHADER_CACHE"
    export XDG_CACHE_HOME="$DRAWCHECK_SHADER_CACHE"
fi

# As for rendercheck: the display driver's threads keep a few bytes the
# leak tracer would blame on the program; this test judges pixels and lines.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# run NAME INSTALL ARGUMENTS...: drawcheck's output in $work/NAME.txt, its
# pictures as $work/NAME_40.png and $work/NAME_40_checker.png.
run() {
    local name=$1
    local install=$2
    shift 2
    "$drawcheck" --install "$install" --frames 40 --png-prefix "$work/$name" "$@" >"$work/$name.txt" 2>&1
    local status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.txt"
        fail "$name: drawcheck exited with $status"
        return 1
    fi
    for picture in "${name}_40.png" "${name}_40_checker.png"; do
        [ -s "$work/$picture" ] || fail "$name: no $picture"
    done
    [ "$(grep -c '^frame [0-9]*: tasks queued' "$work/$name.txt")" -eq 40 ] || fail "$name: not 40 frame lines"
    grep -q "has leaked" "$work/$name.txt" && fail "$name: the resource manager leaked"
    grep -q "GFX-THREAD WARNING" "$work/$name.txt" && fail "$name: device work on another thread"
    return 0
}

# good NAME: a run of the sample install logged no ERROR or WARNING line
# and culled the two boxes outside the view in every frame.
good() {
    local name=$1
    grep -E "ERROR: |WARNING: " "$work/$name.txt" &&
        fail "$name: a good run logged an ERROR or WARNING line"
    [ "$(grep -c 'culled 2;' "$work/$name.txt")" -eq 40 ] || fail "$name: the boxes outside the view were not culled"
}

# matches NAME: both pictures match the references.
matches() {
    local name=$1
    "$compare" "$work/${name}_40.png" "$references/frame40.png" >"$work/compare-$name.txt" 2>&1 ||
        { cat "$work/compare-$name.txt"; fail "$name: the frame differs from frame40.png"; }
    "$compare" "$work/${name}_40_checker.png" "$references/checker.png" --tolerance 0 --max-share 0 \
        >"$work/compare-$name-checker.txt" 2>&1 ||
        { cat "$work/compare-$name-checker.txt"; fail "$name: the checker differs from checker.png"; }
}

case "$mode" in
threads)
    run main "$data" && good main
    grep -q "GFX-THREAD: DISABLED" "$work/main.txt" || fail "main: the graphics thread was not off"
    run thread "$data" --gfxthread && good thread
    grep -q "GFX-THREAD: ENABLED" "$work/thread.txt" || fail "thread: the graphics thread did not start"
    grep -q "graphics thread on" "$work/thread.txt" || fail "thread: the draw manager drew on the main thread"
    if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
        mkdir -p "$references"
        cp "$work/main_40.png" "$references/frame40.png"
        cp "$work/main_40_checker.png" "$references/checker.png"
        echo "recorded frame40.png and checker.png in $references: look at them before committing"
    else
        matches main
        matches thread
    fi
    "$compare" "$work/thread_40.png" "$work/main_40.png" --tolerance 0 --max-share 0 >/dev/null 2>&1 ||
        fail "the graphics thread drew another picture than the main thread"
    ;;
loss)
    for name in lossmain lossthread; do
        extra=""
        [ "$name" = lossthread ] && extra="--gfxthread"
        run "$name" "$data" --lose-device-at 20 $extra || continue
        good "$name"
        matches "$name"
        out="$work/$name.txt"
        grep -q "Device has been lost" "$out" || fail "$name: the loss was not noticed"
        [ "$(grep -c 'Device is now ready' "$out")" -eq 2 ] || fail "$name: the device was not made ready again"
        grep -q "frames presented while lost: 0;" "$out" || fail "$name: a frame was presented while lost"
        grep -qE "textures waiting for the restore task: ([1-9][0-9]*) of \1$" "$out" ||
            fail "$name: the reset, not the restore task, made the textures again"
        grep -qE "after the restore task: 0 of [1-9][0-9]* textures not loaded" "$out" ||
            fail "$name: the restore task did not make the textures again"
        grep -q "RestoreResourcesTask: the device's resources are back" "$out" || fail "$name: no restore task"
        grep -qE "^scene nodes: ([1-9][0-9]*) invalidated, \1 restored" "$out" ||
            fail "$name: the live scene nodes were not all invalidated and restored"
        grep -q "^device lost: [1-9][0-9]* scene nodes invalidated" "$out" ||
            fail "$name: the scene nodes were not invalidated at the loss"
    done
    ;;
badinput)
    # The broken sample data (tests/tools/data/drawcheck/broken, see its
    # README) over a copy of the install, and the zero-frame cursor INI as the
    # default folder's: each broken file gets its log line, the run still
    # ends well and the rest of the picture is drawn.
    mkdir -p "$work/bad"
    cp -r "$data/Gfx" "$work/bad/"
    cp -r "$fixtures/broken/Gfx" "$work/bad/"
    cp "$data/Gfx/Cursors/ZeroFrames/Default.ini" "$work/bad/Gfx/Cursors/Default/Default.ini"
    run bad "$work/bad"
    out="$work/bad.txt"
    for image in Picture100x60.png Panel.dds AtlasTexture.dds; do
        grep -q "CReloadGraphicTask: Failed 10 attempts to load graphic: .*$image" "$out" ||
            fail "the broken $image was not given up with the reload task's line"
    done
    grep -q "truncated DDS" "$out" || fail "the truncated DDS was not named"
    grep -q "damaged PNG data" "$out" || fail "the truncated PNG was not named"
    grep -q "texture pack .*Atlas.dodurur has no entry AtlasTexture.dds" "$out" ||
        fail "the missing pack entry was not named"
    grep -q "WARNING: CTextureAtlas .*incomplete record of 7 tokens.*Red_Gem" "$out" ||
        fail "the short atlas record was not warned of"
    grep -q "WARNING: drawcheck: the pack .* has no atlas image Red_Gem" "$out" ||
        fail "the dropped atlas image was drawn"
    grep -q "WARNING: mouse cursor: .*\[Busy\] Frames=0, taken as 1" "$out" ||
        fail "\"Frames\" 0 was not warned of"
    # The checker, the boxes, the lines and the other images are there: the
    # frame differs from the reference where the broken images were (about
    # 11 % of it), far less than an empty frame would (about 31 %).
    "$compare" "$work/bad_40_checker.png" "$references/checker.png" --tolerance 0 --max-share 0 >/dev/null 2>&1 ||
        fail "the checker was not drawn beside the broken images"
    "$compare" "$work/bad_40.png" "$references/frame40.png" --max-share 15 >"$work/compare-bad.txt" 2>&1 ||
        { cat "$work/compare-bad.txt"; fail "the rest of the picture was not drawn beside the broken images"; }
    "$compare" "$work/bad_40.png" "$references/frame40.png" --max-share 1 >/dev/null 2>&1 &&
        fail "the broken images were drawn as if whole"
    ;;
*)
    fail "unknown mode '$mode'"
    ;;
esac

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
