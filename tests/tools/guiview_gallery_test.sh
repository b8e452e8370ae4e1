#!/bin/bash
# guiview runs the program and shows the control gallery ControlGalleryWnd
# at 1024 x 768 and plays tests/tools/guiview_gallery.txt: typing into each
# entry field (refused characters included), the slider dragged, the wheel
# over the list and the dial, rows clicked with Shift and Ctrl, the combo
# box opened and typed ahead, the spinners stepped, a tooltip waited for,
# a pie slice hovered, the formatted text paged and crawling. Its
# transcript (the messages that reached the screen with what each control
# then held, the hover, focus, tooltip and image-state changes) must be the
# committed one exactly, and the pictures the script marks must match their
# references at pngcompare's defaults, drawn on the main thread and again
# on the graphics thread.
# With SUNDERMOOR_RECORD_PNG=1 the pictures and the transcript drawn become
# the references.
# Usage: guiview_gallery_test.sh GUIVIEW PNGCOMPARE DATA SOURCE_TESTS
set -u
guiview=$1
compare=$2
data=$3
tests=$4
references=$tests/tools/reference/guiview
expected=$tests/tools/guiview_gallery_expected.txt
script=$tests/tools/guiview_gallery.txt
source "$(dirname "$0")/../program/program_test_common.sh"
layout=ControlGalleryWnd
source "$(dirname "$0")/guiview_test_common.sh"

# The display driver's threads keep a few bytes the leak tracer would blame
# on the program; the program's own leaks are judged by the startup test.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
# Every picture the script marks is compared.
pictures=$(sed -n 's/^png \([A-Za-z0-9_]*\)$/\1/p' "$script" | tr '\n' ' ')

"$guiview" --install "$data" --user "$work/user" --layout ControlGalleryWnd --size 1024x768 \
    --script "$script" --png-prefix "$work/ControlGalleryWnd" >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "guiview exited with $status"
grep -q "^ERROR: " "$work/out.txt" && fail "a good run printed an ERROR line"
log=$work/user/debug.err
grep -F "ERROR: " "$log" && fail "the program logged an ERROR line"
# Every control of the gallery is made as its own class.
grep -E "made as a plain window|Unknown edit field" "$log" && fail "a control of the gallery fell back to a plain window"

compare_run "$work/out.txt" "$work" ""

# Drawn on the graphics thread, where fonts and images are made after the
# controls that use them, the gallery answers and looks the same.
"$guiview" --install "$data" --user "$work/thread" --layout ControlGalleryWnd --size 1024x768 --gfx-thread \
    --script "$script" --png-prefix "$work/thread/ControlGalleryWnd" >"$work/thread.txt" 2>&1 ||
    { cat "$work/thread.txt"; fail "guiview on the graphics thread failed"; }
check_thread_log "$work/thread/debug.err"
compare_run "$work/thread.txt" "$work/thread" " on the graphics thread"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
