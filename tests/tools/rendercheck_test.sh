#!/bin/bash
# rendercheck draws through the renderer what the references show: the
# textured crate (cube.png) and the skinned strip posed by its animation
# (skinned.png), compared by pngcompare at its defaults, and the same pose
# skinned by the device's indexed vertex blending (skinned_device.png), which
# must match the CPU's picture; after the device's
# loss and restore the crate again (restored.png), exactly as before it. The
# log holds the short capability report, --caps-verbose the full one, and a
# second run draws the same crate. A missing install folder or model is an
# ERROR line and exit status 1, never a crash.
# With SUNDERMOOR_RECORD_PNG=1 the pictures drawn become the references.
# Usage: rendercheck_test.sh RENDERCHECK PNGCOMPARE DATA REFERENCES
set -u
rendercheck=$1
compare=$2
data=$3
references=$4
source "$(dirname "$0")/../program/program_test_common.sh"

# As for the device checks: the display driver's threads keep a few bytes
# the leak tracer would blame on the program; this test judges pixels.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# run NAME ARGUMENTS...: rendercheck's output in $work/NAME.txt, its exit
# status in $status.
run() {
    local name=$1
    shift
    "$rendercheck" "$@" >"$work/$name.txt" 2>&1
    status=$?
}

run full --install "$data" --out "$work/full" --lose-device
if [ "$status" -ne 0 ]; then
    cat "$work/full.txt"
    fail "rendercheck --lose-device exited with $status"
fi
for picture in cube skinned skinned_device restored; do
    [ -s "$work/full/$picture.png" ] || fail "no $picture.png"
done
# The device skins the strip as the CPU does: a pixel or so of an edge may
# round the other way.
"$compare" "$work/full/skinned_device.png" "$work/full/skinned.png" --tolerance 8 --max-share 0.5 \
    >"$work/compare-skinned-device.txt" 2>&1 ||
    { cat "$work/compare-skinned-device.txt"; fail "the strip skinned by the device differs from the CPU's"; }
grep -q "ERROR: " "$work/full.txt" && fail "a good run logged an ERROR line"
grep -q "Checking Direct3D 9 Device Capabilities" "$work/full/rendercheck.log" || fail "no capability report"
grep -q "Max Texture Dimensions" "$work/full/rendercheck.log" && fail "the short report is the full one"

if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    mkdir -p "$references"
    cp "$work/full/cube.png" "$work/full/skinned.png" "$references/"
    echo "recorded cube.png and skinned.png in $references: look at them before committing"
    exit $((failures > 0))
fi

for picture in cube skinned; do
    "$compare" "$work/full/$picture.png" "$references/$picture.png" >"$work/compare-$picture.txt" 2>&1 ||
        { cat "$work/compare-$picture.txt"; fail "$picture.png differs from its reference"; }
done
"$compare" "$work/full/restored.png" "$work/full/cube.png" --tolerance 0 --max-share 0 \
    >"$work/compare-restored.txt" 2>&1 ||
    { cat "$work/compare-restored.txt"; fail "the crate after the restore differs from the crate before it"; }

run verbose --install "$data" --out "$work/verbose" --caps-verbose
[ "$status" -eq 0 ] || fail "rendercheck --caps-verbose exited with $status"
grep -q "Max Texture Dimensions" "$work/verbose/rendercheck.log" || fail "--caps-verbose wrote the short report"
[ -e "$work/verbose/restored.png" ] && fail "restored.png without --lose-device"
"$compare" "$work/verbose/cube.png" "$work/full/cube.png" --tolerance 0 --max-share 0 >/dev/null 2>&1 ||
    fail "a second run drew another crate"

# Broken installs: exit status 1 (not a signal's), an ERROR line, no picture.
mkdir -p "$work/empty" "$work/nostrip"
cp -r "$data/Gfx" "$work/nostrip/"
rm "$work/nostrip/Gfx/Samples/SkinnedStrip.x"
for install in empty nostrip; do
    run "broken-$install" --install "$work/$install" --out "$work/out-$install"
    [ "$status" -eq 1 ] || fail "install '$install': exit status $status, expected 1"
    grep -q "ERROR: " "$work/broken-$install.txt" || fail "install '$install': no ERROR line"
    [ -e "$work/out-$install/skinned.png" ] && fail "install '$install': a skinned picture without its model"
done
grep -q "SkinnedStrip.x" "$work/broken-nostrip.txt" || fail "the missing strip is not named"
run no-folder --install "$work/none" --out "$work/out-none"
[ "$status" -eq 1 ] || fail "a missing install folder: exit status $status, expected 1"
run no-out --install "$data"
[ "$status" -eq 2 ] || fail "no --out: exit status $status, expected 2"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
