#!/bin/bash
# guiview runs the program and shows the sample screen GuiTestWnd at
# 800 x 600, plays tests/tools/guiview_core.txt (hover, press, click,
# checkbox, keys) and then queues popups 7, 9, 7, each closed with Enter,
# once drawn on the main thread and once on the graphics thread.
# Its transcript (the messages that reached the screen and the popups, the
# hover, focus and image-state changes) must be the committed one exactly;
# the screen at rest, hovered, pressed, checked and under a popup must
# match its references at pngcompare's defaults, and so must the splash the
# program shows before the screen takes its place. A layout nobody has and a
# script that is no script are refused.
# With SUNDERMOOR_RECORD_PNG=1 the pictures and the transcript drawn become
# the references.
# Usage: guiview_test.sh GUIVIEW PNGCOMPARE DATA SOURCE_TESTS
set -u
guiview=$1
compare=$2
data=$3
tests=$4
references=$tests/tools/reference/guiview
expected=$tests/tools/guiview_core_expected.txt
source "$(dirname "$0")/../program/program_test_common.sh"
layout=GuiTestWnd
source "$(dirname "$0")/guiview_test_common.sh"

# The display driver's threads keep a few bytes the leak tracer would blame
# on the program; the program's own leaks are judged by the startup test.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
pictures="splash rest hovered pressed checked popup"

"$guiview" --install "$data" --user "$work/user" --layout GuiTestWnd --size 800x600 \
    --script "$tests/tools/guiview_core.txt" --popups --png-prefix "$work/GuiTestWnd" >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "guiview exited with $status"
grep -q "^ERROR: " "$work/out.txt" && fail "a good run printed an ERROR line"
log=$work/user/debug.err
grep -F "ERROR: " "$log" && fail "the program logged an ERROR line"
for line in "InitializeMWinStripEngine" "InitializeMWinDeferredTextRenderer" "Load texture atlas." \
    "GameUninitialize end"; do
    grep -qF -- "$line" "$log" || fail "the log has no line '$line'"
done

compare_run "$work/out.txt" "$work" ""

# Drawn on the graphics thread, the screen answers and looks the same: the
# waits count frames drawn there, not passes of the message loop.
"$guiview" --install "$data" --user "$work/thread" --layout GuiTestWnd --size 800x600 --gfx-thread \
    --script "$tests/tools/guiview_core.txt" --popups --png-prefix "$work/thread/GuiTestWnd" >"$work/thread.txt" 2>&1 ||
    { cat "$work/thread.txt"; fail "guiview on the graphics thread failed"; }
check_thread_log "$work/thread/debug.err"
compare_run "$work/thread.txt" "$work/thread" " on the graphics thread"

# Refusals: a layout the data lacks, a script line that is no command.
"$guiview" --install "$data" --user "$work/nolayout" --layout NoSuchLayoutWnd >"$work/nolayout.txt" 2>&1 &&
    fail "a layout nobody has was shown"
grep -q "ERROR: guiview: the layout NoSuchLayoutWnd has no records" "$work/nolayout.txt" ||
    { cat "$work/nolayout.txt"; fail "no ERROR line for the missing layout"; }
# Scripts that are no scripts are refused before the program starts, each
# with the line named: an unknown command, a picture name that would leave
# the picture folder, a position out of any window, an overlong line, a
# file that is not there.
bad_script() {
    local name=$1 text=$2 expected=$3
    printf '%s' "$text" >"$work/$name.txt"
    "$guiview" --install "$data" --layout GuiTestWnd --script "$work/$name.txt" >"$work/$name.out" 2>&1
    [ $? -eq 2 ] || fail "$name: a bad script was not refused with status 2"
    grep -qF -- "$expected" "$work/$name.out" || { cat "$work/$name.out"; fail "$name: no line '$expected'"; }
}
bad_script unknown $'move 10 10\nteleport 5 5\n' "unknown.txt:2: not a command: teleport 5 5"
bad_script escape $'png ../../outside\n' "escape.txt:1: not a command: png ../../outside"
bad_script far $'move 99999 5\n' "far.txt:1: not a command: move 99999 5"
bad_script long "move 1 1 $(head -c 2000 /dev/zero | tr '\0' 'x')" "long.txt:1: a line of more than 1024 characters"
"$guiview" --layout GuiTestWnd --script "$work/none.txt" >"$work/none.out" 2>&1
[ $? -eq 2 ] && grep -qF "ERROR: guiview: the script $work/none.txt cannot be read" "$work/none.out" ||
    fail "a missing script was not refused"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
