#!/bin/bash
# guiview runs the program on a fixed time step of 15 ms a frame and shows
# the views screen ViewsWnd at 1024 x 768: a model view that turns by
# itself, zooms with the wheel (10 units a notch, 1000 with Shift) and
# turns with a middle drag; a scene view whose stones a click picks; a
# movie played, skipped, looped twice, held at its end and shown full
# screen fitted to the width and to the height; a missing movie's still;
# then the text panel rendered into a texture with and without its texts
# and loaded back by its file name (tests/tools/guiview_views.txt).
# Its transcript must be the committed one exactly; the pictures of the
# views and the panel must match their references at pngcompare's
# defaults, those with decoded movie frames ("movie*") at --tolerance 12
# --max-share 1.
# With SUNDERMOOR_RECORD_PNG=1 the pictures and the transcript drawn become
# the references.
# Usage: guiview_views_test.sh GUIVIEW PNGCOMPARE DATA SOURCE_TESTS
set -u
guiview=$1
compare=$2
data=$3
tests=$4
references=$tests/tools/reference/guiview
expected=$tests/tools/guiview_views_expected.txt
script=$tests/tools/guiview_views.txt
source "$(dirname "$0")/../program/program_test_common.sh"
layout=ViewsWnd
source "$(dirname "$0")/guiview_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
# The pictures the script marks: the views' at the defaults, the movies'
# apart (compare_run takes the first kind).
marked=$(sed -n 's/^png \([A-Za-z0-9_]*\)$/\1/p' "$script" | tr '\n' ' ')
pictures=""
movies=""
for name in $marked; do
    case $name in
    movie*) movies="$movies $name" ;;
    *) pictures="$pictures $name" ;;
    esac
done

"$guiview" --install "$data" --user "$work/user" --layout ViewsWnd --size 1024x768 --time-step 15 \
    --script "$script" --png-prefix "$work/ViewsWnd" \
    --render-to-texture TextPanel --save "$work/TextPanel.png" >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "guiview exited with $status"
grep -q "^ERROR: " "$work/out.txt" && fail "a good run printed an ERROR line"
log=$work/user/debug.err
grep -F "ERROR: " "$log" && fail "the program logged an ERROR line"
grep -E "made as a plain window|Unknown edit field" "$log" && fail "a control of the views screen fell back to a plain window"

compare_run "$work/out.txt" "$work" ""

# The decoded frames may differ a little from one decoder build to another;
# the panel drawn into a texture, with and without its texts, may not.
compare_at() {
    local actual=$1 reference=$2
    shift 2
    if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ] && [ -f "$actual" ]; then
        cp "$actual" "$reference"
    fi
    if [ ! -f "$actual" ]; then
        fail "no picture $(basename "$actual")"
        return
    fi
    "$compare" "$actual" "$reference" "$@" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "the picture $(basename "$actual") differs from $(basename "$reference")"; }
}
for name in $movies; do
    compare_at "$work/ViewsWnd_$name.png" "$references/ViewsWnd_$name.png" --tolerance 12 --max-share 1
done
compare_at "$work/TextPanel.png" "$references/TextPanel.png"
compare_at "$work/TextPanel_notext.png" "$references/TextPanel_notext.png"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
