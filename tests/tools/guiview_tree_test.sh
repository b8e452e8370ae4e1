#!/bin/bash
# guiview runs the program on a fixed time step of 15 ms a frame and shows
# the research-tree screen TreeViewTestWnd at 1024 x 768: six test entries
# lying flat in the tree view's scene, joined by connectors; the script
# (tests/tools/guiview_tree.txt) hovers an entry (its card), an unlock icon
# with a tooltip of its own and one with text only, and empty space (the
# tooltip hidden); double-clicks an entry (confirmed), a connector and
# empty space (nothing); and drags the tree (a smooth pan, at most 100
# units for one mouse move). Its transcript must be the committed one
# exactly, and the pictures the script marks must match their references
# at pngcompare's defaults.
# With SUNDERMOOR_RECORD_PNG=1 the pictures and the transcript drawn become
# the references.
# Usage: guiview_tree_test.sh GUIVIEW PNGCOMPARE DATA SOURCE_TESTS
set -u
guiview=$1
compare=$2
data=$3
tests=$4
references=$tests/tools/reference/guiview
expected=$tests/tools/guiview_tree_expected.txt
script=$tests/tools/guiview_tree.txt
source "$(dirname "$0")/../program/program_test_common.sh"
layout=TreeViewTestWnd
source "$(dirname "$0")/guiview_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
pictures=$(sed -n 's/^png \([A-Za-z0-9_]*\)$/\1/p' "$script" | tr '\n' ' ')

"$guiview" --install "$data" --user "$work/user" --layout TreeViewTestWnd --size 1024x768 --time-step 15 \
    --script "$script" --png-prefix "$work/TreeViewTestWnd" >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "guiview exited with $status"
grep -q "^ERROR: " "$work/out.txt" && fail "a good run printed an ERROR line"
log=$work/user/debug.err
grep -F "ERROR: " "$log" && fail "the program logged an ERROR line"
grep -E "made as a plain window|Unknown edit field" "$log" && fail "a control of the tree screen fell back to a plain window"
# The view answered the hovers, the double click and the drag.
grep -qx "  confirm Entry4 Ironworking" "$work/out.txt" || fail "the double click on Entry4 was not confirmed"
[ "$(grep -c '^  confirm ' "$work/out.txt")" -eq 1 ] || fail "a double click off an entry was confirmed"

compare_run "$work/out.txt" "$work" ""

# The entries' names are few pixels of the whole picture: compared alone,
# they must lie on their cards, tilted with them, and move with the pan
# (a name drawn flat at its window's pixels, or not at all, fails here).
names_at() {
    local name=$1
    shift
    "$compare" "$work/${layout}_$name.png" "$references/${layout}_$name.png" "$@" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "the entry names of $name are not on their cards"; }
}
names_at rest --region 125,290,135,20 --region 92,427,110,22 --region 432,292,72,18
names_at dragged --region 470,291,130,18 --region 800,428,105,20

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
